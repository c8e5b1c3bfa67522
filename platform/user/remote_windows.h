// Top-level windows of other processes of the same user, found by class and
// title through a per-user local socket, and sent messages over it.
//
// A process that wants one of its windows found listens on a socket named
// after the class and title in the user's private runtime directory. Both
// ends check that the other belongs to the same user.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace platform::internal {

// The wire frames: a request per message, one answer each.
struct RemoteRequest {
  std::uint32_t magic;
  std::uint16_t message;
  std::uint16_t wParam;
  std::int32_t lParam;  // only plain numbers cross; pointers do not
};
struct RemoteReply {
  std::uint32_t magic;
  std::int32_t result;
};
inline constexpr std::uint32_t kRemoteMagic = 0x53324D57;  // "S2MW"

// The user's private directory for window sockets, created 0700 when
// missing; empty when it cannot be made or is not private to the user.
std::string RemoteWindowDirectory();
// The socket path for a window of `className` and `title` (both matched
// without regard to case, as FindWindow matches).
std::string RemoteWindowSocketPath(std::string_view className, std::string_view title);

// Looks for another process's window; a proxy handle when it answers, else 0.
HWND FindRemoteWindow(LPCSTR className, LPCSTR title);
bool IsRemoteWindow(HWND hwnd);
// Sends a message to a proxy window and waits (briefly) for its result;
// 0 when the other side is gone.
LRESULT SendRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void ResetRemoteWindows();

// The listening side, for programs that publish a window.
class RemoteWindowListener {
 public:
  using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;
  // Starts listening for `className`/`title`; null with `error` set on failure.
  static std::unique_ptr<RemoteWindowListener> Listen(std::string_view className, std::string_view title,
                                                      std::string& error);
  ~RemoteWindowListener();
  RemoteWindowListener(const RemoteWindowListener&) = delete;
  RemoteWindowListener& operator=(const RemoteWindowListener&) = delete;

  int fd() const { return fd_; }
  // Accepts one connection and answers its requests until it closes.
  // Connections from other users are refused unanswered.
  void ServeConnection(const Handler& handler);

 private:
  RemoteWindowListener(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

}  // namespace platform::internal

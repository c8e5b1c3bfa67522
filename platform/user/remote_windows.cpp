/*
 * Lets one process find a window of another by class and title and send it messages over Unix
 * sockets. Class and title hash to a socket path; a search sends a probe there and, if it is
 * answered, files the path under a proxy handle in a process-wide map. Sending looks the path up
 * by handle and opens a new connection for each message. On the other side a listener owns the
 * socket at that path, and its owner calls ServeConnection to pass requests to a handler.
 */
#include "platform/user/remote_windows.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace platform::internal {

namespace {

// Proxy handles live at the top of the 16-bit range, away from local windows.
constexpr HWND kFirstProxy = 0xFF80;
constexpr HWND kLastProxy = 0xFFFE;
constexpr int kReplyTimeoutMs = 2000;

std::map<HWND, std::string>& Proxies() {
  static std::map<HWND, std::string> proxies;
  return proxies;
}

char LowerAnsi(char c) {
  auto b = static_cast<unsigned char>(c);
  // Besides A to Z this lowers the accented capitals of the ANSI code page, such as 0xC4 to 0xE4;
  // 0xD7 is the multiplication sign and has no lower case. The unsigned byte matters, as a plain
  // char may be negative here.
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return static_cast<char>(b + 32);
  return c;
}

std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash = 1469598103934665603ull) {
  for (char c : text) {
    hash ^= static_cast<unsigned char>(LowerAnsi(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool SameUserPeer(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  // The kernel supplies these credentials; if they cannot be read the peer counts as a stranger.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
}

void SetTimeouts(int fd) {
  timeval tv{kReplyTimeoutMs / 1000, (kReplyTimeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The size test keeps one byte for the terminating zero, which the copy below includes.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A connected socket to `path` whose listener is the same user, or -1.
int Connect(const std::string& path) {
  sockaddr_un addr;
  if (!FillAddress(path, addr)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Set before connecting, so that a listener with a full queue cannot hold the caller up without
  // limit.
  SetTimeouts(fd);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !SameUserPeer(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE that would end the process.
    ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the peer closed early, and a timeout comes back as -1; both fail the read.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// One request and its reply on a fresh connection.
bool Exchange(const std::string& path, const RemoteRequest& request, RemoteReply& reply) {
  int fd = Connect(path);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, &request, sizeof request) && ReadAll(fd, &reply, sizeof reply) && reply.magic == kRemoteMagic;
  close(fd);
  return ok;
}

}  // namespace

std::string RemoteWindowDirectory() {
  std::string base;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') {
    base = std::string(runtime) + "/strolla2";
  } else {
    base = "/tmp/strolla2-" + std::to_string(getuid());
  }
  // An existing directory is the normal case; the checks below decide whether it may be used.
  // lstat does not follow a symbolic link, so a link in its place is refused.
  if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  // Someone else's directory, or one others can write into, is not ours to use.
  if (lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    return {};
  }
  return base;
}

std::string RemoteWindowSocketPath(std::string_view className, std::string_view title) {
  std::string dir = RemoteWindowDirectory();
  if (dir.empty()) return {};
  // The separator keeps class "AB" with title "C" apart from class "A" with title "BC".
  std::uint64_t hash = Fnv1a(title, Fnv1a("\x1f", Fnv1a(className)));
  char name[40];
  std::snprintf(name, sizeof name, "/window-%016llx", static_cast<unsigned long long>(hash));
  return dir + name;
}

HWND FindRemoteWindow(LPCSTR className, LPCSTR title) {
  if (className == nullptr || title == nullptr) return 0;
  std::string path = RemoteWindowSocketPath(className, title);
  RemoteReply reply{};
  // Message 0 is the probe: ServeConnection answers it without calling the handler.
  if (path.empty() || !Exchange(path, RemoteRequest{kRemoteMagic, 0, 0, 0}, reply)) return 0;
  auto& proxies = Proxies();
  for (const auto& [hwnd, p] : proxies) {
    if (p == path) return hwnd;
  }
  for (HWND h = kFirstProxy; h <= kLastProxy; ++h) {
    if (proxies.find(h) == proxies.end()) {
      proxies.emplace(h, path);
      return h;
    }
  }
  return 0;
}

bool IsRemoteWindow(HWND hwnd) { return Proxies().count(hwnd) != 0; }

LRESULT SendRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Proxies().find(hwnd);
  if (it == Proxies().end()) return 0;
  RemoteReply reply{};
  if (!Exchange(it->second, RemoteRequest{kRemoteMagic, message, wParam, static_cast<std::int32_t>(lParam)}, reply)) {
    Proxies().erase(it);  // the other side is gone: the handle no longer names a window
    return 0;
  }
  return reply.result;
}

void ResetRemoteWindows() { Proxies().clear(); }

std::unique_ptr<RemoteWindowListener> RemoteWindowListener::Listen(std::string_view className, std::string_view title,
                                                                   std::string& error) {
  std::string path = RemoteWindowSocketPath(className, title);
  sockaddr_un addr;
  if (!FillAddress(path, addr)) {
    error = "no private runtime directory for window sockets";
    return nullptr;
  }
  // Asked before the unlink below, which would otherwise cut a running listener off from its name.
  int probe = Connect(path);
  if (probe >= 0) {
    close(probe);
    error = "a window of that class and title is already published";
    return nullptr;
  }
  unlink(path.c_str());  // a stale socket of a process that died
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return nullptr;
  }
  // listen comes last, so nobody can connect before the mode is 0600.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || chmod(path.c_str(), 0600) != 0 ||
      listen(fd, 8) != 0) {
    error = std::string("cannot listen on ") + path + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<RemoteWindowListener>(new RemoteWindowListener(fd, path));
}

RemoteWindowListener::~RemoteWindowListener() {
  close(fd_);
  unlink(path_.c_str());
}

// accept4 blocks until someone connects, so wait for fd() to become readable first if that
// matters. The loop ends when the peer closes, stays silent for the two seconds SetTimeouts
// allows, or sends a wrong magic.
void RemoteWindowListener::ServeConnection(const Handler& handler) {
  int conn = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn < 0) return;
  if (!SameUserPeer(conn)) {
    close(conn);
    return;
  }
  SetTimeouts(conn);
  RemoteRequest request{};
  while (ReadAll(conn, &request, sizeof request) && request.magic == kRemoteMagic) {
    LRESULT result = request.message == 0 ? 0 : handler(request.message, request.wParam, request.lParam);
    RemoteReply reply{kRemoteMagic, static_cast<std::int32_t>(result)};
    if (!WriteAll(conn, &reply, sizeof reply)) break;
  }
  close(conn);
}

}  // namespace platform::internal

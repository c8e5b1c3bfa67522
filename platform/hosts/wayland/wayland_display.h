// The connection to the compositor: its globals, its outputs, and the one
// rule for its loss (the process ends at once with status 1 and one line on
// stderr, as on X11).
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct xdg_wm_base;
struct wp_viewporter;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;
struct zxdg_decoration_manager_v1;

namespace platform::wayland {

// An output as the compositor describes it. Its size is that of its current
// mode as the output shows it (turned by its transform), in pixels.
struct Output {
  std::uint32_t name = 0;  // the registry's number for it
  wl_output* output = nullptr;
  int width = 0;
  int height = 0;
  int scale = 1;
  int transform = WL_OUTPUT_TRANSFORM_NORMAL;
  bool done = false;  // described whole at least once
  int modeWidth = 0;
  int modeHeight = 0;
  class Connection* connection = nullptr;
};

class Connection {
 public:
  // Connects to WAYLAND_DISPLAY and learns the globals and outputs; null,
  // with `error` set, when there is no compositor or it lacks what saver mode
  // needs (wl_compositor, wl_shm, xdg_wm_base).
  static std::unique_ptr<Connection> Open(std::string& error);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  wl_display* display() const { return display_; }
  int fd() const { return wl_display_get_fd(display_); }

  wl_compositor* compositor() const { return compositor_; }
  wl_shm* shm() const { return shm_; }
  xdg_wm_base* wmBase() const { return wmBase_; }
  wl_seat* seat() const { return seat_; }
  std::uint32_t seatVersion() const { return seatVersion_; }
  // What the seat has (WL_SEAT_CAPABILITY_...), and who is told when that changes.
  std::uint32_t seatCapabilities() const { return seatCapabilities_; }
  void OnSeatCapabilities(std::function<void(std::uint32_t)> callback) { seatChanged_ = std::move(callback); }
  wp_viewporter* viewporter() const { return viewporter_; }
  wl_subcompositor* subcompositor() const { return subcompositor_; }
  zwp_keyboard_shortcuts_inhibit_manager_v1* shortcutsInhibit() const { return shortcutsInhibit_; }
  zxdg_decoration_manager_v1* decorations() const { return decorations_; }

  // The outputs described whole, in the order the compositor announced them.
  std::vector<const Output*> Outputs() const;
  // Told after an output was described anew, came or went.
  void OnOutputsChanged(std::function<void()> callback) { outputsChanged_ = std::move(callback); }

  // Sends what is queued; true when all of it went (false: the socket is full
  // and a poll for POLLOUT is due).
  bool Flush();
  // Waits until the socket takes more (after Flush said it was full).
  void AwaitWritable() const;
  // Handles the events already read.
  void DispatchPending();
  // Waits for the compositor to answer everything sent so far.
  void Roundtrip();
  // Waits, `timeoutMs` at most, until the compositor has read everything
  // sent so far; dispatches nothing else, and a failed connection only ends
  // the wait.
  void AwaitRead(int timeoutMs);

  // The connection failed: says why in one line and ends the process with 1,
  // touching nothing of it again.
  [[noreturn]] void Lost() const;
  // Ends the process as Lost does when the connection has failed.
  void CheckAlive() const;

 private:
  Connection() = default;
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  void AddOutput(std::uint32_t name, std::uint32_t version);

 public:
  void OutputChanged();                               // for the outputs' listener
  void SeatCapabilities(std::uint32_t capabilities);  // for the seat's

 private:
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  wl_seat* seat_ = nullptr;
  std::uint32_t seatVersion_ = 0;
  std::uint32_t seatCapabilities_ = 0;
  std::function<void(std::uint32_t)> seatChanged_;
  wp_viewporter* viewporter_ = nullptr;
  wl_subcompositor* subcompositor_ = nullptr;
  zwp_keyboard_shortcuts_inhibit_manager_v1* shortcutsInhibit_ = nullptr;
  zxdg_decoration_manager_v1* decorations_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::function<void()> outputsChanged_;
  bool started_ = false;  // past the first roundtrips: changes are told
};

}  // namespace platform::wayland

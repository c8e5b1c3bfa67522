/*
 * Opens the connection to the compositor, binds the globals it announces and keeps a record of
 * each output. Events reach the static handlers through libwayland's dispatch; they update the
 * Connection or an Output and then call whichever callbacks are set. Open has to finish before
 * changes to the outputs are passed on. A connection that breaks after that ends the process
 * through Lost, so callers of Flush, DispatchPending and Roundtrip see no error to handle.
 */
#include "platform/hosts/wayland/wayland_display.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include "platform/hosts/common/host_clock.h"

namespace platform::wayland {

namespace {

// Serves the messages only; wl_display_connect(nullptr) looks up the display by itself.
std::string DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && *name != '\0' ? name : "wayland-0";
}

// A client that leaves pings unanswered may be treated as hung by the compositor.
void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
constexpr xdg_wm_base_listener kWmBaseListener = {Ping};

// wl_output's events: only the current mode, the scale and the transform matter.
void OutputGeometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t transform) {
  static_cast<Output*>(data)->transform = transform;
}
void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
  // An output may list modes it is not using; those must not overwrite the current size.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<Output*>(data);
  output->modeWidth = width;
  output->modeHeight = height;
}
void OutputScale(void* data, wl_output*, std::int32_t factor) {
  static_cast<Output*>(data)->scale = std::max(1, factor);
}
// The events before this one only store their values; the size is worked out here, once the
// description is complete. A 1920x1080 mode turned by 90 degrees gives a width of 1080 and a
// height of 1920.
void OutputDone(void* data, wl_output*) {
  auto* o = static_cast<Output*>(data);
  const bool turned = o->transform == WL_OUTPUT_TRANSFORM_90 || o->transform == WL_OUTPUT_TRANSFORM_270 ||
                      o->transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 || o->transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
  o->width = turned ? o->modeHeight : o->modeWidth;
  o->height = turned ? o->modeWidth : o->modeHeight;
  o->done = true;
  o->connection->OutputChanged();
}
// Empty, but needed: libwayland aborts when an event arrives for a listener entry that is null,
// and version 4 outputs send both of these.
void OutputName(void*, wl_output*, const char*) {}
void OutputDescription(void*, wl_output*, const char*) {}

const wl_seat_listener kSeatListener = {
    [](void* data, wl_seat*, std::uint32_t capabilities) {
      static_cast<Connection*>(data)->SeatCapabilities(capabilities);
    },
    [](void*, wl_seat*, const char*) {},
};

constexpr wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone,
                                                OutputScale,    OutputName, OutputDescription};

}  // namespace

// On failure returns null with `error` filled, and the destructor cleans up whatever was bound by
// then.
std::unique_ptr<Connection> Connection::Open(std::string& error) {
  std::unique_ptr<Connection> c(new Connection);
  c->display_ = wl_display_connect(nullptr);
  if (c->display_ == nullptr) {
    error = "cannot connect to the Wayland display " + DisplayName() + " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};
  c->registry_ = wl_display_get_registry(c->display_);
  wl_registry_add_listener(c->registry_, &kRegistryListener, c.get());
  // The globals, then what the outputs say of themselves.
  if (wl_display_roundtrip(c->display_) < 0 || wl_display_roundtrip(c->display_) < 0) {
    error = "the Wayland display " + DisplayName() + " does not answer";
    return nullptr;
  }
  std::string missing;
  // Gathers all the missing names before failing, as in "lacks wl_shm, xdg_wm_base". The globals
  // not asked for here are optional and stay null when the compositor has none.
  auto need = [&](const void* global, const char* name) {
    if (global != nullptr) return;
    if (!missing.empty()) missing += ", ";
    missing += name;
  };
  need(c->compositor_, "wl_compositor");
  need(c->shm_, "wl_shm");
  need(c->wmBase_, "xdg_wm_base");
  if (!missing.empty()) {
    error = "the Wayland display " + DisplayName() + " lacks " + missing;
    return nullptr;
  }
  // From here on OutputChanged reports; the descriptions that arrived during the round trips above
  // went by without a call.
  c->started_ = true;
  return c;
}

Connection::~Connection() {
  if (display_ == nullptr) return;
  for (auto& output : outputs_) {
    if (output->output == nullptr) continue;
    // The release request tells the compositor that the output is no longer used, but older
    // versions do not know it; there only the client's side can be freed.
    if (wl_output_get_version(output->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(output->output);
    } else {
      wl_output_destroy(output->output);
    }
  }
  if (decorations_ != nullptr) zxdg_decoration_manager_v1_destroy(decorations_);
  if (shortcutsInhibit_ != nullptr) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(shortcutsInhibit_);
  if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
  if (subcompositor_ != nullptr) wl_subcompositor_destroy(subcompositor_);
  if (seat_ != nullptr) {
    if (seatVersion_ >= WL_SEAT_RELEASE_SINCE_VERSION) {
      wl_seat_release(seat_);
    } else {
      wl_seat_destroy(seat_);
    }
  }
  if (wmBase_ != nullptr) xdg_wm_base_destroy(wmBase_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  // The requests above are merely queued until they are sent, so this has to come after the last
  // of them and before the disconnect.
  AwaitRead(250);
  wl_display_disconnect(display_);
}

// Until the compositor has read all that was sent, or `timeoutMs` passed. A
// compositor that finds the socket closed with requests still unread drops
// them (libwayland-server takes the hang-up first): the surfaces then go as
// a vanished client's, unmapped or not, and weston 10 fades out the one that
// has already gone, drawing its whole output again for a second and more.
// Only the answer to a sync of our own is dispatched, on a queue of its own.
void Connection::AwaitRead(int timeoutMs) {
  wl_event_queue* queue = wl_display_create_queue(display_);
  // The sync goes through a wrapper so that its callback belongs to the private queue from its
  // creation. Moving the callback afterwards would leave a moment in which its answer could land
  // on the default queue.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  if (queue == nullptr || wrapper == nullptr) {
    if (wrapper != nullptr) wl_proxy_wrapper_destroy(wrapper);
    if (queue != nullptr) wl_event_queue_destroy(queue);
    wl_display_flush(display_);
    return;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  wl_callback* sync = wl_display_sync(wrapper);
  // The callback has already inherited the queue, so the wrapper has done its work.
  wl_proxy_wrapper_destroy(wrapper);
  bool done = false;
  static constexpr wl_callback_listener kDone = {
      [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(sync, &kDone, &done);
  const hosts::HostClock clock;
  while (!done) {
    // Non-zero means that the queue still holds events; they must be dispatched before the socket
    // may be read.
    if (wl_display_prepare_read_queue(display_, queue) != 0) {
      if (wl_display_dispatch_queue_pending(display_, queue) < 0) break;
      continue;
    }
    // Worked out anew on every pass, so that interruptions and unrelated events do not lengthen
    // the wait: 100 ms into a limit of 250, poll gets 150.
    const std::int64_t left = timeoutMs - static_cast<std::int64_t>(clock.TickCount());
    // A full socket (EAGAIN) is no reason to give up. Once a read is prepared, each way out has to
    // read or cancel, or other readers would wait for this one.
    if ((wl_display_flush(display_) < 0 && errno != EAGAIN) || left <= 0) {
      wl_display_cancel_read(display_);
      break;
    }
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left));
    if (ready <= 0) {
      wl_display_cancel_read(display_);
      // A signal only starts another pass; a timeout or any other failure ends the wait.
      if (ready < 0 && errno == EINTR) continue;
      break;
    }
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_queue_pending(display_, queue) < 0) break;
  }
  // The listener writes to `done` on this stack frame, so the callback must not outlive the
  // function. It also goes before the queue it is attached to.
  wl_callback_destroy(sync);
  wl_event_queue_destroy(queue);
}

// Runs for each global the registry announces. The null checks keep the first of a kind and ignore
// later ones; outputs are the exception, and every one of them is added.
void Connection::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version) {
  auto* c = static_cast<Connection*>(data);
  const std::string_view is = interface;
  // Asking for more than was announced is a protocol error, and more than `highest` could bring
  // events without a handler here. With a highest of 4, an announced 6 binds 4 and an announced 3
  // binds 3.
  auto bind = [&](const wl_interface* type, std::uint32_t highest) {
    return wl_registry_bind(registry, name, type, std::min(version, highest));
  };
  if (is == wl_compositor_interface.name && c->compositor_ == nullptr) {
    c->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (is == wl_shm_interface.name && c->shm_ == nullptr) {
    c->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (is == xdg_wm_base_interface.name && c->wmBase_ == nullptr) {
    c->wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
    xdg_wm_base_add_listener(c->wmBase_, &kWmBaseListener, c);
  } else if (is == wl_seat_interface.name && c->seat_ == nullptr) {
    // Up to 7, whose keymaps are to be mapped privately, as every version allows.
    c->seatVersion_ = std::min(version, 7u);
    c->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 7));
    wl_seat_add_listener(c->seat_, &kSeatListener, c);
  } else if (is == wl_output_interface.name) {
    c->AddOutput(name, version);
  } else if (is == wl_subcompositor_interface.name && c->subcompositor_ == nullptr) {
    c->subcompositor_ = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
  } else if (is == wp_viewporter_interface.name && c->viewporter_ == nullptr) {
    c->viewporter_ = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  } else if (is == zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name && c->shortcutsInhibit_ == nullptr) {
    c->shortcutsInhibit_ = static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(
        bind(&zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
  } else if (is == zxdg_decoration_manager_v1_interface.name && c->decorations_ == nullptr) {
    c->decorations_ = static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
  }
}

void Connection::AddOutput(std::uint32_t name, std::uint32_t version) {
  // Held by pointer because the listener keeps the Output's address, which must not change when
  // outputs_ grows.
  auto output = std::make_unique<Output>();
  output->name = name;
  output->connection = this;
  // Version 2 brings the scale and the end of each description.
  output->output =
      static_cast<wl_output*>(wl_registry_bind(registry_, name, &wl_output_interface, std::min(version, 4u)));
  wl_output_add_listener(output->output, &kOutputListener, output.get());
  outputs_.push_back(std::move(output));
}

void Connection::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* c = static_cast<Connection*>(data);
  auto gone = std::find_if(c->outputs_.begin(), c->outputs_.end(), [&](const auto& o) { return o->name == name; });
  // The registry reports the removal of any global by number alone, so a name that matches no
  // output is ignored.
  if (gone == c->outputs_.end()) return;
  if (wl_output_get_version((*gone)->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release((*gone)->output);
  } else {
    wl_output_destroy((*gone)->output);
  }
  // Erased only after its proxy is gone, since the proxy's listener points at this Output, and
  // before the callback, so that Outputs no longer lists it.
  c->outputs_.erase(gone);
  c->OutputChanged();
}

void Connection::SeatCapabilities(std::uint32_t capabilities) {
  // Stored as well as passed on, because the seat can announce itself before seatChanged_ is set.
  seatCapabilities_ = capabilities;
  if (seatChanged_) seatChanged_(capabilities);
}

void Connection::OutputChanged() {
  if (started_ && outputsChanged_) outputsChanged_();
}

// Leaves out outputs whose description is incomplete or has no size. The pointers belong to
// outputs_ and last only until GlobalRemove erases the entry.
std::vector<const Output*> Connection::Outputs() const {
  std::vector<const Output*> out;
  for (const auto& o : outputs_) {
    if (o->done && o->width > 0 && o->height > 0) out.push_back(o.get());
  }
  return out;
}

// True when everything was sent, false when the socket is full; the caller can then use
// AwaitWritable and flush again. Any other error does not return.
bool Connection::Flush() {
  if (wl_display_flush(display_) >= 0) return true;
  if (errno == EAGAIN) return false;
  Lost();
}

// Blocks without a time limit; a signal merely restarts the poll. A hang-up also wakes it, and
// then the process ends here.
void Connection::AwaitWritable() const {
  pollfd fd{wl_display_get_fd(display_), POLLOUT, 0};
  while (poll(&fd, 1, -1) < 0 && errno == EINTR) {
  }
  if ((fd.revents & (POLLERR | POLLHUP)) != 0) Lost();
}

void Connection::DispatchPending() {
  if (wl_display_dispatch_pending(display_) < 0) Lost();
}

void Connection::Roundtrip() {
  if (wl_display_roundtrip(display_) < 0) Lost();
}

// libwayland keeps a display's first fatal error, so a failure in an earlier call still shows
// here.
void Connection::CheckAlive() const {
  if (wl_display_get_error(display_) != 0) Lost();
}

// EPROTO means that the compositor rejected a request, and libwayland can then name the interface
// and the code. Otherwise the errno text is used, with EPIPE standing in when a hang-up was seen
// before libwayland recorded an error.
void Connection::Lost() const {
  const int error = wl_display_get_error(display_);
  std::string line = "strolla2: the Wayland display " + DisplayName();
  const wl_interface* interface = nullptr;
  std::uint32_t id = 0;
  const std::uint32_t code = error == EPROTO ? wl_display_get_protocol_error(display_, &interface, &id) : 0;
  if (error == EPROTO) {
    line += " ended the connection (protocol error " + std::to_string(code) + " on " +
            (interface != nullptr ? interface->name : "an unknown object") + ")\n";
  } else {
    line += " has gone away (" + std::string(std::strerror(error != 0 ? error : EPIPE)) + ")\n";
  }
  [[maybe_unused]] auto written = write(STDERR_FILENO, line.data(), line.size());
  // Leaves at once, without destructors or exit handlers, so ~Connection does not try to send on
  // the dead connection. No stdio buffer is flushed either, hence the direct write above.
  _exit(1);
}

}  // namespace platform::wayland

// X11 saver mode, as screen lockers do it: one override-redirect window over
// the whole root (every monitor), mapped, raised and grabbed at once with no
// window manager to wait for, the pointer hidden over it; or the window a
// screen-saver daemon names in XSCREENSAVER_WINDOW. The layer's screen is
// one monitor of it (the one under the pointer at start); the rest stays
// black. Drawing goes straight from the layer's surfaces to the window
// (x11_present.h); input arrives as the layer's events in its screen's
// coordinates, motion on the other monitors included (OnScreen).
#pragma once

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/common/monitors.h"
#include "platform/hosts/x11/x11_display.h"
#include "platform/hosts/x11/x11_present.h"

namespace platform::x11 {

class X11SaverWindow {
 public:
  // Connects to DISPLAY and finds the monitors (or the daemon's `foreign`
  // window). Null, with `why` one line for the user, when the display does
  // not answer, when `foreign` is not a window there, or when its pixels are
  // of a kind not drawn directly.
  // `onRoot`: the root window itself is the one drawn into, as a daemon's.
  static std::unique_ptr<X11SaverWindow> Open(std::optional<unsigned long> foreign, bool onRoot, std::string& why);
  X11SaverWindow(const X11SaverWindow&) = delete;
  X11SaverWindow& operator=(const X11SaverWindow&) = delete;
  ~X11SaverWindow();

  Display* display() const { return display_.get(); }
  // The layer's screen: its size, and where it lies in the window.
  SIZE ScreenSize() const;
  Rect screen() const { return screen_; }
  // The pointer's position on the layer's screen when the connection opened.
  POINT StartPointer() const { return startPointer_; }

  // Makes the window (a daemon's window is there already): true once it is
  // mapped. The grab is tried at once and then by TryGrab until it holds.
  bool Show();
  void Hide();
  bool shown() const { return window_ != 0; }
  bool foreign() const { return foreign_.has_value(); }
  // The daemon's window is gone: nothing to draw into any more.
  bool lost() const { return lost_; }
  // Exposures wait to be drawn.
  bool HasExposures() const { return !exposed_.empty(); }
  // Grabs keyboard and pointer; true when both hold (or there is nothing to grab).
  bool TryGrab();
  // Whether both grabs hold, as far as the X server told us: false once one
  // was lost (the window unmapped by another client, a grab broken).
  bool grabbed() const { return !shown() || foreign_.has_value() || (keyboardGrabbed_ && pointerGrabbed_); }

  // Sends `damage` (the layer's screen coordinates) composed from `tops`,
  // and whatever exposures asked for.
  void Present(const std::vector<TopLevelView>& tops, const std::vector<Rect>& damage);
  // Draws everything again on the next Present.
  void RedrawAll() { redrawAll_ = true; }

  // Turns the events Xlib holds into the layer's events (pointer motion raw,
  // in the layer's coordinates); with `read`, first reads all the X server
  // has sent, without waiting.
  void Drain(std::deque<InputEvent>& out, bool read);
  // Where the pointer is after the root or the monitors changed, once: the
  // X server moves it into a root that shrank, which is no one's motion, so
  // the motions of that Drain are left out and the host takes this place
  // as known (PointerTrack::Placed).
  std::optional<POINT> TakePlacedPointer() { return std::exchange(placedPointer_, std::nullopt); }
  // Sends the requests made since the last call. Xlib may have read what
  // the X server sent while it wrote, or with a reply, which a later poll
  // would not see: that is taken into the queue here, so that when this
  // returns with nothing queued, a poll of the connection tells of anything
  // new. The connection itself is read only when something was.
  void Flush();
  // Events wait in Xlib's queue, read already.
  bool HasQueued() const;
  // Moves the pointer to (x, y) of the layer's screen, kept on it; returns
  // where it went.
  POINT Warp(int x, int y);

 private:
  X11SaverWindow() = default;
  POINT OnScreen(int rootX, int rootY) const;
  void Translate(XEvent& event, std::deque<InputEvent>& out);
  void FollowMonitors(std::deque<InputEvent>& out);
  void TranslateKey(XKeyEvent& key, std::deque<InputEvent>& out);
  void OpenInputContext();
  void CloseInputContext();

  DisplayPtr display_;
  Window root_ = 0;
  Rect rootArea_;               // the whole window, in its own coordinates
  hosts::ScreenLayout layout_;  // the monitors, and which is the layer's screen
  Rect screen_;                 // the layer's screen within it: one of the monitors
  POINT startPointer_{};
  std::optional<unsigned long> foreign_;
  bool onRoot_ = false;  // the foreign window is the root: cleared to its own background at the end
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Window window_ = 0;
  Cursor invisible_ = 0;
  std::unique_ptr<X11Presenter> presenter_;
  std::vector<Rect> exposed_;  // window coordinates
  bool redrawAll_ = true;
  bool freshlyMapped_ = false;
  unsigned long mapSerial_ = 0;
  bool keyboardGrabbed_ = false;
  bool pointerGrabbed_ = false;
  bool lost_ = false;
  int randrEvents_ = 0;           // RandR's first event number, 0 without it
  bool monitorsChanged_ = false;  // the root or the monitors changed: FollowMonitors
  std::optional<POINT> placedPointer_;
  unsigned long flushedAt_ = 0;  // the next request's number at the last Flush
  xcb_connection_t* connection_ = nullptr;
  std::uint64_t takenIn_ = 0;     // the connection's bytes read, all taken into Xlib's queue
  std::array<bool, 256> down_{};  // keys held, by key code
  bool inputTried_ = false;
  XIM inputMethod_ = nullptr;
  XIC inputContext_ = nullptr;
};

}  // namespace platform::x11

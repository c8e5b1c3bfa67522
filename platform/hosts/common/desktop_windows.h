// Set-up mode's top-levels as ordinary desktop windows: the part of a real
// host that one display system's host can hand to another. The X11 host
// keeps the saver's own window and lets the SDL part show the dialogs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/common/host_clock.h"
#include "platform/hosts/common/pointer_track.h"

namespace platform::hosts {

// What the host that hands the windows over gives with them.
struct DesktopHooks {
  const HostClock* clock = nullptr;
  PointerTrack* pointer = nullptr;  // the host's: the desktop's motion is reported through it
  // Called once, just before the desktop's library starts and may install
  // signal handlers of its own: the host gives its quit signals back.
  std::function<void()> beforeStart;
  // A desktop window was exposed: the host presents again.
  std::function<void()> repaint;
  // The monitor the layer's screen is on, in desktop coordinates: where the
  // windows are kept.
  Rect display;
};

class DesktopWindows {
 public:
  virtual ~DesktopWindows() = default;
  virtual void Attach(DesktopHooks hooks) = 0;
  // Shows the visible top-levels of `tops` (bottom first) as windows of
  // their own, and closes those that are gone. When the desktop cannot be
  // reached it says so once on stderr and queues a Quit with status 1.
  virtual void Present(const std::vector<TopLevelView>& tops, std::deque<InputEvent>& out) = 0;
  // Closes every window.
  virtual void Close() = 0;
  // Whether the desktop's library runs, so that its events want taking.
  virtual bool Running() const = 0;
  // Takes the desktop's input as the layer's events into `out`, waiting up
  // to `timeoutMs` for the first (0: not at all, -1: no limit); true when any came.
  virtual bool Wait(std::deque<InputEvent>& out, int timeoutMs) = 0;
  // The pointer over the desktop's windows (never over the saver's).
  virtual void ShowCursor(bool visible) = 0;
};

}  // namespace platform::hosts

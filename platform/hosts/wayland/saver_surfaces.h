// Saver mode's surfaces: one full-screen surface on every output, black, and
// on one of them (the first output the compositor names) the layer's screen.
// The black is one pixel that the compositor scales to the output; each
// top-level window of the layer's screen shows over it in a subsurface of its
// own, holding only the box of the window that is not black (the saver's
// text) or, for any other window, the window. A window whose box moved with
// its pixels unchanged (the text on its way) has its subsurface moved, and
// no buffer changes hands; a buffer the compositor still reads is left alone
// (the other one takes the new picture, or the frame waits). While the
// compositor does not answer a frame callback (it shows the surface nowhere)
// nothing is drawn, so that a screen nobody sees costs nothing.
#pragma once

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/wayland/shm_buffer.h"
#include "platform/hosts/wayland/wayland_display.h"

struct xdg_surface;
struct xdg_toplevel;
struct wp_viewport;
struct wl_subsurface;
struct zwp_keyboard_shortcuts_inhibitor_v1;

namespace platform::wayland {

class SaverSurfaces {
 public:
  explicit SaverSurfaces(Connection& connection);
  SaverSurfaces(const SaverSurfaces&) = delete;
  SaverSurfaces& operator=(const SaverSurfaces&) = delete;
  ~SaverSurfaces();

  // The layer's screen: the size of its output, or of its surface once the
  // compositor has said how large that is.
  SIZE ScreenSize() const { return screen_; }

  // Puts a surface on every output; Hide takes them all away.
  void Show();
  void Hide();
  bool shown() const { return !surfaces_.empty(); }
  // Follows the outputs that came or went.
  void OutputsChanged();

  // Whether a frame can be drawn now: the screen's surface is configured, the
  // compositor has shown the last frame and every window has a buffer free.
  bool ReadyForFrame() const;
  // A frame is owed to the compositor whatever changed (a configure to take).
  bool NeedsCommit() const { return needsCommit_; }
  // Shows the windows of `tops` as they are now where `damage` (the layer's
  // screen coordinates; everything with `all`) says they changed, and
  // commits that. Only when ReadyForFrame.
  void Present(const std::vector<TopLevelView>& tops, const std::vector<Rect>& damage, bool all);

  // Where (x, y) of surface `surface` lies on the layer's screen; a point on
  // another output counts from that output's corner, kept on the screen.
  std::optional<POINT> Locate(wl_surface* surface, double x, double y) const;

  // The screen's size changed since the last call (the compositor sized the
  // surface otherwise, or the screen moved to another output).
  bool TakeResized();
  // Whether the compositor keeps its shortcuts from the keyboard for one of
  // our surfaces now.
  bool ShortcutsInhibited() const;

  // For the listeners.
  struct OutputSurface;
  void Configured(OutputSurface& s);
  void FrameShown();

 private:
  // A picture of one window in a buffer of its own size.
  struct Picture {
    std::unique_ptr<ShmBuffer> shm;
    Rect box;  // the part of the screen it shows
  };
  // One top-level window over the black, in a subsurface of the screen's surface.
  struct Layer {
    HWND hwnd = 0;
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    std::array<Picture, 2> pictures;
    int shown = -1;    // the picture attached, -1 for none
    Rect at;           // where the subsurface is, screen pixels; empty while it shows nothing
    int dropped = -1;  // the picture taken off it in this present, let go after the commit
  };
  static int Spare(const Layer& layer);
  void AddSurface(const Output* output);
  void ChooseScreen();
  void Blacken(OutputSurface& s);
  Layer* LayerFor(const TopLevelView& top, std::size_t index);
  void DropLayers();
  bool Update(Layer& layer, const TopLevelView& top, const std::vector<Rect>& damage, bool all);
  Rect BoxOf(const TopLevelView& top) const;
  void Place(Layer& layer, const Rect& box);
  wl_buffer* BlackPixel();

  Connection& connection_;
  std::vector<std::unique_ptr<OutputSurface>> surfaces_;
  OutputSurface* screenSurface_ = nullptr;
  SIZE screen_{640, 480};
  bool resized_ = false;
  std::vector<std::unique_ptr<Layer>> layers_;  // bottom first, as the windows are
  wl_callback* frame_ = nullptr;                // the frame callback not yet answered
  int commitsSinceFrame_ = 1 << 20;             // since the last frame callback was asked for
  bool damageAll_ = true;                       // the next present looks at every window afresh
  bool needsCommit_ = false;
  std::unique_ptr<ShmBuffer> blackPixel_;  // one pixel, scaled to a whole output (viewporter)
};

}  // namespace platform::wayland

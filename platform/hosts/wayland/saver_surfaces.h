// Saver mode's surfaces: one full-screen surface on every output, black, and
// on one of them (the first output the compositor names) the layer's screen.
// The screen's surface shows shared-memory buffers of which only the changed
// rectangles are drawn and damaged; a buffer the compositor still reads is
// left alone (a second one takes the frame, or the frame waits), and while
// the compositor does not answer a frame callback (it shows the surface
// nowhere) nothing is drawn, so that a screen nobody sees costs nothing.
#pragma once

#include <wayland-client.h>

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
  // compositor has shown the last frame and a buffer is free.
  bool ReadyForFrame() const;
  // A frame is owed to the compositor whatever changed (a configure to take).
  bool NeedsCommit() const { return needsCommit_; }
  // Draws `damage` (the layer's screen coordinates; everything with `all`)
  // composed from `tops`, and commits it. Only when ReadyForFrame.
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
  struct Buffer {
    std::unique_ptr<ShmBuffer> shm;
    bool fresh = true;        // all black: nothing drawn on it yet
    std::vector<Rect> stale;  // where it differs from what was last committed
    std::vector<Rect> ink;    // boxes holding every pixel of it that is not black
  };
  void AddSurface(const Output* output);
  void ChooseScreen();
  void Draw(Buffer& buffer, const std::vector<TopLevelView>& tops, const Rect& area);
  void Put(Buffer& buffer, const std::uint32_t* pixels, int width, int sx, int sy, const Rect& area);
  Buffer* FreeBuffer();
  wl_buffer* BlackPixel();

  Connection& connection_;
  std::vector<std::unique_ptr<OutputSurface>> surfaces_;
  OutputSurface* screenSurface_ = nullptr;
  SIZE screen_{640, 480};
  bool resized_ = false;
  std::vector<Buffer> buffers_;
  int lastShown_ = -1;               // the buffer committed last, an index of buffers_
  std::vector<Rect> shownInk_;       // its ink boxes before a frame is drawn
  wl_callback* frame_ = nullptr;     // the frame callback not yet answered
  int commitsSinceFrame_ = 1 << 20;  // since the last frame callback was asked for
  bool damageAll_ = true;            // the next commit damages the whole surface
  bool needsCommit_ = false;
  std::unique_ptr<ShmBuffer> blackPixel_;  // one pixel, scaled to a whole output (viewporter)
  std::vector<std::uint32_t> scratch_;
};

}  // namespace platform::wayland

// Sending composed rectangles to an X window. With MIT-SHM, what a tick
// changes is composed into the next free place of a shared segment and sent
// without a wait, and large areas (an expose of the whole screen) go through
// the same segment in bands, each awaited, so that no full-screen copy of the
// picture exists. Without it a tick's rectangle is composed straight into
// Xlib's output buffer behind its PutImage request (through a small scratch
// buffer when it does not fit there).
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

#include "platform/base/host.h"

namespace platform::x11 {

class X11Presenter {
 public:
  // Whether windows of `visual` and `depth` take the layer's pixels as they
  // are (24-bit true colour, 32 bits a pixel): the only kind drawn directly.
  static bool Suits(Display* display, const Visual* visual, int depth);

  // `blackBackground`: the window is ours, black wherever nothing was drawn.
  X11Presenter(Display* display, Window window, Visual* visual, int depth, bool blackBackground);
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;
  ~X11Presenter();

  // Draws `area` of the screen composed from `tops` at `area` moved by
  // (dx, dy) in the window. `onBlack`: the window shows its black background
  // there now (it was just mapped or exposed).
  void Draw(const std::vector<TopLevelView>& tops, const Rect& area, int dx, int dy, bool onBlack);

 private:
  struct Segment {
    XShmSegmentInfo info{};
    std::size_t bytes = 0;
    bool attached = false;
  };
  bool EnsureSegment();
  void ReleaseSegment();
  // `shared`: the pixels lie in the segment; `awaited`: returns once the
  // server has read them.
  void Put(const std::uint32_t* pixels, const Rect& band, int dx, int dy, bool shared, bool awaited);
  void PutInRing(const std::vector<TopLevelView>& tops, const Rect& band, int dx, int dy);
  void AwaitRing();
  void PutComposed(const std::vector<TopLevelView>& tops, const Rect& band, int dx, int dy);
  void AwaitCompletion();

  Display* display_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_;
  bool inPlace_;
  std::size_t maxRequestBytes_;
  std::vector<std::uint32_t> scratch_;
  Segment segment_;
  bool shmTried_ = false;
  // Where the next small rectangle goes in the segment; whether the server
  // may still have one to read there.
  std::size_t ringAt_ = 0;
  bool ringInFlight_ = false;
  int completionEvent_ = 0;
  // On a black background only what differs from what the window shows is
  // sent: these boxes (the layer's screen coordinates) hold every pixel
  // drawn that is not black, so that outside them the window is black.
  bool blackBackground_;
  std::vector<Rect> ink_;
};

}  // namespace platform::x11

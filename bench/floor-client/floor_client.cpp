// What a saver at 20 ticks a second costs on this machine at least, for
// bench/compare's "floor" row:
//
//   floor-client
//
// One black override-redirect window over the whole root, the keyboard
// grabbed, and then nothing but what every such saver has to do: sleep until
// the next whole multiple of 50 ms, send one image of the size that
// strolla2's default text sends in a tick (moved one pixel along), and flush.
// No toolkit, no message loop, no drawing of its own beyond a fill done
// once. A key press ends it with status 0.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTickMs = 50;
// About what the saver's default text puts on the screen in one tick.
constexpr int kWidth = 168;
constexpr int kHeight = 15;

std::int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "floor-client: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(d, screen);
  attributes.event_mask = KeyPressMask;
  Window w = XCreateWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(DisplayWidth(d, screen)),
                           static_cast<unsigned>(DisplayHeight(d, screen)), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(d, w);
  XGrabKeyboard(d, w, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  GC gc = XCreateGC(d, w, 0, nullptr);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0x3050c0);
  XImage* image = XCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), kWidth, kHeight, 32, 0);
  const int span = DisplayWidth(d, screen) - kWidth;
  int x = 0;
  std::int64_t due = NowMs();
  bool readable = true;
  for (;;) {
    while (readable && XPending(d) > 0) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type == KeyPress) {
        image->data = nullptr;  // the pixels are the vector's
        XDestroyImage(image);
        XCloseDisplay(d);
        return 0;
      }
    }
    const std::int64_t now = NowMs();
    if (now < due) {
      pollfd fd{ConnectionNumber(d), POLLIN, 0};
      readable = poll(&fd, 1, static_cast<int>(due - now)) > 0;
      continue;
    }
    readable = XEventsQueued(d, QueuedAlready) > 0;
    due += kTickMs * ((now - due) / kTickMs + 1);
    x = span > 0 ? (x + 1) % span : 0;
    XPutImage(d, w, gc, image, 0, 0, x, DisplayHeight(d, screen) / 2, kWidth, kHeight);
    XFlush(d);
  }
}

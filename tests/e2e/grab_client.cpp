// Another client on the saver's X display, trying the grabs a screen locker
// must keep to itself.
//
//   grab_client [--keyboard] [--pointer] [--hold SECONDS]
//
// Grabs what it is told to on the root window and prints one line for each,
// "keyboard GrabSuccess" or "pointer AlreadyGrabbed" and so on; when every
// grab it tried holds, keeps them SECONDS (default 0) and prints "released".
// Exit status 0 when every grab held, 1 when one did not, 2 for bad arguments
// or no display.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* GrabResult(int status) {
  switch (status) {
    case GrabSuccess: return "GrabSuccess";
    case AlreadyGrabbed: return "AlreadyGrabbed";
    case GrabInvalidTime: return "GrabInvalidTime";
    case GrabNotViewable: return "GrabNotViewable";
    case GrabFrozen: return "GrabFrozen";
    default: return "unknown";
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool keyboard = false;
  bool pointer = false;
  long hold = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keyboard") == 0) {
      keyboard = true;
    } else if (std::strcmp(argv[i], "--pointer") == 0) {
      pointer = true;
    } else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) {
      hold = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: grab_client [--keyboard] [--pointer] [--hold SECONDS]\n");
      return 2;
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "grab_client: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  bool all = true;
  if (keyboard) {
    const int status = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    std::printf("keyboard %s\n", GrabResult(status));
    all = all && status == GrabSuccess;
  }
  if (pointer) {
    const int status =
        XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    std::printf("pointer %s\n", GrabResult(status));
    all = all && status == GrabSuccess;
  }
  std::fflush(stdout);
  if (all && hold > 0) {
    sleep(static_cast<unsigned>(hold));
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    std::printf("released\n");
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return all ? 0 : 1;
}

// Plays a screen-saver daemon to a saver: creates a window, starts the saver
// with the window's id in XSCREENSAVER_WINDOW, resizes the window and stops
// the saver with SIGTERM when told to, and reports how the saver ended.
//
//   fake-saver-daemon [--size WxH] [--at X,Y] [--background RRGGBB]
//                     [--resize-to WxH] [--resize-after MS] [--term-after MS]
//                     [--id-in-arguments] -- PROGRAM [ARGUMENTS...]
//
// --id-in-arguments: the window's id goes to the saver the way xscreensaver's
// preview hands it over, in place of each argument "%w", and not in
// XSCREENSAVER_WINDOW.
// SIGUSR1 resizes the window to --resize-to, SIGUSR2 sends the saver SIGTERM,
// SIGHUP clears the window to its background as if something had covered it
// (the X server then asks the saver to draw it again).
// On standard output: "window 0x..." once the window is mapped, "saver PID", "window resized to WxH",
// "cleared", "terminating", and "exit N" or "signal N" when the saver ends. The exit
// status is the saver's (128 + signal when it was killed).
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int signal) {
  auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] auto written = write(g_signalPipe[1], &byte, 1);
}

struct Options {
  int width = 640;
  int height = 480;
  int x = 0;
  int y = 0;
  unsigned long background = 0x404040;
  int resizeWidth = 0;
  int resizeHeight = 0;
  long resizeAfterMs = -1;
  long termAfterMs = -1;
  bool idInArguments = false;
  char** program = nullptr;
};

bool ParsePair(const char* text, char separator, int& a, int& b) {
  char* end = nullptr;
  long first = std::strtol(text, &end, 10);
  if (end == text || *end != separator) return false;
  const char* second = end + 1;
  long last = std::strtol(second, &end, 10);
  if (end == second || *end != '\0' || first < 0 || last < 0 || first > 32767 || last > 32767) return false;
  a = static_cast<int>(first);
  b = static_cast<int>(last);
  return true;
}

bool ParseNumber(const char* text, int base, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, base);
  return end != text && *end == '\0' && out >= 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: fake-saver-daemon [--size WxH] [--at X,Y] [--background RRGGBB] [--resize-to WxH]\n"
               "                         [--resize-after MS] [--term-after MS] [--id-in-arguments]\n"
               "                         -- PROGRAM [ARGUMENTS...]\n");
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") {
      if (i + 1 >= argc) return false;
      options.program = argv + i + 1;
      return true;
    }
    if (arg == "--id-in-arguments") {
      options.idInArguments = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    long number = 0;
    bool ok = true;
    if (arg == "--size") {
      ok = ParsePair(value, 'x', options.width, options.height) && options.width > 0 && options.height > 0;
    } else if (arg == "--at") {
      ok = ParsePair(value, ',', options.x, options.y);
    } else if (arg == "--background") {
      ok = ParseNumber(value, 16, number);
      options.background = static_cast<unsigned long>(number);
    } else if (arg == "--resize-to") {
      ok = ParsePair(value, 'x', options.resizeWidth, options.resizeHeight) && options.resizeWidth > 0;
    } else if (arg == "--resize-after") {
      ok = ParseNumber(value, 10, options.resizeAfterMs);
    } else if (arg == "--term-after") {
      ok = ParseNumber(value, 10, options.termAfterMs);
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  return false;
}

long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "fake-saver-daemon: cannot open the display (is DISPLAY set?)\n");
    return 2;
  }
  int screen = DefaultScreen(display);
  // Override-redirect, as a daemon's saver window is: no window manager moves it.
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = options.background;
  attributes.event_mask = StructureNotifyMask;
  Window window =
      XCreateWindow(display, RootWindow(display, screen), options.x, options.y, static_cast<unsigned>(options.width),
                    static_cast<unsigned>(options.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.window == window) break;
  }
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  Say(std::string("window ") + id);

  if (pipe(g_signalPipe) != 0) return 2;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGCHLD, SIGUSR1, SIGUSR2, SIGHUP, SIGTERM, SIGINT}) sigaction(s, &action, nullptr);

  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    close(ConnectionNumber(display));
    if (options.idInArguments) {
      unsetenv("XSCREENSAVER_WINDOW");
      for (char** a = options.program; *a != nullptr; ++a)
        if (std::string_view(*a) == "%w") *a = id;
    } else {
      setenv("XSCREENSAVER_WINDOW", id, 1);
    }
    for (int s : {SIGCHLD, SIGUSR1, SIGUSR2, SIGHUP, SIGTERM, SIGINT}) signal(s, SIG_DFL);
    execvp(options.program[0], options.program);
    std::fprintf(stderr, "fake-saver-daemon: cannot start %s: %s\n", options.program[0], std::strerror(errno));
    _exit(127);
  }

  Say("saver " + std::to_string(child));
  long start = NowMs();
  bool resized = false;
  bool terminated = false;
  auto resize = [&] {
    if (resized || options.resizeWidth <= 0) return;
    resized = true;
    XResizeWindow(display, window, static_cast<unsigned>(options.resizeWidth),
                  static_cast<unsigned>(options.resizeHeight));
    XSync(display, False);
    Say("window resized to " + std::to_string(options.resizeWidth) + "x" + std::to_string(options.resizeHeight));
  };
  auto terminate = [&] {
    if (terminated) return;
    terminated = true;
    Say("terminating");
    kill(child, SIGTERM);
  };

  for (;;) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      int code = 0;
      if (WIFEXITED(status)) {
        code = WEXITSTATUS(status);
        Say("exit " + std::to_string(code));
      } else {
        code = 128 + WTERMSIG(status);
        Say("signal " + std::to_string(WTERMSIG(status)));
      }
      XDestroyWindow(display, window);
      XCloseDisplay(display);
      return code;
    }
    long elapsed = NowMs() - start;
    if (options.resizeAfterMs >= 0 && elapsed >= options.resizeAfterMs) resize();
    if (options.termAfterMs >= 0 && elapsed >= options.termAfterMs) terminate();

    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
    pollfd fds[2] = {{g_signalPipe[0], POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
    if (poll(fds, 2, 20) > 0 && (fds[0].revents & POLLIN) != 0) {
      unsigned char byte = 0;
      if (read(g_signalPipe[0], &byte, 1) == 1) {
        if (byte == SIGUSR1) resize();
        if (byte == SIGHUP) {
          XClearArea(display, window, 0, 0, 0, 0, True);
          XSync(display, False);
          Say("cleared");
        }
        if (byte == SIGUSR2 || byte == SIGTERM || byte == SIGINT) terminate();
      }
    }
  }
}

// Watches a program's frames from outside, through the X server's damage
// reports, for bench/compare:
//
//   frame-watch [--desktop] -- PROGRAM ARGS...
//
// Paints the root window a colour no saver draws, starts PROGRAM and reports
// on stdout, one line each (with --desktop the screen is left as it is, a
// nested desktop such as a Wayland compositor's window: its picture, read
// once before PROGRAM starts, stands for the root's colour below, and a
// frame is first a black one):
//
//   pid N
//   first-frame MS RES_MS   exec to the first drawn frame: the first damage
//                           report whose area, read back, holds a pixel that
//                           is not the root's colour, so that the program's
//                           window hides the desktop (or "first-frame none")
//   first-ink MS RES_MS     exec to the first frame with something drawn on
//                           the black: a pixel that is neither black nor the
//                           root's colour (or "first-ink none")
//
// then follows commands from stdin:
//
//   rate SECONDS   -> "rate FPS FRAMES": frames a second over SECONDS, a frame
//                     being a burst of reports less than kBurstGapMs apart,
//                     counted over the whole span (a program that pauses
//                     for part of it still shows the frames it drew)
//   key            -> presses and releases "q" through XTest, then
//                     "gone MS RES_MS": until a damaged area shows the root's
//                     colour again (with --desktop: the desktop's picture
//                     again, in at least half of the area's pixels that are
//                     not black there; the pointer, which a compositor may
//                     draw only later, is not the desktop) (or "gone none")
//   end            -> gives PROGRAM two seconds to end on its own, then ends
//                     it (SIGTERM, then SIGKILL): "exit STATUS MAXRSS_KB"
//
// Reports are dated by the X server's own time stamps (milliseconds), so
// that the time spent reading areas back does not delay them. RES_MS is the
// resolution of one measurement (see Watcher::Until).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr unsigned long kRootColour = 0x2d5b8a;  // a steel blue
constexpr double kPhaseSeconds = 10.0;
constexpr double kBurstGapMs = 10.0;
constexpr int kBandRows = 64;
constexpr int kSampleRows = 16;

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Damaged {
  XRectangle area;
  double when;  // ms, our clock
};

struct Timing {
  double ms;
  double resolution;
};

struct Watcher {
  Display* display = nullptr;
  Window root = 0;
  int width = 0;
  int height = 0;
  int damageEvent = 0;
  Damage damage = 0;
  XShmSegmentInfo shm{};
  std::deque<Damaged> queued;
  bool serverClock = true;
  // What shows where no program's window is: the root's colour, or with
  // --desktop the screen's picture before the program started, in memory
  // that the program's process is not given (it would count in its peak RSS
  // from the fork on).
  std::uint32_t* picture = nullptr;

  bool Open() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return Fail("cannot open the display");
    int error = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &error)) return Fail("the X server has no DAMAGE");
    if (!XShmQueryExtension(display)) return Fail("the X server has no MIT-SHM");
    int ignored = 0;
    if (!XTestQueryExtension(display, &ignored, &ignored, &ignored, &ignored)) return Fail("the X server has no XTEST");
    root = DefaultRootWindow(display);
    width = DisplayWidth(display, DefaultScreen(display));
    height = DisplayHeight(display, DefaultScreen(display));
    shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(width) * height * 4, IPC_CREAT | 0600);
    if (shm.shmid < 0) return Fail("no shared memory for the read-back");
    shm.shmaddr = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    // Xvfb draws the pointer into the picture: hidden, it cannot pass for a frame.
    XFixesHideCursor(display, root);
    XSync(display, False);
    return true;
  }

  void PaintRoot() {
    XSetWindowBackground(display, root, kRootColour);
    XClearWindow(display, root);
    XSync(display, False);
  }

  // The screen as it is now becomes the desktop's picture.
  bool TakePicture() {
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    XImage* image = XShmCreateImage(display, visual, DefaultDepth(display, DefaultScreen(display)), ZPixmap,
                                    shm.shmaddr, &shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
    const bool read = image != nullptr && XShmGetImage(display, root, image, 0, 0, AllPlanes);
    const std::size_t bytes = static_cast<std::size_t>(width) * height * sizeof(std::uint32_t);
    void* memory = read ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) : MAP_FAILED;
    if (memory != MAP_FAILED && madvise(memory, bytes, MADV_DONTFORK) == 0) {
      picture = static_cast<std::uint32_t*>(memory);
      for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) *
                                                                                   image->bytes_per_line);
        std::transform(row, row + width, picture + static_cast<std::ptrdiff_t>(y) * width,
                       [](std::uint32_t p) { return p & 0xFFFFFFu; });
      }
    }
    if (image != nullptr) XFree(image);
    return picture != nullptr || Fail("cannot read the desktop back");
  }

  std::uint32_t Desktop(int x, int y) const {
    return picture == nullptr ? kRootColour : picture[static_cast<std::size_t>(y) * width + x];
  }

  static bool Fail(const char* what) {
    std::fprintf(stderr, "frame-watch: %s\n", what);
    return false;
  }

  void Watch(bool on) {
    if (on && damage == 0) damage = XDamageCreate(display, root, XDamageReportRawRectangles);
    if (!on && damage != 0) {
      XDamageDestroy(display, damage);
      damage = 0;
    }
    XSync(display, False);
    Collect();
    if (!on) queued.clear();
  }

  // A report's time on our clock. The server stamps each report with its own
  // milliseconds, which on Linux count CLOCK_MONOTONIC as ours do; where they
  // do not (a stamp from the future or far in the past) the time it arrived
  // has to do.
  double TimeOf(const XDamageNotifyEvent& e) {
    double now = NowMs();
    auto ours = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now));
    auto behind = static_cast<std::int32_t>(ours - static_cast<std::uint32_t>(e.timestamp));
    if (behind >= 0 && behind < 10000) return std::floor(now) - behind;
    serverClock = false;
    return now;
  }

  // Takes the reports Xlib has read, or can read without waiting.
  void Collect() {
    while (XEventsQueued(display, QueuedAfterReading) > 0) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type != damageEvent + XDamageNotify) continue;
      const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
      queued.push_back({d.area, TimeOf(d)});
    }
  }

  // The next damage report until `deadline`.
  std::optional<Damaged> Next(double deadline) {
    for (;;) {
      Collect();
      if (!queued.empty()) {
        Damaged next = queued.front();
        queued.pop_front();
        return next;
      }
      double left = deadline - NowMs();
      if (left <= 0) return std::nullopt;
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left) + 1);
    }
  }

  // Whether `area` of the screen holds a pixel for which `wanted(x, y,
  // pixel)` holds, or with `most` whether it does for at least half of the
  // pixels that are not black on the desktop, in kSampleRows rows spread
  // over the area. It is read in bands, top first, and the reading stops
  // once enough are found: the sooner it stops, the fewer later reports it
  // can mix in (a whole screen read back at 4K takes tens of milliseconds).
  template <typename Wanted>
  bool AreaHas(XRectangle area, Wanted wanted, bool most = false) {
    int x0 = std::max<int>(area.x, 0);
    int y0 = std::max<int>(area.y, 0);
    int x1 = std::min<int>(area.x + area.width, width);
    int y1 = std::min<int>(area.y + area.height, height);
    if (!most) {
      long needed = 1;
      for (int top = y0; top < y1 && needed > 0; top += kBandRows) {
        needed -= BandHas(x0, top, x1, std::min(top + kBandRows, y1), wanted, needed);
      }
      return needed <= 0;
    }
    const int step = std::max(1, (y1 - y0) / kSampleRows);
    long lit = 0;
    for (int y = y0 + step / 2; y < y1; y += step) {
      for (int x = x0; x < x1; ++x) lit += Desktop(x, y) != 0 ? 1 : 0;
    }
    long needed = std::max(1L, lit / 2);
    for (int y = y0 + step / 2; y < y1 && needed > 0; y += step) needed -= BandHas(x0, y, x1, y + 1, wanted, needed);
    return needed <= 0;
  }

  // How many pixels of the band `wanted` holds for, counted up to `enough`.
  template <typename Wanted>
  long BandHas(int x0, int y0, int x1, int y1, Wanted wanted, long enough) {
    if (x1 <= x0 || y1 <= y0) return 0;
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    XImage* image = XShmCreateImage(display, visual, DefaultDepth(display, DefaultScreen(display)), ZPixmap,
                                    shm.shmaddr, &shm, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0));
    long found = 0;
    if (image != nullptr && XShmGetImage(display, root, image, x0, y0, AllPlanes)) {
      for (int y = 0; y < image->height && found < enough; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) *
                                                                                   image->bytes_per_line);
        for (int x = 0; x < image->width; ++x) found += wanted(x0 + x, y0 + y, row[x] & 0xFFFFFFu) ? 1 : 0;
      }
    }
    if (image != nullptr) XFree(image);
    return found;
  }

  // From `start` to the first report whose area, read back, shows `wanted`.
  // What is read back may already hold drawing reported after that report,
  // up to the last report that came before the read-back's answer: the
  // frame is dated by that last report (never too early), and the span
  // between the two is the measurement's resolution.
  // `found`, when given, is the report that answered.
  template <typename Wanted>
  std::optional<Timing> Until(double start, Wanted wanted, std::optional<Damaged>* found = nullptr, bool most = false) {
    double deadline = NowMs() + kPhaseSeconds * 1000;
    while (auto report = Next(deadline)) {
      if (auto timing = Check(start, *report, wanted, most)) {
        if (found != nullptr) *found = report;
        return timing;
      }
    }
    return std::nullopt;
  }

  // Whether `report`'s area, read back now, shows `wanted`, and when.
  template <typename Wanted>
  std::optional<Timing> Check(double start, const Damaged& report, Wanted wanted, bool most = false) {
    double readStart = NowMs();
    bool found = AreaHas(report.area, wanted, most);
    double readEnd = NowMs();
    Collect();
    if (!found) return std::nullopt;
    double latest = report.when;
    for (const auto& q : queued) latest = std::max(latest, q.when);
    // Without the server's stamps, reports wait while others are read back.
    double resolution = serverClock ? std::max(latest - report.when, 1.0) : readEnd - readStart;
    return Timing{latest - start, resolution};
  }

  // Waits for a quiet screen (what came before has finished drawing and
  // going), so that none of it passes for the new program's frame.
  void Settle() {
    for (int i = 0; i < 30 && Next(NowMs() + 200); ++i) {
    }
  }

  struct Frames {
    double perSecond = 0;
    int count = 0;
  };

  Frames Rate(double seconds) {
    Watch(true);
    double end = NowMs() + seconds * 1000;
    double last = -1e9;
    int bursts = 0;
    while (auto report = Next(end)) {
      if (report->when - last > kBurstGapMs) ++bursts;
      last = report->when;
    }
    Watch(false);
    return {seconds > 0 ? bursts / seconds : 0.0, bursts};
  }

  void PressQ() {
    KeyCode q = XKeysymToKeycode(display, XK_q);
    XTestFakeKeyEvent(display, q, True, CurrentTime);
    XTestFakeKeyEvent(display, q, False, CurrentTime);
    XFlush(display);
  }
};

void Report(const char* what, std::optional<Timing> t) {
  if (t) {
    std::printf("%s %.0f %.0f\n", what, t->ms, t->resolution);
  } else {
    std::printf("%s none\n", what);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool onDesktop = argc > 1 && std::strcmp(argv[1], "--desktop") == 0;
  if (onDesktop) {
    --argc;
    ++argv;
  }
  if (argc < 3 || std::strcmp(argv[1], "--") != 0) {
    std::fprintf(stderr, "usage: frame-watch [--desktop] -- PROGRAM ARGS...\n");
    return 2;
  }
  Watcher w;
  if (!w.Open()) return 1;
  if (!onDesktop) w.PaintRoot();
  w.Watch(true);
  w.Settle();
  if (onDesktop && !w.TakePicture()) return 1;
  double start = NowMs();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "frame-watch: cannot start %s: %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }
  std::printf("pid %d\n", static_cast<int>(child));
  std::fflush(stdout);
  // The window that hides the desktop, then what is drawn on it; the report
  // that showed the one may already show the other.
  auto ink = [&w](int x, int y, std::uint32_t p) { return p != 0 && p != w.Desktop(x, y); };
  // A nested desktop draws on its own (its clock): there the cover is black
  // where the desktop was not.
  auto covers = [&w, onDesktop](int x, int y, std::uint32_t p) {
    return onDesktop ? p == 0 && w.Desktop(x, y) != 0 : p != w.Desktop(x, y);
  };
  std::optional<Damaged> cover;
  auto first = w.Until(start, covers, &cover);
  Report("first-frame", first);
  std::optional<Timing> inked;
  if (cover) inked = w.Check(start, *cover, ink);
  if (first && !inked) inked = w.Until(start, ink);
  Report("first-ink", inked);
  w.Watch(false);

  int status = 0;
  rusage usage{};
  bool ended = false;
  std::string command;
  while (std::getline(std::cin, command)) {
    if (command.rfind("rate ", 0) == 0) {
      const auto frames = w.Rate(std::atof(command.c_str() + 5));
      std::printf("rate %.2f %d\n", frames.perSecond, frames.count);
    } else if (command == "key") {
      w.Watch(true);
      double pressed = NowMs();
      w.PressQ();
      auto gone = w.Until(
          pressed, [&w](int x, int y, std::uint32_t p) { return p == w.Desktop(x, y) && p != 0; }, nullptr, onDesktop);
      w.Watch(false);
      Report("gone", gone);
    } else if (command == "end") {
      break;
    }
    std::fflush(stdout);
  }
  // Two seconds to end on its own (after the key), then SIGTERM, then SIGKILL.
  for (int tick = 0; tick < 60 && !ended; ++tick) {
    if (tick == 20) kill(child, SIGTERM);
    if (tick == 40) kill(child, SIGKILL);
    ended = wait4(child, &status, WNOHANG, &usage) == child;
    if (!ended) usleep(100 * 1000);
  }
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("exit %d %ld\n", code, usage.ru_maxrss);
  std::fflush(stdout);
  XCloseDisplay(w.display);
  return 0;
}

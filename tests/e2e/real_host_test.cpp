// The real hosts on a real X server (run by xvfb_run.py): what the host the
// table picks there shows, seen through real screenshots, and what real input
// (xdotool) turns into; the SDL part's keys and the X11 part's are in
// host_sdl/ and host_x11/, beside their layers' own headers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosts/hosts.h"
#include "platform/hosts/x11/x11_display.h"

namespace {

using platform::InputEvent;
using Kind = platform::InputEvent::Kind;

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  std::uint32_t pixel(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (static_cast<std::uint32_t>(rgb[i]) << 16) | (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
  }
};

// The whole X screen, through the X server as any screenshot tool sees it.
Screenshot TakeScreenshot() {
  Screenshot shot;
  FILE* pipe = popen("import -window root -depth 8 ppm:-", "r");
  if (pipe == nullptr) return shot;
  int maxValue = 0;
  if (std::fscanf(pipe, "P6 %d %d %d", &shot.width, &shot.height, &maxValue) == 3 && maxValue == 255) {
    std::fgetc(pipe);
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
    if (std::fread(shot.rgb.data(), 1, shot.rgb.size(), pipe) != shot.rgb.size()) shot.rgb.clear();
  }
  pclose(pipe);
  if (shot.rgb.empty()) shot.width = shot.height = 0;
  return shot;
}

void Xdotool(const std::string& args) {
  std::string command = "xdotool " + args;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A window manager's view with one top-level: the saver's full-screen window,
// or one small window.
class FakeWindows : public platform::WindowSystemView {
 public:
  struct Window {
    HWND hwnd = 0;
    platform::Surface surface;
    int x = 0;
    int y = 0;
    bool visible = true;
    bool coversScreen = false;
    platform::Rect client;  // empty: all of the surface
  };
  std::vector<Window> windows;

  void TopLevels(std::vector<platform::TopLevelView>& out) const override {
    for (const auto& w : windows) {
      platform::TopLevelView view;
      view.hwnd = w.hwnd;
      view.surface = &w.surface;
      view.x = w.x;
      view.y = w.y;
      view.visible = w.visible;
      view.topmost = w.coversScreen;
      view.popupCoversScreen = w.coversScreen;
      view.client = w.client;
      view.title = "test";
      out.push_back(view);
    }
  }
};

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xE02010;
constexpr std::uint32_t kBlue = 0x1030C0;

class RealHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb_run.py";
    std::string error;
    host_ = platform::CreateHostFromEnvironment(error);
    ASSERT_NE(host_, nullptr) << error;
    EXPECT_EQ(host_->Name(), "x11");
    host_->Attach(&view_);
  }

  // A black saver window as large as the screen.
  FakeWindows::Window& OpenSaver() {
    SIZE size = host_->ScreenSize();
    view_.windows.push_back({1, platform::Surface(size.cx, size.cy, kBlack), 0, 0, true, true, {}});
    host_->Present();
    Drain(300);
    return view_.windows.back();
  }

  // Collects events until `done` says enough or `ms` pass; presents before
  // each wait, as the layer does.
  std::vector<InputEvent> Collect(std::uint32_t ms, const std::function<bool(const std::vector<InputEvent>&)>& done) {
    std::vector<InputEvent> events;
    std::uint32_t deadline = host_->TickCount() + ms;
    // Short waits, so that a condition outside the host (a program that
    // finished) is seen soon.
    while (!done(events)) {
      host_->Present();
      InputEvent e;
      std::uint32_t now = host_->TickCount();
      if (static_cast<std::int32_t>(deadline - now) <= 0) break;
      std::uint32_t slice = static_cast<std::int32_t>(deadline - now) < 50 ? deadline : now + 50;
      if (host_->NextEvent(e, slice)) events.push_back(e);
    }
    return events;
  }
  std::vector<InputEvent> Drain(std::uint32_t ms) {
    return Collect(ms, [](const std::vector<InputEvent>&) { return false; });
  }
  static std::function<bool(const std::vector<InputEvent>&)> Until(Kind kind) {
    return [kind](const std::vector<InputEvent>& events) { return !events.empty() && events.back().kind == kind; };
  }

  FakeWindows view_;
  std::unique_ptr<platform::Host> host_;
};

TEST_F(RealHostTest, SaverWindowCoversTheScreenAndShowsWhatChanged) {
  SIZE size = host_->ScreenSize();
  auto& saver = OpenSaver();
  // A 400x60 block, moved as a tick moves the text: fill where it was, draw
  // it where it is. Only these rectangles change.
  saver.surface.Fill({100, 100, 500, 160}, kRed);
  host_->Present();
  Drain(200);
  Screenshot first = TakeScreenshot();
  ASSERT_EQ(first.width, size.cx);
  ASSERT_EQ(first.height, size.cy);
  EXPECT_EQ(first.pixel(100, 100), kRed);
  EXPECT_EQ(first.pixel(499, 159), kRed);
  // Without the window Xvfb shows its patterned root: all black means covered.
  int notBlack = 0;
  for (int y = 0; y < size.cy; y += 7) {
    for (int x = 0; x < size.cx; x += 7) {
      bool inBlock = x >= 100 && x < 500 && y >= 100 && y < 160;
      if (!inBlock && first.pixel(x, y) != kBlack) ++notBlack;
    }
  }
  EXPECT_EQ(notBlack, 0);

  saver.surface.Fill({100, 100, 500, 160}, kBlack);
  saver.surface.Fill({150, 300, 550, 360}, kBlue);
  host_->Present();
  Drain(200);
  Screenshot second = TakeScreenshot();
  ASSERT_EQ(second.width, size.cx);
  EXPECT_EQ(second.pixel(120, 120), kBlack);
  EXPECT_EQ(second.pixel(150, 300), kBlue);
  EXPECT_EQ(second.pixel(549, 359), kBlue);
  EXPECT_EQ(second.pixel(549, 360), kBlack);
}

// Ticks one after the other, each moving a block a step: many times over the
// memory the small pictures are sent through, so that it is used again and
// again. What shows at the end is the last picture alone, with nothing left
// of the earlier ones.
TEST_F(RealHostTest, ManyTicksInARowLeaveOnlyTheLastPicture) {
  auto& saver = OpenSaver();
  constexpr int kSteps = 60;
  for (int step = 0; step < kSteps; ++step) {
    const int x = 40 + step * 6;
    const int y = 60 + step * 4;
    if (step > 0) saver.surface.Fill({x - 6, y - 4, x - 6 + 240, y - 4 + 50}, kBlack);
    saver.surface.Fill({x, y, x + 240, y + 50}, step % 2 == 0 ? kRed : kBlue);
    host_->Present();
    InputEvent e;
    host_->NextEvent(e, host_->TickCount() + 1);
  }
  Drain(200);
  const int x = 40 + (kSteps - 1) * 6;
  const int y = 60 + (kSteps - 1) * 4;
  Screenshot shot = TakeScreenshot();
  ASSERT_GT(shot.width, x + 240);
  ASSERT_GT(shot.height, y + 50);
  int wrong = 0;
  for (int py = 0; py < y + 60; py += 3) {
    for (int px = 0; px < x + 250; px += 3) {
      const bool inBlock = px >= x && px < x + 240 && py >= y && py < y + 50;
      if (shot.pixel(px, py) != (inBlock ? kBlue : kBlack)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(RealHostTest, OtherWindowsAreComposedIntoTheSaverAndLeaveNoTrace) {
  // The password prompt: a window of its own above the saver, on the same screen.
  OpenSaver();
  view_.windows.push_back({2, platform::Surface(200, 100, kBlue), 300, 250, true, false, {}});
  host_->Present();
  Drain(200);
  Screenshot shown = TakeScreenshot();
  ASSERT_GT(shown.width, 0);
  EXPECT_EQ(shown.pixel(300, 250), kBlue);
  EXPECT_EQ(shown.pixel(499, 349), kBlue);
  EXPECT_EQ(shown.pixel(299, 250), kBlack);

  // Moved, then gone: where it was is the saver's black again.
  view_.windows.back().x = 100;
  host_->Present();
  Drain(200);
  Screenshot moved = TakeScreenshot();
  EXPECT_EQ(moved.pixel(100, 250), kBlue);
  EXPECT_EQ(moved.pixel(450, 300), kBlack);
  view_.windows.pop_back();
  host_->Present();
  Drain(200);
  Screenshot gone = TakeScreenshot();
  EXPECT_EQ(gone.pixel(150, 300), kBlack);
}

TEST_F(RealHostTest, PointerAndButtonsArriveInScreenCoordinates) {
  OpenSaver();
  Xdotool("mousemove 200 150");
  auto events = Collect(2000, [](const std::vector<InputEvent>& e) {
    return !e.empty() && e.back().kind == Kind::MouseMove && e.back().x == 200 && e.back().y == 150;
  });
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().window, 0);

  Xdotool("mousemove_relative 5 0");
  events = Collect(2000, Until(Kind::MouseMove));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().x, 205);
  EXPECT_EQ(events.back().y, 150);

  Xdotool("click 3");
  events = Collect(2000, Until(Kind::ButtonUp));
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].kind, Kind::ButtonDown);
  EXPECT_EQ(events.back().button, platform::MouseButton::Right);
  EXPECT_EQ(events.back().x, 205);
  EXPECT_EQ(events.back().y, 150);
}

TEST_F(RealHostTest, SetCursorPosMovesThePointerAndReportsTheMotion) {
  OpenSaver();
  host_->SetCursorPos({50, 60});
  auto events = Collect(2000, Until(Kind::MouseMove));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().x, 50);
  EXPECT_EQ(events.back().y, 60);
  POINT p = host_->CursorPos();
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 60);
  // The X server agrees: the pointer really moved.
  FILE* pipe = popen("xdotool getmouselocation", "r");
  ASSERT_NE(pipe, nullptr);
  int x = -1;
  int y = -1;
  EXPECT_EQ(std::fscanf(pipe, "x:%d y:%d", &x, &y), 2);
  pclose(pipe);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 60);
}

TEST_F(RealHostTest, TheCursorStaysOnTheScreenAndWarpsDoNotMoveItBack) {
  OpenSaver();
  SIZE size = host_->ScreenSize();
  host_->SetCursorPos({100, 100});
  host_->SetCursorPos({101, 101});
  host_->SetCursorPos({static_cast<std::int16_t>(size.cx + 5), static_cast<std::int16_t>(size.cy + 5)});
  POINT p = host_->CursorPos();
  EXPECT_EQ(p.x, size.cx - 1);
  EXPECT_EQ(p.y, size.cy - 1);
  auto events = Drain(500);
  std::vector<std::pair<int, int>> moves;
  for (const auto& e : events) {
    if (e.kind == Kind::MouseMove) moves.emplace_back(e.x, e.y);
  }
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{100, 100}, {101, 101}, {size.cx - 1, size.cy - 1}}));
}

struct TypedKey {
  const char* xdotool;  // arguments
  std::uint8_t vk;      // of the last key pressed
  char32_t ch;          // Unicode
};

TEST_F(RealHostTest, KeysArriveAsVirtualKeysWithTheirCharacters) {
  OpenSaver();
  Xdotool("mousemove 10 10");
  Drain(200);
  const TypedKey cases[] = {
      {"key a", 'A', 'a'},
      {"key shift+a", 'A', 'A'},
      {"key 7", '7', '7'},
      {"key Return", 0x0D, 13},
      {"key BackSpace", 0x08, 8},
      {"key Tab", 0x09, 9},
      {"key Escape", 0x1B, 27},
      {"key space", 0x20, ' '},
      {"key F1", 0x70, 0},
      {"key F12", 0x7B, 0},
      {"key Left", 0x25, 0},
      {"key Delete", 0x2E, 0},
      {"key Home", 0x24, 0},
      {"key ctrl+c", 'C', 3},
      // No key of a US keyboard has é, € or Ж: xdotool maps one to a spare key,
      // and the delay keeps that mapping long enough for the host to read it.
      // The character comes as Unicode.
      {"type --delay 400 \xC3\xA9", 0, 0xE9},
      {"type --delay 400 \xE2\x82\xAC", 0, 0x20AC},
      {"type --delay 400 \xD0\x96", 0, 0x416},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdotool);
    // In the background: xdotool types a character the keyboard lacks by
    // mapping it to a spare key for a moment, and the host must read the
    // press while that mapping holds. Done when xdotool has finished and
    // every key pressed is released again.
    std::string marker = ::testing::TempDir() + "xdotool-done";
    std::remove(marker.c_str());
    std::string command = "(xdotool " + std::string(c.xdotool) + "; touch '" + marker + "') &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto finished = [&marker] {
      FILE* f = std::fopen(marker.c_str(), "r");
      if (f != nullptr) std::fclose(f);
      return f != nullptr;
    };
    auto events = Collect(5000, [&](const std::vector<InputEvent>& e) {
      int down = 0;
      for (const auto& ev : e) {
        if (ev.kind == Kind::KeyDown && !ev.repeat && ev.vk != 0) ++down;
        if (ev.kind == Kind::KeyUp) --down;
      }
      return finished() && !e.empty() && down <= 0;
    });
    for (const auto& e : Drain(100)) events.push_back(e);
    const InputEvent* typed = nullptr;
    for (const auto& ev : events) {
      if (ev.kind == Kind::KeyDown && (ev.ch != 0 || typed == nullptr || typed->ch == 0)) typed = &ev;
    }
    ASSERT_NE(typed, nullptr);
    if (c.vk != 0) {
      EXPECT_EQ(typed->vk, c.vk);
    }
    EXPECT_EQ(typed->ch, c.ch);
    EXPECT_FALSE(typed->repeat);
  }
}

TEST_F(RealHostTest, ModifierKeysHaveTheirOwnCodes) {
  OpenSaver();
  Xdotool("key shift+ctrl+alt+x");
  auto events = Collect(2000, [](const std::vector<InputEvent>& e) {
    int ups = 0;
    for (const auto& ev : e) ups += ev.kind == Kind::KeyUp ? 1 : 0;
    return ups >= 4;
  });
  std::vector<std::uint8_t> downs;
  for (const auto& ev : events) {
    if (ev.kind == Kind::KeyDown) downs.push_back(ev.vk);
  }
  EXPECT_EQ(downs, (std::vector<std::uint8_t>{0x10, 0x11, 0x12, 'X'}));
}

TEST_F(RealHostTest, OrdinaryTopLevelsBecomeDesktopWindows) {
  // No full-screen window: a set-up dialog is a window of its own.
  view_.windows.push_back({7, platform::Surface(200, 120, kBlue), 30, 40, true, false, {}});
  host_->Present();
  Drain(300);
  Screenshot shot = TakeScreenshot();
  ASSERT_GT(shot.width, 0);
  EXPECT_EQ(shot.pixel(30, 40), kBlue);
  EXPECT_EQ(shot.pixel(229, 159), kBlue);
  Xdotool("mousemove 60 50");
  auto events = Collect(2000, [](const std::vector<InputEvent>& e) {
    return !e.empty() && e.back().kind == Kind::MouseMove && e.back().x == 60;
  });
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().window, 7);
  EXPECT_EQ(events.back().y, 50);
}

TEST_F(RealHostTest, ADesktopWindowShowsOnlyTheClientArea) {
  // A dialog's own caption and frame stay out: the desktop draws its title bar.
  platform::Surface dialog(200, 120, kRed);
  dialog.Fill({4, 24, 196, 116}, kBlue);
  view_.windows.push_back({8, std::move(dialog), 30, 40, true, false, {4, 24, 196, 116}});
  host_->Present();
  Drain(300);
  Screenshot shot = TakeScreenshot();
  ASSERT_GT(shot.width, 0);
  EXPECT_EQ(shot.pixel(34, 64), kBlue);    // the client area's top-left, where the layer put it
  EXPECT_EQ(shot.pixel(225, 155), kBlue);  // and its bottom-right
  EXPECT_NE(shot.pixel(31, 41), kRed);     // no frame
  Xdotool("mousemove 40 70");
  auto events = Collect(2000, [](const std::vector<InputEvent>& e) {
    return !e.empty() && e.back().kind == Kind::MouseMove && e.back().x == 40;
  });
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().window, 8);
  EXPECT_EQ(events.back().y, 70);
}

// The start-up errors need no display of their own.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (const auto& n : names_) {
      const char* v = std::getenv(n.c_str());
      saved_.push_back(v != nullptr ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvironmentGuard() {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (saved_[i]) {
        setenv(names_[i].c_str(), saved_[i]->c_str(), 1);
      } else {
        unsetenv(names_[i].c_str());
      }
    }
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::optional<std::string>> saved_;
};

TEST(RealHostStart, WithoutADisplayTheErrorNamesTheVariablesAndTheHeadlessHost) {
  EnvironmentGuard guard({"DISPLAY", "WAYLAND_DISPLAY"});
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::string error;
  EXPECT_EQ(platform::CreateHostFromEnvironment(error), nullptr);
  EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
  EXPECT_NE(error.find("WAYLAND_DISPLAY"), std::string::npos) << error;
  EXPECT_NE(error.find("STROLLA2_HOST=headless"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(RealHostStart, ADisplayThatDoesNotAnswerIsNamedAndNeverReplacedByAnInvisibleOne) {
  EnvironmentGuard guard({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  setenv("DISPLAY", ":999", 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  EXPECT_EQ(platform::CreateHostFromEnvironment(error), nullptr);
  EXPECT_NE(error.find("DISPLAY=:999"), std::string::npos) << error;
}

// The table by name: the real display's names all find the X11 host on an
// X server; a name of nothing in it is refused with the names that are.
TEST(RealHostStart, TheHostIsChosenByName) {
  EnvironmentGuard guard({"STROLLA2_HOST"});
  struct Case {
    const char* name;
    const char* host;  // null: refused
  };
  for (const Case& c : {Case{"", "x11"}, Case{"sdl", "x11"}, Case{"x11", "x11"}, Case{"headless", "headless"},
                        Case{"bogus", nullptr}}) {
    setenv("STROLLA2_HOST", c.name, 1);
    std::string error;
    auto host = platform::CreateHostFromEnvironment(error);
    if (c.host == nullptr) {
      EXPECT_EQ(host, nullptr) << c.name;
      EXPECT_NE(error.find("unknown STROLLA2_HOST \"bogus\""), std::string::npos) << error;
      EXPECT_NE(error.find("\"x11\""), std::string::npos) << error;
    } else {
      ASSERT_NE(host, nullptr) << c.name << ": " << error;
      EXPECT_EQ(host->Name(), c.host) << c.name;
    }
  }
  // Asked for by name, the X11 host is not replaced by another.
  EnvironmentGuard display({"DISPLAY"});
  setenv("STROLLA2_HOST", "x11", 1);
  setenv("DISPLAY", ":999", 1);
  std::string error;
  EXPECT_EQ(platform::CreateHostFromEnvironment(error), nullptr);
  EXPECT_NE(error.find("DISPLAY=:999"), std::string::npos) << error;
}

TEST(RealHostStart, ABadDaemonWindowIdIsRefused) {
  EnvironmentGuard guard({"XSCREENSAVER_WINDOW"});
  for (const char* bad : {"nonsense", "0x", "-5", "0", "12abc", "0x1234567"}) {
    setenv("XSCREENSAVER_WINDOW", bad, 1);
    std::string error;
    EXPECT_EQ(platform::CreateHostFromEnvironment(error), nullptr) << bad;
    EXPECT_NE(error.find("XSCREENSAVER_WINDOW"), std::string::npos) << error;
  }
}

// SDL may still send to a set-up window that has just been destroyed (the
// About box closing): that error on its connection must not end set-up mode
// as Xlib's own handler would, while other errors reach the handler before.
TEST(X11Errors, OnAnotherConnectionAWindowGoneIsDroppedAndOtherErrorsPassOn) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb_run.py";
  static int passedOn = 0;
  XSetErrorHandler([](Display*, XErrorEvent* error) {
    passedOn = error->error_code;
    return 0;
  });
  // Xvfb resets when the last client of the tests before has gone, and
  // refuses connections for that moment.
  auto open = [] {
    platform::x11::DisplayPtr display;
    for (int attempt = 0; attempt < 40 && !display; ++attempt) {
      if (attempt > 0) usleep(50 * 1000);
      display = platform::x11::OpenDisplay();
    }
    return display;
  };
  platform::x11::DisplayPtr ours = open();
  platform::x11::DisplayPtr other = open();
  ASSERT_TRUE(ours && other);
  platform::x11::KeepErrorsOf(ours.get());
  Display* d = other.get();
  Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, gone);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = gone;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  XSendEvent(d, gone, False, NoEventMask, &event);
  XClearWindow(d, gone);
  XSync(d, False);
  EXPECT_EQ(passedOn, 0) << "an error about a window that is gone was passed on";
  XFree(XGetAtomName(d, static_cast<Atom>(0x7FFFFFF)));
  XSync(d, False);
  EXPECT_EQ(passedOn, BadAtom);
  platform::x11::ForgetErrorsOf(ours.get());
  XSetErrorHandler(nullptr);
}

TEST(RealHostStart, ABadScaleIsRefused) {
  EnvironmentGuard guard({"STROLLA2_SCALE"});
  setenv("STROLLA2_SCALE", "0", 1);
  std::string error;
  EXPECT_EQ(platform::CreateHostFromEnvironment(error), nullptr);
  EXPECT_NE(error.find("STROLLA2_SCALE \"0\""), std::string::npos) << error;
}

}  // namespace

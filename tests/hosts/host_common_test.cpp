// What every real host shares, without a display: composing, damage, the ink
// box, the monitors and the layer's screen among them, the one wait, the
// pointer's echoes, typed text, the daemon's window id, the desktop scale,
// what a desktop window shows and the heap on a large page.
#include <gtest/gtest.h>

#include <atomic>

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hosts/common/compose.h"
#include "platform/hosts/common/daemon_arguments.h"
#include "platform/hosts/common/damage.h"
#include "platform/hosts/common/desktop_frames.h"
#include "platform/hosts/common/desktop_scale.h"
#include "platform/hosts/common/event_wait.h"
#include "platform/hosts/common/grab_schedule.h"
#include "platform/hosts/common/heap_pages.h"
#include "platform/hosts/common/monitors.h"
#include "platform/hosts/common/pointer_track.h"
#include "platform/hosts/common/typed_text.h"
#include "platform/hosts/common/window_id.h"

namespace {

using platform::InputEvent;
using platform::Rect;
using platform::Surface;
using platform::TopLevelView;
namespace hosts = platform::hosts;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xE02010;
constexpr std::uint32_t kBlue = 0x1030C0;

TopLevelView Top(HWND hwnd, const Surface& surface, int x, int y, bool visible = true) {
  TopLevelView top;
  top.hwnd = hwnd;
  top.surface = &surface;
  top.x = x;
  top.y = y;
  top.visible = visible;
  return top;
}

TEST(ComposeArea, WindowsBottomFirstAndBlackWhereNoneIs) {
  Surface saver(100, 50, kRed);
  Surface prompt(20, 10, kBlue);
  std::vector<TopLevelView> tops{Top(1, saver, 0, 0), Top(2, prompt, 40, 20)};
  std::vector<std::uint32_t> out;
  // Across the prompt's left edge and past the saver's bottom.
  hosts::ComposeArea(tops, {30, 25, 50, 55}, out);
  ASSERT_EQ(out.size(), 20u * 30u);
  auto at = [&](int x, int y) { return out[static_cast<std::size_t>((y - 25) * 20 + (x - 30))]; };
  EXPECT_EQ(at(30, 25), kRed);
  EXPECT_EQ(at(40, 25), kBlue);
  EXPECT_EQ(at(49, 29), kBlue);
  EXPECT_EQ(at(45, 30), kRed);
  EXPECT_EQ(at(35, 50), kBlack);
  tops[1].visible = false;
  hosts::ComposeArea(tops, {40, 20, 60, 30}, out);
  EXPECT_EQ(out.front(), kRed);
}

// A window placed lower down and further right shows its own pixels there:
// both offsets count, and so does a window that alone covers the area.
TEST(ComposeArea, AWindowAtBothOffsetsAndTheWindowThatAloneCoversAnArea) {
  Surface saver(100, 100, kBlack);
  Surface prompt(20, 20, kBlack);
  prompt.Fill({0, 0, 20, 1}, kBlue);  // its top row
  prompt.Fill({0, 1, 20, 20}, kRed);  // the rest
  std::vector<TopLevelView> tops{Top(1, saver, 0, 0), Top(2, prompt, 30, 60)};
  std::vector<std::uint32_t> out;
  hosts::ComposeArea(tops, {30, 59, 31, 62}, out);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{kBlack, kBlue, kRed}));
  EXPECT_EQ(hosts::SoleCover(tops, {31, 61, 40, 70}), &tops[1]);
  EXPECT_EQ(hosts::SoleCover(tops, {0, 0, 10, 10}), &tops[0]);
  EXPECT_EQ(hosts::SoleCover(tops, {25, 55, 35, 65}), nullptr);    // part prompt, part saver
  EXPECT_EQ(hosts::SoleCover(tops, {95, 95, 105, 105}), nullptr);  // part of it on no window
}

TEST(InkBox, HoldsWhatIsNotBlack) {
  Surface s(40, 30, kBlack);
  EXPECT_TRUE(hosts::InkBox(s.pixels().data(), 40, 0, 0, {0, 0, 40, 30}).empty());
  s.Fill({12, 5, 20, 9}, kBlue);
  s.Fill({25, 7, 26, 20}, kRed);
  // The part at (10, 4) of the surface, standing for (110, 204) of the screen.
  EXPECT_EQ(hosts::InkBox(s.pixels().data(), 40, 10, 4, {110, 204, 140, 224}), (Rect{112, 205, 126, 220}));
  EXPECT_EQ(hosts::InkBox(s.pixels().data(), 40, 0, 10, {0, 0, 40, 5}), (Rect{25, 0, 26, 5}));
  // Rows between the first and the last with ink widen the box too.
  s.Fill({3, 12, 4, 13}, kBlue);
  s.Fill({38, 14, 39, 15}, kRed);
  EXPECT_EQ(hosts::InkBox(s.pixels().data(), 40, 0, 0, {0, 0, 40, 30}), (Rect{3, 5, 39, 20}));
  Surface dot(5, 5, kBlack);
  dot.Fill({2, 3, 3, 4}, kRed);
  EXPECT_EQ(hosts::InkBox(dot.pixels().data(), 5, 0, 0, {0, 0, 5, 5}), (Rect{2, 3, 3, 4}));
}

// Black is passed over several pixels at a time: a lone pixel is found at
// every column and row of areas of every width around such a run, including
// a pixel whose only colour is in the alpha byte, which counts as black.
TEST(InkBox, FindsALonePixelAnywhere) {
  for (int width = 1; width <= 35; ++width) {
    for (int x = 0; x < width; ++x) {
      for (int y : {0, 2, 4}) {
        Surface s(width + 6, 5, kBlack);
        s.Fill({0, 0, width + 6, 5}, 0xFF000000u);
        s.Fill({x + 3, y, x + 4, y + 1}, kRed);
        SCOPED_TRACE("width " + std::to_string(width) + ", pixel at " + std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(hosts::InkBox(s.pixels().data(), width + 6, 3, 0, {100, 50, 100 + width, 55}),
                  (Rect{100 + x, 50 + y, 101 + x, 51 + y}));
      }
    }
  }
}

// Where the visible windows have drawn, in screen coordinates: what a freshly
// mapped black window is sent, and nothing else.
TEST(InkBounds, AreWhereTheVisibleWindowsDrew) {
  Surface saver(100, 80);
  Surface prompt(30, 20);
  Surface hidden(50, 50, 0xFFFFFF);
  std::vector<TopLevelView> tops{Top(1, saver, 0, 0), Top(2, prompt, 40, 30), Top(3, hidden, 0, 0, false)};
  EXPECT_TRUE(hosts::InkBounds(tops).empty());
  saver.Fill({10, 5, 20, 15}, 0xFF0000);
  EXPECT_EQ(hosts::InkBounds(tops), (Rect{10, 5, 20, 15}));
  prompt.Fill({0, 0, 30, 20}, 0x0000FF);
  EXPECT_EQ(hosts::InkBounds(tops), (Rect{10, 5, 70, 50}));
  saver.Fill(saver.bounds(), 0);
  EXPECT_EQ(hosts::InkBounds(tops), (Rect{40, 30, 70, 50}));
}

// Within an area, from the surfaces alone: the exact box of what the one
// window there shows that is not black, judged against a look at every
// composed pixel, for areas that cut a window's ink on every side; and never
// less than that where windows overlap.
TEST(InkBounds, WithinAnAreaHoldTheComposedInk) {
  Surface saver(60, 40);
  saver.Fill({10, 5, 30, 6}, 0xFF0000);
  saver.Fill({12, 8, 14, 20}, 0x00FF00);
  saver.row(25)[40] = 0x0000FF;  // written directly: the whole row may hold ink
  saver.Fill({20, 30, 50, 33}, 0x808080);
  saver.Fill({25, 31, 45, 32}, 0);  // black cut into a grey block
  Surface prompt(10, 10);
  prompt.Fill({2, 2, 4, 4}, 0xFFFFFF);
  std::vector<TopLevelView> alone{Top(1, saver, 5, 5)};
  std::vector<TopLevelView> both{Top(1, saver, 5, 5), Top(2, prompt, 15, 10)};
  const Rect areas[] = {{0, 0, 70, 50},   {5, 5, 65, 45},   {16, 9, 35, 12},  {18, 12, 19, 30}, {30, 30, 50, 40},
                        {45, 30, 46, 31}, {31, 36, 49, 37}, {36, 35, 38, 38}, {0, 0, 3, 3},     {60, 44, 80, 60}};
  std::vector<std::uint32_t> composed;
  for (const auto& area : areas) {
    SCOPED_TRACE(std::to_string(area.left) + "," + std::to_string(area.top) + " " + std::to_string(area.right) + "," +
                 std::to_string(area.bottom));
    hosts::ComposeArea(alone, area, composed);
    EXPECT_EQ(hosts::InkBounds(alone, area), hosts::InkBox(composed.data(), area.width(), 0, 0, area));
    hosts::ComposeArea(both, area, composed);
    const Rect ink = hosts::InkBox(composed.data(), area.width(), 0, 0, area);
    EXPECT_EQ(platform::Intersect(ink, hosts::InkBounds(both, area)), ink);
  }
}

TEST(MergeDamage, OverlapsJoinAndALongListBecomesItsBox) {
  struct Case {
    const char* what;
    std::vector<Rect> in;
    std::vector<Rect> out;
  };
  std::vector<Rect> many;
  for (int i = 0; i < 17; ++i) many.push_back({i * 10, i * 5, i * 10 + 5, i * 5 + 2});
  const Case cases[] = {
      {"apart", {{0, 0, 10, 10}, {20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
      {"touching edges stay apart", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
      // The first and the last meet only through the box the middle two make.
      {"a chain", {{0, 0, 10, 10}, {50, 50, 60, 60}, {8, 8, 30, 30}, {25, 25, 52, 52}}, {{0, 0, 60, 60}}},
      {"sixteen apart stay", std::vector<Rect>(many.begin(), many.begin() + 16),
       std::vector<Rect>(many.begin(), many.begin() + 16)},
      {"seventeen apart", many, {{0, 0, 165, 82}}},
  };
  for (const auto& c : cases) {
    std::vector<Rect> rects = c.in;
    hosts::MergeDamage(rects);
    EXPECT_EQ(rects, c.out) << c.what;
  }
}

class DamageTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // A saver over the screen and a prompt on it, presented once.
  void Fresh() {
    tracker_ = {};
    tops_ = {Top(1, saver_, 0, 0), Top(2, prompt_, 30, 40)};
    Collect();
    EXPECT_TRUE(tracker_.TakeRedrawAll());
  }
  std::vector<Rect> Collect() {
    std::vector<Rect> damage;
    tracker_.CollectDamage(tops_, damage);
    return damage;
  }

  Surface saver_{200, 150, kBlack};
  Surface prompt_{50, 20, kBlue};
  std::vector<TopLevelView> tops_;
  hosts::DamageTracker tracker_;
};

TEST_F(DamageTrackerTest, WhatASurfaceChangedAtItsPlaceOnTheScreen) {
  EXPECT_TRUE(Collect().empty());
  prompt_.Fill({1, 2, 5, 7}, kRed);
  saver_.Fill({100, 120, 110, 130}, kRed);
  EXPECT_EQ(Collect(), (std::vector<Rect>{{100, 120, 110, 130}, {31, 42, 35, 47}}));
  EXPECT_FALSE(tracker_.TakeRedrawAll());
  EXPECT_TRUE(Collect().empty());  // taken
}

TEST_F(DamageTrackerTest, AWindowThatMovesShowsOrGoesDamagesWhereItWasAndIs) {
  struct Case {
    const char* what;
    std::function<void(std::vector<TopLevelView>&)> change;
    std::vector<Rect> damage;
    bool redrawAll;  // the list of windows is another: anything may show
  };
  const Case cases[] = {
      {"moved down and right",
       [](auto& t) {
         t[1].x = 60;
         t[1].y = 90;
       },
       {{30, 40, 80, 60}, {60, 90, 110, 110}},
       false},
      {"hidden", [](auto& t) { t[1].visible = false; }, {{30, 40, 80, 60}}, false},
      {"gone", [](auto& t) { t.pop_back(); }, {{30, 40, 80, 60}}, true},
      {"new", [this](auto& t) { t.push_back(Top(3, prompt_, 5, 100)); }, {{5, 100, 55, 120}}, true},
  };
  for (const auto& c : cases) {
    Fresh();
    c.change(tops_);
    EXPECT_EQ(Collect(), c.damage) << c.what;
    EXPECT_EQ(tracker_.TakeRedrawAll(), c.redrawAll) << c.what;
  }
}

TEST_F(DamageTrackerTest, ANewStackingOrderOrAFreshStartRedrawsAll) {
  std::swap(tops_[0], tops_[1]);
  Collect();
  EXPECT_TRUE(tracker_.TakeRedrawAll());
  EXPECT_FALSE(tracker_.TakeRedrawAll());
  tracker_.Forget();
  EXPECT_EQ(Collect(), (std::vector<Rect>{{30, 40, 80, 60}, {0, 0, 200, 150}}));
}

// Monitors of different sizes, side by side and one above another:
//
//   A (0,0 1024x768)  B (1024,0 1920x1080)
//   C (0,768 1280x1024), below A
TEST(Monitors, GeometryKeepsEveryOffsetAndDropsTheEmpty) {
  const std::vector<hosts::MonitorGeometry> reported{
      {0, 0, 1024, 768}, {1024, 0, 1920, 1080}, {0, 768, 1280, 1024}, {50, 50, 0, 600}};
  EXPECT_EQ(hosts::MonitorRects(reported),
            (std::vector<Rect>{{0, 0, 1024, 768}, {1024, 0, 2944, 1080}, {0, 768, 1280, 1792}}));
}

const std::vector<Rect> kHeads{{0, 0, 1024, 768}, {1024, 0, 2944, 1080}, {0, 768, 1280, 1792}};
const Rect kDesktop{0, 0, 2944, 1792};

TEST(Monitors, ThePointersMonitorOrTheNearest) {
  struct Case {
    int x, y;
    std::size_t head;
  };
  const Case cases[] = {
      {10, 10, 0},     {1023, 767, 0},  {1024, 0, 1},    {2000, 1079, 1},
      {0, 768, 2},     {1279, 1791, 2}, {1000, 1000, 2},  // below A's right half: C
      {2000, 1500, 1},                                    // below B, where no monitor is: B is nearest
      {1500, 1200, 1},                                    // right of C and below B: B by a little
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hosts::MonitorAt(kHeads, c.x, c.y), kHeads[c.head]) << c.x << "," << c.y;
  }
}

TEST(ScreenLayout, TheLayersScreenIsThePointersMonitorAndEveryMonitorMapsOntoIt) {
  // The pointer starts on C, the lower monitor.
  hosts::ScreenLayout layout(kHeads, kDesktop, 100, 1000);
  ASSERT_EQ(layout.screen(), kHeads[2]);
  struct Case {
    int x, y;
    POINT onScreen;
  };
  const Case cases[] = {
      {100, 1000, {100, 232}},     // on C itself, less C's own offset
      {1279, 1791, {1279, 1023}},  // its far corner
      {10, 20, {10, 20}},          // on A: from A's corner
      {1034, 20, {10, 20}},        // on B: from B's corner, not the desktop's
      {2900, 1050, {1279, 1023}},  // beyond C's size on B: kept on the screen
  };
  for (const auto& c : cases) {
    POINT p = layout.ToScreen(c.x, c.y);
    EXPECT_EQ(p.x, c.onScreen.x) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.onScreen.y) << c.x << "," << c.y;
  }
  POINT kept = layout.ClampToScreen(5000, -3);
  EXPECT_EQ(kept.x, 1279);
  EXPECT_EQ(kept.y, 0);
  auto there = layout.ToDesktop({10, 20});
  EXPECT_EQ(there.x, 10);
  EXPECT_EQ(there.y, 788);
  EXPECT_EQ(hosts::ScreenLayout({}, {0, 0, 800, 600}, 5, 5).screen(), (Rect{0, 0, 800, 600}));
}

TEST(ScreenLayout, WhenTheMonitorsChangeTheScreenStaysOnItsMonitorOrMoves) {
  struct Case {
    const char* what;
    std::vector<Rect> monitors;
    Rect screen;
    bool changed;
  };
  const Case cases[] = {
      {"a monitor added", {kHeads[0], kHeads[1], kHeads[2], {2944, 0, 3744, 600}}, kHeads[2], false},
      {"another monitor gone", {kHeads[0], kHeads[2]}, kHeads[2], false},
      {"its monitor grew", {kHeads[0], kHeads[1], {0, 768, 1920, 1848}}, {0, 768, 1920, 1848}, true},
      {"its monitor went away", {kHeads[1], kHeads[0]}, kHeads[1], true},
      {"nothing reported", {}, {0, 0, 3000, 2000}, true},
  };
  for (const auto& c : cases) {
    hosts::ScreenLayout layout(kHeads, kDesktop, 100, 1000);
    EXPECT_EQ(layout.Update(c.monitors, {0, 0, 3000, 2000}), c.changed) << c.what;
    EXPECT_EQ(layout.screen(), c.screen) << c.what;
  }
}

TEST(EventWait, TimeoutsOnAClockThatWraps) {
  struct Case {
    std::optional<std::uint32_t> deadline;
    std::uint32_t now;
    int timeout;
  };
  const Case cases[] = {
      {std::nullopt, 5, -1}, {100, 40, 60},         {100, 100, 0},
      {100, 140, 0},         {20, 0xFFFFFFF0u, 36},  // the clock wraps before the deadline
      {0xFFFFFFF0u, 20, 0},                          // and one that passed before it wrapped
  };
  for (const auto& c : cases) EXPECT_EQ(hosts::TimeoutUntil(c.deadline, c.now), c.timeout) << c.now;
  EXPECT_EQ(hosts::Sooner(-1, 50), 50);
  EXPECT_EQ(hosts::Sooner(30, -1), 30);
  EXPECT_EQ(hosts::Sooner(30, 50), 30);
  EXPECT_EQ(hosts::Sooner(-1, -1), -1);
}

TEST(EventWait, WakesForADescriptorASignalOrTheTimeout) {
  int a[2];
  int b[2];
  ASSERT_EQ(pipe(a), 0);
  ASSERT_EQ(pipe(b), 0);
  hosts::QuitSignals signals;
  hosts::Woken woken = hosts::WaitForInput({a[0], b[0]}, signals, 10);
  EXPECT_TRUE(woken.timedOut);
  EXPECT_EQ(woken.readable, 0u);

  ASSERT_EQ(write(b[1], "x", 1), 1);
  woken = hosts::WaitForInput({a[0], -1, b[0]}, signals, -1);  // a descriptor left out keeps its place
  EXPECT_FALSE(woken.timedOut);
  EXPECT_EQ(woken.readable, 1u << 2);

  ASSERT_TRUE(signals.Catch());
  const int noted = hosts::QuitSignalReceived();
  for (int quit : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    std::raise(quit);
    woken = hosts::WaitForInput({a[0]}, signals, -1);
    EXPECT_TRUE(woken.signalled) << quit;
    EXPECT_TRUE(signals.Take());
    EXPECT_FALSE(signals.Take());
  }
  // The first quit signal is the one the program is to end by.
  EXPECT_EQ(hosts::QuitSignalReceived(), noted != 0 ? noted : SIGTERM);
  signals.Release();
  EXPECT_EQ(signals.fd(), -1);
  for (int fd : {a[0], a[1], b[0], b[1]}) close(fd);
}

std::atomic<int> g_libraryQuits{0};
void LibraryQuit(int signal) {
  if (signal == SIGTERM) ++g_libraryQuits;
}

// A library that catches SIGTERM itself (SDL) gets SIGHUP and SIGQUIT as its
// SIGTERM, each noted first.
TEST(EventWait, QuitSignalsGoToTheLibrarysOwnHandler) {
  hosts::QuitSignals signals;
  ASSERT_TRUE(signals.Catch());
  signals.Release();
  std::signal(SIGTERM, LibraryQuit);  // as the library does where SIGTERM has its default
  hosts::ChainQuitSignals();
  const int before = g_libraryQuits;
  for (int quit : {SIGHUP, SIGQUIT, SIGTERM}) std::raise(quit);
  EXPECT_EQ(g_libraryQuits - before, 3);
  EXPECT_NE(hosts::QuitSignalReceived(), 0);
  for (int quit : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(quit, SIG_DFL);
}

// A lock that stops trying leaves the keyboard to whoever takes it next: the
// tries go on, quickly at first and then patiently, and start at once again
// after the grabs held (when they are lost) or for a new window.
TEST(GrabSchedule, TriesForAsLongAsItTakes) {
  using Schedule = hosts::GrabSchedule;
  Schedule grabs;
  std::uint32_t now = 0xFFFFFF00u;  // the clock wraps on the way
  EXPECT_TRUE(grabs.Due(now));
  for (int attempt = 1; attempt < Schedule::kQuickAttempts; ++attempt) {
    grabs.Failed(now);
    ASSERT_FALSE(grabs.Due(now + Schedule::kQuickRetryMs - 1)) << attempt;
    ASSERT_EQ(grabs.TimeoutUntilDue(now + 10), static_cast<int>(Schedule::kQuickRetryMs) - 10) << attempt;
    now += Schedule::kQuickRetryMs;
    ASSERT_TRUE(grabs.Due(now)) << attempt;
  }
  for (int attempt = 0; attempt < 1000; ++attempt) {  // minutes of somebody else's grab
    grabs.Failed(now);
    ASSERT_FALSE(grabs.Due(now + Schedule::kPatientRetryMs - 1)) << attempt;
    now += Schedule::kPatientRetryMs;
    ASSERT_TRUE(grabs.Due(now)) << attempt;
  }
  grabs.Reset();
  EXPECT_EQ(grabs.TimeoutUntilDue(now), 0);
  grabs.Failed(now);
  EXPECT_EQ(grabs.TimeoutUntilDue(now), static_cast<int>(Schedule::kQuickRetryMs));
}

TEST(PointerTrack, OneMotionAPlaceAndNoEchoOfAWarp) {
  hosts::PointerTrack pointer;
  std::deque<InputEvent> out;
  pointer.Reported(10, 20, 7, 0, out);
  pointer.Reported(10, 20, 7, 5, out);  // no motion
  pointer.Warped(100, 100, 10, out);
  pointer.Warped(101, 101, 11, out);
  pointer.Reported(100, 100, 0, 30, out);  // the echo of the first warp
  pointer.Reported(101, 101, 0, 31, out);  // and of the second
  pointer.Reported(101, 101, 0, 40, out);  // the pointer is there already
  pointer.Warped(50, 50, 100, out);
  pointer.Reported(50, 50, 0, 100 + hosts::kWarpEchoMs + 1, out);  // too late to be an echo, and still no motion
  pointer.Reported(60, 50, 0, 2000, out);
  std::vector<std::pair<int, int>> moves;
  for (const auto& e : out) {
    EXPECT_EQ(e.kind, InputEvent::Kind::MouseMove);
    moves.emplace_back(e.x, e.y);
  }
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{10, 20}, {100, 100}, {101, 101}, {50, 50}, {60, 50}}));
  EXPECT_EQ(out.front().window, 7);
  EXPECT_EQ(pointer.x(), 60);
}

// A warp that the display reports only after the user moved on: the late
// echo must not move the pointer back to where the warp put it.
TEST(PointerTrack, ALateEchoAfterOtherMotionIsDroppedToo) {
  hosts::PointerTrack pointer;
  std::deque<InputEvent> out;
  pointer.Warped(100, 100, 0, out);
  pointer.Reported(200, 200, 0, 10, out);
  pointer.Reported(100, 100, 0, 20, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out.back().x, 200);
}

// The display moved the pointer itself (a screen that shrank under it):
// known there at once, no motion for it then or for its late report.
TEST(PointerTrack, APlaceTheDisplayChoseIsNoMotion) {
  hosts::PointerTrack pointer;
  std::deque<InputEvent> out;
  pointer.Reported(700, 500, 0, 0, out);
  pointer.Placed(599, 399, 10);
  EXPECT_EQ(pointer.Position().x, 599);
  pointer.Reported(599, 399, 0, 20, out);  // its report
  pointer.Placed(399, 299, 30);
  pointer.Reported(400, 299, 0, 40, out);  // the user's
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out.front().x, 700);
  EXPECT_EQ(out.back().x, 400);
}

TEST(TypedText, BecomesItsCharacters) {
  struct Case {
    const char* text;
    std::u32string characters;
  };
  const Case cases[] = {
      {"a", U"a"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xE2\x86\x92", U"\u2192"},            // → (no Windows-1252 byte, typed all the same)
      {"\xD0\x9F\xD1\x80", U"\u041F\u0440"},  // an input method's commit: all of it
      {"\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1", U"\U0001F1F5\U0001F1F1"},
      {"\xC3", U""},       // cut short
      {"\xC3\x41", U"A"},  // not a continuation: only the A
      {"\x1B", U""},       // control characters come from the keys
      {"", U""},
  };
  for (const auto& c : cases) EXPECT_EQ(hosts::CharactersOfTypedText(c.text), c.characters) << c.text;
  // A press carries its first character, and an input method's further ones
  // follow as presses of no key; a control key keeps its own character.
  struct Press {
    std::uint8_t vk;
    std::u32string typed;
    bool ctrl;
    std::vector<std::pair<std::uint8_t, char32_t>> presses;  // vk, ch
  };
  const Press presses[] = {
      {'A', U"a", false, {{'A', U'a'}}}, {0, U"\u041F\u0440", false, {{0, U'\u041F'}, {0, U'\u0440'}}},
      {'C', U"c", true, {{'C', 3}}},     {VK_RETURN, U"", false, {{VK_RETURN, 0x0D}}},
      {VK_F1, U"", false, {{VK_F1, 0}}}, {0, U"", false, {}},
  };
  for (const Press& p : presses) {
    InputEvent press;
    press.kind = InputEvent::Kind::KeyDown;
    press.vk = p.vk;
    press.repeat = true;
    std::vector<std::pair<std::uint8_t, char32_t>> got;
    for (const InputEvent& e : hosts::TypedPresses(press, p.typed, p.ctrl)) {
      EXPECT_EQ(e.kind, InputEvent::Kind::KeyDown);
      EXPECT_EQ(e.repeat, got.empty());  // only the key's own press repeats
      got.emplace_back(e.vk, e.ch);
    }
    EXPECT_EQ(got, p.presses) << int{p.vk};
  }
  EXPECT_EQ(hosts::ControlCharForKey('A', true), 1);
  EXPECT_EQ(hosts::ControlCharForKey('Z', true), 26);
  EXPECT_EQ(hosts::ControlCharForKey('A', false), 0);
  EXPECT_EQ(hosts::ControlCharForKey(0x0D, false), 0x0D);
  EXPECT_EQ(hosts::ControlCharForKey('1', true), 0);
}

TEST(WindowId, HexAndDecimalAsDaemonsWriteThem) {
  EXPECT_EQ(hosts::ParseWindowId("0x2a00007"), 0x2a00007ul);
  EXPECT_EQ(hosts::ParseWindowId("0X2A00007"), 0x2a00007ul);
  EXPECT_EQ(hosts::ParseWindowId("44040199"), 44040199ul);
  EXPECT_EQ(hosts::ParseWindowId(" 0x10\n"), 0x10ul);
  for (const char* bad : {"", "nonsense", "0x", "-5", "+5", "0", "12abc", "0x1ffffffff"}) {
    EXPECT_EQ(hosts::ParseWindowId(bad), std::nullopt) << bad;
  }
}

TEST(DaemonArguments, WhatXscreensaverPassesAfterTheSwitch) {
  using Target = hosts::DaemonArguments::Target;
  using Result = hosts::DaemonArgumentsResult;
  struct Case {
    std::vector<std::string_view> words;
    Result result;
    Target target = Target::Environment;
    unsigned long window = 0;
  };
  const Case cases[] = {
      {{}, Result::Daemons},
      {{"--window-id", "0x400F26"}, Result::Daemons, Target::Window, 0x400F26},
      {{"-window-id", "4194342"}, Result::Daemons, Target::Window, 4194342},
      {{"-root"}, Result::Daemons, Target::Root},
      {{"--root", "-install", "--visual", "default", "-mono", "-fps"}, Result::Daemons, Target::Root},
      {{"-window"}, Result::Daemons, Target::OwnWindow},
      {{"-noinstall", "--visual", "0x21"}, Result::Daemons, Target::Environment},
      // The last of the three counts.
      {{"-root", "--window-id", "0x10"}, Result::Daemons, Target::Window, 0x10},
      {{"--window-id", "0x10", "-window"}, Result::Daemons, Target::OwnWindow},
      // Anything else is the program's own command line, whole.
      {{"extra"}, Result::NotDaemons},
      {{"-root", "extra"}, Result::NotDaemons},
      {{"-Root"}, Result::NotDaemons},
      {{"---root"}, Result::NotDaemons},
      {{"root"}, Result::NotDaemons},
      {{"-"}, Result::NotDaemons},
      {{"--window-id", "0x10", "/c"}, Result::NotDaemons},
      // The daemon's, but wrong: said, not taken for set-up.
      {{"--window-id"}, Result::Bad},
      {{"-root", "-visual"}, Result::Bad},
      {{"--window-id", "none"}, Result::Bad},
      {{"--window-id", "0"}, Result::Bad},
      {{"--window-id", "-root"}, Result::Bad},
  };
  for (const Case& c : cases) {
    hosts::DaemonArguments arguments;
    std::string error;
    std::string joined;
    for (auto w : c.words) joined += std::string(w) + ' ';
    EXPECT_EQ(hosts::ParseDaemonArguments(c.words, arguments, error), c.result) << joined;
    if (c.result == Result::Daemons) {
      EXPECT_EQ(arguments.target, c.target) << joined;
      EXPECT_EQ(arguments.window, c.window) << joined;
    }
    EXPECT_EQ(error.empty(), c.result != Result::Bad) << joined << error;
  }
  hosts::DaemonArguments arguments;
  std::string error;
  std::vector<std::string_view> words{"-display", ":7", "-root"};
  ASSERT_EQ(hosts::ParseDaemonArguments(words, arguments, error), Result::Daemons);
  EXPECT_EQ(arguments.display, ":7");
  words = {"--window-id", "none"};
  hosts::ParseDaemonArguments(words, arguments, error);
  EXPECT_EQ(error, "--window-id \"none\" is not a window id (hexadecimal 0x... or decimal)");
}

TEST(DesktopScale, FromTheVariableOrTheDensity) {
  struct Case {
    const char* text;
    int scale;  // 0: refused
  };
  for (const Case& c : {Case{"1", 1}, Case{"2", 2}, Case{"8", 8}, Case{"0", 0}, Case{"9", 0}, Case{"-2", 0},
                        Case{"2.5", 0}, Case{" 2", 0}, Case{"two", 0}, Case{"", 0}}) {
    std::string error;
    std::optional<int> scale = hosts::ParseDesktopScale(c.text, error);
    EXPECT_EQ(scale.value_or(0), c.scale) << c.text;
    if (!scale) {
      EXPECT_NE(error.find("STROLLA2_SCALE"), std::string::npos) << c.text;
    }
  }
  struct Density {
    float dpi;
    int scale;
  };
  for (const Density& d : {Density{0, 1}, Density{-5, 1}, Density{96, 1}, Density{144, 1}, Density{180, 2},
                           Density{192, 2}, Density{250, 2}, Density{288, 3}, Density{5000, 8}})
    EXPECT_EQ(hosts::DesktopScaleForDpi(d.dpi), d.scale) << d.dpi;
}

// A dialog's desktop window shows its client area inside the desktop's title
// bar, or the whole of it with the layer's frame, dragged by its caption; a
// pop-up (no caption, no client area of its own) shows whole either way.
TEST(DesktopFrames, TheClientAreaInTheDesktopsFrameOrTheWholeWindowDraggedByItsCaption) {
  Surface surface(200, 120, kRed);
  TopLevelView dialog = Top(1, surface, 30, 40);
  dialog.client = {4, 23, 196, 116};
  dialog.caption = {22, 4, 196, 22};
  TopLevelView popup = Top(2, surface, 30, 40);
  struct Case {
    const char* what;
    const TopLevelView& top;
    hosts::Frames frames;
    Rect area;
    Rect placed;  // on the layer's screen
    Rect drag;    // in the desktop window
  };
  const Case cases[] = {
      {"a dialog, the desktop's frame", dialog, hosts::Frames::Desktop, {4, 23, 196, 116}, {34, 63, 226, 156}, {}},
      {"a dialog, the layer's frame",
       dialog,
       hosts::Frames::Layer,
       {0, 0, 200, 120},
       {30, 40, 230, 160},
       {22, 4, 196, 22}},
      {"a pop-up, the desktop's frame", popup, hosts::Frames::Desktop, {0, 0, 200, 120}, {30, 40, 230, 160}, {}},
      {"a pop-up, the layer's frame", popup, hosts::Frames::Layer, {0, 0, 200, 120}, {30, 40, 230, 160}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hosts::ShownArea(c.top, c.frames), c.area) << c.what;
    EXPECT_EQ(hosts::ShownPlacement(c.top, c.frames).rect(), c.placed) << c.what;
    EXPECT_EQ(hosts::DragArea(c.top, c.frames), c.drag) << c.what;
  }
}

// The heap grows on past a 2 MiB boundary, and once it is moved its mapping
// from there is marked for large pages ("hg" in the kernel's flags of the
// mapping).
TEST(HeapPages, TheHeapPastTheBoundaryIsForLargePages) {
  const std::uintptr_t boundary = hosts::HeapOnLargePages();
  if (boundary == 0) GTEST_SKIP() << "another allocator, or no heap mapping to grow";
  EXPECT_EQ(boundary % (std::uintptr_t{2} << 20), 0u);
  EXPECT_EQ(hosts::HeapOnLargePages(), boundary);  // once
  hosts::HeapToLargePage();
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool in = false;
  bool flagged = false;
  while (std::getline(smaps, line)) {
    // A mapping's line, "lo-hi perms ...", then its fields, "Name: value".
    const std::string first = line.substr(0, line.find(' '));
    unsigned long lo = 0;
    if (!first.empty() && first.back() != ':') in = std::sscanf(first.c_str(), "%lx-", &lo) == 1 && lo == boundary;
    if (in && first == "VmFlags:") flagged = line.find(" hg") != std::string::npos;
  }
  EXPECT_TRUE(flagged);
}

}  // namespace

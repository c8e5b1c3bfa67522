// The window manager on the headless host: windows, the queue and its
// order, timers, input, activation, focus, hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_loop.h"
#include "platform/user/state.h"
#include "tests/support/headless_fixture.h"

namespace {

// One message as it reached RecordingProc. The handle is kept only as a value to compare, so the
// entries of a window stay usable after it has been destroyed, which the destruction tests rely
// on.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Filled in arrival order, so a message sent from inside a handler comes after the one being
// handled. Tests clear it midway to leave the messages of creation out of what they count.
std::vector<Seen> g_seen;
// Lets a test answer a message itself; returns true when it did.
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> g_handler;

// Records first and answers afterwards, so a message that g_handler takes over still shows up in
// g_seen. Handling can nest: a handler that destroys its window comes back in here for WM_DESTROY
// before it returns.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back({hwnd, message, wParam, lParam});
  LRESULT result = 0;
  // The handler's result counts only when it returns true. One that returns false has merely
  // watched, and the message goes on to the default handling.
  if (g_handler && g_handler(hwnd, message, wParam, lParam, result)) return result;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Picks out one window's messages, keeping arrival order and repeats, so comparing the result
// checks order and count at once. Messages outside the list are dropped and may have come in
// between. The order of the list itself does not matter.
std::vector<UINT> MessagesFor(HWND hwnd, std::initializer_list<UINT> interesting) {
  std::vector<UINT> out;
  for (const auto& s : g_seen)
    if (s.hwnd == hwnd && std::find(interesting.begin(), interesting.end(), s.message) != interesting.end())
      out.push_back(s.message);
  return out;
}

class WindowManager : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    RegisterRecorder();
  }
  // Separate from SetUp because a test that changes hosts midway must register the class again.
  // RegisterClass returns 0 for a name that is already there, so a second call on the same host
  // would fail the assertion.
  void RegisterRecorder() {
    g_seen.clear();
    g_handler = nullptr;
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Recorder";
    // Without this style the second of two quick clicks would arrive as another WM_LBUTTONDOWN
    // instead of WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override {
    // Many handlers capture locals of the test body by reference, and those are gone by now.
    // Dropping the handler first keeps messages sent during the base teardown from reaching them.
    g_handler = nullptr;
    HeadlessFixture::TearDown();
  }

  // Visible by default, so creating the window also shows and activates it; tests that need it to
  // stay in the background pass a style without WS_VISIBLE. As the style is not WS_CHILD, the last
  // argument makes an owner, not a parent.
  HWND Popup(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex = 0, HWND owner = 0) {
    return CreateWindowEx(ex, "Recorder", "popup", style, x, y, w, h, owner, 0, 0, nullptr);
  }
  // For a child window the menu parameter carries the control id, which GWW_ID reads back. The
  // position counts from the parent's client area.
  HWND Child(HWND parent, int id, int x, int y, int w, int h) {
    return CreateWindow("Recorder", "child", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, static_cast<HMENU>(id), 0,
                        nullptr);
  }
};

TEST_F(WindowManager, CreationSendsNcCreateCreateSizeMoveThenActivates) {
  HWND w = Popup(10, 20, 100, 50);
  ASSERT_NE(w, 0);
  EXPECT_EQ(MessagesFor(w, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(WindowManager, CreateReturningMinusOneFailsAndDestroys) {
  // Only WM_CREATE is answered, so WM_NCCREATE still succeeds and the failure comes with the
  // window half made. The search by class afterwards shows that nothing of it is left behind.
  g_handler = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_CREATE) return false;
    r = -1;
    return true;
  };
  EXPECT_EQ(Popup(0, 0, 10, 10), 0);
  EXPECT_EQ(FindWindow("Recorder", nullptr), 0);
}

TEST_F(WindowManager, CaptionWindowsHaveAFrameAroundTheClientArea) {
  HWND w = Popup(10, 20, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_DLGMODALFRAME);
  RECT wr, cr;
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  EXPECT_EQ(wr.left, 10);
  EXPECT_EQ(wr.right - wr.left, 200);
  // The modal frame takes 4 pixels on each side and the caption another 19 at the top, which
  // leaves a client area of 192 by 73 whose corner is at (14, 43) on the screen.
  EXPECT_EQ(cr.right, 200 - 2 * 4);
  EXPECT_EQ(cr.bottom, 100 - 2 * 4 - 19);
  POINT p{0, 0};
  ClientToScreen(w, &p);
  EXPECT_EQ(p.x, 14);
  EXPECT_EQ(p.y, 20 + 4 + 19);

  // The way back: a client area of 192 by 73 must grow to the full 200 by 100. Sizes are compared,
  // not corners, because the rectangle grows to the left of and above zero.
  RECT adjusted{0, 0, cr.right, cr.bottom};
  AdjustWindowRectEx(&adjusted, WS_POPUP | WS_CAPTION, FALSE, WS_EX_DLGMODALFRAME);
  EXPECT_EQ(adjusted.right - adjusted.left, 200);
  EXPECT_EQ(adjusted.bottom - adjusted.top, 100);

  // A child draws into the top-level's surface at its client offset.
  HWND c = Child(w, 7, 5, 6, 20, 10);
  // Origin and clip count from the top-level window's corner, not from the screen: 4 + 5 = 9
  // across and 4 + 19 + 6 = 29 down. With the child's 20 by 10 pixels the clip ends at 29 and 39.
  platform::internal::DrawTarget t;
  ASSERT_TRUE(platform::internal::ResolveDrawTarget(c, false, t));
  EXPECT_EQ(t.originX, 4 + 5);
  EXPECT_EQ(t.originY, 4 + 19 + 6);
  EXPECT_EQ(t.clip, (platform::Rect{9, 29, 29, 39}));
  EXPECT_EQ(GetWindowWord(c, GWW_ID), 7);
  EXPECT_EQ(GetWindowWord(c, GWW_HWNDPARENT), w);
  EXPECT_NE(static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)) & WS_CHILD, 0u);
}

// What a host lets the desktop drag (the view's caption) is exactly what the
// window's own hit test calls the caption, and the system-menu box is left
// to the window: one row per kind of frame.
TEST_F(WindowManager, TheCaptionAHostDragsIsWhereTheWindowsHitTestSaysCaption) {
  struct Case {
    const char* what;
    DWORD style;
    DWORD ex;
    platform::Rect caption;  // in the window, as the view gives it
    platform::Rect box;      // the system-menu box, empty without one
  };
  // Rectangles for a window of 200 by 120, right and bottom exclusive. With a 4 pixel frame the
  // caption covers rows 4 to 21 and ends at 200 - 4 = 196. A system-menu box takes its first 18
  // columns, so the caption to drag then begins at 22. A thin frame does the same with 1 pixel.
  const Case cases[] = {
      {"a modal frame with a system menu",
       WS_POPUP | WS_CAPTION | WS_SYSMENU,
       WS_EX_DLGMODALFRAME,
       {4 + 18, 4, 196, 22},
       {4, 4, 22, 22}},
      {"a thin frame with a system menu",
       WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
       0,
       {1 + 18, 1, 199, 19},
       {1, 1, 19, 19}},
      {"a caption without a system menu", WS_POPUP | WS_CAPTION, 0, {1, 1, 199, 19}, {}},
      {"a thick frame", WS_OVERLAPPEDWINDOW, 0, {4 + 18, 4, 196, 22}, {4, 4, 22, 22}},
      {"a border and no caption", WS_POPUP | WS_BORDER, 0, {}, {}},
  };
  for (const auto& c : cases) {
    HWND w = Popup(30, 40, 200, 120, c.style | WS_VISIBLE, c.ex);
    std::vector<platform::TopLevelView> views;
    host->Windows()->TopLevels(views);
    auto view = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.hwnd == w; });
    ASSERT_NE(view, views.end()) << c.what;
    EXPECT_EQ(view->caption, c.caption) << c.what;
    int mismatches = 0;
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 200; ++x) {
        // WM_NCHITTEST takes screen coordinates. The window stands at (30, 40), so adding that
        // turns a pixel of the window into a point on the screen.
        const auto hit = static_cast<int>(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(30 + x, 40 + y)));
        // Compares both ways, so a pixel that only one side calls caption or box counts as well.
        // Counting gives one failure per case rather than one for each of up to 24000 pixels.
        if ((hit == HTCAPTION) != view->caption.contains(x, y) || (hit == HTSYSMENU) != c.box.contains(x, y)) {
          ++mismatches;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << c.what;
    DestroyWindow(w);
  }
}

// An ordinary window's system-menu box drops the system menu, as a dialog's
// does, by a click or by Alt+Space; its Close closes the window.
TEST_F(WindowManager, AWindowsSystemMenuBoxDropsTheMenuAndItsCloseCloses) {
  // A script, and the WM_SYSCOMMAND commands the window should see while it runs, in order.
  struct Way {
    const char* script;
    std::vector<WPARAM> commands;
  };
  // The window's corner is at (100, 100) and its box covers 1 to 19 both ways, so the click at
  // (110, 110) lands in the box. Only the keyboard way shows the window a command for opening the
  // menu, SC_KEYMENU; by mouse the first one recorded is SC_CLOSE.
  const Way ways[] = {
      // The box, then Close below a border, Move and the separator.
      {"move 110 110\nclick left\nmove 130 157\nclick left\n", {SC_CLOSE}},
      // Down twice passes the separator to Close.
      {"keydown Alt\nkey Space\nkeyup Alt\nkey Down\nkey Down\nkey Return\n", {SC_KEYMENU, SC_CLOSE}},
  };
  for (const auto& [script, expected] : ways) {
    // A fresh host each time: the last ended with its script.
    UseHost({});
    // The new host does not know the class yet. This also empties g_seen, so the commands of the
    // previous way are not counted again.
    RegisterRecorder();
    HWND w = Popup(100, 100, 200, 150, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    SetActiveWindow(w);
    host->Feed(script);
    RunLoop();
    EXPECT_FALSE(IsWindow(w)) << script;
    std::vector<WPARAM> commands;
    // The low four bits of a WM_SYSCOMMAND wParam are for the system's own use and have to be
    // masked off before comparing with the SC_ values.
    for (const auto& s : g_seen)
      if (s.hwnd == w && s.message == WM_SYSCOMMAND) commands.push_back(s.wParam & 0xFFF0);
    EXPECT_EQ(commands, expected) << script;
  }
}

TEST_F(WindowManager, DestroySendsDestroyToTheWindowThenItsChildren) {
  HWND w = Popup(0, 0, 100, 100);
  HWND c1 = Child(w, 1, 0, 0, 10, 10);
  // A grandchild, not a second child of w: the expected order w, c1, c2 goes down the tree, each
  // parent before its own child.
  HWND c2 = Child(c1, 2, 0, 0, 5, 5);
  g_seen.clear();
  EXPECT_TRUE(DestroyWindow(w));
  std::vector<HWND> order;
  for (const auto& s : g_seen)
    if (s.message == WM_DESTROY) order.push_back(s.hwnd);
  EXPECT_EQ(order, (std::vector<HWND>{w, c1, c2}));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(IsWindow(c2));
  EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(WindowManager, AWindowDestroyedInItsOwnHandlerIsSafe) {
  HWND w = Popup(0, 0, 100, 100);
  // The answer tells three cases apart: 2 when the handle is already invalid inside the handler, 1
  // when it still counts as a window, and 0 when the default handling answered instead.
  g_handler = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_USER) return false;
    DestroyWindow(h);
    // Still inside the handler: the window is gone for everyone else.
    r = IsWindow(h) ? 1 : 2;
    return true;
  };
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 2);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowManager, CloseAndAltF4EndInDestruction) {
  HWND w = Popup(0, 0, 100, 100);
  PostMessage(w, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(w));

  HWND v = Popup(0, 0, 100, 100);
  // The script ends in destruction by way of the default handling: Alt+F4 becomes WM_SYSCOMMAND,
  // that becomes WM_CLOSE, and that destroys the window. WM_SYSKEYDOWN is expected twice, once for
  // Alt itself and once for F4.
  host->Feed("keydown Alt\nkey F4\nkeyup Alt\n");
  RunLoop();
  EXPECT_FALSE(IsWindow(v));
  // g_seen still holds the first window's WM_CLOSE and WM_DESTROY, so the exact list also depends
  // on v having a different handle value from w.
  std::vector<UINT> got = MessagesFor(v, {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  EXPECT_EQ(got, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST_F(WindowManager, PostedBeforeTimersBeforePaint) {
  HWND w = Popup(0, 0, 100, 100);
  // Due when the virtual clock reads 10, and the clock stands still until the script's wait is
  // taken. The paint can therefore come out ahead of WM_TIMER below: the timer is not due yet at
  // that point.
  SetTimer(w, 5, 10, nullptr);
  host->Feed("wait 10\n");
  MSG m;
  // The paint from showing the window is waiting; a posted message overtakes it.
  PostMessage(w, WM_USER + 1, 0, 0);
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 1);
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_PAINT);
  // Needed for the next step. Until the default handling has validated the window, GetMessage
  // would go on handing out WM_PAINT and never get to the script.
  DispatchMessage(&m);
  // Nothing left: the script's wait lets the timer come due.
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 5);
  EXPECT_EQ(m.time, 10u);
}

TEST_F(WindowManager, TimersFireAtTheirDueTimesInOrder) {
  HWND w = Popup(0, 0, 100, 100);
  SetTimer(w, 30, 30, nullptr);
  SetTimer(w, 50, 50, nullptr);
  host->Feed("wait 100\n");
  std::vector<std::pair<WPARAM, DWORD>> fired;
  // Only watches: returning false leaves the message to the default handling. The time is taken
  // while the message is dispatched, and the virtual clock makes it exact: 30, 60 and 90 for one
  // timer, 50 and 100 for the other.
  g_handler = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
    if (m == WM_TIMER) fired.emplace_back(wp, GetTickCount());
    return false;
  };
  RunLoop();
  EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, DWORD>>{{30, 30}, {50, 50}, {30, 60}, {30, 90}, {50, 100}}));
  // The end of the script does not remove timers, so the first call still finds this one. The
  // second has nothing left to remove and says so.
  EXPECT_TRUE(KillTimer(w, 30));
  EXPECT_FALSE(KillTimer(w, 30));
}

// Lets `ms` of virtual time pass, then a key; the times of the timer
// messages seen meanwhile. A busy program takes nothing but the key, so
// its timers go unserved until it looks again.
std::vector<DWORD> TimerTimesOver(platform::HeadlessHost& host, int ms, bool busy) {
  host.Feed("wait " + std::to_string(ms) + "\nkey A\n");
  std::vector<DWORD> times;
  // A range of 0 to 0 means no filter. With WM_KEYDOWN as both ends GetMessage passes over
  // WM_TIMER, and the overdue tick stays behind for the next call.
  UINT only = busy ? WM_KEYDOWN : 0;
  MSG m;
  while (GetMessage(&m, 0, only, only) && m.message != WM_KEYDOWN) {
    if (m.message == WM_TIMER) times.push_back(m.time);
    DispatchMessage(&m);
  }
  return times;
}

TEST_F(WindowManager, TimersKeepToTheBeatOfTheirPeriod) {
  HWND w = Popup(0, 0, 100, 100);
  SetTimer(w, 1, 50, nullptr);  // at 0: due at 50, 100, 150, ...
  using Times = std::vector<DWORD>;
  EXPECT_EQ(TimerTimesOver(*host, 120, false), (Times{50, 100}));
  // Served 30 ms late at 180, the next tick is still due at 200.
  EXPECT_TRUE(TimerTimesOver(*host, 60, true).empty());
  // The clock stood at 120, the busy stretch took it to 180, and this one runs to 280. The tick of
  // 150 is served at 180 and carries that time, while the following ones keep to multiples of 50.
  EXPECT_EQ(TimerTimesOver(*host, 100, false), (Times{180, 200, 250}));
  // Three periods missed: one late tick, not three, then the beat again.
  EXPECT_TRUE(TimerTimesOver(*host, 160, true).empty());
  // Between 280 and 440 the ticks of 300, 350 and 400 went by unserved. They come out as a single
  // message at 440, and 450 follows on the old beat just 10 ms later.
  EXPECT_EQ(TimerTimesOver(*host, 20, false), (Times{440, 450}));
  // Setting it again starts a new beat.
  SetTimer(w, 1, 50, nullptr);
  // The timer was set again at 460, so the ticks fall at 510 and 560; the old beat would have
  // given 500 and 550.
  EXPECT_EQ(TimerTimesOver(*host, 120, false), (Times{510, 560}));
}

TEST_F(WindowManager, HostQuitEndsEveryGetMessage) {
  Popup(0, 0, 10, 10);
  // Empties the queue of what creation left there, so that the next GetMessage has nothing to
  // return and must turn to the host.
  Pump();
  MSG m;
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));  // the script is empty: the host ends the program
  EXPECT_EQ(m.message, WM_QUIT);
  // The quit is not used up by being read once: nested loops each have to see it in order to
  // unwind.
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  int code = 0;
  // This tells an end brought about by the host from the program's own PostQuitMessage, for which
  // the next test expects false.
  EXPECT_TRUE(platform::TerminationRequested(code));
  EXPECT_EQ(code, 3);
}

TEST_F(WindowManager, PostQuitMessageEndsTheLoopWithItsCode) {
  Popup(0, 0, 10, 10);
  PostQuitMessage(7);
  EXPECT_EQ(RunLoop(), 7);
  int code = 0;
  EXPECT_FALSE(platform::TerminationRequested(code));
}

TEST_F(WindowManager, KeysGoToTheFocusAndTranslateIntoCharacters) {
  HWND w = Popup(0, 0, 100, 100);
  HWND c = Child(w, 1, 0, 0, 10, 10);
  SetFocus(c);
  // A key message carries the virtual key, so typing a gives 'A' in WM_KEYDOWN and 'a' in WM_CHAR.
  // Typing Z brings no key press of its own for Shift. While Alt is down the same pair arrives as
  // WM_SYSKEYDOWN and WM_SYSCHAR.
  host->Feed("type aZ\nkeydown Alt\nkey x\nkeyup Alt\n");
  RunLoop();
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const auto& s : g_seen)
    if (s.hwnd == c &&
        (s.message == WM_CHAR || s.message == WM_SYSCHAR || s.message == WM_KEYDOWN || s.message == WM_SYSKEYDOWN))
      got.emplace_back(s.message, s.wParam);
  EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'},
                                                       {WM_CHAR, 'a'},
                                                       {WM_KEYDOWN, 'Z'},
                                                       {WM_CHAR, 'Z'},
                                                       {WM_SYSKEYDOWN, VK_MENU},
                                                       {WM_SYSKEYDOWN, 'X'},
                                                       {WM_SYSCHAR, 'x'}}));
  // The high bit means the key is down. It must be clear again after the script's keyup, or later
  // keys would still count as pressed with Alt.
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
}

TEST_F(WindowManager, MouseInputHitTestsSetsTheCursorAndUsesClientCoordinates) {
  HWND w = Popup(100, 100, 200, 200);
  HWND c = Child(w, 1, 50, 50, 20, 20);
  // The child's corner is at (150, 150) on the screen, as a plain popup has no frame, so (155,
  // 160) is (5, 10) in its client area. The last move leaves both windows and adds nothing for the
  // child.
  host->Feed("move 155 160\nclick left\nmove 10 10\n");
  RunLoop();
  std::vector<Seen> forChild;
  for (const auto& s : g_seen)
    if (s.hwnd == c && (s.message == WM_SETCURSOR || (s.message >= WM_MOUSEFIRST && s.message <= WM_MOUSELAST)))
      forChild.push_back(s);
  // Three inputs, the move, the press and the release, each preceded by its own WM_SETCURSOR.
  // Hence the mouse messages are at the odd places.
  ASSERT_EQ(forChild.size(), 6u);
  EXPECT_EQ(forChild[0].message, WM_SETCURSOR);
  // WM_SETCURSOR packs the hit-test code into the low word and the mouse message that caused it
  // into the high word.
  EXPECT_EQ(LOWORD(forChild[0].lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(forChild[0].lParam), WM_MOUSEMOVE);
  EXPECT_EQ(forChild[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(LOWORD(forChild[1].lParam), 5);
  EXPECT_EQ(HIWORD(forChild[1].lParam), 10);
  EXPECT_EQ(forChild[3].message, WM_LBUTTONDOWN);
  EXPECT_EQ(forChild[3].wParam & MK_LBUTTON, MK_LBUTTON);
  EXPECT_EQ(forChild[5].message, WM_LBUTTONUP);
}

TEST_F(WindowManager, CaptureTakesThePointerOutsideTheWindow) {
  HWND w = Popup(100, 100, 50, 50);
  SetCapture(w);
  host->Feed("move 10 20\n");
  RunLoop();
  auto it = std::find_if(g_seen.begin(), g_seen.end(), [&](const Seen& s) { return s.message == WM_MOUSEMOVE; });
  ASSERT_NE(it, g_seen.end());
  EXPECT_EQ(it->hwnd, w);
  // Left of and above the window the coordinates are negative: 10 - 100 = -90 and 20 - 100 = -80.
  // LOWORD and HIWORD give unsigned words, so without the cast -90 would read as 65446.
  EXPECT_EQ(static_cast<std::int16_t>(LOWORD(it->lParam)), -90);
  EXPECT_EQ(static_cast<std::int16_t>(HIWORD(it->lParam)), -80);
}

TEST_F(WindowManager, DoubleClicksOnlyForClassesThatAskForThem) {
  HWND w = Popup(0, 0, 640, 480);
  // The second click comes 100 ms after the first and pairs up with it; the third comes 1000 ms
  // later and counts as a new single click.
  host->Feed("click left\nwait 100\nclick left\nwait 1000\nclick left\n");
  RunLoop();
  EXPECT_EQ(MessagesFor(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(WindowManager, ARefusedDeactivationKeepsTheActiveWindow) {
  HWND a = Popup(0, 0, 100, 100);
  // Created hidden, so that a keeps the activation until the test itself shows b.
  HWND b = Popup(200, 0, 100, 100, WS_POPUP);
  bool refuse = true;
  // A WM_NCACTIVATE with wParam 0 asks the window to give up being active, and answering 0
  // refuses. The flag is captured by reference, so clearing it further down lets the same handler
  // give way.
  g_handler = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
    if (h != a || m != WM_NCACTIVATE || wp != 0 || !refuse) return false;
    r = 0;
    return true;
  };
  ShowWindow(b, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  // The refusal comes before WM_ACTIVATE is sent, so the window never hears of a deactivation that
  // did not take place.
  EXPECT_TRUE(MessagesFor(a, {WM_ACTIVATE}).size() == 1);  // only its own activation
  refuse = false;
  SetActiveWindow(b);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(WindowManager, AppDeactivationSendsActivateAppFirst) {
  HWND a = Popup(0, 0, 100, 100);
  g_seen.clear();
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::Activate;
  e.active = false;
  e.window = a;
  host->PushEvent(e);
  Pump();
  EXPECT_EQ(MessagesFor(a, {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}),
            (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE}));
  EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(WindowManager, TopmostAndOwnedWindowsStackAbove) {
  HWND top = Popup(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND plain = Popup(0, 0, 10, 10);
  HWND owned = Popup(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, 0, top);
  SetActiveWindow(plain);
  std::vector<platform::TopLevelView> views;
  ASSERT_NE(host->Windows(), nullptr);
  host->Windows()->TopLevels(views);
  std::vector<HWND> order;
  for (const auto& v : views) order.push_back(v.hwnd);
  // The view lists windows from the bottom up. Activating plain does not lift it over the topmost
  // window, and owned stays above its owner without having the topmost style itself. The last in
  // the list is also the one WindowFromPoint finds.
  EXPECT_EQ(order, (std::vector<HWND>{plain, top, owned}));
  EXPECT_EQ(GetWindowWord(owned, GWW_HWNDPARENT), top);
  EXPECT_EQ(WindowFromPoint({5, 5}), owned);
}

// What the hosts hand a desktop's window manager: each window's boxes and
// frame as its styles give them, dialogs, and which window is active.
TEST_F(WindowManager, TheViewTellsTheDesktopWhatEachWindowOffers) {
  HWND plain = Popup(0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND dialog = Popup(10, 10, 50, 50, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, plain);
  HWND menu = Popup(20, 20, 30, 30, WS_POPUP | WS_BORDER | WS_VISIBLE, 0, plain);
  // What a modal dialog does to its owner, so the view has to report plain as disabled while the
  // dialog is the active one.
  EnableWindow(plain, FALSE);
  SetActiveWindow(dialog);
  std::vector<platform::TopLevelView> views;
  host->Windows()->TopLevels(views);
  // Gives a copy of the entry and looks at views by reference, so it sees the list as filled again
  // further down. The window has to be in the list, because the end of the range would be
  // dereferenced otherwise.
  auto view = [&](HWND h) { return *std::find_if(views.begin(), views.end(), [&](auto& v) { return v.hwnd == h; }); };
  struct Expected {
    HWND hwnd;
    bool minimizeBox, maximizeBox, sizingFrame, dialog, enabled, active;
  };
  for (const Expected& e :
       {Expected{plain, true, true, true, false, false, false}, Expected{dialog, false, false, false, true, true, true},
        Expected{menu, false, false, false, false, true, false}}) {
    platform::TopLevelView v = view(e.hwnd);
    EXPECT_EQ(v.minimizeBox, e.minimizeBox) << e.hwnd;
    EXPECT_EQ(v.maximizeBox, e.maximizeBox) << e.hwnd;
    EXPECT_EQ(v.sizingFrame, e.sizingFrame) << e.hwnd;
    EXPECT_EQ(v.dialog, e.dialog) << e.hwnd;
    EXPECT_EQ(v.enabled, e.enabled) << e.hwnd;
    EXPECT_EQ(v.active, e.active) << e.hwnd;
  }
  // Another program's window active: none of ours is.
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::Activate;
  e.active = false;
  e.window = dialog;
  host->PushEvent(e);
  Pump();
  // TopLevels has to replace what the vector held. If it appended, the search would come upon the
  // old entry first and still find the dialog active.
  host->Windows()->TopLevels(views);
  EXPECT_FALSE(view(dialog).active);
}

// The desktop activates a disabled owner when the user clicks it: its modal
// dialog comes forward instead, the topmost of a chain of them.
TEST_F(WindowManager, ActivatingADisabledOwnerActivatesItsDialog) {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  HWND owner = Popup(0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = Popup(300, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND first = Popup(10, 10, 80, 80, kDialog, 0, owner);
  HWND second = Popup(20, 20, 40, 40, kDialog, 0, first);
  // Owned by first just as second is, and created later, but not visible, so it must not be chosen
  // when the owner is clicked.
  HWND hidden = Popup(30, 30, 40, 40, WS_POPUP | WS_CAPTION, 0, first);
  EnableWindow(owner, FALSE);
  EnableWindow(first, FALSE);
  struct Case {
    HWND clicked;
    HWND active;
  };
  for (const Case& c : {Case{owner, second}, Case{first, second}, Case{other, other}}) {
    // Starts each case from a window other than the expected one, so the check passes only if the
    // event really changes the activation. For owner the way leads through first, itself disabled,
    // to second.
    SetActiveWindow(other == c.clicked ? second : other);
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Activate;
    e.active = true;
    e.window = c.clicked;
    host->PushEvent(e);
    Pump();
    EXPECT_EQ(GetActiveWindow(), c.active) << c.clicked;
  }
  EXPECT_NE(GetActiveWindow(), hidden);
}

// The user moved a window on the desktop: the program sees it where it is
// now, and what it opens relative to it opens there.
TEST_F(WindowManager, AMoveOnTheDesktopIsTheWindowsOwn) {
  HWND w = Popup(26, 75, 100, 50);
  g_seen.clear();
  platform::InputEvent e;
  // The event carries the new top left corner in screen coordinates and no size. The window keeps
  // its 100 by 50 pixels and so ends at 426 + 100 = 526 and 275 + 50 = 325.
  e.kind = platform::InputEvent::Kind::Moved;
  e.window = w;
  e.x = 426;
  e.y = 275;
  host->PushEvent(e);
  Pump();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{426, 275, 526, 325}));
  EXPECT_EQ(MessagesFor(w, {WM_MOVE}).size(), 1u);
  host->PushEvent(e);  // where it is already: nothing to tell
  Pump();
  EXPECT_EQ(MessagesFor(w, {WM_MOVE}).size(), 1u);
}

TEST_F(WindowManager, FindWindowMatchesClassAndTitle) {
  HWND w = Popup(0, 0, 10, 10);
  // Class names match without regard to case, and a null class or title matches whatever the
  // window has there.
  EXPECT_EQ(FindWindow("recorder", nullptr), w);
  EXPECT_EQ(FindWindow("Recorder", "popup"), w);
  EXPECT_EQ(FindWindow("Recorder", "other"), 0);
  EXPECT_EQ(FindWindow(nullptr, "popup"), w);
  EXPECT_EQ(FindWindow("Nothing", nullptr), 0);
  char text[16];
  SetWindowText(w, "a longer title");
  // The size given includes the terminating zero: with 7 there is room for six characters, and six
  // is what the call returns.
  EXPECT_EQ(GetWindowText(w, text, 7), 6);
  EXPECT_STREQ(text, "a long");
}

TEST_F(WindowManager, RegisteredMessagesAreSharedByNameWithoutCase) {
  UINT a = RegisterWindowMessage("ScreenSaver.strolla2");
  // Registered messages are numbered from 0xC000 up, out of the way of WM_USER and what programs
  // count from it.
  EXPECT_GE(a, 0xC000);
  EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.STROLLA2"), a);
  EXPECT_NE(RegisterWindowMessage("another"), a);
  platform::testing::TestSeams().failRegisterWindowMessage = true;
  EXPECT_EQ(RegisterWindowMessage("third"), 0);
}

TEST_F(WindowManager, SeamsMakeClassesAndWindowsFail) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "Second";
  platform::testing::TestSeams().failRegisterClass = true;
  EXPECT_EQ(RegisterClass(&wc), 0);
  platform::testing::TestSeams().failRegisterClass = false;
  EXPECT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);  // already there
  platform::testing::TestSeams().failCreateWindow = true;
  EXPECT_EQ(Popup(0, 0, 10, 10), 0);
  // The failure comes before a message is sent, so the window procedure never ran for the window
  // that was refused.
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(WindowManager, SystemMetricsFollowTheScreen) {
  UseHost({.width = 800, .height = 600});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  // One more than the 19 rows by which a caption reduces the client area in the frame test above.
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
  EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
}

TEST_F(WindowManager, SetCursorZeroHidesThePointer) {
  EXPECT_TRUE(host->CursorVisible());
  SetCursor(0);
  EXPECT_FALSE(host->CursorVisible());
  SetCursor(LoadCursor(0, IDC_ARROW));
  EXPECT_TRUE(host->CursorVisible());
}

// ---- Hooks ------------------------------------------------------------------

std::vector<int> g_hookCalls;
// The hook that was in place before SecondHook, as SetWindowsHook returned it. SecondHook hands
// its address to DefHookProc to pass a call on, so it must be set before the filter is called.
HOOKPROC g_firstNext = nullptr;

LRESULT FirstHook(std::int16_t code, WPARAM, LPARAM) {
  g_hookCalls.push_back(1000 + code);
  return 0;
}

// Stops the chain for MSGF_MENU by returning 1 and passes other codes on. The added 2000 tells its
// calls from those of FirstHook in g_hookCalls.
LRESULT SecondHook(std::int16_t code, WPARAM wParam, LPARAM lParam) {
  g_hookCalls.push_back(2000 + code);
  if (code == MSGF_MENU) return 1;
  return DefHookProc(code, wParam, lParam, &g_firstNext);
}

TEST_F(WindowManager, HookChainCallsTheNewestFirstAndPassesOn) {
  g_hookCalls.clear();
  EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, FirstHook), nullptr);
  g_firstNext = SetWindowsHook(WH_MSGFILTER, SecondHook);
  EXPECT_EQ(g_firstNext, &FirstHook);
  MSG m;
  EXPECT_FALSE(CallMsgFilter(&m, MSGF_DIALOGBOX));
  EXPECT_TRUE(CallMsgFilter(&m, MSGF_MENU));
  // MSGF_DIALOGBOX is 0 and goes through both hooks, newest first: 2000, then 1000. MSGF_MENU is 2
  // and ends with the second hook, so 2002 has no 1002 after it.
  EXPECT_EQ(g_hookCalls, (std::vector<int>{2000, 1000, 2002}));
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
  EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
  g_hookCalls.clear();
  CallMsgFilter(&m, MSGF_DIALOGBOX);
  EXPECT_EQ(g_hookCalls, (std::vector<int>{1000}));
}

// Swallows WM_USER and nothing else. A filter hook gets the message through lParam, and a nonzero
// result means it has been dealt with and should not be dispatched.
LRESULT EatEverything(std::int16_t, WPARAM, LPARAM lParam) {
  return reinterpret_cast<const MSG*>(lParam)->message == WM_USER ? 1 : 0;
}

TEST_F(WindowManager, ModalMessagesPassTheFilterHooks) {
  HWND w = Popup(0, 0, 10, 10);
  // Clears away the messages of creation, leaving the modal loop only the two posted below and the
  // quit.
  Pump();
  SetWindowsHook(WH_MSGFILTER, EatEverything);
  PostMessage(w, WM_USER, 0, 0);
  PostMessage(w, WM_USER + 1, 0, 0);
  PostQuitMessage(4);
  MSG m;
  // The hook takes WM_USER inside this call, which then goes on to the next message instead of
  // returning empty-handed.
  ASSERT_TRUE(platform::internal::NextModalMessage(m, MSGF_DIALOGBOX));
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_FALSE(platform::internal::NextModalMessage(m, MSGF_DIALOGBOX));
  // The quit is there again for the loop outside.
  EXPECT_EQ(RunLoop(), 4);
}

}  // namespace

namespace {

LRESULT WhiteProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST_F(WindowManager, PaintingErasesWithTheClassBrushAndDrawsTheFrame) {
  WNDCLASS wc;
  wc.lpfnWndProc = WhiteProc;
  wc.lpszClassName = "White";
  // The recorder class sets no brush of its own, so this test registers another one whose
  // background can be told apart on the screen.
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindowEx(WS_EX_DLGMODALFRAME, "White", "t", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 60, 0, 0,
                          0, nullptr);
  ASSERT_NE(w, 0);
  Pump();
  RECT update;
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
  platform::Surface screen = host->Screen();
  POINT client{0, 0};
  ClientToScreen(w, &client);
  EXPECT_EQ(screen.pixel(client.x + 5, client.y + 5), 0xFFFFFFu);
  EXPECT_EQ(screen.pixel(10, 10), 0x000000u);          // the outer line
  EXPECT_EQ(screen.pixel(12, 12), 0xC0C0C0u);          // the frame
  // Row 19 of the screen is row 9 of the window, within the caption. The colour expected is the
  // active one because showing the window activated it.
  EXPECT_EQ(screen.pixel(50, 10 + 4 + 5), 0x000080u);  // the active caption
  EXPECT_EQ(screen.pixel(5, 5), 0x000000u);            // no window: black
}

}  // namespace

namespace {

TEST_F(WindowManager, DisabledWindowsTakeNoMouseInputAndBeep) {
  HWND w = Popup(0, 0, 640, 480);
  EnableWindow(w, FALSE);
  g_seen.clear();
  host->Feed("move 10 10\nclick left\n");
  RunLoop();
  EXPECT_TRUE(MessagesFor(w, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETCURSOR}).empty());
  // The press alone beeps: the move and the release over a disabled window stay silent.
  EXPECT_EQ(host->BeepCount(), 1);
}

void CountTicks(HWND, UINT, UINT, DWORD);
int g_ticks = 0;
void CountTicks(HWND, UINT message, UINT, DWORD) {
  if (message == WM_TIMER) ++g_ticks;
}

TEST_F(WindowManager, TimerProceduresAreCalledByDispatch) {
  g_ticks = 0;
  // Without a window the id passed in is ignored and the system chooses one, which the call
  // returns. At 25 ms the ticks within the wait of 100 fall at 25, 50, 75 and 100, hence four.
  UINT id = SetTimer(0, 0, 25, CountTicks);
  EXPECT_NE(id, 0);
  host->Feed("wait 100\n");
  RunLoop();
  EXPECT_EQ(g_ticks, 4);
}

}  // namespace

namespace {

TEST_F(WindowManager, ATransparentChildLetsItsParentHaveThePointer) {
  HWND w = Popup(0, 0, 640, 480);
  HWND label = Child(w, 1, 300, 220, 40, 40);
  // The label covers (300, 220) to (340, 260), around the centre at (320, 240). Answering
  // HTTRANSPARENT sends the search on to the window beneath it, so the parent gets the click.
  g_handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (h != label || m != WM_NCHITTEST) return false;
    r = HTTRANSPARENT;
    return true;
  };
  host->Feed("click left\n");  // the pointer is at the centre, over the label
  RunLoop();
  EXPECT_TRUE(MessagesFor(label, {WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(MessagesFor(w, {WM_LBUTTONDOWN}).size(), 1u);
}

}  // namespace

namespace {

TEST_F(WindowManager, AFilteredGetMessageWaitsPastOtherWindowsTimers) {
  HWND a = Popup(0, 0, 10, 10);
  HWND b = Popup(20, 0, 10, 10);
  Pump();
  SetTimer(a, 1, 10, nullptr);
  // The wait runs past several due times of a's timer. They must neither be returned to a caller
  // asking for b's keys nor hold the script up before it reaches the key.
  host->Feed("wait 50\nkey A\n");
  MSG m;
  // b has no timer; a's is overdue all the time but is not b's business.
  ASSERT_TRUE(GetMessage(&m, b, WM_KEYFIRST, WM_KEYLAST));
  EXPECT_EQ(m.message, WM_KEYDOWN);
  // The key goes to b because it was created last and so has the activation and the focus.
  EXPECT_EQ(m.hwnd, b);
}

}  // namespace

// "SCROLLBAR" windows: what they tell the parent, and the scroll functions.
#include "tests/ctlwin/control_fixture.h"

namespace {

using ScrollBars = ControlTest;

// A horizontal bar at 20,20 of 200 x 16: arrows 16 wide at each end.
class HorizontalBar : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    bar = Make("SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, 20, 20, 200, 16, 30);
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    SetScrollPos(bar, SB_CTL, 5, TRUE);
    UpdateWindow(parent);
  }
  HWND bar = 0;
};

TEST_F(HorizontalBar, PartsSendTheirCodesThenEndScrollAndThePositionStays) {
  struct Case {
    int x;
    WORD code;
  } cases[] = {{28, SB_LINELEFT}, {212, SB_LINERIGHT}, {50, SB_PAGELEFT}, {190, SB_PAGERIGHT}};
  for (const Case& c : cases) {
    HeardByParent().clear();
    ClickAt(c.x, 28);
    EXPECT_EQ(Codes(WM_HSCROLL), (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.x;
    EXPECT_EQ(HeardByParent()[0].from(), bar);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
  }
}

TEST_F(HorizontalBar, DraggingTheThumbTracksAndEndsWithThePosition) {
  Do("move 120 28\ndown left\nmove 215 28\nup left");
  std::vector<WORD> codes = Codes(WM_HSCROLL);
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), SB_THUMBTRACK);
  EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  const Heard& position = HeardByParent()[HeardByParent().size() - 2];
  EXPECT_EQ(LOWORD(position.lParam), 10);
  EXPECT_EQ(HIWORD(position.lParam), bar);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
}

TEST_F(HorizontalBar, HoldingAnArrowRepeatsUntilRelease) {
  // The clock moves only while the loop waits, so this runs as one script.
  host->Feed("move 212 28\ndown left\nwait 1000\nup left\nwait 1000\n");
  RunLoop();
  std::vector<WORD> codes = Codes(WM_HSCROLL);
  ASSERT_GT(codes.size(), 6u);  // a first pause of 400 ms, then every 50 ms
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  for (std::size_t i = 0; i + 1 < codes.size(); ++i) EXPECT_EQ(codes[i], SB_LINERIGHT) << i;
  EXPECT_LT(codes.size(), 20u);
}

TEST_F(HorizontalBar, KeysWhileFocusedSendCodesAndEndOnRelease) {
  SetFocus(bar);
  Do("key right\nkey pageup\nkey home");
  EXPECT_EQ(Codes(WM_HSCROLL),
            (std::vector<WORD>{SB_LINERIGHT, SB_ENDSCROLL, SB_PAGELEFT, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}));
}

TEST_F(HorizontalBar, ThePositionMovesTheThumbAndIsClamped) {
  // The thumb (raised, so white at its top-left) sits in the middle now.
  platform::Surface before = host->Screen();
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 5);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
  EXPECT_NE(host->Screen().pixels(), before.pixels());
  int lo = 0, hi = 0;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  EnableWindow(bar, FALSE);
  ClickAt(212, 28);
  EXPECT_TRUE(Codes(WM_HSCROLL).empty());
}

TEST_F(ScrollBars, AVerticalBarTalksByVScrollAndWindowBarsKeepNumbers) {
  HWND v = Make("SCROLLBAR", "", SBS_VERT, 300, 20, 16, 150, 31);
  SetScrollRange(v, SB_CTL, 0, 4, TRUE);
  ClickAt(308, 165);
  EXPECT_EQ(Codes(WM_VSCROLL), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_TRUE(Codes(WM_HSCROLL).empty());
  EXPECT_EQ(SetScrollPos(parent, SB_VERT, 30, FALSE), 0);
  EXPECT_EQ(GetScrollPos(parent, SB_VERT), 30);
  EXPECT_EQ(GetScrollPos(parent, SB_HORZ), 0);
}

}  // namespace

// The handle of a destroyed window comes round again, after every other
// handle has been handed out once, or after a reset of the layer; the window
// that gets it starts with the numbers of a window that never scrolled.
TEST_F(ScrollBars, ADestroyedWindowsNumbersReachNoLaterWindowWithItsHandle) {
  auto makeWindow = [] { return CreateWindow("ControlParent", "", WS_POPUP, 0, 0, 8, 8, 0, 0, 0, nullptr); };
  auto numbers = [](HWND hwnd) {
    int lo = 0, hi = 0;
    GetScrollRange(hwnd, SB_VERT, &lo, &hi);
    return std::vector<int>{lo, hi, GetScrollPos(hwnd, SB_VERT), GetScrollPos(hwnd, SB_HORZ)};
  };
  const std::vector<int> fresh = numbers(parent);
  auto scrolledWindow = [&] {
    HWND w = makeWindow();
    SetScrollRange(w, SB_VERT, 5, 50, FALSE);
    SetScrollPos(w, SB_VERT, 30, FALSE);
    SetScrollPos(w, SB_HORZ, 1, FALSE);
    EXPECT_NE(numbers(w), fresh);
    return w;
  };
  auto windowWithHandle = [&](HWND wanted) {
    for (int guard = 0; guard < 0x10000; ++guard) {
      HWND w = makeWindow();
      if (w == wanted || w == 0) return w;
      DestroyWindow(w);
    }
    return HWND{0};
  };

  HWND old = scrolledWindow();
  DestroyWindow(old);
  HWND again = windowWithHandle(old);
  ASSERT_EQ(again, old);
  EXPECT_EQ(numbers(again), fresh);

  old = scrolledWindow();
  UseHost({});
  WNDCLASS wc;
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = "ControlParent";
  ASSERT_NE(RegisterClass(&wc), 0);
  again = windowWithHandle(old);
  ASSERT_EQ(again, old);
  EXPECT_EQ(numbers(again), fresh);
}

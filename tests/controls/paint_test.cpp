// The painters on real memory bitmaps: key pixels of each control's look,
// no GDI object left behind, and a sheet of every control in every state
// written as PNG (into $STROLLA2_SHEET_DIR when set, to look at).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/png.h"
#include "platform/controls/controls.h"
#include "platform/controls/icon_image.h"
#include "platform/controls/paint_button.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_dialog_frame.h"
#include "platform/controls/paint_edit.h"
#include "platform/controls/paint_list_box.h"
#include "platform/controls/paint_scroll_bar.h"
#include "platform/controls/paint_static.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_access.h"
#include "platform/testing/testing.h"
#include "tests/support/every_icon.h"

namespace {

using namespace platform::controls;

constexpr std::uint32_t kFacePixel = 0xC0C0C0;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kNavy = 0x000080;

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::ResetLayer();
    dc = CreateCompatibleDC(0);
    bitmap = CreateCompatibleBitmap(dc, 640, 480);
    oldBitmap = SelectObject(dc, bitmap);
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "MS Sans Serif");
    font = CreateFontIndirect(&lf);
    oldFont = SelectObject(dc, font);
    FillSolid(dc, 0, 0, 640, 480, colors::kFace);
    baseline = platform::testing::LiveGdiObjects();
  }
  void TearDown() override {
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    platform::testing::ResetLayer();
  }
  std::uint32_t At(int x, int y) const { return platform::internal::SurfaceOfBitmap(bitmap)->pixel(x, y); }
  bool AnyIn(const RECT& r, std::uint32_t pixel) const {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        if (At(x, y) == pixel) return true;
      }
    }
    return false;
  }
  EditModel Edit(DWORD style, std::string_view text, const RECT& r) {
    EditModel m(style);
    HDC measuring = dc;
    m.SetMeasure([measuring](std::string_view s) {
      return static_cast<int>(LOWORD(GetTextExtent(measuring, s.data(), static_cast<int>(s.size()))));
    });
    const RECT area = EditTextRect(r, true);
    m.SetFieldWidth(area.right - area.left);
    for (char c : text) m.TypeChar(c);
    return m;
  }

  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ oldBitmap = 0;
  HFONT font = 0;
  HGDIOBJ oldFont = 0;
  int baseline = 0;
};

TEST_F(PaintTest, PushButtonBevelsPushedLookAndDefaultFrame) {
  const RECT r = MakeRect(10, 10, 90, 34);
  ButtonState s;
  PaintPushButton(dc, r, "OK", s, false);
  EXPECT_EQ(At(10, 10), kFacePixel);  // rounded corner
  EXPECT_EQ(At(20, 10), kBlack);      // outline
  EXPECT_EQ(At(20, 11), kWhite);      // light, two pixels
  EXPECT_EQ(At(20, 12), kWhite);
  EXPECT_EQ(At(20, 32), kGrey);  // shadow, two pixels
  EXPECT_EQ(At(20, 31), kGrey);
  EXPECT_EQ(At(88, 20), kGrey);
  EXPECT_EQ(At(20, 13), kFacePixel);

  s.pushed = true;
  PaintPushButton(dc, r, "OK", s, false);
  EXPECT_EQ(At(20, 11), kGrey);
  EXPECT_EQ(At(20, 12), kFacePixel);
  EXPECT_EQ(At(20, 32), kFacePixel);

  s.pushed = false;
  PaintPushButton(dc, r, "OK", s, true);
  EXPECT_EQ(At(20, 11), kBlack);  // the default button's second frame
  EXPECT_EQ(At(11, 20), kBlack);
  EXPECT_EQ(At(20, 12), kWhite);
  EXPECT_EQ(At(87, 20), kGrey);
  EXPECT_EQ(platform::testing::LiveGdiObjects(), baseline);
}

TEST_F(PaintTest, CheckBoxAndRadioMarks) {
  const RECT box = MakeRect(10, 10, 120, 23);  // 13 high: the box fills it
  ButtonState s{.kind = ButtonKind::AutoCheckBox};
  PaintCheckBox(dc, box, "Check", s, colors::kFace);
  EXPECT_EQ(At(10, 10), kGrey);  // the sunken well
  EXPECT_EQ(At(11, 11), kBlack);
  EXPECT_EQ(At(22, 22), kWhite);
  EXPECT_EQ(At(19, 13), kWhite);  // where the tick's tip goes
  s.check = 1;
  PaintCheckBox(dc, box, "Check", s, colors::kFace);
  EXPECT_EQ(At(19, 13), kBlack);
  EXPECT_EQ(At(13, 15), kBlack);
  EXPECT_EQ(At(14, 13), kWhite);
  s.enabled = false;
  PaintCheckBox(dc, box, "Check", s, colors::kFace);
  EXPECT_EQ(At(19, 13), kGrey);
  EXPECT_EQ(At(14, 13), kFacePixel);

  const RECT radio = MakeRect(10, 40, 120, 52);
  ButtonState r{ButtonKind::Radio};
  PaintRadioButton(dc, radio, "Radio", r, colors::kFace);
  EXPECT_EQ(At(15, 45), kWhite);
  EXPECT_EQ(At(10, 40), kFacePixel);  // outside the circle
  EXPECT_EQ(At(14, 40), kGrey);
  r.check = 1;
  PaintRadioButton(dc, radio, "Radio", r, colors::kFace);
  EXPECT_EQ(At(15, 45), kBlack);
  EXPECT_EQ(At(14, 45), kBlack);
  EXPECT_EQ(At(14, 44), kWhite);  // the dot's cut corner
  EXPECT_EQ(At(14, 40), kGrey);
  EXPECT_EQ(platform::testing::LiveGdiObjects(), baseline);
}

TEST_F(PaintTest, DisabledTextIsEmbossedGrey) {
  const RECT r = MakeRect(10, 10, 200, 30);
  PaintStaticText(dc, r, "Disabled", SS_LEFT, false, colors::kFace);
  EXPECT_TRUE(AnyIn(r, kGrey));
  EXPECT_TRUE(AnyIn(r, kWhite));
  EXPECT_FALSE(AnyIn(r, kBlack));
  PaintStaticText(dc, r, "Enabled", SS_LEFT, true, colors::kFace);
  EXPECT_FALSE(AnyIn(r, kWhite));
}

TEST_F(PaintTest, EditShowsSelectionCaretAndMask) {
  const RECT r = MakeRect(10, 10, 150, 30);
  EditModel m = Edit(ES_AUTOHSCROLL, "hello", r);
  EditPaintState st;
  st.focused = true;
  PaintEdit(dc, r, m, st);
  EXPECT_EQ(At(10, 10), kGrey);
  EXPECT_EQ(At(11, 11), kBlack);
  EXPECT_EQ(At(149, 29), kWhite);
  const int caretX = EditTextRect(r, true).left + m.CaretX();
  EXPECT_EQ(At(caretX, 20), kBlack);
  EXPECT_FALSE(AnyIn(r, kNavy));
  m.SelectAll();
  PaintEdit(dc, r, m, st);
  EXPECT_TRUE(AnyIn(r, kNavy));
  st.focused = false;  // the selection hides without the focus
  PaintEdit(dc, r, m, st);
  EXPECT_FALSE(AnyIn(r, kNavy));

  EditModel secret = Edit(ES_PASSWORD | ES_AUTOHSCROLL, "abc", r);
  EXPECT_EQ(secret.DisplayText(), "***");
  EXPECT_EQ(secret.CaretX(), static_cast<int>(LOWORD(GetTextExtent(dc, "***", 3))));
}

// The field is shaped as one run: a selection inside an Arabic word shows
// the joined letters of the whole word, in the selection's colours.
TEST_F(PaintTest, ASelectionKeepsTheLettersOfTheWordJoined) {
  const RECT r = MakeRect(10, 10, 150, 30);
  EditModel m(ES_AUTOHSCROLL);
  m.SetMeasure([this](std::string_view s) {
    return static_cast<int>(LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size()))));
  });
  const RECT area = EditTextRect(r, true);
  m.SetFieldWidth(area.right - area.left);
  const std::string word = "بببب";  // four behs: initial, two medial, final
  m.SetText(word);
  m.SetSel(2, 6);  // the middle two letters
  PaintEdit(dc, r, m, EditPaintState{.focused = true});

  // The whole word drawn white on navy below the field: inside the
  // selection the field shows the same pixels.
  const int height = FontHeight(dc);
  const int top = std::max<int>(area.top, (area.top + area.bottom - height) / 2);
  const int below = 100;
  FillSolid(dc, area.left, top + below, area.right, top + below + height, colors::kSelection);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colors::kSelectionText);
  TextOut(dc, area.left, top + below, word.c_str(), static_cast<int>(word.size()));
  const int left = area.left + m.XOf(2);
  const int right = area.left + m.XOf(6);
  ASSERT_GT(right, left);
  bool inked = false;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < right; ++x) {
      ASSERT_EQ(At(x, y), At(x, y + below)) << x << "," << y;
      inked = inked || At(x, y) != kNavy;
    }
  }
  EXPECT_TRUE(inked);
}

// With the shaped line's caret stops the caret stands where the characters
// are drawn: in Hebrew the text's start is at the right, its end at the
// left, and a click finds the character under it.
TEST_F(PaintTest, TheCaretFollowsRightToLeftText) {
  const RECT r = MakeRect(10, 10, 150, 30);
  EditModel m(ES_AUTOHSCROLL);
  m.SetMeasure([this](std::string_view s) {
    return static_cast<int>(LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size()))));
  });
  m.SetCaretStops([this](std::string_view s) {
    std::vector<int> stops(s.size() + 1);
    GetTextCaretStops(dc, s.data(), static_cast<int>(s.size()), stops.data());
    return stops;
  });
  const RECT area = EditTextRect(r, true);
  m.SetFieldWidth(area.right - area.left);
  const std::string word = "אבג";
  const int width = static_cast<int>(LOWORD(GetTextExtent(dc, word.data(), static_cast<int>(word.size()))));
  m.SetText(word);
  EXPECT_EQ(m.CaretX(), width);  // before alef, at the right
  m.Key(EditKey::End, false);
  EXPECT_EQ(m.CaretX(), 0);
  m.PointAt(width, false);
  EXPECT_EQ(m.caret(), 0);
  m.PointAt(1, false);
  EXPECT_EQ(m.caret(), 6);
  // Alef selected: the highlight lies over the rightmost letter.
  m.SetSel(0, 2);
  PaintEdit(dc, r, m, EditPaintState{.focused = true});
  EXPECT_TRUE(AnyIn(MakeRect(area.left + width * 2 / 3, area.top, area.left + width, area.bottom), kNavy));
  EXPECT_FALSE(AnyIn(MakeRect(area.left, area.top, area.left + width / 2, area.bottom), kNavy));

  // Left to right nothing changes: the caret is the width of the text before it.
  m.SetText("Zażółć");
  for (int i : {0, 1, 2, 4, 6, 8, 10}) {
    m.SetSel(i, i);
    EXPECT_EQ(m.CaretX(), static_cast<int>(LOWORD(GetTextExtent(dc, "Zażółć", i)))) << i;
  }
}

TEST_F(PaintTest, ListBoxHighlightsSelectedRowAndScrollBarThumbFollows) {
  const RECT r = MakeRect(10, 10, 150, 70);
  ListBoxModel m(true);
  for (const char* s : {"one", "two", "three", "four", "five", "six"}) m.Add(s);
  ListBoxPaintState st;
  st.rowHeight = 13;
  const ListBoxLayout layout = LayoutListBox(r, st.rowHeight, true, true);
  m.SetVisibleRows(layout.visibleRows);
  EXPECT_EQ(layout.visibleRows, 4);
  m.SetCurSel(1);
  PaintListBox(dc, r, m, st);
  EXPECT_EQ(At(10, 10), kBlack);
  EXPECT_EQ(At(layout.rows.right - 2, layout.rows.top + 13 + 6), kNavy);
  EXPECT_EQ(At(layout.rows.right - 2, layout.rows.top + 6), kWhite);
  // The thumb sits at the top of the track: raised white edge below the arrow.
  EXPECT_EQ(At(layout.scrollBar.left + 2, layout.scrollBar.top + kScrollBarThickness + 1), kWhite);
  m.Key(ListKey::End);
  PaintListBox(dc, r, m, st);
  EXPECT_EQ(At(layout.scrollBar.left + 2, layout.scrollBar.top + kScrollBarThickness + 1), kFacePixel);
  EXPECT_EQ(platform::testing::LiveGdiObjects(), baseline);
}

TEST(ListBoxLayout, IntegralHeightAndRowsUnderThePointer) {
  EXPECT_EQ(IntegralListBoxHeight(60, 13, true), 54);
  EXPECT_EQ(IntegralListBoxHeight(54, 13, true), 54);
  EXPECT_EQ(IntegralListBoxHeight(5, 13, true), 15);  // never less than one row
  const ListBoxLayout l = LayoutListBox(MakeRect(0, 0, 100, 54), 13, true, true);
  EXPECT_EQ(l.visibleRows, 4);
  EXPECT_EQ(l.rows.right, 100 - kScrollBarThickness);
  EXPECT_EQ(ListBoxRowAt(l, 13, 0), -1);
  EXPECT_EQ(ListBoxRowAt(l, 13, 1), 0);
  EXPECT_EQ(ListBoxRowAt(l, 13, 14), 1);
  EXPECT_EQ(ListBoxScrollModel(ListBoxModel()).max(), 0);
}

// A list with more top indices than the bar's 16 bits hold: the bar's
// positions are shares of them, from the first row to the last.
TEST(ListBoxLayout, ALongListsBarStandsForEveryTopIndex) {
  struct Case {
    int items;
    int barMax;
  };
  for (const Case c : {Case{1000, 996}, Case{32771, 32767}, Case{65535, 32767}}) {
    SCOPED_TRACE(c.items);
    ListBoxModel m;
    for (int i = 0; i < c.items; ++i) m.Insert(-1, "x");
    m.SetVisibleRows(4);
    const int largest = c.items - 4;
    EXPECT_EQ(ListBoxScrollModel(m).max(), c.barMax);
    for (int top : {0, 1, largest / 2, largest}) {
      m.SetTopIndex(top);
      const int pos = ListBoxScrollModel(m).pos();
      EXPECT_LE(std::abs(ListBoxTopAt(m, pos) - top), largest / c.barMax) << top;
    }
    EXPECT_EQ(ListBoxTopAt(m, c.barMax), largest);
    EXPECT_EQ(ListBoxTopAt(m, 0), 0);
  }
}

TEST_F(PaintTest, ScrollBarArrowsAndThumb) {
  const RECT r = MakeRect(10, 10, 110, 26);
  ScrollBarModel m;
  m.SetRange(0, 10);
  m.SetPos(10);
  ScrollBarPaintState st;
  PaintScrollBar(dc, r, m, st);
  EXPECT_EQ(At(10 + 8, 18), kBlack);       // the left arrow's triangle
  EXPECT_EQ(At(11, 11), kWhite);           // the arrow's raised edge
  EXPECT_EQ(At(94 - 16 + 1, 11), kWhite);  // thumb at the right end, before the right arrow
  EXPECT_EQ(At(40, 18), kFacePixel);       // the bare track
  st.pressed = ScrollPart::PageUpTrack;
  PaintScrollBar(dc, r, m, st);
  EXPECT_EQ(At(40, 18), kGrey);
  st.pressed = ScrollPart::LineUpArrow;
  PaintScrollBar(dc, r, m, st);
  EXPECT_EQ(At(11, 11), kGrey);
}

TEST_F(PaintTest, DialogFrameCaptionAndSystemBox) {
  const RECT window = MakeRect(0, 0, 200, 100);
  const DialogFrameLayout l = LayoutDialogFrame(window, true, true, true, 13);
  EXPECT_EQ(l.client.left, 4);
  EXPECT_EQ(l.client.top, 4 + 19 + 1);
  HFONT bold = CreateCaptionFont();
  PaintDialogFrame(dc, window, l, "Caption", true, bold);
  DeleteObject(bold);
  EXPECT_EQ(At(0, 50), kBlack);
  EXPECT_EQ(At(1, 50), kNavy);
  EXPECT_EQ(At(3, 50), kBlack);
  EXPECT_EQ(At(180, 6), kNavy);     // caption bar
  EXPECT_EQ(At(6, 6), kFacePixel);  // system box
  EXPECT_EQ(At(100, l.caption.bottom), kBlack);
  EXPECT_EQ(HitTestDialogFrame(l, window, 10, 10), DialogFramePart::SystemBox);
  EXPECT_EQ(HitTestDialogFrame(l, window, 100, 10), DialogFramePart::Caption);
  EXPECT_EQ(HitTestDialogFrame(l, window, 100, 60), DialogFramePart::Client);
  EXPECT_EQ(HitTestDialogFrame(l, window, 1, 60), DialogFramePart::Border);
  EXPECT_EQ(platform::testing::LiveGdiObjects(), baseline);
}

// Every painter, for the edge cases below.
void PaintEverything(HDC dc, const RECT& r, HDC measuring) {
  ButtonState s;
  s.focused = true;
  for (ButtonKind kind : {ButtonKind::Push, ButtonKind::AutoCheckBox, ButtonKind::Radio, ButtonKind::Group}) {
    s.kind = kind;
    s.check = 1;
    PaintButton(dc, r, "&Text", s, true, colors::kFace);
  }
  PaintStaticText(dc, r, "Some words to wrap", SS_CENTER, false, colors::kFace);
  PaintStaticIcon(dc, r, SystemIcon(kIconHand), colors::kFace);
  EditModel edit(ES_AUTOHSCROLL);
  edit.SetMeasure([measuring](std::string_view t) {
    return static_cast<int>(LOWORD(GetTextExtent(measuring, t.data(), static_cast<int>(t.size()))));
  });
  const RECT area = EditTextRect(r, true);
  edit.SetFieldWidth(area.right - area.left);
  edit.SetText("text in a field");
  edit.SetSel(2, 7);
  PaintEdit(dc, r, edit, EditPaintState{.focused = true});
  ListBoxModel list(true);
  list.Add("a");
  list.Add("b");
  list.SetCurSel(1);
  ListBoxPaintState ls;
  ls.focused = true;
  PaintListBox(dc, r, list, ls);
  ScrollBarModel bar;
  bar.SetPos(50);
  PaintScrollBar(dc, r, bar, ScrollBarPaintState{});
  PaintScrollBar(dc, r, bar, ScrollBarPaintState{.vertical = true, .pressed = ScrollPart::Thumb, .dragLeading = 5});
  const DialogFrameLayout frame = LayoutDialogFrame(r, true, true, true, 13);
  PaintDialogFrame(dc, r, frame, "Caption", true, 0);
}

TEST_F(PaintTest, DegenerateAndOffBitmapRectanglesAreHarmless) {
  // Empty, inverted, tiny and partly outside: nothing crashes, nothing
  // leaks, and nothing outside the given rectangle's clip is touched.
  const RECT cases[] = {MakeRect(5, 5, 5, 5), MakeRect(30, 30, 10, 10), MakeRect(0, 0, 3, 2),
                        MakeRect(600, 450, 700, 520), MakeRect(-50, -20, 20, 10)};
  for (const RECT& r : cases) PaintEverything(dc, r, dc);
  EXPECT_EQ(platform::testing::LiveGdiObjects(), baseline);
  EXPECT_EQ(At(300, 200), kFacePixel);
}

TEST_F(PaintTest, PaintersLeaveTheDcAsTheyFoundIt) {
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkColor(dc, RGB(4, 5, 6));
  SetBkMode(dc, OPAQUE);
  PaintEverything(dc, MakeRect(10, 10, 200, 120), dc);
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(GetBkColor(dc), RGB(4, 5, 6));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  // The control's font is still the one selected, and no clip is left over.
  EXPECT_EQ(SelectObject(dc, font), font);
  FillSolid(dc, 0, 0, 640, 480, RGB(0, 255, 0));
  EXPECT_EQ(At(639, 479), 0x00FF00u);
  EXPECT_EQ(At(0, 0), 0x00FF00u);
}

TEST_F(PaintTest, IconsAreWellFormedAndDrawWithTransparency) {
  for (const IconImage* icon : EveryIcon()) {
    for (int y = 0; y < kIconSize; ++y) {
      ASSERT_NE(icon->rows[y], nullptr) << icon->id;
      const std::string row = icon->rows[y];
      ASSERT_EQ(row.size(), 32u) << icon->id << " row " << y;
      EXPECT_EQ(row.find_first_not_of(".0123456789ABCDEF"), std::string::npos) << icon->id << " row " << y;
    }
  }
  EXPECT_EQ(SystemIcon(kIconExclamation)->id, kIconExclamation);
  EXPECT_NE(SystemIcon(kIconApplication), &ProgramIcon());
  EXPECT_EQ(SystemIcon(kIconApplication)->id, kIconApplication);
  EXPECT_EQ(SystemIcon(1234), nullptr);
  EXPECT_EQ(ProgramIcon().id, 100);

  const IconPixels px = RenderIcon(ProgramIcon());
  EXPECT_FALSE(px.opaque(0, 0));
  FillSolid(dc, 0, 0, 40, 40, RGB(255, 0, 255));
  DrawIconImage(dc, 4, 4, ProgramIcon());
  EXPECT_EQ(At(4, 4), 0xFF00FFu);  // transparent corner keeps the background
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      if (px.opaque(x, y)) {
        ASSERT_EQ(At(4 + x, 4 + y), px.pixels.pixel(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(platform::testing::LiveGdiObjects(), baseline);
}

}  // namespace

// Pictures of the controls to look at: every control in every state on one
// sheet, and every icon magnified, as PNG files in the directory given.
//
//   strolla2-control-sheet DIR     writes DIR/controls_sheet.png and DIR/icons.png
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/png.h"
#include "platform/controls/controls.h"
#include "platform/controls/icon_image.h"
#include "platform/controls/message_box_layout.h"
#include "platform/controls/paint_button.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_dialog_frame.h"
#include "platform/controls/paint_edit.h"
#include "platform/controls/paint_list_box.h"
#include "platform/controls/paint_scroll_bar.h"
#include "platform/controls/paint_static.h"
#include "platform/controls/system_icons.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_access.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/start/start_layer.h"
#include "resources/icons.h"

namespace {

using namespace platform::controls;

// The saver's own icon first, then the system's.
std::vector<const IconImage*> EveryIcon() {
  // The vector holds pointers, not copies, so ProgramIcon() must return an object that outlives
  // this call. Both writers take their icons from here, which keeps the order the same in the two
  // pictures.
  std::vector<const IconImage*> icons{&ProgramIcon()};
  for (const IconImage* icon : SystemIcons()) icons.push_back(icon);
  return icons;
}

// An off-screen drawing target that owns its dc, bitmap and font. The bitmap and the font stay
// selected from constructor to destructor, so the paint functions can draw at once. Helpers take
// it by reference, because a copy would hold the same handles and release them a second time.
struct Sheet {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ oldBitmap = 0;
  HFONT font = 0;
  HGDIOBJ oldFont = 0;

  Sheet(int width, int height) {
    dc = CreateCompatibleDC(0);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    oldBitmap = SelectObject(dc, bitmap);
    LOGFONT lf;
    // A negative height asks GDI for the character height, 11 units here, instead of the height of
    // the whole cell.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "MS Sans Serif");
    font = CreateFontIndirect(&lf);
    oldFont = SelectObject(dc, font);
  }
  ~Sheet() {
    // The old objects go back in first, because GDI does not delete a font or bitmap properly
    // while it is selected into a dc. The dc itself goes last.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // The surface belongs to the bitmap, so the reference is good only while this Sheet lives.
  const platform::Surface& pixels() const { return *platform::internal::SurfaceOfBitmap(bitmap); }
  int Measure(std::string_view s) const {
    // GetTextExtent packs the width into the low word and the height into the high word. The
    // length is passed explicitly because a string_view need not end in a zero.
    return static_cast<int>(LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size()))));
  }
};

void Buttons(HDC dc, int x, int y) {
  struct Push {
    const char* text;
    bool pushed, focused, enabled, isDefault;
  };
  const Push pushes[] = {
      {"OK", false, false, true, true},         {"Cancel", false, false, true, false},
      {"&Help", false, true, true, false},      {"Pushed", true, true, true, false},
      {"Disabled", false, false, false, false}, {"&Default", false, true, true, true},
  };
  // Each button is 24 high and the step is 30, leaving a gap of 6. The six rows therefore end at y
  // + 174.
  for (const Push& p : pushes) {
    ButtonState s;
    s.pushed = p.pushed;
    s.focused = p.focused;
    s.enabled = p.enabled;
    PaintPushButton(dc, MakeRect(x, y, x + 70, y + 24), p.text, s, p.isDefault);
    y += 30;
  }
}

void Checks(HDC dc, int x, int y) {
  struct Check {
    ButtonKind kind;
    const char* text;
    int check;
    bool pushed, focused, enabled;
  };
  const Check checks[] = {
      {ButtonKind::AutoCheckBox, "&Password Protected", 0, false, false, true},
      {ButtonKind::AutoCheckBox, "Checked", 1, false, true, true},
      {ButtonKind::AutoThreeState, "Indeterminate", 2, false, false, true},
      {ButtonKind::AutoCheckBox, "Pushed", 0, true, true, true},
      {ButtonKind::AutoCheckBox, "Disabled checked", 1, false, false, false},
      {ButtonKind::Radio, "&Bouncing", 0, false, false, true},
      {ButtonKind::Radio, "Vertical", 1, false, true, true},
      {ButtonKind::Radio, "Pushed radio", 0, true, false, true},
      {ButtonKind::Radio, "Disabled radio", 1, false, false, false},
  };
  for (const Check& c : checks) {
    // Designated initialisers must follow the order in which ButtonState declares its fields, so
    // reordering that struct breaks this line.
    ButtonState s{.kind = c.kind, .check = c.check, .pushed = c.pushed, .focused = c.focused, .enabled = c.enabled};
    PaintButton(dc, MakeRect(x, y, x + 150, y + 16), c.text, s, false, colors::kFace);
    y += 20;
  }
}

void Statics(HDC dc, int x, int y) {
  PaintGroupBox(dc, MakeRect(x, y, x + 190, y + 120), "Movement &Speed", true, colors::kFace);
  // With prefixes on, "&&" draws one ampersand and "&p" underlines the p. The SS_NOPREFIX text
  // below shows its single ampersand as it is.
  PaintStaticText(dc, MakeRect(x + 8, y + 18, x + 182, y + 32), "Left && &prefix", SS_LEFT, true, colors::kFace);
  PaintStaticText(dc, MakeRect(x + 8, y + 34, x + 182, y + 48), "Centred", SS_CENTER, true, colors::kFace);
  PaintStaticText(dc, MakeRect(x + 8, y + 50, x + 182, y + 64), "Right & no prefix", SS_RIGHT | SS_NOPREFIX, true,
                  colors::kFace);
  // This rectangle is 30 high where the one-line texts get 14, to leave room for the wrapped
  // second line.
  PaintStaticText(dc, MakeRect(x + 8, y + 66, x + 182, y + 96),
                  "This text is long enough to wrap at a word onto a second line.", SS_CENTER, true, colors::kFace);
  PaintStaticText(dc, MakeRect(x + 8, y + 98, x + 182, y + 112), "Disabled static", SS_LEFT, false, colors::kFace);
  PaintGroupBox(dc, MakeRect(x, y + 126, x + 190, y + 150), "Disabled group", false, colors::kFace);
}

void Edits(const Sheet& sheet, int x, int y) {
  // Builds a model for the rectangle it will be painted in. The measure function and the field
  // width are set before the first character is typed, so the model has both when it must scroll.
  // The returned model still refers to the sheet through its measure function and must not outlive
  // it.
  auto field = [&](DWORD style, std::string_view text, const RECT& r) {
    EditModel m(style);
    m.SetMeasure([&sheet](std::string_view s) { return sheet.Measure(s); });
    const RECT area = EditTextRect(r, true);
    m.SetFieldWidth(area.right - area.left);
    for (char c : text) m.TypeChar(c);
    return m;
  };
  const int w = 150;
  RECT r = MakeRect(x, y, x + w, y + 20);
  EditModel plain = field(ES_AUTOHSCROLL, "Plain text", r);
  PaintEdit(sheet.dc, r, plain, EditPaintState{});
  r = MakeRect(x, y + 26, x + w, y + 46);
  EditModel caret = field(ES_AUTOHSCROLL, "Focused, caret", r);
  PaintEdit(sheet.dc, r, caret, EditPaintState{.focused = true});
  r = MakeRect(x, y + 52, x + w, y + 72);
  EditModel sel = field(ES_AUTOHSCROLL, "Some selected text", r);
  // The end is exclusive: in "Some selected text" the word "selected" takes positions 5 to 12, so
  // 5 and 13 mark exactly that word.
  sel.SetSel(5, 13);
  PaintEdit(sheet.dc, r, sel, EditPaintState{.focused = true});
  r = MakeRect(x, y + 78, x + w, y + 98);
  EditModel secret = field(ES_PASSWORD | ES_AUTOHSCROLL, "secret", r);
  PaintEdit(sheet.dc, r, secret, EditPaintState{.focused = true});
  r = MakeRect(x, y + 104, x + w, y + 124);
  EditModel scrolled = field(ES_AUTOHSCROLL, "A long text that scrolls to keep the caret in view", r);
  PaintEdit(sheet.dc, r, scrolled, EditPaintState{.focused = true});
  r = MakeRect(x, y + 130, x + w, y + 150);
  EditModel off = field(ES_AUTOHSCROLL, "Disabled", r);
  PaintEdit(sheet.dc, r, off, EditPaintState{.enabled = false, .caretShown = false});
}

void Lists(HDC dc, int x, int y) {
  ListBoxModel m(true);
  for (const char* s : {"Strolla2", "Hello, world", "Lunch time", "Back soon", "Gone fishing", "Meeting", "Zebra"}) {
    m.Add(s);
  }
  ListBoxPaintState st;
  st.focused = true;
  st.rowHeight = 13;
  RECT r = MakeRect(x, y, x + 150, y + IntegralListBoxHeight(58, st.rowHeight, true));
  // The row count comes from the same rectangle and row height that are painted, so model and
  // picture agree. Seven strings at 13 pixels need 91, more than the 58 asked for, so the list has
  // rows out of view.
  m.SetVisibleRows(LayoutListBox(r, st.rowHeight, true, true).visibleRows);
  m.SetCurSel(2);
  PaintListBox(dc, r, m, st);
  r = MakeRect(x, y + 64, x + 150, y + 122);
  ListBoxModel few(false);
  few.Add("Not focused");
  few.Add("Selected");
  // Four rows of 13 take 52 pixels, which fit in this rectangle's height of 58.
  few.SetVisibleRows(4);
  few.SetCurSel(1);
  // The paint state is reused, so the row height of 13 carries over and only the focus changes.
  st.focused = false;
  PaintListBox(dc, r, few, st);
}

void ScrollBars(HDC dc, int x, int y) {
  struct Bar {
    int pos;
    ScrollPart pressed;
    bool enabled;
  };
  const Bar bars[] = {
      {0, ScrollPart::None, true},         {50, ScrollPart::None, true},          {100, ScrollPart::None, true},
      {30, ScrollPart::LineUpArrow, true}, {30, ScrollPart::PageDownTrack, true}, {30, ScrollPart::None, false},
  };
  for (const Bar& b : bars) {
    ScrollBarModel m;
    // The range goes in before the position, so that every position in the table already lies
    // inside it.
    m.SetRange(0, 100);
    m.SetPos(b.pos);
    ScrollBarPaintState st;
    st.pressed = b.pressed;
    st.enabled = b.enabled;
    PaintScrollBar(dc, MakeRect(x, y, x + 150, y + 16), m, st);
    y += 22;
  }
  ScrollBarModel v;
  v.SetRange(0, 10);
  v.SetPos(3);
  ScrollBarPaintState st;
  st.vertical = true;
  st.pressed = ScrollPart::LineDownArrow;
  // The loop has moved y down by six steps of 22, and this undoes it. Starting from y = 100 it
  // ends at 232, so the vertical bar runs from 100 to 226, level with the first bar's top and the
  // last bar's bottom. The 6 in 6 * 22 must follow the number of bars.
  PaintScrollBar(dc, MakeRect(x + 160, y - 6 * 22, x + 176, y - 6), v, st);
}

void MessageBoxBody(const Sheet& sheet, int x, int y) {
  MessageBoxMetrics metrics;
  TEXTMETRIC tm;
  GetTextMetrics(sheet.dc, &tm);
  metrics.aveCharWidth = tm.tmAveCharWidth;
  metrics.charHeight = tm.tmHeight;
  metrics.maxTextWidth = 240;
  // Lets the layout measure text in the sheet's own font. The word-break and prefix flags match
  // those of the DrawControlText call below; if they differed, the lines could wrap differently
  // from the space laid out for them.
  metrics.measure = [&sheet](std::string_view text, int maxWidth) {
    const RECT r = MeasureControlText(sheet.dc, text, MakeRect(0, 0, maxWidth, 1000), DT_WORDBREAK | DT_NOPREFIX);
    return SIZE{static_cast<std::int16_t>(r.right - r.left), static_cast<std::int16_t>(r.bottom - r.top)};
  };
  const char* text = "Incorrect password.  Please try again, or press Cancel to leave it as it was.";
  const UINT type = MB_OKCANCEL | MB_ICONEXCLAMATION;
  const MessageBoxLayout l = LayoutMessageBox(text, type, metrics);
  const int captionHeight = tm.tmHeight;
  // Frame and client as the dialog manager would size them.
  RECT window = MakeRect(x, y, x + l.clientWidth + 8, y + l.clientHeight + 8 + captionHeight + 7);
  DialogFrameLayout frame = LayoutDialogFrame(window, true, true, true, captionHeight);
  HFONT bold = CreateCaptionFont();
  PaintDialogFrame(sheet.dc, window, frame, "Strolla2", true, bold);
  DeleteObject(bold);
  const int cx = frame.client.left;
  const int cy = frame.client.top;
  FillSolid(sheet.dc, frame.client, colors::kFace);
  // The icon pointer is used without a test, so the type must carry an icon flag that SystemIcon
  // can answer.
  DrawIconImage(sheet.dc, cx + l.icon.left, cy + l.icon.top, *SystemIcon(MessageBoxIcon(type)));
  DrawControlText(sheet.dc, text, MakeRect(cx + l.text.left, cy + l.text.top, cx + l.text.right, cy + l.text.bottom),
                  DT_WORDBREAK | DT_NOPREFIX, true, colors::kWindowText);
  const std::vector<MessageBoxButton> buttons = MessageBoxButtons(type);
  // The captions and the rectangles are matched by index. That holds because both lists are
  // derived from the same type value.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const platform::Rect& b = l.buttons[i];
    ButtonState s;
    s.focused = static_cast<int>(i) == MessageBoxDefaultIndex(type);
    PaintPushButton(sheet.dc, MakeRect(cx + b.left, cy + b.top, cx + b.right, cy + b.bottom), buttons[i].caption, s,
                    s.focused);
  }
}

// Every control in every state, beside dialog frames, icons and a message box.
bool WriteControlSheet(const std::string& path, std::string& error) {
  const int width = 720;
  const int height = 520;
  Sheet sheet(width, height);
  const RECT window = MakeRect(0, 0, width, height);
  DialogFrameLayout frame = LayoutDialogFrame(window, true, true, true, 13);
  HFONT bold = CreateCaptionFont();
  PaintDialogFrame(sheet.dc, window, frame, "Control sheet", true, bold);
  DeleteObject(bold);
  // The fill must come before the controls, since it would paint over anything already in the
  // client area.
  FillSolid(sheet.dc, frame.client, colors::kFace);
  const int top = frame.client.top + 10;
  // Positions are fixed by hand, so a taller column can run into its neighbour. The statics end at
  // top + 150 and the scroll bars start at top + 170; those end at top + 296, just above the icons
  // at top + 300.
  Buttons(sheet.dc, 14, top);
  Checks(sheet.dc, 100, top);
  Statics(sheet.dc, 264, top);
  Edits(sheet, 470, top);
  Lists(sheet.dc, 470, top + 160);
  ScrollBars(sheet.dc, 264, top + 170);
  int x = 14;
  for (const IconImage* icon : EveryIcon()) {
    DrawIconImage(sheet.dc, x, top + 300, *icon);
    x += 44;
  }
  MessageBoxBody(sheet, 14, top + 350);
  // An inactive frame beside it.
  const RECT inactive = MakeRect(400, top + 350, 700, top + 440);
  DialogFrameLayout f2 = LayoutDialogFrame(inactive, true, true, true, 13);
  PaintDialogFrame(sheet.dc, inactive, f2, "Inactive dialog", false, 0);
  FillSolid(sheet.dc, f2.client, colors::kFace);
  // The picture is written before the Sheet's destructor runs, while the bitmap still exists.
  return platform::WritePng(sheet.pixels(), path, error);
}

// Every icon, six times its size.
bool WriteMagnifiedIcons(const std::string& path, std::string& error) {
  constexpr int kScale = 6;
  // The extra 12 gives a margin of 6 on each side of the magnified icon.
  constexpr int kCell = kIconSize * kScale + 12;
  const auto icons = EveryIcon();
  platform::Surface out(kCell * static_cast<int>(icons.size()), kCell, 0xC0C0C0);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const IconPixels px = RenderIcon(*icons[i]);
    for (int y = 0; y < kIconSize; ++y) {
      for (int x = 0; x < kIconSize; ++x) {
        // Transparent pixels are skipped, so the grey the surface was filled with shows through.
        if (!px.opaque(x, y)) continue;
        // For the second icon (i = 1) and x = 2, left is kCell + 6 + 12 and the block ends at
        // kCell + 24, where the block for x = 3 begins.
        const int left = static_cast<int>(i) * kCell + 6 + x * kScale;
        out.Fill({left, 6 + y * kScale, left + kScale, 6 + (y + 1) * kScale}, px.pixels.pixel(x, y));
      }
    }
  }
  return platform::WritePng(out, path, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR (writes DIR/controls_sheet.png and DIR/icons.png)\n", argv[0]);
    return 2;
  }
  // The fallback host is registered before the layer starts, and both steps come before the first
  // drawing call.
  platform::SetFallbackHost(&platform::CreateHeadlessHost);
  platform::StartLayer();
  const std::string dir = std::string(argv[1]) + "/";
  std::string error;
  // Both writers share one signature, so the two pairs have one type and can stand in the same
  // braced list.
  for (const auto& [name, write] :
       {std::pair{"controls_sheet.png", &WriteControlSheet}, std::pair{"icons.png", &WriteMagnifiedIcons}}) {
    // The first failure ends the run with status 1, so icons.png is not attempted if the control
    // sheet could not be written. Wrong usage gives 2 instead.
    if (!write(dir + name, error)) {
      std::fprintf(stderr, "strolla2-control-sheet: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

// The font chooser: a modal dialog of the layer's own over the installed
// families. It starts from the caller's LOGFONT and colour, shows the
// choice live in the sample, refuses a face, style or size it cannot give,
// and writes the record only on OK.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/chooser_parts.h"
#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/font_dialog_template.h"
#include "platform/controls/controls.h"
#include "platform/text/font_families.h"
#include "platform/user/user.h"

namespace platform::commdlg {

namespace {

using text::FontFamily;
using text::FontStyle;

constexpr char kCaption[] = "Font";
constexpr int kPlatformRecordSize = 46;  // CHOOSEFONT as the 16-bit platform lays it out

// State of one run of the dialog. It lives on ChooseFont's stack, so cf and everything else here
// is valid only until that call returns. An index into styles is also the index of the same entry
// in the Font Style list; FillStyles keeps the two in step.
struct Chooser {
  CHOOSEFONT* cf = nullptr;
  std::vector<FontStyle> styles;  // of the family in Font, the basic four always among them
  std::string initialSize;        // the Size text at the start, and the height it came from
  std::int16_t initialHeight = 0;
};

// The chooser now running, reached this way by the dialog procedure and its helpers. ChooseFont
// sets it before the dialog exists and puts the previous value back afterwards, so the helpers
// must not be called outside that span.
Chooser* g_chooser = nullptr;

// Asks for the length first, then reads into a buffer one byte longer for the terminator and trims
// that byte off. A negative length, as for an index not in the list, gives an empty string.
std::string ItemText(HWND dialog, int id, int index) {
  LRESULT n = SendDlgItemMessage(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n < 0) return {};
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<std::size_t>(n));
  return s;
}

std::string FieldText(HWND dialog, int id) {
  char buffer[64] = {};
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// The start index of -1 makes the search cover the list from its first item. The whole text has to
// match, not just a prefix; the result is negative when nothing does.
int Find(HWND dialog, int id, const std::string& text) {
  return static_cast<int>(SendDlgItemMessage(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(text.c_str())));
}

// Goes by the selected row, not by the text in the edit field, so a half-typed name still yields
// the family last selected. Null without a selection.
const FontFamily* SelectedFamily(HWND dialog) {
  int sel = static_cast<int>(SendDlgItemMessage(dialog, kFontList, CB_GETCURSEL, 0, 0));
  return sel < 0 ? nullptr : text::FindFontFamily(ItemText(dialog, kFontList, sel));
}

// The style list of `family`: what it has, and the regular, italic, bold
// and bold italic that the font engine makes up when it lacks them.
std::vector<FontStyle> StylesOf(const FontFamily* family) {
  // Works on a copy, so the made-up styles never enter the installed family's own list; Confirm
  // relies on that to tell real styles from simulated ones.
  std::vector<FontStyle> styles = family != nullptr ? family->styles : std::vector<FontStyle>{};
  // A family that has only 400 upright gains 400 italic, 700 upright and 700 italic here. With no
  // family at all the four are the whole result, so the list is never empty.
  for (int weight : {400, 700})
    for (bool italic : {false, true})
      if (std::none_of(styles.begin(), styles.end(),
                       [&](const FontStyle& s) { return s.weight == weight && s.italic == italic; }))
        styles.push_back({weight, italic, text::StyleName(weight, italic)});
  // Lighter weights come first, and upright comes before italic within a weight.
  std::stable_sort(styles.begin(), styles.end(), [](const FontStyle& a, const FontStyle& b) {
    return a.weight != b.weight ? a.weight < b.weight : a.italic < b.italic;
  });
  return styles;
}

// The style nearest to a weight and slant: the same slant first.
int NearestStyle(const std::vector<FontStyle>& styles, int weight, bool italic) {
  // Index 0 is a valid answer only because StylesOf never returns an empty list.
  int best = 0;
  for (int i = 1; i < static_cast<int>(styles.size()); ++i) {
    // A wrong slant costs more than a usual difference in weight. Asked for 600 italic among the
    // basic four, the costs are 10200, 200, 10100 and 100, so 700 italic wins. On a tie the
    // earlier, lighter style stays: 550 italic gives 400 italic.
    auto cost = [&](const FontStyle& s) { return (s.italic != italic ? 10000 : 0) + std::abs(s.weight - weight); };
    if (cost(styles[static_cast<std::size_t>(i)]) < cost(styles[static_cast<std::size_t>(best)])) best = i;
  }
  return best;
}

// Looks the field's text up in the list, so a typed style name counts as much as a clicked one.
// The pointer refers into g_chooser->styles and dangles once FillStyles replaces that vector.
const FontStyle* ChosenStyle(HWND dialog) {
  int i = Find(dialog, kStyleList, FieldText(dialog, kStyleList));
  return i < 0 || i >= static_cast<int>(g_chooser->styles.size()) ? nullptr
                                                                  : &g_chooser->styles[static_cast<std::size_t>(i)];
}

// Rebuilds the vector and the list together, in the same order, then selects the style nearest to
// the one asked for. The font list's selection must already be set, because the family is taken
// from there.
void FillStyles(HWND dialog, int weight, bool italic) {
  g_chooser->styles = StylesOf(SelectedFamily(dialog));
  SendDlgItemMessage(dialog, kStyleList, CB_RESETCONTENT, 0, 0);
  for (const FontStyle& s : g_chooser->styles)
    SendDlgItemMessage(dialog, kStyleList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.name.c_str()));
  SendDlgItemMessage(dialog, kStyleList, CB_SETCURSEL,
                     static_cast<WPARAM>(NearestStyle(g_chooser->styles, weight, italic)), 0);
}

// Reads the colour from the item data and not from the name, which lets the "Custom" row work like
// the others.
COLORREF ChosenColor(HWND dialog) {
  LRESULT sel = SendDlgItemMessage(dialog, kColorList, CB_GETCURSEL, 0, 0);
  return sel < 0 ? g_chooser->cf->rgbColors
                 : static_cast<COLORREF>(
                       SendDlgItemMessage(dialog, kColorList, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

// The LOGFONT of what the dialog shows; false when a field holds nothing usable.
bool Compose(HWND dialog, const FontFamily* family, LOGFONT& lf, int& tenths) {
  const FontStyle* style = ChosenStyle(dialog);
  std::string size = FieldText(dialog, kSizeList);
  auto parsed = ParseSizeTenths(size);
  // Neither lf nor tenths has been touched up to here, so a false result leaves the caller's
  // values as they were.
  if (family == nullptr || style == nullptr || !parsed) return false;
  tenths = *parsed;
  lf = LOGFONT{};
  // While the size text is still the initial one, the caller's exact height goes back, since whole
  // points lose detail. A height of -14 is 10.5 points and shows as 11, which would convert to
  // -15; a positive height would also lose its sign. Otherwise 12 points, 120 tenths, become -16.
  lf.lfHeight = size == g_chooser->initialSize && g_chooser->initialHeight != 0
                    ? g_chooser->initialHeight
                    : static_cast<std::int16_t>(-std::lround(tenths * 96.0 / 720.0));
  lf.lfWeight = static_cast<std::int16_t>(style->weight);
  lf.lfItalic = style->italic ? 255 : 0;
  lf.lfUnderline = IsDlgButtonChecked(dialog, kUnderline) != 0 ? 1 : 0;
  lf.lfStrikeOut = IsDlgButtonChecked(dialog, kStrikeout) != 0 ? 1 : 0;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = family->pitchAndFamily;
  // strncpy adds no terminator when the name fills all the bytes it may copy; the last byte is
  // then the one left by the reset of lf above.
  std::strncpy(lf.lfFaceName, family->name.c_str(), LF_FACESIZE - 1);
  return true;
}

void UpdateSample(HWND dialog) {
  LOGFONT lf;
  int tenths = 0;
  // While a name is being typed the sample shows the family it has reached in the list.
  const FontFamily* family = text::FindFontFamily(FieldText(dialog, kFontList));
  if (family == nullptr) family = SelectedFamily(dialog);
  if (!Compose(dialog, family, lf, tenths)) return;  // the sample keeps the last usable choice
  SampleLook& look = CurrentSample();
  // The new font is made before the old one is deleted, so a failure leaves the sample with a font
  // it can still draw.
  HFONT font = CreateFontIndirect(&lf);
  if (font == 0) return;
  if (look.font != 0) DeleteObject(look.font);
  look.font = font;
  // Without CF_EFFECTS the Color list is hidden, and the sample is drawn in black whatever
  // rgbColors holds.
  look.color = (g_chooser->cf->Flags & CF_EFFECTS) != 0 ? ChosenColor(dialog) : RGB(0, 0, 0);
  InvalidateRect(GetDlgItem(dialog, kSample), nullptr, TRUE);
}

void FillColors(HWND dialog, COLORREF current) {
  int chosen = -1;
  for (const NamedColor& c : ClassicColors()) {
    LRESULT at = SendDlgItemMessage(dialog, kColorList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
    SendDlgItemMessage(dialog, kColorList, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(c.color));
    // Only the low 24 bits are compared, so 0x020000FF still selects Red.
    if (c.color == (current & 0xFFFFFF)) chosen = static_cast<int>(at);
  }
  if (chosen < 0) {
    // A colour of the caller's own stays on offer, so that OK keeps it.
    LRESULT at = SendDlgItemMessage(dialog, kColorList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Custom"));
    // The high byte is dropped here too, so a custom colour comes back from OK with that byte
    // cleared.
    SendDlgItemMessage(dialog, kColorList, CB_SETITEMDATA, static_cast<WPARAM>(at),
                       static_cast<LPARAM>(current & 0xFFFFFF));
    chosen = static_cast<int>(at);
  }
  SendDlgItemMessage(dialog, kColorList, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// The order matters: lists are filled before anything is looked up in them, the face is selected
// before FillStyles reads the selection, and UpdateSample comes last because it reads all the
// fields.
void Initialise(HWND dialog) {
  const CHOOSEFONT& cf = *g_chooser->cf;
  for (const FontFamily& f : text::FontFamilies())
    SendDlgItemMessage(dialog, kFontList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
  for (int points : OfferedSizes())
    SendDlgItemMessage(dialog, kSizeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(points).c_str()));
  // Five characters hold the longest size the parser takes without spaces, such as 998.5.
  SendDlgItemMessage(dialog, kSizeList, CB_LIMITTEXT, 5, 0);
  SendDlgItemMessage(dialog, kFontList, CB_LIMITTEXT, LF_FACESIZE - 1, 0);
  LOGFONT start;
  if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) != 0) start = *cf.lpLogFont;
  // The caller's name may fill the array without a terminator; start is a copy, so ending it here
  // does not alter the caller's record.
  start.lfFaceName[LF_FACESIZE - 1] = '\0';
  if (start.lfFaceName[0] != '\0') {
    // A face that is not installed shows as it is; OK then asks for another.
    if (Find(dialog, kFontList, start.lfFaceName) >= 0)
      SendDlgItemMessage(dialog, kFontList, CB_SETCURSEL,
                         static_cast<WPARAM>(Find(dialog, kFontList, start.lfFaceName)), 0);
    else
      SetDlgItemText(dialog, kFontList, start.lfFaceName);
  }
  // A weight of zero or less counts as normal. If the face was not found nothing is selected, and
  // the list shows the basic four styles.
  FillStyles(dialog, start.lfWeight > 0 ? start.lfWeight : FW_NORMAL, start.lfItalic != 0);
  // With a height of zero the Size field is not filled and initialHeight stays 0, which Compose
  // takes as no height to give back.
  if (start.lfHeight != 0) {
    const long points = std::lround(std::abs(start.lfHeight) * 72.0 / 96.0);
    // Clamped to what ParseSizeTenths accepts: a height of 1400 is 1050 points and shows as 999,
    // while initialHeight keeps the 1400.
    g_chooser->initialSize = std::to_string(std::clamp(points, 1L, 999L));
    g_chooser->initialHeight = start.lfHeight;
    int listed = Find(dialog, kSizeList, g_chooser->initialSize);
    if (listed >= 0)
      SendDlgItemMessage(dialog, kSizeList, CB_SETCURSEL, static_cast<WPARAM>(listed), 0);
    else
      SetDlgItemText(dialog, kSizeList, g_chooser->initialSize.c_str());
  }
  CheckDlgButton(dialog, kStrikeout, start.lfStrikeOut != 0 ? 1 : 0);
  CheckDlgButton(dialog, kUnderline, start.lfUnderline != 0 ? 1 : 0);
  FillColors(dialog, cf.rgbColors);
  // The hidden check boxes still hold the starting underline and strikeout, and Compose still
  // reads them, so OK hands both back unchanged.
  if ((cf.Flags & CF_EFFECTS) == 0) {
    for (int id : {kEffectsGroup, kStrikeout, kUnderline, kColorLabel, kColorList})
      ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  }
  UpdateSample(dialog);
}

// The refusal, and the focus back in the field with its text selected so
// that typing replaces it.
void Refuse(HWND dialog, int id, const char* message) {
  MessageBox(dialog, message, kCaption, MB_OK | MB_ICONEXCLAMATION);
  HWND field = GetDlgItem(dialog, id);
  // A nonzero lParam tells the dialog manager that wParam is the window to focus, not a direction
  // to move in.
  SendMessage(dialog, WM_NEXTDLGCTL, field, TRUE);
  SendMessage(field, CB_SETEDITSEL, 0, MAKELONG(0, 0x7FFF));
}

// Checks family, style, size and limits in turn, and each refusal returns with the dialog still
// open. The caller's record is written only after the last check. The family comes from the typed
// text alone, without the sample's fallback to the selected row.
void Confirm(HWND dialog) {
  const FontFamily* family = text::FindFontFamily(FieldText(dialog, kFontList));
  if (family == nullptr) {
    Refuse(dialog, kFontList, "No font by that name is installed.\nChoose a font from the list.");
    return;
  }
  if (ChosenStyle(dialog) == nullptr) {
    Refuse(dialog, kStyleList, "This font has no style by that name.\nChoose a style from the list.");
    return;
  }
  LOGFONT lf;
  int tenths = 0;
  // Family and style have been found by now, so only the size can make Compose fail, and the
  // message can name it.
  if (!Compose(dialog, family, lf, tenths)) {
    Refuse(dialog, kSizeList, "The size must be a number of points from 1 to 999.");
    return;
  }
  CHOOSEFONT& cf = *g_chooser->cf;
  // The limits are whole points and tenths is in tenths, hence the factor: with a maximum of 12, a
  // size of 12.5 compares as 125 against 120 and is refused.
  if ((cf.Flags & CF_LIMITSIZE) != 0 && (tenths < cf.nSizeMin * 10 || tenths > cf.nSizeMax * 10)) {
    const std::string limits =
        "The size must be from " + std::to_string(cf.nSizeMin) + " to " + std::to_string(cf.nSizeMax) + " points.";
    Refuse(dialog, kSizeList, limits.c_str());
    return;
  }
  // Compares with the family's own styles, not g_chooser->styles, which already includes the
  // made-up ones.
  const bool simulated = std::none_of(family->styles.begin(), family->styles.end(), [&](const FontStyle& s) {
    return s.weight == lf.lfWeight && s.italic == (lf.lfItalic != 0);
  });
  *cf.lpLogFont = lf;
  cf.iPointSize = tenths;
  if ((cf.Flags & CF_EFFECTS) != 0) cf.rgbColors = ChosenColor(dialog);
  // Weights from 600 up report as bold, the rest as regular. A made-up 700 italic gives 0x2000 +
  // 0x0100 + 0x0200 + 0x8000 = 0xA300.
  cf.nFontType = static_cast<UINT>(SCREEN_FONTTYPE | (lf.lfWeight >= 600 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                   (lf.lfItalic != 0 ? ITALIC_FONTTYPE : 0) | (simulated ? SIMULATED_FONTTYPE : 0));
  EndDialog(dialog, TRUE);
}

void Command(HWND dialog, int id, WORD code) {
  switch (id) {
    case IDOK: Confirm(dialog); return;
    case IDCANCEL: EndDialog(dialog, FALSE); return;
    case kFontList:
      if (code == CBN_SELCHANGE) {
        // The style has to be read before FillStyles empties the list. Its weight and slant are
        // passed by value, so bold italic carries over to the new family even though the old
        // vector is gone.
        const FontStyle* style = ChosenStyle(dialog);
        FillStyles(dialog, style != nullptr ? style->weight : FW_NORMAL, style != nullptr && style->italic);
        UpdateSample(dialog);
      }
      return;
    case kStyleList:
    case kSizeList:
    case kColorList:
      if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) UpdateSample(dialog);
      return;
    case kStrikeout:
    case kUnderline: UpdateSample(dialog); return;
    default: return;
  }
}

BOOL ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Initialise(dialog); return TRUE;
    // The control id is the low word of wParam, sign-extended so that the labels' -1 stays -1, and
    // the notification code is the high word of lParam.
    case WM_COMMAND: Command(dialog, static_cast<std::int16_t>(wParam), HIWORD(lParam)); return TRUE;
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Only raises the row height, so a taller row chosen for the font is kept.
      mi->itemHeight = std::max<UINT>(mi->itemHeight, 16);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (di->CtlID != kColorList) return FALSE;
      // An itemID of -1 means there is no item to draw; the name is then empty and the list is not
      // asked.
      DrawColorItem(
          *di, static_cast<std::int16_t>(di->itemID) < 0 ? std::string() : ItemText(dialog, kColorList, di->itemID));
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

}  // namespace platform::commdlg

using namespace platform::commdlg;

BOOL ChooseFont(CHOOSEFONT* choose) {
  if (choose == nullptr || choose->lpLogFont == nullptr) return FALSE;
  // Accepts the size of this build's structure or the packed 16-bit one; another value is refused
  // before any field but lpLogFont is used.
  if (choose->lStructSize != sizeof(CHOOSEFONT) && choose->lStructSize != kPlatformRecordSize) return FALSE;
  if (!RegisterSampleClass()) return FALSE;
  Chooser chooser;
  chooser.cf = choose;
  // Saving both the pointer and the sample lets a second chooser run while one is open. Clearing
  // the sample afterwards keeps the inner one from deleting the outer one's font.
  Chooser* outer = g_chooser;
  SampleLook outerLook = CurrentSample();
  g_chooser = &chooser;
  CurrentSample() = SampleLook{};
  int result = DialogBoxIndirectParam(0, &FontDialogTemplate(), choose->hwndOwner, ChooserProc,
                                      reinterpret_cast<LPARAM>(choose));
  // The dialog is modal, so its sample window is finished with the font by now. This must come
  // before outerLook is put back, or the wrong font would be deleted.
  if (CurrentSample().font != 0) DeleteObject(CurrentSample().font);
  CurrentSample() = outerLook;
  g_chooser = outer;
  // A result other than TRUE, including a failure to create the dialog, counts as not confirmed.
  return result == TRUE ? TRUE : FALSE;
}

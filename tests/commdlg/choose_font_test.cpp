// ChooseFont on the headless host, driven by real keys and clicks, looked at
// from probes while the chooser runs; the faces are the ones that
// scripts/deps.sh installs (DejaVu and Liberation).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/commdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/support/script_probe.h"

namespace {

// The chooser's controls, as its dump shows them.
constexpr int kFont = 401;
// The scripts below write these ids as bare numbers ("click-id 405" is kUnderline), so a change
// here has to be made there too.
constexpr int kStyle = 402;
constexpr int kSize = 403;
constexpr int kUnderline = 405;
constexpr int kColor = 406;

// The saver's default: Arial italic, 14 points, blue.
LOGFONT DefaultFont() {
  LOGFONT lf;
  // A negative height is the character height in pixels: 14 points at 96 dots per inch are 14 * 96
  // / 72 = 18.67, rounded to 19. The values here are those of kDefaultAttrLine.
  lf.lfHeight = -19;
  lf.lfWeight = 400;
  lf.lfItalic = 255;
  lf.lfOutPrecision = 3;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 34;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

// Gives at most 255 characters; a longer window text comes back cut.
std::string Text(HWND hwnd) {
  char text[256] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// Looks in whichever window is active at the moment of the call, so it finds the chooser's
// controls only from a probe that runs while the chooser is in front.
HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }

// Gives each test a fresh record in `cf` that points at the fixture's own `font`. A test changes
// either one before Run and reads the results from them afterwards.
class Chooser : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    font = DefaultFont();
    cf.lStructSize = sizeof(CHOOSEFONT);
    cf.lpLogFont = &font;
    // CF_INITTOLOGFONTSTRUCT makes the chooser start from `font`, and CF_EFFECTS brings in the
    // underline, strikeout and colour controls.
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    cf.rgbColors = RGB(0, 0, 255);
    cf.nFontType = SCREEN_FONTTYPE;
  }

  BOOL Run(const std::string& script) {
    // The script is fed first because ChooseFont returns only once the dialog has closed. For the
    // same reason each script must end with a step that closes it.
    host->Feed(script);
    return ChooseFont(&cf);
  }

  LOGFONT font;
  CHOOSEFONT cf;
};

// Compares the whole record, including the bytes of lfFaceName after its terminator, so a
// rewritten name with different leftovers counts as a change.
bool SameBytes(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(Chooser, ItStartsFromTheRecordWithTheFocusInFontAndTabSelectsEachField) {
  std::vector<std::string> fields;
  std::vector<LRESULT> selections;
  auto look = [&] {
    HWND focus = GetFocus();
    fields.push_back(Text(focus));
    selections.push_back(SendMessage(focus, CB_GETEDITSEL, 0, 0));
  };
  probes["look"] = look;
  probes["start"] = [&] {
    EXPECT_EQ(Text(GetActiveWindow()), "Font");
    EXPECT_EQ(GetFocus(), Item(kFont));
    EXPECT_EQ(Text(Item(kColor)), "Blue");
    EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), kUnderline), 0u);
    // Records the Font field before the first Tab, so the two later probes add Style and Size as
    // the second and third entries.
    look();
  };
  EXPECT_EQ(Run("probe start\nkey Tab\nprobe look\nkey Tab\nprobe look\nkey Escape\n"), FALSE);
  EXPECT_EQ(fields, (std::vector<std::string>{"Arial", "Italic", "14"}));
  // CB_GETEDITSEL packs the start into the low word and the end into the high word: 0 to 5 covers
  // all of "Arial", 0 to 2 all of "14".
  EXPECT_EQ(selections, (std::vector<LRESULT>{MAKELONG(0, 5), MAKELONG(0, 6), MAKELONG(0, 2)}));
}

TEST_F(Chooser, ADumpShowsACombosItemsAndSelection) {
  char path[] = "/tmp/strolla2-chooser-dump-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the unique name is needed; the host opens the file by its path.
  close(fd);
  EXPECT_EQ(Run("dump " + std::string(path) + "\nkey Escape\n"), FALSE);
  std::ifstream in(path);
  std::stringstream dump;
  dump << in.rdbuf();
  // The dump is already in memory, so the file can go before the checks.
  unlink(path);
  EXPECT_NE(dump.str().find("COMBOBOX id=402 text=\"Italic\""), std::string::npos) << dump.str();
  // The selection counts from 0, so 1 is "Italic", the second item.
  EXPECT_NE(dump.str().find(R"( selected=1 items=["Regular","Italic","Bold","Bold Italic"])"), std::string::npos)
      << dump.str();
}

TEST_F(Chooser, OkWritesTheChoiceAsTheRecordWantsIt) {
  probes["sample"] = [&] {
    // The sample shows the choice at once: red ink in the sample's box.
    RECT r;
    GetWindowRect(Item(409), &r);
    int red = 0;
    const platform::Surface screen = host->Screen();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (platform::ColorFromPixel(screen.pixel(x, y)) == RGB(255, 0, 0)) ++red;
    // A threshold instead of an exact count, since the number of pure red pixels depends on how
    // the glyphs are drawn.
    EXPECT_GT(red, 50);
  };
  // Tab moves from Font to Style to Size. In the colour list F4 opens, "r" picks red and the first
  // Return only closes the list; the sample is probed while the chooser is still open, and the
  // second Return presses OK.
  EXPECT_EQ(Run("type DejaVu Serif\nkey Tab\ntype Bold Italic\nkey Tab\ntype 24\nclick-id 405\n"
                "focus-id 406\nkey F4\ntype r\nkey Return\nprobe sample\nkey Return\n"),
            TRUE);
  EXPECT_STREQ(font.lfFaceName, "DejaVu Serif");
  // 24 points at 96 dots per inch: 24 * 96 / 72 = 32, negative as a character height.
  EXPECT_EQ(font.lfHeight, -32);
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 255);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(font.lfStrikeOut, 0);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  // The precision and quality fields equal what DefaultFont put in: 3, 2 and 1.
  EXPECT_EQ(font.lfOutPrecision, OUT_STROKE_PRECIS);
  EXPECT_EQ(font.lfClipPrecision, CLIP_STROKE_PRECIS);
  EXPECT_EQ(font.lfQuality, DRAFT_QUALITY);
  // The family follows the new face: the record came in with 34, which is VARIABLE_PITCH |
  // FF_SWISS.
  EXPECT_EQ(font.lfPitchAndFamily, VARIABLE_PITCH | FF_ROMAN);
  // iPointSize counts tenths of a point.
  EXPECT_EQ(cf.iPointSize, 240);
  EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
  EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE);
}

TEST_F(Chooser, OkOnTheStartingChoiceGivesTheRecordBackAsItWas) {
  struct Case {
    const char* face;
    std::int16_t height;  // one that points do not give back exactly
    COLORREF color;       // one of the sixteen, or a colour of the caller's own
  };
  // A height of -18 is 13.5 points and shows as 14, which would convert back to -19. The second
  // case therefore passes only if an untouched size leaves the height alone; its colour is
  // likewise not one the list offers.
  const Case cases[] = {{"Arial", -19, RGB(0, 0, 255)}, {"Courier New", -18, RGB(10, 20, 30)}};
  for (const Case& c : cases) {
    font = DefaultFont();
    std::strcpy(font.lfFaceName, c.face);
    // The byte comparison needs a pitch and family that already suit the face, otherwise OK would
    // rightly change them.
    font.lfPitchAndFamily = c.face[0] == 'C' ? FIXED_PITCH | FF_MODERN : 34;
    font.lfHeight = c.height;
    cf.rgbColors = c.color;
    const LOGFONT before = font;
    EXPECT_EQ(Run("key Return\n"), TRUE) << c.face;
    EXPECT_TRUE(SameBytes(font, before)) << c.face << " " << font.lfHeight;
    EXPECT_EQ(cf.rgbColors, c.color);
    EXPECT_EQ(cf.iPointSize, 140);
    EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE | ITALIC_FONTTYPE);
  }
}

TEST_F(Chooser, CancelEscAndTheSystemMenusCloseWriteNothing) {
  // Three ways out: the Cancel button (id 2), Escape, and Alt+F4 for the system menu's Close. The
  // first two leave a typed face behind, so there is something to discard.
  for (const char* script : {"type Liberation Mono\nclick-id 405\nclick-id 2\n",
                             "type Liberation Mono\nkey Tab\nkey Escape\n", "keydown alt\nkey f4\nkeyup alt\n"}) {
    font = DefaultFont();
    cf.rgbColors = RGB(0, 0, 255);
    const CHOOSEFONT before = cf;
    EXPECT_EQ(Run(script), FALSE) << script;
    EXPECT_TRUE(SameBytes(font, DefaultFont())) << script;
    // Comparing the whole record also covers iPointSize and nFontType, which OK would fill in.
    EXPECT_EQ(std::memcmp(&cf, &before, sizeof cf), 0) << script;
  }
}

TEST_F(Chooser, WhatItCannotGiveIsRefusedWithTheFocusBackInTheField) {
  struct Case {
    const char* script;  // leaves the bad text in one field and presses OK
    int field;
    const char* message;
  };
  // The limits of 8 to 24 apply to every case, yet "twelve" and 1000 are refused with the general
  // 1 to 999 message. Only 30, a valid size in itself, gets as far as the limits.
  const Case cases[] = {
      {"type No Such Face\nkey Return\n", kFont, "No font by that name is installed.\nChoose a font from the list."},
      {"key Tab\ntype Wide\nclick-id 1\n", kStyle,
       "This font has no style by that name.\nChoose a style from the list."},
      {"key Tab\nkey Tab\ntype twelve\nkey Return\n", kSize, "The size must be a number of points from 1 to 999."},
      {"key Tab\nkey Tab\ntype 1000\nkey Return\n", kSize, "The size must be a number of points from 1 to 999."},
      {"key Tab\nkey Tab\ntype 30\nkey Return\n", kSize, "The size must be from 8 to 24 points."},  // CF_LIMITSIZE
  };
  for (const Case& c : cases) {
    std::string caption, message, field;
    LRESULT selection = 0;
    HWND focus = 0, wanted = 0;
    // The probes capture this iteration's locals by reference, so they are set anew for each case.
    probes["box"] = [&] {
      HWND box = GetActiveWindow();
      caption = Text(box);
      // The longest text among the box's children is taken as the message; its button's caption is
      // shorter.
      for (HWND child = GetWindow(box, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
        if (Text(child).size() > message.size()) message = Text(child);
    };
    probes["after"] = [&] {
      focus = GetFocus();
      // Looked up after the message box has closed, when the chooser is the active window again.
      wanted = Item(c.field);
      field = Text(focus);
      selection = SendMessage(focus, CB_GETEDITSEL, 0, 0);
    };
    font = DefaultFont();
    cf.Flags |= CF_LIMITSIZE;
    cf.nSizeMin = 8;
    cf.nSizeMax = 24;
    // The first Return dismisses the message box, and Escape then cancels the chooser, hence
    // FALSE.
    EXPECT_EQ(Run(std::string(c.script) + "probe box\nkey Return\nprobe after\nkey Escape\n"), FALSE) << c.script;
    EXPECT_EQ(caption, "Font") << c.script;
    EXPECT_EQ(message, c.message) << c.script;
    EXPECT_EQ(focus, wanted) << c.script;
    EXPECT_EQ(selection, MAKELONG(0, field.size())) << c.script;  // all of it: typing replaces it
    EXPECT_TRUE(SameBytes(font, DefaultFont())) << c.script;
  }
}

TEST_F(Chooser, TypedNamesFindTheirItemsAndMnemonicsReachTheEffects) {
  std::string style;
  probes["typed"] = [&] {
    // The -1 starts the search at the top of the list. Equal indexes mean that typing alone, in
    // lower case, has selected the item.
    EXPECT_EQ(SendMessage(Item(kFont), CB_GETCURSEL, 0, 0),
              SendMessage(Item(kFont), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("Liberation Mono")));
    style = Text(Item(kStyle));
  };
  // "liberation m" finds Liberation Mono in the list; the style stays italic.
  EXPECT_EQ(Run("type liberation mono\nprobe typed\nkeydown alt\nkey k\nkey u\nkey c\nkeyup alt\nkey down\n"
                "key Return\n"),
            TRUE);
  EXPECT_EQ(style, "Italic");
  EXPECT_STREQ(font.lfFaceName, "Liberation Mono");  // the list's spelling
  EXPECT_EQ(font.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
  // Alt+K and Alt+U tick strikeout and underline. Alt+C moves to the colour list, where Down goes
  // one item further.
  EXPECT_EQ(font.lfStrikeOut, 1);
  EXPECT_EQ(font.lfUnderline, 1);
  EXPECT_EQ(cf.rgbColors, RGB(255, 0, 255));  // Fuchsia, after Blue
}

TEST_F(Chooser, EscClosesAnOpenListFirstAndWithoutEffectsTheColourIsLeftAlone) {
  bool stillOpen = false;
  probes["closed"] = [&] {
    // The title check shows that the chooser itself outlived the first Escape; the second one in
    // the script cancels it.
    stillOpen = Text(GetActiveWindow()) == "Font" && SendMessage(Item(kColor), CB_GETDROPPEDSTATE, 0, 0) == FALSE;
  };
  EXPECT_EQ(Run("focus-id 406\nkey F4\nkey down\nkey Escape\nprobe closed\nkey Escape\n"), FALSE);
  EXPECT_TRUE(stillOpen);

  // CF_EFFECTS is left out here, so the effect controls are hidden and OK must not touch the
  // colour.
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  // A colour outside the list, so a value written back from the list would show up as a
  // difference.
  cf.rgbColors = RGB(1, 2, 3);
  bool hidden = false;
  probes["effects"] = [&] { hidden = IsWindowVisible(Item(kColor)) == 0 && IsWindowVisible(Item(kUnderline)) == 0; };
  EXPECT_EQ(Run("probe effects\nkey Return\n"), TRUE);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(cf.rgbColors, RGB(1, 2, 3));
}

TEST_F(Chooser, ATypedStyleOfTheFamilyAndARecordItCannotUse) {
  EXPECT_EQ(Run("type Liberation Sans Narrow\nkey Tab\ntype bold\nkey Return\n"), TRUE);
  EXPECT_STREQ(font.lfFaceName, "Liberation Sans Narrow");
  EXPECT_EQ(font.lfWeight, 700);
  // The typed style replaces the old one as a whole: "bold" sets the weight and also clears the
  // italic of the starting record.
  EXPECT_EQ(font.lfItalic, 0);
  EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
  // Each copy of the good record breaks one field, so each refusal has a single cause. No script
  // is fed, because these calls must return without opening a dialog.
  CHOOSEFONT bad = cf;
  bad.lStructSize = 12;
  EXPECT_EQ(ChooseFont(&bad), FALSE);
  // Copied afresh to restore the right lStructSize; otherwise the null font pointer would not be
  // what is tested.
  bad = cf;
  bad.lpLogFont = nullptr;
  EXPECT_EQ(ChooseFont(&bad), FALSE);
  EXPECT_EQ(ChooseFont(nullptr), FALSE);
}

}  // namespace

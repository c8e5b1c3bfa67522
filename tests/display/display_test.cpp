// The moving text in-process: the text chosen and rendered into g_Saver.TextBitmap,
// the timed-text window, the display duration, every movement, the Ctrl key
// and the companion, and that nothing leaks over many text changes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/saver_proc.h"
#include "display/text_display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_access.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "platform/text/font_engine.h"
#include "platform/user/user.h"
#include "settings/settings.h"
#include "shell/saver_window.h"
#include "shell/shell.h"
#include "state/saver_state.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kDefaultText[] = "The Pellimar Series";

class Display : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    ResetSaver();
  }
  void TearDown() override {
    if (g_Saver.state.saverWindow != 0 && IsWindow(g_Saver.state.saverWindow)) DestroyWindow(g_Saver.state.saverWindow);
    ResetSaver();
    HeadlessFixture::TearDown();
  }
  static void ResetSaver() {
    ResetSaverGlobals();
    g_Saver.state.instanceHandle = platform::kModuleInstance;
    LoadString(platform::kModuleInstance, 1007, g_Saver.state.sectionName, sizeof g_Saver.state.sectionName);
  }
  // Closes the saver window and starts afresh, as a new run would.
  void Restart() {
    DestroyWindow(g_Saver.state.saverWindow);
    UnregisterClass("WindowsScreenSaverClass", platform::kModuleInstance);
    ResetSaver();
  }

  // The saver's section of control.ini, "key=value" lines.
  void Settings(const std::string& lines) { windir.Write("[ScreenSaver.strolla2]\n" + lines); }

  HWND StartSaver() {
    EXPECT_EQ(CreateSaverWindow(platform::kModuleInstance, 0), 1);
    return g_Saver.state.saverWindow;
  }

  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) SendMessage(g_Saver.state.saverWindow, WM_TIMER, kAnimationTimerId, 0);
  }

  static BITMAP BitmapInfo(HBITMAP bitmap) {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    return info;
  }

  // Width and height of `text` in the saver's font, as the rendering measures it.
  static SIZE Extent(const char* text) {
    HDC dc = CreateCompatibleDC(0);
    HFONT font = CreateFontIndirect(&g_Saver.settings.Font);
    HGDIOBJ kept = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawText(dc, text, lstrlen(text), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, kept);
    DeleteObject(font);
    DeleteDC(dc);
    return {r.right, r.bottom};
  }
  static int TextHeightMetric() {
    HDC dc = CreateCompatibleDC(0);
    HFONT font = CreateFontIndirect(&g_Saver.settings.Font);
    HGDIOBJ kept = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, kept);
    DeleteObject(font);
    DeleteDC(dc);
    return tm.tmHeight;
  }
  // The bitmap's width tells which text it holds: the text's width + 8.
  static bool Shows(const char* text) { return BitmapInfo(g_Saver.TextBitmap).bmWidth == Extent(text).cx + 8; }

  // Puts a plain bitmap of the given size in place of the rendered text.
  static void UseBitmap(int width, int height) {
    HDC screen = GetDC(g_Saver.state.saverWindow);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(g_Saver.state.saverWindow, screen);
    DeleteObject(g_Saver.TextBitmap);
    g_Saver.TextBitmap = bitmap;
  }

  strolla2_test::TempWindir windir;
};

// ---- The rendered bitmap -------------------------------------------------------

TEST_F(Display, DefaultTextIsBlueOnBlackWithTheMarginsAroundIt) {
  StartSaver();
  const SIZE text = Extent(kDefaultText);
  const BITMAP info = BitmapInfo(g_Saver.TextBitmap);
  ASSERT_EQ(info.bmWidth, text.cx + 8);
  ASSERT_EQ(info.bmHeight, text.cy + 2 + TextHeightMetric());

  const platform::Surface* pixels = platform::internal::SurfaceOfBitmap(g_Saver.TextBitmap);
  ASSERT_NE(pixels, nullptr);
  int blue = 0;
  for (int y = 0; y < info.bmHeight; ++y) {
    for (int x = 0; x < info.bmWidth; ++x) {
      const std::uint32_t p = pixels->pixel(x, y);
      if (p == 0) continue;
      // Only the text is lit, in shades of blue, inside its own rectangle
      // (italics may lean a little into the right margin).
      EXPECT_EQ(p & 0xFFFF00u, 0u) << x << "," << y;
      EXPECT_GE(x, 2);
      EXPECT_GE(y, 2);
      EXPECT_LT(x, 2 + text.cx + 4);
      EXPECT_LT(y, 2 + text.cy);
      ++blue;
    }
  }
  EXPECT_GT(blue, 200);
}

TEST_F(Display, AnAmpersandIsDrawnAsItself) {
  Settings("MaxStrings=1\nString0=Salt & Pepper\n");
  StartSaver();
  EXPECT_TRUE(Shows("Salt & Pepper"));
  EXPECT_GT(Extent("Salt & Pepper").cx, Extent("Salt  Pepper").cx);
}

TEST_F(Display, FixedModeShowsTheSelectedTextAndNothingBeyondTheList) {
  Settings("String=2010\nSelected=1\nMaxStrings=3\nString0=Alpha\nString1=Bravo Charlie\nString2=D\n");
  StartSaver();
  EXPECT_TRUE(Shows("Bravo Charlie"));
  Restart();

  Settings("String=2010\nSelected=3\nMaxStrings=3\nString0=Alpha\nString1=Bravo\nString2=Charlie\n");
  StartSaver();
  EXPECT_TRUE(Shows(""));  // an empty text: nothing but black
}

TEST_F(Display, RandomModeDrawsTheIndexFromTheGenerator) {
  Settings("MaxStrings=3\nString0=Alpha\nString1=Bravo Charlie\nString2=Delta Echo Foxtrot\n");
  StartSaver();
  // The first rendering seeds with the tick count (0 on the headless clock)
  // and draws x, y, then the index.
  crt::srand(0);
  crt::rand();
  crt::rand();
  const char* texts[] = {"Alpha", "Bravo Charlie", "Delta Echo Foxtrot"};
  EXPECT_TRUE(Shows(texts[static_cast<std::uint16_t>(crt::rand()) % 3]));
}

TEST_F(Display, ALongListTextIsCutTo127Characters) {
  const std::string longText(140, 'x');
  Settings("MaxStrings=1\nString0=" + longText + "\n");
  StartSaver();
  EXPECT_TRUE(Shows(longText.substr(0, 127).c_str()));
}

TEST_F(Display, AFontThatCannotBeMadeBeepsOnceAndUsesTheDefaultFont) {
  platform::testing::TestSeams().failCreateFont = true;
  StartSaver();
  EXPECT_EQ(platform::testing::BeepCount(), 1);
  EXPECT_GT(BitmapInfo(g_Saver.TextBitmap).bmWidth, 8 + 50);  // the text is there, in the system font
  RefreshText(g_Saver.state.saverWindow);
  EXPECT_EQ(platform::testing::BeepCount(), 2);
}

TEST_F(Display, ManyTextChangesLeakNothing) {
  const int objectsBefore = platform::testing::LiveGdiObjects();
  StartSaver();
  for (int i = 0; i < 300; ++i) RefreshText(g_Saver.state.saverWindow);
  EXPECT_EQ(platform::testing::LiveGdiObjects(), objectsBefore + 1);  // g_Saver.TextBitmap alone
  EXPECT_EQ(platform::testing::LiveDeviceContexts(), 0);
  DestroyWindow(g_Saver.state.saverWindow);
  EXPECT_EQ(g_Saver.TextBitmap, 0);
  EXPECT_EQ(platform::testing::LiveGdiObjects(), objectsBefore);
}

// A text in any script, read from control.ini in UTF-8, is measured and
// drawn as the font engine draws it (the text suite shows that the engine
// draws these with no missing glyph).
TEST_F(Display, ATextInAnyScriptIsDrawnWholeInsideItsMeasure) {
  const char* texts[] = {
      "Привет, мир",
      "Zażółć gęślą jaźń",
      "Καλημέρα κόσμε",
      "你好世界 こんにちは",
      "Emoji 🙂🎉 end",
      "مرحبا بالعالم",
      "שלום עולם",
      "नमस्ते दुनिया",
      "e\u0301 a\u0308 n\u0303",
      "👨\u200D👩\u200D👧",
      "🇵🇱🇯🇵",
      "Hello שלום 123 world",
      "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x93 \xE2\x80\x9Cquotes\xE2\x80\x9D \xE2\x82\xAC",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Settings(std::string("Font=Arial\nAttr=-28 0 0 0 400 0 0 0 0 3 2 1 34 255 255 255\nString=2010\nMaxStrings=1\n"
                         "String0=") +
             text + "\n");
    StartSaver();

    // What the engine makes of the text, in the saver's font.
    platform::text::FontSpec spec;
    spec.face = g_Saver.settings.Font.lfFaceName;
    spec.height = g_Saver.settings.Font.lfHeight;
    spec.weight = g_Saver.settings.Font.lfWeight;
    spec.pitchAndFamily = g_Saver.settings.Font.lfPitchAndFamily;
    auto font = platform::text::OpenFont(spec);
    ASSERT_NE(font, nullptr);
    const int width = font->MeasureWidth(text);
    const int height = font->Metrics().height;

    // The bitmap is the measure of the text with the saver's margins, and
    // holds exactly the engine's drawing of it (clipped to that measure, as
    // DrawText clips): no character turned into '?' on the way from the file.
    const platform::Surface& drawn = *platform::internal::SurfaceOfBitmap(g_Saver.TextBitmap);
    ASSERT_EQ(drawn.width(), width + 8);
    ASSERT_EQ(drawn.height(), 2 + 2 * height);
    platform::Surface expected(drawn.width(), drawn.height(), 0);
    font->Draw(expected, 2, 2, text, 0xFFFFFF, std::nullopt, {2, 2, 2 + width, 2 + 2 * height});
    EXPECT_TRUE(drawn.pixels() == expected.pixels());

    platform::Rect ink;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.pixel(x, y) != 0) ink = platform::Union(ink, platform::Rect{x, y, x + 1, y + 1});
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 1);
    EXPECT_LE(ink.left, 2 + height / 5);
    EXPECT_GE(ink.right, 2 + width - height / 5);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, 2 + height + height / 10);
    Restart();
  }
}

// ---- The timed text --------------------------------------------------------------

struct TimedCase {
  int fromHr, fromMin, fromAmPm, toHr, toMin, toAmPm;
  int hour, minute;
  bool applies;
};

TEST(TimedTextWindow, AppliesInsideItsWindowWhenEnabled) {
  const TimedCase cases[] = {
      // The default window, 12:00 am (noon, as the dialog counts) to 1:00 pm.
      {12, 0, 1000, 1, 0, 1003, 11, 59, false},
      {12, 0, 1000, 1, 0, 1003, 12, 0, true},
      {12, 0, 1000, 1, 0, 1003, 13, 0, true},
      {12, 0, 1000, 1, 0, 1003, 13, 1, false},
      // 10:00 pm to 2:00 am runs past midnight.
      {10, 0, 1001, 2, 0, 1002, 21, 59, false},
      {10, 0, 1001, 2, 0, 1002, 22, 0, true},
      {10, 0, 1001, 2, 0, 1002, 23, 59, true},
      {10, 0, 1001, 2, 0, 1002, 0, 0, true},
      {10, 0, 1001, 2, 0, 1002, 2, 0, true},
      {10, 0, 1001, 2, 0, 1002, 2, 1, false},
      // An end of 12:00 pm is hour 24: to the end of the day.
      {9, 0, 1000, 12, 0, 1003, 23, 59, true},
      // 0:00 am is midnight; 0:30 pm is 12:30.
      {0, 0, 1000, 0, 30, 1003, 0, 0, true},
      {0, 0, 1000, 0, 30, 1003, 12, 30, true},
      {0, 0, 1000, 0, 30, 1003, 12, 31, false},
  };
  for (const auto& c : cases) {
    g_Saver.settings = SaverSettings{};
    std::strcpy(g_Saver.settings.TimedText, "Lunch");
    g_Saver.settings.Enable = 1;
    g_Saver.settings.FromHr = static_cast<std::uint16_t>(c.fromHr);
    g_Saver.settings.FromMin = static_cast<std::uint16_t>(c.fromMin);
    g_Saver.settings.FromAmPm = static_cast<std::uint16_t>(c.fromAmPm);
    g_Saver.settings.ToHr = static_cast<std::uint16_t>(c.toHr);
    g_Saver.settings.ToMin = static_cast<std::uint16_t>(c.toMin);
    g_Saver.settings.ToAmPm = static_cast<std::uint16_t>(c.toAmPm);
    EXPECT_EQ(TimedTextApplies(c.hour, c.minute), c.applies)
        << c.fromHr << ":" << c.fromMin << " " << c.fromAmPm << " to " << c.toHr << ":" << c.toMin << " " << c.toAmPm
        << " at " << c.hour << ":" << c.minute;
    // Unticked, or without a text, it never applies.
    g_Saver.settings.Enable = 0;
    EXPECT_FALSE(TimedTextApplies(c.hour, c.minute));
    g_Saver.settings.Enable = 1;
    g_Saver.settings.TimedText[0] = '\0';
    EXPECT_FALSE(TimedTextApplies(c.hour, c.minute));
  }
  g_Saver.settings = SaverSettings{};
}

TEST_F(Display, TheTimedTextTakesThePlaceOfTheListTextInsideItsWindow) {
  const std::string timed(80, 't');  // 80 characters are shown whole
  struct Case {
    platform::TimeOfDay now;
    const char* enable;
    std::string shown;
  };
  const Case cases[] = {{{12, 30}, "1", timed}, {{13, 1}, "1", "Alpha"}, {{12, 30}, "0", "Alpha"}};
  for (const auto& c : cases) {
    UseHost({640, 480, c.now});
    ResetSaver();
    Settings(std::string("MaxStrings=1\nString0=Alpha\nEnable=") + c.enable + "\nTimedText=" + timed + "\n");
    StartSaver();
    EXPECT_TRUE(Shows(c.shown.c_str())) << c.now.hour << ":" << c.now.minute << " Enable=" << c.enable;
    Restart();
  }
}

// ---- The display duration -------------------------------------------------------

TEST(DisplayDuration, TheLimitIsTheWholeTicksInTheDuration) {
  struct Case {
    int dispDur, elapse;
    std::uint32_t limit;
  };
  const Case cases[] = {{6, 1, 600}, {1, 50, 2}, {119, 1, 11900}, {120, 7, 1714}, {6, 0, 600}};
  for (const auto& c : cases) {
    g_Saver.settings.DispDur = static_cast<std::uint16_t>(c.dispDur);
    g_Saver.settings.Elapse = static_cast<std::uint16_t>(c.elapse);  // 0 runs as 1
    EXPECT_EQ(DisplayTickLimit(), c.limit) << c.dispDur << "/" << c.elapse;
  }
  g_Saver.settings = SaverSettings{};
}

// Each rendering reads its list text from control.ini afresh, so a text
// changed in the file shows when, and only when, a rendering happens.
TEST_F(Display, RandomModeRendersANewTextWhenTheDurationHasRunOut) {
  Settings("DispDur=1\nElapse=50\nMaxStrings=1\nString0=A\n");  // limit 2: a new text every 3 ticks
  StartSaver();                                                 // the creation runs the first tick
  EXPECT_EQ(g_Saver.animation.displayTicks, 1);
  Settings("DispDur=1\nElapse=50\nMaxStrings=1\nString0=Something longer\n");
  Tick(2);
  EXPECT_EQ(g_Saver.animation.displayTicks, 3);
  EXPECT_TRUE(Shows("A"));
  Tick();
  EXPECT_EQ(g_Saver.animation.displayTicks, 1);
  EXPECT_TRUE(Shows("Something longer"));
}

TEST_F(Display, FixedModeAndOneSessionNeverCountTicksAndKeepTheirText) {
  for (const char* mode : {"String=2010\nDispDur=1\n", "DispDur=120\n"}) {
    Settings(std::string(mode) + "MaxStrings=1\nString0=A\n");
    StartSaver();
    Settings(std::string(mode) + "MaxStrings=1\nString0=Something longer\n");
    Tick(50);
    EXPECT_EQ(g_Saver.animation.displayTicks, 0) << mode;
    EXPECT_TRUE(Shows("A")) << mode;  // "Bouncing" never ends a pass
    Restart();
  }
}

TEST_F(Display, OneSessionRendersOnlyOnceWhateverTheMovement) {
  Settings("DispDur=120\nMovement=302\nMaxStrings=1\nString0=A\n");
  StartSaver();
  Settings("DispDur=120\nMovement=302\nMaxStrings=1\nString0=Something longer\n");
  RefreshText(g_Saver.state.saverWindow);
  Tick(700);  // more than one pass
  EXPECT_TRUE(Shows("A"));
}

TEST_F(Display, TheEndOfAPassRendersAgainInFixedMode) {
  Settings("String=2010\nMovement=302\nMaxStrings=1\nString0=A\n");
  StartSaver();
  Settings("String=2010\nMovement=302\nMaxStrings=1\nString0=Something longer\n");
  Tick(660);  // 640 pixels and the bitmap's own width
  EXPECT_TRUE(Shows("Something longer"));
}

// ---- Movements ---------------------------------------------------------------------

TEST_F(Display, BouncingRunsDiagonallyBetweenTheEdges) {
  Settings("String=2010\n");
  StartSaver();
  UseBitmap(100, 40);
  g_Saver.animation = {.x = 100, .y = 100, .positionPending = false, .renderPending = false};
  Tick();
  EXPECT_EQ(g_Saver.animation.x, 101);
  EXPECT_EQ(g_Saver.animation.y, 101);
  int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  for (int i = 0; i < 3000; ++i) {
    Tick();
    minX = std::min<int>(minX, g_Saver.animation.x);
    maxX = std::max<int>(maxX, g_Saver.animation.x);
    minY = std::min<int>(minY, g_Saver.animation.y);
    maxY = std::max<int>(maxY, g_Saver.animation.y);
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 540);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 440);
}

TEST_F(Display, BouncingPullsABitmapBeyondTheEdgeBackInOneTick) {
  Settings("String=2010\n");
  StartSaver();
  UseBitmap(100, 40);
  g_Saver.animation = {.x = 600, .y = 100, .positionPending = false, .renderPending = false};
  Tick();
  EXPECT_EQ(g_Saver.animation.x, 640 - 100 - 1);
  EXPECT_EQ(g_Saver.animation.stepX, -1);
}

TEST_F(Display, BouncingWithABitmapWiderThanTheScreenAlternates) {
  Settings("String=2010\n");
  StartSaver();
  UseBitmap(700, 40);
  g_Saver.animation = {.x = 10, .y = 100, .positionPending = false, .renderPending = false};
  std::vector<int> xs;
  for (int i = 0; i < 4; ++i) {
    Tick();
    xs.push_back(g_Saver.animation.x);
  }
  EXPECT_EQ(xs, (std::vector<int>{-61, -60, -61, -60}));
}

TEST_F(Display, BouncingFromAnEdgeMovesAwayFromIt) {
  Settings("String=2010\n");
  StartSaver();
  UseBitmap(100, 40);
  g_Saver.animation = {.x = 0, .y = 0, .positionPending = false, .renderPending = false};
  Tick();
  EXPECT_EQ(g_Saver.animation.x, 1);
  EXPECT_EQ(g_Saver.animation.y, 1);
}

TEST_F(Display, HorizontalCentredPassesEndOffTheLeftEdgeAndReenterAtTheRight) {
  Settings("String=2010\nMovement=302\n");
  StartSaver();
  UseBitmap(100, 40);
  g_Saver.animation.x = -99;
  Tick();
  EXPECT_EQ(g_Saver.animation.y, 240 - 20);
  EXPECT_EQ(g_Saver.animation.x, -100);
  Tick();  // draws at -101: the pass has ended
  EXPECT_EQ(g_Saver.animation.x, 640);
  Tick();
  EXPECT_EQ(g_Saver.animation.x, 639);
}

TEST_F(Display, PositionsAddUpIn16Bits) {
  // 639 + 32700 is negative in 16 bits: the pass has ended.
  Settings("String=2010\nMovement=302\n");
  StartSaver();
  UseBitmap(32700, 10);
  g_Saver.animation.x = 640;
  Tick();
  EXPECT_EQ(g_Saver.animation.x, 640);
}

TEST_F(Display, VerticalRisesCentredAndReentersAtTheBottom) {
  Settings("String=2010\nMovement=301\n");
  StartSaver();
  UseBitmap(100, 40);
  g_Saver.animation.y = -39;
  Tick();
  EXPECT_EQ(g_Saver.animation.x, 320 - 50);
  EXPECT_EQ(g_Saver.animation.y, -40);
  Tick();
  EXPECT_EQ(g_Saver.animation.y, 480);
  Tick();
  EXPECT_EQ(g_Saver.animation.y, 479);
}

TEST_F(Display, HorizontalAtRandomHeightKeepsTheHeightItDrewOnce) {
  Settings("String=2010\nMovement=303\n");
  StartSaver();
  const int height = g_Saver.animation.y;
  EXPECT_GE(height, 30);
  EXPECT_LT(height, 480);
  for (int i = 0; i < 2000; ++i) {
    Tick();
    ASSERT_EQ(g_Saver.animation.y, height);
  }
}

TEST_F(Display, RandomMovementIsResolvedOnceAtTheFirstTick) {
  Settings("Movement=304\n");
  StartSaver();
  const std::uint16_t movement = g_Saver.settings.Movement;
  EXPECT_GE(movement, 300);
  EXPECT_LE(movement, 303);
  Tick(100);
  EXPECT_EQ(g_Saver.settings.Movement, movement);
  EXPECT_EQ(windir.Read().find("Movement"), windir.Read().find("Movement=304"));  // nothing written back
}

// Every lit pixel of the screen lies inside the text's current place: the
// margins and strips leave no trail behind the moving text.
TEST_F(Display, NoMovementLeavesATrail) {
  for (const char* movement : {"300", "301", "302", "303"}) {
    Settings(std::string("String=2010\nMovement=") + movement + "\n");
    StartSaver();
    Tick(250);
    const BITMAP info = BitmapInfo(g_Saver.TextBitmap);
    const platform::Rect place{g_Saver.animation.x, g_Saver.animation.y, g_Saver.animation.x + info.bmWidth,
                               g_Saver.animation.y + info.bmHeight};
    const platform::Surface screen = host->Screen();
    int lit = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if (screen.pixel(x, y) == 0) continue;
        ++lit;
        ASSERT_TRUE(place.contains(x, y)) << "movement " << movement << " lit at " << x << "," << y;
      }
    }
    EXPECT_GT(lit, 100) << movement;
    Restart();
  }
}

TEST_F(Display, TheSaverWindowFollowsTheScreenWhenItChangesSize) {
  Settings("String=2010\n");
  StartSaver();
  host->ResizeScreen(320, 200);
  Pump();
  RECT client{};
  GetClientRect(g_Saver.state.saverWindow, &client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 200);
  Tick(5);
  const BITMAP info = BitmapInfo(g_Saver.TextBitmap);
  EXPECT_LE(g_Saver.animation.x + info.bmWidth, 320);  // "Bouncing" pulled it inside
  EXPECT_LE(g_Saver.animation.y + info.bmHeight, 200);
  host->ResizeScreen(1024, 768);
  Pump();
  GetClientRect(g_Saver.state.saverWindow, &client);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(host->Screen().pixel(1000, 700), 0u);
}

TEST_F(Display, EraseBackgroundPaintsBlackAndAnswersZero) {
  StartSaver();
  HDC dc = GetDC(g_Saver.state.saverWindow);
  RECT all{0, 0, 640, 480};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(SendMessage(g_Saver.state.saverWindow, WM_ERASEBKGND, dc, 0), 0);
  ReleaseDC(g_Saver.state.saverWindow, dc);
  EXPECT_EQ(host->Screen().pixel(5, 5), 0u);
}

// ---- Ctrl and the companion program ------------------------------------------

// A private runtime directory, so that only this test's companion is found.
class Companion : public Display {
 protected:
  void SetUp() override {
    Display::SetUp();
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) savedRuntime_ = old;
    setenv("XDG_RUNTIME_DIR", windir.dir().c_str(), 1);
  }
  void TearDown() override {
    Stop();
    if (savedRuntime_.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
    }
    Display::TearDown();
  }

  // Starts the stand-in companion, logging to `log`; returns when it can be found.
  void Start(const std::string& log) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      execl(STROLLA2_COMPANION, STROLLA2_COMPANION, "--log", log.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    char ready[6] = {};
    ASSERT_EQ(read(out[0], ready, 5), 5);
    close(out[0]);
    ASSERT_STREQ(ready, "ready");
  }
  void Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  void Key(const char* line) {
    std::string error;
    ASSERT_TRUE(host->RunLine(line, error)) << error;
    Pump();
  }

 private:
  std::string savedRuntime_;
  pid_t pid_ = 0;
};

TEST_F(Companion, ControlGoesToTheCompanionOncePerKeyDownAndTheSaverStays) {
  Start(windir.Path("companion.log"));
  StartSaver();
  Key("keydown Control");
  Key("keydown Control");  // the keyboard's repeat while Ctrl is held
  Key("keyup Control");
  EXPECT_EQ(g_Saver.state.wakeInProgress, 0);
  EXPECT_TRUE(IsWindow(g_Saver.state.saverWindow));
  Stop();
  EXPECT_EQ(windir.Read("companion.log"), "message=273 wParam=1000 lParam=0\nmessage=273 wParam=1000 lParam=0\n");
}

TEST_F(Companion, ACompanionThatDiedIsNotFound) {
  Start(windir.Path("companion.log"));
  StartSaver();
  Key("keydown Control");
  EXPECT_EQ(g_Saver.state.wakeInProgress, 0);
  Stop(SIGKILL);  // leaves its socket behind
  Key("keydown Control");
  EXPECT_NE(g_Saver.state.wakeInProgress, 0);
}

TEST_F(Companion, WithoutTheCompanionControlWakesTheSaver) {
  StartSaver();
  Key("keydown Control");
  EXPECT_NE(g_Saver.state.wakeInProgress, 0);
}

}  // namespace

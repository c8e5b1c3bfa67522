// The saver's text in every script: read from control.ini in UTF-8, shaped,
// measured and drawn into TextBitmap as the font engine draws it (the text
// suite shows that the engine draws these texts with no missing glyph).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/text_display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_access.h"
#include "platform/kernel/kernel.h"
#include "platform/text/font_engine.h"
#include "platform/user/user.h"
#include "settings/settings.h"
#include "shell/saver_window.h"
#include "shell/shell.h"
#include "state/saver_state.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class SaverScripts : public HeadlessFixture {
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

  strolla2_test::TempWindir windir;
};

platform::Rect Ink(const platform::Surface& s) {
  platform::Rect r;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) != 0) r = platform::Union(r, platform::Rect{x, y, x + 1, y + 1});
  return r;
}

TEST_F(SaverScripts, EachTextIsDrawnWholeInsideItsMeasure) {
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
    windir.Write(std::string("[ScreenSaver.strolla2]\nFont=Arial\nAttr=-28 0 0 0 400 0 0 0 0 3 2 1 34 255 255 255\n"
                             "String=2010\nMaxStrings=1\nString0=") +
                 text + "\n");
    ASSERT_EQ(CreateSaverWindow(platform::kModuleInstance, 0), 1);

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

    const platform::Rect ink = Ink(drawn);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 1);
    EXPECT_LE(ink.left, 2 + height / 5);
    EXPECT_GE(ink.right, 2 + width - height / 5);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.bottom, 2 + height + height / 10);

    DestroyWindow(g_Saver.state.saverWindow);
    UnregisterClass("WindowsScreenSaverClass", platform::kModuleInstance);
    ResetSaver();
  }
}

}  // namespace

// Text beyond the Latin faces: shaped, in visual order, and drawn from the
// faces fontconfig falls back on (the test command installs DejaVu, Lohit
// Devanagari, WenQuanYi Micro Hei and Noto Color Emoji).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/freetype_font.h"
#include "platform/text/text_layout.h"

namespace {

using platform::Rect;
using platform::Surface;
using platform::text::FontSpec;
using platform::text::FreeTypeFont;

constexpr std::uint32_t kBlack = 0x000000;

std::shared_ptr<const FreeTypeFont> Open(const std::string& face, int height, int weight = 400, bool italic = false) {
  FontSpec spec;
  spec.face = face;
  spec.height = height;
  spec.weight = weight;
  spec.italic = italic;
  auto font = std::dynamic_pointer_cast<const FreeTypeFont>(platform::text::OpenFont(spec));
  EXPECT_NE(font, nullptr) << face;
  return font;
}

Rect Ink(const Surface& s, std::uint32_t background) {
  Rect r;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.pixel(x, y) != background) r = platform::Union(r, Rect{x, y, x + 1, y + 1});
  return r;
}

std::vector<unsigned> Glyphs(const FreeTypeFont& font, std::string_view text) {
  std::vector<unsigned> out;
  for (const auto& g : font.Shaped(text)) out.push_back(g.index);
  return out;
}

struct ScriptText {
  const char* name;
  const char* text;
};

constexpr ScriptText kScripts[] = {
    {"Cyrillic", "Привет, мир"},
    {"Polish", "Zażółć gęślą jaźń"},
    {"Greek", "Καλημέρα κόσμε"},
    {"Chinese", "你好世界"},
    {"Japanese", "こんにちは、世界"},
    {"Korean", "안녕하세요"},
    {"emoji", "Emoji 🙂🎉 end"},
    {"Arabic", "مرحبا بالعالم"},
    {"Hebrew", "שלום עולם"},
    {"Devanagari", "नमस्ते दुनिया"},
    {"combining marks", "e\u0301 a\u0308 n\u0303 s\u0323\u0307 x\u0302\u0323"},
    {"ZWJ sequence", "👨\u200D👩\u200D👧"},
    {"flags", "🇵🇱🇯🇵"},
    {"keycap", "1\uFE0F\u20E3"},
    {"mixed directions", "Hello שלום 123 world"},
    {"Windows-1252", "Caf\xE9 cr\xE8me \x96 \x93quotes\x94 \x80"},
};

TEST(Shaping, EveryScriptDrawsWithoutMissingGlyphsInsideItsMeasure) {
  struct Style {
    const char* face;
    int height;
    int weight;
    bool italic;
  };
  for (const Style& style : {Style{"Arial", -19, 400, false}, Style{"Times New Roman", -32, 700, true},
                             Style{"Courier New", 14, 400, false}}) {
    auto font = Open(style.face, style.height, style.weight, style.italic);
    ASSERT_NE(font, nullptr);
    const int height = font->Metrics().height;
    for (const ScriptText& script : kScripts) {
      SCOPED_TRACE(std::string(style.face) + ", " + script.name);
      for (const auto& g : font->Shaped(script.text)) EXPECT_NE(g.index, 0u) << g.family << " at " << g.x;
      const int width = font->MeasureWidth(script.text);
      const int x = 10;
      const int y = 6;
      Surface s(width + 40, height + 12, kBlack);
      font->Draw(s, x, y, script.text, 0xFFFFFF, std::nullopt, s.bounds());
      const Rect ink = Ink(s, kBlack);
      ASSERT_FALSE(ink.empty());
      const int lean = style.italic ? font->Metrics().ascent / 5 : 0;
      EXPECT_GE(ink.left, x - 1 - lean / 2);
      // A letter's side bearing is all that lies between the pen and the ink.
      EXPECT_LE(ink.left, x + height / 5);
      EXPECT_LE(ink.right, x + width + 1 + lean);
      EXPECT_GE(ink.right, x + width - height / 5);
      EXPECT_GE(ink.top, y);
      // The cell is the Latin face's: a fallback face is fitted to its
      // height, and only the marks and tails below the line of scripts
      // that reach deeper (Arabic, Devanagari) may hang a little below it.
      EXPECT_LE(ink.bottom, y + height + height / 10);
    }
  }
}

TEST(Shaping, LettersJoinAndConjunctsForm) {
  auto font = Open("Arial", -24);
  ASSERT_NE(font, nullptr);
  // Three behs joined: final, medial and initial forms (left to right), each
  // unlike the letter alone.
  const auto alone = Glyphs(*font, "ب");
  const auto joined = Glyphs(*font, "ببب");
  ASSERT_EQ(alone.size(), 1u);
  ASSERT_EQ(joined.size(), 3u);
  for (unsigned g : joined) EXPECT_NE(g, alone[0]);
  EXPECT_NE(joined[0], joined[1]);
  EXPECT_NE(joined[1], joined[2]);
  EXPECT_NE(joined[0], joined[2]);
  // Lam and alef become their ligature.
  EXPECT_EQ(Glyphs(*font, "لا").size(), 1u);
  // Ka, virama, ssa: the conjunct kssa, one glyph with no virama shown.
  EXPECT_EQ(Glyphs(*font, "क्ष").size(), 1u);
  // A Latin face keeps the platform's metrics: no ligatures, no kerning.
  EXPECT_EQ(Glyphs(*font, "fi").size(), 2u);
  EXPECT_EQ(Glyphs(*font, "ffl").size(), 3u);
  EXPECT_EQ(font->MeasureWidth("AVAV"), 2 * font->MeasureWidth("AV"));
}

TEST(Shaping, RightToLeftRunsAreLaidOutInVisualOrder) {
  auto font = Open("Arial", -19);
  ASSERT_NE(font, nullptr);
  // Each text against the characters it shows, left to right.
  struct Case {
    const char* logical;
    const char* visual;
  };
  const Case cases[] = {
      {"אבג", "גבא"},   {"abc אבג def", "abc גבא def"}, {"אבג abc", "abc גבא"}, {"שלום 123", "123 םולש"},
      {"(אב)", "(בא)"},  // brackets mirror in a right-to-left run
  };
  for (const Case& c : cases) {
    // The visual strings would be reordered too: take them character by character.
    std::vector<unsigned> expected;
    std::string_view v(c.visual);
    for (std::size_t i = 0; i < v.size();) {
      std::size_t n = 1;
      while (i + n < v.size() && (static_cast<unsigned char>(v[i + n]) & 0xC0) == 0x80) ++n;
      const auto one = Glyphs(*font, v.substr(i, n));
      expected.insert(expected.end(), one.begin(), one.end());
      i += n;
    }
    EXPECT_EQ(Glyphs(*font, c.logical), expected) << c.logical;
  }
}

TEST(Shaping, TheCaretStandsAtTheLeadingEdgeOfEachCharacter) {
  auto font = Open("Arial", -19);
  ASSERT_NE(font, nullptr);
  const auto width = [&](std::string_view s) { return font->MeasureWidth(s); };
  // Left to right the caret before a byte is the width of what comes
  // before it; inside a character it stays at the character's start.
  for (std::string_view text : {"Zażółć gęślą", "Привет", "e\u0301tude"}) {
    const std::vector<int> stops = font->CaretStops(text);
    ASSERT_EQ(stops.size(), text.size() + 1);
    int last = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      const bool starts = i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
      if (starts && !(i > 0 && text.substr(i).starts_with("\u0301"))) last = width(text.substr(0, i));
      EXPECT_EQ(stops[i], last) << text << " at " << i;
    }
  }
  // Right to left the first character's caret is at the right end, the
  // text's end at the left.
  const std::string hebrew = "אבג";
  const auto h = font->CaretStops(hebrew);
  EXPECT_EQ(h[0], width(hebrew));
  EXPECT_EQ(h[2], width(hebrew) - width("א"));
  EXPECT_EQ(h[6], 0);
  // Mixed: after the Latin run the caret enters the Hebrew run at its
  // right; the text's end is that run's left edge.
  const std::string mixed = "ab אב";
  const auto m = font->CaretStops(mixed);
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[1], width("a"));
  EXPECT_EQ(m[3], width(mixed));
  EXPECT_EQ(m[mixed.size()], width("ab "));
  // Lam and alef are one glyph: the caret between them falls inside it.
  const auto l = font->CaretStops("لا");
  EXPECT_EQ(l[0], width("لا"));
  EXPECT_GT(l[2], 0);
  EXPECT_LT(l[2], width("لا"));
  EXPECT_EQ(l[4], 0);
}

TEST(Shaping, MissingCharactersComeFromFallbackFaces) {
  auto font = Open("Arial", -24);
  ASSERT_NE(font, nullptr);
  const std::string own = font->Metrics().faceName;
  const auto faceOf = [&](std::string_view text) { return font->Shaped(text).at(0); };
  EXPECT_EQ(faceOf("a").family, own);
  for (const char* text : {"你", "ह", "ب", "ש", "안"}) {
    const auto g = faceOf(text);
    EXPECT_NE(g.family, own) << text;
    EXPECT_FALSE(g.colour) << text;
  }
  // Emoji in colour, a ZWJ sequence and a flag as one picture each; a
  // character with a text form stays with the text unless U+FE0F asks.
  for (const char* text : {"🙂", "👨\u200D👩\u200D👧", "🇵🇱", "\u263A\uFE0F"}) {
    const auto glyphs = font->Shaped(text);
    ASSERT_EQ(glyphs.size(), 1u) << text;
    EXPECT_TRUE(glyphs[0].colour) << text;
  }
  EXPECT_EQ(faceOf("\u263A").family, own);
  EXPECT_FALSE(faceOf("\u263A").colour);
  // A letter and an accent the face has composed draw from the face itself.
  EXPECT_EQ(Glyphs(*font, "e\u0301"), Glyphs(*font, "\xC3\xA9"));
}

TEST(Shaping, ColourEmojiKeepTheirColoursAndFitTheLine) {
  auto font = Open("Arial", -24);
  ASSERT_NE(font, nullptr);
  const int height = font->Metrics().height;
  const int width = font->MeasureWidth("🙂");
  Surface s(width + 20, height + 20, kBlack);
  font->Draw(s, 10, 10, "🙂", 0xFFFFFF, std::nullopt, s.bounds());
  bool coloured = false;
  for (auto p : s.pixels()) coloured = coloured || ((p >> 16) & 0xFF) != (p & 0xFF);
  EXPECT_TRUE(coloured);  // white text, yet yellow ink
  const Rect ink = Ink(s, kBlack);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + height);
  EXPECT_GE(ink.height(), height * 3 / 4);
  EXPECT_NEAR(width, height, height / 4);
}

TEST(Shaping, BytesThatAreNotUtf8ReadAsWindows1252) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"Caf\xC3\xA9 \xE2\x82\xAC", u"Café €"},
      {"Caf\xE9 \x80", u"Café €"},            // Windows-1252 bytes
      {"\xC0\xAF", u"À¯"},                    // an overlong '/'
      {"\xE2\x82", u"â‚"},                    // a sequence cut short
      {"\xED\xA0\x80", u"í\u00A0€"},          // a surrogate
      {"\xF4\x90\x80\x80", u"ô\u0090€€"},     // past U+10FFFF (0x90 is a hole: a C1 control)
      {"\xF0\x9F\x99\x82!", u"\U0001F642!"},  // four bytes, outside the basic plane
      {"\x81\x8D", u"\u0081\u008D"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::text::DecodeText(c.bytes), c.text) << c.bytes;
}

TEST(Shaping, ATextIsLaidOutOnceWhileItIsAmongTheLatest) {
  auto font = Open("Arial", -21);
  ASSERT_NE(font, nullptr);
  const std::size_t before = font->LayoutsMade();
  Surface s(400, 40, kBlack);
  for (int i = 0; i < 3; ++i) {
    font->MeasureWidth("Привет 你好 🙂");
    font->Draw(s, 0, 0, "Привет 你好 🙂", 0xFFFFFF, std::nullopt, s.bounds());
  }
  EXPECT_EQ(font->LayoutsMade(), before + 1);
  font->MeasureWidth("something else");
  EXPECT_EQ(font->LayoutsMade(), before + 2);
}

}  // namespace

// Fonts and text: opening faces for font objects (with a small cache, so that
// re-creating the same LOGFONT costs nothing), metrics, DrawText and TextOut.
#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/unicode.h"
#include "platform/gdi/font_source.h"
#include "platform/gdi/gdi_state.h"

namespace platform::gdi {
namespace {

using FontPtr = std::shared_ptr<const text::Font>;

internal::FontSource EngineSource() { return {text::OpenFont, text::SystemFont}; }

// A list of the faces used most recently, searched from the front. ResetFonts replaces it whole,
// which also brings back the engine as the source.
struct FontCache {
  static constexpr std::size_t kSize = 16;
  internal::FontSource source = EngineSource();
  std::list<std::pair<text::FontSpec, FontPtr>> recent;  // most recent first
};

FontCache& Cache() {
  static FontCache* cache = new FontCache;  // outlives the engine's statics, see the handle table
  return *cache;
}

// Holds references into the spec, so compare the result while both specs are alive. A field left
// out here would let two specs that differ in it share one face.
auto Key(const text::FontSpec& s) {
  return std::tie(s.face, s.height, s.width, s.weight, s.italic, s.underline, s.strikeOut, s.pitchAndFamily);
}

// A hit moves its entry to the front. A failed open is cached as null too, so the same spec is not
// tried again until its entry drops out or the source changes.
FontPtr OpenCached(const text::FontSpec& spec) {
  FontCache& c = Cache();
  for (auto it = c.recent.begin(); it != c.recent.end(); ++it) {
    if (Key(it->first) == Key(spec)) {
      c.recent.splice(c.recent.begin(), c.recent, it);
      return it->second;
    }
  }
  FontPtr font = c.source.open ? c.source.open(spec) : nullptr;
  c.recent.emplace_front(spec, font);
  // The seventeenth entry pushes out the oldest. Font objects that already opened that face keep
  // it alive through their own shared pointers.
  if (c.recent.size() > FontCache::kSize) c.recent.pop_back();
  return font;
}

FontPtr SystemFace() {
  FontCache& c = Cache();
  return c.source.system ? c.source.system() : nullptr;
}

text::FontSpec SpecOf(const LOGFONT& lf) {
  text::FontSpec spec;
  // The length is bounded, so a name without a terminator is read no further than the array.
  spec.face.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  spec.height = lf.lfHeight;
  spec.width = lf.lfWidth;
  spec.weight = lf.lfWeight;
  spec.italic = lf.lfItalic != 0;
  spec.underline = lf.lfUnderline != 0;
  spec.strikeOut = lf.lfStrikeOut != 0;
  spec.pitchAndFamily = lf.lfPitchAndFamily;
  return spec;
}

// Saturates instead of wrapping: 40000 becomes 32767.
std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// What DrawText lays out: one line and the characters of it that a '&'
// prefix underlines.
struct Line {
  std::string text;
  // Byte offsets into `text`, not into the string the prefixes were taken from.
  std::vector<std::size_t> underlined;
};

// Pads with at least one space up to the next multiple of 8 bytes of output: "ab" and a tab gives
// 6 spaces, while a tab when 8 bytes are already out gives 8.
std::string ExpandTabs(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != '\t') {
      out += c;
      continue;
    }
    do out += ' ';
    while (out.size() % 8 != 0);
  }
  return out;
}

// '&x' underlines x, '&&' stands for '&'; a '&' at the very end is dropped.
Line StripPrefixes(std::string_view s) {
  Line line;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      line.text += s[i];
      continue;
    }
    if (++i >= s.size()) break;
    // The offset is taken before the character is added, so it points at that character. "&File &&
    // E&xit" becomes "File & Exit" with offsets 0 and 8.
    if (s[i] != '&') line.underlined.push_back(line.text.size());
    line.text += s[i];
  }
  return line;
}

// Cuts out [begin, end) and shifts the underlines to match: an underline at 5 in a slice that
// begins at 5 ends up at 0.
Line Slice(const Line& from, std::size_t begin, std::size_t end) {
  Line out;
  out.text = from.text.substr(begin, end - begin);
  for (std::size_t u : from.underlined) {
    if (u >= begin && u < end) out.underlined.push_back(u - begin);
  }
  return out;
}

std::vector<Line> SplitLines(const Line& all) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // Runs one step past the last character to emit the final line. Empty text therefore gives one
  // empty line, and "a\n" gives "a" and an empty line.
  for (std::size_t i = 0; i <= all.text.size(); ++i) {
    if (i < all.text.size() && all.text[i] != '\r' && all.text[i] != '\n') continue;
    lines.push_back(Slice(all, start, i));
    // CR LF counts as one break; without this skip it would add an empty line.
    if (i + 1 < all.text.size() && all.text[i] == '\r' && all.text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

// Breaks `line` at spaces so that each piece fits `width`; a word wider than
// that keeps a line of its own.
void WrapLine(const Line& line, int width, const text::Font& font, std::vector<Line>& out) {
  const std::string& t = line.text;
  std::size_t start = 0;
  while (start < t.size()) {
    std::size_t end = start;
    std::size_t fit = std::string::npos;  // end of the longest piece that fits
    while (end < t.size()) {
      // Searching from end + 1 steps over the space that ended the last piece, so each round
      // reaches further.
      std::size_t next = t.find(' ', end + 1);
      if (next == std::string::npos) next = t.size();
      // The first piece is accepted even when too wide, which guarantees progress. With one unit
      // per character and width 5, "aa bb cc" tries "aa", "aa bb" and "aa bb cc", then breaks with
      // fit at 5.
      if (font.MeasureWidth(std::string_view(t).substr(start, next - start)) > width && fit != std::string::npos) break;
      fit = next;
      end = next;
    }
    out.push_back(Slice(line, start, fit));
    // The spaces at the break are skipped next, so they belong to neither line.
    start = fit;
    while (start < t.size() && t[start] == ' ') ++start;
  }
  // An empty line never enters the loop but must still take up its height.
  if (t.empty()) out.push_back(line);
}

}  // namespace

// Opens the face on first use and remembers the outcome in the font object, a null one included. A
// DC whose font handle names no live font gets the system face.
FontPtr FontOf(const DcObject& dc) {
  Object* o = Find(dc.state.font, Kind::Font);
  if (o == nullptr) return SystemFace();
  FontObject& f = *o->font;
  if (!f.opened) {
    bool system = f.stockIndex == SYSTEM_FONT || f.stockIndex == DEVICE_DEFAULT_FONT;
    f.font = system ? SystemFace() : OpenCached(SpecOf(f.logFont));
    f.opened = true;
  }
  return f.font;
}

void ResetFonts() { Cache() = FontCache{}; }

}  // namespace platform::gdi

namespace platform::internal {
// Both the cache and the font objects hold faces from the old source, so both have to be cleared.
void SetFontSource(FontSource source) {
  gdi::Cache().source = std::move(source);
  gdi::Cache().recent.clear();
  gdi::ForgetOpenedFonts();
}
}  // namespace platform::internal

using namespace platform::gdi;
using platform::Rect;

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || metrics == nullptr) return FALSE;
  FontPtr font = FontOf(*dc);
  TEXTMETRIC tm;
  if (font != nullptr) {
    const platform::text::FontMetrics& m = font->Metrics();
    tm.tmHeight = Clamp16(m.height);
    tm.tmAscent = Clamp16(m.ascent);
    tm.tmDescent = Clamp16(m.descent);
    tm.tmInternalLeading = Clamp16(m.internalLeading);
    tm.tmExternalLeading = Clamp16(m.externalLeading);
    tm.tmAveCharWidth = Clamp16(m.aveCharWidth);
    tm.tmMaxCharWidth = Clamp16(m.maxCharWidth);
    tm.tmWeight = Clamp16(m.weight);
    tm.tmItalic = m.italic ? 1 : 0;
    tm.tmUnderlined = m.underlined ? 1 : 0;
    tm.tmStruckOut = m.struckOut ? 1 : 0;
    tm.tmPitchAndFamily = m.pitchAndFamily;
  }
  // These values do not depend on the face and are filled in even when there is no font.
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?' - 0x20;  // relative to the first character
  tm.tmBreakChar = ' ' - 0x20;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  *metrics = tm;
  return TRUE;
}

// Expands and strips the text, breaks it into lines, then either measures or draws them. The
// result is the height of all lines, even when there is no font or target to draw with.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || text == nullptr || rect == nullptr) return 0;
  std::string_view source(text, count < 0 ? std::strlen(text) : static_cast<std::size_t>(count));
  std::string expanded = (format & DT_EXPANDTABS) != 0 ? ExpandTabs(source) : std::string(source);
  // Tabs are expanded before this step, so the underline offsets fit the final text.
  Line all = (format & DT_NOPREFIX) != 0 ? Line{expanded, {}} : StripPrefixes(expanded);

  FontPtr font = FontOf(*dc);
  const int lineHeight = font != nullptr ? font->Metrics().height : 0;
  auto width = [&](std::string_view s) { return font != nullptr ? font->MeasureWidth(s) : 0; };

  const Rect box = platform::ToRect(*rect);
  std::vector<Line> lines;
  // A single line is not split, whatever breaks it contains, and DT_WORDBREAK has no effect on it.
  if ((format & DT_SINGLELINE) != 0) {
    lines.push_back(all);
  } else {
    for (const Line& hard : SplitLines(all)) {
      if ((format & DT_WORDBREAK) != 0 && font != nullptr) {
        WrapLine(hard, box.width(), *font, lines);
      } else {
        lines.push_back(hard);
      }
    }
  }
  const int height = lineHeight * static_cast<int>(lines.size());

  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, width(l.text));
    // Left and top stay as given: with left at 10 and a widest line of 50, right becomes 60.
    rect->right = Clamp16(box.left + widest);
    rect->bottom = Clamp16(box.top + height);
    return height;
  }

  Target target;
  if (font == nullptr || !ResolveTarget(*dc, target)) return height;
  int top = box.top;
  // For a box 20 high and a line of 16, the text starts 2 below the top. The next test overwrites
  // this, so DT_BOTTOM wins when both flags are set.
  if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) top = box.top + (box.height() - lineHeight) / 2;
  if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0) top = box.bottom - lineHeight;
  Rect clip = target.clip;
  // The box is in DC coordinates and is shifted by the target's origin before it is intersected
  // with the target's clip.
  if ((format & DT_NOCLIP) == 0) clip = Intersect(clip, Offset(box, target.originX, target.originY));

  const std::uint32_t ink = platform::PixelFromColor(dc->state.textColor);
  std::optional<std::uint32_t> paper;
  if (dc->state.bkMode == OPAQUE) paper = platform::PixelFromColor(dc->state.bkColor);
  // Just below the baseline but kept inside the line: ascent 13 and height 14 give 13, not 14.
  const int underlineY = std::min(font->Metrics().ascent + 1, lineHeight - 1);
  for (const Line& l : lines) {
    int w = width(l.text);
    int left = box.left;
    // A line wider than the box gets a negative offset and sticks out on both sides, where the
    // clip cuts it unless DT_NOCLIP is set.
    if ((format & DT_CENTER) != 0) left = box.left + (box.width() - w) / 2;
    if ((format & DT_RIGHT) != 0) left = box.right - w;
    const int x = left + target.originX;
    const int y = top + target.originY;
    font->Draw(*target.surface, x, y, l.text, ink, paper, clip);
    for (std::size_t u : l.underlined) {
      int ux = x + width(std::string_view(l.text).substr(0, u));
      // Measures up to the next character rather than one byte, so a character of several bytes is
      // underlined whole.
      int uw = width(std::string_view(l.text).substr(u, platform::NextCharacter(l.text, u) - u));
      target.surface->Fill({ux, y + underlineY, ux + uw, y + underlineY + 1}, ink, clip);
    }
    top += lineHeight;
  }
  return height;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || text == nullptr || count < 0) return FALSE;
  FontPtr font = FontOf(*dc);
  Target target;
  // Having nothing to draw with still counts as success; only bad arguments give FALSE.
  if (font == nullptr || !ResolveTarget(*dc, target)) return TRUE;
  std::optional<std::uint32_t> paper;
  if (dc->state.bkMode == OPAQUE) paper = platform::PixelFromColor(dc->state.bkColor);
  font->Draw(*target.surface, x + target.originX, y + target.originY,
             std::string_view(text, static_cast<std::size_t>(count)), platform::PixelFromColor(dc->state.textColor),
             paper, target.clip);
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || text == nullptr || count < 0) return 0;
  FontPtr font = FontOf(*dc);
  if (font == nullptr) return 0;
  int w = std::clamp(font->MeasureWidth(std::string_view(text, static_cast<std::size_t>(count))), 0, 0xFFFF);
  int h = std::clamp(font->Metrics().height, 0, 0xFFFF);
  // Width in the low word, height in the high word: 50 by 16 gives 0x00100032.
  return static_cast<DWORD>(w) | (static_cast<DWORD>(h) << 16);
}

// `stops` needs room for count + 1 entries, one before each byte position and one for the end;
// without a font they are all set to 0.
BOOL GetTextCaretStops(HDC hdc, LPCSTR text, int count, int* stops) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || text == nullptr || count < 0 || stops == nullptr) return FALSE;
  FontPtr font = FontOf(*dc);
  if (font == nullptr) {
    std::fill(stops, stops + count + 1, 0);
    return TRUE;
  }
  const std::vector<int> xs = font->CaretStops(std::string_view(text, static_cast<std::size_t>(count)));
  std::copy(xs.begin(), xs.end(), stops);
  return TRUE;
}

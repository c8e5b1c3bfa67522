/*
 * Turns a line of bytes into glyphs placed at pixel positions, and maps such a layout back to a
 * caret position for each byte. LayOut decodes to UTF-16, marks cluster starts, takes the
 * direction runs in visual order, splits each by script and face, and shapes the pieces with one
 * pen that runs through them all. SplitRun and CaretStops both read clusterStart_, so
 * ClusterBounds must have run on the same text first. The ICU objects, the HarfBuzz buffer and
 * clusterStart_ are reused from call to call, so one LayoutTools can serve only one call at a
 * time.
 */
#include "platform/text/text_layout.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <climits>

#include "platform/base/unicode.h"

namespace platform::text {

namespace {

int Px(int v26) { return (v26 + 32) >> 6; }

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // 0xD7C0 is 0xD800 less 0x10000 >> 10, which saves a subtraction. U+1F600 gives 0xD7C0 + 0x7D
    // = 0xD83D, then 0xDE00.
    out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
  }
}

bool Neutral(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// The scripts whose text an 8-bit platform's code pages drew.
bool PlatformScript(hb_script_t script) {
  // Neutral scripts count, so that a run of only digits or punctuation keeps the platform's
  // advances too.
  return Neutral(script) || script == HB_SCRIPT_LATIN || script == HB_SCRIPT_GREEK || script == HB_SCRIPT_CYRILLIC;
}

// The value 0 turns each feature off over the whole buffer, since HarfBuzz applies these by
// default.
constexpr hb_feature_t kPlatformFeatures[] = {
    {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

}  // namespace

std::u16string DecodeText(std::string_view bytes) {
  std::u16string out;
  // UTF-16 needs no more units than the text has bytes, so this one allocation is enough.
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) AppendUtf16(out, NextCodePoint(bytes, i));
  return out;
}

LayoutTools::LayoutTools() {
  UErrorCode status = U_ZERO_ERROR;
  bidi_ = ubidi_open();
  clusters_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
  // A null iterator is a working state: ClusterBounds then falls back to single characters.
  if (U_FAILURE(status)) clusters_ = nullptr;
  buffer_ = hb_buffer_create();
}

LayoutTools::~LayoutTools() {
  hb_buffer_destroy(buffer_);
  if (clusters_ != nullptr) ubrk_close(clusters_);
  if (bidi_ != nullptr) ubidi_close(bidi_);
}

void LayoutTools::DirectionRuns(const std::u16string& text, std::vector<Run>& out) {
  const auto length = static_cast<int>(text.size());
  UErrorCode status = U_ZERO_ERROR;
  // The first strong character sets the paragraph's direction, left to right if there is none.
  if (bidi_ != nullptr) ubidi_setPara(bidi_, text.data(), length, UBIDI_DEFAULT_LTR, nullptr, &status);
  if (bidi_ == nullptr || U_FAILURE(status) || ubidi_getDirection(bidi_) == UBIDI_LTR) {
    out.push_back({0, length, false});
    return;
  }
  const int runs = ubidi_countRuns(bidi_, &status);
  if (U_FAILURE(status)) {
    out.push_back({0, length, false});
    return;
  }
  // Runs come in visual order but carry logical offsets. For three Hebrew letters, a space and
  // "abc", the first run is [4, 7) left to right and the second [0, 4) right to left.
  for (int i = 0; i < runs; ++i) {
    int start = 0;
    int count = 0;
    const UBiDiDirection direction = ubidi_getVisualRun(bidi_, i, &start, &count);
    out.push_back({start, start + count, direction == UBIDI_RTL});
  }
}

void LayoutTools::ClusterBounds(const std::u16string& text) {
  const auto length = static_cast<int>(text.size());
  // One entry more than the text has units, so that the end of the text can be looked up as a
  // boundary as well.
  clusterStart_.assign(text.size() + 1, false);
  clusterStart_[text.size()] = true;
  UErrorCode status = U_ZERO_ERROR;
  if (clusters_ != nullptr) ubrk_setText(clusters_, text.data(), length, &status);
  if (clusters_ == nullptr || U_FAILURE(status)) {
    // Without ICU's rules each character stands alone.
    for (int i = 0; i < length; ++i)
      clusterStart_[static_cast<std::size_t>(i)] = !U16_IS_TRAIL(text[static_cast<std::size_t>(i)]);
    return;
  }
  for (int b = ubrk_first(clusters_); b != UBRK_DONE; b = ubrk_next(clusters_))
    clusterStart_[static_cast<std::size_t>(b)] = true;
}

// Cuts one direction run into pieces of a single face and script, a whole cluster at a time. A
// neutral cluster joins the piece before it, and a neutral piece takes the script of what follows:
// "12 ab" in one face becomes one Latin piece.
void LayoutTools::SplitRun(const std::u16string& text, const Run& run, FaceChooser& faces, std::vector<Run>& out) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::u32string cluster;
  // Pieces already in `out` belong to other runs and must not be merged with this one's.
  const std::size_t first = out.size();
  int i = run.start;
  while (i < run.end) {
    const int start = i;
    cluster.clear();
    hb_script_t script = HB_SCRIPT_COMMON;
    do {
      UChar32 c = 0;
      U16_NEXT(text.data(), i, run.end, c);
      cluster.push_back(static_cast<char32_t>(c));
      const hb_script_t s = hb_unicode_script(unicode, static_cast<hb_codepoint_t>(c));
      // The first character with a script of its own decides for the cluster; marks are often
      // INHERITED and do not.
      if (Neutral(script) && !Neutral(s)) script = s;
    } while (i < run.end && !clusterStart_[static_cast<std::size_t>(i)]);
    // The chooser sees the whole cluster, so a base letter and its marks come from one face.
    const int face = faces.FaceFor(cluster);
    if (out.size() > first) {
      Run& last = out.back();
      const bool sameScript = last.script == script || Neutral(script) || Neutral(last.script);
      if (last.face == face && sameScript) {
        if (Neutral(last.script)) last.script = script;
        last.end = i;
        continue;
      }
    }
    out.push_back({start, i, run.rtl, script, face});
  }
}

void LayoutTools::Shape(const std::u16string& text, const Run& run, FaceChooser& faces, int& pen, Layout& out) {
  hb_buffer_clear_contents(buffer_);
  // The whole text goes in, so that letters join across the run's edges.
  hb_buffer_add_utf16(buffer_, reinterpret_cast<const std::uint16_t*>(text.data()), static_cast<int>(text.size()),
                      static_cast<unsigned>(run.start), run.end - run.start);
  hb_buffer_set_direction(buffer_, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, run.script);
  int flags = HB_BUFFER_FLAG_DEFAULT;
  // Only the runs at the text's edges are flagged as its beginning or end; an inner run has
  // neighbours as context.
  if (run.start == 0) flags |= HB_BUFFER_FLAG_BOT;
  if (run.end == static_cast<int>(text.size())) flags |= HB_BUFFER_FLAG_EOT;
  hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(flags));
  const bool platform = faces.KeepsPlatformMetrics(run.face) && PlatformScript(run.script);
  // Shaping asks for advances through SizedFace::GlyphAt, so it also renders the glyphs into that
  // face's cache.
  hb_shape(faces.Face(run.face).hb(), buffer_, platform ? kPlatformFeatures : nullptr,
           platform ? static_cast<unsigned>(std::size(kPlatformFeatures)) : 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &count);
  SizedFace& face = faces.Face(run.face);
  for (unsigned g = 0; g < count; ++g) {
    // After shaping, `codepoint` holds a glyph index, no longer a character.
    unsigned glyph = info[g].codepoint;
    int advance = position[g].x_advance;
    // The platform drew a soft hyphen as the face's glyph for it, where
    // HarfBuzz hides it.
    if (platform && text[info[g].cluster] == u'\u00AD') {
      if (const FT_UInt own = FT_Get_Char_Index(face.ft(), 0xAD); own != 0) {
        glyph = own;
        // The hidden glyph has no advance of its own, so the width is taken from the face's glyph,
        // in 26.6 again.
        advance = face.GlyphAt(own).advance * 64;
      }
    }
    // The advance is the difference of two rounded pens, so rounding errors do not pile up. Three
    // advances of 90 units give 1, 2 and 1 pixels, whose sum 4 is also Px(270). HarfBuzz returns
    // right-to-left glyphs in visual order, so the pen moves rightwards for both directions.
    out.glyphs.push_back({run.face, glyph, Px(pen + position[g].x_offset), Px(position[g].y_offset), Px(pen),
                          Px(pen + advance) - Px(pen), static_cast<int>(info[g].cluster), run.rtl});
    pen += advance;
  }
}

Layout LayoutTools::LayOut(std::string_view bytes, FaceChooser& faces) {
  Layout layout;
  const std::u16string text = DecodeText(bytes);
  if (text.empty()) return layout;
  ClusterBounds(text);
  std::vector<Run> directions;
  DirectionRuns(text, directions);
  std::vector<Run> pieces;
  int pen = 0;  // 26.6
  for (const Run& direction : directions) {
    pieces.clear();
    SplitRun(text, direction, faces, pieces);
    // A right-to-left run's pieces go from its right end leftwards.
    if (direction.rtl) std::reverse(pieces.begin(), pieces.end());
    for (const Run& piece : pieces) Shape(text, piece, faces, pen, layout);
  }
  layout.width = std::max(0, Px(pen));
  return layout;
}

std::vector<int> LayoutTools::CaretStops(std::string_view bytes, const Layout& layout) {
  // The text again in UTF-16, with the byte where each unit's character starts.
  std::u16string text;
  std::vector<std::size_t> byteOf;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t start = i;
    AppendUtf16(text, NextCodePoint(bytes, i));
    // Fills in the start for each unit just added, two of them for a surrogate pair. "é" in UTF-8
    // followed by "a" gives {0, 2}.
    byteOf.resize(text.size(), start);
  }
  // Computed afresh because clusterStart_ may still describe another text laid out since.
  ClusterBounds(text);

  // Each character's span on the line: the glyphs whose cluster lies in it.
  struct Span {
    // The reversed limits mark a span with no glyph. A glyph of zero advance gives left == right,
    // which is not empty.
    int left = INT_MAX;
    int right = INT_MIN;
    bool rtl = false;
    bool empty() const { return left > right; }
  };
  std::vector<int> characterOf(text.size() + 1, 0);  // unit -> character number
  int characters = 0;
  for (std::size_t u = 0; u < text.size(); ++u) {
    if (u > 0 && clusterStart_[u]) ++characters;
    characterOf[u] = characters;
  }
  // Turns the last character's number into a count.
  if (!text.empty()) ++characters;
  std::vector<Span> spans(static_cast<std::size_t>(characters));
  for (const PlacedGlyph& g : layout.glyphs) {
    // Skips clusters outside the text, so that a layout that does not match it cannot index past
    // characterOf.
    if (g.cluster < 0 || static_cast<std::size_t>(g.cluster) >= text.size()) continue;
    Span& span = spans[static_cast<std::size_t>(characterOf[static_cast<std::size_t>(g.cluster)])];
    span.left = std::min(span.left, g.pen);
    span.right = std::max(span.right, g.pen + g.advance);
    span.rtl = g.rtl;
  }
  // Characters a ligature of the ones before them stands for share its
  // span evenly, in their reading order.
  for (std::size_t c = 0; c < spans.size();) {
    std::size_t next = c + 1;
    while (next < spans.size() && spans[next].empty()) ++next;
    const std::size_t shared = next - c;
    if (shared > 1 && !spans[c].empty()) {
      const Span whole = spans[c];
      const int width = whole.right - whole.left;
      for (std::size_t k = 0; k < shared; ++k) {
        // Both edges are computed from the whole width, so the shares meet without gaps. A
        // ligature of three at 20 to 30 gives 20-23, 23-26 and 26-30; right to left the first
        // share is 27-30.
        const int a = whole.left + width * static_cast<int>(k) / static_cast<int>(shared);
        const int b = whole.left + width * static_cast<int>(k + 1) / static_cast<int>(shared);
        Span& part = spans[c + k];
        part.rtl = whole.rtl;
        part.left = whole.rtl ? whole.right - (b - whole.left) : a;
        part.right = whole.rtl ? whole.right - (a - whole.left) : b;
      }
    }
    c = next;
  }

  std::vector<int> stops(bytes.size() + 1, 0);
  const auto leading = [](const Span& s) { return s.empty() ? 0 : s.rtl ? s.right : s.left; };
  // Moves to the last unit whose character starts at or before byte b, so continuation bytes get
  // the stop of their character. `unit` only goes forward, which keeps the loop linear.
  std::size_t unit = 0;
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    while (unit + 1 < byteOf.size() && byteOf[unit + 1] <= b) ++unit;
    stops[b] = leading(spans[static_cast<std::size_t>(characterOf[unit])]);
  }
  if (!spans.empty()) {
    const Span& last = spans.back();
    // For empty text there are no spans, and the single stop stays 0.
    stops[bytes.size()] = last.empty() ? layout.width : last.rtl ? last.left : last.right;
  }
  return stops;
}

}  // namespace platform::text

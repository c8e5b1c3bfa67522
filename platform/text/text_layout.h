// Laying out one line of text: the bytes decoded, split into runs of one
// direction (ICU's bidi algorithm), one script and one face (a face for
// each grapheme cluster), each run shaped by HarfBuzz, and the runs placed
// left to right in visual order.
#pragma once

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/sized_face.h"

namespace platform::text {

// UTF-8, with each byte that does not decode as UTF-8 read as its
// Windows-1252 character, as UTF-16 for ICU and HarfBuzz.
std::u16string DecodeText(std::string_view bytes);

struct PlacedGlyph {
  int face = 0;        // the chooser's number for the face
  unsigned index = 0;  // glyph index in that face
  int x = 0;           // pen position plus offset, pixels from the start of the line
  int y = 0;           // pixels up from the baseline
  int pen = 0;         // the pen position alone, and the advance from it
  int advance = 0;
  int cluster = 0;   // the UTF-16 offset of the first character it stands for
  bool rtl = false;  // laid out right to left
};

struct Layout {
  std::vector<PlacedGlyph> glyphs;
  int width = 0;  // the advance of the whole line, whole pixels
};

// What a layout asks of the font it is for.
class FaceChooser {
 public:
  virtual ~FaceChooser() = default;
  // The face to draw a grapheme cluster with.
  virtual int FaceFor(std::u32string_view cluster) = 0;
  virtual SizedFace& Face(int face) = 0;
  // Whether runs of `face` in the scripts an 8-bit platform drew (Latin,
  // Greek, Cyrillic) keep that platform's metrics: each character its own
  // glyph at its own advance, no kerning and no ligatures.
  virtual bool KeepsPlatformMetrics(int face) const = 0;
};

// The ICU and HarfBuzz objects a layout works with, kept between layouts.
class LayoutTools {
 public:
  LayoutTools();
  ~LayoutTools();
  LayoutTools(const LayoutTools&) = delete;
  LayoutTools& operator=(const LayoutTools&) = delete;

  Layout LayOut(std::string_view text, FaceChooser& faces);
  // The x of the caret before each byte of `text` (text.size() + 1 values)
  // in `layout`, the layout of `text`: the leading edge of the character
  // (grapheme cluster) the byte is in, its left edge in a left-to-right
  // run and its right edge in a right-to-left one; the last value is the
  // caret after the whole text, at the trailing edge of its last character.
  std::vector<int> CaretStops(std::string_view text, const Layout& layout);

 private:
  struct Run {
    int start = 0;  // UTF-16 offsets
    int end = 0;
    bool rtl = false;
    hb_script_t script = HB_SCRIPT_COMMON;
    int face = 0;
  };
  void DirectionRuns(const std::u16string& text, std::vector<Run>& out);
  void ClusterBounds(const std::u16string& text);
  void SplitRun(const std::u16string& text, const Run& run, FaceChooser& faces, std::vector<Run>& out);
  void Shape(const std::u16string& text, const Run& run, FaceChooser& faces, int& pen, Layout& out);

  UBiDi* bidi_ = nullptr;
  UBreakIterator* clusters_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  std::vector<bool> clusterStart_;
};

}  // namespace platform::text

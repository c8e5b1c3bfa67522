// The font list through the GDI: EnumFontFamilies and GetTextFace.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_state.h"
#include "platform/text/font_families.h"

namespace {

using platform::text::FontFamily;
using platform::text::FontStyle;

// Answers font questions from the list of installed families. EnumFontFamilies walks either all
// families or the styles of one, and Report turns each entry into the GDI structures and hands
// them to the callback, whose result decides whether the walk goes on. GetTextFace looks up the
// name of a DC's font in the same list. Names pass through Copy, which cuts them to the buffer and
// always ends them with a zero byte, so the size given must be at least 1.
void Copy(char* out, std::size_t size, const std::string& text) {
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// The style a family is listed with: regular upright when it has one.
const FontStyle& RegularStyle(const FontFamily& family) {
  // Upright 400 scores 0, upright 700 scores 300 and italic 400 scores 1000, so slant normally
  // outweighs weight. The family must have at least one style.
  auto distance = [](const FontStyle& s) { return std::abs(s.weight - 400) + (s.italic ? 1000 : 0); };
  return *std::min_element(family.styles.begin(), family.styles.end(),
                           [&](const FontStyle& a, const FontStyle& b) { return distance(a) < distance(b); });
}

int Report(const FontFamily& family, const FontStyle& style, FONTENUMPROC proc, LPARAM data) {
  // Both structures are locals, so the callback's pointers are good only until it returns.
  ENUMLOGFONT elf;
  LOGFONT& lf = elf.elfLogFont;
  lf.lfWeight = static_cast<std::int16_t>(style.weight);
  lf.lfItalic = style.italic ? 255 : 0;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = family.pitchAndFamily;
  Copy(lf.lfFaceName, LF_FACESIZE, family.name);
  Copy(elf.elfStyle, LF_FACESIZE, style.name);
  Copy(elf.elfFullName, LF_FULLFACESIZE, style.name == "Regular" ? family.name : family.name + " " + style.name);
  NEWTEXTMETRIC tm;
  tm.tmWeight = lf.lfWeight;
  tm.tmItalic = lf.lfItalic;
  tm.tmCharSet = ANSI_CHARSET;
  // The metrics' pitch bit is set for a variable pitch, the other way round from LOGFONT's.
  tm.tmPitchAndFamily = static_cast<BYTE>((family.pitchAndFamily & 0xF0) |
                                          ((family.pitchAndFamily & FIXED_PITCH) != 0 ? 0 : 0x01) | 0x04);
  // Weight 600 and above counts as bold. A bold italic sets both of those bits, and the regular
  // bit is set only when neither applies.
  tm.ntmFlags = (style.italic ? NTM_ITALIC : 0) | (style.weight >= 600 ? NTM_BOLD : 0) |
                (!style.italic && style.weight < 600 ? NTM_REGULAR : 0);
  return proc(&elf, &tm, TRUETYPE_FONTTYPE, data);
}

}  // namespace

int EnumFontFamilies(HDC, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
  if (proc == nullptr) return 0;
  int last = 0;
  if (family == nullptr) {
    // A copy: the callback may ask for a family's styles meanwhile.
    const std::vector<FontFamily> families = platform::text::FontFamilies();
    for (const FontFamily& f : families) {
      // RegularStyle needs a style to choose from, so a family without any is passed over.
      if (f.styles.empty()) continue;
      if ((last = Report(f, RegularStyle(f), proc, data)) == 0) break;
    }
    return last;
  }
  const FontFamily* found = platform::text::FindFontFamily(family);
  if (found == nullptr) return 0;
  // Copied because the callback runs during the loop and may call back into the font list.
  const FontFamily f = *found;
  for (const FontStyle& s : f.styles)
    if ((last = Report(f, s, proc, data)) == 0) break;
  return last;
}

int GetTextFace(HDC hdc, int count, LPSTR face) {
  const platform::gdi::DcObject* dc = platform::gdi::FindDc(hdc);
  if (dc == nullptr || face == nullptr || count <= 0) return 0;
  std::string name;
  if (const platform::gdi::Object* o = platform::gdi::Find(dc->state.font, platform::gdi::Kind::Font))
    name = o->font->logFont.lfFaceName;
  // A name missing from the list gives way to the face of the font actually opened, or to an empty
  // name when no font can be had.
  if (platform::text::FindFontFamily(name) == nullptr) {
    auto font = platform::gdi::FontOf(*dc);
    name = font ? font->Metrics().faceName : std::string();
  } else {
    name = platform::text::FindFontFamily(name)->name;
  }
  Copy(face, static_cast<std::size_t>(count), name);
  // Measured after the cut and without the terminator: "Serif" with a count of 5 is stored as
  // "Seri" and gives 4.
  return static_cast<int>(std::strlen(face));
}

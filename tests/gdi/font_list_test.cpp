// The font list through EnumFontFamilies and GetTextFace, on the faces that
// scripts/deps.sh installs (DejaVu and Liberation).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/cp1252.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/testing.h"

namespace {

// One callback's answer. The names are copied into strings, so they stay readable after the
// enumeration has returned.
struct Seen {
  std::string face;
  std::string style;
  std::string fullName;
  int weight;
  int italic;
  BYTE pitchAndFamily;
  int fontType;
};

// `data` carries the address of the caller's vector. The answer 1 keeps the enumeration going;
// zero would end it.
int Collect(const ENUMLOGFONT* elf, const NEWTEXTMETRIC*, int fontType, LPARAM data) {
  reinterpret_cast<std::vector<Seen>*>(data)->push_back({elf->elfLogFont.lfFaceName, elf->elfStyle, elf->elfFullName,
                                                         elf->elfLogFont.lfWeight, elf->elfLogFont.lfItalic,
                                                         elf->elfLogFont.lfPitchAndFamily, fontType});
  return 1;
}

// A null family lists the families, one entry for each; a name lists the styles of that family.
std::vector<Seen> Enumerate(LPCSTR family) {
  std::vector<Seen> seen;
  HDC dc = GetDC(0);
  EnumFontFamilies(dc, family, Collect, reinterpret_cast<LPARAM>(&seen));
  ReleaseDC(0, dc);
  return seen;
}

// Matches the exact spelling, case included, and answers null if there is none. The pointer goes
// into `seen`, so it holds only while that vector lives unchanged.
const Seen* Named(const std::vector<Seen>& seen, const std::string& face) {
  for (const Seen& s : seen)
    if (s.face == face) return &s;
  return nullptr;
}

struct FontList : ::testing::Test {
  void SetUp() override { platform::testing::ResetLayer(); }
  void TearDown() override { platform::testing::ResetLayer(); }
};

TEST_F(FontList, TheFamiliesSortedWithTheLegacyNamesThatHaveAMetricTwin) {
  std::vector<Seen> all = Enumerate(nullptr);
  ASSERT_FALSE(all.empty());
  // Strictly less, so a family listed twice fails here just as a wrong order does.
  for (std::size_t i = 1; i < all.size(); ++i)
    EXPECT_LT(platform::CompareUpperCp1252(all[i - 1].face, all[i].face), 0) << all[i].face;
  // Installed families, each once, with its regular style.
  const Seen* serif = Named(all, "DejaVu Serif");
  // An ASSERT, not an EXPECT: it ends the test before the null pointer would be read below.
  ASSERT_NE(serif, nullptr);
  EXPECT_EQ(serif->weight, 400);
  EXPECT_EQ(serif->italic, 0);
  EXPECT_EQ(serif->pitchAndFamily, VARIABLE_PITCH | FF_ROMAN);
  EXPECT_EQ(serif->fontType, TRUETYPE_FONTTYPE);
  ASSERT_NE(Named(all, "Liberation Mono"), nullptr);
  EXPECT_EQ(Named(all, "Liberation Mono")->pitchAndFamily, FIXED_PITCH | FF_MODERN);
  // Legacy names that fontconfig gives a face with the same metrics are
  // listed under their own name; the others are not.
  for (const char* legacy : {"Arial", "Times New Roman", "Courier New"})
    EXPECT_NE(Named(all, legacy), nullptr) << legacy;
  EXPECT_EQ(Named(all, "Arial")->pitchAndFamily, VARIABLE_PITCH | FF_SWISS);
  // The counterpart of the loop above: a legacy name that must stay off the list.
  EXPECT_EQ(Named(all, "MS Sans Serif"), nullptr);
}

TEST_F(FontList, AFamilysStylesAndTheirNames) {
  struct Case {
    const char* family;
    std::vector<std::string> styles;
  };
  // The order of the styles counts, as whole vectors are compared. The third case shows that the
  // family is found in any case, the last that an unknown one makes no callback and gives an empty
  // list.
  const Case cases[] = {
      {"DejaVu Serif", {"Regular", "Italic", "Bold", "Bold Italic"}},
      {"Arial", {"Regular", "Italic", "Bold", "Bold Italic"}},  // Liberation Sans's
      {"dejavu serif", {"Regular", "Italic", "Bold", "Bold Italic"}},
      {"No Such Family", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> styles;
    for (const Seen& s : Enumerate(c.family)) styles.push_back(s.style);
    EXPECT_EQ(styles, c.styles) << c.family;
  }
  std::vector<Seen> serif = Enumerate("DejaVu Serif");
  // Guards the fixed indexes below: serif[3] is Bold Italic, the last in the order checked above.
  ASSERT_EQ(serif.size(), 4u);
  EXPECT_EQ(serif[3].weight, 700);
  EXPECT_EQ(serif[3].italic, 255);
  EXPECT_EQ(serif[3].fullName, "DejaVu Serif Bold Italic");
  // The regular face's full name is the family alone, although its style reads "Regular".
  EXPECT_EQ(serif[0].fullName, "DejaVu Serif");
}

// Counts its calls through `data`: the first makes 1 and answers 1, the second makes 2 and answers
// 0.
int StopAtTheSecond(const ENUMLOGFONT*, const NEWTEXTMETRIC*, int, LPARAM data) {
  return ++*reinterpret_cast<int*>(data) < 2 ? 1 : 0;
}

TEST_F(FontList, ACallbackThatAnswersZeroStopsIt) {
  int calls = 0;
  // The enumeration hands back the callback's last answer, here 0, and a count of exactly 2 shows
  // that no third call followed.
  EXPECT_EQ(EnumFontFamilies(0, nullptr, StopAtTheSecond, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 2);
}

TEST_F(FontList, GetTextFaceAnswersListedNamesAsAskedAndOthersWithTheFaceInUse) {
  struct Case {
    const char* asked;
    const char* answered;
  };
  // A listed name comes back in the list's spelling, whatever case was asked; an unlisted one
  // gives the name of the face used in its place.
  const Case cases[] = {{"Arial", "Arial"}, {"dejavu serif", "DejaVu Serif"}, {"Nothing Like It", "DejaVu Sans"}};
  HDC dc = CreateCompatibleDC(0);
  for (const Case& c : cases) {
    LOGFONT lf;
    lf.lfHeight = -16;
    std::strncpy(lf.lfFaceName, c.asked, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    // The length leaves out the terminator: 5 for "Arial".
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), static_cast<int>(std::strlen(c.answered))) << c.asked;
    EXPECT_STREQ(face, c.answered);
    char small[4] = {};
    // Four bytes hold three characters and the terminator, and each answer above is longer, so
    // each is cut to 3.
    EXPECT_EQ(GetTextFace(dc, sizeof small, small), 3);
    // The old font goes back first, since a font should not be deleted while a device context has
    // it selected.
    SelectObject(dc, old);
    DeleteObject(font);
  }
  DeleteDC(dc);
}

}  // namespace

/*
 * Checks writing surfaces to PNG files and reading them back, on real files in a temporary
 * directory. Most tests write, read into a second surface and compare size and pixels. The failure
 * tests look at what stays behind: the directory's entries after a failed write, and the caller's
 * surface after a failed read. Errors come back through a string that has to name the path.
 */
#include "platform/base/png.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

using platform::Rect;
using platform::Surface;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every pixel distinct in each channel so that a swapped channel or a row
// off by one shows.
Surface Pattern(int w, int h) {
  // Pixels are 0xRRGGBB: (1, 2) gives red 8, green 24, blue 9, so 0x081809. Nothing masks the
  // sums, so keep x up to 36 and y up to 23, or a channel spills into its neighbour.
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.row(y)[x] = (static_cast<std::uint32_t>(x * 7 + 1) << 16) | (static_cast<std::uint32_t>(y * 11 + 2) << 8) |
                    static_cast<std::uint32_t>((x + y) * 3);
  return s;
}

TEST(Png, WholeSurfaceRoundTrips) {
  strolla2_test::TempDir dir;
  Surface src = Pattern(13, 9);
  std::string error;
  ASSERT_TRUE(platform::WritePng(src, dir.Path("shot.png"), error)) << error;
  Surface back;
  ASSERT_TRUE(platform::ReadPng(dir.Path("shot.png"), back, error)) << error;
  EXPECT_EQ(back.width(), 13);
  EXPECT_EQ(back.height(), 9);
  EXPECT_EQ(back.pixels(), src.pixels());
  EXPECT_THAT(dir.Entries(), ElementsAre("shot.png"));  // no temporary left behind
}

TEST(Png, AreaIsClippedToTheSurfaceAndWrittenAlone) {
  strolla2_test::TempDir dir;
  Surface src = Pattern(10, 10);
  std::string error;
  // The area is left, top, right, bottom: on a 10 x 10 surface it is cut to 6..10 by 0..4, so the
  // file is 4 x 4 and its first pixel is the source's (6, 0).
  ASSERT_TRUE(platform::WritePng(src, Rect{6, -3, 20, 4}, dir.Path("part.png"), error)) << error;
  Surface back;
  ASSERT_TRUE(platform::ReadPng(dir.Path("part.png"), back, error)) << error;
  ASSERT_EQ(back.width(), 4);
  ASSERT_EQ(back.height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(back.pixel(x, y), src.pixel(x + 6, y)) << x << "," << y;
}

TEST(Png, ReplacesAnExistingFile) {
  strolla2_test::TempDir dir;
  std::string error;
  ASSERT_TRUE(platform::WritePng(Surface(3, 3, 0xFF0000), dir.Path("a.png"), error)) << error;
  ASSERT_TRUE(platform::WritePng(Surface(2, 5, 0x00FF00), dir.Path("a.png"), error)) << error;
  Surface back;
  ASSERT_TRUE(platform::ReadPng(dir.Path("a.png"), back, error)) << error;
  EXPECT_EQ(back.width(), 2);
  // Row 4 exists only in the second picture, so this pixel cannot come from the first.
  EXPECT_EQ(back.pixel(1, 4), 0x00FF00u);
}

TEST(Png, FailuresGiveOneLineAndLeaveNothingBehind) {
  strolla2_test::TempDir dir;
  std::filesystem::create_directory(dir.Path("taken"));
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // writes below meet it.
  std::ofstream(dir.Path("plain")) << "x";
  const Surface src(4, 4);
  struct Case {
    std::string path;
    Rect area;
  };
  const Case cases[] = {
      {dir.Path("missing/shot.png"), src.bounds()},   // no such directory
      {dir.Path("plain/shot.png"), src.bounds()},     // a file where a directory should be
      {dir.Path("taken"), src.bounds()},              // a directory in the way of the rename
      {dir.Path("empty.png"), Rect{10, 10, 20, 20}},  // nothing of the surface to write
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so no message can be left over from the case before.
    std::string error;
    EXPECT_FALSE(platform::WritePng(src, c.area, c.path, error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.path));
    SCOPED_TRACE(error);
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  auto entries = dir.Entries();
  // Sorted so that the comparison does not hang on the order in which the directory is listed.
  std::sort(entries.begin(), entries.end());
  EXPECT_THAT(entries, ElementsAre("plain", "taken"));
}

TEST(Png, ReadingSomethingElseFailsAndKeepsTheSurface) {
  strolla2_test::TempDir dir;
  std::ofstream(dir.Path("bad.png")) << "not a picture";
  Surface out(2, 2, 0x123456);
  std::string error;
  EXPECT_FALSE(platform::ReadPng(dir.Path("bad.png"), out, error));
  EXPECT_THAT(error, HasSubstr("bad.png"));
  // error still holds the message about bad.png, so the next check also shows that a second
  // failure reports its own path.
  EXPECT_FALSE(platform::ReadPng(dir.Path("none.png"), out, error));
  EXPECT_THAT(error, HasSubstr("none.png"));
  EXPECT_EQ(out.width(), 2);
  EXPECT_EQ(out.pixel(1, 1), 0x123456u);
}

}  // namespace

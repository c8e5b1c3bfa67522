#include "platform/png.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace {

using platform::Rect;
using platform::Surface;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every pixel distinct in each channel so that a swapped channel or a row
// off by one shows.
Surface Pattern(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.row(y)[x] = (static_cast<std::uint32_t>(x * 7 + 1) << 16) | (static_cast<std::uint32_t>(y * 11 + 2) << 8) |
                    static_cast<std::uint32_t>((x + y) * 3);
  return s;
}

TEST(Png, WholeSurfaceRoundTrips) {
  TempDir dir;
  Surface src = Pattern(13, 9);
  std::string error;
  ASSERT_TRUE(platform::WritePng(src, dir.File("shot.png"), error)) << error;
  Surface back;
  ASSERT_TRUE(platform::ReadPng(dir.File("shot.png"), back, error)) << error;
  EXPECT_EQ(back.width(), 13);
  EXPECT_EQ(back.height(), 9);
  EXPECT_EQ(back.pixels(), src.pixels());
  EXPECT_THAT(dir.Entries(), ElementsAre("shot.png"));  // no temporary left behind
}

TEST(Png, AreaIsClippedToTheSurfaceAndWrittenAlone) {
  TempDir dir;
  Surface src = Pattern(10, 10);
  std::string error;
  ASSERT_TRUE(platform::WritePng(src, Rect{6, -3, 20, 4}, dir.File("part.png"), error)) << error;
  Surface back;
  ASSERT_TRUE(platform::ReadPng(dir.File("part.png"), back, error)) << error;
  ASSERT_EQ(back.width(), 4);
  ASSERT_EQ(back.height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(back.pixel(x, y), src.pixel(x + 6, y)) << x << "," << y;
}

TEST(Png, ReplacesAnExistingFile) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(platform::WritePng(Surface(3, 3, 0xFF0000), dir.File("a.png"), error)) << error;
  ASSERT_TRUE(platform::WritePng(Surface(2, 5, 0x00FF00), dir.File("a.png"), error)) << error;
  Surface back;
  ASSERT_TRUE(platform::ReadPng(dir.File("a.png"), back, error)) << error;
  EXPECT_EQ(back.width(), 2);
  EXPECT_EQ(back.pixel(1, 4), 0x00FF00u);
}

TEST(Png, FailuresGiveOneLineAndLeaveNothingBehind) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("taken"));
  std::ofstream(dir.File("plain")) << "x";
  const Surface src(4, 4);
  struct Case {
    std::string path;
    Rect area;
  };
  const Case cases[] = {
      {dir.File("missing/shot.png"), src.bounds()},  // no such directory
      {dir.File("plain/shot.png"), src.bounds()},    // a file where a directory should be
      {dir.File("taken"), src.bounds()},             // a directory in the way of the rename
      {dir.File("empty.png"), Rect{10, 10, 20, 20}},  // nothing of the surface to write
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::WritePng(src, c.area, c.path, error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.path));
    SCOPED_TRACE(error);
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  auto entries = dir.Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_THAT(entries, ElementsAre("plain", "taken"));
}

TEST(Png, ReadingSomethingElseFailsAndKeepsTheSurface) {
  TempDir dir;
  std::ofstream(dir.File("bad.png")) << "not a picture";
  Surface out(2, 2, 0x123456);
  std::string error;
  EXPECT_FALSE(platform::ReadPng(dir.File("bad.png"), out, error));
  EXPECT_THAT(error, HasSubstr("bad.png"));
  EXPECT_FALSE(platform::ReadPng(dir.File("none.png"), out, error));
  EXPECT_THAT(error, HasSubstr("none.png"));
  EXPECT_EQ(out.width(), 2);
  EXPECT_EQ(out.pixel(1, 1), 0x123456u);
}

}  // namespace

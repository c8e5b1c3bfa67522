// The built strolla2 with a stored password, woken and unlocked by a
// headless script as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "password/encoding.h"
#include "platform/base/cp1252.h"
#include "platform/base/png.h"
#include "tests/support/run_strolla2.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class UnlockCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    char encoded[kPasswordBufferSize] = "Secret";
    EncodePassword(encoded);
    std::ofstream(dir / "control.ini") << "[ScreenSaver.strolla2]\nPWProtected=1\n\n[ScreenSaver]\nPassword="
                                       << platform::Utf8FromCp1252(encoded) << "\n";
  }

  int Run(const std::string& script) { return strolla2_test::RunStrolla2(temp.dir(), "/s", script).status; }

  strolla2_test::TempDir temp;
  const fs::path dir{temp.dir()};
};

// Grey of the dialog face, and the caption's blue.
constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kCaption = 0x000080;

TEST_F(UnlockCommand, ThePromptComesUpCentredAndTheRightPasswordEndsTheSaver) {
  EXPECT_EQ(Run("wait 500\nmove 100 100\nmove 110 100\nwait 100\nshot prompt.png\ndump tree.txt\n"
                "type sEcReT\nkey Return\n"),
            0);
  platform::Surface shot(1, 1, 0);
  std::string error;
  ASSERT_TRUE(platform::ReadPng((dir / "prompt.png").string(), shot, error)) << error;
  // The saver's black all around, the prompt's face and caption in the middle.
  EXPECT_EQ(shot.pixel(5, 5), 0u);
  EXPECT_EQ(shot.pixel(635, 475), 0u);
  EXPECT_EQ(shot.pixel(330, 290), kFace);  // between OK and Cancel
  int captionRows = 0;
  for (int y = 100; y < 240; ++y) captionRows += shot.pixel(320, y) == kCaption ? 1 : 0;
  EXPECT_GT(captionRows, 10);

  std::ifstream in(dir / "tree.txt");
  std::stringstream tree;
  tree << in.rdbuf();
  EXPECT_NE(tree.str().find("#32770 id=0 text=\"Strolla2\""), std::string::npos) << tree.str();
  EXPECT_NE(tree.str().find("EDIT id=107 text=\"\""), std::string::npos) << tree.str();
}

TEST_F(UnlockCommand, AWrongPasswordKeepsTheSaverRunning) {
  // The script runs out with the saver still up: status 3.
  EXPECT_EQ(Run("move 100 100\nmove 110 100\ntype wrong\nkey Return\nshot notice.png\nkey Return\nwait 100\n"), 3);
  platform::Surface shot(1, 1, 0);
  std::string error;
  ASSERT_TRUE(platform::ReadPng((dir / "notice.png").string(), shot, error)) << error;
  // The stop sign's red somewhere on the screen.
  int red = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      red += (shot.pixel(x, y) & 0xFF0000) == 0xFF0000 && (shot.pixel(x, y) & 0xFFFF) == 0 ? 1 : 0;
  EXPECT_GT(red, 50);
}

}  // namespace

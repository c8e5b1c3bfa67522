// The program run from a deep directory finds the help file beside itself:
// its module name and the help path are sized for this platform's paths.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Runs the real program from a copy in a temporary directory and checks that it shows the help
// file lying next to that copy. Each test writes a help file and an input script, starts the
// program headless through the shell and waits for it to end. The script opens the help, dumps the
// window tree to a file and closes everything with Escape, and the test then searches the dump for
// the title or text that it wrote itself.
TEST(HelpFromADeepDirectory, TheFileBesideTheModuleIsShown) {
  strolla2_test::TempDir dir;
  // The path grows by one short directory name at a time, because file systems limit the length of
  // a single name as well as that of the path.
  std::string deep = dir.dir();
  while (deep.size() < 600) deep += "/a-directory-deeper-than-the-old-paths-allowed";
  std::filesystem::create_directories(deep);
  // The program is copied, not started from where it was built, so that its module directory is
  // the deep one.
  std::filesystem::copy_file(STROLLA2_BINARY, deep + "/strolla2");
  std::filesystem::permissions(deep + "/strolla2", std::filesystem::perms::owner_all);
  std::ofstream(deep + "/orvek.hlp") << "@file Deep Help\n@topic 2100 Beside the deep module\nFound.\n";
  std::ofstream(dir.Path("script")) << "click-id 110\ndump " << dir.Path("tree") << "\nkey Escape\nkey Escape\n";
  // Both display variables are unset and the headless host is named, so no desktop is needed. The
  // single quotes keep the shell from splitting the paths.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY STROLLA2_HOST=headless STROLLA2_WINDIR='" + dir.dir() +
                              "' XDG_RUNTIME_DIR='" + dir.dir() + "' STROLLA2_SCRIPT='" + dir.Path("script") + "' '" +
                              deep + "/strolla2' /c";
  const int raw = std::system(command.c_str());
  // std::system gives a wait status. The exit code can be read from it after a normal exit; a
  // crash by signal becomes -1 and fails the check.
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  std::ifstream in(dir.Path("tree"));
  const std::string tree((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(tree.find("HelpWindow id=0 text=\"Deep Help\""), std::string::npos) << tree.substr(0, 300);
  // The dump writes a line break in a text as a backslash and an n, hence the doubled backslash.
  EXPECT_NE(tree.find("HelpText id=100 text=\"Beside the deep module\\nFound.\""), std::string::npos);
}

// A program in a directory whose name the file system gives in bytes that
// are not Windows-1252 text (nor UTF-8, for the last) keeps its help.
TEST(HelpFromADeepDirectory, ADirectoryNameOfAnyBytesKeepsTheHelp) {
  for (const char* name : {"\xD0\xA1\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0", "\xE6\x97\xA5\xE6\x9C\xAC",
                           "caf\xE9", "\xFF\xFE-bytes"}) {
    // A new directory for each name keeps the dump of one run from passing for that of the next.
    strolla2_test::TempDir dir;
    const std::string home = dir.dir() + "/" + name;
    std::filesystem::create_directories(home);
    std::filesystem::copy_file(STROLLA2_BINARY, home + "/strolla2");
    std::filesystem::permissions(home + "/strolla2", std::filesystem::perms::owner_all);
    std::ofstream(home + "/orvek.hlp") << "@file Own Help\n@topic 2100 Beside the module\nFound.\n";
    std::ofstream(dir.Path("script")) << "click-id 110\ndump " << dir.Path("tree") << "\nkey Escape\nkey Escape\n";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY STROLLA2_HOST=headless STROLLA2_WINDIR='" +
                                dir.dir() + "' XDG_RUNTIME_DIR='" + dir.dir() + "' STROLLA2_SCRIPT='" +
                                dir.Path("script") + "' '" + home + "/strolla2' /c";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    std::ifstream in(dir.Path("tree"));
    const std::string tree((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // If the program wrote no dump, the stream reads as an empty string and this check fails.
    EXPECT_NE(tree.find("HelpText id=100 text=\"Beside the module\\nFound.\""), std::string::npos)
        << name << ": " << tree.substr(0, 300);
  }
}

}  // namespace

// The module: string table, definition, file name, handles, procedure instances.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/resources.h"
#include "platform/testing/testing.h"

namespace {

// Checks what the program can learn about its own module: strings by number, the linked
// definition, the path of the executable, handles and procedure instances. Load reads one string
// and also checks that LoadString's count agrees with the text it left. The path test takes its
// expected value from /proc/self/exe, so it needs Linux. The last test uses a failure seam, which
// ResetLayer clears.
std::string Load(UINT id, int size = 256, HINSTANCE instance = platform::kModuleInstance) {
  // The '#' filling shows up a missing terminator: lstrlen would then run on past the count
  // returned. For size 0 one byte is still allocated, and the count must be 0.
  std::string buffer(static_cast<std::size_t>(size > 0 ? size : 1), '#');
  const int n = LoadString(instance, id, buffer.data(), size);
  EXPECT_EQ(n, size > 0 ? lstrlen(buffer.c_str()) : 0);
  return size > 0 ? std::string(buffer.c_str()) : "";
}

TEST(StringTable, HoldsTheTextsOfTheSaver) {
  EXPECT_EQ(Load(1000), "PWProtected");
  EXPECT_EQ(Load(1001), "control.ini");
  EXPECT_EQ(Load(1002), "ScreenSaver");
  EXPECT_EQ(Load(1003), "Password");
  EXPECT_EQ(Load(1004), "The values for New Password and Retype New Password do not match.\n\nTry again.");
  EXPECT_EQ(Load(1005), "Change Password");
  EXPECT_EQ(Load(1006),
            "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again.");
  EXPECT_EQ(Load(1007), "ScreenSaver.strolla2");
  EXPECT_EQ(Load(1008),
            "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, "
            "and then try again.");
  EXPECT_EQ(Load(1009), "control.hlp");
}

TEST(StringTable, CutsToTheBufferAndKnowsOnlyItsOwnEntries) {
  // Twelve bytes hold 11 characters and the terminator, so "ScreenSaver.strolla2" stops before the
  // dot. A size of 1 leaves room for the terminator alone.
  EXPECT_EQ(Load(1007, 12), "ScreenSaver");
  EXPECT_EQ(Load(1001, 1), "");
  EXPECT_EQ(Load(1001, 0), "");
  // 999 and 1010 lie just outside the entries 1000 to 1009.
  EXPECT_EQ(Load(999), "");
  EXPECT_EQ(Load(1010), "");
  EXPECT_EQ(Load(1001, 256, 0), "");
  EXPECT_EQ(Load(1001, 256, platform::kModuleInstance + 1), "");
}

TEST(ModuleDefinition, IsTheOneInTheResourceFolder) {
  const platform::ModuleDefinition& module = platform::LinkedModuleResources().module;
  EXPECT_STREQ(module.name, "STROLLA2");
  EXPECT_STREQ(module.description, "SCRNSAVE :Strolla2");
  EXPECT_STREQ(module.displayName, "Strolla2");
  EXPECT_STREQ(module.version, "0.1");
  EXPECT_STREQ(module.exeType, "WINDOWS");
  EXPECT_TRUE(module.multipleData);
  EXPECT_EQ(module.heapSize, 4000);
  EXPECT_EQ(module.stackSize, 5000);
  const std::vector<std::string> exports(module.exports.begin(), module.exports.end());
  EXPECT_EQ(exports,
            (std::vector<std::string>{"SCREENSAVERPROC", "SCREENSAVERCONFIGUREDIALOG", "TIMEDTEXT", "DLGGETPASSWORD",
                                      "DLGINVALIDPASSWORD", "DLGCHANGEPASSWORD", "HELPMESSAGEFILTERHOOKFUNCTION"}));
  // The build read the file that ships: its name line is there as it is.
  std::ifstream def(std::string(STROLLA2_SOURCE_DIR) + "/resources/strolla2.def");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. A file that did not open gives an empty text, and the find below then fails the
  // test.
  std::string text((std::istreambuf_iterator<char>(def)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("DESCRIPTION    'SCRNSAVE :Strolla2'"), std::string::npos);
}

TEST(Module, FileNameInThePlatformsFormAndBack) {
  std::string native(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", native.data(), native.size());
  ASSERT_GT(n, 0);
  // readlink writes no terminator; its count is the only sign of where the path ends.
  native.resize(static_cast<std::size_t>(n));
  std::string expected = "C:" + native;
  std::replace(expected.begin(), expected.end(), '/', '\\');

  char buffer[4096];
  EXPECT_EQ(GetModuleFileName(platform::kModuleInstance, buffer, sizeof buffer), static_cast<int>(expected.size()));
  EXPECT_EQ(buffer, expected);
  EXPECT_EQ(platform::NativePathFromModulePath(buffer), native);

  // Six bytes take five characters and the terminator, and the count leaves the terminator out.
  EXPECT_EQ(GetModuleFileName(platform::kModuleInstance, buffer, 6), 5);
  EXPECT_STREQ(buffer, expected.substr(0, 5).c_str());
  EXPECT_EQ(GetModuleFileName(0x1234, buffer, sizeof buffer), 0);
}

TEST(Module, PathsBesideTheModule) {
  EXPECT_EQ(platform::NativePathFromModulePath("C:\\usr\\bin\\orvek.hlp"), "/usr/bin/orvek.hlp");
  // 0xE9 is an accented e in Windows-1252 and becomes the two bytes C3 A9 in UTF-8. A lower-case
  // drive letter is dropped like an upper-case one.
  EXPECT_EQ(platform::NativePathFromModulePath("c:\\caf\xE9\\x"), "/caf\xC3\xA9/x");
}

TEST(Module, HandlesAndEntries) {
  EXPECT_EQ(GetModuleHandle("STROLLA2"), platform::kModuleInstance);
  EXPECT_EQ(GetModuleHandle("strolla2"), platform::kModuleInstance);
  EXPECT_EQ(GetModuleHandle("PENWIN"), 0);
  EXPECT_EQ(GetModuleHandle(nullptr), 0);
  // No pen extension: the lookup fails whatever handle it is given.
  EXPECT_EQ(GetProcAddress(0, "RegisterPenApp"), nullptr);
  EXPECT_EQ(GetProcAddress(GetModuleHandle("STROLLA2"), "RegisterPenApp"), nullptr);
}

void SomeProcedure() {}

TEST(ProcInstance, IsTheProcedureUnlessTheSeamFailsIt) {
  platform::testing::ResetLayer();
  const FARPROC proc = &SomeProcedure;
  EXPECT_EQ(MakeProcInstance(proc, platform::kModuleInstance), proc);
  // The seam counts calls to fail: with 2, the next two give nullptr and the third works again.
  platform::testing::TestSeams().failMakeProcInstance = 2;
  EXPECT_EQ(MakeProcInstance(proc, platform::kModuleInstance), nullptr);
  EXPECT_EQ(MakeProcInstance(proc, platform::kModuleInstance), nullptr);
  EXPECT_EQ(MakeProcInstance(proc, platform::kModuleInstance), proc);
  FreeProcInstance(proc);
  FreeProcInstance(nullptr);
  // A failure still pending here must not outlive the reset.
  platform::testing::TestSeams().failMakeProcInstance = 1;
  platform::testing::ResetLayer();
  EXPECT_EQ(MakeProcInstance(proc, platform::kModuleInstance), proc);
}

}  // namespace

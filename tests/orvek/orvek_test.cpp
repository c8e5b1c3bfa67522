// The maker's library stand-in: found by LoadLibrary, its About box reached
// by ordinal alone, and the box itself driven as a user would.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/orvek/orvek.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/script_probe.h"

namespace {

// Exercises a small library through the module loader and through its modal About box. The fixture
// makes an owner window, and its About helper loads the library, looks the routine up by ordinal,
// calls it and frees the library again. That call does not return until the box closes, so a test
// feeds the keys and clicks to the headless host beforehand. Probes named in the script run while
// the box is up and copy what they see into locals, which are checked once the call is back.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string Text(HWND hwnd) {
  char buffer[256] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

class Orvek : public ProbeFixture {
 protected:
  void SetUp() override {
    ProbeFixture::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "TestOwner";
    RegisterClass(&wc);
    // The place and width matter to the centring check: left 100 plus half of 300 puts the middle
    // at x = 250.
    owner = CreateWindow("TestOwner", "Owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, 0, 0,
                         platform::kModuleInstance, nullptr);
  }
  // The About routine as the program reaches it: the library by name, the
  // routine by ordinal.
  BOOL About(LPCSTR text1, LPCSTR text2, HICON icon) {
    // A failed load comes back as a small number below HINSTANCE_ERROR rather than as zero, hence
    // the comparison by size.
    HINSTANCE orvek = LoadLibrary(platform::kOrvekModuleName);
    EXPECT_GE(orvek, HINSTANCE_ERROR);
    auto about = reinterpret_cast<platform::OrvekAboutProc>(
        GetProcAddress(orvek, MAKEINTRESOURCE(platform::kOrvekAboutOrdinal)));
    EXPECT_NE(about, nullptr);
    // EXPECT_NE does not stop the helper, so a missing routine has to be caught here before it is
    // called; the answer is then FALSE.
    BOOL shown = about != nullptr ? about(owner, text1, text2, icon) : FALSE;
    // The box is already closed when the routine returns, so its code is no longer needed and the
    // load can be balanced here.
    FreeLibrary(orvek);
    return shown;
  }

  HWND owner = 0;
};

TEST_F(Orvek, TheLibraryIsFoundByNameAndExportsOnlyOrdinalTwo) {
  // Case, extension and a full path must all lead to the same module. Each pass starts with the
  // library unloaded, because the pass before gave back its single load.
  for (LPCSTR name : {"ORVEK", "orvek", "ORVEK.DLL", "C:\\WINDOWS\\SYSTEM\\orvek.dll"}) {
    HINSTANCE lib = LoadLibrary(name);
    ASSERT_GE(lib, HINSTANCE_ERROR) << name;
    EXPECT_EQ(GetModuleHandle("ORVEK"), lib);
    EXPECT_NE(GetProcAddress(lib, MAKEINTRESOURCE(2)), nullptr);
    // An ordinal it does not export, and the routine by a name: a null entry, not a crash.
    for (UINT ordinal : {0, 1, 3, 0xFFFF}) EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(ordinal)), nullptr) << ordinal;
    EXPECT_EQ(GetProcAddress(lib, "About"), nullptr);
    FreeLibrary(lib);
    // Unloaded with its last user: the handle names nothing any more.
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(2)), nullptr);
    EXPECT_EQ(GetModuleHandle("ORVEK"), 0);
  }
  for (LPCSTR missing : {"ORVEKX", "", "PENWIN"}) EXPECT_LT(LoadLibrary(missing), HINSTANCE_ERROR) << missing;
  EXPECT_LT(LoadLibrary(nullptr), HINSTANCE_ERROR);
  // 2 lies in the range of LoadLibrary's error values, so it is no module. The program's own
  // instance is a real one, but it has nothing at ordinal 2.
  EXPECT_EQ(GetProcAddress(2, MAKEINTRESOURCE(2)), nullptr);
  EXPECT_EQ(GetProcAddress(platform::kModuleInstance, MAKEINTRESOURCE(2)), nullptr);
}

TEST_F(Orvek, TheLibraryCountsItsUsers) {
  HINSTANCE first = LoadLibrary("ORVEK");
  HINSTANCE second = LoadLibrary("orvek.dll");
  EXPECT_EQ(first, second);
  // Two loads make two users of one handle. The first free leaves one, so the ordinal still
  // resolves; the second leaves none, and the same lookup gives null.
  FreeLibrary(first);
  EXPECT_NE(GetProcAddress(second, MAKEINTRESOURCE(2)), nullptr);
  FreeLibrary(second);
  EXPECT_EQ(GetProcAddress(second, MAKEINTRESOURCE(2)), nullptr);
}

TEST_F(Orvek, TheAboutBoxShowsWhatItIsHandedAndItsOwnLine) {
  HICON icon = LoadIcon(0, IDI_ASTERISK);
  // What a probe saw of one box. hasText2 and ownerEnabled start as true, the opposite of what the
  // first box must show, so a probe that did not run cannot pass for a good result.
  struct Seen {
    std::string caption, text1, version;
    bool hasText2 = true;
    HICON icon = 0;
    RECT text1Rect{}, versionRect{}, box{};
    bool ownerEnabled = true;
    int focusId = 0;
  };
  // Builds a probe that fills the given Seen. The probe keeps a reference to it, so the Seen must
  // live until About has returned.
  auto look = [&](Seen& seen) {
    return [&] {
      HWND box = GetActiveWindow();
      seen.caption = Text(box);
      seen.text1 = Text(GetDlgItem(box, platform::kOrvekAboutText));
      seen.version = Text(GetDlgItem(box, platform::kOrvekAboutProgramLine));
      seen.hasText2 = GetDlgItem(box, platform::kOrvekAboutSecondText) != 0;
      seen.icon = static_cast<HICON>(SendDlgItemMessage(box, platform::kOrvekAboutIcon, STM_GETICON, 0, 0));
      GetWindowRect(GetDlgItem(box, platform::kOrvekAboutText), &seen.text1Rect);
      GetWindowRect(GetDlgItem(box, platform::kOrvekAboutProgramLine), &seen.versionRect);
      GetWindowRect(box, &seen.box);
      seen.ownerEnabled = IsWindowEnabled(owner) != 0;
      seen.focusId = GetDlgCtrlID(GetFocus());
    };
  };
  Seen one;
  probes["one"] = look(one);
  // The probe stands before Escape in the script, since the controls it reads are gone once the
  // box closes.
  host->Feed("probe one\nkey Escape\n");
  EXPECT_TRUE(About("Strolla - The improved Strolla. ", "", icon));
  EXPECT_EQ(one.caption, "About Strolla2");
  EXPECT_EQ(one.text1, "Strolla - The improved Strolla. ");
  EXPECT_FALSE(one.hasText2);
  EXPECT_EQ(one.version, "Strolla2, version 0.1");
  EXPECT_EQ(one.icon, icon);
  EXPECT_FALSE(one.ownerEnabled);
  EXPECT_EQ(one.focusId, IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner));

  // A second text takes room of its own; an empty one left no gap.
  Seen two;
  probes["two"] = look(two);
  host->Feed("probe two\nkey Escape\n");
  EXPECT_TRUE(About("Strolla - The improved Strolla. ", "A & B", icon));
  EXPECT_TRUE(two.hasText2);
  // Gaps and heights are compared rather than positions, because a taller box centred on the same
  // owner also starts at another place.
  EXPECT_GT(two.versionRect.top - two.text1Rect.bottom, one.versionRect.top - one.text1Rect.bottom);
  EXPECT_GT(two.box.bottom - two.box.top, one.box.bottom - one.box.top);
  // Centred on its owner.
  EXPECT_EQ((one.box.left + one.box.right) / 2, 250);
}

TEST_F(Orvek, TheAboutBoxEndsByOkEnterEscAndItsCloseCommand) {
  // Five ways out: a click on OK, Enter, Esc, Alt+F4, and the system menu opened with Alt+Space
  // and worked by keys.
  for (const char* script : {"click-id 1\n", "key Return\n", "key Escape\n", "keydown Alt\nkey F4\nkeyup Alt\n",
                             "keydown Alt\nkey Space\nkeyup Alt\nkey Down\nkey Down\nkey Return\n"}) {
    host->Feed(script);
    EXPECT_TRUE(About("One", nullptr, 0)) << script;
    int status = 0;
    // Had the box ignored the script, the host would have ended with the script used up. It must
    // still be running, with the owner active again.
    EXPECT_FALSE(host->Ended(status)) << script;
    EXPECT_EQ(GetActiveWindow(), owner) << script;
  }
}

TEST_F(Orvek, WithoutAnIconOrTextsTheBoxStillNamesTheProgram) {
  std::string version;
  // Both flags start as true, so the probe has to find the controls absent for the checks to hold.
  // A null first text and an empty second one are both passed here.
  bool hasIcon = true, hasText1 = true;
  probes["p"] = [&] {
    HWND box = GetActiveWindow();
    version = Text(GetDlgItem(box, platform::kOrvekAboutProgramLine));
    hasIcon = GetDlgItem(box, platform::kOrvekAboutIcon) != 0;
    hasText1 = GetDlgItem(box, platform::kOrvekAboutText) != 0;
  };
  host->Feed("probe p\nkey Escape\n");
  EXPECT_TRUE(About(nullptr, "", 0));
  EXPECT_EQ(version, "Strolla2, version 0.1");
  EXPECT_FALSE(hasIcon);
  EXPECT_FALSE(hasText1);
}

TEST_F(Orvek, ABoxThatCannotBeMadeAnswersFalse) {
  // SetUp has already made the owner, so the failure strikes the box alone. It is switched off
  // again straight after the call because the seam is shared state.
  platform::testing::TestSeams().failCreateWindow = true;
  EXPECT_FALSE(About("One", "Two", 0));
  platform::testing::TestSeams().failCreateWindow = false;
  // A failed box must not leave its owner disabled, as there would be no box whose closing could
  // enable it again.
  EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace

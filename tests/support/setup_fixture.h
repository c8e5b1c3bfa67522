// Set-up mode in-process: WinMain with "/c" on a fresh headless host, a
// private Windows directory, a script with probes, and the help calls the
// dialogs make recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_dialog.h"
#include "config/help_path.h"
#include "password/change_password.h"
#include "platform/controls/controls.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "state/saver_state.h"
#include "tests/support/script_probe.h"
#include "tests/support/temp_dir.h"

namespace strolla2_test {

struct HelpCall {
  HWND owner;
  std::string file;
  UINT command;
  DWORD data;
};

inline std::vector<HelpCall>& HelpCalls() {
  static std::vector<HelpCall> calls;
  return calls;
}
// What the recorded help answers; 0 plays a help system that cannot start.
inline BOOL& HelpAnswer() {
  static BOOL answer = TRUE;
  return answer;
}
inline BOOL RecordHelp(HWND owner, LPCSTR file, UINT command, DWORD data) {
  HelpCalls().push_back({owner, file != nullptr ? file : "", command, data});
  return HelpAnswer();
}

inline std::string TextOf(HWND hwnd) {
  char text[512] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

class SetupFixture : public ProbeFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    ResetSaver();
  }
  void TearDown() override {
    ResetSaver();
    HeadlessFixture::TearDown();
  }

  // The saver's records as at program start; the probes stay.
  void ResetSaver() {
    HelpCalls().clear();
    HelpAnswer() = TRUE;
    ResetSaverGlobals();
    platform::testing::TestSeams().winHelp = RecordHelp;
  }

  // Runs set-up mode with `script`; its exit status.
  int RunSetup(const std::string& script) {
    host->Feed(script);
    char setup[] = "/c";
    return WinMain(platform::kModuleInstance, 0, setup, SW_SHOWNORMAL);
  }
  // A second run in the same test, on a fresh host, as a new process would.
  int RunSetupAgain(const std::string& script, bool keepHelpState = false) {
    const std::uint16_t shown = g_Saver.passwordHelpShown;
    UseHost({});
    ResetSaver();
    if (keepHelpState) g_Saver.passwordHelpShown = shown;
    return RunSetup(script);
  }

  bool ScriptRanOut() {
    int code = 0;
    return host->Ended(code) && code == 3;
  }

  std::string Ini() const { return windir.Read(); }
  // The value of `key` in the saver's section, or "(none)".
  std::string Key(const char* key, const char* section = "ScreenSaver.strolla2") const {
    char value[256];
    GetPrivateProfileString(section, key, "(none)", value, sizeof value, "control.ini");
    return value;
  }

  TempWindir windir;
};

// The message box that is up (the active window): its text, caption and icon.
struct ShownBox {
  std::string text, caption;
  HICON icon = 0;
};
inline ShownBox MessageBoxShown() {
  ShownBox b;
  HWND box = GetActiveWindow();
  b.caption = TextOf(box);
  for (HWND c = GetWindow(box, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    if (HICON i = static_cast<HICON>(SendMessage(c, STM_GETICON, 0, 0)); i != 0) b.icon = i;
    if ((GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX) != 0) b.text = TextOf(c);
  }
  return b;
}

// The control of the active window.
inline HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }
inline bool Enabled(int id) { return IsWindowEnabled(Item(id)) != 0; }

}  // namespace strolla2_test

// The unlock prompt under any input a user can give: keys, typing, clicks,
// pointer motion and time, with the incorrect-password notice over it when a
// wrong password is entered. Whatever happens, the prompt ends (with 1 only
// after the right password), leaves no dialog behind and gives the owner back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "password/encoding.h"
#include "password/unlock_dialogs.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"
#include "settings/settings.h"
#include "state/saver_state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using strolla2_fuzz::Check;

// Each of its characters is also a name in kKeys, so single key events can spell the right
// password as well as a "type" line.
constexpr char kPassword[] = "Ab1";
constexpr const char* kKeys[] = {"Escape", "Return", "Tab",     "Space", "Backspace", "Delete", "Left",
                                 "Right",  "Home",   "End",     "F1",    "F4",        "A",      "b",
                                 "1",      "Alt",    "Control", "Shift", "Up",        "Down"};
constexpr const char* kButtons[] = {"left", "right", "middle"};
constexpr int kControls[] = {1, 2, 107, 103, 108, -1};

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// One script line from the input.
std::string Event(FuzzedDataProvider& input) {
  auto pick = [&](const auto& list) {
    return std::string(list[input.ConsumeIntegralInRange<std::size_t>(0, std::size(list) - 1)]);
  };
  // The range includes both ends, so 9 reaches the default case. Once the input is used up the
  // provider gives the lowest value, so an event begun with no bytes left is "key Escape".
  switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0: return "key " + pick(kKeys);
    case 1: return "keydown " + pick(kKeys);
    case 2: return "keyup " + pick(kKeys);
    case 3: {
      std::string text = input.ConsumeRandomLengthString(8);
      // A line break inside the text would split it into two script lines, so it becomes a letter
      // and the length stays.
      for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\0') c = 'a';
      }
      return "type " + text;
    }
    case 4:
      // Both ranges include their ends and match the 640 by 480 owner window, so the pointer stays
      // over it.
      return "move " + std::to_string(input.ConsumeIntegralInRange(0, 639)) + " " +
             std::to_string(input.ConsumeIntegralInRange(0, 479));
    case 5: return "click " + pick(kButtons);
    case 6: return "down " + pick(kButtons);
    case 7: return "up " + pick(kButtons);
    case 8: return "wait " + std::to_string(input.ConsumeIntegralInRange(0, 300));
    default:
      return "click-id " +
             std::to_string(kControls[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kControls) - 1)]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Comes first, since it points STROLLA2_WINDIR at the private directory that the control.ini
  // writes below should land in. They are done once and serve all runs.
  strolla2_fuzz::PrivateWindir();
  g_Saver.state.instanceHandle = platform::kModuleInstance;
  LoadString(g_Saver.state.instanceHandle, 1007, g_Saver.state.sectionName, sizeof g_Saver.state.sectionName);
  LoadResourceStrings();
  char encoded[kPasswordBufferSize] = {};
  std::strcpy(encoded, kPassword);
  EncodePassword(encoded);
  WritePrivateProfileString(g_Saver.state.sectionName, "PWProtected", "1", "control.ini");
  WritePrivateProfileString("ScreenSaver", "Password", encoded, "control.ini");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::string script;
  for (int i = 0; i < 60 && input.remaining_bytes() > 0; ++i) script += Event(input) + "\n";
  auto owned = std::make_unique<platform::HeadlessHost>(platform::HeadlessOptions{}, nullptr);
  // Taken before the move: `owned` is empty after SetHost, and the script is still to be fed.
  platform::HeadlessHost& host = *owned;
  platform::SetHost(std::move(owned));
  platform::testing::ResetLayer();
  // g_Saver outlives a run, so a notice flag left set by one input would otherwise show up in the
  // next.
  g_Saver.noticeShowing = 0;
  g_Saver.noticeDismissed = 0;
  // Fed before the prompt opens, because AskPassword returns only when the prompt has ended and
  // nothing here runs meanwhile.
  host.Feed(script);

  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = platform::kModuleInstance;
  wc.lpszClassName = "FuzzOwner";
  Check(RegisterClass(&wc) != 0);
  const HWND owner = CreateWindowEx(0, "FuzzOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                                    platform::kModuleInstance, nullptr);
  Check(owner != 0);
  const BOOL result = AskPassword(owner);
  Check(result == 0 || result == 1);
  // "#32770" is the Windows class of dialog boxes, and the null title matches any caption, so this
  // covers both the prompt and the notice.
  Check(FindWindow("#32770", nullptr) == 0);
  Check(g_Saver.noticeShowing == 0);
  // A modal dialog disables its owner while it is up, so the owner must be enabled again by now.
  Check(IsWindowEnabled(owner) != 0);
  DestroyWindow(owner);
  platform::testing::ResetLayer();
  // Counted after the window is gone and the layer is reset, so a context found here has outlived
  // both.
  Check(platform::testing::LiveDeviceContexts() == 0);
  return 0;
}

// The settings loader on any control.ini, then the writer: loading what was
// written gives the same record again, and loading never fails.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/testing/testing.h"
#include "settings/settings.h"
#include "state/saver_state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using strolla2_fuzz::Check;

void Load() {
  g_Saver.settings = SaverSettings{};
  LoadSaverSettings();
}

// Every key of the record, as the set-up dialogs write them.
void WriteAll(const SaverSettings& s) {
  LPCSTR section = g_Saver.state.sectionName;
  LPCSTR file = g_Saver.strings.iniFile;
  WritePrivateProfileString(section, "Font", s.Font.lfFaceName, file);
  char attr[128];
  FormatAttrLine(attr, sizeof attr, s.Font, static_cast<BYTE>(s.Red), static_cast<BYTE>(s.Green),
                 static_cast<BYTE>(s.Blue));
  WritePrivateProfileString(section, "Attr", attr, file);
  const std::pair<LPCSTR, std::uint16_t> numbers[] = {
      {"Elapse", s.Elapse},         {g_Saver.strings.pwProtectedKey, s.PWProtected},
      {"Movement", s.Movement},     {"String", s.String},
      {"MaxStrings", s.MaxStrings}, {"DispDur", s.DispDur},
      {"Selected", s.Selected},     {"FromHr", s.FromHr},
      {"FromMin", s.FromMin},       {"ToHr", s.ToHr},
      {"ToMin", s.ToMin},           {"FromAmPm", s.FromAmPm},
      {"ToAmPm", s.ToAmPm},         {"Enable", s.Enable}};
  for (const auto& [key, value] : numbers) WriteIntSetting(section, key, value);
  WritePrivateProfileString(section, "TimedText", s.TimedText, file);
}

bool Same(const SaverSettings& a, const SaverSettings& b) {
  // The colour goes through the writer as its low bytes.
  auto low = [](std::int16_t v) { return static_cast<BYTE>(v); };
  return std::memcmp(&a.Font, &b.Font, sizeof a.Font) == 0 && low(a.Red) == low(b.Red) &&
         low(a.Green) == low(b.Green) && low(a.Blue) == low(b.Blue) && a.Elapse == b.Elapse &&
         a.PWProtected == b.PWProtected && a.Movement == b.Movement && a.String == b.String &&
         a.MaxStrings == b.MaxStrings && a.DispDur == b.DispDur && a.Selected == b.Selected && a.FromHr == b.FromHr &&
         a.FromMin == b.FromMin && a.ToHr == b.ToHr && a.ToMin == b.ToMin && a.FromAmPm == b.FromAmPm &&
         a.ToAmPm == b.ToAmPm && a.Enable == b.Enable && std::strcmp(a.TimedText, b.TimedText) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strolla2_fuzz::PrivateWindir();
  strolla2_fuzz::UseHeadlessHost();
  g_Saver.state.instanceHandle = platform::kModuleInstance;
  LoadString(g_Saver.state.instanceHandle, 1007, g_Saver.state.sectionName, sizeof g_Saver.state.sectionName);
  LoadResourceStrings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::testing::ResetLayer();
  FuzzedDataProvider input(data, size);
  strolla2_fuzz::ReplaceControlIni(input.ConsumeRemainingBytesAsString());
  Load();
  const SaverSettings first = g_Saver.settings;
  // The face name field may hold bytes after its terminator; only the name
  // counts. A text read from a hand-made file may hold a lone carriage
  // return, which writing makes a blank, as it does every line break.
  SaverSettings written = first;
  const std::size_t n = strnlen(written.Font.lfFaceName, sizeof written.Font.lfFaceName);
  std::memset(written.Font.lfFaceName + n, 0, sizeof written.Font.lfFaceName - n);
  for (char* text : {written.Font.lfFaceName, written.TimedText}) {
    for (char* c = text; *c != '\0'; ++c) {
      if (*c == '\r' || *c == '\n') *c = ' ';
    }
  }
  WriteAll(written);
  Load();
  SaverSettings second = g_Saver.settings;
  Check(Same(written, second));
  return 0;
}

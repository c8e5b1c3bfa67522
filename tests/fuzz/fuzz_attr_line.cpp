// The "Attr" line: any text reads as the standard library's formatted input
// reads it (checked against sscanf where sscanf's result is defined), and
// every line the writer makes reads back as the font and colour it came from.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using strolla2_fuzz::Check;

// sscanf's conversions are defined for numbers that fit its long: no run of
// more than 18 digits.
bool ShortNumbersOnly(const std::string& text) {
  int run = 0;
  for (char c : text) {
    // The cast keeps isdigit defined for bytes above 0x7F, which a signed char holds as negative
    // numbers. A character that is no digit starts the count again.
    run = std::isdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
    if (run > 18) return false;
  }
  return true;
}

// Applies the line to fresh settings, scans the same text with sscanf and compares only the
// positions sscanf converted. With a count of 7 that is the five numbers and the first two bytes.
void CompareWithSscanf(const std::string& line) {
  g_Saver.settings = SaverSettings{};
  ApplyAttrLine(line.c_str());
  int i[8] = {};
  unsigned u[8] = {};
  // For an empty line sscanf returns EOF, which is negative: no font field is compared and the
  // three colours must be 0.
  const int count = std::sscanf(line.c_str(), kAttrLineFormat, &i[0], &i[1], &i[2], &i[3], &i[4], &u[0], &u[1], &u[2],
                                &u[3], &u[4], &u[5], &u[6], &u[7], &i[5], &i[6], &i[7]);
  const SaverSettings& s = g_Saver.settings;
  const LOGFONT& f = s.Font;
  // Larger numbers are expected to keep their low 16 bits: 70000 must read as 4464.
  if (count >= 1) Check(f.lfHeight == static_cast<std::int16_t>(i[0]));
  if (count >= 2) Check(f.lfWidth == static_cast<std::int16_t>(i[1]));
  if (count >= 3) Check(f.lfEscapement == static_cast<std::int16_t>(i[2]));
  if (count >= 4) Check(f.lfOrientation == static_cast<std::int16_t>(i[3]));
  if (count >= 5) Check(f.lfWeight == static_cast<std::int16_t>(i[4]));
  const BYTE bytes[8] = {f.lfItalic,       f.lfUnderline,     f.lfStrikeOut, f.lfCharSet,
                         f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,   f.lfPitchAndFamily};
  for (int k = 0; k < 8; ++k) {
    // Byte k is conversion 6 + k, and only its low 8 bits count: 300 must read as 44.
    if (count >= 6 + k) Check(bytes[k] == static_cast<BYTE>(u[k] & 0xFF));
  }
  // Missing colour positions keep the colour as it was (0 here).
  Check(s.Red == (count >= 14 ? static_cast<std::int16_t>(i[5]) : 0));
  Check(s.Green == (count >= 15 ? static_cast<std::int16_t>(i[6]) : 0));
  Check(s.Blue == (count >= 16 ? static_cast<std::int16_t>(i[7]) : 0));
}

// Draws a font and a colour from the input, writes them as a line, applies that line and expects
// the same values back.
void RoundTrip(FuzzedDataProvider& input) {
  LOGFONT font{};
  font.lfHeight = input.ConsumeIntegral<std::int16_t>();
  font.lfWidth = input.ConsumeIntegral<std::int16_t>();
  font.lfEscapement = input.ConsumeIntegral<std::int16_t>();
  font.lfOrientation = input.ConsumeIntegral<std::int16_t>();
  font.lfWeight = input.ConsumeIntegral<std::int16_t>();
  font.lfItalic = input.ConsumeIntegral<BYTE>();
  font.lfUnderline = input.ConsumeIntegral<BYTE>();
  font.lfStrikeOut = input.ConsumeIntegral<BYTE>();
  font.lfCharSet = input.ConsumeIntegral<BYTE>();
  font.lfOutPrecision = input.ConsumeIntegral<BYTE>();
  font.lfClipPrecision = input.ConsumeIntegral<BYTE>();
  font.lfQuality = input.ConsumeIntegral<BYTE>();
  font.lfPitchAndFamily = input.ConsumeIntegral<BYTE>();
  const auto red = input.ConsumeIntegral<BYTE>();
  const auto green = input.ConsumeIntegral<BYTE>();
  const auto blue = input.ConsumeIntegral<BYTE>();
  char line[128];
  Check(FormatAttrLine(line, sizeof line, font, red, green, blue) < static_cast<int>(sizeof line));
  // g_Saver outlives a single input, so it is cleared first; otherwise values left from an earlier
  // run could hide a field that was not read.
  g_Saver.settings = SaverSettings{};
  ApplyAttrLine(line);
  const SaverSettings& s = g_Saver.settings;
  // The comparison stops before lfFaceName, which is not drawn from the input.
  Check(std::memcmp(&s.Font, &font, offsetof(LOGFONT, lfFaceName)) == 0);
  Check(s.Red == red && s.Green == green && s.Blue == blue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    RoundTrip(input);
    return 0;
  }
  std::string line = input.ConsumeRemainingBytesAsString();
  // Both readers take a C string and stop at the first NUL, so the digit check must see the same
  // text. Without a NUL, find gives npos and the whole line stays.
  line = line.substr(0, line.find('\0'));
  if (ShortNumbersOnly(line)) CompareWithSscanf(line);
  return 0;
}

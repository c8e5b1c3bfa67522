// The headless host made from the environment: STROLLA2_SCREEN,
// STROLLA2_TIME and STROLLA2_SCRIPT.
#include <cstdlib>
#include <fstream>

#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/headless/parsing.h"

namespace platform {

using headless::ParseInt;

namespace {
// Below 32767, so that sizes and positions on the screen survive the headless host's casts to 16
// bits.
constexpr int kMaxScreenSide = 16384;
}  // namespace

// Splits at the first x of either case. The outputs are written only once both numbers have
// passed, so a failure leaves the caller's width and height as they were.
bool ParseScreenSize(std::string_view text, int& width, int& height, std::string& error) {
  std::size_t x = text.find_first_of("xX");
  long long w = 0, h = 0;
  if (x == std::string_view::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h) || w < 1 ||
      h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) {
    error = "STROLLA2_SCREEN must be WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxScreenSide) +
            ", such as 640x480 (not \"" + std::string(text) + "\")";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// The hour may have one digit but the minute needs two: "7:05" passes and "7:5" does not. On
// failure `time` is left alone.
bool ParseTimeOfDay(std::string_view text, TimeOfDay& time, std::string& error) {
  std::size_t colon = text.find(':');
  long long h = 0, m = 0;
  // Digits only: no sign ("-0:00" is no time of day).
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() - colon - 1 != 2 ||
      text.find_first_not_of("0123456789:") != std::string_view::npos || !ParseInt(text.substr(0, colon), h) ||
      !ParseInt(text.substr(colon + 1), m) || h < 0 || h > 23 || m < 0 || m > 59) {
    error = "STROLLA2_TIME must be HH:MM, 00:00 to 23:59 (not \"" + std::string(text) + "\")";
    return false;
  }
  time = {static_cast<int>(h), static_cast<int>(m)};
  return true;
}

// Variables that are unset or empty keep the defaults of HeadlessOptions, a 640x480 screen at
// 12:00. The first bad value ends the work with null and its own message. Without a script path
// the host gets a null stream, and it ends the program with status 3 once it needs a line and none
// has been fed.
std::unique_ptr<Host> CreateHeadlessHost(std::string& error) {
  HeadlessOptions options;
  if (const char* screen = std::getenv("STROLLA2_SCREEN"); screen != nullptr && *screen != '\0') {
    if (!ParseScreenSize(screen, options.width, options.height, error)) return nullptr;
  }
  if (const char* time = std::getenv("STROLLA2_TIME"); time != nullptr && *time != '\0') {
    if (!ParseTimeOfDay(time, options.start, error)) return nullptr;
  }
  std::unique_ptr<std::istream> script;
  if (const char* path = std::getenv("STROLLA2_SCRIPT"); path != nullptr && *path != '\0') {
    auto file = std::make_unique<std::ifstream>(path);
    // Checked here because the host reads the stream only later, when a file that failed to open
    // would look just like a script that had run out.
    if (!*file) {
      error = std::string("cannot open the script STROLLA2_SCRIPT=\"") + path + "\"";
      return nullptr;
    }
    options.scriptName = path;
    script = std::move(file);
  }
  return std::make_unique<HeadlessHost>(std::move(options), std::move(script));
}

}  // namespace platform

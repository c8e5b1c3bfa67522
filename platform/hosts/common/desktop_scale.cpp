#include "platform/hosts/common/desktop_scale.h"

#include <algorithm>
#include <charconv>

namespace platform::hosts {

namespace {
// The density of the old displays, which the layer's pixel sizes are made for.
constexpr float kBaseDpi = 96.0f;
// "About" twice that: a display reported a little below still counts.
constexpr float kTolerance = 0.9f;
}  // namespace

std::optional<int> ParseDesktopScale(std::string_view text, std::string& error) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > kMaxDesktopScale) {
    error = "STROLLA2_SCALE \"" + std::string(text) + "\" is not a whole number from 1 to " +
            std::to_string(kMaxDesktopScale);
    return std::nullopt;
  }
  return value;
}

int DesktopScaleForDpi(float dpi) {
  if (!(dpi > 0.0f)) return 1;
  const int factor = static_cast<int>(dpi / (kBaseDpi * kTolerance));
  return std::clamp(factor, 1, kMaxDesktopScale);
}

}  // namespace platform::hosts

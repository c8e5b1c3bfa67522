// The whole factor by which set-up mode's desktop windows are scaled, pixel
// for pixel, so that dialogs are not postage stamps on a high-density
// display: STROLLA2_SCALE when it is set, else from the display's density.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::hosts {

inline constexpr int kMaxDesktopScale = 8;

// STROLLA2_SCALE's value: a whole number from 1 to kMaxDesktopScale. Nothing,
// with `error` set to one line for the user, for anything else.
std::optional<int> ParseDesktopScale(std::string_view text, std::string& error);

// From the display's dots per inch: 1 up to about 192, 2 from there (a
// display of twice the old 96), 3 from about 288, and so on; 1 when the
// display does not say (0 or less).
int DesktopScaleForDpi(float dpi);

}  // namespace platform::hosts

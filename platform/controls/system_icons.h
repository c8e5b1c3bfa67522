// The system's icons, which LoadIcon gives for a null instance and the
// message boxes show: their numbers (the values of IDI_APPLICATION ...
// IDI_ASTERISK) and their pictures.
#pragma once

#include <span>

#include "platform/base/types.h"
#include "platform/controls/icon_image.h"

namespace platform::controls {

inline constexpr UINT kIconApplication = 32512;
inline constexpr UINT kIconHand = 32513;
inline constexpr UINT kIconQuestion = 32514;
inline constexpr UINT kIconExclamation = 32515;
inline constexpr UINT kIconAsterisk = 32516;

// The picture of system icon `id`; null for any other number.
const IconImage* SystemIcon(UINT id);
// All of them, for drawing them all.
std::span<const IconImage* const> SystemIcons();

}  // namespace platform::controls

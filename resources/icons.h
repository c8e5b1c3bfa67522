// The module's icon (100) and the system icons that message boxes and
// LoadIcon with a null instance show.
#pragma once

#include <span>

#include "platform/controls/icon_image.h"
#include "platform/types.h"

// Icon 100: the saver's own, the class icon of its window.
const platform::controls::IconImage& ProgramIcon();
// The system icons by number (platform::controls::kIconHand ... kIconAsterisk,
// the values of IDI_HAND ... IDI_ASTERISK, and kIconApplication for a
// plain window). Null for any other number.
const platform::controls::IconImage* SystemIcon(UINT id);
// Every icon above, for resource tables.
std::span<const platform::controls::IconImage* const> AllIcons();

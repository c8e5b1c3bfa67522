// The saver's own icon (100), the class icon of its window.
#pragma once

#include "platform/controls/icon_image.h"

const platform::controls::IconImage& ProgramIcon();

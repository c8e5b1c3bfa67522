// Dialog templates as the module stores them: the dialog's frame, font and
// caption, and its controls in tab order. Positions and sizes are in dialog
// units; the dialog manager converts them with the template font's base
// units.
#pragma once

#include <cstdint>
#include <span>

#include "platform/base/types.h"

namespace platform {

struct DialogItemTemplate {
  std::int16_t id;
  const char* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR"
  const char* text;       // Windows-1252; "" for none
  DWORD style;            // WS_CHILD | WS_VISIBLE are added by the dialog manager
  std::int16_t x, y, cx, cy;
};

struct DialogTemplate {
  UINT id;           // numeric resource id, 0 for a named template
  const char* name;  // resource name (compared without regard to case), null for numeric
  DWORD style;
  std::int16_t x, y, cx, cy;
  const char* caption;
  std::int16_t pointSize;
  const char* faceName;
  std::span<const DialogItemTemplate> items;
};

}  // namespace platform

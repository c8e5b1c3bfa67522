// Every icon there is: the saver's own first, then the system's.
#pragma once

#include <vector>

#include "platform/controls/system_icons.h"
#include "resources/icons.h"

inline std::vector<const platform::controls::IconImage*> EveryIcon() {
  std::vector<const platform::controls::IconImage*> icons{&ProgramIcon()};
  for (const platform::controls::IconImage* icon : platform::controls::SystemIcons()) icons.push_back(icon);
  return icons;
}

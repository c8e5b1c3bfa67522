// The About box of the maker's library stand-in: a small modal dialog laid
// out for the texts it is handed (see OrvekAboutProc in platform/orvek/orvek.h).
#pragma once

#include <string_view>

#include "platform/base/types.h"

namespace platform::orvek {

// Ordinal 2 of ORVEK.
int AboutBox(HWND owner, LPCSTR text, LPCSTR secondText, HICON icon);

// The line of our own the box shows under the handed texts: the program's
// display name and version from its module definition.
std::string_view ProgramLine();

}  // namespace platform::orvek

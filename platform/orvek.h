// The maker's library stand-in, ORVEK: a module whose entries are reached
// by ordinal alone (LoadLibrary, then GetProcAddress with MAKEINTRESOURCE).
#pragma once

#include "platform/types.h"

namespace platform {
// The name the saver loads it by.
inline constexpr char kOrvekModuleName[] = "ORVEK";
// The module's instance once loaded.
inline constexpr HINSTANCE kOrvekInstance = 0x0020;
// Ordinal 2: the About box, given its owner, two texts and an icon.
inline constexpr UINT kOrvekAboutOrdinal = 2;
using OrvekAboutProc = int (*)(HWND owner, LPCSTR text, LPCSTR secondText, HICON icon);
// The entry exported under `ordinal`, or null when there is none.
FARPROC OrvekEntry(UINT ordinal);
}  // namespace platform

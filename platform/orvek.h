// The maker's library "ORVEK", as the layer provides it: a library module
// that a program reaches only through the kernel's import path, by ordinal.
//
//   HINSTANCE orvek = LoadLibrary(ORVEK_LIBRARY);            // "ORVEK"
//   if (orvek >= HINSTANCE_ERROR) {
//     auto about = reinterpret_cast<ORVEKABOUTPROC>(
//         GetProcAddress(orvek, MAKEINTRESOURCE(ORVEK_ORDINAL_ABOUT)));
//     if (about != nullptr) about(owner, text1, text2, icon);
//     FreeLibrary(orvek);
//   }
//
// An ordinal the library does not export gives a null entry from
// GetProcAddress, never a crash; LoadLibrary of a library that is not there
// gives a value below HINSTANCE_ERROR.
#pragma once

#include "platform/types.h"

inline constexpr char ORVEK_LIBRARY[] = "ORVEK";

// Ordinal 2, the About box: a modal dialog owned by `owner` (0 for none;
// the owner is disabled while it runs) showing `icon` (a LoadIcon handle; 0
// shows none), `text1`, `text2` (null or "" shows nothing and leaves no gap;
// '&' is shown as it is), a line naming the program and its version from the
// module definition, and OK. OK, Enter, Esc and the system menu's Close end
// it. TRUE after it was shown, FALSE when it could not be made.
inline constexpr UINT ORVEK_ORDINAL_ABOUT = 2;
using ORVEKABOUTPROC = BOOL (*)(HWND owner, LPCSTR text1, LPCSTR text2, HICON icon);

// The About box's controls, for scripts and tests (IDOK is OK).
inline constexpr int ORVEK_ABOUT_ICON = 100;
inline constexpr int ORVEK_ABOUT_TEXT1 = 101;
inline constexpr int ORVEK_ABOUT_TEXT2 = 102;  // absent when the second text is empty
inline constexpr int ORVEK_ABOUT_VERSION = 103;

namespace platform {
struct LibraryModule;
// The module the start-up code installs for LoadLibrary (kernel/libraries.h).
const LibraryModule& OrvekLibrary();
}  // namespace platform

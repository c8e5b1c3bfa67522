// The maker's library stand-in, ORVEK: a library module that a program
// reaches only through the kernel's import path, by ordinal alone.
//
//   HINSTANCE orvek = LoadLibrary(platform::kOrvekModuleName);   // "ORVEK"
//   if (orvek >= HINSTANCE_ERROR) {
//     auto about = reinterpret_cast<platform::OrvekAboutProc>(
//         GetProcAddress(orvek, MAKEINTRESOURCE(platform::kOrvekAboutOrdinal)));
//     if (about != nullptr) about(owner, text, secondText, icon);
//     FreeLibrary(orvek);
//   }
//
// An ordinal the library does not export gives a null entry from
// GetProcAddress, never a crash; LoadLibrary of a library that is not there
// gives a value below HINSTANCE_ERROR.
#pragma once

#include "platform/base/types.h"

namespace platform {

// The name the program loads it by.
inline constexpr char kOrvekModuleName[] = "ORVEK";

// Ordinal 2, the About box: a modal dialog owned by `owner` (0 for none;
// the owner is disabled while it runs) showing `icon` (a LoadIcon handle; 0
// shows none), `text`, `secondText` (null or "" shows nothing and leaves no
// gap; '&' is shown as it is), a line naming the program and its version
// from the module definition, and OK. OK, Enter, Esc and the system menu's
// Close end it. 1 after it was shown, 0 when it could not be made.
inline constexpr UINT kOrvekAboutOrdinal = 2;
using OrvekAboutProc = int (*)(HWND owner, LPCSTR text, LPCSTR secondText, HICON icon);

// The About box's controls, for scripts and tests (IDOK is OK). The icon
// and the texts have no control when there is nothing to show.
inline constexpr int kOrvekAboutIcon = 100;
inline constexpr int kOrvekAboutText = 101;
inline constexpr int kOrvekAboutSecondText = 102;
inline constexpr int kOrvekAboutProgramLine = 103;

namespace internal {
struct LibraryModule;
}
// The module the layer's start hands to the kernel (kernel/library_modules.h).
const internal::LibraryModule& OrvekLibrary();

}  // namespace platform

// KERNEL side of the layer: private-profile (INI) files, strings, the module,
// procedure instances, time, and the C runtime's random generator.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/base/types.h"

// Private-profile files. The file is a plain file name ("control.ini") in the
// Windows directory: $STROLLA2_WINDIR, else ${XDG_CONFIG_HOME:-$HOME/.config}/strolla2,
// looked up at every call; a name with a path in it ('/', '\', ':', "..") is
// refused (reads give the default, writes FALSE). Names compare without
// regard to case; blanks around names and values do not count, and a value
// in a pair of quotes (" or ') reads as what is inside them; the first
// matching section, and the first matching key in it, counts. A value written
// with blanks at an end, or in quotes of its own, is written in double quotes
// so that it reads back whole. Every call sees the file as it is now (its
// parsed form is kept only while the file is unchanged).
//
// GetPrivateProfileInt: the value's leading decimal digits, after an optional
// '-', taken in 16 bits ("-1" gives 65535, "70000" 4464); a value without
// digits gives 0; an absent key (or file) gives the default.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
// Copies the value, or the default when the key is absent, cut to size - 1
// characters; returns the number copied.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file);
// Creates or replaces the key; a NULL value removes the key, a NULL key the
// section. Every other line of the file stays as it was. FALSE, with the file
// untouched, when the write cannot be made (read-only or unreadable file, a
// directory in its place, no Windows directory, a writer's lock held longer
// than two seconds, a directory that other users can write to) or a name
// would break the file's form; line breaks inside a value become blanks.
// Writing a key named "Password" makes the file private to its owner.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

namespace platform {
// GetPrivateProfileInt for a caller that must tell a file it cannot read
// now (missing, unreadable, not a regular file, too large) from one that
// lacks the key: nothing in the first case, the default in the second.
std::optional<UINT> ReadPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);

// One key of WritePrivateProfileStrings (Windows-1252, as the other calls).
struct ProfileString {
  std::string section;
  std::string key;
  std::string value;
};
// Sets every key of `strings`, in order, in one replacement of the file: the
// file is read once and replaced once under one lock, so that whatever
// happens meanwhile it holds all of them or none. The result is the file
// that one WritePrivateProfileString after another would leave, to the
// byte. FALSE, with the file untouched, as WritePrivateProfileString fails,
// and when any name of the list would break the file's form.
BOOL WritePrivateProfileStrings(std::span<const ProfileString> strings, LPCSTR file);

// Why the last profile write that answered FALSE failed: the file as the
// host names it (UTF-8) and the reason in words, for the user.
struct ProfileWriteError {
  std::string file;
  std::string reason;
};
ProfileWriteError LastProfileWriteError();
}  // namespace platform

// The string table of the module (resources/): at most size - 1 characters;
// returns their number, 0 for an unknown id or an instance other than
// kModuleInstance.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// String helpers on the program's UTF-8 text: lengths in bytes; lstrcmpi and
// AnsiUpper by Windows-1252's rules within it, Unicode's beyond.
int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR lstrcat(LPSTR dest, LPCSTR src);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR AnsiUpper(LPSTR text);
// The ANSI code page: CP_UTF8.
UINT GetACP();
// The next character (as a person sees it, a grapheme cluster) after the one
// at `current`, or `current` itself at the terminator; the start of the one
// before `current` in the text that starts at `start`.
LPSTR AnsiNext(LPCSTR current);
LPSTR AnsiPrev(LPCSTR start, LPCSTR current);
// The subset the saver uses: %d %i %u %x %X %s %c, and %ld %li %lu %lx for
// 32-bit values (pass LONG or DWORD), with the '-' and '0' flags, a width and
// a precision. Without 'l' numbers are 16-bit, as they were on the platform.
// Writes at most 1024 bytes, terminator included; returns the length.
int wsprintf(LPSTR buffer, LPCSTR format, ...);

// The longest path this platform's files can have, terminator included: a
// buffer of this size holds any module file name GetModuleFileName gives.
inline constexpr int MAX_PATH = 4096;

// The module. GetModuleFileName gives the executable's real path in the
// platform's form: "C:" and the path with '\' separators, cut to size - 1
// characters like every text the kernel copies.
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);
// The module's own name ("STROLLA2", any case) gives kModuleInstance; a
// loaded library's name its handle; any other 0.
HMODULE GetModuleHandle(LPCSTR name);

// Library modules: the layer's stand-ins for the libraries a program loads
// at run time (the maker's library "ORVEK", platform/orvek/orvek.h). LoadLibrary
// takes the module name, with or without ".DLL" and a directory, in any
// case, and gives the module's handle, counting one more user; when there is
// no such library it gives 2 (file not found), a value below
// HINSTANCE_ERROR, as every failure does. FreeLibrary counts one user less;
// after the last one the handle is no longer valid.
inline constexpr HINSTANCE HINSTANCE_ERROR = 32;
HINSTANCE LoadLibrary(LPCSTR fileName);
void FreeLibrary(HINSTANCE module);
// An entry of a loaded library, by name or by ordinal (MAKEINTRESOURCE(n):
// a value below 0x10000 is an ordinal and is never read as text). Null for
// an entry the module does not export and for a handle that is not a loaded
// library: the program's own module exports nothing this way, and the pen
// extension is absent, so its "RegisterPenApp" is never found. Cast the
// result back to the entry's own type before calling it.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// The procedure itself, or 0 while the failMakeProcInstance seam counts down.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// Milliseconds of the host's clock (platform::CurrentHost()).
DWORD GetTickCount();

namespace crt {
// The C runtime's generator: values 0 to 32767, the same sequence for a seed;
// seed 1 until srand (and after ResetLayer).
int rand();
void srand(unsigned int seed);
// The local time of day from the host's clock.
struct TimeOfDay {
  int hour;    // 0 to 23
  int minute;  // 0 to 59
};
TimeOfDay LocalTimeOfDay();
}  // namespace crt

namespace platform {
// The instance handle the start-up code hands to the entry point.
inline constexpr HINSTANCE kModuleInstance = 0x0010;
}  // namespace platform

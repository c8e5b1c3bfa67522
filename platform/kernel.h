// KERNEL side of the layer: private-profile (INI) files, strings, the module,
// procedure instances, time, and the C runtime's random generator.
#pragma once

#include "platform/types.h"

// Private-profile files. A bare file name ("control.ini") lives in the
// Windows directory: $STROLLA2_WINDIR, else ${XDG_CONFIG_HOME:-$HOME/.config}/strolla2.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// The string table of the module (resources/).
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// Windows-1252 string helpers.
int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR dest, LPCSTR src);
LPSTR lstrcat(LPSTR dest, LPCSTR src);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR AnsiUpper(LPSTR text);
// The subset the saver uses: %d %u %i %x %X %s %c %ld %lu, with flags,
// width and precision. Writes at most 1024 bytes, as the platform's did.
int wsprintf(LPSTR buffer, LPCSTR format, ...);

// The module. GetModuleFileName gives the executable's path in the
// platform's form: "C:" and the path with '\' separators.
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);
HMODULE GetModuleHandle(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// Milliseconds of the host's clock.
DWORD GetTickCount();

namespace crt {
// The C runtime's generator: values 0 to 32767, the same sequence for a seed.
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

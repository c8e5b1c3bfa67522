// What other parts of the layer borrow from the kernel side.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The upper case of one Windows-1252 byte, by AnsiUpper's rules.
char UpperCp1252(char c);

// A path as GetModuleFileName gives it ("C:\usr\bin\strolla2", Windows-1252)
// back as the host's path ("/usr/bin/strolla2", UTF-8); a file named beside
// the module this way (the help files) is found on the host.
std::string NativePathFromModulePath(std::string_view modulePath);

// The Windows directory as a host path, where private-profile files given by
// a bare name live; empty when neither STROLLA2_WINDIR nor a home is known.
// Read afresh at each call, so a test can move it.
std::string WindowsDirectory();

// Forgets what the profile functions keep between calls (for the layer's reset).
void ResetProfiles();

}  // namespace platform

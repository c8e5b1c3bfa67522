// Paths of the platform's form ("C:\dir\file") as the host's
// (UTF-8), for the parts of the layer that open files a program names.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A path as GetModuleFileName gives it ("C:\usr\bin\strolla2") back as the
// host's path ("/usr/bin/strolla2"); a file named beside the module this way
// (the help files) is found on the host. A path without "C:" keeps its
// directories, relative ones included.
std::string NativePathFromModulePath(std::string_view modulePath);

}  // namespace platform

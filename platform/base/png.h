// Writing surfaces out as PNG files (headless shots, tools).
#pragma once

#include <string>

#include "platform/base/surface.h"

namespace platform {

// Writes `surface` (or its `area`) to `path` as an 8-bit RGB PNG, replacing
// the file. False, with `error` set to one line, when it cannot.
bool WritePng(const Surface& surface, const std::string& path, std::string& error);
bool WritePng(const Surface& surface, const Rect& area, const std::string& path, std::string& error);

// Reads a PNG written by WritePng (for tests and tools).
bool ReadPng(const std::string& path, Surface& out, std::string& error);

}  // namespace platform

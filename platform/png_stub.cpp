// Placeholder until the PNG writer lands (it removes this file).
#include "platform/png.h"

namespace platform {
bool WritePng(const Surface&, const std::string&, std::string& error) {
  error = "PNG writing is not built yet";
  return false;
}
bool WritePng(const Surface&, const Rect&, const std::string&, std::string& error) {
  error = "PNG writing is not built yet";
  return false;
}
bool ReadPng(const std::string&, Surface&, std::string& error) {
  error = "PNG reading is not built yet";
  return false;
}
}  // namespace platform

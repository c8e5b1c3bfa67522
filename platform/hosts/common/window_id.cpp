/*
 * Parses a window id strictly: once blanks around it are trimmed, the whole text must be one
 * number from 1 to 0xFFFFFFFF.
 */
#include "platform/hosts/common/window_id.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform::hosts {

std::optional<unsigned long> ParseWindowId(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
  // strtoul accepts a sign and would turn "-1" into a huge value, so signs are refused beforehand.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  errno = 0;
  unsigned long id = std::strtoul(copy.c_str(), &end, 0);
  if (errno != 0 || end == copy.c_str() || *end != '\0' || id == 0 || id > 0xFFFFFFFFul) return std::nullopt;
  return id;
}

}  // namespace platform::hosts

#include "program/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// A directory only this user can write to, or "" when there is none.
std::string PrivateDirectory() {
  std::string runtime = Env("XDG_RUNTIME_DIR");
  struct stat st {};
  // Ours alone, as the fallback must be: a directory others can write to
  // would let them put the lock there first and keep the saver from starting.
  if (!runtime.empty() && stat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
      (st.st_mode & 0077) == 0)
    return runtime;
  std::string fallback = "/tmp/strolla2-" + std::to_string(getuid());
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return "";
  // /tmp is shared: use the directory only if it is really ours.
  if (lstat(fallback.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 0077) != 0)
    return "";
  return fallback;
}

std::string Hex(std::uint64_t v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
  return buffer;
}

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

std::string DisplayKey(std::string_view hostName) {
  if (hostName == "headless") return "headless-" + Hex(Fnv1a(Env("STROLLA2_WINDIR")));
  std::string display = Env("DISPLAY");
  if (display.empty()) display = Env("WAYLAND_DISPLAY");
  // The display name goes into a file name: keep it to safe characters.
  std::string key = "display-";
  for (char c : display) key += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
  return key + "-" + Hex(Fnv1a(display)).substr(0, 8);
}

InstanceLock::InstanceLock(const std::string& displayKey) {
  std::string dir = PrivateDirectory();
  if (dir.empty()) return;
  std::string path = dir + "/strolla2-" + displayKey + ".lock";
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    close(fd_);
    fd_ = -1;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace platform

// The private-profile functions on real files in the Windows directory.
//
// Every call reads the file afresh; nothing is cached, so a change made by
// another program is seen at the next call. A write takes an exclusive lock
// (a ".lock" file beside the profile, so that it outlives the renames), reads
// the file again under it, changes the one key, and replaces the file with a
// fully written and synced copy: a crash or a second writer never leaves a
// half-written file or loses the other writer's key. When anything goes wrong
// the write reports FALSE and the file is left exactly as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/cp1252.h"
#include "platform/kernel.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/profile_document.h"
#include "platform/testing.h"

namespace platform {

std::string WindowsDirectory() {
  auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
  };
  if (std::string dir = env("STROLLA2_WINDIR"); !dir.empty()) return dir;
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/') {
    const std::string home = env("HOME");
    if (home.empty()) return {};
    config = home + "/.config";
  }
  return config + "/strolla2";
}

}  // namespace platform

namespace {

// A settings file this large is not ours to rewrite; it reads as absent.
constexpr off_t kLargestProfile = 64 * 1024 * 1024;
constexpr mode_t kNewFileMode = 0600;  // it holds the encoded password
constexpr mode_t kNewDirectoryMode = 0700;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now, reporting whether the close went well (it can fail a write).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || close(fd) == 0;
  }

 private:
  int fd_;
};

// The host path of a profile given by the program. Only a plain file name is
// taken, and it lives in the Windows directory; the saver never passes more,
// and nothing else may point the layer at other files.
std::optional<std::string> ProfilePath(LPCSTR file) {
  if (file == nullptr) return std::nullopt;
  const std::string_view name(file);
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string dir = platform::WindowsDirectory();
  if (dir.empty()) return std::nullopt;
  return dir + "/" + platform::Utf8FromCp1252(name);
}

enum class ReadOutcome { Read, Missing, Failed };

ReadOutcome ReadProfile(const std::string& path, std::string& bytes, struct stat& info) {
  // O_NONBLOCK: a FIFO put where the file should be must not hang the saver.
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestProfile) {
    return ReadOutcome::Failed;
  }
  bytes.clear();
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd.get(), chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadOutcome::Failed;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > static_cast<std::size_t>(kLargestProfile)) return ReadOutcome::Failed;
  }
  return ReadOutcome::Read;
}

int g_profileParses = 0;

std::optional<std::string> LookUp(LPCSTR section, LPCSTR key, LPCSTR file) {
  if (section == nullptr || key == nullptr) return std::nullopt;
  const auto path = ProfilePath(file);
  if (!path) return std::nullopt;
  std::string bytes;
  struct stat info{};
  if (ReadProfile(*path, bytes, info) != ReadOutcome::Read) return std::nullopt;
  ++g_profileParses;
  return platform::profile::Document(bytes).Find(section, key);
}

// Creates the directory and its missing parents, private to the user.
bool MakeDirectories(const std::string& dir) {
  for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (mkdir(part.c_str(), kNewDirectoryMode) != 0 && errno != EEXIST) return false;
  }
  struct stat info{};
  return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class ExclusiveLock {
 public:
  explicit ExclusiveLock(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kNewFileMode)) {
    if (!fd_) return;
    int rc;
    do {
      rc = flock(fd_.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
  }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;
  ~ExclusiveLock() {
    if (locked_) flock(fd_.get(), LOCK_UN);
  }
  bool held() const { return locked_; }

 private:
  FileDescriptor fd_;
  bool locked_ = false;
};

bool WriteAll(int fd, std::string_view bytes) {
  if (const int error = platform::testing::TestSeams().profileWriteErrno; error != 0) {
    // As a full disk does it: part of the bytes go, then the write fails.
    if (write(fd, bytes.data(), bytes.size() / 2) < 0) return false;
    errno = error;
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Where the new copy of the profile at `path` goes: the file itself, or the
// file a symbolic link there points at, so that a linked control.ini (kept
// with other configuration files, say) stays linked.
std::string ReplacementTarget(const std::string& path) {
  struct stat info{};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// Puts `bytes` in place of the file at `path` in one step: written and synced
// in a temporary file beside it, then renamed over it.
bool ReplaceFile(const std::string& path, std::string_view bytes, const struct stat* existing) {
  const std::string dir = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
  std::string temp = path + ".XXXXXX";
  FileDescriptor fd(mkostemp(temp.data(), O_CLOEXEC));
  if (!fd) return false;
  const mode_t mode = existing != nullptr ? (existing->st_mode & 07777) : kNewFileMode;
  bool ok = fchmod(fd.get(), mode) == 0;
  if (ok && existing != nullptr && geteuid() == 0) {
    // Written by root for a user: the file stays the user's.
    ok = fchown(fd.get(), existing->st_uid, existing->st_gid) == 0;
  }
  ok = ok && WriteAll(fd.get(), bytes) && fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (ok && platform::testing::TestSeams().killBeforeRename) raise(SIGKILL);
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  FileDescriptor dirFd(open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd) fsync(dirFd.get());  // the rename itself is durable from here on
  return true;
}

bool ValidName(std::string_view name, std::string_view forbidden) {
  if (name.empty() || name.find_first_of("\r\n") != std::string_view::npos) return false;
  if (name.find_first_of(forbidden) != std::string_view::npos) return false;
  const std::size_t first = name.find_first_not_of(" \t");
  return first != std::string_view::npos && name[first] != ';' && name[first] != '[';
}

std::string_view TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  const auto value = LookUp(section, key, file);
  if (!value) return static_cast<UINT>(defaultValue);
  // Leading decimal digits, after an optional '-'; the number is taken in
  // 16 bits, so "-1" gives 65535 as WriteIntSetting-style writers expect,
  // and a value without digits gives 0.
  std::string_view v = *value;
  bool negative = false;
  if (!v.empty() && v.front() == '-') {
    negative = true;
    v.remove_prefix(1);
  }
  std::uint16_t number = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    number = static_cast<std::uint16_t>(number * 10u + static_cast<unsigned>(c - '0'));
  }
  return negative ? static_cast<UINT>(0u - number) : number;
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
  if (buffer == nullptr || size <= 0) return 0;
  // The default is copied first: callers may pass the buffer itself as it.
  const std::string fallback = defaultValue != nullptr ? defaultValue : "";
  const std::string text = LookUp(section, key, file).value_or(fallback);
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// A NULL value removes the key, a NULL key the whole section.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  platform::testing::Seams& seams = platform::testing::TestSeams();
  if (seams.profileWritesLeft == 0) return FALSE;
  if (seams.profileWritesLeft > 0) --seams.profileWritesLeft;
  if (seams.failProfileWrite || section == nullptr) return FALSE;
  const std::string_view sectionName = TrimBlanks(section);
  if (!ValidName(sectionName, "]")) return FALSE;
  std::string_view keyName;
  if (key != nullptr) {
    keyName = TrimBlanks(key);
    if (!ValidName(keyName, "=")) return FALSE;
  }
  std::string newValue;
  if (value != nullptr) {
    // A line break would end the value and start a line of its own.
    newValue = value;
    for (char& c : newValue) {
      if (c == '\r' || c == '\n') c = ' ';
    }
  }

  const auto path = ProfilePath(file);
  if (!path) return FALSE;
  const std::string dir = platform::WindowsDirectory();
  if (!MakeDirectories(dir)) return FALSE;
  const ExclusiveLock lock(*path + ".lock");
  if (!lock.held()) return FALSE;

  std::string bytes;
  struct stat info{};
  const ReadOutcome read = ReadProfile(*path, bytes, info);
  if (read == ReadOutcome::Failed) return FALSE;
  const bool exists = read == ReadOutcome::Read;
  // A file without write permission is read-only, for root too.
  if (exists && ((info.st_mode & 0222) == 0 || access(path->c_str(), W_OK) != 0)) return FALSE;

  platform::profile::Document document(bytes);
  if (key == nullptr) {
    if (!document.DeleteSection(sectionName)) return TRUE;
  } else if (value == nullptr) {
    if (!document.DeleteKey(sectionName, keyName)) return TRUE;
  } else {
    document.Set(sectionName, keyName, newValue);
  }
  return ReplaceFile(exists ? ReplacementTarget(*path) : *path, document.Serialize(), exists ? &info : nullptr)
             ? TRUE
             : FALSE;
}

namespace platform {
void ResetProfiles() { g_profileParses = 0; }
}  // namespace platform

namespace platform::testing {
int ProfileParses() { return g_profileParses; }
}  // namespace platform::testing

// The private-profile functions on real files in the Windows directory.
//
// Every call looks at the file afresh; its parsed form is kept only while the
// file is unchanged, so a change made by another program is seen at the next
// call. A write takes an exclusive lock (a ".lock" file beside the profile,
// so that it outlives the renames; waited for at most two seconds), reads the
// file again under it, changes the one key, and replaces the file with a
// fully written and synced copy: a crash or a second writer never leaves a
// half-written file or loses the other writer's key. Nothing is written into
// a directory that other users could write to. When anything goes wrong the
// write reports FALSE and the file is left exactly as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/cp1252.h"
#include "platform/base/faults.h"
#include "platform/base/unicode.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/probes.h"
#include "platform/kernel/profile_document.h"
#include "platform/kernel/profile_io.h"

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

using platform::profile::Document;
using platform::profile::FileDescriptor;
using platform::profile::ReadOutcome;

constexpr mode_t kNewFileMode = 0600;  // it holds the encoded password
constexpr mode_t kNewDirectoryMode = 0700;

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
  return dir + "/" + platform::Utf8FromText(name);
}

// The last file parsed, kept while it is the same file: same device, inode,
// size and modification time. A program that changes it writes a new file
// or at least a new time, so every read still sees the change.
struct ParsedFile {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified {};
  std::optional<Document> document;

  bool Describes(const std::string& p, const struct stat& info) const {
    return document && path == p && device == info.st_dev && inode == info.st_ino && size == info.st_size &&
           modified.tv_sec == info.st_mtim.tv_sec && modified.tv_nsec == info.st_mtim.tv_nsec;
  }
};
ParsedFile g_parsed;
int g_profileParses = 0;
bool g_toldUnsafeDirectory = false;

// The document of the profile as it stands now; nothing when it cannot be
// read (missing, unreadable, not a regular file, too large).
const Document* CurrentDocument(const std::string& path) {
  FileDescriptor fd;
  struct stat info {};
  if (platform::profile::OpenProfile(path, fd, info) != ReadOutcome::Read) return nullptr;
  if (g_parsed.Describes(path, info)) return &*g_parsed.document;
  std::string bytes;
  if (!platform::profile::ReadAll(fd, bytes)) return nullptr;
  ++g_profileParses;
  g_parsed = ParsedFile{path, info.st_dev, info.st_ino, info.st_size, info.st_mtim, Document(std::move(bytes))};
  return &*g_parsed.document;
}

enum class LookUpOutcome { Found, Absent, Unreadable };

LookUpOutcome LookUp(LPCSTR section, LPCSTR key, LPCSTR file, std::string& value) {
  if (section == nullptr || key == nullptr) return LookUpOutcome::Absent;
  const auto path = ProfilePath(file);
  if (!path) return LookUpOutcome::Absent;
  const Document* document = CurrentDocument(*path);
  if (document == nullptr) return LookUpOutcome::Unreadable;
  // Names are taken as the writes take them.
  const std::string_view sectionName = platform::profile::TrimName(section);
  const std::string_view keyName = platform::profile::TrimName(key);
  if (sectionName.empty() || keyName.empty()) return LookUpOutcome::Absent;
  auto found = document->Find(sectionName, keyName);
  if (!found) return LookUpOutcome::Absent;
  value = std::move(*found);
  return LookUpOutcome::Found;
}

// Leading decimal digits, after an optional '-'; the number is taken in 16
// bits, so "-1" gives 65535 as WriteIntSetting-style writers expect, and a
// value without digits gives 0.
UINT ProfileNumber(std::string_view v) {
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

// Creates the directory and its missing parents, private to the user.
bool MakeDirectories(const std::string& dir) {
  for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (mkdir(part.c_str(), kNewDirectoryMode) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the profile may be written into `dir`; the first refusal of a run
// says why on stderr, as nothing else would tell the user.
bool MayWriteInto(const std::string& dir, std::string& why) {
  if (platform::profile::SafeDirectory(dir, why)) return true;
  if (!g_toldUnsafeDirectory) {
    g_toldUnsafeDirectory = true;
    std::fprintf(stderr, "strolla2: settings not saved: the directory %s %s\n", dir.c_str(), why.c_str());
  }
  return false;
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  std::string value;
  if (LookUp(section, key, file, value) != LookUpOutcome::Found) return static_cast<UINT>(defaultValue);
  return ProfileNumber(value);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size, LPCSTR file) {
  if (buffer == nullptr || size <= 0) return 0;
  // The default is copied first: callers may pass the buffer itself as it.
  std::string text = defaultValue != nullptr ? defaultValue : "";
  std::string value;
  if (LookUp(section, key, file, value) == LookUpOutcome::Found) text = std::move(value);
  // Cut, where it must be, between two characters.
  const std::size_t n = platform::FitCharacters(text, static_cast<std::size_t>(size - 1)).size();
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

namespace {

platform::ProfileWriteError g_lastWriteError;

BOOL Refuse(std::string file, std::string reason) {
  g_lastWriteError = {std::move(file), std::move(reason)};
  return FALSE;
}

std::string Reason(int error) { return std::strerror(error); }

// True when this write may go on (a test can make writes fail).
bool SeamsLetThrough() { return platform::internal::FaultAt(platform::internal::Fault::ProfileWrite) == 0; }

// Reads the profile afresh under the writers' lock, lets `change` edit it
// (false: nothing to change, and nothing is written) and puts the result in
// place of the file in one step. `password`: the file is to be private.
template <class Change>
BOOL Rewrite(LPCSTR file, bool password, Change change) {
  const auto path = ProfilePath(file);
  if (!path) return Refuse(file != nullptr ? file : "", "no settings directory is known (HOME is not set)");
  const std::string dir = platform::WindowsDirectory();
  if (!MakeDirectories(dir)) return Refuse(*path, "the directory " + dir + " cannot be made: " + Reason(errno));
  if (std::string why; !MayWriteInto(dir, why)) return Refuse(*path, "the directory " + dir + " " + why);
  const platform::profile::WriterLock lock(*path + ".lock");
  if (!lock.held()) {
    return Refuse(*path, lock.error() != 0 ? "its lock file cannot be opened: " + Reason(lock.error())
                                           : "another program holds its lock (" + *path + ".lock)");
  }
  // The file is about to be replaced: its parsed form is of no more use, and
  // a large file's would double what the write needs.
  g_parsed = ParsedFile{};

  FileDescriptor fd;
  struct stat info {};
  std::string bytes;
  const ReadOutcome read = platform::profile::OpenProfile(*path, fd, info);
  if (read == ReadOutcome::Failed) {
    if (!fd) return Refuse(*path, Reason(errno));
    return Refuse(*path, S_ISREG(info.st_mode) ? "the file is too large" : "it is not a regular file");
  }
  if (read == ReadOutcome::Read && !platform::profile::ReadAll(fd, bytes)) return Refuse(*path, Reason(errno));
  const bool exists = read == ReadOutcome::Read;
  // A file without write permission is read-only, for root too.
  if (exists && ((info.st_mode & 0222) == 0 || access(path->c_str(), W_OK) != 0)) {
    return Refuse(*path, "the file is read-only");
  }
  // A linked file is rewritten where it lives, so that directory must pass too.
  const std::string target = exists ? platform::profile::ReplacementTarget(*path) : *path;
  const std::string targetDir = platform::profile::DirectoryOf(target);
  if (std::string why; target != *path && !MayWriteInto(targetDir, why)) {
    return Refuse(target, "the directory " + targetDir + " " + why);
  }

  Document document(std::move(bytes));
  if (!change(document)) return TRUE;
  mode_t mode = exists ? (info.st_mode & 07777) : kNewFileMode;
  // The encoded password is for the user's eyes alone.
  if (password) mode &= 0700;
  if (!platform::profile::ReplaceFile(target, document.Serialize(), mode, exists ? &info : nullptr)) {
    return Refuse(target, Reason(errno));
  }
  return TRUE;
}

constexpr char kBadName[] = "a section or key name cannot stand in the file";

}  // namespace

// A NULL value removes the key, a NULL key the whole section.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!SeamsLetThrough()) return Refuse(file != nullptr ? file : "", Reason(EIO));
  if (section == nullptr) return Refuse(file != nullptr ? file : "", kBadName);
  const std::string_view sectionName = platform::profile::TrimName(section);
  if (!platform::profile::IsValidSectionName(sectionName)) return Refuse(file != nullptr ? file : "", kBadName);
  std::string_view keyName;
  if (key != nullptr) {
    keyName = platform::profile::TrimName(key);
    if (!platform::profile::IsValidKeyName(keyName)) return Refuse(file != nullptr ? file : "", kBadName);
  }
  // A line break would end the value and start a line of its own.
  const std::string newValue = value != nullptr ? platform::profile::OneLineValue(value) : "";
  const bool password = value != nullptr && platform::profile::SameName(keyName, "Password");
  return Rewrite(file, password, [&](Document& document) {
    if (key == nullptr) return document.DeleteSection(sectionName);
    if (value == nullptr) return document.DeleteKey(sectionName, keyName);
    document.Set(sectionName, keyName, newValue);
    return true;
  });
}

namespace platform {

BOOL WritePrivateProfileStrings(std::span<const ProfileString> strings, LPCSTR file) {
  if (!SeamsLetThrough()) return Refuse(file != nullptr ? file : "", Reason(EIO));
  std::vector<std::string> values;
  values.reserve(strings.size());
  std::vector<profile::Document::Assignment> assignments;
  assignments.reserve(strings.size());
  bool password = false;
  for (const ProfileString& s : strings) {
    const std::string_view section = profile::TrimName(s.section);
    const std::string_view key = profile::TrimName(s.key);
    if (!profile::IsValidSectionName(section) || !profile::IsValidKeyName(key)) {
      return Refuse(file != nullptr ? file : "", kBadName);
    }
    values.push_back(profile::OneLineValue(s.value));
    password = password || profile::SameName(key, "Password");
  }
  for (std::size_t i = 0; i < strings.size(); ++i) {
    assignments.push_back({profile::TrimName(strings[i].section), profile::TrimName(strings[i].key), values[i]});
  }
  return Rewrite(file, password, [&](profile::Document& document) {
    if (assignments.empty()) return false;
    document.SetAll(assignments);
    return true;
  });
}

ProfileWriteError LastProfileWriteError() { return g_lastWriteError; }

}  // namespace platform

namespace platform {

std::optional<UINT> ReadPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  std::string value;
  switch (LookUp(section, key, file, value)) {
    case LookUpOutcome::Found: return ProfileNumber(value);
    case LookUpOutcome::Absent: return static_cast<UINT>(defaultValue);
    case LookUpOutcome::Unreadable: break;
  }
  return std::nullopt;
}

}  // namespace platform

namespace platform {
void ResetProfiles() {
  g_parsed = ParsedFile{};
  g_profileParses = 0;
  g_toldUnsafeDirectory = false;
  g_lastWriteError = {};
}
}  // namespace platform

namespace platform::internal {
int ProfileParses() { return g_profileParses; }
}  // namespace platform::internal

#include "platform/kernel/profile_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/base/faults.h"

namespace platform::profile {

namespace {

// Another program holding the lock longer than this is stuck, not busy: the
// write fails rather than keep the saver from drawing.
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr std::chrono::milliseconds kLockPoll{1};
constexpr mode_t kLockFileMode = 0600;

bool WriteAll(int fd, std::string_view bytes) {
  if (const int error = platform::internal::FaultAt(platform::internal::Fault::ProfileWriteBytes); error != 0) {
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

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) close(fd_);
}

bool FileDescriptor::Close() {
  const int fd = fd_;
  fd_ = -1;
  return fd < 0 || close(fd) == 0;
}

ReadOutcome OpenProfile(const std::string& path, FileDescriptor& fd, struct stat& info) {
  // O_NONBLOCK: a FIFO put where the file should be must not hang the saver.
  fd.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
  if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestProfile) {
    return ReadOutcome::Failed;
  }
  return ReadOutcome::Read;
}

bool ReadAll(const FileDescriptor& fd, std::string& bytes) {
  bytes.clear();
  struct stat info {};
  if (fstat(fd.get(), &info) == 0 && info.st_size > 0 && info.st_size <= kLargestProfile) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd.get(), chunk, sizeof chunk);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > static_cast<std::size_t>(kLargestProfile)) return false;
  }
}

namespace {

// The turnstile in front of the lock: a lock on the first byte of the same
// file (independent of flock). A writer takes it before the lock and lets it
// go once it has the lock, so that while one writer waits for the lock the
// writer holding it cannot take the lock again at once for its next key (a
// dialog writes its keys one after another) and keep the waiter out for
// good. Where the file system has no such locks the turnstile is open.
enum class Turnstile { Passed, Busy, Missing };

// Takes (F_WRLCK) or lets go (F_UNLCK) of the turnstile; false when not done.
bool SetTurnstile(int fd, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

Turnstile Enter(int fd) {
  if (SetTurnstile(fd, F_WRLCK)) return Turnstile::Passed;
  return errno == EAGAIN || errno == EACCES || errno == EINTR ? Turnstile::Busy : Turnstile::Missing;
}

}  // namespace

WriterLock::WriterLock(const std::string& path)
    : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode)) {
  if (!fd_) {
    error_ = errno;
    return;
  }
  // Polled rather than waited for, so that the wait has an end; a writer
  // holds the lock for milliseconds, so a poll this fine finds it free.
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  Turnstile turnstile = Turnstile::Busy;
  for (;;) {
    if (turnstile == Turnstile::Busy) turnstile = Enter(fd_.get());
    if (turnstile != Turnstile::Busy) {
      if (flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
        locked_ = true;
        break;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        error_ = errno;
        break;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kLockPoll);
  }
  if (turnstile == Turnstile::Passed) SetTurnstile(fd_.get(), F_UNLCK);
}

WriterLock::~WriterLock() {
  if (locked_) flock(fd_.get(), LOCK_UN);
}

std::string ReplacementTarget(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// The temporary copies that writers killed before their rename left beside
// `path` ("control.ini.XXXXXX", as mkostemp makes them). Called under the
// writers' lock, when no other writer of the file has one open.
void RemoveLeftovers(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  const std::string prefix = path.substr(path.rfind('/') + 1) + ".";
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) return;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    const std::string_view suffix = name.substr(prefix.size());
    if (std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
      unlinkat(dirfd(stream), entry->d_name, 0);
    }
  }
  closedir(stream);
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, mode_t mode, const struct stat* existing) {
  RemoveLeftovers(path);
  std::string temp = path + ".XXXXXX";
  FileDescriptor fd(mkostemp(temp.data(), O_CLOEXEC));
  if (!fd) return false;
  bool ok = fchmod(fd.get(), mode) == 0;
  if (ok && existing != nullptr && geteuid() == 0) {
    // Written by root for a user: the file stays the user's.
    ok = fchown(fd.get(), existing->st_uid, existing->st_gid) == 0;
  }
  ok = ok && WriteAll(fd.get(), bytes) && fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (ok) platform::internal::FaultAt(platform::internal::Fault::ProfileReplace);
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    unlink(temp.c_str());
    errno = error;
    return false;
  }
  FileDescriptor dirFd(open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd) fsync(dirFd.get());  // the rename itself is durable from here on
  return true;
}

bool SafeDirectory(const std::string& dir, std::string& why) {
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    why = "is not a directory";
    return false;
  }
  if (info.st_uid != geteuid() && info.st_uid != 0) {
    why = "belongs to another user (uid " + std::to_string(info.st_uid) + ")";
    return false;
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    why = "can be written by other users";
    return false;
  }
  return true;
}

}  // namespace platform::profile

// The file side of the private-profile functions: reading a profile whole,
// the writers' lock, replacing a file in one step, and the rule for which
// directories are safe to write into.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform::profile {

// A settings file this large is not ours to rewrite; it reads as absent.
inline constexpr off_t kLargestProfile = 64 * 1024 * 1024;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now, reporting whether the close went well (it can fail a write).
  bool Close();
  // Takes `fd` in place of the one held.
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }

 private:
  int fd_;
};

enum class ReadOutcome { Read, Missing, Failed };

// Opens the profile for reading: Failed for anything but a regular file of
// at most kLargestProfile bytes (a FIFO does not hang the caller). `info` is
// the open file's status.
ReadOutcome OpenProfile(const std::string& path, FileDescriptor& fd, struct stat& info);
// Reads the opened file whole.
bool ReadAll(const FileDescriptor& fd, std::string& bytes);

// Exclusive among the writers of one profile, held for the object's life.
// Another holder is waited for at most kLockWait; then held() is false.
class WriterLock {
 public:
  explicit WriterLock(const std::string& path);
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;
  ~WriterLock();
  bool held() const { return locked_; }
  // When not held: the errno of what failed, 0 when another holder kept it.
  int error() const { return error_; }

 private:
  FileDescriptor fd_;
  bool locked_ = false;
  int error_ = 0;
};

// Where the new copy of the profile at `path` goes: the file itself, or the
// file a symbolic link there points at, so that a linked control.ini (kept
// with other configuration files, say) stays linked.
std::string ReplacementTarget(const std::string& path);

// Puts `bytes` in place of the file at `path` in one step: written and synced
// in a temporary file beside it, then renamed over it. The new file has
// `mode`, and, written by root, the owner of `existing` when there is one.
// On failure errno tells why, and nothing is left behind. Called under the
// writers' lock: copies that killed writers left beside the file go first.
bool ReplaceFile(const std::string& path, std::string_view bytes, mode_t mode, const struct stat* existing);

// The rule OpenSSH applies to ~/.ssh: a directory that belongs to us (or to
// root) and that neither group nor others may write to. Otherwise `why`
// tells what is wrong with it.
bool SafeDirectory(const std::string& dir, std::string& why);

// The directory part of a path ("/" for a file at the root).
std::string DirectoryOf(const std::string& path);

}  // namespace platform::profile

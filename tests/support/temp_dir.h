// Temporary directories for tests: made fresh, removed with everything in
// them when the object goes (permissions a test took away are given back
// first). TempWindir also points STROLLA2_WINDIR at its directory while it
// lives, so that the settings file of the test lands there.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strolla2_test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "strolla2-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      dir_ = pattern;
    else
      ADD_FAILURE() << "cannot make a temporary directory from " << pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    if (dir_.empty()) return;
    std::error_code ec;
    chmod(dir_.c_str(), 0700);
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
      if (entry.is_directory(ec) && !entry.is_symlink(ec)) chmod(entry.path().c_str(), 0700);
    }
    std::filesystem::remove_all(dir_, ec);
  }

  const std::string& dir() const { return dir_; }
  std::string Path(std::string_view name) const { return dir_ + "/" + std::string(name); }

  bool Exists(std::string_view name) const {
    struct stat info {};
    return lstat(Path(name).c_str(), &info) == 0;
  }
  // The whole file, byte for byte; "" when it cannot be read.
  std::string Read(std::string_view name = "control.ini") const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(std::string_view bytes, std::string_view name = "control.ini") const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Permission bits of the file (or directory), -1 when it is missing.
  int Mode(std::string_view name = "control.ini") const {
    struct stat info {};
    if (stat(Path(name).c_str(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
  }
  // The names in the directory, in no particular order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) out.push_back(e.path().filename().string());
    return out;
  }

 private:
  std::string dir_;
};

class TempWindir : public TempDir {
 public:
  TempWindir() {
    if (const char* old = std::getenv("STROLLA2_WINDIR")) saved_ = old;
    setenv("STROLLA2_WINDIR", dir().c_str(), 1);
  }
  ~TempWindir() {
    if (saved_)
      setenv("STROLLA2_WINDIR", saved_->c_str(), 1);
    else
      unsetenv("STROLLA2_WINDIR");
  }

 private:
  std::optional<std::string> saved_;
};

}  // namespace strolla2_test

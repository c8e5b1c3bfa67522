// A private Windows directory for one test: STROLLA2_WINDIR points at a fresh
// temporary directory while the object lives, and both go away with it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace strolla2_test {

class TempWindir {
 public:
  TempWindir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "strolla2-windir-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    if (const char* old = std::getenv("STROLLA2_WINDIR")) saved_ = old;
    setenv("STROLLA2_WINDIR", dir_.c_str(), 1);
  }
  TempWindir(const TempWindir&) = delete;
  TempWindir& operator=(const TempWindir&) = delete;
  ~TempWindir() {
    if (saved_) {
      setenv("STROLLA2_WINDIR", saved_->c_str(), 1);
    } else {
      unsetenv("STROLLA2_WINDIR");
    }
    if (dir_.empty()) return;
    // A test may have taken permissions away; give them back so all goes.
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
    struct stat info{};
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
    struct stat info{};
    if (stat(Path(name).c_str(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
  }

 private:
  std::string dir_;
  std::optional<std::string> saved_;
};

}  // namespace strolla2_test

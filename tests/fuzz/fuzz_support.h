// What the fuzz targets share: a failed property aborts (libFuzzer keeps the
// input), and the targets that need files get a private Windows directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/hosts/headless/headless_host.h"

namespace strolla2_fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// A fresh Windows directory for this process, STROLLA2_WINDIR pointing at it;
// in memory where the machine has /dev/shm, as the writes' fsync calls would
// otherwise take most of the time.
class PrivateDirectory {
 public:
  PrivateDirectory() {
    std::error_code ec;
    // libFuzzer may end the process without destructors: tests/fuzz/run.sh
    // names a directory of its own and removes it afterwards.
    const char* given = std::getenv("STROLLA2_FUZZ_TMPDIR");
    const std::filesystem::path base = given != nullptr && *given != '\0' ? std::filesystem::path(given)
                                       : std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "strolla2-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    setenv("STROLLA2_WINDIR", pattern.c_str(), 1);
    path_ = pattern;
  }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;
  ~PrivateDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& PrivateWindir() {
  static const PrivateDirectory dir;
  return dir.path();
}

// A headless host for the layer (its reset needs one).
inline void UseHeadlessHost() {
  platform::SetHost(std::make_unique<platform::HeadlessHost>(platform::HeadlessOptions{}, nullptr));
}

// Puts `bytes` in place of control.ini as another program would: a new file
// renamed over the old one.
inline void ReplaceControlIni(std::string_view bytes) {
  const std::string path = PrivateWindir() + "/control.ini";
  {
    std::ofstream out(path + ".new", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::rename(path + ".new", path);
}

}  // namespace strolla2_fuzz

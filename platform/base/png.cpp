/*
 * Turns surfaces into PNG files and back through libpng's simplified API, with packed 8-bit RGB as
 * the form in between. Writing encodes the whole picture in memory first, then puts it in a
 * temporary file beside the target and renames that over it. Two small owner classes release the
 * libpng image and the temporary file on every return. Failures come back as false with a message
 * in the caller's string.
 */
#include "platform/base/png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Owns a libpng simplified-API image so that every exit path frees it.
class PngImage {
 public:
  // libpng wants the structure zeroed with its version set before the first call, and zeroed it
  // can also be freed unused.
  PngImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image* get() { return &image_; }
  png_image* operator->() { return &image_; }

 private:
  png_image image_;
};

// A descriptor that is closed and, unless kept, unlinked on every exit path.
class TempFile {
 public:
  explicit TempFile(std::string path) : path_(std::move(path)) {
    std::vector<char> name(path_.begin(), path_.end());
    name.push_back('\0');
    // mkstemp replaces the X's in place, hence the writable, null-terminated copy. On failure
    // path_ keeps the template.
    fd_ = ::mkstemp(name.data());
    if (fd_ >= 0) path_.assign(name.data());
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    // Either condition means mkstemp did create a file; without one there is nothing to unlink.
    if (fd_ >= 0 || closed_) {
      if (!kept_) ::unlink(path_.c_str());
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  bool WriteAll(const unsigned char* data, std::size_t size) {
    while (size > 0) {
      // write may take only part: of 100 bytes it may accept 60, and the loop goes on with the
      // other 40.
      ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  bool Close() {
    // The descriptor is forgotten before closing, so the destructor cannot close it a second time
    // even when close reports an error.
    int fd = fd_;
    fd_ = -1;
    closed_ = true;
    return ::close(fd) == 0;
  }
  bool MakeReadable() { return ::fchmod(fd_, 0644) == 0; }
  bool Sync() { return ::fsync(fd_) == 0; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool closed_ = false;
  bool kept_ = false;
};

// "shots/a.png" gives "shots", "/a.png" gives "/" and "a.png" gives ".".
std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Reads errno, so call it before anything else can change it.
std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, std::string& error) {
  return WritePng(surface, surface.bounds(), path, error);
}

bool WritePng(const Surface& surface, const Rect& area, const std::string& path, std::string& error) {
  const Rect r = Intersect(area, surface.bounds());
  if (r.empty()) {
    error = "cannot write " + path + ": the area to write is empty";
    return false;
  }
  // Three bytes a pixel without row padding: a 10 by 4 area takes 120 bytes.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height()) * 3);
  std::size_t at = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* src = surface.row(y);
    for (int x = r.left; x < r.right; ++x) {
      // Pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x123456 is written
      // as 12, 34, 56.
      rgb[at++] = static_cast<unsigned char>((src[x] >> 16) & 0xFF);
      rgb[at++] = static_cast<unsigned char>((src[x] >> 8) & 0xFF);
      rgb[at++] = static_cast<unsigned char>(src[x] & 0xFF);
    }
  }

  PngImage image;
  image->width = static_cast<png_uint_32>(r.width());
  image->height = static_cast<png_uint_32>(r.height());
  image->format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call encodes and sets size
  // to the bytes really written.
  if (!png_image_write_to_memory(image.get(), nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    error = "cannot encode " + path + ": " + image->message;
    return false;
  }
  std::vector<unsigned char> encoded(size);
  if (!png_image_write_to_memory(image.get(), encoded.data(), &size, 0, rgb.data(), 0, nullptr)) {
    error = "cannot encode " + path + ": " + image->message;
    return false;
  }

  // Write beside the target and rename over it, so that a reader never sees
  // a half-written picture and a failure leaves the old file alone.
  auto slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // The same directory means the same file system, which rename needs: "shots/a.png" is written
  // first as "shots/.a.png." plus six characters.
  TempFile temp(DirectoryOf(path) + "/." + base + ".XXXXXX");
  if (!temp.ok()) {
    error = SystemError("cannot write", path);
    return false;
  }
  if (!temp.WriteAll(encoded.data(), size)) {
    error = SystemError("cannot write", path);
    return false;
  }
  // mkstemp makes the file private; a picture is an ordinary file.
  if (!temp.MakeReadable() || !temp.Sync() || !temp.Close()) {
    error = SystemError("cannot write", path);
    return false;
  }
  if (std::rename(temp.path().c_str(), path.c_str()) != 0) {
    error = SystemError("cannot write", path);
    return false;
  }
  // Only after the rename: until then the destructor must remove the temporary file.
  temp.Keep();
  return true;
}

bool ReadPng(const std::string& path, Surface& out, std::string& error) {
  PngImage image;
  if (!png_image_begin_read_from_file(image.get(), path.c_str())) {
    error = "cannot read " + path + ": " + image->message;
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from the format.
  image->format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(*image.get()));
  if (!png_image_finish_read(image.get(), nullptr, rgb.data(), 0, nullptr)) {
    error = "cannot read " + path + ": " + image->message;
    return false;
  }
  const int w = static_cast<int>(image->width);
  const int h = static_cast<int>(image->height);
  out.Resize(w, h);
  std::size_t at = 0;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* dst = out.row(y);
    for (int x = 0; x < w; ++x) {
      dst[x] =
          (static_cast<std::uint32_t>(rgb[at]) << 16) | (static_cast<std::uint32_t>(rgb[at + 1]) << 8) | rgb[at + 2];
      at += 3;
    }
  }
  out.MarkDirty(out.bounds());
  return true;
}

}  // namespace platform

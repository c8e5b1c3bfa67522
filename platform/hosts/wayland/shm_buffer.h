// A picture in memory shared with the compositor (wl_shm, XRGB8888, the
// layer's own pixel format). Its memory is a memfd that starts as zero,
// which is black.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/surface.h"

namespace platform::wayland {

class ShmBuffer {
 public:
  // Null when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, int width, int height);
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;
  ~ShmBuffer();

  wl_buffer* buffer() const { return buffer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  std::uint32_t* row(int y) { return pixels_ + static_cast<std::ptrdiff_t>(y) * width_; }
  const std::uint32_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * width_; }

  // Attached to a surface and committed: the compositor may read it until it
  // lets it go (wl_buffer.release), and until then it is not written.
  void MarkBusy() { busy_ = true; }
  bool busy() const { return busy_; }

 private:
  ShmBuffer() = default;

  int fd_ = -1;
  std::size_t bytes_ = 0;
  std::uint32_t* pixels_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool busy_ = false;
};

}  // namespace platform::wayland

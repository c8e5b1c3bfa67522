// A picture in memory shared with the compositor (wl_shm, XRGB8888, the
// layer's own pixel format). Its memory is a memfd that starts as zero, which
// is black: the pages nobody draws on are never made, here or in the
// compositor, and rows that have gone black again give their pages back
// (Reclaim), so that what the buffer holds follows what is drawn on it now,
// not what was drawn on it over the hours.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/surface.h"
#include "platform/hosts/common/row_runs.h"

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

  // Attached to a surface and committed: the compositor may read it until it
  // lets it go (wl_buffer.release), and until then it is not written.
  void MarkBusy() { busy_ = true; }
  bool busy() const { return busy_; }

  // The rows of `area` were written.
  void Wrote(const Rect& area);
  // The written rows outside every box of `ink` are black: once they make a
  // long enough run, their pages go back to the system (read again, they are
  // zero) and they count as never written.
  void Reclaim(const std::vector<Rect>& ink);

 private:
  ShmBuffer() = default;
  void Clear(int top, int bottom);

  int fd_ = -1;
  std::size_t bytes_ = 0;
  std::uint32_t* pixels_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool busy_ = false;
  hosts::RowRuns written_;  // the rows written since they were last given back
};

}  // namespace platform::wayland

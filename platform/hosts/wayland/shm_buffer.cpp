#include "platform/hosts/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::wayland {

namespace {

void Released(void* data, wl_buffer*) { *static_cast<bool*>(data) = false; }
constexpr wl_buffer_listener kBufferListener = {Released};

}  // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<ShmBuffer> b(new ShmBuffer);
  b->width_ = width;
  b->height_ = height;
  b->bytes_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  b->fd_ = memfd_create("strolla2-screen", MFD_CLOEXEC);
  if (b->fd_ < 0 || ftruncate(b->fd_, static_cast<off_t>(b->bytes_)) != 0) return nullptr;
  void* memory = mmap(nullptr, b->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, b->fd_, 0);
  if (memory == MAP_FAILED) return nullptr;
  b->pixels_ = static_cast<std::uint32_t*>(memory);
  wl_shm_pool* pool = wl_shm_create_pool(shm, b->fd_, static_cast<std::int32_t>(b->bytes_));
  b->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory; the pool itself is not needed again.
  wl_shm_pool_destroy(pool);
  wl_buffer_add_listener(b->buffer_, &kBufferListener, &b->busy_);
  return b;
}

ShmBuffer::~ShmBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (pixels_ != nullptr) munmap(pixels_, bytes_);
  if (fd_ >= 0) close(fd_);
}

namespace {

// Rows given back at once, at the least. A return costs the compositor's
// mapping of the pages too (some 200 us in all here), and the text that
// comes back there faults them in again: rare and large returns, then. The
// rows kept black are two runs beside the ink at most, each below this.
constexpr std::size_t kReclaimBytes = 1024 * 1024;

}  // namespace

void ShmBuffer::Wrote(const Rect& area) {
  const Rect r = Intersect(area, bounds());
  if (!r.empty()) written_.Add(r.top, r.bottom);
}

void ShmBuffer::Reclaim(const std::vector<Rect>& ink) {
  if (written_.runs().empty()) return;
  hosts::RowRuns inked;
  for (const auto& r : ink) {
    const Rect box = Intersect(r, bounds());
    if (!box.empty()) inked.Add(box.top, box.bottom);
  }
  const auto rowBytes = static_cast<std::size_t>(width_) * 4;
  const int minRows = static_cast<int>(std::max<std::size_t>(1, (kReclaimBytes + rowBytes - 1) / rowBytes));
  for (const auto& [top, bottom] : written_.TakeUninked(inked.runs(), minRows)) Clear(top, bottom);
}

// Rows [top, bottom) become zero: their whole pages go back, the ends are written.
void ShmBuffer::Clear(int top, int bottom) {
  const auto rowBytes = static_cast<std::size_t>(width_) * 4;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t from = static_cast<std::size_t>(top) * rowBytes;
  const std::size_t to = static_cast<std::size_t>(bottom) * rowBytes;
  auto* bytes = reinterpret_cast<unsigned char*>(pixels_);
  const std::size_t first = (from + page - 1) / page * page;
  const std::size_t last = to / page * page;
  if (last > first && fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(first),
                                static_cast<off_t>(last - first)) == 0) {
    std::memset(bytes + from, 0, first - from);
    std::memset(bytes + last, 0, to - last);
    return;
  }
  std::memset(bytes + from, 0, to - from);
}

}  // namespace platform::wayland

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

// `runs` with [first, end) added, kept apart and in order.
void AddRun(std::vector<std::pair<int, int>>& runs, int first, int end) {
  std::vector<std::pair<int, int>> out;
  out.reserve(runs.size() + 1);
  bool placed = false;
  for (const auto& run : runs) {
    if (run.second < first) {
      out.push_back(run);
    } else if (run.first > end) {
      if (!placed) out.emplace_back(first, end);
      placed = true;
      out.push_back(run);
    } else {
      first = std::min(first, run.first);
      end = std::max(end, run.second);
    }
  }
  if (!placed) out.emplace_back(first, end);
  runs.swap(out);
}

}  // namespace

void ShmBuffer::Wrote(const Rect& area) {
  const Rect r = Intersect(area, bounds());
  if (!r.empty()) AddRun(written_, r.top, r.bottom);
}

void ShmBuffer::Reclaim(const std::vector<Rect>& ink) {
  if (written_.empty()) return;
  // The rows that hold ink, as runs.
  std::vector<std::pair<int, int>> inked;
  for (const auto& r : ink) {
    const Rect box = Intersect(r, bounds());
    if (!box.empty()) AddRun(inked, box.top, box.bottom);
  }
  const auto rowBytes = static_cast<std::size_t>(width_) * 4;
  std::vector<std::pair<int, int>> kept;
  for (const auto& [first, end] : written_) {
    // The parts of [first, end) between the inked runs.
    int at = first;
    for (const auto& [inkFirst, inkEnd] : inked) {
      if (inkEnd <= at || inkFirst >= end) continue;
      if (inkFirst > at) {
        if (static_cast<std::size_t>(inkFirst - at) * rowBytes >= kReclaimBytes) {
          Clear(at, inkFirst);
        } else {
          kept.emplace_back(at, inkFirst);
        }
      }
      kept.emplace_back(std::max(at, inkFirst), std::min(end, inkEnd));
      at = std::min(end, inkEnd);
    }
    if (at < end) {
      if (static_cast<std::size_t>(end - at) * rowBytes >= kReclaimBytes) {
        Clear(at, end);
      } else {
        kept.emplace_back(at, end);
      }
    }
  }
  written_.clear();
  for (const auto& [first, end] : kept) AddRun(written_, first, end);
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

/*
 * Makes pixel memory that this process and the compositor both map, and wraps it in a wl_buffer.
 * Make acquires the file, the mapping and the buffer in turn, and the destructor gives back
 * whichever of them were reached.
 */
#include "platform/hosts/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::wayland {

namespace {

// The data is the address of the buffer's own busy_, which stays put because a ShmBuffer lives on
// the heap and cannot be copied.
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
  // Returning here destroys b, whose destructor skips the fields still at their initial values.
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

}  // namespace platform::wayland

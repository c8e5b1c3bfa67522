#include "platform/hosts/x11/x11_present.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/hosts/common/compose.h"
#include "platform/hosts/x11/x11_display.h"
#include "platform/hosts/x11/x11_put_image.h"

namespace platform::x11 {

namespace {

// A tick's rectangles (the text and the black strip it left) are far below
// this and go through the segment's ring (or, without it, the scratch
// buffer); larger areas go through the shared segment, one band of it at a
// time.
constexpr std::size_t kScratchBytes = 256 * 1024;
// The ring: the segment's start, small enough to stay in the caches between
// two rounds, large enough that a round trip to make sure of it is seldom
// (some 25 ticks of the default text).
constexpr std::size_t kRingBytes = 256 * 1024;
constexpr std::size_t kRingAlign = 64;
constexpr std::size_t kSegmentBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxInkBoxes = 16;

int BandRows(int width, std::size_t bytes) {
  return std::max(1, static_cast<int>(bytes / (static_cast<std::size_t>(width) * sizeof(std::uint32_t))));
}

}  // namespace

bool X11Presenter::Suits(Display* display, const Visual* visual, int depth) {
  if (visual == nullptr || depth != 24 || visual->c_class != TrueColor || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF) {
    return false;
  }
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool fits = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) fits = formats[i].bits_per_pixel == 32;
  }
  if (formats != nullptr) XFree(formats);
  return fits;
}

X11Presenter::X11Presenter(Display* display, Window window, Visual* visual, int depth, bool blackBackground)
    : display_(display),
      window_(window),
      visual_(visual),
      depth_(depth),
      gc_(XCreateGC(display, window, 0, nullptr)),
      // The server takes our pixels as they lie in memory (Suits: 32 bits
      // each, 0x00RRGGBB) when it reads them in this machine's byte order.
      inPlace_(ImageByteOrder(display) == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst)),
      maxRequestBytes_(MaxPutImageBytes(display)),
      blackBackground_(blackBackground) {}

X11Presenter::~X11Presenter() {
  ReleaseSegment();
  XFreeGC(display_, gc_);
}

bool X11Presenter::EnsureSegment() {
  if (segment_.attached) return true;
  if (shmTried_) return false;
  shmTried_ = true;
  if (XShmQueryExtension(display_) == False) return false;
  completionEvent_ = XShmGetEventBase(display_) + ShmCompletion;
  int id = shmget(IPC_PRIVATE, kSegmentBytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  segment_.info.shmid = id;
  segment_.info.shmaddr = static_cast<char*>(address);
  segment_.info.readOnly = True;
  segment_.bytes = kSegmentBytes;
  // A server on another machine cannot attach; that shows as an error.
  X11ErrorTrap trap(display_);
  XShmAttach(display_, &segment_.info);
  XSync(display_, False);
  segment_.attached = !trap.Caught();
  // The ring's pages in place now, not one by one as the ticks come to them.
  if (segment_.attached) std::memset(segment_.info.shmaddr, 0, kRingBytes);
  // Marked for removal now: it goes when both sides have let go, even if
  // this process ends without a word.
  shmctl(id, IPC_RMID, nullptr);
  if (!segment_.attached) {
    shmdt(address);
    segment_ = {};
  }
  return segment_.attached;
}

void X11Presenter::ReleaseSegment() {
  if (!segment_.attached) return;
  XShmDetach(display_, &segment_.info);
  XSync(display_, False);
  shmdt(segment_.info.shmaddr);
  segment_ = {};
}

// `band.width()` x `band.height()` pixels, row after row, go to `band` moved
// by (dx, dy).
void X11Presenter::Put(const std::uint32_t* pixels, const Rect& band, int dx, int dy, bool shared, bool awaited) {
  XImage image{};
  image.width = band.width();
  image.height = band.height();
  image.format = ZPixmap;
  // Xlib only reads the pixels of an image it sends.
  image.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
  image.byte_order = LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = depth_;
  image.bytes_per_line = band.width() * 4;
  image.bits_per_pixel = 32;
  image.red_mask = visual_->red_mask;
  image.green_mask = visual_->green_mask;
  image.blue_mask = visual_->blue_mask;
  if (XInitImage(&image) == 0) return;
  const auto w = static_cast<unsigned>(band.width());
  const auto h = static_cast<unsigned>(band.height());
  if (shared) {
    image.obdata = reinterpret_cast<char*>(&segment_.info);
    XShmPutImage(display_, window_, gc_, &image, 0, 0, band.left + dx, band.top + dy, w, h, awaited ? True : False);
    if (awaited) AwaitCompletion();
  } else {
    XPutImage(display_, window_, gc_, &image, 0, 0, band.left + dx, band.top + dy, w, h);
  }
}

// The band goes straight from the windows' surfaces into Xlib's output
// buffer (or into the scratch buffer, when it is too large for that, and is
// sent from there uncopied).
void X11Presenter::PutComposed(const std::vector<TopLevelView>& tops, const Rect& band, int dx, int dy) {
  struct Job {
    const std::vector<TopLevelView>* tops;
    Rect band;
  } job{&tops, band};
  // Grown and never shrunk: a tick's band fits in Xlib's buffer and leaves it alone.
  const std::size_t pixels = static_cast<std::size_t>(band.width()) * static_cast<std::size_t>(band.height());
  if (scratch_.size() < pixels) scratch_.resize(pixels);
  PutImageInPlace(
      display_, window_, gc_, depth_, band.left + dx, band.top + dy, band.width(), band.height(),
      [](void* context, std::uint32_t* out) {
        const auto* j = static_cast<const Job*>(context);
        hosts::ComposeArea(*j->tops, j->band, out);
      },
      &job, scratch_.data());
}

// Each small rectangle goes into the segment after the one before and is
// sent at once, with nothing awaited: the server reads it when it comes to
// the request, long before the ring comes round to the same place again,
// and a round trip when it does makes sure of that. Nothing is copied on the
// way: not into a request, not through the connection.
void X11Presenter::PutInRing(const std::vector<TopLevelView>& tops, const Rect& band, int dx, int dy) {
  const std::size_t bytes = static_cast<std::size_t>(band.width()) * static_cast<std::size_t>(band.height()) * 4;
  if (ringAt_ + bytes > kRingBytes) {
    AwaitRing();
    ringAt_ = 0;
  }
  auto* pixels = reinterpret_cast<std::uint32_t*>(segment_.info.shmaddr + ringAt_);
  hosts::ComposeArea(tops, band, pixels);
  ringAt_ += (bytes + kRingAlign - 1) & ~(kRingAlign - 1);
  ringInFlight_ = true;
  Put(pixels, band, dx, dy, true, false);
}

// Until the server has read every rectangle sent from the ring.
void X11Presenter::AwaitRing() {
  if (!ringInFlight_) return;
  XSync(display_, False);
  ringInFlight_ = false;
}

void X11Presenter::AwaitCompletion() {
  struct Wanted {
    int type;
    Drawable drawable;
  } wanted{completionEvent_, window_};
  auto isCompletion = [](Display*, XEvent* event, XPointer arg) -> Bool {
    const auto* w = reinterpret_cast<const Wanted*>(arg);
    return event->type == w->type && reinterpret_cast<XShmCompletionEvent*>(event)->drawable == w->drawable;
  };
  XEvent event;
  XIfEvent(display_, &event, isCompletion, reinterpret_cast<XPointer>(&wanted));
}

void X11Presenter::Draw(const std::vector<TopLevelView>& tops, const Rect& area, int dx, int dy, bool onBlack) {
  if (area.empty()) return;
  if (onBlack) std::erase_if(ink_, [&](const Rect& r) { return Intersect(r, area) == r; });
  Rect send = area;
  if (blackBackground_) {
    // What changes is what is not black now or was not before: the moving
    // text and not the black around it. The windows' surfaces know where
    // their ink is without a look at the pixels.
    const Rect ink = hosts::InkBounds(tops, area);
    send = ink;
    for (const auto& r : ink_) send = Union(send, Intersect(r, area));
    std::erase_if(ink_, [&](const Rect& r) { return Intersect(r, area) == r; });
    if (!ink.empty()) ink_.push_back(ink);
    if (ink_.size() > kMaxInkBoxes) {
      Rect all;
      for (const auto& r : ink_) all = Union(all, r);
      ink_.assign(1, all);
    }
    if (send.empty()) return;
  }
  const std::size_t bytes = static_cast<std::size_t>(send.width()) * static_cast<std::size_t>(send.height()) * 4;
  const bool shared = bytes > kScratchBytes && EnsureSegment();
  if (!shared && bytes <= kScratchBytes && inPlace_ && EnsureSegment()) {
    PutInRing(tops, send, dx, dy);
    return;
  }
  // The bands go from the segment's start, where the ring may still be read.
  if (shared) {
    AwaitRing();
    ringAt_ = 0;
  }
  // A request of its own for each band: no larger than the server takes.
  const std::size_t bandBytes = shared ? segment_.bytes : std::min(kScratchBytes, maxRequestBytes_);
  const int rows = BandRows(send.width(), bandBytes);
  for (int top = send.top; top < send.bottom; top += rows) {
    Rect band{send.left, top, send.right, std::min(send.bottom, top + rows)};
    if (!shared && inPlace_) {
      PutComposed(tops, band, dx, dy);
      continue;
    }
    std::uint32_t* pixels = nullptr;
    if (shared) {
      pixels = reinterpret_cast<std::uint32_t*>(segment_.info.shmaddr);
      hosts::ComposeArea(tops, band, pixels);
    } else {
      hosts::ComposeArea(tops, band, scratch_);
      pixels = scratch_.data();
    }
    // The next band goes into the same memory: each waits until the server
    // has read it.
    Put(pixels, band, dx, dy, shared, shared);
  }
}

}  // namespace platform::x11

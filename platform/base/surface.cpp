#include "platform/base/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace platform {

namespace {
constexpr std::size_t kMaxDirtyRects = 8;
// Rows that went black are kept for reuse up to this many bytes (and at
// least a few rows), so that a text moving over the surface takes its rows
// from there and not from the system.
constexpr std::size_t kSpareBytes = 512 * 1024;
constexpr std::size_t kMinSpareRows = 8;
// What a row that holds nothing reads as, for surfaces up to this wide. It is
// never written, so its pages are the system's shared zero page.
constexpr int kSharedBlackWidth = 32768;
// A surface up to this size (a bitmap, a dialog) keeps its rows in one block
// taken at the first drawing, as a plain picture does: made and let go at
// every new text, rows of their own would cost the allocator more than they
// save.
constexpr std::size_t kBlockBytes = 1024 * 1024;
const std::uint32_t kSharedBlack[kSharedBlackWidth] = {};

long long Area(const Rect& r) { return r.empty() ? 0 : static_cast<long long>(r.width()) * r.height(); }

std::uint32_t* Zeroed(int pixels) {
  void* p = std::calloc(static_cast<std::size_t>(std::max(1, pixels)), sizeof(std::uint32_t));
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<std::uint32_t*>(p);
}

// A surface's black is 0: a pixel is ink when any of its bits is set.
constexpr int kRun = 8;
bool AnyIn8(const std::uint32_t* p) {
  std::uint32_t any = 0;
  for (int i = 0; i < kRun; ++i) any |= p[i];
  return any != 0;
}

// The first column in [from, to) of `row` that is not 0, or `to`.
int FirstInk(const std::uint32_t* row, int from, int to) {
  while (to - from >= kRun && !AnyIn8(row + from)) from += kRun;
  while (from < to && row[from] == 0) ++from;
  return from;
}

// One past the last column in [from, to) of `row` that is not 0, or `from`.
int EndOfInk(const std::uint32_t* row, int from, int to) {
  while (to - from >= kRun && !AnyIn8(row + to - kRun)) to -= kRun;
  while (to > from && row[to - 1] == 0) --to;
  return to;
}
}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.empty()) return {};
  return r;
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Rect Offset(const Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

Surface::Surface(int width, int height, std::uint32_t fill) { Resize(width, height, fill); }

Surface::Surface(const Surface& other) { *this = other; }

Surface& Surface::operator=(const Surface& other) {
  if (this == &other) return *this;
  other.Settle();
  AboutToChange();
  Unborrow();
  Clear();
  width_ = other.width_;
  height_ = other.height_;
  rows_.assign(other.rows_.size(), Row{});
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const Row& from = other.rows_[y];
    if (from.pixels == nullptr) continue;
    Row& to = rows_[y];
    to = from;
    to.pixels = Take(static_cast<int>(y));
    std::memcpy(to.pixels + from.left, from.pixels + from.left,
                static_cast<std::size_t>(from.right - from.left) * sizeof(std::uint32_t));
  }
  if (width_ > kSharedBlackWidth) black_ = Zeroed(width_);
  inked_ = other.inked_;
  inkedStale_ = other.inkedStale_;
  dirty_ = other.dirty_;
  return *this;
}

Surface::Surface(Surface&& other) noexcept { *this = std::move(other); }

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this == &other) return *this;
  AboutToChange();
  Unborrow();
  Clear();
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  rows_ = std::move(other.rows_);
  spare_ = std::move(other.spare_);
  black_ = std::exchange(other.black_, nullptr);
  block_ = std::exchange(other.block_, nullptr);
  inked_ = std::exchange(other.inked_, Rect{});
  inkedStale_ = std::exchange(other.inkedStale_, false);
  dirty_ = std::move(other.dirty_);
  other.rows_.clear();
  other.spare_.clear();
  other.dirty_.clear();
  // What the other borrowed and lent is now this surface's.
  borrowed_ = std::exchange(other.borrowed_, Borrowed{});
  if (borrowed_.from != nullptr) {
    auto& lent = borrowed_.from->borrowers_;
    *std::find(lent.begin(), lent.end(), &other) = this;
  }
  borrowers_ = std::move(other.borrowers_);
  other.borrowers_.clear();
  other.inkKnown_ = false;
  for (Surface* b : borrowers_) b->borrowed_.from = this;
  return *this;
}

Surface::~Surface() {
  AboutToChange();
  Unborrow();
  Clear();
}

void Surface::Clear() {
  if (block_ == nullptr) {
    for (Row& r : rows_) std::free(r.pixels);
  }
  std::free(block_);
  block_ = nullptr;
  rows_.clear();
  for (std::uint32_t* p : spare_) std::free(p);
  spare_.clear();
  std::free(black_);
  black_ = nullptr;
}

void Surface::Resize(int width, int height, std::uint32_t fill) {
  AboutToChange();
  Unborrow();
  Clear();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  std::vector<Row>(static_cast<std::size_t>(height_)).swap(rows_);
  if (width_ > kSharedBlackWidth) black_ = Zeroed(width_);
  inked_ = {};
  inkedStale_ = false;
  if (fill != 0) Fill(bounds(), fill);
  dirty_.clear();
  MarkDirty(bounds());
}

int Surface::RowsHeld() const {
  int n = static_cast<int>(spare_.size());
  for (const Row& r : rows_) n += r.pixels != nullptr ? 1 : 0;
  return n;
}

bool Surface::Blocked() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * sizeof(std::uint32_t) <= kBlockBytes;
}

std::uint32_t* Surface::Take(int y) {
  if (Blocked()) {
    if (block_ == nullptr) block_ = Zeroed(width_ * height_);
    return block_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  if (spare_.empty()) return Zeroed(width_);
  std::uint32_t* p = spare_.back();
  spare_.pop_back();
  return p;
}

// The row is black throughout: its memory goes to the spare rows, or back.
void Surface::Release(Row& r) {
  if (block_ != nullptr) {
    r = Row{};
    inkedStale_ = true;
    return;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(std::max(1, width_)) * sizeof(std::uint32_t);
  if (spare_.size() < std::max(kMinSpareRows, kSpareBytes / rowBytes)) {
    spare_.push_back(r.pixels);
  } else {
    std::free(r.pixels);
  }
  r = Row{};
  inkedStale_ = true;
}

std::uint32_t* Surface::WriteRow(int y, int left, int right) {
  AboutToChange();
  left = std::max(0, left);
  right = std::min(width_, right);
  if (borrowed_.from != nullptr && !Intersect(borrowed_.area, {left, y, right, y + 1}).empty()) Settle();
  Row& r = rows_[static_cast<std::size_t>(y)];
  if (r.pixels == nullptr) {
    r.pixels = Take(y);
    r.left = left;
    r.right = right;
    r.exact = false;
  } else if (left < right) {
    if (r.left >= r.right) {
      r.left = left;
      r.right = right;
    } else {
      r.left = std::min(r.left, left);
      r.right = std::max(r.right, right);
    }
    r.exact = false;
  }
  if (left < right && !inkedStale_ &&
      (y < inked_.top || y >= inked_.bottom || left < inked_.left || right > inked_.right || inked_.empty())) {
    inked_ = Union(inked_, {left, y, right, y + 1});
  }
  return r.pixels;
}

const std::uint32_t* Surface::row(int y) const {
  int l = 0;
  int r = 0;
  if (Lends(y, 0, width_, l, r)) Settle();
  return OwnRow(y);
}

bool Surface::Lends(int y, int left, int right, int& l, int& r) const {
  const Borrowed& b = borrowed_;
  l = std::max(left, b.area.left);
  r = std::min(right, b.area.right);
  return b.from != nullptr && y >= b.area.top && y < b.area.bottom && l < r;
}

const std::uint32_t* Surface::OwnRow(int y) const {
  const Row& r = rows_[static_cast<std::size_t>(y)];
  if (r.pixels != nullptr) return r.pixels;
  return black_ != nullptr ? black_ : kSharedBlack;
}

void Surface::ReadRow(int y, int left, int right, std::uint32_t* out) const {
  const Row& own = rows_[static_cast<std::size_t>(y)];
  auto ownPart = [&](int from, int to) {
    if (from >= to) return;
    std::uint32_t* at = out + (from - left);
    if (own.pixels == nullptr) {
      std::fill(at, at + (to - from), 0u);
    } else {
      std::memcpy(at, own.pixels + from, static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
    }
  };
  int l = 0;
  int r = 0;
  if (!Lends(y, left, right, l, r)) {
    ownPart(left, right);
    return;
  }
  const Borrowed& b = borrowed_;
  ownPart(left, l);
  std::memcpy(out + (l - left), b.from->row(y + b.dy) + l + b.dx,
              static_cast<std::size_t>(r - l) * sizeof(std::uint32_t));
  ownPart(r, right);
}

bool Surface::RowMatches(int y, int left, int right, const std::uint32_t* pixels) const {
  if (left >= right) return true;
  const auto bytes = [](int from, int to) { return static_cast<std::size_t>(to - from) * sizeof(std::uint32_t); };
  int l = 0;
  int r = 0;
  if (!Lends(y, left, right, l, r)) return std::memcmp(OwnRow(y) + left, pixels, bytes(left, right)) == 0;
  const Borrowed& b = borrowed_;
  const std::uint32_t* own = OwnRow(y);
  return std::memcmp(own + left, pixels, bytes(left, l)) == 0 &&
         std::memcmp(b.from->row(y + b.dy) + l + b.dx, pixels + (l - left), bytes(l, r)) == 0 &&
         std::memcmp(own + r, pixels + (r - left), bytes(r, right)) == 0;
}

PixelBuffer Surface::pixels() const {
  Settle();
  PixelBuffer out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
  for (int y = 0; y < height_; ++y) {
    const Row& r = rows_[static_cast<std::size_t>(y)];
    if (r.pixels == nullptr || r.left >= r.right) continue;
    std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + r.left, r.pixels + r.left,
                static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t));
  }
  return out;
}

void Surface::Tighten(int y) const {
  Row& r = rows_[static_cast<std::size_t>(y)];
  if (r.exact) return;
  const int left = FirstInk(r.pixels, r.left, r.right);
  if (left == r.right) {
    r.left = r.right = 0;
  } else {
    r.right = EndOfInk(r.pixels, left, r.right);
    r.left = left;
  }
  r.exact = true;
  inkedStale_ = true;
}

Rect Surface::InkBounds() const {
  if (inkedStale_) {
    Rect all;
    int top = -1;
    int bottom = -1;
    int left = width_;
    int right = 0;
    for (int y = 0; y < height_; ++y) {
      const Row& r = rows_[static_cast<std::size_t>(y)];
      if (r.left >= r.right) continue;
      if (top < 0) top = y;
      bottom = y + 1;
      left = std::min(left, r.left);
      right = std::max(right, r.right);
    }
    if (top >= 0) all = {left, top, right, bottom};
    inked_ = all;
    inkedStale_ = false;
  }
  return Union(inked_, BorrowedInk(borrowed_.area));
}

void Surface::InkWithin(int y, int from, int to, int& left, int& right) const {
  left = right = 0;
  const Row& r = rows_[static_cast<std::size_t>(y)];
  if (r.pixels == nullptr) return;
  if (!r.exact && r.left < r.right && (r.left < from || r.right > to)) {
    // Only part of an unknown span is wanted: look at that part alone.
    from = std::max(from, r.left);
    to = std::min(to, r.right);
    if (from >= to) return;
    left = FirstInk(r.pixels, from, to);
    right = left == to ? left : EndOfInk(r.pixels, left, to);
    return;
  }
  Tighten(y);
  from = std::max(from, r.left);
  to = std::min(to, r.right);
  if (from >= to) return;
  // An exact span has ink at both its ends: only an end cut off by the
  // wanted columns needs looking for.
  left = from == r.left ? from : FirstInk(r.pixels, from, to);
  if (left == to) return;
  right = to == r.right ? to : EndOfInk(r.pixels, left, to);
}

Rect Surface::InkBox(const Rect& area) const {
  const Rect a = Intersect(area, bounds());
  // A bitmap blitted at every tick is asked the same at every tick.
  if (inkKnown_ && a == inkAsked_) return inkFound_;
  int top = -1;
  int bottom = -1;
  int left = a.right;
  int right = a.left;
  for (int y = a.top; y < a.bottom; ++y) {
    if (rows_[static_cast<std::size_t>(y)].pixels == nullptr) continue;
    int l = 0;
    int r = 0;
    InkWithin(y, a.left, a.right, l, r);
    if (l >= r) continue;
    if (top < 0) top = y;
    bottom = y + 1;
    left = std::min(left, l);
    right = std::max(right, r);
  }
  inkFound_ = Union(top < 0 ? Rect{} : Rect{left, top, right, bottom}, BorrowedInk(a));
  inkAsked_ = a;
  inkKnown_ = true;
  return inkFound_;
}

Rect Surface::BorrowedInk(const Rect& area) const {
  const Borrowed& b = borrowed_;
  const Rect part = Intersect(area, b.area);
  if (b.from == nullptr || part.empty()) return {};
  const Rect ink = b.from->InkBox(Offset(part, b.dx, b.dy));
  return ink.empty() ? Rect{} : Offset(ink, -b.dx, -b.dy);
}

void Surface::Replaced(int y, int from, int to, int inkLeft, int inkRight) {
  Row& r = rows_[static_cast<std::size_t>(y)];
  // What is left of the old span on either side of the replaced columns.
  int left = inkLeft;
  int right = inkRight;
  auto take = [&](int l, int rt) {
    if (l >= rt) return;
    if (left >= right) {
      left = l;
      right = rt;
    } else {
      left = std::min(left, l);
      right = std::max(right, rt);
    }
  };
  if (r.left < r.right) {
    if (r.left < from) {
      const int end = std::min(from, r.right);
      const int l = r.exact ? r.left : FirstInk(r.pixels, r.left, end);
      take(l, l == end ? l : EndOfInk(r.pixels, l, end));
    }
    if (r.right > to) {
      const int begin = std::max(to, r.left);
      const int rt = r.exact ? r.right : EndOfInk(r.pixels, begin, r.right);
      take(rt == begin ? rt : FirstInk(r.pixels, begin, rt), rt);
    }
  }
  if (left >= right) {
    Release(r);
    return;
  }
  // The box of the spans grows with a span; a narrower one leaves it to be
  // found again when asked for.
  const bool grew = r.left >= r.right || (left <= r.left && right >= r.right);
  r.left = left;
  r.right = right;
  r.exact = true;
  if (!grew) {
    inkedStale_ = true;
  } else if (!inkedStale_) {
    inked_ = Union(inked_, {left, y, right, y + 1});
  }
}

void Surface::Blacken(int y, int from, int to) {
  Row& r = rows_[static_cast<std::size_t>(y)];
  if (r.pixels == nullptr) return;
  // Black needs writing only where the row may hold something.
  const int left = std::max(from, r.left);
  const int right = std::min(to, r.right);
  if (left < right) std::fill(r.pixels + left, r.pixels + right, 0u);
  Replaced(y, from, to, 0, 0);
}

void Surface::Fill(const Rect& area, std::uint32_t pixel, const Rect& clip) {
  Rect f = Intersect(Intersect(area, clip), bounds());
  if (f.empty()) return;
  AboutToChange();
  if (borrowed_.from != nullptr && !Intersect(borrowed_.area, f).empty()) Settle();
  for (int y = f.top; y < f.bottom; ++y) {
    Row& r = rows_[static_cast<std::size_t>(y)];
    if (pixel == 0) {
      Blacken(y, f.left, f.right);
      continue;
    }
    // The fill is ink throughout, so the span's ends stay ink if they were.
    const bool exact = r.pixels == nullptr || r.left >= r.right || r.exact;
    std::uint32_t* p = WriteRow(y, f.left, f.right);
    std::fill(p + f.left, p + f.right, pixel);
    r.exact = exact;
  }
  MarkDirty(f);
}

void Surface::Blit(const Surface& src, int sx, int sy, int width, int height, int dx, int dy, const Rect& clip) {
  // Clip the source block to the source surface, moving the destination along.
  Rect s = Intersect({sx, sy, sx + width, sy + height}, src.bounds());
  if (s.empty()) return;
  Rect d = Offset(s, dx - sx, dy - sy);
  Rect b = Intersect(Intersect(d, clip), bounds());
  if (b.empty()) return;
  AboutToChange();
  src.Settle();
  if (&src == this) {
    CopyBlock(src, b, sx - dx, sy - dy);
  } else {
    // Borrowed: what the block covers is the source's until it is needed here.
    SettleOutside(b);
    for (int y = b.top; y < b.bottom; ++y) {
      if (rows_[static_cast<std::size_t>(y)].pixels != nullptr) Blacken(y, b.left, b.right);
    }
    borrowed_ = {&src, b, sx - dx, sy - dy};
    src.borrowers_.push_back(this);
  }
  MarkDirty(b);
}

void Surface::CopyBlock(const Surface& src, const Rect& b, int offX, int offY) {
  if (b.empty()) return;
  auto copyRow = [&](int y) {
    int inkLeft = 0;
    int inkRight = 0;
    src.InkWithin(y + offY, b.left + offX, b.right + offX, inkLeft, inkRight);
    Row& r = rows_[static_cast<std::size_t>(y)];
    if (inkLeft >= inkRight) {
      Blacken(y, b.left, b.right);
      return;
    }
    inkLeft -= offX;
    inkRight -= offX;
    if (r.pixels == nullptr) {
      r.pixels = Take(y);
      r.left = r.right = 0;
      r.exact = true;
    }
    // The columns that change: the new ink and whatever the row held there.
    int from = inkLeft;
    int to = inkRight;
    if (std::max(b.left, r.left) < std::min(b.right, r.right)) {
      from = std::min(from, std::max(b.left, r.left));
      to = std::max(to, std::min(b.right, r.right));
    }
    const std::uint32_t* in = src.rows_[static_cast<std::size_t>(y + offY)].pixels;
    std::memmove(r.pixels + from, in + from + offX, static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
    Replaced(y, b.left, b.right, inkLeft, inkRight);
  };
  if (&src == this && offY < 0) {
    for (int y = b.bottom - 1; y >= b.top; --y) copyRow(y);
  } else {
    for (int y = b.top; y < b.bottom; ++y) copyRow(y);
  }
}

void Surface::Settle() const {
  // Only a surface that was blitted to borrows, and that one is not const.
  if (borrowed_.from != nullptr) const_cast<Surface*>(this)->SettleOutside({});
}

void Surface::SettleOutside(const Rect& keep) {
  if (borrowed_.from == nullptr) return;
  const Borrowed was = borrowed_;
  // The rows here are black within the block: only its ink needs copying.
  const Rect ink = BorrowedInk(was.area);
  Unborrow();
  const Rect& a = was.area;
  const Rect k = Intersect(a, keep);
  if (k.empty()) {
    CopyBlock(*was.from, ink, was.dx, was.dy);
    return;
  }
  // What the new block leaves of the old, where the old had ink (the rows
  // here are black within it): a text moving with black margins leaves none.
  for (const Rect& part : {Rect{a.left, a.top, a.right, k.top}, Rect{a.left, k.bottom, a.right, a.bottom},
                           Rect{a.left, k.top, k.left, k.bottom}, Rect{k.right, k.top, a.right, k.bottom}}) {
    CopyBlock(*was.from, Intersect(part, ink), was.dx, was.dy);
  }
}

void Surface::Unborrow() {
  if (borrowed_.from == nullptr) return;
  auto& lent = borrowed_.from->borrowers_;
  lent.erase(std::find(lent.begin(), lent.end(), this));
  borrowed_ = {};
}

void Surface::AboutToChange() {
  inkKnown_ = false;
  while (!borrowers_.empty()) borrowers_.back()->Settle();
}

void Surface::MarkDirty(const Rect& area) {
  Rect r = Intersect(area, bounds());
  if (r.empty()) return;
  // Merge with a rectangle that it overlaps or touches when that costs little.
  for (auto& d : dirty_) {
    Rect u = Union(d, r);
    if (Area(u) <= Area(d) + Area(r) + (Area(u) / 4)) {
      d = u;
      return;
    }
  }
  if (dirty_.size() < kMaxDirtyRects) {
    dirty_.push_back(r);
    return;
  }
  // Too many: fold the new one into the rectangle it grows least.
  std::size_t best = 0;
  long long bestGrowth = -1;
  for (std::size_t i = 0; i < dirty_.size(); ++i) {
    long long growth = Area(Union(dirty_[i], r)) - Area(dirty_[i]);
    if (bestGrowth < 0 || growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  dirty_[best] = Union(dirty_[best], r);
}

std::vector<Rect> Surface::TakeDirty() {
  std::vector<Rect> out;
  out.swap(dirty_);
  return out;
}

void Surface::TakeDirty(std::vector<Rect>& out) {
  out.assign(dirty_.begin(), dirty_.end());
  dirty_.clear();
}

}  // namespace platform

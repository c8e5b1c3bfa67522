#include "platform/hosts/wayland/saver_surfaces.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "platform/hosts/common/compose.h"
#include "platform/hosts/common/damage.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

using hosts::ComposeArea;
using hosts::InkBounds;
using hosts::InkBox;
using hosts::MergeDamage;

namespace {

// What a tick changes (the text and the black strip it left) is far below
// this; larger areas are composed a band of this size at a time.
constexpr std::size_t kScratchBytes = 256 * 1024;
constexpr std::size_t kMaxRects = hosts::kMaxDamageRects;
constexpr int kBuffers = 2;
// A frame callback goes with every tenth commit, not every one: its answer
// wakes the process, and what it tells (the compositor shows the surface)
// changes seldom. Two commits without the answer, and drawing waits for it.
constexpr int kFrameEvery = 10;
constexpr int kFrameSlack = 2;

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

void MergeInto(std::vector<Rect>& into, const std::vector<Rect>& more) {
  into.insert(into.end(), more.begin(), more.end());
  MergeDamage(into);
}

}  // namespace

struct SaverSurfaces::OutputSurface {
  SaverSurfaces* owner = nullptr;
  std::uint32_t outputName = 0;  // the registry's number of its output; 0 for none named
  wl_surface* surface = nullptr;
  xdg_surface* xdg = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wp_viewport* viewport = nullptr;
  zwp_keyboard_shortcuts_inhibitor_v1* inhibitor = nullptr;
  bool inhibited = false;
  bool configured = false;
  int scale = 1;
  int outputWidth = 0;  // the output's pixels
  int outputHeight = 0;
  int width = 0;  // as configured, the compositor's units
  int height = 0;
  int pendingWidth = 0;
  int pendingHeight = 0;
  std::unique_ptr<ShmBuffer> black;  // without a viewporter: a black buffer of its whole size
};

namespace {

using OutputSurface = SaverSurfaces::OutputSurface;

const xdg_toplevel_listener kToplevelListener = {
    [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
      auto* s = static_cast<OutputSurface*>(data);
      s->pendingWidth = width;
      s->pendingHeight = height;
    },
    [](void*, xdg_toplevel*) {},  // asked to close: only the user's input ends the saver
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_surface_listener kXdgSurfaceListener = {
    [](void* data, xdg_surface* xdg, std::uint32_t serial) {
      auto* s = static_cast<OutputSurface*>(data);
      xdg_surface_ack_configure(xdg, serial);
      s->owner->Configured(*s);
    },
};

const zwp_keyboard_shortcuts_inhibitor_v1_listener kInhibitorListener = {
    [](void* data, zwp_keyboard_shortcuts_inhibitor_v1*) { static_cast<OutputSurface*>(data)->inhibited = true; },
    [](void* data, zwp_keyboard_shortcuts_inhibitor_v1*) { static_cast<OutputSurface*>(data)->inhibited = false; },
};

const wl_callback_listener kFrameListener = {
    [](void* data, wl_callback*, std::uint32_t) { static_cast<SaverSurfaces*>(data)->FrameShown(); },
};

}  // namespace

SaverSurfaces::SaverSurfaces(Connection& connection) : connection_(connection) {
  OutputsChanged();
  resized_ = false;
}

SaverSurfaces::~SaverSurfaces() { Hide(); }

void SaverSurfaces::Show() {
  if (shown()) return;
  for (const Output* output : connection_.Outputs()) AddSurface(output);
  if (surfaces_.empty()) AddSurface(nullptr);  // the compositor chooses where
  ChooseScreen();
}

void SaverSurfaces::AddSurface(const Output* output) {
  auto s = std::make_unique<OutputSurface>();
  s->owner = this;
  if (output != nullptr) {
    s->outputName = output->name;
    s->scale = output->scale;
    s->outputWidth = output->width;
    s->outputHeight = output->height;
  }
  s->surface = wl_compositor_create_surface(connection_.compositor());
  s->xdg = xdg_wm_base_get_xdg_surface(connection_.wmBase(), s->surface);
  xdg_surface_add_listener(s->xdg, &kXdgSurfaceListener, s.get());
  s->toplevel = xdg_surface_get_toplevel(s->xdg);
  xdg_toplevel_add_listener(s->toplevel, &kToplevelListener, s.get());
  xdg_toplevel_set_title(s->toplevel, "Strolla2");
  xdg_toplevel_set_app_id(s->toplevel, "strolla2");
  xdg_toplevel_set_fullscreen(s->toplevel, output != nullptr ? output->output : nullptr);
  if (connection_.shortcutsInhibit() != nullptr && connection_.seat() != nullptr) {
    s->inhibitor = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(connection_.shortcutsInhibit(),
                                                                               s->surface, connection_.seat());
    zwp_keyboard_shortcuts_inhibitor_v1_add_listener(s->inhibitor, &kInhibitorListener, s.get());
  }
  // No opaque region, though the surface is opaque: with one, weston (10,
  // pixman) takes some 40 ms more to show its desktop again once the saver
  // has gone.
  wl_surface_commit(s->surface);
  surfaces_.push_back(std::move(s));
}

void SaverSurfaces::Hide() {
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  frame_ = nullptr;
  commitsSinceFrame_ = kFrameEvery;
  // Unmapped first, all of them in one go, and only then taken apart.
  for (auto& s : surfaces_) {
    wl_surface_attach(s->surface, nullptr, 0, 0);
    wl_surface_commit(s->surface);
  }
  for (auto& s : surfaces_) {
    if (s->inhibitor != nullptr) zwp_keyboard_shortcuts_inhibitor_v1_destroy(s->inhibitor);
    if (s->viewport != nullptr) wp_viewport_destroy(s->viewport);
    xdg_toplevel_destroy(s->toplevel);
    xdg_surface_destroy(s->xdg);
    wl_surface_destroy(s->surface);
  }
  surfaces_.clear();
  screenSurface_ = nullptr;
  buffers_.clear();
  lastShown_ = -1;
  blackPixel_.reset();
  damageAll_ = true;
}

void SaverSurfaces::OutputsChanged() {
  std::vector<const Output*> outputs = connection_.Outputs();
  if (!shown()) {
    if (outputs.empty()) return;
    const SIZE size{Clamp16(outputs.front()->width), Clamp16(outputs.front()->height)};
    if (size.cx != screen_.cx || size.cy != screen_.cy) {
      screen_ = size;
      resized_ = true;
    }
    return;
  }
  // Surfaces of outputs that went go with them; new outputs get one.
  std::erase_if(surfaces_, [&](const std::unique_ptr<OutputSurface>& s) {
    const bool gone = s->outputName != 0 && std::none_of(outputs.begin(), outputs.end(),
                                                         [&](const Output* o) { return o->name == s->outputName; });
    if (!gone) return false;
    if (s.get() == screenSurface_) screenSurface_ = nullptr;
    if (s->inhibitor != nullptr) zwp_keyboard_shortcuts_inhibitor_v1_destroy(s->inhibitor);
    if (s->viewport != nullptr) wp_viewport_destroy(s->viewport);
    xdg_toplevel_destroy(s->toplevel);
    xdg_surface_destroy(s->xdg);
    wl_surface_destroy(s->surface);
    return true;
  });
  for (const Output* o : outputs) {
    auto have =
        std::find_if(surfaces_.begin(), surfaces_.end(), [&](const auto& s) { return s->outputName == o->name; });
    if (have == surfaces_.end()) {
      AddSurface(o);
    } else {
      (*have)->scale = o->scale;
      (*have)->outputWidth = o->width;
      (*have)->outputHeight = o->height;
    }
  }
  if (surfaces_.empty()) AddSurface(nullptr);
  ChooseScreen();
}

void SaverSurfaces::ChooseScreen() {
  OutputSurface* chosen = surfaces_.front().get();
  if (chosen == screenSurface_) return;
  OutputSurface* old = screenSurface_;
  screenSurface_ = chosen;
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  frame_ = nullptr;
  commitsSinceFrame_ = kFrameEvery;
  buffers_.clear();
  lastShown_ = -1;
  damageAll_ = true;
  needsCommit_ = true;
  if (old != nullptr && old->configured) Configured(*old);  // black now
  if (chosen->configured) Configured(*chosen);
}

wl_buffer* SaverSurfaces::BlackPixel() {
  if (!blackPixel_) blackPixel_ = ShmBuffer::Make(connection_.shm(), 1, 1);
  return blackPixel_ ? blackPixel_->buffer() : nullptr;
}

void SaverSurfaces::Configured(OutputSurface& s) {
  const bool first = !s.configured;
  s.configured = true;
  // No size means the surface's own: the output's, for a full-screen one.
  s.width = s.pendingWidth > 0 ? s.pendingWidth : std::max(1, s.outputWidth / s.scale);
  s.height = s.pendingHeight > 0 ? s.pendingHeight : std::max(1, s.outputHeight / s.scale);
  if (&s == screenSurface_) {
    if (s.viewport != nullptr) wp_viewport_set_destination(s.viewport, -1, -1);
    wl_surface_set_buffer_scale(s.surface, s.scale);
    const SIZE size{Clamp16(s.width * s.scale), Clamp16(s.height * s.scale)};
    if (size.cx != screen_.cx || size.cy != screen_.cy) {
      screen_ = size;
      resized_ = true;
      buffers_.clear();
      lastShown_ = -1;
      damageAll_ = true;
    }
    if (first) damageAll_ = true;
    needsCommit_ = true;  // the next present commits, if only to take the configure
    return;
  }
  // Black, and nothing more to do for it.
  if (connection_.viewporter() != nullptr && BlackPixel() != nullptr) {
    if (s.viewport == nullptr) s.viewport = wp_viewporter_get_viewport(connection_.viewporter(), s.surface);
    wp_viewport_set_destination(s.viewport, s.width, s.height);
    wl_surface_set_buffer_scale(s.surface, 1);
    wl_surface_attach(s.surface, BlackPixel(), 0, 0);
  } else {
    if (!s.black || s.black->width() != s.width * s.scale || s.black->height() != s.height * s.scale) {
      s.black = ShmBuffer::Make(connection_.shm(), s.width * s.scale, s.height * s.scale);
    }
    if (!s.black) return;
    wl_surface_set_buffer_scale(s.surface, s.scale);
    wl_surface_attach(s.surface, s.black->buffer(), 0, 0);
  }
  wl_surface_damage_buffer(s.surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(s.surface);
}

void SaverSurfaces::FrameShown() {
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  frame_ = nullptr;
}

bool SaverSurfaces::TakeResized() {
  const bool was = resized_;
  resized_ = false;
  return was;
}

bool SaverSurfaces::ShortcutsInhibited() const {
  return std::any_of(surfaces_.begin(), surfaces_.end(), [](const auto& s) { return s->inhibited; });
}

std::optional<POINT> SaverSurfaces::Locate(wl_surface* surface, double x, double y) const {
  auto s = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const auto& o) { return o->surface == surface; });
  if (s == surfaces_.end()) return std::nullopt;
  int px = static_cast<int>(x * (*s)->scale);
  int py = static_cast<int>(y * (*s)->scale);
  if (s->get() != screenSurface_) {
    // The layer knows one screen, yet a motion on any output is the user's.
    px = std::clamp(px, 0, std::max(0, screen_.cx - 1));
    py = std::clamp(py, 0, std::max(0, screen_.cy - 1));
  }
  return POINT{Clamp16(px), Clamp16(py)};
}

SaverSurfaces::Buffer* SaverSurfaces::FreeBuffer() {
  for (auto& b : buffers_) {
    if (!b.shm->busy()) return &b;
  }
  if (buffers_.size() >= kBuffers) return nullptr;
  auto shm = ShmBuffer::Make(connection_.shm(), screen_.cx, screen_.cy);
  if (!shm) return nullptr;
  buffers_.push_back(Buffer{std::move(shm), true, {}, {}});
  return &buffers_.back();
}

bool SaverSurfaces::ReadyForFrame() const {
  if (screenSurface_ == nullptr || !screenSurface_->configured) return false;
  // Not shown (or the compositor far behind): nothing to draw for.
  if (frame_ != nullptr && commitsSinceFrame_ >= kFrameSlack) return false;
  return buffers_.size() < kBuffers ||
         std::any_of(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return !b.shm->busy(); });
}

void SaverSurfaces::Present(const std::vector<TopLevelView>& tops, const std::vector<Rect>& damage, bool all) {
  if (!ReadyForFrame()) return;
  const Rect screen{0, 0, screen_.cx, screen_.cy};
  all = all || damageAll_;
  if (!all && damage.empty()) {
    // Only a configure to take, the size unchanged: the buffer shown stays.
    // Another one attached with no damage would not be drawn by KWin, which
    // then keeps the one before busy too, and no frame could follow.
    if (needsCommit_) wl_surface_commit(screenSurface_->surface);
    needsCommit_ = false;
    return;
  }
  Buffer* b = FreeBuffer();
  if (b == nullptr) return;
  // Where the frame on the screen now is not black, for the damage below.
  shownInk_.clear();
  if (lastShown_ >= 0 && static_cast<std::size_t>(lastShown_) < buffers_.size()) shownInk_ = buffers_[lastShown_].ink;
  std::vector<Rect> areas;
  if (b->fresh) {
    // Black all over: only what the windows drew goes on it.
    areas.push_back(Intersect(InkBounds(tops), screen));
  } else if (all) {
    areas.push_back(screen);
  } else {
    areas = b->stale;
    MergeInto(areas, damage);
  }
  for (const auto& area : areas) Draw(*b, tops, Intersect(area, screen));
  b->fresh = false;
  b->stale.clear();
  for (auto& other : buffers_) {
    if (&other == b || other.fresh) continue;
    if (all) {
      other.stale.assign(1, screen);
    } else {
      MergeInto(other.stale, damage);
    }
  }
  b->shm->Reclaim(b->ink);

  wl_surface* surface = screenSurface_->surface;
  wl_surface_attach(surface, b->shm->buffer(), 0, 0);
  if (all) {
    wl_surface_damage_buffer(surface, 0, 0, INT32_MAX, INT32_MAX);
  } else {
    // What changed lies where either frame is not black: the text and
    // where it was, not the whole of the windows' changed rectangles.
    for (const auto& r : damage) {
      const Rect area = Intersect(r, screen);
      Rect d;
      for (const auto& box : b->ink) d = Union(d, Intersect(box, area));
      for (const auto& box : shownInk_) d = Union(d, Intersect(box, area));
      if (!d.empty()) wl_surface_damage_buffer(surface, d.left, d.top, d.width(), d.height());
    }
  }
  if (frame_ == nullptr && commitsSinceFrame_ >= kFrameEvery) {
    frame_ = wl_surface_frame(surface);
    wl_callback_add_listener(frame_, &kFrameListener, this);
    commitsSinceFrame_ = 0;
  }
  ++commitsSinceFrame_;
  wl_surface_commit(surface);
  b->shm->MarkBusy();
  lastShown_ = static_cast<int>(b - buffers_.data());
  damageAll_ = false;
  needsCommit_ = false;
}

void SaverSurfaces::Draw(Buffer& b, const std::vector<TopLevelView>& tops, const Rect& area) {
  if (area.empty()) return;
  const int rows =
      std::max(1, static_cast<int>(kScratchBytes / (static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t))));
  for (int top = area.top; top < area.bottom; top += rows) {
    const Rect band{area.left, top, area.right, std::min(area.bottom, top + rows)};
    ComposeArea(tops, band, scratch_);
    Put(b, scratch_.data(), band.width(), 0, 0, band);
  }
}

// `area` is shown by the pixels at (sx, sy) of `pixels`, rows `width` apart.
// Only what differs from the buffer is written: what is not black now, and
// what was not black before.
void SaverSurfaces::Put(Buffer& b, const std::uint32_t* pixels, int width, int sx, int sy, const Rect& area) {
  const Rect ink = InkBox(pixels, width, sx, sy, area);
  Rect changed = ink;
  for (const auto& r : b.ink) changed = Union(changed, Intersect(r, area));
  std::erase_if(b.ink, [&](const Rect& r) { return Intersect(r, area) == r; });
  if (!ink.empty()) b.ink.push_back(ink);
  if (b.ink.size() > kMaxRects) {
    Rect box;
    for (const auto& r : b.ink) box = Union(box, r);
    b.ink.assign(1, box);
  }
  if (changed.empty()) return;
  const auto bytes = static_cast<std::size_t>(changed.width()) * sizeof(std::uint32_t);
  for (int y = changed.top; y < changed.bottom; ++y) {
    const std::uint32_t* from =
        pixels + static_cast<std::ptrdiff_t>(sy + y - area.top) * width + sx + (changed.left - area.left);
    std::memcpy(b.shm->row(y) + changed.left, from, bytes);
  }
  b.shm->Wrote(changed);
}

}  // namespace platform::wayland

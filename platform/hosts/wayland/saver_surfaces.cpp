#include "platform/hosts/wayland/saver_surfaces.h"

#include <algorithm>
#include <climits>

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

namespace {

// A frame callback goes with every tenth commit, not every one: its answer
// wakes the process, and what it tells (the compositor shows the surface)
// changes seldom. Two commits without the answer, and drawing waits for it.
constexpr int kFrameEvery = 10;
constexpr int kFrameSlack = 2;

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

bool Touches(const std::vector<Rect>& damage, const Rect& r) {
  return std::any_of(damage.begin(), damage.end(), [&](const Rect& d) { return !Intersect(d, r).empty(); });
}

// Whether `box` of the screen shows in `top` the pixels that `picture` holds.
bool SamePixels(const ShmBuffer& picture, const TopLevelView& top, const Rect& box) {
  for (int y = box.top; y < box.bottom; ++y) {
    if (!top.surface->RowMatches(y - top.y, box.left - top.x, box.right - top.x, picture.row(y - box.top)))
      return false;
  }
  return true;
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
  // Opaque all over, the windows' subsurfaces with it: the compositor draws
  // nothing of the desktop below where the text moves (weston 10 with
  // pixman: some 0.1 % of a core less).
  wl_region* all = wl_compositor_create_region(connection_.compositor());
  wl_region_add(all, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_set_opaque_region(s->surface, all);
  wl_region_destroy(all);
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
  DropLayers();
  for (auto& s : surfaces_) {
    if (s->inhibitor != nullptr) zwp_keyboard_shortcuts_inhibitor_v1_destroy(s->inhibitor);
    if (s->viewport != nullptr) wp_viewport_destroy(s->viewport);
    xdg_toplevel_destroy(s->toplevel);
    xdg_surface_destroy(s->xdg);
    wl_surface_destroy(s->surface);
  }
  surfaces_.clear();
  screenSurface_ = nullptr;
  blackPixel_.reset();
  damageAll_ = true;
}

void SaverSurfaces::DropLayers() {
  for (auto& layer : layers_) {
    wl_subsurface_destroy(layer->subsurface);
    wl_surface_destroy(layer->surface);
  }
  layers_.clear();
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
    if (s.get() == screenSurface_) {
      DropLayers();
      screenSurface_ = nullptr;
    }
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
  // The windows go over the new screen's surface; the old one stays black.
  DropLayers();
  screenSurface_ = chosen;
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  frame_ = nullptr;
  commitsSinceFrame_ = kFrameEvery;
  damageAll_ = true;
  needsCommit_ = true;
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
    const SIZE size{Clamp16(s.width * s.scale), Clamp16(s.height * s.scale)};
    if (size.cx != screen_.cx || size.cy != screen_.cy) {
      screen_ = size;
      resized_ = true;
      damageAll_ = true;
    }
    if (first) damageAll_ = true;
    needsCommit_ = true;
  }
  Blacken(s);
}

// The surface black all over, committed: one pixel scaled to the output, or
// without a viewporter a buffer of the surface's size. (A black buffer of a
// whole output costs the compositor its memory, and weston 10 some
// milliseconds to free it when the saver ends, before it draws the desktop
// again; the pixel costs weston's pixman renderer a little more for each
// strip that a tick of the text uncovers, some 0.04 % of a core.)
void SaverSurfaces::Blacken(OutputSurface& s) {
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

bool SaverSurfaces::ReadyForFrame() const {
  if (screenSurface_ == nullptr || !screenSurface_->configured) return false;
  // Not shown (or the compositor far behind): nothing to draw for.
  if (frame_ != nullptr && commitsSinceFrame_ >= kFrameSlack) return false;
  // A window's next picture goes into a buffer not shown, once it is free.
  return std::all_of(layers_.begin(), layers_.end(), [](const auto& layer) { return Spare(*layer) >= 0; });
}

// The picture of `layer` that may take the next one, -1 for none now.
int SaverSurfaces::Spare(const Layer& layer) {
  for (int i = 0; i < static_cast<int>(layer.pictures.size()); ++i) {
    const Picture& p = layer.pictures[static_cast<std::size_t>(i)];
    if (i != layer.shown && (!p.shm || !p.shm->busy())) return i;
  }
  return -1;
}

void SaverSurfaces::Present(const std::vector<TopLevelView>& tops, const std::vector<Rect>& damage, bool all) {
  if (!ReadyForFrame()) return;
  all = all || damageAll_;
  if (!all && damage.empty() && !needsCommit_) return;
  bool changed = false;
  // The windows gone take their layers with them; the others keep the
  // windows' order, bottom first.
  const auto shows = [](const TopLevelView& t) { return t.visible && t.surface != nullptr; };
  const std::size_t before = layers_.size();
  std::erase_if(layers_, [&](const std::unique_ptr<Layer>& layer) {
    const bool kept =
        std::any_of(tops.begin(), tops.end(), [&](const TopLevelView& t) { return shows(t) && t.hwnd == layer->hwnd; });
    if (kept) return false;
    wl_subsurface_destroy(layer->subsurface);
    wl_surface_destroy(layer->surface);
    return true;
  });
  changed = layers_.size() != before;
  bool restack = false;
  std::size_t index = 0;
  for (const TopLevelView& top : tops) {
    if (!shows(top)) continue;
    if (index >= layers_.size() || layers_[index]->hwnd != top.hwnd) restack = true;
    Layer* layer = LayerFor(top, index);
    if (layer == nullptr) continue;
    if (Update(*layer, top, damage, all)) changed = true;
    ++index;
  }
  if (restack) {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
      wl_subsurface_place_above(layers_[i]->subsurface, i == 0 ? screenSurface_->surface : layers_[i - 1]->surface);
    }
    changed = true;
  }
  damageAll_ = false;
  if (!changed && !needsCommit_) return;
  // The subsurfaces' new state comes with the screen's surface, at once.
  wl_surface* surface = screenSurface_->surface;
  if (frame_ == nullptr && commitsSinceFrame_ >= kFrameEvery) {
    frame_ = wl_surface_frame(surface);
    wl_callback_add_listener(frame_, &kFrameListener, this);
    commitsSinceFrame_ = 0;
  }
  ++commitsSinceFrame_;
  wl_surface_commit(surface);
  needsCommit_ = false;
  // A picture taken off its subsurface goes now that the compositor has
  // the change: KWin does not let it go (no release) once nothing replaced it.
  for (auto& layer : layers_) {
    if (layer->dropped >= 0) layer->pictures[static_cast<std::size_t>(layer->dropped)] = Picture{};
    layer->dropped = -1;
  }
}

// The layer of `top`, at `index` of the layers: found there or later (and
// moved there), or made.
SaverSurfaces::Layer* SaverSurfaces::LayerFor(const TopLevelView& top, std::size_t index) {
  auto have = std::find_if(layers_.begin() + static_cast<std::ptrdiff_t>(std::min(index, layers_.size())),
                           layers_.end(), [&](const auto& layer) { return layer->hwnd == top.hwnd; });
  if (have != layers_.end()) {
    std::rotate(layers_.begin() + static_cast<std::ptrdiff_t>(index), have, have + 1);
    return layers_[index].get();
  }
  if (connection_.subcompositor() == nullptr) return nullptr;
  auto layer = std::make_unique<Layer>();
  layer->hwnd = top.hwnd;
  layer->surface = wl_compositor_create_surface(connection_.compositor());
  layer->subsurface =
      wl_subcompositor_get_subsurface(connection_.subcompositor(), layer->surface, screenSurface_->surface);
  // The pointer is over the screen's surface wherever it is.
  wl_region* none = wl_compositor_create_region(connection_.compositor());
  wl_surface_set_input_region(layer->surface, none);
  wl_region_destroy(none);
  wl_surface_set_buffer_scale(layer->surface, screenSurface_->scale);
  layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(std::min(index, layers_.size())), std::move(layer));
  return layers_[std::min(index, layers_.size() - 1)].get();
}

// What of `top` shows over the black: the saver's box of pixels that are not
// black, any other window whole; on the screen, in whole units of the
// surface's scale.
Rect SaverSurfaces::BoxOf(const TopLevelView& top) const {
  const Rect window{top.x, top.y, top.x + top.surface->width(), top.y + top.surface->height()};
  Rect box = top.popupCoversScreen ? Offset(top.surface->InkBox(top.surface->InkBounds()), top.x, top.y) : window;
  box = Intersect(box, Rect{0, 0, screen_.cx, screen_.cy});
  const int scale = screenSurface_->scale;
  if (box.empty() || scale <= 1) return box;
  const auto down = [scale](int v) { return v / scale * scale; };
  box = {down(box.left), down(box.top), down(box.right + scale - 1), down(box.bottom + scale - 1)};
  return Intersect(Intersect(box, window), Rect{0, 0, screen_.cx, screen_.cy});
}

void SaverSurfaces::Place(Layer& layer, const Rect& box) {
  if (layer.at.left != box.left || layer.at.top != box.top || layer.at.empty()) {
    const int scale = std::max(1, screenSurface_->scale);
    wl_subsurface_set_position(layer.subsurface, box.left / scale, box.top / scale);
  }
  layer.at = box;
}

// Brings the layer to what `top` shows now; true when it changed.
bool SaverSurfaces::Update(Layer& layer, const TopLevelView& top, const std::vector<Rect>& damage, bool all) {
  const Rect box = BoxOf(top);
  Picture* shown = layer.shown >= 0 ? &layer.pictures[layer.shown] : nullptr;
  if (!all && box == layer.at && !Touches(damage, box)) return false;
  if (box.empty()) {
    if (shown == nullptr) return false;
    wl_surface_attach(layer.surface, nullptr, 0, 0);
    wl_surface_commit(layer.surface);
    layer.dropped = layer.shown;
    layer.shown = -1;
    layer.at = {};
    return true;
  }
  // The same pixels elsewhere (the text on its way): the subsurface moves.
  if (shown != nullptr && shown->box.width() == box.width() && shown->box.height() == box.height() &&
      SamePixels(*shown->shm, top, box)) {
    if (box == layer.at) return false;
    shown->box = box;
    Place(layer, box);
    return true;
  }
  const int next = Spare(layer);
  if (next < 0) return false;
  Picture& picture = layer.pictures[static_cast<std::size_t>(next)];
  if (!picture.shm || picture.shm->width() != box.width() || picture.shm->height() != box.height()) {
    picture.shm = ShmBuffer::Make(connection_.shm(), box.width(), box.height());
    if (!picture.shm) return false;
  }
  for (int y = box.top; y < box.bottom; ++y) {
    top.surface->ReadRow(y - top.y, box.left - top.x, box.right - top.x, picture.shm->row(y - box.top));
  }
  picture.box = box;
  wl_surface_attach(layer.surface, picture.shm->buffer(), 0, 0);
  wl_surface_damage_buffer(layer.surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(layer.surface);
  picture.shm->MarkBusy();
  layer.shown = next;
  Place(layer, box);
  return true;
}

}  // namespace platform::wayland

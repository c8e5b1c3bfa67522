// The host in use, and the composition of the top-level windows that both
// hosts present.
#include "platform/base/host.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

std::unique_ptr<Host>& HostSlot() {
  static std::unique_ptr<Host> host;
  return host;
}

HostFactory& Fallback() {
  static HostFactory factory = nullptr;
  return factory;
}

}  // namespace

// The fallback is tried only while the slot is empty, so after SetHost(nullptr) the next call
// makes a fresh host. A fallback that returns null ends in the abort below.
Host& CurrentHost() {
  auto& slot = HostSlot();
  if (!slot && Fallback() != nullptr) {
    std::string error;
    slot = Fallback()(error);
  }
  if (!slot) {
    std::fputs("strolla2: the layer was used before a host was installed\n", stderr);
    std::abort();
  }
  return *slot;
}

// Destroys the host installed before, so references obtained from CurrentHost() earlier must not
// be used afterwards.
void SetHost(std::unique_ptr<Host> host) { HostSlot() = std::move(host); }

void SetFallbackHost(HostFactory factory) { Fallback() = factory; }

void ComposeScreen(const WindowSystemView& view, Surface& screen, const Rect& area) {
  Rect clip = Intersect(area, screen.bounds());
  screen.Fill(clip, 0x000000, clip);
  std::vector<TopLevelView> windows;
  view.TopLevels(windows);
  // TopLevels lists the bottom window first, so each later blit covers the ones beneath it.
  for (const auto& w : windows) {
    if (!w.visible || w.surface == nullptr) continue;
    screen.Blit(*w.surface, 0, 0, w.surface->width(), w.surface->height(), w.x, w.y, clip);
  }
}

}  // namespace platform

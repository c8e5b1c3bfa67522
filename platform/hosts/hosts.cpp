#include "platform/hosts/hosts.h"

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {
std::unique_ptr<Host>& HostSlot() {
  static std::unique_ptr<Host> host;
  return host;
}
}  // namespace

Host& CurrentHost() {
  auto& slot = HostSlot();
  if (!slot) {
    // Nobody chose one (a test that forgot to): the headless host is the
    // one that works everywhere.
    std::string error;
    slot = CreateHeadlessHost(error);
  }
  return *slot;
}

void SetHost(std::unique_ptr<Host> host) { HostSlot() = std::move(host); }

std::unique_ptr<Host> CreateHostFromEnvironment(std::string& error) {
  const char* name = std::getenv("STROLLA2_HOST");
  std::string_view chosen = (name != nullptr && *name != '\0') ? name : "sdl";
  if (chosen == "headless") return CreateHeadlessHost(error);
  if (chosen == "sdl") return CreateSdlHost(error);
  error = "unknown STROLLA2_HOST \"" + std::string(chosen) + "\" (use \"sdl\" or \"headless\")";
  return nullptr;
}

void ComposeScreen(const WindowSystemView& view, Surface& screen, const Rect& area) {
  Rect clip = Intersect(area, screen.bounds());
  screen.Fill(clip, 0x000000, clip);
  std::vector<TopLevelView> windows;
  view.TopLevels(windows);
  for (const auto& w : windows) {
    if (!w.visible || w.surface == nullptr) continue;
    screen.Blit(*w.surface, 0, 0, w.surface->width(), w.surface->height(), w.x, w.y, clip);
  }
}

}  // namespace platform

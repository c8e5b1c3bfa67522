// A stand-in saver for the host alone: one window as large as the screen,
// filled with one colour, or black with a 400x60 block that moves one step
// per 50 ms tick (--move), the saver's workload. It follows the screen's size
// and ends on the host's Quit with its exit code.
//
//   host_probe [--move] [--full] [--seconds N]
//
// --full marks the whole screen changed each tick, for comparison.
//
// Prints "screen WxH" once the window is presented, "resized WxH" after a
// resize and "quit N" at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hosts/hosts.h"

namespace {

constexpr std::uint32_t kFill = 0x20C040;
constexpr std::uint32_t kBlock = 0xE0E0E0;

class OneWindow : public platform::WindowSystemView {
 public:
  platform::Surface surface;
  void TopLevels(std::vector<platform::TopLevelView>& out) const override {
    platform::TopLevelView view;
    view.hwnd = 1;
    view.surface = &surface;
    view.visible = true;
    view.topmost = true;
    view.popupCoversScreen = true;
    out.push_back(view);
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool move = false;
  bool full = false;
  long seconds = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--move") == 0) {
      move = true;
    } else if (std::strcmp(argv[i], "--full") == 0) {
      full = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr, "usage: host_probe [--move] [--full] [--seconds N]\n");
      return 2;
    }
  }
  std::string error;
  auto host = platform::CreateHostFromEnvironment(error);
  if (!host) {
    std::fprintf(stderr, "host_probe: %s\n", error.c_str());
    return 1;
  }
  OneWindow view;
  host->Attach(&view);
  auto paint = [&] {
    SIZE size = host->ScreenSize();
    view.surface.Resize(size.cx, size.cy, move ? 0 : kFill);
    return size;
  };
  SIZE size = paint();
  host->Present();
  std::printf("screen %dx%d\n", size.cx, size.cy);
  std::fflush(stdout);

  const std::uint32_t start = host->TickCount();
  std::uint32_t nextTick = start;
  platform::Rect block{0, 0, 400, 60};
  int dx = 1;
  int dy = 1;
  for (;;) {
    host->Present();
    platform::InputEvent event;
    if (host->NextEvent(event, nextTick)) {
      if (event.kind == platform::InputEvent::Kind::Quit) {
        std::printf("quit %d\n", event.exitCode);
        std::fflush(stdout);
        return event.exitCode;
      }
      if (event.kind == platform::InputEvent::Kind::ScreenResized) {
        size = paint();
        std::printf("resized %dx%d\n", size.cx, size.cy);
        std::fflush(stdout);
      }
      continue;
    }
    nextTick += 50;
    if (seconds >= 0 && host->TickCount() - start >= static_cast<std::uint32_t>(seconds) * 1000) return 0;
    if (!move) continue;
    // One step of a bouncing block: black where it leaves, the block where it is.
    platform::Rect old = block;
    if (block.right + dx > size.cx || block.left + dx < 0) dx = -dx;
    if (block.bottom + dy > size.cy || block.top + dy < 0) dy = -dy;
    block = platform::Offset(block, dx, dy);
    view.surface.Fill(old, 0);
    view.surface.Fill(block, kBlock);
    if (full) view.surface.MarkDirty(view.surface.bounds());
  }
}

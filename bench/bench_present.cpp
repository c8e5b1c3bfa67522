// What presenting one saver tick costs the host: composing the rectangle
// that changed (the text bitmap and the black strip behind it) from the
// saver window's surface into the small buffer that X11 saver mode sends,
// beside a plain memcpy of the same number of bytes. (Sending the buffer is
// the X server's part, which bench/compare measures from outside.) The two
// should stay close, and neither should grow with the screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/host.h"
#include "platform/hosts/common/compose.h"

namespace {

constexpr int kTextWidth = 400;
constexpr int kTextHeight = 60;
constexpr int kStrip = 4;  // the black strip a horizontal step leaves behind

// The saver's window alone, covering the screen, as the host sees it.
platform::TopLevelView SaverOnly(const platform::Surface& surface) {
  platform::TopLevelView top;
  top.hwnd = 0x0100;
  top.surface = &surface;
  top.visible = true;
  top.topmost = true;
  top.popupCoversScreen = true;
  return top;
}

platform::Rect TickArea(int width, int height) {
  const int x = width / 3;
  const int y = height / 2 - kTextHeight / 2;
  return {x, y, x + kTextWidth + kStrip, y + kTextHeight};
}

std::size_t TickBytes() { return static_cast<std::size_t>(kTextWidth + kStrip) * kTextHeight * 4; }

void Label(benchmark::State& state, int width, int height) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TickBytes()));
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}

void ComposeTick(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  platform::Surface window(width, height, 0);
  window.Fill(TickArea(width, height), 0x0000FF);
  const std::vector<platform::TopLevelView> tops{SaverOnly(window)};
  const platform::Rect area = TickArea(width, height);
  std::vector<std::uint32_t> scratch;
  for (auto _ : state) {
    platform::hosts::ComposeArea(tops, area, scratch);
    benchmark::DoNotOptimize(scratch.data());
    benchmark::ClobberMemory();
  }
  Label(state, width, height);
}
BENCHMARK(ComposeTick)->Args({1920, 1080})->Args({3840, 2160});

// Finding what of a tick's rectangle is not black (the text, without the
// bitmap's black margins and the strip), which is all that gets sent.
void InkBoxOfATick(benchmark::State& state) {
  platform::Surface window(1920, 1080, 0);
  const platform::Rect area = TickArea(1920, 1080);
  // The bitmap's margins: 2 pixels left and top, 6 right, a line's height below.
  window.Fill({area.left + 2, area.top + 2, area.right - kStrip - 6, area.bottom - 16}, 0x0000FF);
  const std::vector<platform::TopLevelView> tops{SaverOnly(window)};
  for (auto _ : state) benchmark::DoNotOptimize(platform::hosts::InkBounds(tops, area));
  Label(state, 1920, 1080);
}
BENCHMARK(InkBoxOfATick);

// The same found by looking at the composed pixels, as for a window that is
// not black behind its drawing.
void InkBoxOfComposedTick(benchmark::State& state) {
  platform::Surface window(1920, 1080, 0);
  const platform::Rect area = TickArea(1920, 1080);
  window.Fill({area.left + 2, area.top + 2, area.right - kStrip - 6, area.bottom - 16}, 0x0000FF);
  const std::vector<platform::TopLevelView> tops{SaverOnly(window)};
  std::vector<std::uint32_t> composed;
  platform::hosts::ComposeArea(tops, area, composed);
  for (auto _ : state) benchmark::DoNotOptimize(platform::hosts::InkBox(composed.data(), area.width(), 0, 0, area));
  Label(state, 1920, 1080);
}
BENCHMARK(InkBoxOfComposedTick);

void MemcpyOfATick(benchmark::State& state) {
  std::vector<std::uint32_t> from(TickBytes() / 4, 0x0000FF);
  std::vector<std::uint32_t> to(TickBytes() / 4);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), TickBytes());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TickBytes()));
}
BENCHMARK(MemcpyOfATick);

}  // namespace

BENCHMARK_MAIN();

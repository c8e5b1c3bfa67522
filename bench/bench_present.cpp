// What presenting one saver tick costs the host: composing the rectangles
// that changed (the text bitmap and the black strip behind it) from the
// saver window's surface, and copying them out row by row as they go to the
// display, beside a plain memcpy of the same number of bytes. The two should
// stay close, and neither should grow with the screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host.h"

namespace {

constexpr int kTextWidth = 400;
constexpr int kTextHeight = 60;
constexpr int kStrip = 4;  // the black strip a horizontal step leaves behind

// The saver's window alone, covering the screen.
class SaverOnly final : public platform::WindowSystemView {
 public:
  explicit SaverOnly(const platform::Surface& surface) : surface_(surface) {}
  void TopLevels(std::vector<platform::TopLevelView>& out) const override {
    platform::TopLevelView top;
    top.hwnd = 0x0100;
    top.surface = &surface_;
    top.visible = true;
    top.topmost = true;
    top.popupCoversScreen = true;
    out.push_back(top);
  }

 private:
  const platform::Surface& surface_;
};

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

void ComposeAndPresentTick(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  platform::Surface window(width, height, 0);
  window.Fill(TickArea(width, height), 0x0000FF);
  SaverOnly view(window);
  platform::Surface composed(width, height, 0);
  std::vector<std::uint32_t> sent(TickBytes() / 4);
  const platform::Rect area = TickArea(width, height);
  for (auto _ : state) {
    platform::ComposeScreen(view, composed, area);
    // Out to the display's buffer, one row of the rectangle after another.
    std::uint32_t* out = sent.data();
    for (int y = area.top; y < area.bottom; ++y, out += area.width()) {
      std::memcpy(out, composed.row(y) + area.left, static_cast<std::size_t>(area.width()) * 4);
    }
    benchmark::DoNotOptimize(sent.data());
    benchmark::ClobberMemory();
  }
  Label(state, width, height);
}
BENCHMARK(ComposeAndPresentTick)->Args({1920, 1080})->Args({3840, 2160});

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

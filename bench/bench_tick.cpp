// What one saver tick costs: copying the prepared text bitmap to the screen
// and the black strip behind it, on a full-HD and on a 4K screen. The cost
// follows the size of the text, not of the screen. Rendering a new text
// (font, measuring, drawing) is measured apart: it happens only when the
// text changes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_access.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/start/start_layer.h"
#include "platform/testing/testing.h"

namespace {

constexpr int kTextWidth = 400;
constexpr int kTextHeight = 60;

// The saver's window covers the screen: a top-level surface of the screen's
// size, handed to window DCs through the window manager's seam.
constexpr HWND kSaverWindow = 0x0100;

struct Screen {
  platform::Surface surface;
  Screen(int width, int height) : surface(width, height, 0) {
    platform::testing::SetDrawTargetResolver([this](HWND hwnd, bool, platform::internal::DrawTarget& out) {
      if (hwnd != kSaverWindow) return false;
      out.surface = &surface;
      out.originX = 0;
      out.originY = 0;
      out.clip = surface.bounds();
      return true;
    });
  }
  ~Screen() { platform::testing::SetDrawTargetResolver(nullptr); }
};

void BlitTextBitmap(HDC dc, int x, int y, HBITMAP bitmap) {
  HDC memory = CreateCompatibleDC(dc);
  SelectObject(memory, bitmap);
  SetMapMode(memory, GetMapMode(dc));
  BITMAP bm;
  GetObject(bitmap, sizeof bm, &bm);
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
  DeleteDC(memory);
}

void Tick(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  platform::testing::ResetLayer();
  {
    Screen screen(width, height);
    HBITMAP text = CreateCompatibleBitmap(0, kTextWidth, kTextHeight);
    int x = width;
    const int y = height / 2 - kTextHeight / 2;
    for (auto _ : state) {
      if (--x + kTextWidth < 0) x = width;  // the horizontal movement
      HDC dc = GetDC(kSaverWindow);
      BlitTextBitmap(dc, x, y, text);
      PatBlt(dc, x + kTextWidth + 1, y, 3, kTextHeight, BLACKNESS);
      ReleaseDC(kSaverWindow, dc);
      // The host takes what changed at every present.
      benchmark::DoNotOptimize(screen.surface.TakeDirty());
    }
    DeleteObject(text);
  }
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(Tick)->Args({1920, 1080})->Args({3840, 2160});

void RenderText(benchmark::State& state) {
  platform::testing::ResetLayer();
  HDC screen = CreateCompatibleDC(0);
  LOGFONT lf;
  lf.lfHeight = -48;
  lf.lfWeight = FW_NORMAL;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
  const char text[] = "The quick brown fox jumps over the lazy dog";
  for (auto _ : state) {
    HDC dc = CreateCompatibleDC(screen);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    RECT r{2, 2, 0, 0};
    DrawText(dc, text, sizeof text - 1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    r.bottom = static_cast<std::int16_t>(r.bottom + tm.tmHeight);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right + 6, r.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetTextColor(dc, RGB(255, 255, 0));
    SetBkColor(dc, 0);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, -1, -1, r.right + 6, r.bottom);
    DrawText(dc, text, sizeof text - 1, &r, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteObject(bitmap);
    if (tm.tmHeight == 0) state.SetLabel("no font face available: only the GDI's share is measured");
  }
  DeleteDC(screen);
}
BENCHMARK(RenderText);

}  // namespace

// The layer runs on the headless host, as the test programs have it.
int main(int argc, char** argv) {
  platform::SetFallbackHost(&platform::CreateHeadlessHost);
  platform::StartLayer();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

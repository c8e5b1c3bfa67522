// What one saver tick costs: copying the prepared text bitmap to the screen
// and the black strip behind it, on a full-HD and on a 4K screen. The cost
// follows the size of the text, not of the screen. Rendering a new text
// (font, measuring, drawing) is measured apart: it happens only when the
// text changes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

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
    {
      // Ink where the saver's text is, inside its black margins: 2 pixels
      // left and top, 6 right, and a line's height below.
      HDC memory = CreateCompatibleDC(0);
      HGDIOBJ kept = SelectObject(memory, text);
      const RECT ink{2, 2, kTextWidth - 6, kTextHeight / 2};
      HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
      FillRect(memory, &ink, yellow);
      SelectObject(memory, kept);
      DeleteObject(yellow);
      DeleteDC(memory);
    }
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

// One rendering of `text` as the saver renders a new text. A text the font
// has laid out lately is not shaped again; with `fresh` each rendering gets
// a text of its own (a number at its end), so that each is shaped anew.
void Render(benchmark::State& state, std::string_view text, bool fresh) {
  platform::testing::ResetLayer();
  HDC screen = CreateCompatibleDC(0);
  LOGFONT lf;
  lf.lfHeight = -48;
  lf.lfWeight = FW_NORMAL;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
  long serial = 0;
  for (auto _ : state) {
    const std::string line = fresh ? std::string(text) + " " + std::to_string(++serial) : std::string(text);
    HDC dc = CreateCompatibleDC(screen);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    RECT r{2, 2, 0, 0};
    DrawText(dc, line.c_str(), static_cast<int>(line.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    r.bottom = static_cast<std::int16_t>(r.bottom + tm.tmHeight);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right + 6, r.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetTextColor(dc, RGB(255, 255, 0));
    SetBkColor(dc, 0);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, -1, -1, r.right + 6, r.bottom);
    DrawText(dc, line.c_str(), static_cast<int>(line.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    DeleteObject(bitmap);
    if (tm.tmHeight == 0) state.SetLabel("no font face available: only the GDI's share is measured");
  }
  DeleteDC(screen);
}
constexpr char kLatin[] = "The quick brown fox jumps over the lazy dog";
// Cyrillic, CJK, Arabic, Devanagari and emoji: four fallback faces and a right-to-left run.
constexpr char kScripts[] = "Привет 你好世界 مرحبا नमस्ते 🙂🎉";

void RenderText(benchmark::State& state) { Render(state, kLatin, false); }
void RenderScriptsText(benchmark::State& state) { Render(state, kScripts, false); }
void RenderNewLatinText(benchmark::State& state) { Render(state, kLatin, true); }
void RenderNewScriptsText(benchmark::State& state) { Render(state, kScripts, true); }
BENCHMARK(RenderText);
BENCHMARK(RenderScriptsText);
BENCHMARK(RenderNewLatinText);
BENCHMARK(RenderNewScriptsText);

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

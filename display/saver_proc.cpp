/*
 * Runs the saver window: timer messages move a text bitmap one step and paint it straight onto the
 * window. Position, step and tick count live in g_Saver.animation between ticks, and the current
 * bitmap in g_Saver.TextBitmap. Creation must load the settings before the first tick and before
 * the timer starts, since both depend on them. Messages not consumed here go on to
 * SaverDefaultProc.
 */
#include "display/saver_proc.h"

#include "display/text_display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "settings/settings.h"
#include "wake_up/wake_up.h"

namespace {

constexpr UINT kCompanionCommand = 1000;
constexpr char kCompanionName[] = "Dablowen";

// A speed of 0 cannot come from the dialog; it runs as the fastest speed
// rather than dividing by zero or asking for a zero-period timer.
std::uint32_t Speed() { return g_Saver.settings.Elapse == 0 ? 1u : g_Saver.settings.Elapse; }

// The black strip painted behind a text that moves in a straight line.
struct Strip {
  int x, y, width, height;
};

void Draw(HWND hwnd, const Strip* strip) {
  HDC hdc = GetDC(hwnd);
  BlitTextBitmap(hdc, g_Saver.animation.x, g_Saver.animation.y, g_Saver.TextBitmap);
  if (strip != nullptr) PatBlt(hdc, strip->x, strip->y, strip->width, strip->height, BLACKNESS);
  ReleaseDC(hwnd, hdc);
}

// Positions and sizes add up in 16 bits, as the saver always counted them.
constexpr std::int16_t Sum16(int a, int b) { return static_cast<std::int16_t>(a + b); }

// Steps can overshoot the right or bottom edge, and the loops pull the text back on the next tick.
// With W 640, bw 100, stepX 2 and x 539 there is no turn and x becomes 541; next tick it is pulled
// to 540, turns and moves to 538.
void Bounce(std::int16_t W, std::int16_t H, std::int16_t bw, std::int16_t bh) {
  auto& a = g_Saver.animation;
  while (Sum16(a.x, bw) > W) a.x = static_cast<std::int16_t>(a.x - 1);
  while (Sum16(a.y, bh) > H) a.y = static_cast<std::int16_t>(a.y - 1);
  // Turn only when moving into an edge, so that a start exactly on an edge
  // moves away from it instead of trembling there.
  if ((Sum16(a.x, bw) >= W && a.stepX > 0) || (a.x <= 0 && a.stepX < 0)) a.stepX = static_cast<std::int16_t>(-a.stepX);
  if ((Sum16(a.y, bh) >= H && a.stepY > 0) || (a.y <= 0 && a.stepY < 0)) a.stepY = static_cast<std::int16_t>(-a.stepY);
  a.x = static_cast<std::int16_t>(a.x + a.stepX);
  a.y = static_cast<std::int16_t>(a.y + a.stepY);
}

void Tick(HWND hwnd) {
  auto& a = g_Saver.animation;
  // Refreshing comes before the bitmap is measured, so bw and bh belong to the bitmap drawn in
  // this tick.
  if (a.displayTicks > DisplayTickLimit()) {
    a.displayTicks = 0;
    RefreshText(hwnd);
  }

  RECT client{};
  GetClientRect(hwnd, &client);
  const std::int16_t W = client.right;
  const std::int16_t H = client.bottom;
  BITMAP info{};
  GetObject(g_Saver.TextBitmap, sizeof info, &info);
  const std::int16_t bw = info.bmWidth;
  const std::int16_t bh = info.bmHeight;

  // The draw overwrites the setting in memory, so one movement is picked and kept until the
  // settings are loaded again.
  if (g_Saver.settings.Movement == kMovementRandom) {
    g_Saver.settings.Movement = static_cast<std::uint16_t>(kMovementBouncing + crt::rand() % 4);
  }

  switch (g_Saver.settings.Movement) {
    case kMovementBouncing:
      Bounce(W, H, bw, bh);
      Draw(hwnd, nullptr);
      break;
    case kMovementVertical: {
      a.y = static_cast<std::int16_t>(a.y - 1);
      a.x = static_cast<std::int16_t>((client.right - client.left) / 2 - bw / 2);
      // With y 49 and bh 20 the strip covers rows 70 to 72; the next one starts at 69, so
      // successive strips overlap and leave no gap in the trail.
      Strip strip{a.x, Sum16(Sum16(a.y, bh), 1), bw, 3};
      Draw(hwnd, &strip);
      // The text is changed only once it has left the top completely, then re-enters from below.
      if (Sum16(a.y, bh) < 0) {
        a.y = H;
        a.displayTicks = 0;
        RefreshText(hwnd);
      }
      break;
    }
    case kMovementHorizontalCentred:
    case kMovementHorizontalRandomHeight: {
      a.x = static_cast<std::int16_t>(a.x - 1);
      const std::int16_t clientHeight = static_cast<std::int16_t>(client.bottom - client.top);
      if (g_Saver.settings.Movement == kMovementHorizontalRandomHeight) {
        // A y of 0 means no height is chosen yet. A client height of 480 gives 30 to 479; the test
        // for more than 30 also keeps the modulo from being zero.
        if (a.y == 0 && clientHeight > 30) a.y = static_cast<std::int16_t>(30 + crt::rand() % (clientHeight - 30));
      } else {
        a.y = static_cast<std::int16_t>(clientHeight / 2 - bh / 2);
      }
      Strip strip{Sum16(Sum16(a.x, bw), 1), a.y, 3, bh};
      Draw(hwnd, &strip);
      if (Sum16(a.x, bw) < 0) {
        a.x = W;
        a.displayTicks = 0;
        RefreshText(hwnd);
      }
      break;
    }
    default: break;  // an unknown movement draws nothing
  }

  if (g_Saver.settings.String == kTextAtRandom && g_Saver.settings.DispDur != kOneSession) {
    a.displayTicks = static_cast<std::uint16_t>(a.displayTicks + 1);
  }
}

void Create(HWND hwnd) {
  LoadResourceStrings();
  LoadSaverSettings();
  RefreshText(hwnd);
  // Sent, not posted, so the first frame is drawn before the timer starts.
  SendMessage(hwnd, WM_TIMER, 0, 0);
  g_Saver.timerStarted = SetTimer(hwnd, kAnimationTimerId, static_cast<UINT>(Speed() * 50), nullptr);
}

// Ctrl goes to the companion program when it runs; true when consumed.
bool HandOverControlKey(UINT message, WPARAM key) {
  if (key != VK_CONTROL) return false;
  HWND companion = FindWindow(kCompanionName, kCompanionName);
  if (companion == 0) return false;
  // Key-up is swallowed without a second command, so one press sends no command on release.
  if (message == WM_KEYDOWN) SendMessage(companion, WM_COMMAND, kCompanionCommand, 0);
  return true;
}

}  // namespace

std::uint32_t DisplayTickLimit() {
  // DispDur 2 and Elapse 4 give 10000 / 200 = 50 ticks.
  return static_cast<std::uint32_t>(g_Saver.settings.DispDur) * 5000u / (Speed() * 50u);
}

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: Create(hwnd); break;
    case WM_DESTROY:
      if (g_Saver.timerStarted != 0) KillTimer(hwnd, kAnimationTimerId);
      g_Saver.timerStarted = 0;
      if (g_Saver.TextBitmap != 0) DeleteObject(g_Saver.TextBitmap);
      g_Saver.TextBitmap = 0;
      break;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd, &client);
      FillRect(static_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (HandOverControlKey(message, wParam)) return 0;
      break;
    case WM_TIMER: Tick(hwnd); break;
    default: break;
  }
  return SaverDefaultProc(hwnd, message, wParam, lParam);
}

// The system metrics, and the frame and caption sizes of a window style that
// follow from them.
#include <algorithm>

#include "platform/user/state.h"

namespace platform::user {

// The tests run from the sizing frame down to the plain border and the first match wins, so a
// window with both WS_THICKFRAME and WS_BORDER gets 4, not 1.
int FrameWidth(DWORD style, DWORD exStyle) {
  if ((style & WS_THICKFRAME) != 0) return GetSystemMetrics(SM_CXFRAME);
  // WS_CAPTION is the WS_BORDER and WS_DLGFRAME bits together, so the second half holds only when
  // WS_DLGFRAME stands without WS_BORDER; a full caption falls through to the border test below.
  if ((exStyle & WS_EX_DLGMODALFRAME) != 0 || (style & WS_CAPTION) == WS_DLGFRAME)
    return GetSystemMetrics(SM_CXDLGFRAME);
  if ((style & WS_BORDER) != 0) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

int CaptionHeight(DWORD style) {
  // Both caption bits must be set. One border line is taken off the metric: 20 - 1 = 19.
  return (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) : 0;
}

Rect ClientRectInWindow(const Window& w) {
  int f = FrameWidth(w.style, w.exStyle);
  int c = CaptionHeight(w.style);
  Rect r{f, f + c, w.rect.width() - f, w.rect.height() - f};
  // A 200 by 100 window with only WS_CAPTION gives {1, 20, 199, 99}. One smaller than its frame
  // and caption collapses to an empty rectangle instead of an inverted one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

Rect CaptionBarInWindow(const Window& w) {
  const int caption = CaptionHeight(w.style);
  if (caption == 0) return {};
  const int f = FrameWidth(w.style, w.exStyle);
  // The last caption row is left out: with f = 1 and caption = 19 the bar covers rows 1 to 18, and
  // the client area starts at 20.
  Rect bar{f, f, w.rect.width() - f, f + caption - 1};
  return bar.empty() ? Rect{} : bar;
}

Rect SystemBoxInWindow(const Window& w) {
  const Rect bar = CaptionBarInWindow(w);
  if (bar.empty() || (w.style & WS_SYSMENU) == 0) return {};
  return {bar.left, bar.top, std::min(bar.right, bar.left + bar.height()), bar.bottom};
}

}  // namespace platform::user

using namespace platform::user;

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return;
  int f = FrameWidth(style, exStyle);
  // With WS_CAPTION and a menu c is 19 + 18 = 37, so a client top of 0 becomes -38.
  int c = CaptionHeight(style) + (menu != 0 ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->left = static_cast<std::int16_t>(rect->left - f);
  rect->top = static_cast<std::int16_t>(rect->top - f - c);
  rect->right = static_cast<std::int16_t>(rect->right + f);
  rect->bottom = static_cast<std::int16_t>(rect->bottom + f);
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return H().ScreenSize().cx;
    case SM_CYSCREEN: return H().ScreenSize().cy;
    case SM_CYFULLSCREEN: return H().ScreenSize().cy - 20;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 100;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 24;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_PENWINDOWS: return 0;  // no pen extension here
    default: return 0;
  }
}

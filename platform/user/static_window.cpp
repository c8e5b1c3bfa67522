/*
 * Runs the window procedure of a label or picture control, keeping a font and an icon per window
 * in one table shared by all such windows. The record is made at WM_NCCREATE and dropped at
 * WM_NCDESTROY, and handlers that use it check for null. Text is not kept in the record but read
 * back from the window at each paint.
 */
#include "platform/user/static_window.h"

#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/icon_image.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_static.h"
#include "platform/user/control_window_common.h"
#include "platform/user/icons.h"

namespace platform::controls {
namespace {

using namespace windows;

struct StaticData {
  HFONT font = 0;
  HICON icon = 0;
};

Records<StaticData>& Data() {
  static Records<StaticData> records;
  return records;
}

// The low four bits hold one number, not separate flags, so they are compared as a whole.
bool IsIcon(DWORD style) { return (style & 0x0F) == SS_ICON; }

// The flags make the zero position and zero insert-after handle ignored; only the size changes.
void FitIcon(HWND hwnd) {
  SetWindowPos(hwnd, 0, 0, 0, kIconSize, kIconSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A template names the icon of an icon control in its text: "#100" or a
// resource number.
HICON IconNamedBy(const CREATESTRUCT* cs) {
  return cs->lpszName != nullptr ? LoadIcon(cs->hInstance, cs->lpszName) : 0;
}

// For "OK", n is 2: the buffer gets 3 bytes for the terminator, then shrinks to the 2 characters
// copied.
std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), n + 1)));
  return text;
}

}  // namespace

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StaticData* d = Data().Find(hwnd);
  switch (message) {
    case WM_NCCREATE: Data().Make(hwnd); break;
    case WM_NCDESTROY: Data().Drop(hwnd); break;
    case WM_CREATE:
      // Without a name the icon stays 0, yet the control is still resized.
      if (d != nullptr && IsIcon(StyleOf(hwnd))) {
        d->icon = IconNamedBy(reinterpret_cast<const CREATESTRUCT*>(lParam));
        FitIcon(hwnd);
      }
      return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;  // the pointer goes to what lies under a label
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETFONT:
      if (d != nullptr) d->font = wParam;
      // The low word of lParam is the caller's redraw flag.
      if (LOWORD(lParam) != 0) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return d != nullptr ? d->font : 0;
    case WM_SETTEXT: {
      // The default handling stores the new text first, so the repaint reads it.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      Repaint(hwnd);
      return r;
    }
    case WM_ENABLE: Repaint(hwnd); return 0;
    case STM_SETICON: {
      if (d == nullptr) return 0;
      // The previous icon goes back to the caller and is not destroyed here.
      HICON old = d->icon;
      d->icon = wParam;
      if (IsIcon(StyleOf(hwnd))) FitIcon(hwnd);
      Repaint(hwnd);
      return old;
    }
    case STM_GETICON: return d != nullptr ? d->icon : 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
    case WM_PAINT: {
      DWORD style = StyleOf(hwnd);
      // An icon control's text names a resource, so it is never drawn.
      std::string text = IsIcon(style) ? std::string() : TextOf(hwnd);
      HFONT font = d != nullptr ? d->font : 0;
      const IconImage* icon = d != nullptr ? user::IconImageOf(d->icon) : nullptr;
      PaintWith(hwnd, font, [&](HDC dc, const RECT& r) {
        if (IsIcon(style)) {
          PaintStaticIcon(dc, r, icon, colors::kFace);
        } else {
          PaintStaticText(dc, r, text, style, IsWindowEnabled(hwnd) != 0, colors::kFace);
        }
      });
      return 0;
    }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

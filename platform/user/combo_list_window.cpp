/*
 * Shows a combo's dropped-down list in a pop-up window that draws nothing by itself.
 * ShowDroppedList hands the painter to CreateWindowEx, the window procedure copies it into the
 * window's record at WM_NCCREATE, and each WM_PAINT calls it. The record goes at WM_NCDESTROY.
 */
#include "platform/user/combo_list_window.h"

#include "platform/user/control_window_common.h"

namespace platform::controls {
namespace {

using namespace windows;

constexpr char kListClass[] = "ComboLBox";

struct ListData {
  DroppedListPainter paint;
};

Records<ListData>& Data() {
  static Records<ListData> records;
  return records;
}

}  // namespace

HWND ShowDroppedList(HWND owner, const RECT& screen, DroppedListPainter paint) {
  HWND popup = CreateWindowEx(WS_EX_TOPMOST, kListClass, "", WS_POPUP, screen.left, screen.top,
                              screen.right - screen.left, screen.bottom - screen.top, owner, 0, 0, &paint);
  // Shown without activation, since losing the focus would make the combo close the list again.
  if (popup != 0) ShowWindow(popup, SW_SHOWNOACTIVATE);
  return popup;
}

LRESULT ComboListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    ListData& made = Data().Make(hwnd);
    // Copied because the pointer leads to ShowDroppedList's own parameter, which is gone once that
    // call returns.
    if (cs->lpCreateParams != nullptr) made.paint = *static_cast<const DroppedListPainter*>(cs->lpCreateParams);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ListData* d = Data().Find(hwnd);
  switch (message) {
    case WM_NCDESTROY: Data().Drop(hwnd); break;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills it all
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // Without a painter nothing is drawn, but BeginPaint and EndPaint still validate the window.
      if (dc != 0 && d != nullptr && d->paint) d->paint(dc, ClientRect(hwnd));
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

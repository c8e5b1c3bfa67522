/*
 * Builds the help window as a frame around two children, the page and its scroll bar, and fills it
 * with a topic. CreateHelpWindow registers both classes and makes the frame, whose WM_CREATE makes
 * the children. ShowTopic then hands over the topic and brings the window up. The frame itself
 * only places the children and passes focus and scrolling on to the page.
 */
#include "platform/help/help_window.h"

#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/help/help_view.h"
#include "platform/user/user.h"

namespace platform::help {

namespace {

// Without WS_VISIBLE the window stays hidden until ShowTopic.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int kWidth = 420;
constexpr int kHeight = 440;

// The bar keeps the system's width and the page gets the rest; resizing the page makes it wrap its
// topic again.
void LayOutChildren(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const int pageWidth = std::max(0, client.right - bar);
  if (HWND page = GetDlgItem(window, kHelpPageId)) MoveWindow(page, 0, 0, pageWidth, client.bottom, TRUE);
  if (HWND scroll = GetDlgItem(window, kHelpScrollBarId)) MoveWindow(scroll, pageWidth, 0, bar, client.bottom, TRUE);
}

LRESULT HelpWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HWND page = CreateWindow(kHelpViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                               static_cast<HMENU>(kHelpPageId), 0, nullptr);
      HWND scroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, hwnd,
                                 static_cast<HMENU>(kHelpScrollBarId), 0, nullptr);
      // -1 makes CreateWindow fail, so CreateHelpWindow returns 0.
      if (page == 0 || scroll == 0) return -1;
      LayOutChildren(hwnd);
      return 0;
    }
    case WM_SIZE: LayOutChildren(hwnd); return 0;
    case WM_SETFOCUS:
      // The page is the window that handles the keys.
      if (HWND page = GetDlgItem(hwnd, kHelpPageId)) SetFocus(page);
      return 0;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      // The bar and the wheel both move the page.
      if (HWND page = GetDlgItem(hwnd, kHelpPageId)) SendMessage(page, message, wParam, lParam);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateHelpWindow() {
  if (!EnsureHelpViewClass() ||
      !EnsureHelpClass(kHelpWindowClass, HelpWindowProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))))
    return 0;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // On a 640 by 480 screen the window lands at x 220, y 20; on a smaller one it shrinks to fit.
  const int width = std::min(kWidth, screenWidth);
  const int height = std::min(kHeight, screenHeight);
  // At the right of the screen, where the program's dialogs (placed from
  // the top left) leave the most room.
  return CreateWindow(kHelpWindowClass, "Help", kStyle, screenWidth - width, (screenHeight - height) / 2, width, height,
                      0, 0, 0, nullptr);
}

void ShowTopic(HWND window, const std::string& caption, const Topic& topic) {
  SetWindowText(window, caption.c_str());
  // Set before the window shows, so that an old topic does not appear first.
  SetHelpTopic(GetDlgItem(window, kHelpPageId), topic, GetDlgItem(window, kHelpScrollBarId));
  ShowWindow(window, SW_SHOWNORMAL);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(window);
  UpdateWindow(window);
}

}  // namespace platform::help

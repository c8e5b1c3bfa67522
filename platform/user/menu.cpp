// The system menu: a per-window copy that the program may grey items in,
// and its drop-down, drawn in the classic look and run as a small modal
// loop of its own (the message-filter hooks see it as MSGF_MENU).
#include "platform/user/menu.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/paint_common.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/message_loop.h"
#include "platform/user/state.h"
#include "platform/user/user.h"
#include "platform/user/window_tables.h"

namespace {

using platform::controls::colors::kFace;

struct MenuItem {
  UINT command = 0;  // 0 for a separator
  std::string text;  // '\t' puts the rest at the right
  UINT state = MF_ENABLED;
};

struct Menu {
  HWND window = 0;
  std::vector<MenuItem> items;
};

// Both maps change together: GetSystemMenu adds to each and ForgetSystemMenu erases from each.
// TrackSystemMenu relies on it, since byHandle[] would quietly make an empty menu for a handle
// that is missing.
struct Menus {
  std::map<HMENU, Menu> byHandle;
  std::map<HWND, HMENU> systemMenus;
  HMENU next = 0x6000;
};

struct Track;
// Points at a local of TrackSystemMenu, so it must be null again before that returns; while it is
// set, a second menu is refused.
Track* g_track = nullptr;  // the drop-down that runs now

// System menus belong to their windows and go with them.
class MenuTable final : public platform::internal::WindowTable {
 public:
  Menus menus;
  void Forget(HWND hwnd) override { platform::user::ForgetSystemMenu(hwnd); }
  void Clear() override {
    menus = Menus{};
    g_track = nullptr;
  }
};

Menus& M() {
  static MenuTable table;
  return table.menus;
}

std::vector<MenuItem> DefaultSystemMenu() {
  return {{SC_MOVE, "&Move", MF_ENABLED}, {0, "", MF_ENABLED}, {SC_CLOSE, "&Close\tAlt+F4", MF_ENABLED}};
}

// Looks up by position when flags has MF_BYPOSITION, else by command: in the default menu position
// 2 and SC_CLOSE name the same item. Separators can only be reached by position. The pointer leads
// into the stored menu, so changes through it last, and it dies when the menu is forgotten.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
  auto it = M().byHandle.find(menu);
  if (it == M().byHandle.end()) return nullptr;
  auto& items = it->second.items;
  if ((flags & MF_BYPOSITION) != 0) return item < items.size() ? &items[item] : nullptr;
  for (auto& i : items)
    if (i.command != 0 && i.command == item) return &i;
  return nullptr;
}

// ---- The drop-down -------------------------------------------------------------

constexpr char kPopupClass[] = "#32768";
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kPopupWidth = 140;

struct Track {
  HWND owner = 0;
  HWND popup = 0;
  std::vector<MenuItem> items;
  int hot = -1;
  bool done = false;
  UINT chosen = 0;
};

// Adds up the heights before index, from a 2 pixel top margin. For the default menu the tops are
// 2, 20 and 28; index may equal the item count, which gives the end of the last item, here 46.
int ItemTop(const Track& t, int index) {
  int y = 2;
  for (int i = 0; i < index; ++i)
    y += t.items[static_cast<std::size_t>(i)].command == 0 ? kSeparatorHeight : kItemHeight;
  return y;
}

// Gives -1 for the margins and for separators: in the default menu y 30 finds item 2 and y 22
// finds nothing.
int ItemAt(const Track& t, int y) {
  for (int i = 0; i < static_cast<int>(t.items.size()); ++i) {
    int top = ItemTop(t, i);
    int h = t.items[static_cast<std::size_t>(i)].command == 0 ? kSeparatorHeight : kItemHeight;
    if (y >= top && y < top + h) return t.items[static_cast<std::size_t>(i)].command == 0 ? -1 : i;
  }
  return -1;
}

void PaintPopup(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // BeginPaint and EndPaint run even without a menu; otherwise the window would stay marked for
  // painting and WM_PAINT would keep coming.
  if (g_track != nullptr) {
    const Track& t = *g_track;
    RECT rc;
    GetClientRect(hwnd, &rc);
    platform::controls::FillSolid(dc, rc, kFace);
    platform::controls::DrawRaisedEdge(dc, rc);
    HGDIOBJ oldFont = SelectObject(dc, platform::user::DialogFont());
    for (int i = 0; i < static_cast<int>(t.items.size()); ++i) {
      const MenuItem& item = t.items[static_cast<std::size_t>(i)];
      int top = ItemTop(t, i);
      if (item.command == 0) {
        platform::controls::HLine(dc, 3, rc.right - 3, top + 3, platform::controls::colors::kShadow);
        platform::controls::HLine(dc, 3, rc.right - 3, top + 4, platform::controls::colors::kHighlight);
        continue;
      }
      RECT r = platform::controls::MakeRect(3, top, rc.right - 3, top + kItemHeight);
      bool enabled = (item.state & (MF_GRAYED | MF_DISABLED)) == 0;
      bool hot = i == t.hot;
      if (hot) platform::controls::FillSolid(dc, r, platform::controls::colors::kSelection);
      COLORREF color = hot ? platform::controls::colors::kSelectionText : platform::controls::colors::kWindowText;
      std::string label = item.text;
      std::string accel;
      // "&Close\tAlt+F4" becomes the label "&Close" and the accel "Alt+F4"; accel is copied out
      // first because resize cuts it off.
      if (auto tab = label.find('\t'); tab != std::string::npos) {
        accel = label.substr(tab + 1);
        label.resize(tab);
      }
      RECT textRect = platform::controls::MakeRect(r.left + 14, r.top, r.right - 8, r.bottom);
      UINT format = DT_SINGLELINE | DT_VCENTER;
      // A greyed item under the highlight is passed on as enabled with kGrayText as its colour;
      // elsewhere it is passed as disabled.
      bool drawEnabled = enabled || hot;
      if (!enabled && hot) color = platform::controls::colors::kGrayText;
      platform::controls::DrawControlText(dc, label, textRect, format | DT_LEFT, drawEnabled, color);
      if (!accel.empty())
        platform::controls::DrawControlText(dc, accel, textRect, format | DT_RIGHT | DT_NOPREFIX, drawEnabled, color);
    }
    SelectObject(dc, oldFont);
  }
  EndPaint(hwnd, &ps);
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintPopup(hwnd);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool EnsurePopupClass() {
  WNDCLASS existing;
  if (GetClassInfo(0, kPopupClass, &existing) != 0) return true;
  WNDCLASS wc;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = PopupProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kPopupClass;
  return RegisterClass(&wc) != 0;
}

void SetHot(Track& t, int index) {
  if (t.hot == index) return;
  t.hot = index;
  // No erase is asked for, since PaintPopup fills the whole client area.
  InvalidateRect(t.popup, nullptr, FALSE);
}

// Greyed items take the highlight too; only separators are skipped. A menu with nothing else
// leaves hot alone after n tries.
void MoveHot(Track& t, int step) {
  int n = static_cast<int>(t.items.size());
  int i = t.hot;
  for (int tries = 0; tries < n; ++tries) {
    // With nothing hot, a step down starts from -1 and a step up from 0, so with three items they
    // land on 0 and on (0 - 1 + 3) % 3 = 2. Adding n keeps the sum from going negative and lets it
    // wrap at both ends. In the default menu, down from 0 meets the separator at 1 and goes on to
    // 2.
    i = ((i < 0 ? (step > 0 ? -1 : 0) : i) + step + n) % n;
    if (t.items[static_cast<std::size_t>(i)].command != 0) {
      SetHot(t, i);
      return;
    }
  }
}

// Closes the menu whatever was picked. chosen stays 0 for index -1 (Enter with nothing hot, a
// click on a separator) and for a greyed item, and TrackSystemMenu then posts nothing.
void Choose(Track& t, int index) {
  t.done = true;
  if (index < 0) return;
  const MenuItem& item = t.items[static_cast<std::size_t>(index)];
  if ((item.state & (MF_GRAYED | MF_DISABLED)) == 0) t.chosen = item.command;
}

// True when the tracking loop took the message.
bool TrackMessage(Track& t, const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      switch (msg.wParam) {
        case VK_UP: MoveHot(t, -1); break;
        case VK_DOWN: MoveHot(t, 1); break;
        case VK_RETURN: Choose(t, t.hot); break;
        case VK_ESCAPE:
        case VK_MENU: t.done = true; break;
        default: break;
      }
      return true;
    // Swallowed so that no key meant for the menu reaches the window that has the focus.
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN: {
      RECT r;
      GetWindowRect(t.popup, &r);
      bool inside = msg.pt.x >= r.left && msg.pt.x < r.right && msg.pt.y >= r.top && msg.pt.y < r.bottom;
      POINT p = msg.pt;
      ScreenToClient(t.popup, &p);
      int index = inside ? ItemAt(t, p.y) : -1;
      if (msg.message == WM_MOUSEMOVE) {
        // Outside the popup the last highlight stays; over a separator index is -1 and clears it.
        if (inside) SetHot(t, index);
      } else if (msg.message == WM_LBUTTONUP) {
        // A release outside is taken but does nothing, so a menu opened by a press stays open when
        // the button comes up.
        if (inside) Choose(t, index);  // a greyed item closes the menu and does nothing
      } else if (!inside) {
        t.done = true;  // a press anywhere else dismisses the menu
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace

namespace platform::user {

bool SystemCommandEnabled(HWND hwnd, UINT command) {
  auto it = M().systemMenus.find(hwnd);
  if (it == M().systemMenus.end()) return true;
  // A command missing from the window's menu counts as enabled, like every command of a window
  // without a menu of its own.
  const MenuItem* item = FindItem(it->second, command, MF_BYCOMMAND);
  return item == nullptr || (item->state & (MF_GRAYED | MF_DISABLED)) == 0;
}

void ForgetSystemMenu(HWND hwnd) {
  auto it = M().systemMenus.find(hwnd);
  if (it == M().systemMenus.end()) return;
  M().byHandle.erase(it->second);
  M().systemMenus.erase(it);
}

void TrackSystemMenu(HWND hwnd, POINT anchor) {
  if (g_track != nullptr || !IsWindow(hwnd) || !EnsurePopupClass()) return;
  Track t;
  t.owner = hwnd;
  auto it = M().systemMenus.find(hwnd);
  // A copy: EnableMenuItem or ForgetSystemMenu during the loop cannot change or free what is being
  // shown.
  t.items = it != M().systemMenus.end() ? M().byHandle[it->second].items : DefaultSystemMenu();
  int height = ItemTop(t, static_cast<int>(t.items.size())) + 2;
  t.popup = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP | WS_BORDER, anchor.x, anchor.y, kPopupWidth,
                           height + 2, hwnd, 0, 0, nullptr);
  if (t.popup == 0) return;
  g_track = &t;
  ShowWindow(t.popup, SW_SHOWNOACTIVATE);
  MSG msg;
  while (!t.done && IsWindow(hwnd)) {
    if (!platform::internal::NextModalMessage(msg, MSGF_MENU)) break;
    if (TrackMessage(t, msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  g_track = nullptr;
  DestroyWindow(t.popup);
  if (IsWindow(hwnd) && GetActiveWindow() != hwnd && IsWindowEnabled(hwnd) != 0) SetActiveWindow(hwnd);
  // Posted only after the popup and g_track are gone, so the command is handled outside this loop
  // and may open a menu or dialog of its own.
  if (t.chosen != 0 && IsWindow(hwnd)) PostMessage(hwnd, WM_SYSCOMMAND, t.chosen, 0);
}

void OpenSystemMenu(HWND hwnd) {
  const Window* w = Find(hwnd);
  if (w == nullptr) return;
  const Rect box = SystemBoxInWindow(*w);
  if (box.empty()) return;
  const POINT o = WindowOrigin(*w);
  TrackSystemMenu(hwnd, {static_cast<std::int16_t>(o.x + box.left), static_cast<std::int16_t>(o.y + box.bottom + 1)});
}

}  // namespace platform::user

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) return 0;
  // revert drops the window's copy, so the default items apply again and the old handle finds
  // nothing.
  if (revert != 0) {
    platform::user::ForgetSystemMenu(hwnd);
    return 0;
  }
  auto& menus = M();
  auto it = menus.systemMenus.find(hwnd);
  if (it != menus.systemMenus.end()) return it->second;
  HMENU h = menus.next;
  menus.next = static_cast<HMENU>(menus.next >= 0x6FFF ? 0x6000 : menus.next + 1);
  menus.byHandle[h] = Menu{hwnd, DefaultSystemMenu()};
  menus.systemMenus[hwnd] = h;
  return h;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* i = FindItem(menu, item, flags);
  if (i == nullptr) return -1;
  int previous = i->state & (MF_GRAYED | MF_DISABLED);
  // Replaces both bits, so flags without them enable the item; MF_BYPOSITION is masked off and
  // never stored.
  i->state = flags & (MF_GRAYED | MF_DISABLED);
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* i = FindItem(menu, item, flags);
  return i == nullptr ? 0xFFFF : i->state;
}

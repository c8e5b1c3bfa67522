// What the standard control windows share: their per-window records, the
// control font, the WM_COMMAND notification to the parent and repainting.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/base/unicode.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit_model.h"
#include "platform/controls/list_box_model.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/window_tables.h"

namespace platform::controls::windows {

// Holding the mouse on a scroll arrow or track repeats: first after a pause,
// then quickly.
inline constexpr UINT kRepeatTimer = 1;
inline constexpr UINT kFirstRepeat = 400;
inline constexpr UINT kRepeat = 50;

// Each control class keeps its windows' records here, made at WM_NCCREATE
// and dropped at WM_NCDESTROY; the window manager drops what is left when
// the window goes, and everything at a reset of the layer.
template <class T>
class Records final : public internal::WindowTable {
 public:
  T& Make(HWND hwnd) {
    auto& slot = map_[hwnd];
    slot = std::make_unique<T>();
    return *slot;
  }
  T* Find(HWND hwnd) {
    auto it = map_.find(hwnd);
    return it == map_.end() ? nullptr : it->second.get();
  }
  void Drop(HWND hwnd) { map_.erase(hwnd); }
  void Forget(HWND hwnd) override { Drop(hwnd); }
  void Clear() override { map_.clear(); }

 private:
  std::map<HWND, std::unique_ptr<T>> map_;
};

// The font the control draws with: the one WM_SETFONT gave, else the
// system font.
inline HFONT FontOr(HFONT font) { return font != 0 ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// The parent hears of it by WM_COMMAND, the id in wParam and
// MAKELONG(hwnd, code) in lParam.
inline void Notify(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

// Owner-drawn items. The owner (the parent) tells an item's height, or
// leaves the one offered; and draws an item into `dc`.
inline int MeasureOwnerItem(HWND hwnd, UINT ctlType, UINT itemId, int offered) {
  MEASUREITEMSTRUCT mi;
  mi.CtlType = ctlType;
  mi.CtlID = GetWindowWord(hwnd, GWW_ID);
  mi.itemID = itemId;
  mi.itemHeight = static_cast<UINT>(offered);
  HWND parent = GetParent(hwnd);
  if (parent != 0) SendMessage(parent, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
  return mi.itemHeight > 0 ? mi.itemHeight : offered;
}

inline void DrawOwnerItem(HWND hwnd, UINT ctlType, HDC dc, int index, const RECT& r, DWORD data, UINT state) {
  DRAWITEMSTRUCT di;
  di.CtlType = ctlType;
  di.CtlID = GetWindowWord(hwnd, GWW_ID);
  di.itemID = static_cast<UINT>(index);
  di.itemAction = ODA_DRAWENTIRE;
  di.itemState = state;
  di.hwndItem = hwnd;
  di.hDC = dc;
  di.rcItem = r;
  di.itemData = data;
  HWND parent = GetParent(hwnd);
  if (parent != 0) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

// The keys that move a list's selection.
inline bool ListKeyOf(WPARAM vk, ListKey& key) {
  switch (vk) {
    case VK_UP: key = ListKey::Up; return true;
    case VK_DOWN: key = ListKey::Down; return true;
    case VK_PRIOR: key = ListKey::PageUp; return true;
    case VK_NEXT: key = ListKey::PageDown; return true;
    case VK_HOME: key = ListKey::Home; return true;
    case VK_END: key = ListKey::End; return true;
    default: return false;
  }
}

// The editing keys of a single-line field.
inline bool EditKeyOf(WPARAM vk, bool control, EditKey& key) {
  switch (vk) {
    case VK_LEFT: key = control ? EditKey::WordLeft : EditKey::Left; return true;
    case VK_RIGHT: key = control ? EditKey::WordRight : EditKey::Right; return true;
    case VK_HOME: key = EditKey::Home; return true;
    case VK_END: key = EditKey::End; return true;
    case VK_BACK: key = EditKey::Backspace; return true;
    case VK_DELETE: key = EditKey::Delete; return true;
    default: return false;
  }
}

// WM_GETTEXT from a control that keeps its text itself: as much as the
// buffer of `size` bytes holds, cut between two characters, terminated; the
// bytes copied.
inline LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  if (buffer == 0 || size == 0) return 0;
  auto* out = reinterpret_cast<char*>(buffer);
  const std::size_t n = FitCharacters(text, static_cast<std::size_t>(size) - 1).size();
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

inline void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

inline RECT ClientRect(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

inline POINT PointOf(LPARAM lParam) {
  return {static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
}

inline bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
inline bool ControlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// A DC of the control's client area with its font selected, for measuring.
class FontDC {
 public:
  FontDC(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
    if (dc_ != 0) old_ = SelectObject(dc_, FontOr(font));
  }
  ~FontDC() {
    if (dc_ == 0) return;
    SelectObject(dc_, old_);
    ReleaseDC(hwnd_, dc_);
  }
  FontDC(const FontDC&) = delete;
  FontDC& operator=(const FontDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
  HGDIOBJ old_ = 0;
};

// The width of `text` in the control's font (`font`, which may still
// change, is read at each call).
inline int TextWidthIn(HWND hwnd, HFONT font, std::string_view text) {
  if (text.empty()) return 0;
  FontDC dc(hwnd, font);
  if (dc.dc() == 0) return 0;
  return static_cast<int>(LOWORD(GetTextExtent(dc.dc(), text.data(), static_cast<int>(text.size()))));
}

// The caret stops of `text` in the control's font (GetTextCaretStops).
inline std::vector<int> CaretStopsIn(HWND hwnd, HFONT font, std::string_view text) {
  std::vector<int> stops(text.size() + 1, 0);
  FontDC dc(hwnd, font);
  if (dc.dc() != 0) GetTextCaretStops(dc.dc(), text.data(), static_cast<int>(text.size()), stops.data());
  return stops;
}

// Paints through BeginPaint/EndPaint with the control's font selected.
template <class Draw>
void PaintWith(HWND hwnd, HFONT font, Draw draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc != 0) {
    HGDIOBJ old = SelectObject(dc, FontOr(font));
    draw(dc, ClientRect(hwnd));
    SelectObject(dc, old);
  }
  EndPaint(hwnd, &ps);
}

// A window border the control draws itself (its well or frame) rather
// than the window manager's one-pixel line: the style bit is taken off
// and the control remembers it.
inline bool TakeBorder(HWND hwnd, const CREATESTRUCT* cs) {
  if ((static_cast<DWORD>(cs->style) & WS_BORDER) == 0) return false;
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & ~WS_BORDER));
  return true;
}

inline DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

}  // namespace platform::controls::windows

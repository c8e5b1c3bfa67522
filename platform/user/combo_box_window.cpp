/*
 * Runs a combo box window by turning its messages into calls on a ComboBoxModel, and the model's
 * answers into repaints and CBN_* notifications. The handlers share one ComboData record per
 * window, made at WM_NCCREATE and dropped at WM_NCDESTROY. Keys and typed characters end in Apply,
 * mouse work on the list goes through Follow, and Drop and CloseUp open and close the pop-up.
 * While the pop-up is open the combo holds the mouse capture, so d.popup decides how a key or a
 * point is read. Notifications run the owner's code, which may change or destroy the combo before
 * they return.
 */
#include "platform/user/combo_box_window.h"

#include <algorithm>
#include <string>

#include "platform/controls/combo_box_model.h"
#include "platform/controls/controls.h"
#include "platform/controls/list_box_mouse.h"
#include "platform/controls/paint_combo_box.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_edit.h"
#include "platform/user/combo_list_window.h"
#include "platform/user/control_window_common.h"

namespace platform::controls {
namespace {

using namespace windows;

// The record's address stays the same for the window's life, since Records holds it by unique_ptr;
// the measuring callbacks set at WM_NCCREATE rely on that.
struct ComboData {
  ComboBoxModel model;
  HFONT font = 0;
  bool measured = false;  // an owner-drawn combo has asked its owner for the item height
  bool focused = false;
  // Both heights are placeholders until WM_CREATE measures the font and Relayout derives the field
  // from the item height.
  int itemHeight = 13;
  int fieldHeight = 21;
  int droppedHeight = 0;  // the height it was made with: the field and its list
  HWND popup = 0;         // the dropped-down list, while it is open
  bool editDragging = false;
  // Tracks a press on the pop-up or on a simple combo's list; a combo has only one of the two, so
  // one tracker serves both.
  ListMouse mouse;
};

Records<ComboData>& Data() {
  static Records<ComboData> records;
  return records;
}

ComboBoxLayout Layout(HWND hwnd, const ComboData& d) {
  return LayoutComboBox(ClientRect(hwnd), d.fieldHeight, d.model.simple());
}
ListBoxLayout SimpleListLayout(HWND hwnd, const ComboData& d) { return ComboListLayout(Layout(hwnd, d), d.itemHeight); }
ListBoxLayout PopupLayout(const ComboData& d) {
  return DroppedListLayout(ClientRect(d.popup), d.itemHeight, d.model.list().count());
}
int EditTextLeft(HWND hwnd, const ComboData& d) { return EditTextRect(ComboEditRect(Layout(hwnd, d)), true).left; }

// The combo's client coordinates to the dropped list's.
POINT ToPopup(HWND hwnd, const ComboData& d, POINT p) {
  ClientToScreen(hwnd, &p);
  ScreenToClient(d.popup, &p);
  return p;
}

// Right and bottom are outside: with left 0 and right 10, x = 9 is in and x = 10 is not.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Changing the size brings WM_SIZE, which runs Relayout and so comes back here; doing nothing when
// the height already fits ends that loop.
void Resize(HWND hwnd, int height) {
  RECT w;
  GetWindowRect(hwnd, &w);
  if (w.bottom - w.top != height)
    SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A drop-down kind is as high as its field; a simple one keeps whole rows
// in its list, as a list box does, unless told otherwise.
void Relayout(HWND hwnd, ComboData& d) {
  d.fieldHeight = ComboFieldHeight(d.itemHeight);
  RECT w;
  GetWindowRect(hwnd, &w);
  // What is left for the list, the 2 being added back when the height is set below. A window 100
  // high with a field of 21 leaves 77; zero or less leaves the window as it is.
  const int listHeight = w.bottom - w.top - d.fieldHeight - 2;
  if (!d.model.simple())
    Resize(hwnd, d.fieldHeight);
  else if ((StyleOf(hwnd) & CBS_NOINTEGRALHEIGHT) == 0 && listHeight > 0)
    Resize(hwnd, d.fieldHeight + 2 + IntegralListBoxHeight(listHeight, d.itemHeight, true));
  // Counted after the resize, so that the rows match the list's final height.
  if (d.model.simple()) d.model.list().SetVisibleRows(SimpleListLayout(hwnd, d).visibleRows);
  RECT t = EditTextRect(ComboEditRect(Layout(hwnd, d)), true);
  d.model.edit().SetFieldWidth(std::max(0, t.right - t.left));
}

void MeasureFont(HWND hwnd, ComboData& d) {
  FontDC dc(hwnd, d.font);
  // At least 1, so that a row always has some height. Without a DC the former height stays.
  if (dc.dc() != 0) d.itemHeight = std::max(1, FontHeight(dc.dc()));
}

// The owner is asked when the height is first needed: the dialog
// procedure only joins after its controls are made.
void MeasureOwnerItems(HWND hwnd, ComboData& d) {
  if (!d.model.ownerDraw() || d.measured) return;
  // Set before asking, because the owner may send the combo messages while it answers, and each of
  // those passes through here again.
  d.measured = true;
  d.itemHeight = std::max(1, MeasureOwnerItem(hwnd, ODT_COMBOBOX, 0, d.itemHeight));
  Relayout(hwnd, d);
}

void RepaintAll(HWND hwnd, const ComboData& d) {
  Repaint(hwnd);
  if (d.popup != 0) Repaint(d.popup);
}

// What a change asks of the window: the edit's notifications first, then
// the selection's, typing having selected the first item that starts with
// the text.
void Apply(HWND hwnd, ComboData& d, ComboChange c) {
  if (c.refused) MessageBeep(0);
  if (c.edited) {
    Notify(hwnd, CBN_EDITUPDATE);
    Repaint(hwnd);
    Notify(hwnd, CBN_EDITCHANGE);
    if (IsWindow(hwnd) && d.model.FollowEdit()) c.selChanged = true;
  }
  if (c.repaint || c.selChanged) RepaintAll(hwnd, d);
  if (c.selChanged) Notify(hwnd, CBN_SELCHANGE);
}

ComboBoxPaintState PaintState(HWND hwnd, const ComboData& d) {
  ComboBoxPaintState state;
  state.focused = d.focused;
  state.enabled = IsWindowEnabled(hwnd) != 0;
  state.fieldHeight = d.fieldHeight;
  state.itemHeight = d.itemHeight;
  if (d.model.ownerDraw()) {
    // The function holds d by reference, so the state must not outlive the record; here it is
    // built afresh for each paint.
    state.drawItem = [hwnd, &d, enabled = state.enabled](HDC dc, int index, const RECT& r, UINT itemState) {
      // A negative index stands for no item, which has no data to look up, so the owner gets 0.
      DWORD data = index >= 0 ? static_cast<DWORD>(d.model.list().ItemData(index)) : 0;
      DrawOwnerItem(hwnd, ODT_COMBOBOX, dc, index, r, data, itemState | (enabled ? 0 : ODS_DISABLED));
    };
  }
  return state;
}

void Drop(HWND hwnd, ComboData& d) {
  // A simple combo has nothing to drop, and an open list must not be opened twice.
  if (d.model.simple() || d.popup != 0 || IsWindowEnabled(hwnd) == 0) return;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  Notify(hwnd, CBN_DROPDOWN);
  if (GetFocus() != hwnd) return;  // the owner took the focus away (or the window)
  RECT w;
  GetWindowRect(hwnd, &w);
  // Counted only after CBN_DROPDOWN, so items the owner adds in answer to it are included. A combo
  // made 100 high with a field of 21 offers 79 for the list.
  const int rows = DroppedListRows(d.model.list().count(), d.droppedHeight - d.fieldHeight, d.itemHeight);
  const RECT at = PlaceDroppedList(w, rows, d.itemHeight, GetSystemMetrics(SM_CYSCREEN));
  // Climbs from the combo through its child-window parents to the first window that is not a
  // child, which becomes the pop-up's owner.
  HWND owner = hwnd;
  while (GetParent(owner) != 0 && (StyleOf(owner) & WS_CHILD) != 0) owner = GetParent(owner);
  // The model is made ready before the pop-up is shown, since showing it can paint it from this
  // model at once.
  d.model.list().SetVisibleRows(rows);
  d.model.Open();
  // Looks the record up at each paint instead of holding d, so a paint that finds no record draws
  // nothing.
  d.popup = ShowDroppedList(owner, at, [hwnd](HDC dc, const RECT& r) {
    ComboData* data = Data().Find(hwnd);
    if (data == nullptr) return;
    HGDIOBJ old = SelectObject(dc, FontOr(data->font));
    PaintDroppedList(dc, r, data->model, PaintState(hwnd, *data));
    SelectObject(dc, old);
  });
  if (d.popup == 0) {
    d.model.Close(false);
    return;
  }
  // From here mouse messages reach the combo wherever the pointer is, in the combo's coordinates;
  // ToPopup converts them for the list.
  SetCapture(hwnd);
  Repaint(hwnd);
}

// Closes the list, keeping the choice made in it when `choose` is true. Does nothing when no list
// is open, so callers need not test first.
void CloseUp(HWND hwnd, ComboData& d, bool choose) {
  if (d.popup == 0) return;
  HWND popup = d.popup;
  // Cleared before the capture is released and the window destroyed, so that a call arriving
  // meanwhile finds the list already closed.
  d.popup = 0;
  d.mouse.Release();
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  DestroyWindow(popup);
  const bool changed = d.model.Close(choose);
  Repaint(hwnd);
  Notify(hwnd, CBN_CLOSEUP);
  // The owner may have destroyed the combo while handling CBN_CLOSEUP, and its record with it, so
  // the window is tested before d is used again.
  if (changed && IsWindow(hwnd)) Apply(hwnd, d, {true, true, false, false});
}

// Returns true when the key was used; otherwise the window procedure passes it on to
// DefWindowProc. Keys are tried for the open list first, then F4, then the selection, then the
// edit.
bool KeyDown(HWND hwnd, ComboData& d, WPARAM vk) {
  if (d.popup != 0 && (vk == VK_RETURN || vk == VK_F4 || vk == VK_ESCAPE)) {
    CloseUp(hwnd, d, vk != VK_ESCAPE);
    return true;
  }
  if (vk == VK_F4) {
    // In a simple combo Drop does nothing, yet the key still counts as used.
    Drop(hwnd, d);
    return true;
  }
  ListKey key{};
  // Home and End belong to the edit, where there is one, while the list is closed.
  const bool editKeys = d.model.hasEdit() && d.popup == 0;
  if (ListKeyOf(vk, key) && !(editKeys && (vk == VK_HOME || vk == VK_END))) {
    Apply(hwnd, d, d.model.MoveSelection(key));
    return true;
  }
  EditKey edit{};
  if (!d.model.hasEdit() || !EditKeyOf(vk, ControlDown(), edit)) return false;
  Apply(hwnd, d, d.model.EditKey(edit, ShiftDown()));
  return true;
}

// Carries out what the list mouse tracker asks. With `choose` false, as for the pop-up, a moved
// selection is only repainted, and the owner hears of it when CloseUp keeps it; a simple list
// passes true and reports each change at once.
void Follow(HWND hwnd, ComboData& d, ListMouseResult r, bool choose) {
  if (r.startRepeat) SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
  if (r.selChanged && choose)
    Apply(hwnd, d, d.model.Picked());
  else if (r.repaint)
    RepaintAll(hwnd, d);
}

void Press(HWND hwnd, ComboData& d, POINT p, bool doubleClick) {
  if (d.popup != 0) {
    // The capture delivers presses from anywhere on the screen, so the point is first put in the
    // pop-up's coordinates and then tested against it.
    POINT q = ToPopup(hwnd, d, p);
    if (Inside(ClientRect(d.popup), q))
      Follow(hwnd, d, d.mouse.Press(d.model.list(), PopupLayout(d), d.itemHeight, q), false);
    else
      CloseUp(hwnd, d, false);  // on the field again, or anywhere else
    return;
  }
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Taking the focus sends notifications, and an owner may move the focus elsewhere in answer; the
  // press is then dropped.
  if (GetFocus() != hwnd) return;
  const ComboBoxLayout l = Layout(hwnd, d);
  if (d.model.hasEdit() && Inside(ComboEditRect(l), p)) {
    // The edit model counts from the start of its text: with the text beginning at x = 5, a press
    // at x = 12 becomes 7.
    d.model.edit().PointAt(p.x - EditTextLeft(hwnd, d), ShiftDown());
    d.editDragging = true;
    SetCapture(hwnd);
    Repaint(hwnd);
  } else if (!d.model.simple() && (Inside(l.button, p) || !d.model.hasEdit())) {
    Drop(hwnd, d);
    if (d.popup != 0) d.mouse.FollowRows();  // the held button picks the item where it is let go
  } else if (d.model.simple() && Inside(l.list, p)) {
    const ListBoxLayout ll = SimpleListLayout(hwnd, d);
    SetCapture(hwnd);
    Follow(hwnd, d, d.mouse.Press(d.model.list(), ll, d.itemHeight, p), true);
    const int row = ListBoxRowAt(ll, d.itemHeight, p.y);
    // The double click counts only on the selected item: with item 10 at the top, row 3 must be
    // selected item 13. A press below the last item or on a scroll bar reports nothing.
    if (doubleClick && d.mouse.selecting() && row >= 0 && d.model.list().topIndex() + row == d.model.list().curSel())
      Notify(hwnd, CBN_DBLCLK);
  }
}

void Move(HWND hwnd, ComboData& d, POINT p) {
  if (d.editDragging) {
    // Passing true extends the selection from where the press began, as a press with Shift does.
    d.model.edit().PointAt(p.x - EditTextLeft(hwnd, d), true);
    Repaint(hwnd);
  } else if (d.popup != 0 && d.mouse.active()) {
    POINT q = ToPopup(hwnd, d, p);
    // The rows follow the pointer only over the list, not over the field it came from.
    if (!d.mouse.selecting() || Inside(PopupLayout(d).rows, q))
      Follow(hwnd, d, d.mouse.Move(d.model.list(), PopupLayout(d), d.itemHeight, q), false);
  } else if (d.mouse.active()) {
    Follow(hwnd, d, d.mouse.Move(d.model.list(), SimpleListLayout(hwnd, d), d.itemHeight, p), true);
  }
}

void Release(HWND hwnd, ComboData& d, POINT p) {
  d.editDragging = false;
  // Worked out before the tracker is released, which ends its selecting state. Letting go over the
  // field or outside the rows chooses nothing and leaves the list open.
  const bool chosen = d.popup != 0 && d.mouse.selecting() && Inside(PopupLayout(d).rows, ToPopup(hwnd, d, p));
  d.mouse.Release();
  KillTimer(hwnd, kRepeatTimer);
  if (chosen)
    CloseUp(hwnd, d, true);
  else if (d.popup == 0 && GetCapture() == hwnd)
    ReleaseCapture();  // an open list keeps it for the next press
}

void Repeat(HWND hwnd, ComboData& d) {
  POINT p;
  GetCursorPos(&p);
  // The tracker needs the point in the coordinates of whichever window shows the list.
  ScreenToClient(d.popup != 0 ? d.popup : hwnd, &p);
  ListMouseResult r = d.mouse.Repeat(d.model.list(), d.popup != 0 ? PopupLayout(d) : SimpleListLayout(hwnd, d), p);
  // Setting the same timer again replaces its period, so the first wait of 400 ms gives way to 50
  // ms.
  if (r.startRepeat) SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
  // Cleared because Follow would otherwise set the timer back to the long first wait.
  r.startRepeat = false;
  Follow(hwnd, d, r, d.popup == 0);
}

LRESULT ComboMessage(HWND hwnd, ComboData& d, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_SHOWDROPDOWN:
      if (wParam != 0)
        Drop(hwnd, d);
      else
        CloseUp(hwnd, d, true);
      return TRUE;
    case CB_GETDROPPEDSTATE: return d.popup != 0 ? TRUE : FALSE;
    // Only the low word is compared, so a wParam of 0xFFFF reads as -1 and asks for the field's
    // height; other values get the height of an item.
    case CB_GETITEMHEIGHT: return static_cast<std::int16_t>(wParam) == -1 ? d.fieldHeight : d.itemHeight;
    default: break;
  }
  ControlReply reply = d.model.Message(message, wParam, lParam);
  if (!reply.handled) return DefWindowProc(hwnd, message, wParam, lParam);
  if (reply.repaint) RepaintAll(hwnd, d);
  return reply.result;
}

}  // namespace

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    ComboData& made = Data().Make(hwnd);
    made.model = ComboBoxModel(static_cast<DWORD>(cs->style));
    // Reads made.font at each call, so a font set later is used without setting the callbacks
    // again.
    made.model.edit().SetMeasure([hwnd, &made](std::string_view text) { return TextWidthIn(hwnd, made.font, text); });
    made.model.edit().SetCaretStops(
        [hwnd, &made](std::string_view text) { return CaretStopsIn(hwnd, made.font, text); });
    // Kept now because Relayout shrinks a drop-down combo to its field, after which the window no
    // longer tells the list's height.
    made.droppedHeight = cs->cy;
    TakeBorder(hwnd, cs);  // the field and the list draw their own frames
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ComboData* d = Data().Find(hwnd);
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message != WM_NCDESTROY && message != WM_CREATE && message != WM_SETFONT) MeasureOwnerItems(hwnd, *d);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  switch (message) {
    case WM_NCDESTROY:
      if (d->popup != 0) DestroyWindow(d->popup);
      Data().Drop(hwnd);
      break;
    case WM_CREATE:
    case WM_SIZE:
      if (message == WM_CREATE) MeasureFont(hwnd, *d);
      Relayout(hwnd, *d);
      return 0;
    case WM_SETFONT:
      d->font = wParam;
      // Once the owner has given an item height, a new font no longer replaces it.
      if (!d->model.ownerDraw() || !d->measured) MeasureFont(hwnd, *d);
      d->model.edit().SetText(std::string(d->model.edit().text()));  // laid out again with the new widths
      Relayout(hwnd, *d);
      if (LOWORD(lParam) != 0) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return d->font;
    case WM_GETDLGCODE: {
      // An open list takes Enter and Esc for itself.
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      // lParam is null when the dialog code is asked for without a message at hand.
      const bool own = d->popup != 0 && msg != nullptr && msg->message == WM_KEYDOWN &&
                       (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (own ? DLGC_WANTMESSAGE : 0);
    }
    case WM_SETTEXT:
      if (!d->model.SetText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "")) return CB_ERR;
      Repaint(hwnd);
      return TRUE;
    case WM_GETTEXT: return CopyText(d->model.text(), wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(d->model.text().size());
    case WM_ENABLE:
      if (wParam == 0) CloseUp(hwnd, *d, false);
      Repaint(hwnd);
      return 0;
    case WM_SETFOCUS:
      d->focused = true;
      if (d->model.hasEdit()) d->model.edit().SelectAll();
      Repaint(hwnd);
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      CloseUp(hwnd, *d, false);
      // CloseUp notifies the owner, which may destroy the combo, so the record is looked up again
      // before it is touched.
      if ((d = Data().Find(hwnd)) == nullptr) return 0;
      d->focused = false;
      d->editDragging = false;
      Repaint(hwnd);
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (enabled) Press(hwnd, *d, PointOf(lParam), message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE: Move(hwnd, *d, PointOf(lParam)); return 0;
    // Not held back when the combo is disabled, so a drag begun earlier still ends and gives up
    // its timer and capture.
    case WM_LBUTTONUP: Release(hwnd, *d, PointOf(lParam)); return 0;
    case WM_TIMER:
      // A timer message still queued after the button was let go finds the tracker inactive and is
      // ignored.
      if (wParam == kRepeatTimer && d->mouse.active()) Repeat(hwnd, *d);
      return 0;
    case WM_KEYDOWN:
      if (enabled && KeyDown(hwnd, *d, wParam)) return 0;
      break;
    case WM_SYSKEYDOWN:
      // With Alt held, either arrow toggles the list, and closing it this way keeps the choice.
      if (!d->model.simple() && (wParam == VK_DOWN || wParam == VK_UP)) {
        if (d->popup != 0)
          CloseUp(hwnd, *d, true);
        else
          Drop(hwnd, *d);
        return 0;
      }
      break;
    case WM_CHAR: {
      const auto c = static_cast<char32_t>(wParam);
      // Control characters are left out: Backspace, for one, has already been handled as a key in
      // KeyDown, and its character 0x08 must not be typed as text.
      if (enabled && c >= 0x20 && c != 0x7F) Apply(hwnd, *d, d->model.TypeChar(c));
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
    case WM_PAINT:
      PaintWith(hwnd, d->font, [&](HDC dc, const RECT& r) { PaintComboBox(dc, r, d->model, PaintState(hwnd, *d)); });
      return 0;
    default: return ComboMessage(hwnd, *d, message, wParam, lParam);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

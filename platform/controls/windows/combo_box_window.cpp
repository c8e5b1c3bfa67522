/*
 * Runs the combo box control and its dropped-down list as two window procedures over one record
 * per combo. ComboBoxWindowProc turns keys, mouse and timer events into changes of the list and
 * edit models, then repaints and notifies the parent. The popup holds no state: it finds its combo
 * through g_droppedCombo and paints that combo's list, while focus and capture stay with the
 * combo. Selections made by key or pointer in an open list go unreported until CloseUp accepts or
 * cancels them. Notifications run the parent's code midway through a method, so several steps
 * check the window again afterwards.
 */
#include "platform/controls/windows/combo_box_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/edit_model.h"
#include "platform/controls/list_box_model.h"
#include "platform/controls/list_box_mouse.h"
#include "platform/controls/paint_combo_box.h"
#include "platform/controls/paint_common.h"
#include "platform/controls/paint_edit.h"
#include "platform/controls/paint_list_box.h"
#include "platform/controls/windows/common.h"

namespace platform::controls {
namespace {

using namespace windows;

constexpr char kListClass[] = "ComboLBox";

// One combo's whole state, made at WM_NCCREATE and dropped at WM_NCDESTROY. The list and mouse
// members serve both the simple kind's built-in list and the popup.
struct ComboData {
  ListBoxModel list;
  EditModel edit;
  DWORD kind = CBS_SIMPLE;
  bool ownerDraw = false;
  bool measured = false;  // an owner-drawn combo has asked its owner for the heights
  HFONT font = 0;
  bool focused = false;
  int itemHeight = 13;
  int fieldHeight = 21;
  int droppedHeight = 0;  // the height it was made with: the field and its list
  HWND popup = 0;         // the dropped-down list, while it is open
  int openSel = -1;       // the selection when the list opened, back on a cancel
  bool editDragging = false;
  ListMouse mouse;
};

Records<ComboData>& Data() {
  static Records<ComboData> records;
  return records;
}

// The one list that is dropped down (only the focused combo box has one).
HWND g_droppedCombo = 0;

bool Simple(const ComboData& d) { return d.kind == CBS_SIMPLE; }
bool HasEdit(const ComboData& d) { return d.kind != CBS_DROPDOWNLIST; }
bool Dropped(const ComboData& d) { return d.popup != 0; }

ComboBoxLayout Layout(HWND hwnd, const ComboData& d) { return LayoutComboBox(ClientRect(hwnd), d.fieldHeight, Simple(d)); }

// The edit ends where the button begins; when the button rectangle is empty it takes the whole
// field.
RECT EditRect(const ComboBoxLayout& l) {
  return l.button.right > l.button.left ? MakeRect(l.field.left, l.field.top, l.button.left, l.field.bottom) : l.field;
}

ListBoxLayout SimpleListLayout(HWND hwnd, const ComboData& d) {
  return LayoutListBox(Layout(hwnd, d).list, d.itemHeight, true, true);
}

// The scroll bar takes up width only when items overflow. A popup 67 high with 13-high rows holds
// (67 - 2) / 13 = 5, so a sixth item brings the bar. The 2 is the frame that Drop adds.
ListBoxLayout PopupLayout(const ComboData& d) {
  RECT r = ClientRect(d.popup);
  int rows = std::max(1, (r.bottom - r.top - 2) / std::max(1, d.itemHeight));
  return LayoutListBox(r, d.itemHeight, true, d.list.count() > rows);
}

// The combo's client coordinates to the dropped list's.
POINT ToPopup(HWND hwnd, const ComboData& d, POINT p) {
  ClientToScreen(hwnd, &p);
  ScreenToClient(d.popup, &p);
  return p;
}

// Right and bottom edges are outside, so touching rectangles never both claim a point.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Call this after itemHeight changes: the field height, window height, visible rows and edit width
// all follow from it. WM_SIZE also leads here, so the window is resized only when its height
// differs, which keeps the two from calling each other without end.
void Relayout(HWND hwnd, ComboData& d) {
  d.fieldHeight = ComboFieldHeight(d.itemHeight);
  if (!Simple(d)) {
    RECT w;
    GetWindowRect(hwnd, &w);
    if (w.bottom - w.top != d.fieldHeight)
      SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, d.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    // Whole rows only, as a list box has, unless told otherwise.
    RECT w;
    GetWindowRect(hwnd, &w);
    // What is left for the list below the field and a 2-pixel allowance: a window 100 high with a
    // 21-high field leaves 77. The same 2 is added back when the rounded height is built.
    const int listHeight = w.bottom - w.top - d.fieldHeight - 2;
    if ((StyleOf(hwnd) & CBS_NOINTEGRALHEIGHT) == 0 && listHeight > 0) {
      const int height = d.fieldHeight + 2 + IntegralListBoxHeight(listHeight, d.itemHeight, true);
      if (height != w.bottom - w.top)
        SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    d.list.SetVisibleRows(SimpleListLayout(hwnd, d).visibleRows);
  }
  RECT t = EditTextRect(EditRect(Layout(hwnd, d)), true);
  d.edit.SetFieldWidth(std::max(0, t.right - t.left));
}

// Without a device context the old height stays. The height is kept at 1 or more because row
// counts divide by it.
void MeasureFont(HWND hwnd, ComboData& d) {
  FontDC dc(hwnd, d.font);
  if (dc.dc() != 0) d.itemHeight = std::max(1, FontHeight(dc.dc()));
}

// The owner is asked when the heights are first needed: the dialog
// procedure only joins after its controls are made.
void MeasureOwnerItems(HWND hwnd, ComboData& d) {
  if (!d.ownerDraw || d.measured) return;
  // Set before asking, since a message the owner sends to this combo while answering would
  // otherwise lead back here through the window procedure.
  d.measured = true;
  d.itemHeight = std::max(1, MeasureOwnerItem(hwnd, ODT_COMBOBOX, 0, d.itemHeight));
  Relayout(hwnd, d);
}

void RepaintAll(HWND hwnd, const ComboData& d) {
  Repaint(hwnd);
  if (d.popup != 0) Repaint(d.popup);
}

// The edit shows the selected item, all of it selected.
void SyncField(ComboData& d) {
  if (!HasEdit(d)) return;
  d.edit.SetText(d.list.curSel() >= 0 ? d.list.text(d.list.curSel()) : std::string());
  d.edit.SelectAll();
}

// The field is brought up to date before the notification, so a parent that reads the text in its
// CBN_SELCHANGE handler gets the new item.
void SelectionChanged(HWND hwnd, ComboData& d) {
  SyncField(d);
  RepaintAll(hwnd, d);
  Notify(hwnd, CBN_SELCHANGE);
}

// Typing in the edit selects the first item that starts with its text.
void EditChanged(HWND hwnd, ComboData& d) {
  d.edit.SetModified(true);
  Notify(hwnd, CBN_EDITUPDATE);
  Repaint(hwnd);
  Notify(hwnd, CBN_EDITCHANGE);
  // Emptying the edit leaves the list's selection where it was.
  if (d.edit.text().empty()) return;
  int found = d.list.FindString(-1, d.edit.text());
  if (found == LB_ERR || found == d.list.curSel()) return;
  // SyncField is not called here, because it would replace what the user is typing: "ab" may
  // select "abacus" while the edit still reads "ab".
  d.list.SetCurSel(found);
  Repaint(hwnd);
  Notify(hwnd, CBN_SELCHANGE);
}

void DrawItemFor(HWND hwnd, const ComboData& d, HDC dc, int index, const RECT& r, UINT state) {
  // A closed field with nothing selected comes in as index -1; it has no item data, so the owner
  // gets 0.
  DWORD data = index >= 0 ? static_cast<DWORD>(d.list.ItemData(index)) : 0;
  DrawOwnerItem(hwnd, ODT_COMBOBOX, dc, index, r, data, state | (IsWindowEnabled(hwnd) != 0 ? 0 : ODS_DISABLED));
}

ListBoxPaintState ListPaintState(HWND hwnd, const ComboData& d, const ListBoxLayout& layout) {
  ListBoxPaintState state;
  state.enabled = IsWindowEnabled(hwnd) != 0;
  state.scrollBar = layout.scrollBar.right > layout.scrollBar.left;
  state.rowHeight = d.itemHeight;
  if (d.ownerDraw) {
    // The callback keeps a reference to the record, so the returned state is meant for the paint
    // call at hand and must not outlive the record.
    state.drawItem = [hwnd, &d](HDC dc, int index, const RECT& item, bool selected, bool) {
      DrawItemFor(hwnd, d, dc, index, item, selected ? ODS_SELECTED | ODS_FOCUS : 0);
    };
  }
  return state;
}

// Opens the list below or above the combo. CBN_DROPDOWN goes out before the items are counted, so
// a parent may fill the list in its handler and still get a popup of the right height.
void Drop(HWND hwnd, ComboData& d) {
  if (Simple(d) || Dropped(d) || IsWindowEnabled(hwnd) == 0) return;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  Notify(hwnd, CBN_DROPDOWN);
  // The handlers just run may have moved the focus or destroyed the combo. A list opened without
  // the focus would get no WM_KILLFOCUS to close it.
  if (GetFocus() != hwnd || !IsWindow(hwnd)) return;
  RECT w;
  GetWindowRect(hwnd, &w);
  const int row = std::max(1, d.itemHeight);
  const int room = std::max(row, d.droppedHeight - d.fieldHeight - 2);
  // As many rows as there are items, within the height given at creation. With droppedHeight 100,
  // a 21-high field and 13-high rows, room is 77 and at most 5 rows fit; 3 items give 3 rows and a
  // height of 41. An empty list still shows one blank row.
  const int rows = std::clamp(d.list.count(), 1, std::max(1, room / row));
  const int height = rows * row + 2;
  int top = w.bottom;
  // Opens upward only if the list fits there whole. On a 600-high screen, a combo from 540 to 561
  // with a 67-high list would reach 628, so the list starts at 473 instead.
  if (top + height > GetSystemMetrics(SM_CYSCREEN) && w.top - height >= 0) top = w.top - height;  // no room below
  // Climbs past child windows, because a popup is owned by a top-level window and not by a
  // control.
  HWND owner = hwnd;
  while (GetParent(owner) != 0 && (StyleOf(owner) & WS_CHILD) != 0) owner = GetParent(owner);
  d.popup = CreateWindowEx(WS_EX_TOPMOST, kListClass, "", WS_POPUP, w.left, top, w.right - w.left, height, owner, 0, 0,
                           nullptr);
  if (d.popup == 0) return;
  // Must be set before the popup is shown, since its WM_PAINT finds the record through this
  // handle.
  g_droppedCombo = hwnd;
  d.openSel = d.list.curSel();
  d.list.SetVisibleRows(rows);
  if (d.openSel >= 0) d.list.SetCurSel(d.openSel);  // scrolled into view
  ShowWindow(d.popup, SW_SHOWNOACTIVATE);
  // With the capture here, presses outside the list also reach Press, which closes it. Points
  // therefore arrive in the combo's coordinates and go through ToPopup.
  SetCapture(hwnd);
  RepaintAll(hwnd, d);
}

// Closes the list, keeping the new selection if `choose` is set and otherwise restoring openSel.
// Opened on item 2 and moved to 5, accepting sends CBN_CLOSEUP and then CBN_SELCHANGE; cancelling
// goes back to 2 and sends CBN_CLOSEUP alone.
void CloseUp(HWND hwnd, ComboData& d, bool choose) {
  if (!Dropped(d)) return;
  HWND popup = d.popup;
  // Cleared before the calls below, which can send messages: a nested CloseUp then finds nothing
  // open and returns.
  d.popup = 0;
  g_droppedCombo = 0;
  d.mouse.Release();
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  DestroyWindow(popup);
  bool changed = choose && d.list.curSel() != d.openSel;
  if (!choose) d.list.SetCurSel(d.openSel);
  Repaint(hwnd);
  Notify(hwnd, CBN_CLOSEUP);
  // The CBN_CLOSEUP handler may have destroyed the combo, and its record with it.
  if (changed && IsWindow(hwnd)) SelectionChanged(hwnd, d);
}

// Home and End belong to the edit, where there is one.
bool ListKeyFor(const ComboData& d, WPARAM vk, ListKey& key) {
  if (HasEdit(d) && !Dropped(d) && (vk == VK_HOME || vk == VK_END)) return false;
  return ListKeyOf(vk, key);
}

// Returns true when the key is used up. An open list takes them all, even those it does nothing
// with, so the edit's own keys wait until it closes.
bool KeyDown(HWND hwnd, ComboData& d, WPARAM vk) {
  ListKey key{};
  if (Dropped(d)) {
    if (vk == VK_RETURN || vk == VK_F4) CloseUp(hwnd, d, true);
    else if (vk == VK_ESCAPE) CloseUp(hwnd, d, false);
    else if (ListKeyFor(d, vk, key) && d.list.Key(key)) Repaint(d.popup);
    return true;
  }
  if (vk == VK_F4) {
    Drop(hwnd, d);
    return true;
  }
  // List keys are tried before edit keys, so with the list closed an arrow the list knows changes
  // the selection and reports it at once. At the end of the list the key does nothing but still
  // counts as used.
  if (ListKeyFor(d, vk, key)) {
    if (d.list.Key(key)) SelectionChanged(hwnd, d);
    return true;
  }
  EditKey edit{};
  if (!HasEdit(d) || !EditKeyOf(vk, ControlDown(), edit)) return false;
  // A true result is handled as a change of text; otherwise only the caret or selection may have
  // moved, and a repaint is enough.
  if (d.edit.Key(edit, ShiftDown())) EditChanged(hwnd, d);
  else Repaint(hwnd);
  return true;
}

// Without an edit the character searches the list. In an open list the match is only painted,
// since CloseUp reports it later.
void TypeChar(HWND hwnd, ComboData& d, char c) {
  if (!HasEdit(d)) {
    if (!d.list.TypeChar(c)) return;
    if (Dropped(d)) Repaint(d.popup);
    else SelectionChanged(hwnd, d);
    return;
  }
  switch (d.edit.TypeChar(c)) {
    case EditInput::Inserted: EditChanged(hwnd, d); break;
    case EditInput::RefusedLimit:
    case EditInput::RefusedWidth: MessageBeep(0); break;
    case EditInput::Ignored: break;
  }
}

// Carries out what the mouse tracker asks for. Callers pass `notify` as false for the popup, whose
// selection is still provisional, and true for the simple kind's list.
void Apply(HWND hwnd, ComboData& d, ListMouseResult r, bool notify) {
  if (r.startRepeat) SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
  if (r.selChanged && notify) SelectionChanged(hwnd, d);
  else if (r.repaint) RepaintAll(hwnd, d);
}

void Press(HWND hwnd, ComboData& d, POINT p, bool doubleClick) {
  if (Dropped(d)) {
    POINT q = ToPopup(hwnd, d, p);
    // The press is tested against the whole popup, so its scroll bar and frame do not count as
    // outside.
    if (Inside(ClientRect(d.popup), q)) Apply(hwnd, d, d.mouse.Press(d.list, PopupLayout(d), d.itemHeight, q), false);
    else CloseUp(hwnd, d, false);  // on the field again, or anywhere else
    return;
  }
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // A focus handler may have sent the focus elsewhere; the press is then dropped.
  if (GetFocus() != hwnd) return;
  ComboBoxLayout l = Layout(hwnd, d);
  if (HasEdit(d) && Inside(EditRect(l), p)) {
    // The edit model counts x from the start of its text area, so the area's left edge is taken
    // off. Shift extends the selection from where it was.
    d.edit.PointAt(p.x - EditTextRect(EditRect(l), true).left, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    d.editDragging = true;
    SetCapture(hwnd);
    Repaint(hwnd);
  } else if (!Simple(d) && (Inside(l.button, p) || !HasEdit(d))) {
    // A combo without an edit opens from a press anywhere on it, one with an edit only from its
    // button.
    Drop(hwnd, d);
    if (Dropped(d)) d.mouse.FollowRows();  // the held button picks an item where it is let go
  } else if (Simple(d) && Inside(l.list, p)) {
    ListBoxLayout ll = SimpleListLayout(hwnd, d);
    SetCapture(hwnd);
    Apply(hwnd, d, d.mouse.Press(d.list, ll, d.itemHeight, p), true);
    int row = ListBoxRowAt(ll, d.itemHeight, p.y);
    // The press must have landed on the selected item itself: with topIndex 4, row 2 counts only
    // if item 6 is selected. Double clicks on the scroll bar or on blank space below the items
    // send nothing.
    if (doubleClick && d.mouse.selecting() && row >= 0 && d.list.topIndex() + row == d.list.curSel())
      Notify(hwnd, CBN_DBLCLK);
  }
}

// Serves one drag at a time: text in the edit, then the popup, then the simple list. Moves with no
// button action under way do nothing.
void Move(HWND hwnd, ComboData& d, POINT p) {
  if (d.editDragging) {
    d.edit.PointAt(p.x - EditTextRect(EditRect(Layout(hwnd, d)), true).left, true);
    Repaint(hwnd);
  } else if (Dropped(d) && d.mouse.active()) {
    POINT q = ToPopup(hwnd, d, p);
    // The rows follow the pointer only over the list, not over the field it came from.
    if (!d.mouse.selecting() || Inside(PopupLayout(d).rows, q))
      Apply(hwnd, d, d.mouse.Move(d.list, PopupLayout(d), d.itemHeight, q), false);
  } else if (d.mouse.active()) {
    Apply(hwnd, d, d.mouse.Move(d.list, SimpleListLayout(hwnd, d), d.itemHeight, p), true);
  }
}

void Release(HWND hwnd, ComboData& d, POINT p) {
  d.editDragging = false;
  if (Dropped(d)) {
    // Worked out before the tracker is released, which ends the selecting state this reads.
    // Letting go over the field or the scroll bar chooses nothing, so a plain click on the button
    // leaves the list open.
    bool chosen = d.mouse.selecting() && Inside(PopupLayout(d).rows, ToPopup(hwnd, d, p));
    d.mouse.Release();
    KillTimer(hwnd, kRepeatTimer);
    if (chosen) CloseUp(hwnd, d, true);
    return;  // still open: the capture stays to see the next press
  }
  d.mouse.Release();
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
}

void Paint(HWND hwnd, ComboData& d) {
  bool enabled = IsWindowEnabled(hwnd) != 0;
  PaintWith(hwnd, d.font, [&](HDC dc, const RECT& r) {
    ComboBoxLayout l = Layout(hwnd, d);
    FillSolid(dc, r, colors::kFace);
    ComboFieldPaintState field;
    // While the list is open the highlight belongs to its rows, so the field is drawn without
    // focus.
    field.focused = d.focused && !Dropped(d);
    field.enabled = enabled;
    field.buttonPushed = Dropped(d);
    field.ownerDrawn = d.ownerDraw;
    if (HasEdit(d)) {
      EditPaintState edit;
      edit.focused = d.focused;
      edit.enabled = enabled;
      PaintEdit(dc, EditRect(l), d.edit, edit);
      PaintComboButton(dc, l, field);
    } else {
      PaintComboField(dc, l, d.list.text(d.list.curSel()), field);
      if (d.ownerDraw) DrawItemFor(hwnd, d, dc, d.list.curSel(), l.text, field.focused ? ODS_SELECTED | ODS_FOCUS : 0);
    }
    if (Simple(d)) {
      ListBoxLayout ll = SimpleListLayout(hwnd, d);
      PaintListBox(dc, l.list, d.list, ListPaintState(hwnd, d, ll));
    }
  });
}

std::string TextOf(const ComboData& d) { return HasEdit(d) ? d.edit.text() : d.list.text(d.list.curSel()); }

// Answers the edit and drop-down messages here, hands the others to the list model, and leaves
// what that does not know to DefWindowProc.
LRESULT ComboMessage(HWND hwnd, ComboData& d, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_LIMITTEXT:
      if (!HasEdit(d)) return CB_ERR;
      d.edit.SetLimit(wParam);
      return TRUE;
    case CB_GETEDITSEL:
      if (!HasEdit(d)) return CB_ERR;
      // Start in the low word, end in the high word: a selection from 2 to 5 gives 0x00050002.
      return MAKELONG(static_cast<WORD>(d.edit.selStart()), static_cast<WORD>(d.edit.selEnd()));
    case CB_SETEDITSEL:
      if (!HasEdit(d)) return CB_ERR;
      // Read as signed 16-bit values, so that 0xFFFF arrives as -1 and not 65535.
      d.edit.SetSel(static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam)));
      Repaint(hwnd);
      return TRUE;
    case CB_SHOWDROPDOWN:
      // Closing by message accepts the current selection, so it can send CBN_SELCHANGE as Enter
      // does.
      if (wParam != 0) Drop(hwnd, d);
      else CloseUp(hwnd, d, true);
      return TRUE;
    case CB_GETDROPPEDSTATE: return Dropped(d) ? TRUE : FALSE;
    case CB_GETITEMHEIGHT: return static_cast<std::int16_t>(wParam) == -1 ? d.fieldHeight : d.itemHeight;
    default: break;
  }
  ControlReply reply = ComboListMessage(d.list, message, wParam, lParam);
  if (!reply.handled) return DefWindowProc(hwnd, message, wParam, lParam);
  // CB_SETCURSEL counts whatever its result, since clearing the selection with -1 answers CB_ERR
  // too and must empty the field. A failed CB_SELECTSTRING leaves the field alone. Selections set
  // by message send no CBN_SELCHANGE.
  bool selection = message == CB_SETCURSEL || (message == CB_SELECTSTRING && reply.result != CB_ERR);
  if (selection || message == CB_RESETCONTENT) SyncField(d);
  if (reply.repaint) RepaintAll(hwnd, d);
  return reply.result;
}

}  // namespace

// The record must exist before the other messages are handled, so WM_NCCREATE is dealt with first.
// Messages that come before it or after WM_NCDESTROY find no record and get the default handling.
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    const auto style = static_cast<DWORD>(cs->style);
    ComboData& made = Data().Make(hwnd);
    // The low two style bits hold the kind; 0 names none of the three and is taken as simple.
    made.kind = (style & 0x03) == 0 ? CBS_SIMPLE : (style & 0x03);
    made.ownerDraw = (style & CBS_OWNERDRAWFIXED) != 0;
    made.list = ListBoxModel((style & CBS_SORT) != 0);
    // Without CBS_HASSTRINGS an owner-drawn item is just the owner's data value, with no text to
    // keep.
    made.list.SetTextless(made.ownerDraw && (style & CBS_HASSTRINGS) == 0);
    made.edit = EditModel((style & CBS_AUTOHSCROLL) != 0 ? ES_AUTOHSCROLL : 0);
    // Captures the handle and looks the record up at each call, so the current font is used and a
    // record already dropped gives width 0.
    made.edit.SetMeasure([hwnd](std::string_view text) {
      ComboData* d = Data().Find(hwnd);
      if (text.empty() || d == nullptr) return 0;
      FontDC dc(hwnd, d->font);
      return dc.dc() == 0 ? 0 : static_cast<int>(LOWORD(GetTextExtent(dc.dc(), text.data(), static_cast<int>(text.size()))));
    });
    // Saved now because Relayout shrinks a drop-down combo to its field, after which the window no
    // longer tells how tall the list may be.
    made.droppedHeight = cs->cy;
    TakeBorder(hwnd, cs);  // the field and the list draw their own frames
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ComboData* d = Data().Find(hwnd);
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  // Left out are the messages of creation and teardown, and WM_SETFONT, which a dialog sends while
  // still making its controls.
  if (message != WM_NCDESTROY && message != WM_CREATE && message != WM_SETFONT) MeasureOwnerItems(hwnd, *d);
  switch (message) {
    case WM_NCDESTROY:
      // The popup belongs to the top-level window, not to the combo, so it would outlive the combo
      // if not destroyed here.
      if (d->popup != 0) DestroyWindow(d->popup);
      if (g_droppedCombo == hwnd) g_droppedCombo = 0;
      Data().Drop(hwnd);
      break;
    case WM_CREATE:
      MeasureFont(hwnd, *d);
      Relayout(hwnd, *d);
      return 0;
    case WM_SIZE: Relayout(hwnd, *d); return 0;
    case WM_SETFONT:
      d->font = wParam;
      // Once the owner has given a height, a new font does not override it.
      if (!d->ownerDraw || !d->measured) MeasureFont(hwnd, *d);
      d->edit.SetText(std::string(d->edit.text()));  // laid out again with the new widths
      Relayout(hwnd, *d);
      if (LOWORD(lParam) != 0) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return d->font;
    case WM_GETDLGCODE: {
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      // An open list takes Enter and Esc for itself.
      if (Dropped(*d) && msg != nullptr && msg->message == WM_KEYDOWN &&
          (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETTEXT: {
      const char* text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      // A combo without an edit can only show one of its items: the text must match one exactly,
      // or nothing changes and the answer is CB_ERR.
      if (!HasEdit(*d)) {
        int found = d->list.FindStringExact(-1, text);
        if (found == LB_ERR) return CB_ERR;
        d->list.SetCurSel(found);
      } else {
        d->edit.SetText(text);
      }
      Repaint(hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (lParam == 0 || wParam == 0) return 0;
      std::string text = TextOf(*d);
      // The buffer size includes the terminator: with wParam 4, "hello" is copied as "hel" and 3
      // is returned. A size of 0 was turned away above, as subtracting 1 would wrap around.
      std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(TextOf(*d).size());
    case WM_ENABLE:
      if (wParam == 0) CloseUp(hwnd, *d, false);
      Repaint(hwnd);
      return 0;
    case WM_SETFOCUS:
      d->focused = true;
      if (HasEdit(*d)) d->edit.SelectAll();
      Repaint(hwnd);
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      CloseUp(hwnd, *d, false);
      // CloseUp notifies the parent, which may destroy the combo, so the record is looked up
      // afresh before use.
      if ((d = Data().Find(hwnd)) == nullptr) return 0;
      d->focused = false;
      d->editDragging = false;
      Repaint(hwnd);
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(hwnd) != 0) Press(hwnd, *d, PointOf(lParam), message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE: Move(hwnd, *d, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: Release(hwnd, *d, PointOf(lParam)); return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && d->mouse.active()) {
        POINT p;
        GetCursorPos(&p);
        // The pointer is needed in the coordinates of the window that shows the list.
        ScreenToClient(Dropped(*d) ? d->popup : hwnd, &p);
        ListMouseResult r = d->mouse.Repeat(d->list, Dropped(*d) ? PopupLayout(*d) : SimpleListLayout(hwnd, *d), p);
        // Sets the shorter interval after the first wait. The flag is then cleared, or Apply would
        // put the long first delay back.
        if (r.startRepeat) SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
        r.startRepeat = false;
        Apply(hwnd, *d, r, !Dropped(*d));
      }
      return 0;
    case WM_KEYDOWN:
      if (IsWindowEnabled(hwnd) != 0 && KeyDown(hwnd, *d, wParam)) return 0;
      break;
    case WM_SYSKEYDOWN:
      // Alt with Up or Down toggles the list; closing it this way accepts the selection.
      if (!Simple(*d) && (wParam == VK_DOWN || wParam == VK_UP)) {
        if (Dropped(*d)) CloseUp(hwnd, *d, true);
        else Drop(hwnd, *d);
        return 0;
      }
      break;
    case WM_CHAR: {
      auto c = static_cast<unsigned char>(wParam);
      // Control characters such as 0x08 from Backspace are not text; editing keys act on
      // WM_KEYDOWN.
      if (IsWindowEnabled(hwnd) != 0 && c >= 0x20 && c != 0x7F) TypeChar(hwnd, *d, static_cast<char>(c));
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
    case WM_PAINT: Paint(hwnd, *d); return 0;
    default: return ComboMessage(hwnd, *d, message, wParam, lParam);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ComboListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      ComboData* d = Data().Find(g_droppedCombo);
      // The popup can be asked to paint before Drop has stored its handle or after CloseUp has
      // cleared it; the default handling takes those cases.
      if (d == nullptr || d->popup != hwnd) break;
      HWND combo = g_droppedCombo;
      PaintWith(hwnd, d->font, [&](HDC dc, const RECT& r) {
        PaintListBox(dc, r, d->list, ListPaintState(combo, *d, PopupLayout(*d)));
      });
      return 0;
    }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

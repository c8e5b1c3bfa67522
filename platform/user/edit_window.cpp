/*
 * Runs a single-line edit control by turning window messages into calls on an EditModel, which
 * holds the text and selection, and turning the model's answers into repaints and notifications to
 * the parent. Each window has one record, made at WM_NCCREATE and dropped at WM_NCDESTROY; without
 * it, messages go straight to DefWindowProc. Mouse, key and character messages are handled in the
 * window procedure, and messages it has no case for are offered to EditMessage before the default
 * handling. Changes by the user or by EM_REPLACESEL pass through one routine, so that the modified
 * flag and the notifications stay in step.
 */
#include "platform/user/edit_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls/control_messages.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit_model.h"
#include "platform/controls/paint_edit.h"
#include "platform/user/control_window_common.h"

namespace platform::controls {
namespace {

using namespace windows;

struct EditData {
  EditModel model;
  HFONT font = 0;
  bool border = false;
  bool focused = false;
  bool dragging = false;
};

Records<EditData>& Data() {
  static Records<EditData> records;
  return records;
}

// The model scrolls and refuses text by the field's width, so this has to run whenever the client
// area changes. A window narrower than its margins counts as zero wide, not negative.
void FitField(HWND hwnd, EditData& d) {
  RECT t = EditTextRect(ClientRect(hwnd), d.border);
  d.model.SetFieldWidth(std::max(0, t.right - t.left));
}

// The callbacks hold a reference to the record and read its font when called, so a later
// WM_SETFONT needs no new callbacks. The record must therefore stay at the same address for as
// long as its model can measure.
void Measure(HWND hwnd, EditData& d) {
  d.model.SetMeasure([hwnd, &d](std::string_view text) { return TextWidthIn(hwnd, d.font, text); });
  d.model.SetCaretStops([hwnd, &d](std::string_view text) { return CaretStopsIn(hwnd, d.font, text); });
}

// The text changed by the user or by EM_REPLACESEL: EN_UPDATE before it
// shows, EN_CHANGE after.
void Changed(HWND hwnd, EditData& d) {
  d.model.SetModified(true);
  Notify(hwnd, EN_UPDATE);
  Repaint(hwnd);
  Notify(hwnd, EN_CHANGE);
}

void Refused(HWND hwnd) {
  MessageBeep(0);
  Notify(hwnd, EN_MAXTEXT);
}

bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

int TextX(HWND hwnd, const EditData& d, LPARAM lParam) {
  return PointOf(lParam).x - EditTextRect(ClientRect(hwnd), d.border).left;
}

// Returns whether the key was an editing key, not whether it changed anything; false lets the
// caller pass it to DefWindowProc. A read-only field refuses Backspace and Delete with a beep, but
// the other editing keys still reach the model.
bool Key(HWND hwnd, EditData& d, WPARAM vk) {
  EditKey key{};
  if (!EditKeyOf(vk, ControlDown(), key)) return false;
  if ((key == EditKey::Backspace || key == EditKey::Delete) && ReadOnly(hwnd)) {
    MessageBeep(0);
    return true;
  }
  // The model answers true when the text changed. Otherwise the caret or selection may still have
  // moved, which needs a repaint but no notification.
  if (d.model.Key(key, ShiftDown())) {
    Changed(hwnd, d);
  } else {
    Repaint(hwnd);
  }
  return true;
}

}  // namespace

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    EditData& made = Data().Make(hwnd);
    // Assigning a new model replaces the old one whole, so the callbacks are set after this and
    // before the first SetText, which may need them to lay out the text.
    made.model = EditModel(static_cast<DWORD>(cs->style));
    made.border = TakeBorder(hwnd, cs);
    Measure(hwnd, made);
    made.model.SetText(cs->lpszName != nullptr ? cs->lpszName : "");
    // The model holds the text; the window's title stays empty, so that a
    // password is kept in one place only.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  EditData* d = Data().Find(hwnd);
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  bool enabled = IsWindowEnabled(hwnd) != 0;
  switch (message) {
    // The record is gone after this, so d must not be used again; the message still goes on to
    // DefWindowProc.
    case WM_NCDESTROY: Data().Drop(hwnd); break;
    case WM_SIZE: FitField(hwnd, *d); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT:
      d->font = wParam;
      {
        // The widths changed: lay the text out again, keeping the selection.
        int anchor = d->model.anchor();
        int caret = d->model.caret();
        // The copy keeps the argument apart from the model's own string while SetText replaces it.
        // Anchor and caret go back in their own roles, so a selection made backwards stays
        // backwards.
        d->model.SetText(std::string(d->model.text()));
        d->model.SetSel(anchor, caret);
      }
      if (LOWORD(lParam) != 0) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return d->font;
    case WM_SETTEXT:
      // Text set by the program sends neither EN_UPDATE nor EN_CHANGE from here, unlike typed
      // text.
      d->model.SetText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
      Repaint(hwnd);
      return TRUE;
    case WM_GETTEXT: return CopyText(d->model.text(), wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(d->model.text().size());
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETFOCUS:
      d->focused = true;
      Repaint(hwnd);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      if (d->dragging) {
        d->dragging = false;
        // ReleaseCapture frees the mouse whoever holds it, so the check keeps this from taking it
        // away from another window.
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      Repaint(hwnd);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!enabled) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Shift keeps the anchor and extends the selection to the pointer; the moves of a drag do
      // the same by passing true.
      d->model.PointAt(TextX(hwnd, *d, lParam), (wParam & MK_SHIFT) != 0);
      d->dragging = true;
      SetCapture(hwnd);
      Repaint(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (d->dragging) {
        d->model.PointAt(TextX(hwnd, *d, lParam), true);
        Repaint(hwnd);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->dragging) {
        d->dragging = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN:
      if (enabled && Key(hwnd, *d, wParam)) return 0;
      break;
    case WM_CHAR: {
      const auto c = static_cast<char32_t>(wParam);
      // Backspace arrives both as WM_KEYDOWN, where it deletes, and as character 8, which must be
      // dropped here or it would count twice.
      if (!enabled || c < 0x20 || c == 0x7F) return 0;  // control characters are keys, not text
      if (ReadOnly(hwnd)) {
        MessageBeep(0);
        return 0;
      }
      switch (d->model.TypeChar(c)) {
        case EditInput::Inserted: Changed(hwnd, *d); break;
        case EditInput::RefusedLimit:
        case EditInput::RefusedWidth: Refused(hwnd); break;
        case EditInput::Ignored: break;
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
    case WM_PAINT: {
      EditPaintState state;
      state.focused = d->focused;
      state.enabled = enabled;
      state.border = d->border;
      PaintWith(hwnd, d->font, [&](HDC dc, const RECT& r) { PaintEdit(dc, r, d->model, state); });
      return 0;
    }
    default: {
      // The old text is copied only for EM_REPLACESEL, the one message here whose change is
      // announced. Comparing afterwards means that replacing a selection with identical text sends
      // no EN_CHANGE.
      std::string before = message == EM_REPLACESEL ? d->model.text() : std::string();
      ControlReply reply = EditMessage(d->model, message, wParam, lParam);
      if (!reply.handled) break;
      if (message == EM_REPLACESEL && d->model.text() != before) {
        Changed(hwnd, *d);
      } else if (reply.repaint) {
        Repaint(hwnd);
      }
      // This comes last: when a replacement changes the text and also hits the limit, the parent
      // gets EN_UPDATE, EN_CHANGE and then EN_MAXTEXT.
      if (reply.notifyMaxText) Notify(hwnd, EN_MAXTEXT);
      return reply.result;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

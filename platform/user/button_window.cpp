/*
 * Runs the window procedure of the button controls. Each window has a record, made at WM_NCCREATE
 * and dropped at WM_NCDESTROY, that holds its state and any press in progress. The mouse and the
 * Space bar set the pushed look on press; a release that completes the press goes to Click, which
 * updates the check, clears the rest of a radio group and then tells the parent. Messages not
 * dealt with here go to ButtonMessage, and those it does not handle to DefWindowProc.
 */
#include "platform/user/button_window.h"

#include <string>
#include <vector>

#include "platform/controls/button_model.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/controls.h"
#include "platform/controls/paint_button.h"
#include "platform/controls/paint_common.h"
#include "platform/user/control_window_common.h"

namespace platform::controls {
namespace {

using namespace windows;

struct ButtonData {
  ButtonState state;
  HFONT font = 0;
  // Separate from state.pushed, which is only the look: dragging out of the button clears pushed
  // while mouseDown holds.
  bool mouseDown = false;  // pressed by the mouse, which is captured
  bool spaceDown = false;  // pressed by the Space bar
};

Records<ButtonData>& Data() {
  static Records<ButtonData> records;
  return records;
}

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One character more for the terminating zero that GetWindowText writes; the resize then cuts
  // the string to what was copied.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), n + 1)));
  return text;
}

void SetPushed(HWND hwnd, ButtonData& d, bool pushed) {
  // Mouse moves call this constantly, so an unchanged state must not cause a repaint.
  if (d.state.pushed == pushed) return;
  d.state.pushed = pushed;
  Repaint(hwnd);
}

// An automatic radio button that gets checked unchecks the automatic radio
// buttons of its group: the siblings from the one with WS_GROUP before it to
// the next one with WS_GROUP.
void UncheckGroupOf(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (parent == 0) return;
  std::vector<HWND> group;
  bool mine = false;
  for (HWND c = GetWindow(parent, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    // Among A (WS_GROUP), B, C (WS_GROUP), D, a click on B stops the walk at C with A and B
    // collected. A click on D finds them without D, clears them at C and ends with C and D.
    if ((StyleOf(c) & WS_GROUP) != 0 && !group.empty()) {
      if (mine) break;
      group.clear();
    }
    group.push_back(c);
    if (c == hwnd) mine = true;
  }
  if (!mine) return;
  char name[16];
  for (HWND c : group) {
    if (c == hwnd || GetClassName(c, name, sizeof name) == 0 || std::string(name) != "BUTTON") continue;
    // Sent as a message so that each sibling updates its own record and repaints. It happens after
    // the walk, so nothing sent can disturb the enumeration.
    if (ButtonKindOf(StyleOf(c)) == ButtonKind::AutoRadio) SendMessage(c, BM_SETCHECK, 0, 0);
  }
}

void Click(HWND hwnd, ButtonData& d) {
  ButtonKind kind = d.state.kind;
  int before = d.state.check;
  ClickButton(d.state);
  if (d.state.check != before) Repaint(hwnd);
  if (kind == ButtonKind::AutoRadio && d.state.check == 1) UncheckGroupOf(hwnd);
  // Comes last, so the parent sees the new check state. Its handler may destroy this window and
  // with it the record behind `d`, so nothing may read `d` afterwards.
  Notify(hwnd, BN_CLICKED);
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
  RECT r = ClientRect(hwnd);
  POINT p = PointOf(lParam);
  // The right and bottom edges are outside: in a client area 75 wide, x = 74 is in and 75 is not.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    ButtonData& made = Data().Make(hwnd);
    made.state.kind = ButtonKindOf(static_cast<DWORD>(reinterpret_cast<const CREATESTRUCT*>(lParam)->style));
    made.state.enabled = (reinterpret_cast<const CREATESTRUCT*>(lParam)->style & WS_DISABLED) == 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ButtonData* d = Data().Find(hwnd);
  // Some messages arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no record.
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  bool group = d->state.kind == ButtonKind::Group;
  switch (message) {
    case WM_NCDESTROY: Data().Drop(hwnd); break;
    case WM_NCHITTEST:
      if (group) return HTTRANSPARENT;  // a group box only frames the controls inside
      break;
    case WM_GETDLGCODE: return ButtonDialogCode(d->state.kind);
    case WM_SETFONT:
      d->font = wParam;
      if (LOWORD(lParam) != 0) Repaint(hwnd);
      return 0;
    case WM_GETFONT: return d->font;
    case WM_SETTEXT: {
      // The new text must be stored first, since painting reads it back through TextOf.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      Repaint(hwnd);
      return r;
    }
    case WM_ENABLE:
      d->state.enabled = wParam != 0;
      if (!d->state.enabled) {
        d->state.pushed = false;
        // With the press forgotten, a later button or key release does not click a disabled
        // button.
        d->mouseDown = d->spaceDown = false;
      }
      Repaint(hwnd);
      return 0;
    case WM_SETFOCUS:
      d->state.focused = true;
      Repaint(hwnd);
      return 0;
    case WM_KILLFOCUS:
      // A press in progress is called off.
      d->state.focused = false;
      d->spaceDown = false;
      if (d->mouseDown) {
        d->mouseDown = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      d->state.pushed = false;
      Repaint(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so two quick clicks notify
    // the parent twice.
    case WM_LBUTTONDBLCLK:
      if (group || !d->state.enabled) return 0;
      d->mouseDown = true;
      // With the capture, moves and the release reach this window even when the pointer has left
      // it.
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetPushed(hwnd, *d, true);
      return 0;
    case WM_MOUSEMOVE:
      if (d->mouseDown) SetPushed(hwnd, *d, InsideClient(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!d->mouseDown) return 0;
      d->mouseDown = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      bool inside = InsideClient(hwnd, lParam);
      // The button is up again before Click, so a handler that opens a dialog does not leave it
      // drawn pressed.
      SetPushed(hwnd, *d, false);
      if (inside) Click(hwnd, *d);
      return 0;
    }
    case WM_KEYDOWN:
      // Key repeat sends this again and again, which changes nothing. Space is ignored while the
      // mouse holds the button, so that one press cannot click twice.
      if (wParam == VK_SPACE && !group && d->state.enabled && !d->mouseDown) {
        d->spaceDown = true;
        SetPushed(hwnd, *d, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      // A release counts only if the press began here and was not called off by losing the focus
      // or being disabled.
      if (wParam == VK_SPACE && d->spaceDown) {
        d->spaceDown = false;
        SetPushed(hwnd, *d, false);
        Click(hwnd, *d);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == ' ') return 0;
      break;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills the whole control
    case WM_PAINT: {
      std::string text = TextOf(hwnd);
      ButtonState state = d->state;
      PaintWith(hwnd, d->font, [&](HDC dc, const RECT& r) {
        PaintButton(dc, r, text, state, state.kind == ButtonKind::DefaultPush, colors::kFace);
      });
      return 0;
    }
    default: {
      ControlReply reply = ButtonMessage(d->state, message, wParam, lParam);
      if (!reply.handled) break;
      if (message == BM_SETSTYLE) {
        // The style bits follow, so that the dialog manager reads the new kind.
        DWORD style = StyleOf(hwnd);
        // Only the low four bits, the kind, are replaced. The others stay, among them WS_GROUP,
        // which UncheckGroupOf reads: 0x50020003 with wParam 9 becomes 0x50020009.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~0x0Fu) | (wParam & 0x0Fu)));
        group = d->state.kind == ButtonKind::Group;
      }
      if (reply.repaint) Repaint(hwnd);
      return reply.result;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform::controls

// Inside the dialog manager: dialogs built from a description in pixels (a
// template converted from dialog units, or a message box laid out), the
// modal loop, and the font every dialog uses unless its template names one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/types.h"
#include "platform/kernel/dialog_template.h"
#include "platform/user/user.h"

namespace platform::user {

struct DialogItemPlan {
  int id = 0;
  std::string className;
  std::string text;
  DWORD style = 0;  // WS_CHILD | WS_VISIBLE are added
  Rect rect;        // the dialog's client coordinates, pixels
};

struct DialogPlan {
  DWORD style = 0;
  Rect window;  // screen coordinates, frame included
  std::string caption;
  std::vector<DialogItemPlan> items;
};

// What the dialog manager keeps of each dialog window.
struct DialogData {
  DLGPROC proc = nullptr;
  HFONT font = 0;
  bool ownsFont = false;
  HFONT captionFont = 0;
  int defId = 0;       // the default push button's id, 0 for none
  HWND focusSave = 0;  // the control that gets the focus back on activation
  HWND lookFocus = 0;  // the focus the push buttons' looks were last set for
  bool lookValid = false;
  bool initChoseFocus = true;  // WM_INITDIALOG asked for the first tab stop
  bool ended = false;
  int result = 0;
};

// Null for a window that is not a dialog.
DialogData* DialogDataOf(HWND dialog);
// The record itself, kept alive while a dialog procedure may destroy its dialog.
std::shared_ptr<DialogData> KeepDialogData(HWND dialog);
// Deletes the dialog's fonts and forgets its record (at WM_NCDESTROY).
void ReleaseDialogData(HWND dialog);
// The template `name` (a string or MAKEINTRESOURCE) of the module, or null.
const DialogTemplate* FindTemplate(LPCSTR name);

// The frame of a dialog window: painted and hit-tested.
void PaintDialogNonClient(HWND dialog);
int DialogHitTest(HWND dialog, LPARAM lParam);
// The control's WM_GETDLGCODE answer.
UINT DialogCodeOf(HWND control, const MSG* msg = nullptr);
// Focus to a control as the dialog keyboard gives it (an edit's text all
// selected), and the push buttons' looks brought up to date.
void DialogSetFocus(HWND dialog, HWND control);
// Default look on the focused push button, or else on the default button.
void UpdateDefaultLook(HWND dialog, bool force);
// WM_COMMAND for control `id` as a click would send it; a beep instead when
// that control is disabled.
void SendDialogCommand(HWND dialog, int id);

// The dialog font `faceName` at `pointSize` points (the caller deletes it; it falls
// back to the system font, which needs no deleting, when it cannot be made).
HFONT CreateDialogFont(const char* faceName, int pointSize);
// A shared font for the layer's own dialogs (menus, message boxes).
HFONT DialogFont();
// Average character width and height of `font`, the base of dialog units.
SIZE BaseUnitsOf(HFONT font);
// The template converted to pixels with `font`'s base units, placed
// relative to `owner`'s client area (or the screen without one).
DialogPlan PlanFromTemplate(const DialogTemplate& t, HFONT font, HWND owner);

// Creates the dialog window and its controls, sends WM_SETFONT to each and
// then WM_INITDIALOG; `ownsFont` hands `font` to the dialog, which deletes
// it with itself. 0 when the window or a control cannot be made.
HWND CreateDialogFromPlan(const DialogPlan& plan, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
                          HFONT font, bool ownsFont);
// Runs the dialog's modal loop (hooks called with `filterCode`), with the
// owner disabled meanwhile; destroys the dialog and returns its result.
int RunModalDialog(HWND dialog, HWND owner, int filterCode);

}  // namespace platform::user

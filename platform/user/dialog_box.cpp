// Dialog boxes: the dialog window class, the records the dialog manager
// keeps of each dialog, creation from a plan, and the modal loop of
// DialogBox with EndDialog ending it.
#include <map>
#include <memory>

#include "platform/controls/controls.h"
#include "platform/controls/paint_dialog_frame.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/message_loop.h"
#include "platform/user/state.h"
#include "platform/user/window_tables.h"

namespace platform::user {

namespace {

// Creates dialogs from a plan and runs them modally. CreateDialogFromPlan registers the class when
// needed, makes the window and its controls, files a record under the dialog's handle and sends
// WM_INITDIALOG. RunModalDialog then pumps messages until EndDialog marks the record as ended or
// the window is gone. Records are shared pointers, so the loop can still read the result after the
// window and its table entry have gone. DialogBox takes both steps, CreateDialog only the first.
constexpr char kDialogClass[] = "#32770";

struct DialogTable final : internal::WindowTable {
  std::map<HWND, std::shared_ptr<DialogData>> byWindow;
  // Made by DialogFont on first use, 0 until then. Clear sets it back to 0 so that the next call
  // makes a new font instead of returning a dead handle.
  HFONT sharedFont = 0;

  void Forget(HWND hwnd) override { ReleaseDialogData(hwnd); }
  // The GDI side's reset frees the fonts.
  void Clear() override {
    byWindow.clear();
    sharedFont = 0;
  }
};

DialogTable& T() {
  static DialogTable table;
  return table;
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, message, wParam, lParam);
}

// Registers the class only when it is not found, so every dialog may call this first.
bool EnsureDialogClass() {
  WNDCLASS existing;
  if (GetClassInfo(0, kDialogClass, &existing) != 0) return true;
  WNDCLASS wc;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = DialogWindowProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kDialogClass;
  return RegisterClass(&wc) != 0;
}

}  // namespace

// Needs both a record and a live window, and the pointer lasts only as long as the record does.
// Code that may see the dialog destroyed holds the shared pointer from KeepDialogData instead.
DialogData* DialogDataOf(HWND dialog) {
  auto it = T().byWindow.find(dialog);
  return it != T().byWindow.end() && Find(dialog) != nullptr ? it->second.get() : nullptr;
}

std::shared_ptr<DialogData> KeepDialogData(HWND dialog) {
  auto it = T().byWindow.find(dialog);
  return it != T().byWindow.end() ? it->second : nullptr;
}

// Deletes the dialog's font only when it was handed over, but the caption font in any case, as
// each record has its own. A second call finds no entry and does nothing.
void ReleaseDialogData(HWND dialog) {
  auto it = T().byWindow.find(dialog);
  if (it == T().byWindow.end()) return;
  if (it->second->ownsFont) DeleteObject(it->second->font);
  if (it->second->captionFont != 0) DeleteObject(it->second->captionFont);
  T().byWindow.erase(it);
}

HFONT DialogFont() {
  if (T().sharedFont == 0) T().sharedFont = CreateDialogFont("MS Sans Serif", 8);
  return T().sharedFont;
}

HWND CreateDialogFromPlan(const DialogPlan& plan, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
                          HFONT font, bool ownsFont) {
  // For failures before the record exists. Once the record holds the font, destroying the dialog
  // takes care of it, and calling this as well would delete it twice.
  auto release = [&] {
    if (ownsFont) DeleteObject(font);
  };
  if (!EnsureDialogClass()) {
    release();
    return 0;
  }
  DWORD exStyle = (plan.style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0;
  // Created without WS_VISIBLE whatever the plan says, so that the user does not see the dialog
  // filling up; it is shown at the end.
  HWND dialog = CreateWindowEx(exStyle, kDialogClass, plan.caption.c_str(), plan.style & ~WS_VISIBLE, plan.window.left,
                               plan.window.top, plan.window.width(), plan.window.height(), owner, 0, instance, nullptr);
  if (dialog == 0) {
    release();
    return 0;
  }
  auto data = std::make_shared<DialogData>();
  data->font = font;
  data->ownsFont = ownsFont;
  data->captionFont = controls::CreateCaptionFont();
  // Filed before the controls are made, so that messages they cause already find the record, with
  // no dialog procedure in it yet.
  T().byWindow[dialog] = data;
  for (const auto& item : plan.items) {
    DWORD style = (item.style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP;
    HWND control = CreateWindowEx(0, item.className.c_str(), item.text.c_str(), style, item.rect.left, item.rect.top,
                                  item.rect.width(), item.rect.height(), dialog,
                                  static_cast<HMENU>(static_cast<WORD>(item.id)), instance, nullptr);
    if (control == 0) {
      // No release here: the font now belongs to the record.
      DestroyWindow(dialog);
      return 0;
    }
    SendMessage(control, WM_SETFONT, font, FALSE);
    // The button's kind sits in the low four bits of the style. The first default button in plan
    // order wins; later ones do not replace it.
    if (data->defId == 0 && FoldedName(item.className) == "BUTTON" && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
      data->defId = item.id;
  }
  // The procedure joins only now: it sees WM_INITDIALOG first, with every
  // control in place.
  data->proc = proc;
  HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, first, param);
  // The dialog procedure may have destroyed the dialog while handling WM_INITDIALOG.
  if (!IsWindow(dialog)) return 0;
  data->initChoseFocus = setFocus != 0;
  if (setFocus != 0) {
    // Looked up again, because the procedure may have hidden or disabled the control found
    // earlier. A dialog still hidden only remembers it in focusSave, for its activation.
    first = GetNextDlgTabItem(dialog, 0, FALSE);
    data->focusSave = first;
    if (first != 0 && IsWindowVisible(dialog) != 0) DialogSetFocus(dialog, first);
  }
  UpdateDefaultLook(dialog, true);
  // A dialog that ended itself during WM_INITDIALOG is not shown at all.
  if ((plan.style & WS_VISIBLE) != 0 && !data->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : 0;
}

int RunModalDialog(HWND dialog, HWND owner, int filterCode) {
  auto found = T().byWindow.find(dialog);
  if (found == T().byWindow.end() || !found->second) return -1;
  // The loop's own share of the record keeps ended and result readable after the dialog is
  // destroyed.
  std::shared_ptr<DialogData> data = found->second;
  HWND ownerTop = owner;
  if (Window* o = TopLevelOf(Find(owner))) ownerTop = o->hwnd;
  bool disabledOwner = false;
  // Disabling the owner takes its focus away; an owning dialog gets it back.
  if (DialogData* od = DialogDataOf(ownerTop); od != nullptr && IsChild(ownerTop, GetFocus()))
    od->focusSave = GetFocus();
  // Only an owner that was enabled is disabled here and enabled again later. With nested dialogs,
  // the inner one thus leaves an owner alone that the outer one disabled.
  if (ownerTop != 0 && IsWindowEnabled(ownerTop) != 0) {
    EnableWindow(ownerTop, FALSE);
    disabledOwner = true;
  }
  if (!data->ended && IsWindow(dialog) && IsWindowVisible(dialog) == 0) ShowWindow(dialog, SW_SHOWNORMAL);
  MSG msg;
  while (!data->ended && IsWindow(dialog)) {
    // With no further message to come, the loop ends without EndDialog, and the result is 0.
    if (!platform::internal::NextModalMessage(msg, filterCode)) break;
    // A nonzero answer means that the message has already been handled or dispatched; only
    // messages for other windows are left to dispatch here.
    if (IsDialogMessage(dialog, &msg) == 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // The owner comes back first, so that the activation returns to it.
  if (disabledOwner && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return data->ended ? data->result : 0;
}

}  // namespace platform::user

using namespace platform::user;

int DialogBoxIndirectParam(HINSTANCE instance, const platform::DialogTemplate* t, HWND owner, DLGPROC proc,
                           LPARAM param) {
  if (t == nullptr) return -1;
  HFONT font = CreateDialogFont(t->faceName, t->pointSize > 0 ? t->pointSize : 8);
  DialogPlan plan = PlanFromTemplate(*t, font, owner);
  plan.style &= ~WS_VISIBLE;  // shown after WM_INITDIALOG by the loop
  // Passing true hands the font over, also on failure, so it must not be deleted here.
  HWND dialog = CreateDialogFromPlan(plan, instance, owner, proc, param, font, true);
  if (dialog == 0) return -1;
  return RunModalDialog(dialog, owner, MSGF_DIALOGBOX);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBoxIndirectParam(instance, FindTemplate(templateName), owner, proc, 0);
}

// The caller's own message loop serves this dialog and has to call IsDialogMessage for the dialog
// keys to work. Failure gives 0, where DialogBox gives -1.
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  const platform::DialogTemplate* t = FindTemplate(templateName);
  if (t == nullptr) return 0;
  HFONT font = CreateDialogFont(t->faceName, t->pointSize > 0 ? t->pointSize : 8);
  return CreateDialogFromPlan(PlanFromTemplate(*t, font, owner), instance, owner, proc, 0, font, true);
}

// Only notes the result. The window stays until RunModalDialog sees the flag and destroys it, so a
// dialog procedure can call this and go on using its window.
void EndDialog(HWND dialog, int result) {
  DialogData* d = DialogDataOf(dialog);
  if (d == nullptr) return;
  d->ended = true;
  d->result = result;
  // Wakes a modal loop that waits for input.
  PostMessage(dialog, WM_NULL, 0, 0);
}

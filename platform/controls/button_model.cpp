/*
 * Keeps the rules of a button as plain functions over a kind and a ButtonState that the caller
 * owns. ButtonKindOf derives the kind from the window style, and the check, click and dialog-code
 * rules then branch on that kind. Nothing here draws or sends messages.
 */
#include "platform/controls/button_model.h"

#include "platform/controls/controls.h"

namespace platform::controls {

ButtonKind ButtonKindOf(DWORD style) {
  // The kind sits in the low four bits, so flags such as WS_TABSTOP do not affect it; values not
  // listed become a plain push button.
  switch (style & 0x0F) {
    case BS_DEFPUSHBUTTON: return ButtonKind::DefaultPush;
    case BS_CHECKBOX: return ButtonKind::CheckBox;
    case BS_AUTOCHECKBOX: return ButtonKind::AutoCheckBox;
    case BS_RADIOBUTTON: return ButtonKind::Radio;
    case BS_AUTORADIOBUTTON: return ButtonKind::AutoRadio;
    case BS_3STATE: return ButtonKind::ThreeState;
    case BS_AUTO3STATE: return ButtonKind::AutoThreeState;
    case BS_GROUPBOX: return ButtonKind::Group;
    default: return ButtonKind::Push;
  }
}

bool IsPushKind(ButtonKind kind) { return kind == ButtonKind::Push || kind == ButtonKind::DefaultPush; }
bool IsCheckKind(ButtonKind kind) {
  return kind == ButtonKind::CheckBox || kind == ButtonKind::AutoCheckBox || kind == ButtonKind::ThreeState ||
         kind == ButtonKind::AutoThreeState;
}
bool IsRadioKind(ButtonKind kind) { return kind == ButtonKind::Radio || kind == ButtonKind::AutoRadio; }

int SetButtonCheck(ButtonState& state, int check) {
  const bool threeState = state.kind == ButtonKind::ThreeState || state.kind == ButtonKind::AutoThreeState;
  if (IsCheckKind(state.kind) || IsRadioKind(state.kind)) {
    // A 2 sent to a two-state box is dropped, and the old check is returned.
    if (check >= 0 && (check <= 1 || (check == 2 && threeState))) state.check = check;
  }
  return state.check;
}

void ClickButton(ButtonState& state) {
  switch (state.kind) {
    case ButtonKind::AutoCheckBox: state.check = state.check == 1 ? 0 : 1; break;
    // Cycles 0, 1, 2 and back to 0.
    case ButtonKind::AutoThreeState: state.check = (state.check + 1) % 3; break;
    case ButtonKind::AutoRadio: state.check = 1; break;
    // The other kinds keep their check; changing it is left to the owner.
    default: break;
  }
}

WORD ButtonStateBits(const ButtonState& state) {
  // A checked button with the focus gives 1 + 8 = 9.
  return static_cast<WORD>((state.check & 3) | (state.pushed ? 4 : 0) | (state.focused ? 8 : 0));
}

UINT ButtonDialogCode(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::Push: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case ButtonKind::DefaultPush: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case ButtonKind::Radio:
    case ButtonKind::AutoRadio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    // A group box answers as static, so the dialog manager does not treat it as a button.
    case ButtonKind::Group: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

}  // namespace platform::controls

// What a button is and what it does, without a window: its kind from the
// style, its check state, pushed, focus and default look, the click rule of
// the automatic kinds, BM_GETSTATE's answer and the WM_GETDLGCODE answer.
#pragma once

#include "platform/base/types.h"

namespace platform::controls {

enum class ButtonKind {
  Push,
  DefaultPush,
  CheckBox,
  AutoCheckBox,
  Radio,
  AutoRadio,
  ThreeState,
  AutoThreeState,
  Group
};

ButtonKind ButtonKindOf(DWORD style);
bool IsPushKind(ButtonKind kind);
bool IsCheckKind(ButtonKind kind);  // check boxes of either state count
bool IsRadioKind(ButtonKind kind);

struct ButtonState {
  ButtonKind kind = ButtonKind::Push;
  int check = 0;  // 0 unchecked, 1 checked, 2 indeterminate (three-state)
  bool pushed = false;
  bool focused = false;
  bool enabled = true;
};

// BM_SETCHECK: values the kind cannot show are ignored; the new check.
int SetButtonCheck(ButtonState& state, int check);
// A completed click: automatic kinds change their own check (an automatic
// radio button only checks itself; unchecking its group is the dialog
// manager's).
void ClickButton(ButtonState& state);
// BM_GETSTATE: check in the low two bits, 4 while pushed, 8 with the focus.
WORD ButtonStateBits(const ButtonState& state);
UINT ButtonDialogCode(ButtonKind kind);

}  // namespace platform::controls

// The control-specific messages (BM_*, EM_*, LB_*) answered from the
// models, so that a control's window procedure only hands them over and
// repaints when told. Parameters and results follow the 16-bit platform:
// indexes travel as 16-bit words (0xFFFF is -1), texts as pointers in the
// long parameter, selections as MAKELONG(start, end).
#pragma once

#include "platform/base/types.h"
#include "platform/controls/button_model.h"
#include "platform/controls/edit_model.h"
#include "platform/controls/list_box_model.h"

namespace platform::controls {

struct ControlReply {
  bool handled = false;  // false: not a message of this control; pass it on
  LRESULT result = 0;
  bool repaint = false;        // the control's look changed
  bool notifyMaxText = false;  // EM_REPLACESEL hit the limit (EN_MAXTEXT)
};

ControlReply ButtonMessage(ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam);
ControlReply EditMessage(EditModel& model, UINT message, WPARAM wParam, LPARAM lParam);
// LB_GETTEXT copies the item and its terminating zero into the buffer at
// lParam, which the caller sized with LB_GETTEXTLEN + 1 as on the platform.
ControlReply ListBoxMessage(ListBoxModel& model, UINT message, WPARAM wParam, LPARAM lParam);
// The CB_* messages that act on a combo box's list alone, answered as the
// list box answers their LB_* twins; the combo box brings its field up to
// date afterwards.
ControlReply ComboListMessage(ListBoxModel& model, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::controls

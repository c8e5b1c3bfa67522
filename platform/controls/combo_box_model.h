// The state of a combo box without a window: its list, the edit of the
// kinds that have one, whether the list is dropped down, and what keys,
// typing and the CB_* messages do to them. The window procedure turns the
// answers into notifications and repaints, and shows the dropped list.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/controls.h"
#include "platform/controls/edit_model.h"
#include "platform/controls/list_box_model.h"

namespace platform::controls {

struct ComboChange {
  bool repaint = false;
  bool selChanged = false;  // CBN_SELCHANGE
  bool edited = false;      // the edit's text changed: CBN_EDITUPDATE, CBN_EDITCHANGE
  bool refused = false;     // a character that did not go in: a beep
};

class ComboBoxModel {
 public:
  // CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST, with CBS_SORT,
  // CBS_OWNERDRAWFIXED, CBS_HASSTRINGS and CBS_AUTOHSCROLL.
  explicit ComboBoxModel(DWORD style = CBS_SIMPLE);

  bool simple() const { return kind_ == CBS_SIMPLE; }
  bool hasEdit() const { return kind_ != CBS_DROPDOWNLIST; }
  bool ownerDraw() const { return ownerDraw_; }
  bool dropped() const { return dropped_; }
  ListBoxModel& list() { return list_; }
  const ListBoxModel& list() const { return list_; }
  EditModel& edit() { return edit_; }
  const EditModel& edit() const { return edit_; }

  // The field's text: the edit's, or the selected item's.
  std::string text() const;
  // WM_SETTEXT: into the edit; a drop-down list selects the item of that
  // text instead, false when it has none.
  bool SetText(std::string_view text);

  // Dropping down remembers the selection, which a cancelled list brings
  // back; closing with `choose` keeps what the list shows. True when the
  // choice is new (CBN_SELCHANGE).
  void Open();
  bool Close(bool choose);

  // A key of the list: closed, it chooses at once; open, it moves the
  // highlight only.
  ComboChange MoveSelection(ListKey key);
  ComboChange EditKey(EditKey key, bool shift);
  ComboChange TypeChar(char32_t c);
  // The mouse chose an item of a simple combo's list: the edit follows.
  ComboChange Picked();
  // After the user changed the edit's text: the first item that starts
  // with it becomes the selection; true when that changed the selection.
  bool FollowEdit();

  // CB_LIMITTEXT, CB_GETEDITSEL, CB_SETEDITSEL and the list's messages.
  ControlReply Message(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void SyncField();
  ComboChange SelectionMoved();

  DWORD kind_;
  bool ownerDraw_;
  ListBoxModel list_;
  EditModel edit_;
  bool dropped_ = false;
  int openSel_ = -1;
};

}  // namespace platform::controls

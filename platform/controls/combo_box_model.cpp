/*
 * Joins a list and, for the kinds that have one, an edit field into a combo box without a window.
 * A selection reaches the field through SyncField, and typed text reaches the list through
 * FollowEdit. While the list is dropped, moves stay in the list until Close accepts or undoes
 * them.
 */
#include "platform/controls/combo_box_model.h"

namespace platform::controls {

// A style with no kind bits set is treated as CBS_SIMPLE. Owner-drawn items without CBS_HASSTRINGS
// have no text, which the list is told here.
ComboBoxModel::ComboBoxModel(DWORD style)
    : kind_((style & 0x03) == 0 ? CBS_SIMPLE : (style & 0x03)),
      ownerDraw_((style & CBS_OWNERDRAWFIXED) != 0),
      list_((style & CBS_SORT) != 0),
      edit_((style & CBS_AUTOHSCROLL) != 0 ? ES_AUTOHSCROLL : 0) {
  list_.SetTextless(ownerDraw_ && (style & CBS_HASSTRINGS) == 0);
}

std::string ComboBoxModel::text() const { return hasEdit() ? edit_.text() : list_.text(list_.curSel()); }

bool ComboBoxModel::SetText(std::string_view text) {
  if (hasEdit()) {
    edit_.SetText(text);
    return true;
  }
  // Without an edit field the text can only be that of an item; when none matches, the selection
  // stays.
  const int found = list_.FindStringExact(-1, text);
  if (found == LB_ERR) return false;
  list_.SetCurSel(found);
  return true;
}

void ComboBoxModel::SyncField() {
  if (!hasEdit()) return;
  edit_.SetText(list_.curSel() >= 0 ? list_.text(list_.curSel()) : std::string());
  edit_.SelectAll();
}

void ComboBoxModel::Open() {
  dropped_ = true;
  openSel_ = list_.curSel();
  if (openSel_ >= 0) list_.SetCurSel(openSel_);  // scrolled into view
}

// Opened on item 2 and moved to 5, Close(true) copies item 5 to the field and returns true;
// Close(false) selects 2 again and returns false.
bool ComboBoxModel::Close(bool choose) {
  if (!dropped_) return false;
  dropped_ = false;
  const bool changed = choose && list_.curSel() != openSel_;
  if (!choose) list_.SetCurSel(openSel_);
  if (changed) SyncField();
  return changed;
}

ComboChange ComboBoxModel::SelectionMoved() {
  // The field is left alone while the list is open, since the move may still be undone.
  if (dropped_) return {true, false, false, false};
  SyncField();
  return {true, true, false, false};
}

ComboChange ComboBoxModel::MoveSelection(ListKey key) { return list_.Key(key) ? SelectionMoved() : ComboChange{}; }

ComboChange ComboBoxModel::EditKey(controls::EditKey key, bool shift) {
  if (!hasEdit()) return {};
  const bool changed = edit_.Key(key, shift);
  return {true, false, changed, false};
}

ComboChange ComboBoxModel::TypeChar(char32_t c) {
  if (!hasEdit()) return list_.TypeChar(c) ? SelectionMoved() : ComboChange{};
  switch (edit_.TypeChar(c)) {
    case EditInput::Inserted: return {true, false, true, false};
    case EditInput::RefusedLimit:
    case EditInput::RefusedWidth: return {false, false, false, true};
    case EditInput::Ignored: break;
  }
  return {};
}

ComboChange ComboBoxModel::Picked() {
  SyncField();
  return {true, true, false, false};
}

// Selects the first item that starts with the typed text. It does not call SyncField, which would
// overwrite what is being typed. False means that the selection did not move.
bool ComboBoxModel::FollowEdit() {
  edit_.SetModified(true);
  if (edit_.text().empty()) return false;
  const int found = list_.FindString(-1, edit_.text());
  if (found == LB_ERR || found == list_.curSel()) return false;
  list_.SetCurSel(found);
  return true;
}

ControlReply ComboBoxModel::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_LIMITTEXT:
      if (!hasEdit()) return {true, CB_ERR, false, false};
      edit_.SetLimit(wParam);
      return {true, TRUE, false, false};
    case CB_GETEDITSEL:
      if (!hasEdit()) return {true, CB_ERR, false, false};
      return {true, MAKELONG(static_cast<WORD>(edit_.selStart()), static_cast<WORD>(edit_.selEnd())), false, false};
    case CB_SETEDITSEL:
      if (!hasEdit()) return {true, CB_ERR, false, false};
      // The start is in the low word and the end in the high word, both sign-extended so that -1
      // stays negative.
      edit_.SetSel(static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam)));
      return {true, TRUE, true, false};
    default: break;
  }
  ControlReply reply = ComboListMessage(list_, message, wParam, lParam);
  // CB_SETCURSEL counts whatever its result, because index -1 clears the selection and the field
  // must follow. A failed CB_SELECTSTRING leaves the field's text alone.
  const bool selection = message == CB_SETCURSEL || (message == CB_SELECTSTRING && reply.result != CB_ERR);
  if (reply.handled && (selection || message == CB_RESETCONTENT)) SyncField();
  return reply;
}

}  // namespace platform::controls

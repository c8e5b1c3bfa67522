/*
 * Keeps the selection and the top row valid while items come and go. Keys, typed characters and
 * clicks go through Select, which clamps its index and tells whether the selection moved, while
 * calls such as ItemData and Delete refuse a bad index with LB_ERR. Insert and Delete shift the
 * selection index along with its item, and the top row is held to MaxTop whenever it is moved or
 * the list shrinks.
 */
#include "platform/controls/list_box_model.h"

#include <algorithm>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/controls/controls.h"

namespace platform::controls {

namespace {
// text() returns a reference, so its answer for a bad index must be an object that outlives the
// call.
const std::string kNoText;
}

const std::string& ListBoxModel::text(int index) const {
  if (index < 0 || index >= count()) return kNoText;
  return items_[static_cast<std::size_t>(index)].text;
}

int ListBoxModel::TextLength(int index) const {
  if (index < 0 || index >= count()) return LB_ERR;
  return static_cast<int>(items_[static_cast<std::size_t>(index)].text.size());
}

LRESULT ListBoxModel::ItemData(int index) const {
  if (index < 0 || index >= count()) return LB_ERR;
  return static_cast<LRESULT>(items_[static_cast<std::size_t>(index)].data);
}

int ListBoxModel::SetItemData(int index, DWORD data) {
  if (index < 0 || index >= count()) return LB_ERR;
  items_[static_cast<std::size_t>(index)].data = data;
  return LB_OKAY;
}

int ListBoxModel::Add(std::string_view text) {
  if (!sorted_ || textless_) return Insert(-1, text);
  if (count() >= kMostListItems) return LB_ERRSPACE;
  // The binary search relies on the items already being in CollateText order; Insert at a caller's
  // index does not check that.
  const auto at = std::upper_bound(items_.begin(), items_.end(), text,
                                   [](std::string_view t, const Item& item) { return CollateText(t, item.text) < 0; });
  return Insert(static_cast<int>(at - items_.begin()), text);
}

int ListBoxModel::Insert(int index, std::string_view text, DWORD data) {
  if (index == -1) index = count();
  if (index < 0 || index > count()) return LB_ERR;
  if (count() >= kMostListItems) return LB_ERRSPACE;
  items_.insert(items_.begin() + index, Item{std::string(text), data});
  // Keeps the selection on the same item: with item 2 selected, an insert at 2 makes it 3. No
  // selection (-1) is below any valid index and stays.
  if (curSel_ >= index) ++curSel_;
  return index;
}

int ListBoxModel::Delete(int index) {
  if (index < 0 || index >= count()) return LB_ERR;
  items_.erase(items_.begin() + index);
  if (curSel_ == index)
    curSel_ = -1;
  else if (curSel_ > index)
    --curSel_;
  // Fewer items lower MaxTop: 10 items in 4 rows with top 6 become 9 items with top 5.
  top_ = std::min(top_, MaxTop());
  return count();
}

void ListBoxModel::Reset() {
  items_.clear();
  curSel_ = -1;
  top_ = 0;
}

int ListBoxModel::SetCurSel(int index) {
  if (index < 0 || index >= count()) {
    curSel_ = -1;
    return LB_ERR;
  }
  curSel_ = index;
  ScrollIntoView(index);
  return index;
}

int ListBoxModel::MaxTop() const { return std::max(0, count() - visibleRows_); }

int ListBoxModel::SetTopIndex(int index) {
  // The max lets index 0 succeed on an empty list.
  if (index < 0 || index >= std::max(1, count())) return LB_ERR;
  top_ = std::min(index, MaxTop());
  return LB_OKAY;
}

void ListBoxModel::SetVisibleRows(int rows) {
  visibleRows_ = std::max(1, rows);
  top_ = std::min(top_, MaxTop());
  if (curSel_ >= 0) ScrollIntoView(curSel_);
}

// Scrolls no further than needed: with 4 rows from top 2, index 9 gives top 6, making it the
// bottom row.
void ListBoxModel::ScrollIntoView(int index) {
  if (index < top_)
    top_ = index;
  else if (index >= top_ + visibleRows_)
    top_ = index - visibleRows_ + 1;
  top_ = std::clamp(top_, 0, MaxTop());
}

int ListBoxModel::Find(int start, std::string_view text, bool whole) const {
  const int n = count();
  if (n == 0) return LB_ERR;
  if (start < -1 || start >= n) start = -1;
  // Step n comes back to `start`, so that item is tried last: with 5 items and start 3 the order
  // is 4, 0, 1, 2, 3. From -1 it begins at 0.
  for (int step = 1; step <= n; ++step) {
    const int i = (start + step) % n;
    const std::string_view item = items_[static_cast<std::size_t>(i)].text;
    if (whole ? CompareNoCase(item, text) == 0 : StartsWithNoCase(item, text)) {
      return i;
    }
  }
  return LB_ERR;
}

int ListBoxModel::FindData(int start, DWORD data) const {
  const int n = count();
  if (start < -1 || start >= n) start = -1;
  // With no items the loop body never runs, so the remainder by n is never taken with zero.
  for (int step = 1; step <= n; ++step) {
    const int i = (start + step) % n;
    if (items_[static_cast<std::size_t>(i)].data == data) return i;
  }
  return LB_ERR;
}

int ListBoxModel::FindString(int start, std::string_view prefix) const { return Find(start, prefix, false); }
int ListBoxModel::FindStringExact(int start, std::string_view text) const { return Find(start, text, true); }

bool ListBoxModel::Select(int index) {
  if (count() == 0) return false;
  index = std::clamp(index, 0, count() - 1);
  const bool changed = index != curSel_;
  curSel_ = index;
  // Scrolls even when the selection is unchanged, bringing a selected item back after the list was
  // scrolled away from it.
  ScrollIntoView(index);
  return changed;
}

bool ListBoxModel::Key(ListKey key) {
  if (count() == 0) return false;
  // Without a selection the first key press selects the first item (the
  // last for End), as a caret on item 0 would.
  const bool none = curSel_ < 0;
  // One row less than is visible, so a page step keeps a row of context: 8 rows step by 7. A
  // single row still steps by 1.
  const int page = std::max(1, visibleRows_ - 1);
  switch (key) {
    case ListKey::Up: return Select(none ? 0 : curSel_ - 1);
    case ListKey::Down: return Select(none ? 0 : curSel_ + 1);
    case ListKey::PageUp: return Select(none ? 0 : curSel_ - page);
    case ListKey::PageDown: return Select(none ? 0 : curSel_ + page);
    case ListKey::Home: return Select(0);
    case ListKey::End: return Select(count() - 1);
  }
  return false;
}

bool ListBoxModel::TypeChar(char32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) return false;  // half a character of UTF-16
  std::string typed;
  AppendUtf8(typed, c);
  // The search starts after the selection, so repeating a character walks through its matches; a
  // sole match finds itself and reports no change.
  const int found = FindString(curSel_, typed);
  return found != LB_ERR && Select(found);
}

bool ListBoxModel::ClickRow(int row) {
  const int index = top_ + row;
  // A negative row needs its own test, since added to a scrolled top row it could still give a
  // valid index.
  if (row < 0 || index >= count()) return false;
  return Select(index);
}

}  // namespace platform::controls

// The state of a single-selection list box, without a window: its items
// (Windows-1252 texts, each with a 32-bit value of the owner's), sorted insertion, the current selection, the first
// visible row, and the keyboard and mouse rules that move the selection.
// Answers follow the list box messages (LB_ERR for a bad index), so the
// window procedure passes them on as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace platform::controls {

enum class ListKey { Up, Down, PageUp, PageDown, Home, End };

// As many items as 16-bit indices reach (0xFFFF stands for -1); a full list
// refuses more with LB_ERRSPACE.
inline constexpr int kMostListItems = 0xFFFF;

class ListBoxModel {
 public:
  explicit ListBoxModel(bool sorted = false) : sorted_(sorted) {}

  bool sorted() const { return sorted_; }
  // An owner-drawn list without LBS_HASSTRINGS keeps only the owner's
  // values: what would be the text pointer is the item's value, and such a
  // list is never sorted (there is no text to sort by).
  bool textless() const { return textless_; }
  void SetTextless(bool textless) { textless_ = textless; }
  int count() const { return static_cast<int>(items_.size()); }
  // The item's text; empty for a bad index.
  const std::string& text(int index) const;
  int TextLength(int index) const;  // LB_GETTEXTLEN
  // LB_GETITEMDATA / LB_SETITEMDATA: LB_ERR for a bad index.
  LRESULT ItemData(int index) const;
  int SetItemData(int index, DWORD data);

  // LB_ADDSTRING: in sort order when sorted (after equal items), else at
  // the end. The new item's index, or LB_ERRSPACE when the list is full.
  int Add(std::string_view text);
  // LB_INSERTSTRING: at `index` (-1 for the end), never sorted; LB_ERR when
  // `index` is past the end, LB_ERRSPACE when the list is full.
  int Insert(int index, std::string_view text, DWORD data = 0);
  // LB_DELETESTRING: the count left, or LB_ERR.
  int Delete(int index);
  void Reset();  // LB_RESETCONTENT

  int curSel() const { return curSel_; }
  // LB_SETCURSEL: -1 clears the selection (and answers LB_ERR, as the
  // platform does); an index out of range answers LB_ERR and clears it too.
  // A new selection is scrolled into view.
  int SetCurSel(int index);

  int topIndex() const { return top_; }
  int SetTopIndex(int index);  // LB_SETTOPINDEX: LB_ERR for a bad index
  int visibleRows() const { return visibleRows_; }
  void SetVisibleRows(int rows);

  // LB_FINDSTRING: the first item after `start` (-1 for the beginning)
  // that begins with `prefix`, without regard to case, wrapping round.
  int FindString(int start, std::string_view prefix) const;
  // LB_FINDSTRINGEXACT: the same for the whole text.
  int FindStringExact(int start, std::string_view text) const;
  // The first item after `start` with the value `data`, wrapping round.
  int FindData(int start, DWORD data) const;

  // Keyboard and mouse; true when the selection changed (LBN_SELCHANGE).
  bool Key(ListKey key);
  // A typed character: the next item starting with it.
  bool TypeChar(char32_t c);
  // A click on visible row `row` (0 the top row); rows below the last item
  // change nothing.
  bool ClickRow(int row);

 private:
  bool Select(int index);
  void ScrollIntoView(int index);
  int MaxTop() const;
  int Find(int start, std::string_view text, bool whole) const;

  struct Item {
    std::string text;
    DWORD data = 0;
  };

  bool sorted_;
  bool textless_ = false;
  std::vector<Item> items_;
  int curSel_ = -1;
  int top_ = 0;
  int visibleRows_ = 1;
};

}  // namespace platform::controls

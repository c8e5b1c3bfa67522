#include "platform/controls/edit_model.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/controls.h"
#include "platform/base/cp1252.h"

namespace platform::controls {

EditModel::EditModel(DWORD style) : style_(style) {
  // Without a measure every byte is one pixel wide; real fields set one.
  measure_ = [](std::string_view s) { return static_cast<int>(s.size()); };
}

void EditModel::SetFieldWidth(int pixels) {
  fieldWidth_ = std::max(0, pixels);
  KeepCaretVisible();
}

void EditModel::SetText(std::string_view text) {
  text_.assign(text);
  caret_ = anchor_ = 0;
  firstVisible_ = 0;
  modified_ = false;
}

void EditModel::SetLimit(int limit) { limit_ = limit <= 0 ? 0xFFFF : limit; }

void EditModel::SetSel(int start, int end) {
  const int length = static_cast<int>(text_.size());
  if (start < 0) {
    anchor_ = caret_;
  } else {
    anchor_ = std::clamp(start, 0, length);
    caret_ = std::clamp(end < 0 ? length : end, 0, length);
  }
  KeepCaretVisible();
}

void EditModel::SelectAll() { SetSel(0, static_cast<int>(text_.size())); }

std::string EditModel::DisplayText() const {
  if (masked()) return std::string(text_.size(), passwordChar_);
  return text_;
}

int EditModel::Width(std::string_view display, int from, int to) const {
  if (to <= from) return 0;
  return measure_(display.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

bool EditModel::Fits(std::string_view display) const { return measure_(display) <= fieldWidth_; }

int EditModel::XOf(int index) const {
  index = std::clamp(index, 0, static_cast<int>(text_.size()));
  const std::string display = DisplayText();
  return index >= firstVisible_ ? Width(display, firstVisible_, index) : -Width(display, index, firstVisible_);
}

int EditModel::CaretX() const { return XOf(caret_); }

EditInput EditModel::TypeChar(char c) {
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return EditInput::Ignored;
  if ((style_ & ES_READONLY) != 0) return EditInput::Ignored;
  if ((style_ & ES_UPPERCASE) != 0) c = UpperCp1252(c);
  if ((style_ & ES_LOWERCASE) != 0) c = LowerCp1252(c);
  const int selected = selEnd() - selStart();
  if (static_cast<int>(text_.size()) - selected + 1 > limit_) return EditInput::RefusedLimit;
  std::string after = text_;
  after.replace(static_cast<std::size_t>(selStart()), static_cast<std::size_t>(selected), 1, c);
  if ((style_ & ES_AUTOHSCROLL) == 0) {
    const std::string shown = masked() ? std::string(after.size(), passwordChar_) : after;
    if (!Fits(shown)) return EditInput::RefusedWidth;
  }
  const int at = selStart();
  text_ = std::move(after);
  caret_ = anchor_ = at + 1;
  modified_ = true;
  KeepCaretVisible();
  return EditInput::Inserted;
}

EditInput EditModel::ReplaceSel(std::string_view text) {
  if ((style_ & ES_READONLY) != 0) return EditInput::Ignored;
  const int start = selStart();
  const int room = std::max(0, limit_ - (static_cast<int>(text_.size()) - (selEnd() - start)));
  const bool cut = static_cast<int>(text.size()) > room;
  std::string piece(text.substr(0, cut ? static_cast<std::size_t>(room) : text.size()));
  for (char& c : piece) {
    if ((style_ & ES_UPPERCASE) != 0) c = UpperCp1252(c);
    if ((style_ & ES_LOWERCASE) != 0) c = LowerCp1252(c);
  }
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(selEnd() - start), piece);
  caret_ = anchor_ = start + static_cast<int>(piece.size());
  modified_ = true;
  KeepCaretVisible();
  return cut ? EditInput::RefusedLimit : EditInput::Inserted;
}

void EditModel::MoveCaret(int to, bool extend) {
  caret_ = std::clamp(to, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  KeepCaretVisible();
}

void EditModel::DeleteSelection() {
  const int start = selStart();
  text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(selEnd() - start));
  caret_ = anchor_ = start;
  modified_ = true;
}

bool EditModel::Key(EditKey key, bool shift) {
  const bool editable = (style_ & ES_READONLY) == 0;
  switch (key) {
    case EditKey::Left:
      // Without Shift a selection collapses to its start, as the platform does.
      if (!shift && hasSelection()) MoveCaret(selStart(), false);
      else MoveCaret(caret_ - 1, shift);
      return false;
    case EditKey::Right:
      if (!shift && hasSelection()) MoveCaret(selEnd(), false);
      else MoveCaret(caret_ + 1, shift);
      return false;
    case EditKey::WordLeft: MoveCaret(WordBoundary(caret_, -1), shift); return false;
    case EditKey::WordRight: MoveCaret(WordBoundary(caret_, +1), shift); return false;
    case EditKey::Home: MoveCaret(0, shift); return false;
    case EditKey::End: MoveCaret(static_cast<int>(text_.size()), shift); return false;
    case EditKey::Backspace:
    case EditKey::Delete:
      if (!editable) return false;
      if (hasSelection()) {
        DeleteSelection();
      } else if (key == EditKey::Backspace && caret_ > 0) {
        anchor_ = caret_ - 1;
        DeleteSelection();
      } else if (key == EditKey::Delete && caret_ < static_cast<int>(text_.size())) {
        anchor_ = caret_ + 1;
        DeleteSelection();
      } else {
        return false;
      }
      KeepCaretVisible();
      return true;
  }
  return false;
}

// The start of the previous word, or the start of the next one. A masked
// field is one word, so that Ctrl+arrows tell nothing of the password.
int EditModel::WordBoundary(int from, int direction) const {
  const int length = static_cast<int>(text_.size());
  if (masked()) return direction < 0 ? 0 : length;
  auto space = [this](int i) { return text_[static_cast<std::size_t>(i)] == ' '; };
  int i = from;
  if (direction < 0) {
    while (i > 0 && space(i - 1)) --i;
    while (i > 0 && !space(i - 1)) --i;
  } else {
    while (i < length && !space(i)) ++i;
    while (i < length && space(i)) ++i;
  }
  return i;
}

void EditModel::PointAt(int x, bool extend) {
  // The character boundary nearest to x.
  // Left of the field's edge reaches back one character at a time, as a
  // drag past the edge scrolls the text.
  const int length = static_cast<int>(text_.size());
  if (x < 0) {
    MoveCaret(firstVisible_ - 1, extend);
    return;
  }
  const std::string display = DisplayText();
  int best = firstVisible_;
  int bestDistance = x;
  for (int i = firstVisible_ + 1; i <= length; ++i) {
    const int distance = std::abs(Width(display, firstVisible_, i) - x);
    if (distance >= bestDistance) break;  // widths only grow from here
    best = i;
    bestDistance = distance;
  }
  MoveCaret(best, extend);
}

void EditModel::KeepCaretVisible() {
  const int length = static_cast<int>(text_.size());
  firstVisible_ = std::clamp(firstVisible_, 0, length);
  if ((style_ & ES_AUTOHSCROLL) == 0) {
    firstVisible_ = 0;
    return;
  }
  const std::string display = DisplayText();
  if (caret_ < firstVisible_) firstVisible_ = caret_;
  if (Width(display, firstVisible_, caret_) > fieldWidth_) {
    // The smallest first character that shows the caret; widths shrink as
    // the first character moves right, so a binary search finds it.
    int low = firstVisible_ + 1;
    int high = caret_;
    while (low < high) {
      const int mid = low + (high - low) / 2;
      if (Width(display, mid, caret_) > fieldWidth_) low = mid + 1;
      else high = mid;
    }
    firstVisible_ = low;
  }
  // After a deletion at the end, show as much of the text as fits.
  if (firstVisible_ > 0 && Width(display, firstVisible_ - 1, length) <= fieldWidth_) {
    int low = 0;
    int high = firstVisible_ - 1;
    while (low < high) {
      const int mid = low + (high - low) / 2;
      if (Width(display, mid, length) <= fieldWidth_) high = mid;
      else low = mid + 1;
    }
    firstVisible_ = low;
  }
}

}  // namespace platform::controls

/*
 * Keeps the text of a one-line field as UTF-8, with the caret, the selection's other end and the
 * first visible character as byte offsets into it. Program text is converted on its way in by
 * SetText and ReplaceSel, while typed characters come through TypeChar and keys through Key.
 * Offsets are moved to character boundaries before they are stored, so no character is split.
 * Edits, caret moves and a new field width end in KeepCaretVisible, which scrolls the field using
 * the width measure.
 */
#include "platform/controls/edit_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/controls/controls.h"

namespace platform::controls {

EditModel::EditModel(DWORD style) : style_(style) {
  // Without a measure every byte is one pixel wide; real fields set one.
  measure_ = [](std::string_view s) { return static_cast<int>(s.size()); };
}

char32_t EditModel::CharOfByte(char c) { return UnicodeFromCp1252(static_cast<std::uint8_t>(c)); }

// A negative width counts as 0. The scroll position is worked out again, because a narrower field
// may hide the caret and a wider one may show more text.
void EditModel::SetFieldWidth(int pixels) {
  fieldWidth_ = std::max(0, pixels);
  KeepCaretVisible();
}

// Starts afresh with the caret at 0 and the modified mark off. Neither the limit nor the case
// styles are applied here, so the text may be longer than limit_.
void EditModel::SetText(std::string_view text) {
  text_ = Utf8FromText(text);
  caret_ = anchor_ = 0;
  firstVisible_ = 0;
  modified_ = false;
}

void EditModel::SetLimit(int limit) { limit_ = limit <= 0 ? 0xFFFF : limit; }

// Dividing before multiplying keeps the product from overflowing an int; a limit too large for
// that gives the largest int instead.
int EditModel::CharacterLimitBytes() const {
  return limit_ > 0x7FFFFFFF / kMaxCharBytes ? 0x7FFFFFFF : limit_ * kMaxCharBytes;
}

// An offset that falls inside a character moves on to that character's end. This happens when
// inserted text joins with what follows it.
int EditModel::Boundary(int at) const {
  const auto start = static_cast<int>(CharacterStart(text_, static_cast<std::size_t>(at)));
  return start == at ? at : static_cast<int>(NextCharacter(text_, static_cast<std::size_t>(start)));
}

void EditModel::SetSel(int start, int end) {
  const int length = static_cast<int>(text_.size());
  auto place = [&](int at) {
    return static_cast<int>(CharacterStart(text_, static_cast<std::size_t>(std::clamp(at, 0, length))));
  };
  // A negative start drops the selection and leaves the caret where it is; the end is then not
  // looked at.
  if (start < 0) {
    anchor_ = caret_;
  } else {
    anchor_ = place(start);
    // The caret goes to the end given, even if that lies before the start: SetSel(5, 2) puts
    // anchor_ at 5 and caret_ at 2.
    caret_ = place(end < 0 ? length : end);
  }
  KeepCaretVisible();
}

void EditModel::SelectAll() { SetSel(0, static_cast<int>(text_.size())); }

std::string EditModel::DisplayText() const { return DisplaySlice(0, static_cast<int>(text_.size())); }

std::string EditModel::DisplaySlice(int from, int to) const {
  if (to <= from) return std::string();
  const std::string_view part =
      std::string_view(text_).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  // One mask character per character, not per byte, so the mask of an accented letter is no wider
  // than that of a plain one.
  if (masked()) return std::string(CharacterCount(part), passwordChar_);
  return std::string(part);
}

int EditModel::Width(int from, int to) const {
  if (to <= from) return 0;
  // Measures what the field shows, so a masked text is measured by its mask.
  return measure_(DisplaySlice(from, to));
}

// Caret positions indexed by byte offset from firstVisible_. An empty answer, as for a masked
// field, tells the callers to measure widths instead.
std::vector<int> EditModel::VisibleStops() const {
  if (!caretStops_ || masked()) return {};
  return caretStops_(std::string_view(text_).substr(static_cast<std::size_t>(firstVisible_)));
}

// With firstVisible_ at 4, index 6 reads stops[2]; index 1 lies left of the field and gives minus
// the width of bytes 1 to 4.
int EditModel::XOf(int index) const {
  index = std::clamp(index, 0, static_cast<int>(text_.size()));
  if (index >= firstVisible_) {
    const std::vector<int> stops = VisibleStops();
    const auto at = static_cast<std::size_t>(index - firstVisible_);
    if (at < stops.size()) return stops[at];
  }
  return index >= firstVisible_ ? Width(firstVisible_, index) : -Width(index, firstVisible_);
}

int EditModel::CaretX() const { return XOf(caret_); }

EditInput EditModel::TypeChar(char32_t c) {
  // A high surrogate is held for one call only: the next character either completes the pair or
  // drops it. 0xD83D followed by 0xDE00 becomes 0x1F600.
  const char32_t high = highSurrogate_;
  highSurrogate_ = 0;
  if (c >= 0xD800 && c <= 0xDBFF) {
    highSurrogate_ = c;
    return EditInput::Ignored;
  }
  if (c >= 0xDC00 && c <= 0xDFFF && high != 0) c = 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00);
  // Control characters and a surrogate left without its partner end here, before AppendUtf8 could
  // write them.
  if (c < 0x20 || c == 0x7F || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return EditInput::Ignored;
  if ((style_ & ES_READONLY) != 0) return EditInput::Ignored;
  if ((style_ & ES_UPPERCASE) != 0) c = UpperChar(c);
  if ((style_ & ES_LOWERCASE) != 0) c = LowerChar(c);
  std::string piece;
  AppendUtf8(piece, c);
  const int at = selStart();
  const int selected = selEnd() - at;
  // The result is built in a copy, so that a refusal below leaves the text, the caret and the
  // selection untouched.
  std::string after = text_;
  after.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(selected), piece);
  // A mark that joins the character before it takes no room of the limit.
  const std::size_t characters = CharacterCount(after);
  const std::size_t left =
      CharacterCount(text_) -
      CharacterCount(std::string_view(text_).substr(static_cast<std::size_t>(at), static_cast<std::size_t>(selected)));
  // No more characters than without the selection means the new one joined a neighbour. It may
  // then go in even when the text is already over the limit, as after SetText; the byte limit
  // still holds and keeps added marks from growing the text forever.
  const bool joined = characters <= left;
  if (static_cast<int>(after.size()) > CharacterLimitBytes() || (static_cast<int>(characters) > limit_ && !joined)) {
    return EditInput::RefusedLimit;
  }
  if ((style_ & ES_AUTOHSCROLL) == 0) {
    // Measured as shown, so a password is held to the width of its mask.
    const std::string shown = masked() ? std::string(CharacterCount(after), passwordChar_) : after;
    if (measure_(shown) > fieldWidth_) return EditInput::RefusedWidth;
  }
  text_ = std::move(after);
  // The new character may have joined the one after it; Boundary then puts the caret behind both.
  caret_ = anchor_ = Boundary(at + static_cast<int>(piece.size()));
  modified_ = true;
  KeepCaretVisible();
  return EditInput::Inserted;
}

// Puts in as much of the text as the limits allow and reports RefusedLimit if any was cut. An
// empty text deletes the selection. Unlike TypeChar it does not check the field's width.
EditInput EditModel::ReplaceSel(std::string_view text) {
  if ((style_ & ES_READONLY) != 0) return EditInput::Ignored;
  const int start = selStart();
  const std::string_view kept =
      std::string_view(text_).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(selEnd() - start));
  const int keptCharacters = static_cast<int>(CharacterCount(text_) - CharacterCount(kept));
  // The selected characters make room: with a limit of 10 and 8 characters, 3 of them selected, 5
  // may go in.
  const int room = std::max(0, limit_ - keptCharacters);
  const int roomBytes =
      std::max(0, CharacterLimitBytes() - (static_cast<int>(text_.size()) - static_cast<int>(kept.size())));
  std::string piece = Utf8FromText(text);
  const std::size_t whole = piece.size();
  piece.resize(CharacterPrefix(piece, static_cast<std::size_t>(room)));
  piece.resize(FitCharacters(piece, static_cast<std::size_t>(roomBytes)).size());
  // Decided before the case is changed, since upper or lower case can take a different number of
  // bytes and would look like a cut.
  const bool cut = piece.size() < whole;
  if ((style_ & ES_UPPERCASE) != 0) piece = UpperText(piece);
  if ((style_ & ES_LOWERCASE) != 0) piece = LowerText(piece);
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(selEnd() - start), piece);
  caret_ = anchor_ = Boundary(start + static_cast<int>(piece.size()));
  modified_ = true;
  KeepCaretVisible();
  return cut ? EditInput::RefusedLimit : EditInput::Inserted;
}

void EditModel::MoveCaret(int to, bool extend) {
  caret_ = static_cast<int>(
      CharacterStart(text_, static_cast<std::size_t>(std::clamp(to, 0, static_cast<int>(text_.size())))));
  if (!extend) anchor_ = caret_;
  KeepCaretVisible();
}

// Leaves the scrolling to the caller: Key calls KeepCaretVisible afterwards.
void EditModel::DeleteSelection() {
  const int start = selStart();
  text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(selEnd() - start));
  caret_ = anchor_ = start;
  modified_ = true;
}

// True only when the text changed; caret moves answer false, and so do deleting keys in a
// read-only field.
bool EditModel::Key(EditKey key, bool shift) {
  const bool editable = (style_ & ES_READONLY) == 0;
  const auto next = [this](int at) { return static_cast<int>(NextCharacter(text_, static_cast<std::size_t>(at))); };
  const auto previous = [this](int at) {
    return static_cast<int>(PreviousCharacter(text_, static_cast<std::size_t>(at)));
  };
  switch (key) {
    case EditKey::Left:
      // Without Shift a selection collapses to its start, as the platform does.
      if (!shift && hasSelection())
        MoveCaret(selStart(), false);
      else
        MoveCaret(previous(caret_), shift);
      return false;
    case EditKey::Right:
      if (!shift && hasSelection())
        MoveCaret(selEnd(), false);
      else
        MoveCaret(next(caret_), shift);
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
        // Selects the character before the caret so that DeleteSelection can remove it; Delete
        // does the same with the one after.
        anchor_ = previous(caret_);
        DeleteSelection();
      } else if (key == EditKey::Delete && caret_ < static_cast<int>(text_.size())) {
        anchor_ = next(caret_);
        DeleteSelection();
      } else {
        // Backspace at the start or Delete at the end: nothing changes, and the modified mark
        // stays as it was.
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
  // Only the space parts words. In "one two", going left from offset 5 stops at 4, and going right
  // from 1 skips "ne" and the space and also stops at 4.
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
  if (x < 0) {
    MoveCaret(static_cast<int>(PreviousCharacter(text_, static_cast<std::size_t>(firstVisible_))), extend);
    return;
  }
  int best = firstVisible_;
  // Used only when there is a stop for each byte offset and one for the end: five visible bytes
  // need six stops. Otherwise the widths are measured below.
  if (const std::vector<int> stops = VisibleStops(); stops.size() == text_.size() - firstVisible_ + 1) {
    // Caret stops go both ways in right-to-left text: the nearest of all.
    int bestDistance = std::abs(stops[0] - x);
    for (int i = firstVisible_; i < static_cast<int>(text_.size());) {
      i = static_cast<int>(NextCharacter(text_, static_cast<std::size_t>(i)));
      const int distance = std::abs(stops[static_cast<std::size_t>(i - firstVisible_)] - x);
      if (distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    MoveCaret(best, extend);
    return;
  }
  // The distance to the field's left edge, where the first visible character starts. With
  // characters 10 pixels wide and x at 14 the distances are 14, 4 and 6, so the caret goes behind
  // the first character.
  int bestDistance = x;
  for (int i = firstVisible_; i < static_cast<int>(text_.size());) {
    i = static_cast<int>(NextCharacter(text_, static_cast<std::size_t>(i)));
    const int distance = std::abs(Width(firstVisible_, i) - x);
    if (distance >= bestDistance) break;  // widths only grow from here
    best = i;
    bestDistance = distance;
  }
  MoveCaret(best, extend);
}

// Every character boundary of the text from `from` to `to`, both included.
namespace {
// The offsets come out in rising order, which the binary searches below rely on; `from` is in the
// list even when it equals `to`.
std::vector<int> BoundariesBetween(const std::string& text, int from, int to) {
  std::vector<int> out{from};
  while (out.back() < to) out.push_back(static_cast<int>(NextCharacter(text, static_cast<std::size_t>(out.back()))));
  return out;
}
}  // namespace

// Works in three steps: brings firstVisible_ back into the text, moves it so that the caret shows,
// then moves it left again if space is free at the right end. Call it after text_ and caret_ have
// their new values.
void EditModel::KeepCaretVisible() {
  const int length = static_cast<int>(text_.size());
  firstVisible_ =
      static_cast<int>(CharacterStart(text_, static_cast<std::size_t>(std::clamp(firstVisible_, 0, length))));
  if ((style_ & ES_AUTOHSCROLL) == 0) {
    firstVisible_ = 0;
    return;
  }
  if (caret_ < firstVisible_) firstVisible_ = caret_;
  if (Width(firstVisible_, caret_) > fieldWidth_) {
    // The smallest first character that shows the caret; widths shrink as
    // the first character moves right, so a binary search finds it.
    const std::vector<int> b = BoundariesBetween(text_, firstVisible_, caret_);
    // b[0] is known to be too wide, so the search starts at 1. The last entry is the caret itself,
    // with width 0, so there is an answer. With 10-pixel characters, a field of 35 and the caret
    // at 8, it finds 5.
    std::size_t low = 1;
    std::size_t high = b.size() - 1;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (Width(b[mid], caret_) > fieldWidth_)
        low = mid + 1;
      else
        high = mid;
    }
    firstVisible_ = b[low];
  }
  // After a deletion at the end, show as much of the text as fits.
  if (firstVisible_ > 0) {
    const int before = static_cast<int>(PreviousCharacter(text_, static_cast<std::size_t>(firstVisible_)));
    // If not even one more character fits, the field is already full and the search is spared.
    if (Width(before, length) <= fieldWidth_) {
      const std::vector<int> b = BoundariesBetween(text_, 0, before);
      // The last entry, `before`, is known to fit, so the search ends on one that does. With
      // 10-pixel characters, a field of 35, four characters left and firstVisible_ at 3, it finds
      // 1.
      std::size_t low = 0;
      std::size_t high = b.size() - 1;
      while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (Width(b[mid], length) <= fieldWidth_)
          high = mid;
        else
          low = mid + 1;
      }
      firstVisible_ = b[low];
    }
  }
}

}  // namespace platform::controls

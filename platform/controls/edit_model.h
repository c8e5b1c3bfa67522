// The state of a single-line edit field, without a window: its text
// (UTF-8), the text limit, the caret and selection, and the first visible
// character. Positions are byte offsets that stand between two characters
// as a person sees them (grapheme clusters); the limit counts those. Widths come from a measuring function, so the
// model needs no font; the window procedure turns its answers into
// EN_CHANGE / EN_MAXTEXT notifications, beeps and repaints.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/controls/controls.h"

namespace platform::controls {

// Width in pixels of a run of displayed characters, drawn as one line.
using MeasureText = std::function<int(std::string_view)>;
// The x of the caret before each byte of a text drawn as one line, and
// after it (GetTextCaretStops).
using CaretStopsOf = std::function<std::vector<int>(std::string_view)>;

// WordLeft / WordRight are Ctrl+Left / Ctrl+Right.
enum class EditKey { Left, Right, WordLeft, WordRight, Home, End, Backspace, Delete };

enum class EditInput {
  Inserted,
  RefusedLimit,  // the text limit is reached (EN_MAXTEXT)
  RefusedWidth,  // no ES_AUTOHSCROLL and the text would not fit (EN_MAXTEXT)
  Ignored,       // not a character an edit field takes
};

inline constexpr int kDefaultEditLimit = 30000;

class EditModel {
 public:
  explicit EditModel(DWORD style = 0);

  void SetMeasure(MeasureText measure) { measure_ = std::move(measure); }
  // Where the caret stands in the shown text, so that it stands where a
  // character is drawn in right-to-left text too; without it (and in a
  // masked field) the caret is at the width of the text before it.
  void SetCaretStops(CaretStopsOf stops) { caretStops_ = std::move(stops); }
  // The width available for text, inside the border and margins.
  void SetFieldWidth(int pixels);

  DWORD style() const { return style_; }
  const std::string& text() const { return text_; }
  // WM_SETTEXT: the whole text, caret at its start, no selection. The limit
  // only bounds what the user types, as on the platform. Stray bytes are
  // taken as their Windows-1252 characters.
  void SetText(std::string_view text);

  int limit() const { return limit_; }
  // EM_LIMITTEXT, in characters (and kMaxCharBytes times as many bytes);
  // 0 lifts the limit to the largest 16-bit size.
  void SetLimit(int limit);

  char passwordChar() const { return passwordChar_; }
  void SetPasswordChar(char c) { passwordChar_ = c; }
  bool masked() const { return (style_ & ES_PASSWORD) != 0 && passwordChar_ != 0; }

  bool modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }

  // The caret is where the user types; the anchor is the other end of the
  // selection (equal to the caret when nothing is selected).
  int caret() const { return caret_; }
  int anchor() const { return anchor_; }
  int selStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int selEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool hasSelection() const { return caret_ != anchor_; }
  // EM_SETSEL: anchor at `start`, caret at `end`, both clamped to the text
  // (and to the start of the character they fall in); a negative `start`
  // removes the selection and leaves the caret.
  void SetSel(int start, int end);
  void SelectAll();

  // A typed character; replaces the selection. A mark that joins the
  // character before it adds nothing to the count of the limit. A character
  // beyond U+FFFF may come as its two UTF-16 surrogates, one after the other
  // (Ignored for the first).
  EditInput TypeChar(char32_t c);
  // A byte typed: its Windows-1252 character.
  EditInput TypeChar(char c) { return TypeChar(CharOfByte(c)); }
  // EM_REPLACESEL: `text` in place of the selection, cut short where the
  // limit is reached (RefusedLimit then, Inserted when all of it went in).
  EditInput ReplaceSel(std::string_view text);
  // A navigation or deletion key; true when the text changed.
  bool Key(EditKey key, bool shift);
  // A click (or a drag with `extend`) at `x` pixels from the text origin.
  void PointAt(int x, bool extend);

  // What the field shows: the text, or a password character for each of its characters.
  std::string DisplayText() const;
  // What the field shows of the text between positions `from` and `to`.
  std::string DisplaySlice(int from, int to) const;
  int firstVisible() const { return firstVisible_; }
  // Pixels from the text origin (left edge of the field) to the caret.
  int CaretX() const;
  // Pixels from the text origin to the display position `index`.
  int XOf(int index) const;

 private:
  static char32_t CharOfByte(char c);
  // The caret stops of the text from the first visible position on; none
  // without a way to find them.
  std::vector<int> VisibleStops() const;
  // Width of what the field shows between the positions `from` and `to`.
  int Width(int from, int to) const;
  int CharacterLimitBytes() const;
  // `at` moved forward to the end of the character it falls in.
  int Boundary(int at) const;
  void MoveCaret(int to, bool extend);
  int WordBoundary(int from, int direction) const;
  void DeleteSelection();
  void KeepCaretVisible();

  DWORD style_;
  std::string text_;
  int limit_ = kDefaultEditLimit;
  char passwordChar_ = '*';
  bool modified_ = false;
  int caret_ = 0;
  int anchor_ = 0;
  int firstVisible_ = 0;
  char32_t highSurrogate_ = 0;  // the first half of a character typed in UTF-16
  int fieldWidth_ = 0x7FFF;
  MeasureText measure_;
  CaretStopsOf caretStops_;
};

}  // namespace platform::controls

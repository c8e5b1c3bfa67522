#include "platform/controls/edit_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls.h"

namespace {

using platform::controls::EditInput;
using platform::controls::EditKey;
using platform::controls::EditModel;

// Every character 5 pixels wide, except 'W' at 9: enough to see widths matter.
int Measure(std::string_view s) {
  int w = 0;
  for (char c : s) w += c == 'W' ? 9 : 5;
  return w;
}

EditModel Field(DWORD style, int width = 50) {
  EditModel m(style);
  m.SetMeasure(Measure);
  m.SetFieldWidth(width);
  return m;
}

void Type(EditModel& m, std::string_view s) {
  for (char c : s) m.TypeChar(c);
}

TEST(EditModel, TypingReplacesSelectionAndMovesCaret) {
  EditModel m = Field(ES_AUTOHSCROLL);
  Type(m, "hello");
  EXPECT_EQ(m.text(), "hello");
  EXPECT_EQ(m.caret(), 5);
  EXPECT_TRUE(m.modified());
  m.SetSel(1, 4);
  EXPECT_EQ(m.TypeChar('X'), EditInput::Inserted);
  EXPECT_EQ(m.text(), "hXo");
  EXPECT_EQ(m.caret(), 2);
  EXPECT_FALSE(m.hasSelection());
  EXPECT_EQ(m.TypeChar('\t'), EditInput::Ignored);
  EXPECT_EQ(m.TypeChar('\b'), EditInput::Ignored);
  EXPECT_EQ(m.text(), "hXo");
}

TEST(EditModel, LimitRefusesTypingButNotReplacingASelection) {
  EditModel m = Field(ES_AUTOHSCROLL);
  EXPECT_EQ(m.limit(), 30000);
  m.SetLimit(3);
  Type(m, "abc");
  EXPECT_EQ(m.TypeChar('d'), EditInput::RefusedLimit);
  EXPECT_EQ(m.text(), "abc");
  m.SetSel(0, 1);
  EXPECT_EQ(m.TypeChar('Z'), EditInput::Inserted);
  EXPECT_EQ(m.text(), "Zbc");
  // WM_SETTEXT is not bound by the limit.
  m.SetText("longer than three");
  EXPECT_EQ(m.text(), "longer than three");
  m.SetLimit(0);
  EXPECT_EQ(m.limit(), 0xFFFF);
}

TEST(EditModel, WithoutAutoScrollTextMustFitTheField) {
  EditModel m = Field(ES_LEFT, 20);  // four 5-pixel characters
  Type(m, "abcd");
  EXPECT_EQ(m.TypeChar('e'), EditInput::RefusedWidth);
  EXPECT_EQ(m.text(), "abcd");
  EXPECT_EQ(m.firstVisible(), 0);
  m.SetSel(0, 1);
  EXPECT_EQ(m.TypeChar('W'), EditInput::RefusedWidth);  // 9 + 15 > 20
  EXPECT_EQ(m.TypeChar('x'), EditInput::Inserted);
}

TEST(EditModel, AutoScrollKeepsCaretVisible) {
  EditModel m = Field(ES_AUTOHSCROLL, 20);
  Type(m, "abcdefgh");
  EXPECT_EQ(m.text(), "abcdefgh");
  EXPECT_EQ(m.firstVisible(), 4);
  EXPECT_EQ(m.CaretX(), 20);
  m.Key(EditKey::Home, false);
  EXPECT_EQ(m.firstVisible(), 0);
  EXPECT_EQ(m.CaretX(), 0);
  m.Key(EditKey::End, false);
  EXPECT_LE(m.CaretX(), 20);
  EXPECT_GE(m.CaretX(), 0);
  // Deleting from the end pulls the text back into view.
  for (int i = 0; i < 5; ++i) m.Key(EditKey::Backspace, false);
  EXPECT_EQ(m.text(), "abc");
  EXPECT_EQ(m.firstVisible(), 0);
}

TEST(EditModel, ShiftArrowsSelectAndPlainArrowsCollapse) {
  EditModel m = Field(ES_AUTOHSCROLL);
  Type(m, "abcdef");
  m.Key(EditKey::Left, true);
  m.Key(EditKey::Left, true);
  EXPECT_EQ(m.selStart(), 4);
  EXPECT_EQ(m.selEnd(), 6);
  EXPECT_EQ(m.anchor(), 6);
  m.Key(EditKey::Home, true);
  EXPECT_EQ(m.selStart(), 0);
  EXPECT_EQ(m.selEnd(), 6);
  m.Key(EditKey::Right, false);  // collapses to the selection's end
  EXPECT_EQ(m.caret(), 6);
  EXPECT_FALSE(m.hasSelection());
  m.SetSel(2, 4);
  m.Key(EditKey::Left, false);
  EXPECT_EQ(m.caret(), 2);
  m.Key(EditKey::Left, false);
  EXPECT_EQ(m.caret(), 1);
  m.Key(EditKey::Home, false);
  m.Key(EditKey::Left, false);
  EXPECT_EQ(m.caret(), 0);
}

TEST(EditModel, WordMovesStopAtWordStartsButNotInsideAPassword) {
  EditModel m = Field(ES_AUTOHSCROLL, 500);
  m.SetText("one two  three");
  m.Key(EditKey::WordRight, false);
  EXPECT_EQ(m.caret(), 4);
  m.Key(EditKey::WordRight, true);
  EXPECT_EQ(m.caret(), 9);
  EXPECT_EQ(m.anchor(), 4);
  m.Key(EditKey::End, false);
  m.Key(EditKey::WordLeft, false);
  EXPECT_EQ(m.caret(), 9);
  m.Key(EditKey::WordLeft, false);
  EXPECT_EQ(m.caret(), 4);
  EditModel p = Field(ES_PASSWORD | ES_AUTOHSCROLL, 500);
  p.SetText("my secret");
  p.Key(EditKey::WordRight, false);
  EXPECT_EQ(p.caret(), 9);
  p.Key(EditKey::WordLeft, false);
  EXPECT_EQ(p.caret(), 0);
}

TEST(EditModel, BackspaceAndDelete) {
  struct Case {
    int selStart, selEnd;
    EditKey key;
    const char* after;
    int caret;
    bool changed;
  };
  const Case cases[] = {
      {3, 3, EditKey::Backspace, "abdef", 2, true},   {3, 3, EditKey::Delete, "abcef", 3, true},
      {0, 0, EditKey::Backspace, "abcdef", 0, false}, {6, 6, EditKey::Delete, "abcdef", 6, false},
      {1, 4, EditKey::Backspace, "aef", 1, true},     {4, 1, EditKey::Delete, "aef", 1, true},
  };
  for (const Case& c : cases) {
    EditModel m = Field(ES_AUTOHSCROLL);
    m.SetText("abcdef");
    m.SetSel(c.selStart, c.selEnd);
    EXPECT_EQ(m.Key(c.key, false), c.changed) << c.after;
    EXPECT_EQ(m.text(), c.after);
    EXPECT_EQ(m.caret(), c.caret) << c.after;
    EXPECT_FALSE(m.hasSelection());
  }
}

TEST(EditModel, SetSelClampsAndSelectAll) {
  EditModel m = Field(ES_AUTOHSCROLL);
  m.SetText("abc");
  m.SetSel(0, 0x7FFF);
  EXPECT_EQ(m.selStart(), 0);
  EXPECT_EQ(m.selEnd(), 3);
  m.SetSel(-1, 0);
  EXPECT_FALSE(m.hasSelection());
  m.SetSel(2, 1);
  EXPECT_EQ(m.anchor(), 2);
  EXPECT_EQ(m.caret(), 1);
  m.SelectAll();
  EXPECT_EQ(m.selStart(), 0);
  EXPECT_EQ(m.selEnd(), 3);
}

TEST(EditModel, PasswordMasksDisplayAndMeasuresTheMask) {
  EditModel m = Field(ES_PASSWORD, 20);  // no auto-scroll: four masks fit
  Type(m, "WWWW");                       // 'W' is wider, but the field measures '*'
  EXPECT_EQ(m.text(), "WWWW");
  EXPECT_EQ(m.DisplayText(), "****");
  EXPECT_EQ(m.CaretX(), 20);
  EXPECT_EQ(m.TypeChar('W'), EditInput::RefusedWidth);
  m.SetPasswordChar('#');
  EXPECT_EQ(m.DisplayText(), "####");
}

TEST(EditModel, CaseStylesConvertWindows1252) {
  EditModel up = Field(ES_UPPERCASE | ES_AUTOHSCROLL);
  Type(up,
       "a\xE9\xFF"
       "1");
  EXPECT_EQ(up.text(),
            "A\xC3\x89\xC5\xB8"
            "1");  // the field holds UTF-8
  EditModel low = Field(ES_LOWERCASE | ES_AUTOHSCROLL);
  Type(low, "A\xC9\xD7");
  EXPECT_EQ(low.text(), "a\xC3\xA9\xC3\x97");
}

TEST(EditModel, ClickPutsCaretAtNearestBoundary) {
  EditModel m = Field(ES_AUTOHSCROLL, 100);
  m.SetText("abcd");
  m.PointAt(7, false);  // nearer 5 than 10
  EXPECT_EQ(m.caret(), 1);
  m.PointAt(8, true);
  EXPECT_EQ(m.anchor(), 1);
  EXPECT_EQ(m.caret(), 2);
  m.PointAt(500, false);
  EXPECT_EQ(m.caret(), 4);
}

TEST(EditModel, LongTextScrollsWithoutMeasuringEverything) {
  // A limit-sized text must not cost a measure per character per key.
  int calls = 0;
  EditModel m(ES_AUTOHSCROLL);
  m.SetMeasure([&calls](std::string_view s) {
    ++calls;
    return static_cast<int>(s.size()) * 5;
  });
  m.SetFieldWidth(100);
  m.SetText(std::string(30000, 'x'));
  calls = 0;
  m.Key(EditKey::End, false);
  EXPECT_EQ(m.firstVisible(), 30000 - 20);
  EXPECT_LT(calls, 100);
}

}  // namespace

// Characters as a person sees them: e and an accent, a family of three
// joined by ZWJ, a flag of two regional indicators.
const std::string kAccented = "e\xCC\x81";
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kFlag = "\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1";

void TypeUtf8(EditModel& m, std::u32string_view s) {
  for (char32_t c : s) m.TypeChar(c);
}

TEST(EditModel, CaretSelectionAndDeletionMoveByWholeCharacters) {
  EditModel m = Field(ES_AUTOHSCROLL, 500);
  const std::string text = "a" + kAccented + kFamily + kFlag + "z";
  m.SetText(text);
  // Right stops only between characters, and Left comes back the same way.
  const std::vector<int> stops = {0, 1, 4, 22, 30, 31};
  std::vector<int> right{m.caret()};
  for (int i = 0; i < 5; ++i) {
    m.Key(EditKey::Right, false);
    right.push_back(m.caret());
  }
  EXPECT_EQ(right, stops);
  std::vector<int> left{m.caret()};
  for (int i = 0; i < 5; ++i) {
    m.Key(EditKey::Left, false);
    left.push_back(m.caret());
  }
  EXPECT_EQ(std::vector<int>(left.rbegin(), left.rend()), stops);
  // Shift+Right from the accent selects the whole family, never a part of it.
  m.SetSel(4, 4);
  m.Key(EditKey::Right, true);
  EXPECT_EQ(m.selStart(), 4);
  EXPECT_EQ(m.selEnd(), 22);
  // A position inside a character is taken back to its start.
  m.SetSel(10, 25);
  EXPECT_EQ(m.anchor(), 4);
  EXPECT_EQ(m.caret(), 22);
  // Backspace at the end takes the z, then the flag whole, then the family whole.
  m.Key(EditKey::End, false);
  m.Key(EditKey::Backspace, false);
  m.Key(EditKey::Backspace, false);
  EXPECT_EQ(m.text(), "a" + kAccented + kFamily);
  m.Key(EditKey::Backspace, false);
  EXPECT_EQ(m.text(), "a" + kAccented);
  // Delete at the start takes the a, then e with its accent.
  m.Key(EditKey::Home, false);
  m.Key(EditKey::Delete, false);
  m.Key(EditKey::Delete, false);
  EXPECT_EQ(m.text(), "");
}

TEST(EditModel, TheLimitCountsCharactersAsAPersonSeesThem) {
  EditModel m = Field(ES_AUTOHSCROLL, 500);
  m.SetLimit(3);
  TypeUtf8(m, U"ab\U0001F1F5");
  // The second regional indicator joins the first: one flag, still 3.
  EXPECT_EQ(m.TypeChar(U'\U0001F1F1'), EditInput::Inserted);
  EXPECT_EQ(m.text(), "ab" + kFlag);
  EXPECT_EQ(m.TypeChar(U'c'), EditInput::RefusedLimit);
  // An accent joins the letter before it.
  m.SetText("abe");
  m.SetSel(3, 3);
  EXPECT_EQ(m.TypeChar(U'\u0301'), EditInput::Inserted);
  EXPECT_EQ(m.text(), "ab" + kAccented);
  // Pasted text is cut after the characters that fit, never inside one.
  m.SetText("");
  EXPECT_EQ(m.ReplaceSel("x" + kFamily + kFlag + "y"), EditInput::RefusedLimit);
  EXPECT_EQ(m.text(), "x" + kFamily + kFlag);
}

TEST(EditModel, APasswordShowsOneMaskForEachCharacter) {
  EditModel m = Field(ES_PASSWORD | ES_AUTOHSCROLL, 500);
  TypeUtf8(m, U"\u043F\u0430\u0440\u043E\u043B\u044C\U0001F1F5\U0001F1F1");  // пароль and a flag
  EXPECT_EQ(m.DisplayText(), "*******");
  EXPECT_EQ(m.CaretX(), 35);
}

TEST(EditModel, CaseStylesFollowUnicodeBeyondWindows1252) {
  EditModel up = Field(ES_UPPERCASE | ES_AUTOHSCROLL, 500);
  TypeUtf8(up, U"\u0436\u0119\u03C3");  // жęσ
  EXPECT_EQ(up.text(), "\xD0\x96\xC4\x98\xCE\xA3");
  EditModel low = Field(ES_LOWERCASE | ES_AUTOHSCROLL, 500);
  low.ReplaceSel("\xD0\x96\xC4\x98");
  EXPECT_EQ(low.text(), "\xD0\xB6\xC4\x99");
}

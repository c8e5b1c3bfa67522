/*
 * Exercises the list box model directly, without messages: sorted and unsorted insertion,
 * selection, scrolling, keys, clicks and text search. The selection and the top index are state
 * that insertions, deletions and moves must keep in step with the items. Failures come back as
 * LB_ERR from the index calls and as false from the input calls, where false also means that
 * nothing changed.
 */
#include "platform/controls/list_box_model.h"

#include <gtest/gtest.h>

#include "platform/controls/controls.h"

namespace {

using platform::controls::ListBoxModel;
using platform::controls::ListKey;

// Copies the items in index order, so a whole list can be compared in one expectation.
std::vector<std::string> Items(const ListBoxModel& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.count(); ++i) out.push_back(m.text(i));
  return out;
}

TEST(ListBoxModel, SortedInsertionIgnoresCaseAndPutsEqualsAfter) {
  ListBoxModel m(true);
  EXPECT_EQ(m.Add("banana"), 0);
  EXPECT_EQ(m.Add("Apple"), 0);
  EXPECT_EQ(m.Add("cherry"), 2);
  EXPECT_EQ(m.Add("APPLE"), 1);      // after the equal "Apple"
  // Letters compare as upper case: '_' is 0x5F, above 'Z' at 0x5A. Folding to lower case would put
  // it before the letters.
  EXPECT_EQ(m.Add("_under"), 4);     // '_' sorts after the upper-case letters
  EXPECT_EQ(m.Add("\xE9t\xE9"), 5);  // accented letters after ASCII
  EXPECT_EQ(Items(m), (std::vector<std::string>{"Apple", "APPLE", "banana", "cherry", "_under", "\xE9t\xE9"}));
}

TEST(ListBoxModel, UnsortedAddAppendsAndInsertKeepsPosition) {
  ListBoxModel m(false);
  m.Add("b");
  m.Add("a");
  EXPECT_EQ(m.Insert(1, "c"), 1);
  EXPECT_EQ(m.Insert(-1, "z"), 3);
  // Index 9 is past the end of a four-item list, so the text is refused, not appended.
  EXPECT_EQ(m.Insert(9, "bad"), LB_ERR);
  EXPECT_EQ(Items(m), (std::vector<std::string>{"b", "c", "a", "z"}));
  EXPECT_EQ(m.TextLength(0), 1);
  EXPECT_EQ(m.TextLength(4), LB_ERR);
  EXPECT_EQ(m.text(-1), "");
}

TEST(ListBoxModel, SelectionFollowsItsItemThroughInsertAndDelete) {
  ListBoxModel m(false);
  for (const char* s : {"a", "b", "c", "d"}) m.Add(s);
  EXPECT_EQ(m.SetCurSel(2), 2);
  // An insertion before the selected item moves the selection from 2 to 3, so it still names "c".
  m.Insert(0, "first");
  EXPECT_EQ(m.curSel(), 3);
  EXPECT_EQ(m.Delete(0), 4);
  EXPECT_EQ(m.curSel(), 2);
  EXPECT_EQ(m.Delete(2), 3);  // the selected one goes: no selection
  EXPECT_EQ(m.curSel(), -1);
  EXPECT_EQ(m.Delete(7), LB_ERR);
  EXPECT_EQ(m.SetCurSel(1), 1);
  // Clearing the selection succeeds, yet returns LB_ERR just as a bad index does; callers cannot
  // tell the two apart by the result.
  EXPECT_EQ(m.SetCurSel(-1), LB_ERR);
  EXPECT_EQ(m.curSel(), -1);
  EXPECT_EQ(m.SetCurSel(3), LB_ERR);
  m.Reset();
  EXPECT_EQ(m.count(), 0);
  EXPECT_EQ(m.curSel(), -1);
  EXPECT_EQ(m.topIndex(), 0);
}

TEST(ListBoxModel, KeyboardMovesAndKeepsSelectionVisible) {
  ListBoxModel m(false);
  for (int i = 0; i < 10; ++i) m.Add(std::string(1, static_cast<char>('a' + i)));
  m.SetVisibleRows(3);
  struct Step {
    ListKey key;
    int sel;
    int top;
    bool changed;
  };
  // The steps run on one list, each starting where the last ended. With nothing selected, Down
  // picks item 0. A page moves by one row less than the three visible, so 1 goes to 3, and the top
  // moves just far enough to show it: 3 - 2 = 1.
  const Step steps[] = {
      {ListKey::Down, 0, 0, true},     {ListKey::Up, 0, 0, false},      {ListKey::Down, 1, 0, true},
      {ListKey::PageDown, 3, 1, true}, {ListKey::PageDown, 5, 3, true}, {ListKey::End, 9, 7, true},
      {ListKey::Down, 9, 7, false},    {ListKey::PageUp, 7, 7, true},   {ListKey::PageUp, 5, 5, true},
      {ListKey::Home, 0, 0, true},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(m.Key(s.key), s.changed) << s.sel;
    EXPECT_EQ(m.curSel(), s.sel);
    EXPECT_EQ(m.topIndex(), s.top) << s.sel;
  }
  ListBoxModel empty;
  EXPECT_FALSE(empty.Key(ListKey::Down));
  EXPECT_EQ(empty.curSel(), -1);
}

TEST(ListBoxModel, TopIndexIsBoundedByTheLastFullPage) {
  ListBoxModel m(false);
  for (int i = 0; i < 5; ++i) m.Add("x");
  m.SetVisibleRows(3);
  EXPECT_EQ(m.SetTopIndex(4), LB_OKAY);
  // Five items in three rows allow a top of at most 5 - 3 = 2, so 4 is accepted but clamped.
  EXPECT_EQ(m.topIndex(), 2);
  EXPECT_EQ(m.SetTopIndex(5), LB_ERR);
  m.Delete(4);
  m.Delete(3);
  // Three items now fill the three rows, so the largest top is 0 and the deletions must pull it
  // back.
  EXPECT_EQ(m.topIndex(), 0);
}

TEST(ListBoxModel, ClicksAndTypedCharacters) {
  ListBoxModel m(true);
  for (const char* s : {"delta", "alpha", "bravo", "beta", "charlie"}) m.Add(s);
  m.SetVisibleRows(2);
  m.SetTopIndex(1);
  // Rows count from the top index: top 1 plus row 1 is item 2 of alpha, beta, bravo, charlie,
  // delta.
  EXPECT_TRUE(m.ClickRow(1));
  EXPECT_EQ(m.curSel(), 2);  // "bravo"
  EXPECT_FALSE(m.ClickRow(1));
  EXPECT_FALSE(m.ClickRow(7));
  EXPECT_EQ(m.curSel(), 2);
  EXPECT_TRUE(m.TypeChar('B'));  // the next 'b' after "bravo" wraps to "beta"
  EXPECT_EQ(m.text(m.curSel()), "beta");
  EXPECT_TRUE(m.TypeChar('d'));
  EXPECT_EQ(m.text(m.curSel()), "delta");
  // No item starts with z, so the selection stays where it was.
  EXPECT_FALSE(m.TypeChar('z'));
  EXPECT_EQ(m.FindString(-1, "CH"), 3);
  EXPECT_EQ(m.FindString(3, "ch"), 3);  // wraps round to itself
  EXPECT_EQ(m.FindStringExact(-1, "BETA"), 1);
  EXPECT_EQ(m.FindStringExact(-1, "bet"), LB_ERR);
}

}  // namespace

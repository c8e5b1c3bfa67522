/*
 * Drives the list box, edit and button models through numbered messages with packed WPARAM and
 * LPARAM values, the way a window procedure would. A ControlReply carries the result along with
 * flags for whether the message was handled, whether a repaint is due and whether the text limit
 * was hit. Messages are sent in sequence to one model per control, so most expectations depend on
 * the state left by the lines before them.
 */
#include "platform/controls/control_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/controls/controls.h"

namespace {

using namespace platform::controls;

// The pointer travels as an integer, so the string must outlive the call; literals and local
// buffers both do here.
LPARAM Text(const char* s) { return reinterpret_cast<LPARAM>(s); }
constexpr WPARAM kMinusOne = 0xFFFF;

TEST(ControlMessages, ListBoxMessagesAsTheSaverSendsThem) {
  ListBoxModel m(true);
  EXPECT_EQ(ListBoxMessage(m, LB_ADDSTRING, 0, Text("Zulu")).result, 0);
  EXPECT_EQ(ListBoxMessage(m, LB_ADDSTRING, 0, Text("alpha")).result, 0);
  // Sorting ignores case: Mike lands between alpha and Zulu, although by raw bytes it would come
  // before alpha.
  EXPECT_EQ(ListBoxMessage(m, LB_ADDSTRING, 0, Text("Mike")).result, 1);
  EXPECT_EQ(ListBoxMessage(m, LB_GETCOUNT, 0, 0).result, 3);
  EXPECT_EQ(ListBoxMessage(m, LB_GETCURSEL, 0, 0).result, LB_ERR);
  EXPECT_EQ(ListBoxMessage(m, LB_SETCURSEL, 2, 0).result, 2);
  EXPECT_EQ(ListBoxMessage(m, LB_GETSEL, 2, 0).result, 1);
  EXPECT_EQ(ListBoxMessage(m, LB_GETSEL, 1, 0).result, 0);
  EXPECT_EQ(ListBoxMessage(m, LB_GETTEXTLEN, 2, 0).result, 4);
  // Exactly four letters and a terminator fit. The x filling shows that the terminator is really
  // written, since the string comparison would otherwise run past the end.
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(ListBoxMessage(m, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)).result, 4);
  EXPECT_STREQ(buffer, "Zulu");
  // Index 3 is one past the last item, so the call fails and leaves nothing to compare.
  EXPECT_EQ(ListBoxMessage(m, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)).result, LB_ERR);
  EXPECT_EQ(ListBoxMessage(m, LB_GETTEXTLEN, kMinusOne, 0).result, LB_ERR);
  // The search begins after the given index, so -1 starts it at the top. A prefix is enough, in
  // either case.
  EXPECT_EQ(ListBoxMessage(m, LB_FINDSTRING, kMinusOne, Text("m")).result, 1);
  EXPECT_EQ(ListBoxMessage(m, LB_SELECTSTRING, kMinusOne, Text("AL")).result, 0);
  EXPECT_EQ(m.curSel(), 0);
  // Insertion at -1 appends even though the list is sorted; the sort order applies to
  // LB_ADDSTRING.
  EXPECT_EQ(ListBoxMessage(m, LB_INSERTSTRING, kMinusOne, Text("last")).result, 3);
  // The result is the number of items left, 3 of 4. The deleted item was also the selected one.
  EXPECT_EQ(ListBoxMessage(m, LB_DELETESTRING, 0, 0).result, 3);
  EXPECT_EQ(ListBoxMessage(m, LB_DELETESTRING, 7, 0).result, LB_ERR);
  EXPECT_EQ(ListBoxMessage(m, LB_SETCURSEL, kMinusOne, 0).result, LB_ERR);
  EXPECT_EQ(m.curSel(), -1);
  EXPECT_TRUE(ListBoxMessage(m, LB_RESETCONTENT, 0, 0).repaint);
  EXPECT_EQ(m.count(), 0);
  EXPECT_FALSE(ListBoxMessage(m, EM_LIMITTEXT + 100, 0, 0).handled);
}

// Indices are 16 bits with 0xFFFF for -1: a list reaches 65,535 items, each
// of them by its index, and refuses one more as a full list does.
TEST(ControlMessages, AListOfSixtyFiveThousandItemsIsReachedWhole) {
  ListBoxModel m(true);
  for (int i = 0; i < kMostListItems; ++i) {
    char text[8];
    // Zero padding makes text order equal number order, so item i lands at index i. Without it
    // "10" would sort before "9" and the assertion would fail.
    std::snprintf(text, sizeof text, "%05d", i);
    ASSERT_EQ(ListBoxMessage(m, LB_ADDSTRING, 0, Text(text)).result, i);
  }
  const ControlReply refused = ListBoxMessage(m, LB_ADDSTRING, 0, Text("00000"));
  EXPECT_EQ(refused.result, LB_ERRSPACE);
  EXPECT_FALSE(refused.repaint);
  EXPECT_EQ(ListBoxMessage(m, LB_INSERTSTRING, kMinusOne, Text("x")).result, LB_ERRSPACE);
  EXPECT_EQ(ListBoxMessage(m, LB_GETCOUNT, 0, 0).result, 65535);
  // 32767 and 32768 lie on either side of the 16-bit sign change, so an index read as signed would
  // fail from 32768 on. 65534 is the last valid index.
  for (int i : {32767, 32768, 40000, 65534}) {
    char buffer[8] = {};
    EXPECT_EQ(ListBoxMessage(m, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer)).result, 5);
    EXPECT_EQ(std::atoi(buffer), i);
    EXPECT_EQ(ListBoxMessage(m, LB_SETCURSEL, static_cast<WPARAM>(i), 0).result, i);
  }
  EXPECT_EQ(ListBoxMessage(m, LB_FINDSTRINGEXACT, kMinusOne, Text("50000")).result, 50000);
  // Deleting one item from the full list returns the 65534 left and makes room, so the append that
  // follows succeeds at that same index.
  EXPECT_EQ(ListBoxMessage(m, LB_DELETESTRING, 65534, 0).result, 65534);
  EXPECT_EQ(ListBoxMessage(m, LB_INSERTSTRING, kMinusOne, Text("last")).result, 65534);
}

TEST(ControlMessages, EditSelectionLimitAndReplace) {
  EditModel m(ES_AUTOHSCROLL);
  m.SetText("password");
  EXPECT_TRUE(EditMessage(m, EM_SETSEL, 0, MAKELONG(0, 0xFFFF)).handled);  // 0, -1: all
  // The start is in the low word and the end in the high word; the -1 end has become the text
  // length, 8.
  EXPECT_EQ(EditMessage(m, EM_GETSEL, 0, 0).result, MAKELONG(0, 8));
  EditMessage(m, EM_SETSEL, 0, MAKELONG(0xFFFF, 0));  // -1: no selection
  EXPECT_FALSE(m.hasSelection());
  EditMessage(m, EM_SETSEL, 0, MAKELONG(2, 4));
  EXPECT_EQ(EditMessage(m, EM_GETSEL, 0, 0).result, MAKELONG(2, 4));

  EditMessage(m, EM_LIMITTEXT, 10, 0);
  EXPECT_EQ(m.limit(), 10);
  // Removing the selected "ss" leaves 6 characters, so a limit of 10 has room for 4. XYZW goes in,
  // V is dropped and reported through notifyMaxText, and the caret ends at 2 + 4 = 6.
  const ControlReply r = EditMessage(m, EM_REPLACESEL, 0, Text("XYZWV"));
  EXPECT_TRUE(r.notifyMaxText);
  EXPECT_EQ(m.text(), "paXYZWword");
  EXPECT_EQ(m.caret(), 6);
  EXPECT_EQ(EditMessage(m, EM_GETMODIFY, 0, 0).result, 1);
  EditMessage(m, EM_SETMODIFY, 0, 0);
  EXPECT_EQ(EditMessage(m, EM_GETMODIFY, 0, 0).result, 0);
  EXPECT_EQ(EditMessage(m, EM_LINELENGTH, 0, 0).result, 10);
  EXPECT_EQ(EditMessage(m, EM_GETPASSWORDCHAR, 0, 0).result, '*');
  EditMessage(m, EM_SETPASSWORDCHAR, '#', 0);
  EXPECT_EQ(m.passwordChar(), '#');
}

TEST(ControlMessages, ButtonCheckStateAndStyle) {
  ButtonState s{.kind = ButtonKind::AutoCheckBox};
  EXPECT_TRUE(ButtonMessage(s, BM_SETCHECK, 1, 0).repaint);
  // Setting the value it already has changes nothing on screen, so no repaint is asked for.
  EXPECT_FALSE(ButtonMessage(s, BM_SETCHECK, 1, 0).repaint);
  EXPECT_EQ(ButtonMessage(s, BM_GETCHECK, 0, 0).result, 1);
  ButtonMessage(s, BM_SETSTATE, 1, 0);
  EXPECT_EQ(ButtonMessage(s, BM_GETSTATE, 0, 0).result, 1 | 4);
  ButtonState push{ButtonKind::Push};
  // The new style replaces the kind in place; the 1 in LPARAM asks for a redraw.
  EXPECT_TRUE(ButtonMessage(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1).repaint);
  EXPECT_EQ(push.kind, ButtonKind::DefaultPush);
  EXPECT_FALSE(ButtonMessage(push, LB_ADDSTRING + 50, 0, 0).handled);
}

}  // namespace

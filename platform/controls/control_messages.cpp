/*
 * Turns the control messages into calls on the button, edit and list box models and packs the
 * outcome into a ControlReply. Each function is one switch that unpacks wParam and lParam, calls
 * the model and says whether a repaint is due; a message without a case comes back unhandled.
 * Nothing is stored here: the state stays in the model passed in. Combo box list messages are
 * first translated to their list box numbers and then take the same path as a list box's own.
 */
#include "platform/controls/control_messages.h"

#include <cstring>
#include <string_view>

#include "platform/controls/controls.h"

namespace platform::controls {

namespace {

// An item index in the 16 bits of wParam: 0 to 65534, and 0xFFFF for -1
// ("none" or "the end"), so that a list of 65,535 items is reached whole.
int Index(WPARAM w) { return w == 0xFFFF ? -1 : static_cast<int>(w); }

// Views the caller's zero-terminated string without copying it, so the view holds only as long as
// that buffer does. A zero lParam gives an empty view, because building a string_view from a null
// pointer is undefined.
std::string_view TextAt(LPARAM l) {
  const char* text = reinterpret_cast<const char*>(l);
  return text == nullptr ? std::string_view() : std::string_view(text);
}

// Marks the message as handled even when the result is an error such as LB_ERR. The last field,
// notifyMaxText, starts false; EM_REPLACESEL sets it afterwards.
ControlReply Reply(LRESULT result, bool repaint = false) { return ControlReply{true, result, repaint, false}; }

}  // namespace

ControlReply ButtonMessage(ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK: return Reply(state.check);
    case BM_SETCHECK: {
      // The old and new states of the model are compared, not wParam, so setting the state it
      // already has asks for no repaint.
      const int before = state.check;
      SetButtonCheck(state, static_cast<int>(wParam));
      return Reply(0, state.check != before);
    }
    case BM_GETSTATE: return Reply(ButtonStateBits(state));
    case BM_SETSTATE: {
      const bool before = state.pushed;
      state.pushed = wParam != 0;
      return Reply(0, state.pushed != before);
    }
    case BM_SETSTYLE: state.kind = ButtonKindOf(wParam); return Reply(0, LOWORD(lParam) != 0);
    default: return {};
  }
}

ControlReply EditMessage(EditModel& model, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case EM_GETSEL: return Reply(MAKELONG(static_cast<WORD>(model.selStart()), static_cast<WORD>(model.selEnd())));
    case EM_SETSEL:
      // The casts restore the sign of the 16-bit words: 0xFFFF becomes -1, which SetSel takes as
      // "drop the selection" for the start and "end of the text" for the end.
      model.SetSel(static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam)));
      return Reply(0, true);
    case EM_LIMITTEXT: model.SetLimit(wParam); return Reply(0);
    case EM_SETPASSWORDCHAR: model.SetPasswordChar(static_cast<char>(wParam & 0xFF)); return Reply(0, true);
    case EM_GETPASSWORDCHAR: return Reply(static_cast<unsigned char>(model.passwordChar()));
    case EM_GETMODIFY: return Reply(model.modified() ? 1 : 0);
    case EM_SETMODIFY: model.SetModified(wParam != 0); return Reply(0);
    case EM_REPLACESEL: {
      const EditInput result = model.ReplaceSel(TextAt(lParam));
      // Text that is too long is cut and its first part still goes in, so the repaint is asked for
      // along with the limit notice.
      ControlReply r = Reply(0, true);
      r.notifyMaxText = result == EditInput::RefusedLimit;
      return r;
    }
    // The model holds a single line, so the line questions below have fixed answers: one line,
    // number 0, starting at offset 0.
    case EM_GETLINECOUNT: return Reply(1);
    case EM_LINELENGTH: return Reply(static_cast<LRESULT>(model.text().size()));
    case EM_LINEINDEX: return Reply(0);
    case EM_LINEFROMCHAR: return Reply(0);
    case EM_GETFIRSTVISIBLELINE: return Reply(0);
    case EM_CANUNDO: return Reply(0);
    case EM_EMPTYUNDOBUFFER: return Reply(0);
    default: return {};
  }
}

ControlReply ListBoxMessage(ListBoxModel& model, UINT message, WPARAM wParam, LPARAM lParam) {
  // For a list without texts lParam is the item's value itself. The textless() tests below keep
  // such a value from being read as a string pointer.
  const auto data = static_cast<DWORD>(lParam);
  switch (message) {
    case LB_ADDSTRING: {
      const int at = model.textless() ? model.Insert(-1, {}, data) : model.Add(TextAt(lParam));
      return Reply(at, at >= 0);
    }
    case LB_INSERTSTRING: {
      const int at =
          model.textless() ? model.Insert(Index(wParam), {}, data) : model.Insert(Index(wParam), TextAt(lParam));
      return Reply(at, at >= 0);
    }
    case LB_GETITEMDATA: return Reply(model.ItemData(Index(wParam)));
    case LB_SETITEMDATA: return Reply(model.SetItemData(Index(wParam), data));
    case LB_DELETESTRING: {
      const int left = model.Delete(Index(wParam));
      // The result is the number of items left, so 0 after deleting the last one is a success and
      // still repaints.
      return Reply(left, left != LB_ERR);
    }
    case LB_RESETCONTENT: model.Reset(); return Reply(0, true);
    case LB_SETCURSEL: return Reply(model.SetCurSel(Index(wParam)), true);
    case LB_GETCURSEL: return Reply(model.curSel() < 0 ? LB_ERR : model.curSel());
    case LB_GETSEL: {
      const int index = Index(wParam);
      // Without this check index -1 would equal a curSel() of -1 and an empty selection would be
      // reported as selected.
      if (index < 0 || index >= model.count()) return Reply(LB_ERR);
      return Reply(index == model.curSel() ? 1 : 0);
    }
    case LB_GETTEXTLEN: return Reply(model.TextLength(Index(wParam)));
    case LB_GETTEXT: {
      const int index = Index(wParam);
      char* buffer = reinterpret_cast<char*>(lParam);
      if (index < 0 || index >= model.count() || buffer == nullptr) return Reply(LB_ERR);
      if (model.textless()) {
        // The item's value, as the platform copies it for lists without texts.
        const auto value = static_cast<DWORD>(model.ItemData(index));
        // Copied bytewise, since the caller's buffer need not be aligned for a DWORD. The four
        // bytes get no terminating zero.
        std::memcpy(buffer, &value, sizeof value);
        return Reply(sizeof value);
      }
      const std::string& text = model.text(index);
      // The terminator is copied but not counted: "abc" writes four bytes and answers 3.
      std::memcpy(buffer, text.c_str(), text.size() + 1);
      return Reply(static_cast<LRESULT>(text.size()));
    }
    case LB_GETCOUNT: return Reply(model.count());
    case LB_GETTOPINDEX: return Reply(model.topIndex());
    case LB_SETTOPINDEX: {
      const int r = model.SetTopIndex(Index(wParam));
      return Reply(r, r != LB_ERR);
    }
    case LB_FINDSTRING:
      if (model.textless()) return Reply(model.FindData(Index(wParam), data));
      return Reply(model.FindString(Index(wParam), TextAt(lParam)));
    case LB_FINDSTRINGEXACT:
      if (model.textless()) return Reply(model.FindData(Index(wParam), data));
      return Reply(model.FindStringExact(Index(wParam), TextAt(lParam)));
    case LB_SELECTSTRING: {
      const int found =
          model.textless() ? model.FindData(Index(wParam), data) : model.FindString(Index(wParam), TextAt(lParam));
      // A failed search leaves the current selection as it was and asks for no repaint.
      if (found == LB_ERR) return Reply(LB_ERR);
      model.SetCurSel(found);
      return Reply(found, true);
    }
    default: return {};
  }
}

ControlReply ComboListMessage(ListBoxModel& model, UINT message, WPARAM wParam, LPARAM lParam) {
  struct Twin {
    UINT combo;
    UINT list;
  };
  // The translation is needed because the two sets of numbers overlap: CB_ADDSTRING is kUserBase +
  // 3, which a list box reads as LB_DELETESTRING.
  static constexpr Twin kTwins[] = {
      {CB_ADDSTRING, LB_ADDSTRING},       {CB_INSERTSTRING, LB_INSERTSTRING}, {CB_DELETESTRING, LB_DELETESTRING},
      {CB_RESETCONTENT, LB_RESETCONTENT}, {CB_GETCOUNT, LB_GETCOUNT},         {CB_GETCURSEL, LB_GETCURSEL},
      {CB_SETCURSEL, LB_SETCURSEL},       {CB_FINDSTRING, LB_FINDSTRING},     {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
      {CB_SELECTSTRING, LB_SELECTSTRING}, {CB_GETLBTEXT, LB_GETTEXT},         {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
      {CB_GETITEMDATA, LB_GETITEMDATA},   {CB_SETITEMDATA, LB_SETITEMDATA},
  };
  for (const Twin& t : kTwins)
    if (t.combo == message) return ListBoxMessage(model, t.list, wParam, lParam);
  // Messages for the edit or the dropped state, such as CB_LIMITTEXT, are not in the table and
  // come back unhandled.
  return {};
}

}  // namespace platform::controls

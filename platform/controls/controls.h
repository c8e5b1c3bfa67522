// Styles, messages, notifications and codes of the standard controls
// (buttons, statics, edits, list boxes, combo boxes, scroll bars), of
// owner-drawn items, of dialog boxes and of message boxes, with the values of the 16-bit platform. Control messages
// are WM_USER-based there, so they are spelled out as numbers here: this
// header does not depend on the window manager's.
#pragma once

#include "platform/base/types.h"

namespace platform::controls {
// WM_USER of the 16-bit platform; the window manager's header names it.
inline constexpr UINT kUserBase = 0x0400;
}  // namespace platform::controls

// Button styles
inline constexpr DWORD BS_PUSHBUTTON = 0x00;
// The button kinds are consecutive numbers, not flags: BS_AUTOCHECKBOX (3) has the bits of both
// BS_DEFPUSHBUTTON and BS_CHECKBOX. Extract the kind and compare it whole instead of testing
// single bits.
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
inline constexpr DWORD BS_CHECKBOX = 0x02;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x03;
inline constexpr DWORD BS_RADIOBUTTON = 0x04;
inline constexpr DWORD BS_3STATE = 0x05;
inline constexpr DWORD BS_AUTO3STATE = 0x06;
inline constexpr DWORD BS_GROUPBOX = 0x07;
inline constexpr DWORD BS_USERBUTTON = 0x08;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x09;
inline constexpr DWORD BS_OWNERDRAW = 0x0B;
// A real flag, outside the four bits that hold the kind, so it can be combined with one:
// BS_LEFTTEXT | BS_RADIOBUTTON is 0x24.
inline constexpr DWORD BS_LEFTTEXT = 0x20;

// Static styles
inline constexpr DWORD SS_LEFT = 0x00;
// Static kinds are numbers as well: SS_CENTER | SS_RIGHT would be 3, which is SS_ICON.
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_BLACKRECT = 0x04;
inline constexpr DWORD SS_GRAYRECT = 0x05;
inline constexpr DWORD SS_WHITERECT = 0x06;
inline constexpr DWORD SS_BLACKFRAME = 0x07;
inline constexpr DWORD SS_GRAYFRAME = 0x08;
inline constexpr DWORD SS_WHITEFRAME = 0x09;
inline constexpr DWORD SS_SIMPLE = 0x0B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
// A flag added to a kind: with it an ampersand in the text is drawn as it is instead of
// underlining the next character.
inline constexpr DWORD SS_NOPREFIX = 0x80;

// Edit styles
inline constexpr DWORD ES_LEFT = 0x0000;
// Alignment takes the two lowest bits, with ES_LEFT as the absence of both. The styles from
// ES_MULTILINE on are one bit each and combine freely.
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
// EditModel applies upper case first and lower case second, so a field with both styles ends up in
// lower case.
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
// Masking changes what is shown and measured; the text held by the model stays the real one.
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
// Without this style EditModel keeps the first character at the left edge and refuses a typed
// character that would make the text wider than the field.
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_OEMCONVERT = 0x0400;
// EditModel then ignores typing, EM_REPLACESEL and the deleting keys, while the caret and the
// selection still move and SetText still replaces the text.
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;

// List box styles
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
// On the platform an owner-drawn list without this style keeps a 32-bit value per item instead of
// a string, and lParam of LB_ADDSTRING is that value.
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_USETABSTOPS = 0x0080;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
// LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, with the window styles'
// values written out.
inline constexpr DWORD LBS_STANDARD = 0x00A00003;

// Combo box styles
inline constexpr DWORD CBS_SIMPLE = 0x0001;
// The three kinds are the numbers 1 to 3, and CBS_DROPDOWNLIST has the bits of both others.
// Testing the CBS_DROPDOWN bit alone would also match a drop-down list.
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
// Combo and list box styles do not share values beyond a few: 0x0040 is LBS_HASSTRINGS in a list
// box, and CBS_SORT (0x0100) is LBS_NOINTEGRALHEIGHT there. Translate the styles before handing
// them to a list.
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;

// Scroll bar styles
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr DWORD SBS_TOPALIGN = 0x0002;
// Shares its value with SBS_TOPALIGN; SBS_VERT in the same style tells which is meant. The bottom
// and right pair works the same way.
inline constexpr DWORD SBS_LEFTALIGN = 0x0002;
inline constexpr DWORD SBS_BOTTOMALIGN = 0x0004;
inline constexpr DWORD SBS_RIGHTALIGN = 0x0004;
inline constexpr DWORD SBS_SIZEBOX = 0x0008;

// Dialog styles
inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_LOCALEDIT = 0x20;
// Tells that the dialog template carries a point size and a face name, so a template reader must
// know this bit before it can find what follows them.
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
// Keeps the dialog from sending WM_ENTERIDLE to its owner while it waits for input.
inline constexpr DWORD DS_NOIDLEMSG = 0x100;

// Button messages and notifications
inline constexpr UINT BM_GETCHECK = platform::controls::kUserBase + 0;
// Numbering starts again at kUserBase for each control class, so the class must be known before a
// message is read: 0x0401 is BM_SETCHECK to a button, EM_SETSEL to an edit, LB_ADDSTRING to a list
// box and CB_LIMITTEXT to a combo box.
inline constexpr UINT BM_SETCHECK = platform::controls::kUserBase + 1;
inline constexpr UINT BM_GETSTATE = platform::controls::kUserBase + 2;
inline constexpr UINT BM_SETSTATE = platform::controls::kUserBase + 3;
inline constexpr UINT BM_SETSTYLE = platform::controls::kUserBase + 4;

// Notification codes reach the parent in WM_COMMAND, on the 16-bit platform in the high word of
// lParam with the control's window in the low word and its id in wParam.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_PAINT = 1;
inline constexpr WORD BN_HILITE = 2;
inline constexpr WORD BN_UNHILITE = 3;
inline constexpr WORD BN_DISABLE = 4;
inline constexpr WORD BN_DOUBLECLICKED = 5;

// Edit messages and notifications
inline constexpr UINT EM_GETSEL = platform::controls::kUserBase + 0;
inline constexpr UINT EM_SETSEL = platform::controls::kUserBase + 1;
inline constexpr UINT EM_GETRECT = platform::controls::kUserBase + 2;
inline constexpr UINT EM_SETRECT = platform::controls::kUserBase + 3;
inline constexpr UINT EM_SETRECTNP = platform::controls::kUserBase + 4;
// The gaps in the offsets belong to the platform's numbering. Programs send these numbers
// directly, so closing a gap would break them.
inline constexpr UINT EM_LINESCROLL = platform::controls::kUserBase + 6;
inline constexpr UINT EM_GETMODIFY = platform::controls::kUserBase + 8;
inline constexpr UINT EM_SETMODIFY = platform::controls::kUserBase + 9;
inline constexpr UINT EM_GETLINECOUNT = platform::controls::kUserBase + 10;
inline constexpr UINT EM_LINEINDEX = platform::controls::kUserBase + 11;
inline constexpr UINT EM_LINELENGTH = platform::controls::kUserBase + 17;
inline constexpr UINT EM_REPLACESEL = platform::controls::kUserBase + 18;
inline constexpr UINT EM_GETLINE = platform::controls::kUserBase + 20;
// A limit of 0 does not forbid text: EditModel turns it into 65,535 characters.
inline constexpr UINT EM_LIMITTEXT = platform::controls::kUserBase + 21;
inline constexpr UINT EM_CANUNDO = platform::controls::kUserBase + 22;
inline constexpr UINT EM_UNDO = platform::controls::kUserBase + 23;
inline constexpr UINT EM_LINEFROMCHAR = platform::controls::kUserBase + 25;
inline constexpr UINT EM_SETPASSWORDCHAR = platform::controls::kUserBase + 28;
inline constexpr UINT EM_EMPTYUNDOBUFFER = platform::controls::kUserBase + 29;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = platform::controls::kUserBase + 30;
inline constexpr UINT EM_SETREADONLY = platform::controls::kUserBase + 31;
inline constexpr UINT EM_GETPASSWORDCHAR = platform::controls::kUserBase + 34;

inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
// Sent before the changed text is drawn, and EN_CHANGE after it, although the numbers run the
// other way.
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_ERRSPACE = 0x0500;
// What ControlReply::notifyMaxText stands for: inserted text was cut at the limit.
inline constexpr WORD EN_MAXTEXT = 0x0501;
inline constexpr WORD EN_HSCROLL = 0x0601;
inline constexpr WORD EN_VSCROLL = 0x0602;

// List box messages, results and notifications
inline constexpr UINT LB_ADDSTRING = platform::controls::kUserBase + 1;
inline constexpr UINT LB_INSERTSTRING = platform::controls::kUserBase + 2;
inline constexpr UINT LB_DELETESTRING = platform::controls::kUserBase + 3;
inline constexpr UINT LB_RESETCONTENT = platform::controls::kUserBase + 5;
// Meant for lists with LBS_MULTIPLESEL; ListBoxMessage has no case for it and reports it as
// unhandled.
inline constexpr UINT LB_SETSEL = platform::controls::kUserBase + 6;
inline constexpr UINT LB_SETCURSEL = platform::controls::kUserBase + 7;
inline constexpr UINT LB_GETSEL = platform::controls::kUserBase + 8;
inline constexpr UINT LB_GETCURSEL = platform::controls::kUserBase + 9;
inline constexpr UINT LB_GETTEXT = platform::controls::kUserBase + 10;
inline constexpr UINT LB_GETTEXTLEN = platform::controls::kUserBase + 11;
inline constexpr UINT LB_GETCOUNT = platform::controls::kUserBase + 12;
inline constexpr UINT LB_SELECTSTRING = platform::controls::kUserBase + 13;
inline constexpr UINT LB_GETTOPINDEX = platform::controls::kUserBase + 15;
inline constexpr UINT LB_FINDSTRING = platform::controls::kUserBase + 16;
inline constexpr UINT LB_SETTOPINDEX = platform::controls::kUserBase + 24;
inline constexpr UINT LB_GETITEMRECT = platform::controls::kUserBase + 25;
inline constexpr UINT LB_GETITEMDATA = platform::controls::kUserBase + 26;
inline constexpr UINT LB_SETITEMDATA = platform::controls::kUserBase + 27;
inline constexpr UINT LB_GETITEMHEIGHT = platform::controls::kUserBase + 34;
inline constexpr UINT LB_FINDSTRINGEXACT = platform::controls::kUserBase + 35;

inline constexpr int LB_OKAY = 0;
// Item indexes start at 0 and both error results are negative, so a test for at >= 0 catches a bad
// index and a lack of memory alike.
inline constexpr int LB_ERR = -1;
inline constexpr int LB_ERRSPACE = -2;

// Notification codes are 16-bit, so the cast turns -2 into 0xFFFE. Compare it with a WORD: against
// a plain int of -2 it would not be equal.
inline constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SELCANCEL = 3;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// Combo box messages, results and notifications
inline constexpr UINT CB_GETEDITSEL = platform::controls::kUserBase + 0;
inline constexpr UINT CB_LIMITTEXT = platform::controls::kUserBase + 1;
inline constexpr UINT CB_SETEDITSEL = platform::controls::kUserBase + 2;
// The order differs from the list box set, so no fixed offset turns one into the other;
// ComboListMessage uses a table of pairs.
inline constexpr UINT CB_ADDSTRING = platform::controls::kUserBase + 3;
inline constexpr UINT CB_DELETESTRING = platform::controls::kUserBase + 4;
inline constexpr UINT CB_GETCOUNT = platform::controls::kUserBase + 6;
inline constexpr UINT CB_GETCURSEL = platform::controls::kUserBase + 7;
inline constexpr UINT CB_GETLBTEXT = platform::controls::kUserBase + 8;
inline constexpr UINT CB_GETLBTEXTLEN = platform::controls::kUserBase + 9;
inline constexpr UINT CB_INSERTSTRING = platform::controls::kUserBase + 10;
inline constexpr UINT CB_RESETCONTENT = platform::controls::kUserBase + 11;
inline constexpr UINT CB_FINDSTRING = platform::controls::kUserBase + 12;
inline constexpr UINT CB_SELECTSTRING = platform::controls::kUserBase + 13;
inline constexpr UINT CB_SETCURSEL = platform::controls::kUserBase + 14;
// Concerns the dropped list rather than its items, and so does CB_GETDROPPEDSTATE; neither has a
// list box twin.
inline constexpr UINT CB_SHOWDROPDOWN = platform::controls::kUserBase + 15;
inline constexpr UINT CB_GETITEMDATA = platform::controls::kUserBase + 16;
inline constexpr UINT CB_SETITEMDATA = platform::controls::kUserBase + 17;
inline constexpr UINT CB_GETITEMHEIGHT = platform::controls::kUserBase + 20;
inline constexpr UINT CB_GETDROPPEDSTATE = platform::controls::kUserBase + 23;
inline constexpr UINT CB_FINDSTRINGEXACT = platform::controls::kUserBase + 24;

inline constexpr int CB_OKAY = 0;
inline constexpr int CB_ERR = -1;
inline constexpr int CB_ERRSPACE = -2;

// Here the code is -1 (0xFFFF), unlike LBN_ERRSPACE and unlike the message result CB_ERRSPACE,
// which are both made from -2.
inline constexpr WORD CBN_ERRSPACE = static_cast<WORD>(-1);
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
// From here on the codes part from the list box ones: 3 is LBN_SELCANCEL there, and LBN_SETFOCUS
// is 4. A list's notifications cannot be passed on unchanged.
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
// Comes before the edit shows its new text, CBN_EDITCHANGE after, as with EN_UPDATE and EN_CHANGE.
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;

// Owner-drawn items: WM_MEASUREITEM asks the owner for an item's height,
// WM_DRAWITEM has it draw the item into the control's DC.
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
// The ODA bits say why an item is drawn (whole, selection changed, focus changed) and the ODS bits
// what state it is in. Both sets reuse the same values, so keep itemAction and itemState apart.
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;

// Passed by pointer in lParam of WM_MEASUREITEM: the control fills in who is asking and the owner
// writes the size back into the same structure.
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;  // 0xFFFF: a combo box's selection field
  UINT itemWidth = 0;
  // The owner's answer, in pixels.
  UINT itemHeight = 0;
  DWORD itemData = 0;
};

// Passed by pointer in lParam of WM_DRAWITEM. The owner draws into hDC within rcItem and should
// leave the DC's selected objects as it found them.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;  // 0xFFFF: no item (an empty list, an empty field)
  // ODA_* bits; a change of selection or focus can come without ODA_DRAWENTIRE.
  UINT itemAction = 0;
  // ODS_* bits, describing how the item is to look after this drawing.
  UINT itemState = 0;
  HWND hwndItem = 0;
  HDC hDC = 0;
  RECT rcItem;
  // The value given to the item with LB_SETITEMDATA or CB_SETITEMDATA, or its lParam when it was
  // added to a list without strings.
  DWORD itemData = 0;
};

// Static messages
inline constexpr UINT STM_SETICON = platform::controls::kUserBase + 0;
inline constexpr UINT STM_GETICON = platform::controls::kUserBase + 1;

// Scroll codes (WM_HSCROLL / WM_VSCROLL) and scroll bar kinds
inline constexpr WORD SB_LINEUP = 0;
// The horizontal names repeat the vertical values, since WM_HSCROLL and WM_VSCROLL already tell
// the direction. One switch cannot list both names of a pair: the case values would be duplicates.
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
// Sent again and again while the thumb is dragged; SB_THUMBPOSITION comes once, when it is let go.
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
// The window is itself a scroll bar control; SB_HORZ and SB_VERT mean the bars at a window's own
// edges.
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// Dialog messages
inline constexpr UINT DM_GETDEFID = platform::controls::kUserBase + 0;
inline constexpr UINT DM_SETDEFID = platform::controls::kUserBase + 1;
// High word of a DM_GETDEFID answer that carries an id.
inline constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE answers
inline constexpr UINT DLGC_WANTARROWS = 0x0001;
inline constexpr UINT DLGC_WANTTAB = 0x0002;
inline constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS: a control that takes all keys is also one that wants to see
// the message.
inline constexpr UINT DLGC_WANTMESSAGE = 0x0004;
// Tells the dialog manager that the control understands EM_SETSEL, so that its text can be
// selected when Tab moves to it.
inline constexpr UINT DLGC_HASSETSEL = 0x0008;
inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
// A push button that is not the default one at present. The dialog manager uses this pair to move
// the default frame along with the focus.
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr UINT DLGC_RADIOBUTTON = 0x0040;
inline constexpr UINT DLGC_WANTCHARS = 0x0080;
inline constexpr UINT DLGC_STATIC = 0x0100;
inline constexpr UINT DLGC_BUTTON = 0x2000;

// Message box styles
inline constexpr UINT MB_OK = 0x0000;
// The button sets are the numbers 0 to 5 in the lowest four bits, not flags: MB_YESNOCANCEL (3)
// has the bits of MB_OKCANCEL and MB_ABORTRETRYIGNORE.
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
// 0x30 has the bits of MB_ICONHAND and MB_ICONQUESTION, so compare the style masked with
// MB_ICONMASK as a whole.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_NOFOCUS = 0x8000;
// The masks split a style into its parts: MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 is
// 0x0123, which gives set 3, icon 0x20 and default button 0x0100.
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFMASK = 0x0F00;
inline constexpr UINT MB_MODEMASK = 0x3000;
inline constexpr UINT MB_MISCMASK = 0xC000;

// Dialog and message box command ids
inline constexpr int IDOK = 1;
// Also the command the dialog manager sends for Esc, so a dialog handles it even when it has no
// Cancel button.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The saver's dialog templates.
#include "resources/dialogs.h"

#include "platform/controls/controls.h"
#include "platform/user/user.h"
#include "resources/resource_ids.h"

namespace {

using platform::DialogItemTemplate;
using platform::DialogTemplate;

// Shared by all five templates below. WS_VISIBLE is left out on purpose of the common part: the
// configuration and timed-text rows add it themselves, while the three password dialogs go without
// it, so adding it here would change those three.
constexpr DWORD kDialogFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// WS_TABSTOP lets the Tab key reach the button. Tab follows the order of the rows in an item
// table, not the positions on screen, so moving a row changes the keyboard order.
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// The button that Enter presses. Each item table gives this style to one row, its IDOK button; a
// second one in the same dialog would make Enter ambiguous.
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
// A titled frame that takes no input, hence no tab stop. It encloses controls by coordinates
// alone: "Movement Speed" spans 182 to 286 across and 4 to 44 down, around a scroll bar spanning
// 192 to 279 and 28 to 38. Moving the frame leaves its controls behind.
constexpr DWORD kGroup = BS_GROUPBOX;
// The automatic kind flips its own mark when clicked, so the dialog's code only has to set the
// first state and read the last.
constexpr DWORD kAutoCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// Not the automatic kind: a click only notifies the dialog, whose code must move the mark and
// clear the rest of the group. There is no tab stop here; the timed-text dialog adds one to its
// first am/pm pair only.
constexpr DWORD kRadio = BS_RADIOBUTTON;
// Wraps at the width of its box, which the long password texts rely on. An "&" in a label sends
// its Alt key to the next control that can take the focus, so "&Old Password:" has to stay
// directly before its edit field.
constexpr DWORD kLeft = SS_LEFT;
// Centres each line in its box. The colons of the timed-text dialog use it to sit in the gap
// between hour and minute: the hour field ends at 42 + 14 = 56, the colon's box covers 58 to 66,
// and the minute field starts at 68.
constexpr DWORD kCentre = SS_CENTER;
// For the label at the far end of a scroll bar, whose text must end where the bar ends: "Bumpy"
// ends at 248 + 31 = 279, as its bar does at 192 + 87; "One session" ends at 129 + 44 = 173, as 85
// + 88 does.
constexpr DWORD kRight = SS_RIGHT;
// The rows with this style have empty text, so the template names no picture for them.
constexpr DWORD kIcon = SS_ICON;
// A template has no place for a scroll bar's range or position; these have to be set once the
// dialog exists. Without WS_TABSTOP, Tab passes the bar by.
constexpr DWORD kScrollBar = SBS_HORZ;
// ES_AUTOHSCROLL lets the text run on past the visible width; without it typing would stop at the
// right edge of the box.
constexpr DWORD kTextField = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Typed characters are shown masked. Unlike kTextField it does not scroll sideways, so the width
// of the box, 80 units in each use, also limits how much can be typed.
constexpr DWORD kPasswordField = ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP;
// LBS_SORT puts entries in alphabetical order, so an entry's index is not the order in which it
// was added. LBS_NOTIFY is what makes the list tell the dialog about selections and double clicks.
constexpr DWORD kSortedList = LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// The configuration dialog.
constexpr DialogItemTemplate kConfigureItems[] = {
    {IDOK, "BUTTON", "OK", kDefault, 197, 146, 40, 16},
    {IDCANCEL, "BUTTON", "Cancel", kPush, 243, 146, 40, 16},
    {-1, "BUTTON", "Password Options", kGroup, 182, 48, 104, 49},
    {config_ids::kSetPassword, "BUTTON", "&Set Password...", kPush, 194, 75, 66, 16},
    {config_ids::kPasswordProtected, "BUTTON", "&Password Protected", kAutoCheck, 186, 62, 78, 10},
    {-1, "STATIC", "Smooth", kLeft, 192, 19, 29, 8},
    {config_ids::kHelp, "BUTTON", "&Help", kPush, 197, 166, 40, 16},
    {config_ids::kAbout, "BUTTON", "A&bout", kPush, 243, 166, 40, 16},
    {config_ids::kFormatText, "BUTTON", "Format Text...", kPush, 182, 103, 66, 16},
    {config_ids::kSpeed, "SCROLLBAR", "", kScrollBar, 192, 28, 87, 10},
    {config_ids::kSpeedGroup, "BUTTON", "Movement Speed", kGroup, 182, 4, 104, 40},
    {-1, "STATIC", "Bumpy", kRight, 248, 19, 31, 8},
    {config_ids::kTextGroup, "BUTTON", "Text", kGroup, 2, 4, 176, 117},
    {kTextAtRandom, "BUTTON", "Select a text string randomly", kRadio, 12, 68, 121, 10},
    {kTextFixed, "BUTTON", "Use only one string (must be selected)", kRadio, 12, 106, 141, 10},
    {config_ids::kDurationLabel, "STATIC", "Display duration:", kLeft, 26, 90, 59, 8},
    {config_ids::kDuration, "SCROLLBAR", "", kScrollBar, 85, 89, 88, 10},
    {config_ids::kShortestLabel, "STATIC", "5 seconds", kLeft, 85, 81, 38, 8},
    {config_ids::kOneSessionLabel, "STATIC", "One session", kRight, 129, 81, 44, 8},
    {config_ids::kMovementGroup, "BUTTON", "Movement", kGroup, 2, 124, 176, 78},
    {kMovementBouncing, "BUTTON", "Bouncing", kRadio, 10, 140, 50, 10},
    {kMovementVertical, "BUTTON", "Vertical", kRadio, 10, 152, 39, 10},
    {kMovementHorizontalCentred, "BUTTON", "Horizontal (centered)", kRadio, 10, 164, 117, 10},
    {kMovementHorizontalRandomHeight, "BUTTON", "Horizontal (random y position)", kRadio, 10, 176, 120, 10},
    {kMovementRandom, "BUTTON", "Randomly selected movement", kRadio, 10, 188, 116, 10},
    {config_ids::kTextList, "LISTBOX", "", kSortedList, 12, 16, 124, 30},
    {config_ids::kEditText, "EDIT", "", kTextField, 53, 49, 121, 12},
    {config_ids::kEditTextLabel, "STATIC", "Edit text:", kLeft, 12, 50, 34, 8},
    {config_ids::kAdd, "BUTTON", "Add", kPush, 140, 16, 34, 12},
    {config_ids::kDelete, "BUTTON", "Delete", kPush, 140, 29, 34, 12},
    {config_ids::kTimedText, "BUTTON", "Timed Text...", kPush, 183, 121, 66, 16},
};

// The timed-text dialog.
constexpr DialogItemTemplate kTimedTextItems[] = {
    {timed_text_ids::kText, "EDIT", "", kTextField, 25, 46, 129, 12},
    {timed_text_ids::kFromHour, "EDIT", "", kTextField, 42, 77, 14, 12},
    {timed_text_ids::kFromMinute, "EDIT", "", kTextField, 68, 77, 14, 12},
    {kFromAm, "BUTTON", "&am", kRadio | WS_TABSTOP, 86, 78, 23, 10},
    {kFromPm, "BUTTON", "&pm", kRadio | WS_TABSTOP, 112, 78, 24, 10},
    {timed_text_ids::kToHour, "EDIT", "", kTextField, 42, 94, 14, 12},
    {timed_text_ids::kToMinute, "EDIT", "", kTextField, 68, 95, 14, 12},
    {kToAm, "BUTTON", "a&m", kRadio, 86, 95, 23, 10},
    {kToPm, "BUTTON", "p&m", kRadio, 112, 95, 24, 10},
    {IDOK, "BUTTON", "OK", kDefault, 17, 133, 40, 14},
    {IDCANCEL, "BUTTON", "Cancel", kPush, 61, 133, 40, 14},
    {timed_text_ids::kTextLabel, "STATIC", "Text:", kLeft, 3, 48, 19, 8},
    {timed_text_ids::kExplanation, "STATIC",
     "This dialog allows you to add a text string that is used only during certain times.  This is useful for "
     "specifying (for example) a certain string to display at lunchtime.",
     kCentre, 2, 4, 156, 35},
    {timed_text_ids::kTimeGroup, "BUTTON", "Time", kGroup, 4, 62, 150, 50},
    {timed_text_ids::kBetweenLabel, "STATIC", "Between", kLeft, 9, 78, 32, 8},
    {timed_text_ids::kAndLabel, "STATIC", "And", kLeft, 9, 96, 17, 8},
    {-1, "STATIC", ":", kCentre, 58, 79, 8, 10},
    {-1, "STATIC", ":", kCentre, 58, 95, 8, 10},
    {timed_text_ids::kHelp, "BUTTON", "&Help", kPush, 105, 132, 40, 16},
    {timed_text_ids::kEnable, "BUTTON", "&Display timed text during selected time", kAutoCheck, 5, 116, 145, 10},
};

// The unlock prompt.
constexpr DialogItemTemplate kPasswordPromptItems[] = {
    {-1, "STATIC",
     "The screen saver you are using is password protected.  You must type in the screen saver password to turn "
     "off the screen saver.",
     kLeft, 31, 3, 140, 40},
    {password_prompt_ids::kLabel, "STATIC", "Password:", kLeft, 31, 45, 40, 14},
    {password_prompt_ids::kPassword, "EDIT", "", kPasswordField, 71, 45, 80, 14},
    {IDOK, "BUTTON", "OK", kDefault, 31, 66, 40, 14},
    {IDCANCEL, "BUTTON", "Cancel", kPush, 111, 66, 40, 14},
    {password_prompt_ids::kIcon, "STATIC", "", kIcon, 3, 3, 32, 32},
};

// The incorrect-password notice.
constexpr DialogItemTemplate kInvalidPasswordItems[] = {
    {password_prompt_ids::kIcon, "STATIC", "", kIcon, 3, 3, 0, 0},
    {-1, "STATIC", "Incorrect password;      \n      \nCheck your screen saver password and try again.", kLeft, 40, 3,
     130, 40},
    {IDOK, "BUTTON", "OK", kDefault, 70, 50, 40, 14},
};

// The change-password dialog.
constexpr DialogItemTemplate kChangePasswordItems[] = {
    {change_password_ids::kOldLabel, "STATIC", "&Old Password:", kLeft, 4, 3, 80, 14},
    {change_password_ids::kOld, "EDIT", "", kPasswordField, 84, 3, 80, 14},
    {change_password_ids::kNewLabel, "STATIC", "&New Password:", kLeft, 4, 21, 80, 14},
    {change_password_ids::kNew, "EDIT", "", kPasswordField, 84, 21, 80, 14},
    {change_password_ids::kRetypeLabel, "STATIC", "&Retype New Password:", kLeft, 4, 39, 80, 14},
    {change_password_ids::kRetype, "EDIT", "", kPasswordField, 84, 39, 80, 14},
    {IDOK, "BUTTON", "OK", kDefault, 4, 59, 40, 14},
    {change_password_ids::kHelp, "BUTTON", "&Help", kPush, 64, 59, 40, 14},
    {IDCANCEL, "BUTTON", "Cancel", kPush, 124, 59, 40, 14},
};

// A template is found by number or by name: the timed-text row has number 0 and a name, the others
// a number and nullptr. Positions and sizes are in dialog units, which scale with the font named
// in the row, so another font or point size resizes the whole dialog. Items must fit inside: the
// configuration dialog is 290 by 206, and its group boxes reach 182 + 104 = 286 and 124 + 78 =
// 202.
constexpr DialogTemplate kDialogs[] = {
    {template_ids::kConfigure, nullptr, kDialogFrame | WS_VISIBLE, 14, 20, 290, 206, "Strolla2 Screen Saver", 8, "Helv",
     kConfigureItems},
    {0, template_ids::kTimedText, kDialogFrame | WS_VISIBLE, 58, 54, 161, 154, "Timed Text", 8, "MS Sans Serif",
     kTimedTextItems},
    {template_ids::kPasswordPrompt, nullptr, kDialogFrame, 250, 175, 170, 96, "<name of screensaver>", 8,
     "MS Sans Serif", kPasswordPromptItems},
    {template_ids::kInvalidPassword, nullptr, kDialogFrame, 8, 16, 174, 79, "<name of screen saver>", 8,
     "MS Sans Serif", kInvalidPasswordItems},
    {template_ids::kChangePassword, nullptr, kDialogFrame, 8, 16, 174, 79, "Change Password", 8, "MS Sans Serif",
     kChangePasswordItems},
};

}  // namespace

// The span views the constant table, which lives as long as the program, and takes its length from
// the array, so a new row in kDialogs needs no change here.
std::span<const platform::DialogTemplate> SaverDialogTemplates() { return kDialogs; }

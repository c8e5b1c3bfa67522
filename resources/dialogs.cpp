// The saver's dialog templates.
#include "resources/dialogs.h"

#include "platform/controls.h"
#include "platform/user.h"

namespace {

using platform::DialogItemTemplate;
using platform::DialogTemplate;

constexpr DWORD kDialogFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kGroup = BS_GROUPBOX;
constexpr DWORD kAutoCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kRadio = BS_RADIOBUTTON;
constexpr DWORD kLeft = SS_LEFT;
constexpr DWORD kCentre = SS_CENTER;
constexpr DWORD kRight = SS_RIGHT;
constexpr DWORD kIcon = SS_ICON;
constexpr DWORD kScrollBar = SBS_HORZ;
constexpr DWORD kTextField = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kPasswordField = ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP;
constexpr DWORD kSortedList = LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// 2003: the configuration dialog.
constexpr DialogItemTemplate kConfigureItems[] = {
    {1, "BUTTON", "OK", kDefault, 197, 146, 40, 16},
    {2, "BUTTON", "Cancel", kPush, 243, 146, 40, 16},
    {-1, "BUTTON", "Password Options", kGroup, 182, 48, 104, 49},
    {109, "BUTTON", "&Set Password...", kPush, 194, 75, 66, 16},
    {108, "BUTTON", "&Password Protected", kAutoCheck, 186, 62, 78, 10},
    {-1, "STATIC", "Smooth", kLeft, 192, 19, 29, 8},
    {110, "BUTTON", "&Help", kPush, 197, 166, 40, 16},
    {2004, "BUTTON", "A&bout", kPush, 243, 166, 40, 16},
    {180, "BUTTON", "Format Text...", kPush, 182, 103, 66, 16},
    {101, "SCROLLBAR", "", kScrollBar, 192, 28, 87, 10},
    {2005, "BUTTON", "Movement Speed", kGroup, 182, 4, 104, 40},
    {-1, "STATIC", "Bumpy", kRight, 248, 19, 31, 8},
    {2008, "BUTTON", "Text", kGroup, 2, 4, 176, 117},
    {2009, "BUTTON", "Select a text string randomly", kRadio, 12, 68, 121, 10},
    {2010, "BUTTON", "Use only one string (must be selected)", kRadio, 12, 106, 141, 10},
    {2011, "STATIC", "Display duration:", kLeft, 26, 90, 59, 8},
    {2012, "SCROLLBAR", "", kScrollBar, 85, 89, 88, 10},
    {2013, "STATIC", "5 seconds", kLeft, 85, 81, 38, 8},
    {2014, "STATIC", "One session", kRight, 129, 81, 44, 8},
    {2007, "BUTTON", "Movement", kGroup, 2, 124, 176, 78},
    {300, "BUTTON", "Bouncing", kRadio, 10, 140, 50, 10},
    {301, "BUTTON", "Vertical", kRadio, 10, 152, 39, 10},
    {302, "BUTTON", "Horizontal (centered)", kRadio, 10, 164, 117, 10},
    {303, "BUTTON", "Horizontal (random y position)", kRadio, 10, 176, 120, 10},
    {304, "BUTTON", "Randomly selected movement", kRadio, 10, 188, 116, 10},
    {2006, "LISTBOX", "", kSortedList, 12, 16, 124, 30},
    {2019, "EDIT", "", kTextField, 53, 49, 121, 12},
    {2020, "STATIC", "Edit text:", kLeft, 12, 50, 34, 8},
    {2021, "BUTTON", "Add", kPush, 140, 16, 34, 12},
    {2022, "BUTTON", "Delete", kPush, 140, 29, 34, 12},
    {2023, "BUTTON", "Timed Text...", kPush, 183, 121, 66, 16},
};

// TIMEDTEXT: the timed-text dialog.
constexpr DialogItemTemplate kTimedTextItems[] = {
    {103, "EDIT", "", kTextField, 25, 46, 129, 12},
    {120, "EDIT", "", kTextField, 42, 77, 14, 12},
    {130, "EDIT", "", kTextField, 68, 77, 14, 12},
    {1000, "BUTTON", "&am", kRadio | WS_TABSTOP, 86, 78, 23, 10},
    {1001, "BUTTON", "&pm", kRadio | WS_TABSTOP, 112, 78, 24, 10},
    {121, "EDIT", "", kTextField, 42, 94, 14, 12},
    {131, "EDIT", "", kTextField, 68, 95, 14, 12},
    {1002, "BUTTON", "a&m", kRadio, 86, 95, 23, 10},
    {1003, "BUTTON", "p&m", kRadio, 112, 95, 24, 10},
    {1, "BUTTON", "OK", kDefault, 17, 133, 40, 14},
    {2, "BUTTON", "Cancel", kPush, 61, 133, 40, 14},
    {102, "STATIC", "Text:", kLeft, 3, 48, 19, 8},
    {101, "STATIC",
     "This dialog allows you to add a text string that is used only during certain times.  This is useful for "
     "specifying (for example) a certain string to display at lunchtime.",
     kCentre, 2, 4, 156, 35},
    {104, "BUTTON", "Time", kGroup, 4, 62, 150, 50},
    {105, "STATIC", "Between", kLeft, 9, 78, 32, 8},
    {107, "STATIC", "And", kLeft, 9, 96, 17, 8},
    {-1, "STATIC", ":", kCentre, 58, 79, 8, 10},
    {-1, "STATIC", ":", kCentre, 58, 95, 8, 10},
    {110, "BUTTON", "&Help", kPush, 105, 132, 40, 16},
    {1004, "BUTTON", "&Display timed text during selected time", kAutoCheck, 5, 116, 145, 10},
};

// 2001: the unlock prompt.
constexpr DialogItemTemplate kPasswordPromptItems[] = {
    {-1, "STATIC",
     "The screen saver you are using is password protected.  You must type in the screen saver password to turn "
     "off the screen saver.",
     kLeft, 31, 3, 140, 40},
    {103, "STATIC", "Password:", kLeft, 31, 45, 40, 14},
    {107, "EDIT", "", kPasswordField, 71, 45, 80, 14},
    {1, "BUTTON", "OK", kDefault, 31, 66, 40, 14},
    {2, "BUTTON", "Cancel", kPush, 111, 66, 40, 14},
    {108, "STATIC", "", kIcon, 3, 3, 32, 32},
};

// 2002: the incorrect-password notice.
constexpr DialogItemTemplate kInvalidPasswordItems[] = {
    {108, "STATIC", "", kIcon, 3, 3, 0, 0},
    {-1, "STATIC", "Incorrect password;      \n      \nCheck your screen saver password and try again.", kLeft, 40, 3,
     130, 40},
    {1, "BUTTON", "OK", kDefault, 70, 50, 40, 14},
};

// 2000: the change-password dialog.
constexpr DialogItemTemplate kChangePasswordItems[] = {
    {100, "STATIC", "&Old Password:", kLeft, 4, 3, 80, 14},
    {104, "EDIT", "", kPasswordField, 84, 3, 80, 14},
    {101, "STATIC", "&New Password:", kLeft, 4, 21, 80, 14},
    {105, "EDIT", "", kPasswordField, 84, 21, 80, 14},
    {102, "STATIC", "&Retype New Password:", kLeft, 4, 39, 80, 14},
    {106, "EDIT", "", kPasswordField, 84, 39, 80, 14},
    {1, "BUTTON", "OK", kDefault, 4, 59, 40, 14},
    {109, "BUTTON", "&Help", kPush, 64, 59, 40, 14},
    {2, "BUTTON", "Cancel", kPush, 124, 59, 40, 14},
};

constexpr DialogTemplate kDialogs[] = {
    {2003, nullptr, kDialogFrame | WS_VISIBLE, 14, 20, 290, 206, "Strolla2 Screen Saver", 8, "Helv", kConfigureItems},
    {0, "TIMEDTEXT", kDialogFrame | WS_VISIBLE, 58, 54, 161, 154, "Timed Text", 8, "MS Sans Serif", kTimedTextItems},
    {2001, nullptr, kDialogFrame, 250, 175, 170, 96, "<name of screensaver>", 8, "MS Sans Serif",
     kPasswordPromptItems},
    {2002, nullptr, kDialogFrame, 8, 16, 174, 79, "<name of screen saver>", 8, "MS Sans Serif",
     kInvalidPasswordItems},
    {2000, nullptr, kDialogFrame, 8, 16, 174, 79, "Change Password", 8, "MS Sans Serif", kChangePasswordItems},
};

}  // namespace

std::span<const platform::DialogTemplate> SaverDialogTemplates() { return kDialogs; }

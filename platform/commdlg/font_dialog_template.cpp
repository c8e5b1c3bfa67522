/*
 * Holds the chooser's layout as constant data, which FontDialogTemplate hands out by reference.
 * The dialog manager creates the controls from kItems in order, and that order also sets the Tab
 * sequence and which control a label's shortcut reaches.
 */
#include "platform/commdlg/font_dialog_template.h"

#include "platform/controls/controls.h"
#include "platform/user/user.h"

namespace platform::commdlg {

namespace {

constexpr DWORD kLabel = SS_LEFT;
// A simple combo box shows its edit field and list together, so the user can type a value or click
// one.
constexpr DWORD kSimpleCombo = CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;

// Each label stands directly before its list so that its shortcut moves there. Only the font list
// is sorted: the chooser uses a style's row as an index into its vector, and sizes sorted as text
// would put 10 before 8. The Color list needs CBS_HASSTRINGS because its names are read back for
// drawing.
constexpr DialogItemTemplate kItems[] = {
    {-1, "STATIC", "&Font:", kLabel, 6, 3, 40, 9},
    {kFontList, "COMBOBOX", "", kSimpleCombo | CBS_SORT | WS_GROUP, 6, 13, 94, 76},
    {-1, "STATIC", "Font St&yle:", kLabel, 108, 3, 44, 9},
    {kStyleList, "COMBOBOX", "", kSimpleCombo, 108, 13, 64, 76},
    {-1, "STATIC", "&Size:", kLabel, 179, 3, 30, 9},
    {kSizeList, "COMBOBOX", "", kSimpleCombo, 179, 13, 32, 76},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 6, 40, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 218, 23, 40, 14},
    {kEffectsGroup, "BUTTON", "Effects", BS_GROUPBOX | WS_GROUP, 6, 94, 84, 64},
    {kStrikeout, "BUTTON", "Stri&keout", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 106, 49, 10},
    {kUnderline, "BUTTON", "&Underline", BS_AUTOCHECKBOX, 10, 118, 51, 10},
    {kColorLabel, "STATIC", "&Color:", kLabel, 10, 130, 30, 9},
    {kColorList, "COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 10,
     140, 74, 100},
    {-1, "BUTTON", "Sample", BS_GROUPBOX | WS_GROUP, 98, 94, 160, 49},
    {kSample, kSampleClass, "AaBbYyZz", 0, 104, 104, 148, 35},
};

constexpr DialogTemplate kTemplate{0,
                                   "ChooseFont",
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                   13,
                                   54,
                                   264,
                                   164,
                                   "Font",
                                   8,
                                   "MS Sans Serif",
                                   kItems};

}  // namespace

const DialogTemplate& FontDialogTemplate() { return kTemplate; }

}  // namespace platform::commdlg

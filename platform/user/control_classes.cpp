/*
 * Registers the built-in control classes from one table and recognises their names. Both functions
 * read kClasses, so a new entry there is registered and recognised together.
 */
#include "platform/user/control_classes.h"
#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"

#include <cctype>
#include <string>

#include "platform/user/button_window.h"
#include "platform/user/combo_box_window.h"
#include "platform/user/combo_list_window.h"
#include "platform/user/edit_window.h"
#include "platform/user/list_box_window.h"
#include "platform/user/scroll_bar_window.h"
#include "platform/user/static_window.h"
#include "platform/user/user.h"

namespace platform::controls {
namespace {

struct ControlClass {
  const char* name;
  WNDPROC proc;
  UINT style;
  LPCSTR cursor;
};

// Names must be in upper case, because IsControlClassName converts the caller's name and compares
// it exactly: "ComboLBox" becomes "COMBOLBOX" and matches.
const ControlClass kClasses[] = {
    {"BUTTON", ButtonWindowProc, 0, IDC_ARROW},
    {"EDIT", EditWindowProc, CS_DBLCLKS, IDC_IBEAM},
    {"STATIC", StaticWindowProc, 0, IDC_ARROW},
    {"LISTBOX", ListBoxWindowProc, CS_DBLCLKS, IDC_ARROW},
    {"SCROLLBAR", ScrollBarWindowProc, CS_DBLCLKS, IDC_ARROW},
    {"COMBOBOX", ComboBoxWindowProc, CS_DBLCLKS, IDC_ARROW},
    {"COMBOLBOX", ComboListWindowProc, CS_SAVEBITS, IDC_ARROW},
};

}  // namespace

void RegisterControlClasses() {
  for (const ControlClass& c : kClasses) {
    WNDCLASS existing;
    // A class already registered is left as it stands, which makes repeated calls harmless.
    if (GetClassInfo(0, c.name, &existing) != 0) continue;
    WNDCLASS wc;
    // CS_GLOBALCLASS makes the class available to every module, not only the one registering it.
    wc.style = static_cast<UINT>(c.style | CS_GLOBALCLASS);
    wc.lpfnWndProc = c.proc;
    wc.hCursor = LoadCursor(0, c.cursor);
    wc.lpszClassName = c.name;
    RegisterClass(&wc);
  }
}

bool IsControlClassName(const char* className) {
  // An integer atom passed as a name is not a readable string, so it is turned away before the
  // conversion.
  if (className == nullptr || IS_INTRESOURCE(className)) return false;
  const std::string upper = UpperText(className);
  for (const ControlClass& c : kClasses)
    if (upper == c.name) return true;
  return false;
}

}  // namespace platform::controls

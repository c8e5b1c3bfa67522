/*
 * Maps a window class name and its style to the WM_GETDLGCODE answer of a standard control by
 * comparing the names one after the other.
 */
#include "platform/controls/dialog_codes.h"

#include "platform/base/cp1252.h"
#include "platform/base/unicode.h"
#include "platform/controls/button_model.h"
#include "platform/controls/controls.h"

namespace platform::controls {

UINT StandardDialogCode(std::string_view className, DWORD style) {
  auto is = [className](std::string_view name) { return CompareNoCase(className, name) == 0; };
  // The one class whose answer depends on the style: push buttons, radio buttons and group boxes
  // differ only in their kind.
  if (is("BUTTON")) return ButtonDialogCode(ButtonKindOf(style));
  if (is("EDIT")) return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (is("LISTBOX")) return DLGC_WANTCHARS | DLGC_WANTARROWS;
  if (is("SCROLLBAR")) return DLGC_WANTARROWS;
  if (is("STATIC")) return DLGC_STATIC;
  return 0;
}

}  // namespace platform::controls

// ORVEK's exports. Until its own About box is built, ordinal 2 shows the
// texts it is handed in a message box owned by the caller.
#include "platform/orvek.h"

#include <string>

#include "platform/controls.h"
#include "platform/user.h"

namespace platform {
namespace {

int About(HWND owner, LPCSTR text, LPCSTR secondText, HICON) {
  std::string shown = text != nullptr ? text : "";
  if (secondText != nullptr && secondText[0] != '\0') shown += std::string("\n") + secondText;
  return MessageBox(owner, shown.c_str(), "About", MB_OK);
}

}  // namespace

FARPROC OrvekEntry(UINT ordinal) {
  if (ordinal == kOrvekAboutOrdinal) return reinterpret_cast<FARPROC>(static_cast<OrvekAboutProc>(About));
  return nullptr;
}

}  // namespace platform

// Icons: LoadIcon hands out handles for the system's icons and the module's
// own, DrawIcon draws them. A handle names its picture by number, so it
// needs no freeing, as on the platform.
#include "platform/user/icons.h"

#include "platform/controls/system_icons.h"
#include "platform/kernel/resources.h"
#include "platform/user/user.h"

namespace {

using platform::controls::kIconApplication;
using platform::controls::kIconAsterisk;

constexpr HICON kSystemIconBase = 0x7E00;  // + (number - kIconApplication)
constexpr HICON kModuleIconBase = 0x7000;  // + the module's number
constexpr UINT kModuleIconLimit = kSystemIconBase - kModuleIconBase;

const platform::controls::IconImage* ModuleIcon(UINT id) {
  for (const auto* icon : platform::LinkedModuleResources().icons)
    if (icon != nullptr && icon->id == id) return icon;
  return nullptr;
}

}  // namespace

namespace platform::user {

const controls::IconImage* IconImageOf(HICON icon) {
  if (icon >= kSystemIconBase && icon <= kSystemIconBase + (kIconAsterisk - kIconApplication))
    return controls::SystemIcon(static_cast<UINT>(kIconApplication + (icon - kSystemIconBase)));
  if (icon >= kModuleIconBase && icon < kSystemIconBase) return ModuleIcon(static_cast<UINT>(icon - kModuleIconBase));
  return nullptr;
}

}  // namespace platform::user

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  const UINT id = platform::ResourceNumber(name);
  if (id == 0) return 0;  // the module has no icons named otherwise
  if (instance == 0) {
    if (platform::controls::SystemIcon(id) == nullptr) return 0;
    return static_cast<HICON>(kSystemIconBase + (id - kIconApplication));
  }
  if (id >= kModuleIconLimit || ModuleIcon(id) == nullptr) return 0;
  return static_cast<HICON>(kModuleIconBase + id);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const platform::controls::IconImage* image = platform::user::IconImageOf(icon);
  if (image == nullptr || dc == 0) return FALSE;
  platform::controls::DrawIconImage(dc, x, y, *image);
  return TRUE;
}

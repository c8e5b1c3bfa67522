// Icons: LoadIcon hands out handles for the system's icons and the module's
// own, DrawIcon draws them. A handle names its picture by number, so it
// needs no freeing, as on the platform.
#include "platform/user/icons.h"

#include "platform/resources.h"
#include "platform/user.h"
#include "resources/icons.h"

namespace {

constexpr HICON kSystemIconBase = 0x7E00;  // + (number - 32512)
constexpr HICON kModuleIconBase = 0x7000;  // + the module's number
constexpr UINT kFirstSystemIcon = 32512;
constexpr UINT kLastSystemIcon = 32516;
constexpr UINT kModuleIconLimit = 0x0E00;

const platform::controls::IconImage* ModuleIcon(UINT id) {
  for (const auto* icon : platform::LinkedModuleResources().icons)
    if (icon != nullptr && icon->id == id) return icon;
  return nullptr;
}

}  // namespace

namespace platform::user {

const controls::IconImage* IconImageOf(HICON icon) {
  if (icon >= kSystemIconBase && icon <= kSystemIconBase + (kLastSystemIcon - kFirstSystemIcon))
    return SystemIcon(static_cast<UINT>(kFirstSystemIcon + (icon - kSystemIconBase)));
  if (icon >= kModuleIconBase && icon < kModuleIconBase + kModuleIconLimit)
    return ModuleIcon(static_cast<UINT>(icon - kModuleIconBase));
  return nullptr;
}

}  // namespace platform::user

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return 0;
  UINT id = 0;
  if (IS_INTRESOURCE(name)) {
    id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
  } else {
    // "#100" names icon 100; the module has no icons named otherwise.
    if (name[0] != '#' || name[1] == '\0') return 0;
    unsigned long n = 0;
    for (const char* p = name + 1; *p != '\0'; ++p) {
      if (*p < '0' || *p > '9' || n > 0xFFFF) return 0;
      n = n * 10 + static_cast<unsigned long>(*p - '0');
    }
    if (n == 0 || n > 0xFFFF) return 0;
    id = static_cast<UINT>(n);
  }
  if (instance == 0) {
    if (id < kFirstSystemIcon || id > kLastSystemIcon || SystemIcon(id) == nullptr) return 0;
    return static_cast<HICON>(kSystemIconBase + (id - kFirstSystemIcon));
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

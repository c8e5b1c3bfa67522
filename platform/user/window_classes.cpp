// Window classes: registration, look-up by name (without regard to case) and
// the class of a window.
#include <algorithm>
#include <cstring>

#include "platform/base/cp1252.h"
#include "platform/base/faults.h"
#include "platform/base/unicode.h"
#include "platform/user/control_classes.h"
#include "platform/user/state.h"

namespace platform::user {

// Keeps the window classes in one map keyed by upper-cased name, so "Edit" and "EDIT" are the same
// class. RegisterClass stores its own copy of the name, and FindClass hands out shared ownership,
// which lets a window go on using its class after UnregisterClass has taken it off the map. Only
// FindClass registers the standard controls on demand; GetClassInfo sees just what the map already
// holds.
std::string FoldedName(std::string_view name) { return UpperText(name); }

std::shared_ptr<WindowClass> FindClass(std::string_view name) {
  auto& classes = S().classes;
  auto it = classes.find(FoldedName(name));
  if (it == classes.end() && platform::controls::IsControlClassName(std::string(name).c_str())) {
    // The standard controls register themselves on their first use.
    platform::controls::RegisterControlClasses();
    it = classes.find(FoldedName(name));
  }
  return it != classes.end() ? it->second : nullptr;
}

}  // namespace platform::user

using namespace platform::user;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
  if (platform::internal::FaultAt(platform::internal::Fault::RegisterClass) != 0) return 0;
  std::string key = FoldedName(wc->lpszClassName);
  // A name already taken gives 0 and leaves the first registration as it was.
  if (S().classes.count(key) != 0) return 0;
  auto cls = std::make_shared<WindowClass>();
  cls->wc = *wc;
  cls->name = wc->lpszClassName;
  if (wc->lpszMenuName != nullptr && !IS_INTRESOURCE(wc->lpszMenuName)) cls->menuName = wc->lpszMenuName;
  // The copied WNDCLASS still points at the caller's strings, so it is turned to the class's own.
  // A null menu name or a resource number stays as it is.
  cls->wc.lpszClassName = cls->name.c_str();
  cls->wc.lpszMenuName = cls->menuName.empty() ? wc->lpszMenuName : cls->menuName.c_str();
  cls->classExtra.assign(static_cast<std::size_t>(std::max(0, wc->cbClsExtra)), 0);
  S().classes[key] = cls;
  // Atoms of the platform's class table live from 0xC000 up.
  return static_cast<ATOM>(0xC000 + S().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  if (className == nullptr) return FALSE;
  return S().classes.erase(FoldedName(className)) != 0 ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
  if (className == nullptr) return FALSE;
  auto it = S().classes.find(FoldedName(className));
  if (it == S().classes.end()) return FALSE;
  if (out != nullptr) *out = it->second->wc;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Find(hwnd);
  if (w == nullptr || buffer == nullptr || size <= 0) return 0;
  // One byte is kept for the terminator: "BUTTON" into a buffer of 4 gives "BUT" and returns 3.
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), size - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

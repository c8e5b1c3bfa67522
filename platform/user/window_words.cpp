// The window words (styles, id, instance, the class's extra bytes), the
// window procedure, and the window text.
#include <cstring>

#include "platform/user/state.h"

using namespace platform::user;

namespace {

// The window's extra bytes at `index` as a T; 0 when they lie outside.
template <class T>
T ReadExtra(const Window& w, int index) {
  T v = 0;
  // The whole value must fit: with 6 extra bytes a LONG can be read at index 2 (2 + 4 = 6) but
  // gives 0 at index 3. memcpy is used because the index need not be aligned for T.
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof v <= w.extra.size())
    std::memcpy(&v, w.extra.data() + index, sizeof v);
  return v;
}

// Stores `value` there; false when the bytes lie outside.
template <class T>
bool WriteExtra(Window& w, int index, T value) {
  // The negative test comes first, since the cast would turn a negative index into a huge one.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof value > w.extra.size()) return false;
  std::memcpy(w.extra.data() + index, &value, sizeof value);
  return true;
}

}  // namespace

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_WNDPROC: return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(w->proc));
    default: break;
  }
  // Any index not handled above lands here; a negative one fails the range check and gives 0.
  return ReadExtra<LONG>(*w, index);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  // Read before the store, as the caller gets the previous value back.
  LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWL_WNDPROC: return 0;  // pointers do not fit; SetWindowProc takes them
    default: break;
  }
  // A 0 can mean a failed store or an old value of 0.
  return WriteExtra(*w, index, value) ? old : 0;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (index) {
    // For a child this is its parent, for a top-level window its owner.
    case GWW_HWNDPARENT: return GetParent(hwnd);
    case GWW_ID: return w->id;
    case GWW_HINSTANCE: return w->instance;
    default: break;
  }
  return ReadExtra<WORD>(*w, index);
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_ID: w->id = value; return old;
    case GWW_HINSTANCE: w->instance = value; return old;
    case GWW_HWNDPARENT:
      // A child's parent stays as it is; only a top-level window takes a new owner.
      if (w->parent == nullptr) w->owner = value;
      return old;
    default: break;
  }
  return WriteExtra(*w, index, value) ? old : 0;
}

WNDPROC GetWindowProc(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
  Window* w = Find(hwnd);
  // A null procedure is refused, so the old one stays in place.
  if (w == nullptr || proc == nullptr) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
  // Sent as a message so that the window's procedure decides what its text is; null becomes an
  // empty text.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Ended up front, so the buffer holds a valid string even if the procedure writes nothing.
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

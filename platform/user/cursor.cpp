// The cursor: its position, its shape and whether it shows.
#include "platform/user/state.h"

using namespace platform::user;

namespace {
constexpr HCURSOR kArrowCursor = 0x7F00;
}  // namespace

void GetCursorPos(POINT* p) {
  if (p != nullptr) *p = H().CursorPos();
}

void SetCursorPos(int x, int y) { H().SetCursorPos({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}); }

namespace {
void ApplyCursor() {
  State& s = S();
  // Until SetCursor is first called the arrow stands in; a null cursor set on purpose counts as
  // set and hides it.
  HCURSOR shape = s.cursorSet ? s.cursor : kArrowCursor;
  H().SetCursorVisible(shape != 0 && s.cursorShowCount >= 0);
}
}  // namespace

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = S();
  HCURSOR old = s.cursorSet ? s.cursor : kArrowCursor;
  s.cursor = cursor;
  s.cursorSet = true;
  ApplyCursor();
  return old;
}

int ShowCursor(BOOL show) {
  // Calls nest: from 0, two hides give -2, and it takes two shows to make the cursor visible
  // again.
  S().cursorShowCount += show != 0 ? 1 : -1;
  ApplyCursor();
  return S().cursorShowCount;
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return 0;
  auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
  if (id < 32512 || id > 32650) return 0;
  // 0x7F00 is 32512, so the handle equals the id: 32514 gives 0x7F02.
  return static_cast<HCURSOR>(kArrowCursor + (id - 32512));
}

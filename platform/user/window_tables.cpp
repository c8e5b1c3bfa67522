#include "platform/user/window_tables.h"

#include <algorithm>
#include <vector>

namespace platform::internal {

namespace {
// The tables are function-local statics made on first use; this list is made
// by the first of them, so it outlives them all.
std::vector<WindowTable*>& Tables() {
  static std::vector<WindowTable*> tables;
  return tables;
}
}  // namespace

WindowTable::WindowTable() { Tables().push_back(this); }

WindowTable::~WindowTable() { std::erase(Tables(), this); }

// By index: a table made while the others forget (a first use) joins the end.
void ForgetWindowInTables(HWND hwnd) {
  for (std::size_t i = 0; i < Tables().size(); ++i) Tables()[i]->Forget(hwnd);
}

void ClearWindowTables() {
  for (std::size_t i = 0; i < Tables().size(); ++i) Tables()[i]->Clear();
}

}  // namespace platform::internal

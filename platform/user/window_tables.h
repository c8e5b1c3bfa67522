// The layer's tables that keep something for each window: the controls'
// records, the scroll numbers of ordinary windows, message boxes, dialogs,
// system menus. Each hears when a window is destroyed (after its
// WM_NCDESTROY) and is cleared whole by the layer's reset, so that nothing of
// a window reaches a later one that gets the same handle.
#pragma once

#include <map>

#include "platform/base/types.h"

namespace platform::internal {

class WindowTable {
 public:
  WindowTable(const WindowTable&) = delete;
  WindowTable& operator=(const WindowTable&) = delete;

  virtual void Forget(HWND hwnd) = 0;
  virtual void Clear() = 0;

 protected:
  WindowTable();   // joins the tables that ForgetWindowInTables and ClearWindowTables reach
  ~WindowTable();  // and leaves them
};

// Every table forgets `hwnd` (DestroyWindow).
void ForgetWindowInTables(HWND hwnd);
// Every table is emptied (the layer's reset).
void ClearWindowTables();

// The common case: one value per window, made on first use.
template <class T>
class PerWindow final : public WindowTable {
 public:
  T& operator[](HWND hwnd) { return map_[hwnd]; }
  T* Find(HWND hwnd) {
    auto it = map_.find(hwnd);
    return it == map_.end() ? nullptr : &it->second;
  }
  void Forget(HWND hwnd) override { map_.erase(hwnd); }
  void Clear() override { map_.clear(); }

 private:
  std::map<HWND, T> map_;
};

}  // namespace platform::internal

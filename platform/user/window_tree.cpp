// The window tree: handles, parents, owners and children, the z-order of the
// top-level windows, and finding windows by handle, class and title.
#include <algorithm>

#include "platform/user/remote_windows.h"
#include "platform/user/state.h"

namespace platform::user {

namespace {

// Keeps the windows in one tree: a child sits in its parent's list, a top-level window in
// S().topLevels, whose end is the top of the z-order. The lists own their windows through
// unique_ptr, while S().handles maps a handle to a plain pointer, so the calls that take a handle
// start with Find. Raising a window unlinks it and inserts it again, at the very end if it or a
// window up its owner chain is topmost, otherwise just below the first such window.
bool IsTopmostBand(const Window* w) {
  for (int guard = 0; w != nullptr && guard < 64; ++guard) {
    if ((w->exStyle & WS_EX_TOPMOST) != 0) return true;
    w = Find(w->owner);
  }
  return false;
}

}  // namespace

// Null for handle 0, an unknown handle and a window already marked destroyed, so callers need just
// one test.
Window* Find(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  auto it = S().handles.find(hwnd);
  if (it == S().handles.end() || it->second->destroyed) return nullptr;
  return it->second;
}

Window* TopLevelOf(Window* w) {
  while (w != nullptr && w->parent != nullptr) w = w->parent;
  return w;
}
// Parents come before their children in `out`; the pointers are borrowed and hold only while those
// windows live.
void CollectSubtree(Window* w, std::vector<Window*>& out) {
  out.push_back(w);
  for (auto& c : w->children) CollectSubtree(c.get(), out);
}

// Ownership passes to the caller: dropping the result frees the window and its children.
std::unique_ptr<Window> Unlink(Window* w) {
  auto& list = w->parent != nullptr ? w->parent->children : S().topLevels;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == w) {
      std::unique_ptr<Window> owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void PutOnTop(Window* w) {
  if (w == nullptr || w->parent != nullptr) return;
  auto owned = Unlink(w);
  if (!owned) return;
  auto& list = S().topLevels;
  auto pos = list.end();
  if (!IsTopmostBand(w)) {
    // With A, B and topmost T in the list, raising A gives B, A, T.
    pos = std::find_if(list.begin(), list.end(), [](const auto& o) { return IsTopmostBand(o.get()); });
  }
  list.insert(pos, std::move(owned));
  // Owned windows stay above their owner.
  std::vector<Window*> ownedWindows;
  // Collected first, because each PutOnTop below reorders the list being walked.
  for (auto& o : list)
    if (o->owner == w->hwnd && o.get() != w) ownedWindows.push_back(o.get());
  for (Window* o : ownedWindows) PutOnTop(o);
}

}  // namespace platform::user

using namespace platform::user;

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr || platform::internal::IsRemoteWindow(hwnd) ? TRUE : FALSE; }

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || parent == 0) return FALSE;
  for (Window* p = w->parent; p != nullptr; p = p->parent)
    if (p->hwnd == parent) return TRUE;
  return FALSE;
}

void BringWindowToTop(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  Window* top = TopLevelOf(w);
  PutOnTop(top);
  // A hidden window is raised but not activated.
  if (top->style & WS_VISIBLE) ActivateWindow(top->hwnd, false);
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  // A top-level window answers with its owner, which is 0 when it has none.
  return w->parent != nullptr ? w->parent->hwnd : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  if (relation == GW_OWNER) return w->parent == nullptr ? w->owner : 0;
  if (relation == GW_CHILD) {
    // The first child is the top of the z-order; ours keeps creation order,
    // which is also the order dialogs navigate in.
    for (auto& c : w->children)
      if (!c->destroyed) return c->hwnd;
    return 0;
  }
  auto& list = w->parent != nullptr ? w->parent->children : S().topLevels;
  // Siblings marked destroyed are left out, so a neighbour is the next live one.
  std::vector<Window*> live;
  for (auto& c : list)
    if (!c->destroyed) live.push_back(c.get());
  if (live.empty()) return 0;
  auto pos = std::find(live.begin(), live.end(), w);
  switch (relation) {
    case GW_HWNDFIRST: return live.front()->hwnd;
    case GW_HWNDLAST: return live.back()->hwnd;
    case GW_HWNDNEXT: return (pos == live.end() || pos + 1 == live.end()) ? 0 : (*(pos + 1))->hwnd;
    case GW_HWNDPREV: return (pos == live.end() || pos == live.begin()) ? 0 : (*(pos - 1))->hwnd;
    default: return 0;
  }
}

HWND FindWindow(LPCSTR className, LPCSTR title) {
  std::string key = className != nullptr ? FoldedName(className) : std::string();
  // From the back, so the uppermost match wins; a null class or title matches anything.
  for (auto it = S().topLevels.rbegin(); it != S().topLevels.rend(); ++it) {
    Window* w = it->get();
    if (w->destroyed) continue;
    if (className != nullptr && FoldedName(w->cls->name) != key) continue;
    if (title != nullptr && w->title != title) continue;
    return w->hwnd;
  }
  // Not ours: another program of this user may have published it.
  return platform::internal::FindRemoteWindow(className, title);
}

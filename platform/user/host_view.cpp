// What the hosts see of the window manager: the top-level windows, their
// surfaces and where they stand, handed over through Host::Attach, with
// the window manager's commands for a script; and where the windows draw,
// handed to the GDI once, as the program starts.
#include "platform/user/dialog_internal.h"
#include "platform/user/state.h"
#include "platform/user/window_script_commands.h"

namespace platform::user {

namespace {

class View final : public WindowSystemView {
 public:
  void TopLevels(std::vector<TopLevelView>& out) const override {
    out.clear();
    SIZE screen = H().ScreenSize();
    for (const auto& w : S().topLevels) {
      if (w->destroyed) continue;
      TopLevelView v;
      v.hwnd = w->hwnd;
      v.surface = w->surface.get();
      v.x = w->rect.left;
      v.y = w->rect.top;
      v.visible = (w->style & WS_VISIBLE) != 0;
      v.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
      v.popupCoversScreen = (w->style & WS_POPUP) != 0 && FrameWidth(w->style, w->exStyle) == 0 &&
                            CaptionHeight(w->style) == 0 && w->rect.left <= 0 && w->rect.top <= 0 &&
                            w->rect.right >= screen.cx && w->rect.bottom >= screen.cy;
      v.popupMenu = (w->style & WS_POPUP) != 0 && CaptionHeight(w->style) == 0 && w->owner != 0 && !v.popupCoversScreen;
      v.client = ClientRectInWindow(*w);
      v.caption = CaptionBarInWindow(*w);
      if (const Rect box = SystemBoxInWindow(*w); !box.empty()) v.caption.left = box.right;
      v.owner = w->owner;
      v.title = w->title;
      v.minimizeBox = (w->style & WS_MINIMIZEBOX) != 0;
      v.maximizeBox = (w->style & WS_MAXIMIZEBOX) != 0;
      v.sizingFrame = (w->style & WS_THICKFRAME) != 0;
      v.dialog = DialogDataOf(w->hwnd) != nullptr ||
                 ((w->style & WS_POPUP) != 0 && w->owner != 0 && CaptionHeight(w->style) > 0);
      v.enabled = (w->style & WS_DISABLED) == 0;
      v.active = S().appActive && S().active == w->hwnd;
      out.push_back(v);
    }
  }
};

View& TheView() {
  static View view;
  return view;
}

// The host the view was handed to; a reset hands it over again, as a test
// may have put in a new host.
const Host* g_attachedTo = nullptr;

// Before any window exists (a window DC asks only once there is one), so
// that whatever a test puts in the window manager's place later stays there
// until it gives the place back.
[[maybe_unused]] const bool g_drawTargetsHanded = (internal::SetWindowDrawTargets(&internal::ResolveDrawTarget), true);

}  // namespace

Host& H() {
  Host& host = CurrentHost();
  if (g_attachedTo != &host) {
    g_attachedTo = &host;
    host.Attach(&TheView());
    AddWindowScriptCommands();
    S().knownScreen = host.ScreenSize();
  }
  return host;
}

void DetachHostView() { g_attachedTo = nullptr; }

}  // namespace platform::user

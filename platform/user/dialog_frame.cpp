// The dialog's frame: its caption and borders painted in the dialog look,
// and what part of it lies under a point.
#include "platform/controls/controls.h"
#include "platform/controls/paint_dialog_frame.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/state.h"

namespace platform::user {

namespace {

// The caption bar's height as the frame painter counts it: the window
// manager's caption less the painter's own padding.
constexpr int kCaptionPadding = 7;

bool HasModalFrame(const Window& w) { return (w.exStyle & WS_EX_DLGMODALFRAME) != 0 || (w.style & DS_MODALFRAME) != 0; }

controls::DialogFrameLayout FrameLayout(const Window& w) {
  RECT window{0, 0, static_cast<std::int16_t>(w.rect.width()), static_cast<std::int16_t>(w.rect.height())};
  bool caption = (w.style & WS_CAPTION) == WS_CAPTION;
  return controls::LayoutDialogFrame(window, HasModalFrame(w), caption, caption && (w.style & WS_SYSMENU) != 0,
                                     GetSystemMetrics(SM_CYCAPTION) - kCaptionPadding - 1);
}

}  // namespace

void PaintDialogNonClient(HWND hwnd) {
  Window* w = Find(hwnd);
  DialogData* d = DialogDataOf(hwnd);
  if (w == nullptr || FrameWidth(w->style, w->exStyle) == 0) return;
  HDC dc = GetWindowDC(hwnd);
  if (dc == 0) return;
  RECT window{0, 0, static_cast<std::int16_t>(w->rect.width()), static_cast<std::int16_t>(w->rect.height())};
  controls::PaintDialogFrame(dc, window, FrameLayout(*w), w->title, w->ncActive, d != nullptr ? d->captionFont : 0);
  ReleaseDC(hwnd, dc);
}

int DialogHitTest(HWND hwnd, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (w == nullptr) return HTNOWHERE;
  POINT o = WindowOrigin(*w);
  int x = static_cast<std::int16_t>(LOWORD(lParam)) - o.x;
  int y = static_cast<std::int16_t>(HIWORD(lParam)) - o.y;
  RECT window{0, 0, static_cast<std::int16_t>(w->rect.width()), static_cast<std::int16_t>(w->rect.height())};
  switch (controls::HitTestDialogFrame(FrameLayout(*w), window, x, y)) {
    case controls::DialogFramePart::None: return HTNOWHERE;
    case controls::DialogFramePart::Client: return HTCLIENT;
    case controls::DialogFramePart::SystemBox: return HTSYSMENU;
    case controls::DialogFramePart::Caption: return HTCAPTION;
    case controls::DialogFramePart::Border: return HTBORDER;
  }
  return HTNOWHERE;
}

}  // namespace platform::user

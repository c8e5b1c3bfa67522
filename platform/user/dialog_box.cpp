// Dialog boxes: templates found in the module's resources and converted
// from dialog units, the dialog window class and its default procedure,
// and the modal loop of DialogBox.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/controls.h"
#include "platform/controls/paint_dialog_frame.h"
#include "platform/gdi.h"
#include "platform/internal/message_loop.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/menu.h"
#include "platform/user/state.h"

namespace platform::user {

namespace {

constexpr char kDialogClass[] = "#32770";
// The caption bar's height as the frame painter counts it: the window
// manager's caption less the painter's own padding.
constexpr int kCaptionPadding = 7;

struct DialogTable {
  std::map<HWND, std::shared_ptr<DialogData>> byWindow;
  HFONT sharedFont = 0;
};

DialogTable& T() {
  static DialogTable table;
  return table;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

const DialogTemplate* FindTemplate(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (const auto& t : LinkedModuleResources().dialogs) {
    if (IS_INTRESOURCE(name)) {
      if (t.name == nullptr && t.id == static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name))) return &t;
    } else if (t.name != nullptr && Upper(t.name) == Upper(name)) {
      return &t;
    }
  }
  return nullptr;
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(hwnd, message, wParam, lParam);
}

bool EnsureDialogClass() {
  WNDCLASS existing;
  if (GetClassInfo(0, kDialogClass, &existing) != 0) return true;
  WNDCLASS wc;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = DialogWindowProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kDialogClass;
  return RegisterClass(&wc) != 0;
}

bool HasModalFrame(const Window& w) { return (w.exStyle & WS_EX_DLGMODALFRAME) != 0 || (w.style & DS_MODALFRAME) != 0; }

controls::DialogFrameLayout FrameLayout(const Window& w) {
  RECT window{0, 0, static_cast<std::int16_t>(w.rect.width()), static_cast<std::int16_t>(w.rect.height())};
  bool caption = (w.style & WS_CAPTION) == WS_CAPTION;
  return controls::LayoutDialogFrame(window, HasModalFrame(w), caption, caption && (w.style & WS_SYSMENU) != 0,
                                     GetSystemMetrics(SM_CYCAPTION) - kCaptionPadding - 1);
}

void PaintFrame(HWND hwnd) {
  Window* w = Find(hwnd);
  DialogData* d = DialogDataOf(hwnd);
  if (w == nullptr || FrameWidth(w->style, w->exStyle) == 0) return;
  HDC dc = GetWindowDC(hwnd);
  if (dc == 0) return;
  RECT window{0, 0, static_cast<std::int16_t>(w->rect.width()), static_cast<std::int16_t>(w->rect.height())};
  controls::PaintDialogFrame(dc, window, FrameLayout(*w), w->title, w->ncActive, d != nullptr ? d->captionFont : 0);
  ReleaseDC(hwnd, dc);
}

int HitTest(HWND hwnd, LPARAM lParam) {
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

void OpenSystemMenu(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || (w->style & WS_SYSMENU) == 0) return;
  controls::DialogFrameLayout layout = FrameLayout(*w);
  POINT o = WindowOrigin(*w);
  POINT anchor{static_cast<std::int16_t>(o.x + layout.systemBox.left),
               static_cast<std::int16_t>(o.y + layout.systemBox.bottom + 1)};
  TrackSystemMenu(hwnd, anchor);
}

// The next top-level window that could take the activation, after (or
// before) `hwnd` in the z-order.
void ActivateNextWindow(HWND hwnd, bool previous) {
  std::vector<HWND> candidates;
  for (auto& t : S().topLevels)
    if (!t->destroyed && (t->style & WS_VISIBLE) != 0 && (t->style & WS_DISABLED) == 0 && t->hwnd != hwnd)
      candidates.push_back(t->hwnd);
  if (candidates.empty()) return;
  SetActiveWindow(previous ? candidates.back() : candidates.front());
}

void RestoreFocus(HWND dialog, DialogData& d) {
  HWND target = d.focusSave;
  if (target == 0 || !IsChild(dialog, target) || IsWindowEnabled(target) == 0 || IsWindowVisible(target) == 0) {
    // A procedure that placed the focus itself (or left it) keeps its choice.
    if (!d.initChoseFocus) return;
    target = GetNextDlgTabItem(dialog, 0, FALSE);
  }
  if (target != 0) DialogSetFocus(dialog, target);
}

// Messages whose answer is the dialog procedure's own return value; for the
// others a handled message answers 0.
bool AnswersWithProcResult(UINT message) { return message == WM_INITDIALOG || message == WM_CTLCOLOR; }

}  // namespace

DialogData* DialogDataOf(HWND dialog) {
  auto it = T().byWindow.find(dialog);
  return it != T().byWindow.end() && Find(dialog) != nullptr ? it->second.get() : nullptr;
}

HFONT CreateDialogFont(const char* faceName, int pointSize) {
  LOGFONT lf;
  lf.lfHeight = static_cast<std::int16_t>(-(pointSize * 96 + 36) / 72);
  lf.lfWeight = FW_NORMAL;
  std::strncpy(lf.lfFaceName, faceName != nullptr ? faceName : "MS Sans Serif", LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  return font != 0 ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HFONT DialogFont() {
  if (T().sharedFont == 0) T().sharedFont = CreateDialogFont("MS Sans Serif", 8);
  return T().sharedFont;
}

SIZE BaseUnitsOf(HFONT font) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DWORD extent = GetTextExtent(dc, kAlphabet, 52);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // The average over both cases, rounded.
  int x = (static_cast<int>(LOWORD(static_cast<LPARAM>(extent))) / 26 + 1) / 2;
  if (x <= 0) x = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 6;
  int y = tm.tmHeight > 0 ? tm.tmHeight : 13;
  return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

DialogPlan PlanFromTemplate(const DialogTemplate& t, HFONT font, HWND owner) {
  SIZE base = BaseUnitsOf(font);
  auto px = [&](int dlu) { return dlu * base.cx / 4; };
  auto py = [&](int dlu) { return dlu * base.cy / 8; };
  DialogPlan plan;
  plan.style = t.style;
  plan.caption = t.caption != nullptr ? t.caption : "";
  RECT r{0, 0, static_cast<std::int16_t>(px(t.cx)), static_cast<std::int16_t>(py(t.cy))};
  AdjustWindowRectEx(&r, t.style, FALSE, (t.style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0);
  // The template places the window's top left, from the owner's client
  // area (the screen without an owner).
  POINT origin{static_cast<std::int16_t>(px(t.x)), static_cast<std::int16_t>(py(t.y))};
  if (owner != 0) ClientToScreen(owner, &origin);
  plan.window = {origin.x, origin.y, origin.x + (r.right - r.left), origin.y + (r.bottom - r.top)};
  for (const auto& item : t.items) {
    DialogItemPlan s;
    s.id = item.id;
    s.className = item.className != nullptr ? item.className : "";
    s.text = item.text != nullptr ? item.text : "";
    s.style = item.style;
    s.rect = {px(item.x), py(item.y), px(item.x) + px(item.cx), py(item.y) + py(item.cy)};
    plan.items.push_back(std::move(s));
  }
  return plan;
}

HWND CreateDialogFromPlan(const DialogPlan& plan, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
                          HFONT font, bool ownsFont) {
  auto release = [&] {
    if (ownsFont) DeleteObject(font);
  };
  if (!EnsureDialogClass()) {
    release();
    return 0;
  }
  DWORD exStyle = (plan.style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0;
  HWND dialog = CreateWindowEx(exStyle, kDialogClass, plan.caption.c_str(), plan.style & ~WS_VISIBLE,
                               plan.window.left, plan.window.top, plan.window.width(), plan.window.height(), owner, 0,
                               instance, nullptr);
  if (dialog == 0) {
    release();
    return 0;
  }
  auto data = std::make_shared<DialogData>();
  data->font = font;
  data->ownsFont = ownsFont;
  data->captionFont = controls::CreateCaptionFont();
  T().byWindow[dialog] = data;
  for (const auto& item : plan.items) {
    DWORD style = (item.style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP;
    HWND control = CreateWindowEx(0, item.className.c_str(), item.text.c_str(), style, item.rect.left, item.rect.top,
                                  item.rect.width(), item.rect.height(), dialog,
                                  static_cast<HMENU>(static_cast<WORD>(item.id)), instance, nullptr);
    if (control == 0) {
      DestroyWindow(dialog);
      return 0;
    }
    SendMessage(control, WM_SETFONT, font, FALSE);
    if (data->defId == 0 && Upper(item.className) == "BUTTON" && (item.style & 0x0F) == BS_DEFPUSHBUTTON)
      data->defId = item.id;
  }
  // The procedure joins only now: it sees WM_INITDIALOG first, with every
  // control in place.
  data->proc = proc;
  HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, first, param);
  if (!IsWindow(dialog)) return 0;
  data->initChoseFocus = setFocus != 0;
  if (setFocus != 0) {
    first = GetNextDlgTabItem(dialog, 0, FALSE);
    data->focusSave = first;
    if (first != 0 && IsWindowVisible(dialog) != 0) DialogSetFocus(dialog, first);
  }
  UpdateDefaultLook(dialog, true);
  if ((plan.style & WS_VISIBLE) != 0 && !data->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : 0;
}

int RunModalDialog(HWND dialog, HWND owner, int filterCode) {
  auto found = T().byWindow.find(dialog);
  if (found == T().byWindow.end() || !found->second) return -1;
  std::shared_ptr<DialogData> data = found->second;
  HWND ownerTop = owner;
  if (Window* o = TopLevelOf(Find(owner))) ownerTop = o->hwnd;
  bool disabledOwner = false;
  // Disabling the owner takes its focus away; an owning dialog gets it back.
  if (DialogData* od = DialogDataOf(ownerTop); od != nullptr && IsChild(ownerTop, GetFocus()))
    od->focusSave = GetFocus();
  if (ownerTop != 0 && IsWindowEnabled(ownerTop) != 0) {
    EnableWindow(ownerTop, FALSE);
    disabledOwner = true;
  }
  if (!data->ended && IsWindow(dialog) && IsWindowVisible(dialog) == 0) ShowWindow(dialog, SW_SHOWNORMAL);
  MSG msg;
  while (!data->ended && IsWindow(dialog)) {
    if (!platform::internal::NextModalMessage(msg, filterCode)) break;
    if (IsDialogMessage(dialog, &msg) == 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // The owner comes back first, so that the activation returns to it.
  if (disabledOwner && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return data->ended ? data->result : 0;
}

}  // namespace platform::user

using namespace platform::user;

namespace platform::internal {
void ResetDialogs() { T() = DialogTable{}; }
}  // namespace platform::internal

int DialogBoxIndirectParam(HINSTANCE instance, const platform::DialogTemplate* t, HWND owner, DLGPROC proc,
                           LPARAM param) {
  if (t == nullptr) return -1;
  HFONT font = CreateDialogFont(t->faceName, t->pointSize > 0 ? t->pointSize : 8);
  DialogPlan plan = PlanFromTemplate(*t, font, owner);
  plan.style &= ~WS_VISIBLE;  // shown after WM_INITDIALOG by the loop
  HWND dialog = CreateDialogFromPlan(plan, instance, owner, proc, param, font, true);
  if (dialog == 0) return -1;
  return RunModalDialog(dialog, owner, MSGF_DIALOGBOX);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBoxIndirectParam(instance, FindTemplate(templateName), owner, proc, 0);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  const platform::DialogTemplate* t = FindTemplate(templateName);
  if (t == nullptr) return 0;
  HFONT font = CreateDialogFont(t->faceName, t->pointSize > 0 ? t->pointSize : 8);
  return CreateDialogFromPlan(PlanFromTemplate(*t, font, owner), instance, owner, proc, 0, font, true);
}

void EndDialog(HWND dialog, int result) {
  DialogData* d = DialogDataOf(dialog);
  if (d == nullptr) return;
  d->ended = true;
  d->result = result;
  // Wakes a modal loop that waits for input.
  PostMessage(dialog, WM_NULL, 0, 0);
}

LONG GetDialogBaseUnits() {
  SIZE base = BaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy)));
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogData* d = DialogDataOf(dialog);
  if (d != nullptr && d->proc != nullptr) {
    // The procedure may end or destroy the dialog: keep its record alive.
    std::shared_ptr<DialogData> keep = T().byWindow[dialog];
    BOOL handled = d->proc(dialog, message, wParam, lParam);
    if (handled != 0) {
      if (message == WM_NCDESTROY) T().byWindow.erase(dialog);
      return AnswersWithProcResult(message) ? handled : 0;
    }
    if (!IsWindow(dialog)) return 0;
    d = DialogDataOf(dialog);
  }
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(dialog, &ps);
      EndPaint(dialog, &ps);
      // The background went over the controls: a control that painted
      // itself early (taking the focus) paints again on top.
      platform::Rect painted{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
      if (Window* w = Find(dialog); w != nullptr && !painted.empty()) {
        for (auto& c : w->children)
          if (!c->destroyed && !platform::Intersect(c->rect, painted).empty()) InvalidateRect(c->hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_NCPAINT: PaintFrame(dialog); return 0;
    case WM_NCACTIVATE: {
      LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
      PaintFrame(dialog);
      return r;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(dialog, message, wParam, lParam);
      PaintFrame(dialog);
      return r;
    }
    case WM_NCHITTEST: return HitTest(dialog, lParam);
    case WM_NCLBUTTONDOWN:
      if (wParam == HTSYSMENU) {
        OpenSystemMenu(dialog);
        return 0;
      }
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
      if (d == nullptr) return 0;
      if (wParam == WA_INACTIVE) {
        if (IsChild(dialog, GetFocus())) d->focusSave = GetFocus();
      } else {
        RestoreFocus(dialog, *d);
      }
      return 0;
    case WM_SETFOCUS:
      if (d != nullptr) RestoreFocus(dialog, *d);
      return 0;
    case WM_CLOSE: SendDialogCommand(dialog, IDCANCEL); return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // A greyed Close in the system menu closes nothing, Alt+F4 included.
          if (!SystemCommandEnabled(dialog, SC_CLOSE)) return 0;
          return DefWindowProc(dialog, message, wParam, lParam);
        case SC_NEXTWINDOW: ActivateNextWindow(dialog, false); return 0;
        case SC_PREVWINDOW: ActivateNextWindow(dialog, true); return 0;
        case SC_KEYMENU: OpenSystemMenu(dialog); return 0;
        default: return DefWindowProc(dialog, message, wParam, lParam);
      }
    case DM_GETDEFID:
      if (d == nullptr || d->defId == 0) return 0;
      return MAKELONG(static_cast<WORD>(d->defId), DC_HASDEFID);
    case DM_SETDEFID:
      if (d == nullptr) return FALSE;
      d->defId = static_cast<std::int16_t>(wParam);
      UpdateDefaultLook(dialog, true);
      return TRUE;
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) != 0 ? static_cast<HWND>(wParam)
                                        : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (target != 0 && IsChild(dialog, target)) DialogSetFocus(dialog, target);
      return 0;
    }
    case WM_NCDESTROY: {
      auto it = T().byWindow.find(dialog);
      if (it != T().byWindow.end()) {
        if (it->second->ownsFont) DeleteObject(it->second->font);
        if (it->second->captionFont != 0) DeleteObject(it->second->captionFont);
        T().byWindow.erase(it);
      }
      ForgetSystemMenu(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

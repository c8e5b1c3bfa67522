// From a dialog template to a plan in pixels: the template found in the
// module's resources, the dialog's font and its base units, and the
// conversion from dialog units.
#include <cstring>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/state.h"

namespace platform::user {

// The name is either a number packed into the pointer or a string, and the two never match each
// other: MAKEINTRESOURCE(101) finds only a template without a name whose id is 101. Strings are
// compared folded, and the first match wins. The result points into the linked resources, so the
// caller does not free it.
const DialogTemplate* FindTemplate(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (const auto& t : LinkedModuleResources().dialogs) {
    if (IS_INTRESOURCE(name)) {
      if (t.name == nullptr && t.id == static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name))) return &t;
    } else if (t.name != nullptr && FoldedName(t.name) == FoldedName(name)) {
      return &t;
    }
  }
  return nullptr;
}

HFONT CreateDialogFont(const char* faceName, int pointSize) {
  LOGFONT lf;
  // A negative height asks for the height of the characters, not of the cell. At 96 dots per inch,
  // adding 36, half of 72, rounds to the nearest pixel: 8 points give 804 / 72, so -11.
  lf.lfHeight = static_cast<std::int16_t>(-(pointSize * 96 + 36) / 72);
  lf.lfWeight = FW_NORMAL;
  std::strncpy(lf.lfFaceName, faceName != nullptr ? faceName : "MS Sans Serif", LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  return font != 0 ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

SIZE BaseUnitsOf(HFONT font) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  DWORD extent = GetTextExtent(dc, kAlphabet, 52);
  // The former font goes back before the DC is released, so that the caller's font is not left
  // selected in it.
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  // The average over both cases, rounded.
  int x = (static_cast<int>(LOWORD(static_cast<LPARAM>(extent))) / 26 + 1) / 2;
  // A font that measures as nothing still has to give usable units, since every dialog coordinate
  // is multiplied by them.
  if (x <= 0) x = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 6;
  int y = tm.tmHeight > 0 ? tm.tmHeight : 13;
  return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

DialogPlan PlanFromTemplate(const DialogTemplate& t, HFONT font, HWND owner) {
  SIZE base = BaseUnitsOf(font);
  // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height,
  // cut to whole pixels. With a base of 6 by 13, 50 units across are 75 pixels and 14 units down
  // are 22.
  auto px = [&](int dlu) { return dlu * base.cx / 4; };
  auto py = [&](int dlu) { return dlu * base.cy / 8; };
  DialogPlan plan;
  plan.style = t.style;
  plan.caption = t.caption != nullptr ? t.caption : "";
  // The template gives the size of the client area; AdjustWindowRectEx grows it by the frame and
  // caption. Only the resulting width and height are used below, as its left and top may turn
  // negative.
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
    // Position and size are converted apart, so equal sizes stay equal wherever the item stands.
    // With a base width of 6, x = 1 and cx = 1 give a right edge of 1 + 1 = 2, where converting
    // the sum would give 3.
    s.rect = {px(item.x), py(item.y), px(item.x) + px(item.cx), py(item.y) + py(item.cy)};
    plan.items.push_back(std::move(s));
  }
  return plan;
}

}  // namespace platform::user

using namespace platform::user;

LONG GetDialogBaseUnits() {
  SIZE base = BaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy)));
}

// Converts in place with the dialog's own font, not the system font that GetDialogBaseUnits
// measures. Each edge is converted by itself, and a window without dialog data leaves the
// rectangle as it was.
void MapDialogRect(HWND dialog, RECT* rect) {
  const DialogData* data = DialogDataOf(dialog);
  if (data == nullptr || rect == nullptr) return;
  SIZE base = BaseUnitsOf(data->font);
  auto px = [&](int dlu) { return static_cast<std::int16_t>(dlu * base.cx / 4); };
  auto py = [&](int dlu) { return static_cast<std::int16_t>(dlu * base.cy / 8); };
  *rect = {px(rect->left), py(rect->top), px(rect->right), py(rect->bottom)};
}

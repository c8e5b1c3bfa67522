// Device contexts: window and memory DCs, their attributes, SaveDC/RestoreDC.
#include <array>
#include <utility>

#include "platform/base/host.h"
#include "platform/gdi/draw_target.h"
#include "platform/gdi/gdi_state.h"

namespace platform::gdi {

namespace {

// Device contexts live in the handle table as Dc objects, and this code creates and frees them,
// edits their state and works out where each one draws. A window DC stores only its window, and
// ResolveTarget asks the registered callback for the surface on each call; a memory DC draws into
// its selected bitmap. The callback is null until SetWindowDrawTargets installs one, and until
// then no window resolves. Every current or saved state holds its bitmap, brush, pen and font, so
// code that copies or drops a state must adjust the holds to match.
internal::WindowDrawTargets& WindowManager() {
  static internal::WindowDrawTargets windows = nullptr;
  return windows;
}

bool Resolve(HWND hwnd, bool wholeWindow, internal::DrawTarget& out) {
  return WindowManager() != nullptr && WindowManager()(hwnd, wholeWindow, out);
}

// Hold and release both walk this list, so a new handle field in DcState has to be added here to
// be counted.
std::array<HANDLE, 4> Handles(const DcState& s) { return {s.bitmap, s.brush, s.pen, s.font}; }

void HoldAll(const DcState& s, HDC hdc) {
  for (HANDLE h : Handles(s)) Hold(h, hdc);
}

void LetGoAll(const DcState& s) {
  for (HANDLE h : Handles(s)) LetGo(h);
}

HDC NewDc(bool memory, HWND hwnd, bool wholeWindow) {
  Object o;
  o.kind = Kind::Dc;
  o.dc = NewDcObject();
  o.dc->memory = memory;
  o.dc->hwnd = hwnd;
  o.dc->wholeWindow = wholeWindow;
  DcState& s = o.dc->state;
  s.bitmap = memory ? DefaultBitmap() : 0;
  s.brush = GetStockObject(WHITE_BRUSH);
  s.pen = GetStockObject(BLACK_PEN);
  s.font = GetStockObject(SYSTEM_FONT);
  // The holds need the handle, which exists only after Allocate, and by then the object has been
  // moved away. This copy keeps the four handles at hand.
  DcState initial = s;
  HDC hdc = Allocate(std::move(o));
  if (hdc != 0) HoldAll(initial, hdc);
  return hdc;
}

// Gives back the holds of the current state and of every level still saved, so a DC may be freed
// without matching RestoreDC calls. The states are read before Release gives up the handle.
void FreeDc(HDC hdc, DcObject& dc) {
  LetGoAll(dc.state);
  for (const DcState& s : dc.saved) LetGoAll(s);
  Release(hdc);
}

HDC GetWindowDcOf(HWND hwnd, bool wholeWindow) {
  internal::DrawTarget probe;
  // The probe only checks that the window exists now; its answer is dropped. Handle 0 skips the
  // check and becomes the screen's DC.
  if (hwnd != 0 && !Resolve(hwnd, wholeWindow, probe)) return 0;
  return NewDc(false, hwnd, wholeWindow);
}

}  // namespace

bool ResolveTarget(const DcObject& dc, Target& out) {
  if (dc.memory) {
    Object* bitmap = Find(dc.state.bitmap, Kind::Bitmap);
    if (bitmap == nullptr) return false;
    out.surface = bitmap->surface.get();
    out.originX = 0;
    out.originY = 0;
    out.clip = out.surface->bounds();
  } else {
    // Asked anew at every drawing call: the window may have moved or resized.
    internal::DrawTarget t;
    if (dc.hwnd == 0) return false;  // the screen's DC draws nowhere
    if (!Resolve(dc.hwnd, dc.wholeWindow, t) || t.surface == nullptr) return false;
    out.surface = t.surface;
    out.originX = t.originX;
    out.originY = t.originY;
    out.clip = Intersect(t.clip, t.surface->bounds());
  }
  // The DC's own clip is in logical coordinates, so it moves by the origin first: a left edge of 5
  // with an origin of 20 becomes 25 on the surface.
  if (dc.state.clipped) out.clip = Intersect(out.clip, Offset(dc.state.clip, out.originX, out.originY));
  return true;
}

}  // namespace platform::gdi

namespace platform::internal {
// Returns the callback that was in place, so a caller can put it back later.
WindowDrawTargets SetWindowDrawTargets(WindowDrawTargets windows) {
  return std::exchange(gdi::WindowManager(), windows);
}
}  // namespace platform::internal

using namespace platform::gdi;

HDC GetDC(HWND hwnd) { return GetWindowDcOf(hwnd, false); }
HDC GetWindowDC(HWND hwnd) { return GetWindowDcOf(hwnd, true); }

int ReleaseDC(HWND hwnd, HDC hdc) {
  DcObject* dc = FindDc(hdc);
  // The window must be the one the DC was obtained for. It is compared by handle and not resolved,
  // so a DC can still be released after its window is gone.
  if (dc == nullptr || dc->memory || dc->hwnd != hwnd) return 0;
  FreeDc(hdc, *dc);
  return 1;
}

// The given DC is only checked for validity; nothing is copied from it, and 0 is accepted.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc != 0 && FindDc(hdc) == nullptr) return 0;
  return NewDc(true, 0, false);
}

BOOL DeleteDC(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  // A window's DC goes back with ReleaseDC; deleting it would hide a leak.
  if (dc == nullptr || !dc->memory) return FALSE;
  FreeDc(hdc, *dc);
  return TRUE;
}

// One device for every DC: the screen, 32 bits a pixel at 96 pixels an inch.
int GetDeviceCaps(HDC hdc, int index) {
  if (FindDc(hdc) == nullptr) return 0;
  switch (index) {
    case HORZRES: return platform::CurrentHost().ScreenSize().cx;
    case VERTRES: return platform::CurrentHost().ScreenSize().cy;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;  // more than a palette holds
    case RASTERCAPS: return RC_BITBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

int SaveDC(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || dc->saved.size() >= 0x7FFF) return 0;
  // The saved copy needs holds of its own, since the current state may select other objects
  // afterwards.
  HoldAll(dc->state, hdc);
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  // With three levels saved, -1 gives 3 + 1 - 1 = 3 and -3 gives level 1. A 0 fails the range
  // check below.
  int level = saved < 0 ? depth + 1 + saved : saved;  // -1 is the latest
  if (level < 1 || level > depth) return FALSE;
  // Levels above the wanted one are discarded with their holds. The wanted level is then used up
  // too, so restoring level 1 leaves nothing saved.
  while (static_cast<int>(dc->saved.size()) > level) {
    LetGoAll(dc->saved.back());
    dc->saved.pop_back();
  }
  LetGoAll(dc->state);
  dc->state = dc->saved.back();  // its holds pass over to the current state
  dc->saved.pop_back();
  return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->state.textColor;
  // Clearing the top byte keeps a stored colour from ever equalling CLR_INVALID, which reports a
  // bad DC.
  dc->state.textColor = color & 0x00FFFFFF;
  return old;
}

COLORREF GetTextColor(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc == nullptr ? CLR_INVALID : dc->state.textColor;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return CLR_INVALID;
  COLORREF old = dc->state.bkColor;
  dc->state.bkColor = color & 0x00FFFFFF;
  return old;
}

COLORREF GetBkColor(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc == nullptr ? CLR_INVALID : dc->state.bkColor;
}

int SetBkMode(HDC hdc, int mode) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int old = dc->state.bkMode;
  dc->state.bkMode = mode;
  return old;
}

int GetBkMode(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc == nullptr ? 0 : dc->state.bkMode;
}

// Only MM_TEXT maps anything: the other modes are kept so that a caller
// reading the mode back sees what it set, and draw as MM_TEXT.
int SetMapMode(HDC hdc, int mode) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || mode < 1 || mode > 8) return 0;
  int old = dc->state.mapMode;
  dc->state.mapMode = mode;
  return old;
}

int GetMapMode(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc == nullptr ? 0 : dc->state.mapMode;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  platform::Rect r{left, top, right, bottom};
  if (r.empty()) r = {};
  // A clip can only shrink here: 0 to 10 cut with 5 to 20 leaves 5 to 10. An empty result still
  // counts as a clip and blocks all drawing.
  dc->state.clip = dc->state.clipped ? Intersect(dc->state.clip, r) : r;
  dc->state.clipped = true;
  return dc->state.clip.empty() ? NULLREGION : SIMPLEREGION;
}

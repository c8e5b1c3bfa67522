// The GDI's own bookkeeping: one table of 16-bit handles for objects
// (bitmaps, brushes, pens, fonts) and device contexts, and the state of each
// device context. Shared by the files of platform/gdi only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/surface.h"
#include "platform/gdi/gdi.h"
#include "platform/text/font_engine.h"

namespace platform::gdi {

enum class Kind : std::uint8_t { Free, Bitmap, Brush, Pen, Font, Dc };

struct FontObject {
  LOGFONT logFont;
  // Opened on first use; stock fonts know how to open themselves.
  mutable std::shared_ptr<const text::Font> font;
  mutable bool opened = false;
  int stockIndex = -1;
};

struct DcState {
  HBITMAP bitmap = 0;  // memory DCs only
  HBRUSH brush = 0;
  HPEN pen = 0;
  HFONT font = 0;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int mapMode = MM_TEXT;
  POINT position;
  bool clipped = false;
  Rect clip;  // logical coordinates, when `clipped`
};

struct DcObject {
  bool memory = false;
  HWND hwnd = 0;  // window DCs
  bool wholeWindow = false;
  DcState state;
  std::vector<DcState> saved;
};

struct Object {
  Kind kind = Kind::Free;
  bool stock = false;
  // How many DC states (current and saved) hold this object; a held object
  // cannot be deleted. A bitmap is held by one memory DC at most.
  int holds = 0;
  HDC bitmapOwner = 0;
  std::unique_ptr<Surface> surface;  // Bitmap
  COLORREF color = 0;                // Brush, Pen
  bool null = false;                 // NULL_BRUSH, NULL_PEN, PS_NULL pens
  int penWidth = 1;
  int penStyle = PS_SOLID;
  std::unique_ptr<FontObject> font;  // Font
  std::unique_ptr<DcObject> dc;      // Dc
};

// The object behind `h` when it is of `kind`, else null.
Object* Find(HANDLE h, Kind kind);
Object* FindAny(HANDLE h);
DcObject* FindDc(HDC hdc);

// A new handle for `object`; 0 when all handles are taken.
HANDLE Allocate(Object object);
void Release(HANDLE h);

// A DC object as new, from those let go when there are some.
std::unique_ptr<DcObject> NewDcObject();

HBITMAP DefaultBitmap();  // the 1x1 bitmap a new memory DC starts with

// Selection bookkeeping for `dc` holding / letting go of `h`.
void Hold(HANDLE h, HDC dc);
void LetGo(HANDLE h);

// Where a DC draws right now, in surface coordinates. False when the DC's
// window is gone or the DC has nothing to draw into.
struct Target {
  Surface* surface = nullptr;
  int originX = 0;
  int originY = 0;
  Rect clip;
};
bool ResolveTarget(const DcObject& dc, Target& out);

// The font a DC's text uses (may be null when no face is available at all).
std::shared_ptr<const text::Font> FontOf(const DcObject& dc);
void ResetFonts();
// Every font object opens its face again at its next use.
void ForgetOpenedFonts();

int& Beeps();  // MessageBeep calls since the last reset

}  // namespace platform::gdi

// The handle table and the objects in it: stock objects, creation, selection,
// deletion and GetObject.
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/base/faults.h"
#include "platform/base/reset.h"
#include "platform/gdi/gdi_access.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/probes.h"

namespace platform::gdi {

namespace {

// Handle values start above the small numbers that window classes use for
// system-colour brushes (COLOR_x + 1), so the two can never be confused.
constexpr int kHandleBase = 0x100;
// Slots run from 0 to 65279, so the highest handle HandleOf can give is 0xFFFF.
constexpr int kMaxSlots = 0x10000 - kHandleBase;
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;
constexpr int kDefaultBitmapSlot = kStockCount;
constexpr int kFirstDynamicSlot = kDefaultBitmapSlot + 1;
// A bitmap larger than this is refused rather than allocated (bad input).
constexpr long long kMaxBitmapPixels = 1LL << 26;

// A slot's index plus kHandleBase is its handle, so an object must stay at its index for as long
// as it lives. The live counts cover what went through Allocate, which the stock objects do not.
struct Table {
  std::vector<Object> slots;
  std::deque<int> freeSlots;  // oldest first, so a stale handle is not reused at once
  int liveObjects = 0;
  int liveDcs = 0;
  // The DCs let go, kept for the next ones: a paint or a tick makes and frees
  // a few each time.
  std::vector<std::unique_ptr<DcObject>> spareDcs;
};

constexpr std::size_t kMaxSpareDcs = 8;

Object StockBrush(COLORREF color, bool null = false) {
  Object o;
  o.kind = Kind::Brush;
  o.stock = true;
  o.color = color;
  o.null = null;
  return o;
}

// Borrows the shared fields from a brush, then changes the kind. The style is set as well as the
// null flag because GetObject reports penStyle.
Object StockPen(COLORREF color, bool null = false) {
  Object o = StockBrush(color, null);
  o.kind = Kind::Pen;
  o.penStyle = null ? PS_NULL : PS_SOLID;
  return o;
}

// The index is kept so that FontOf can recognise the stock fonts it takes from the system face.
Object StockFont(int index, const char* face, int height, int weight) {
  Object o;
  o.kind = Kind::Font;
  o.stock = true;
  o.font = std::make_unique<FontObject>();
  o.font->stockIndex = index;
  o.font->logFont.lfHeight = static_cast<std::int16_t>(height);
  o.font->logFont.lfWeight = static_cast<std::int16_t>(weight);
  std::strncpy(o.font->logFont.lfFaceName, face, LF_FACESIZE - 1);
  return o;
}

// Each stock object goes into the slot of its own index, so GetStockObject needs no lookup table.
// An index that gets no object here stays Kind::Free and is refused there.
void FillStock(Table& t) {
  t.slots.clear();
  t.slots.resize(kFirstDynamicSlot);
  t.slots[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
  t.slots[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
  t.slots[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
  t.slots[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
  t.slots[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
  t.slots[NULL_BRUSH] = StockBrush(0, true);
  t.slots[WHITE_PEN] = StockPen(RGB(255, 255, 255));
  t.slots[BLACK_PEN] = StockPen(RGB(0, 0, 0));
  t.slots[NULL_PEN] = StockPen(0, true);
  t.slots[OEM_FIXED_FONT] = StockFont(OEM_FIXED_FONT, "Terminal", 12, FW_NORMAL);
  t.slots[ANSI_FIXED_FONT] = StockFont(ANSI_FIXED_FONT, "Courier", 13, FW_NORMAL);
  t.slots[ANSI_VAR_FONT] = StockFont(ANSI_VAR_FONT, "Helv", 13, FW_NORMAL);
  t.slots[SYSTEM_FONT] = StockFont(SYSTEM_FONT, "System", 16, FW_BOLD);
  t.slots[DEVICE_DEFAULT_FONT] = StockFont(DEVICE_DEFAULT_FONT, "System", 16, FW_BOLD);
  t.slots[SYSTEM_FIXED_FONT] = StockFont(SYSTEM_FIXED_FONT, "Fixedsys", 15, FW_NORMAL);
  Object bitmap;
  bitmap.kind = Kind::Bitmap;
  bitmap.stock = true;
  bitmap.surface = std::make_unique<Surface>(1, 1, 0xFFFFFF);
  // Being stock, this bitmap is exempt from the one-DC rule in SelectObject, so several memory DCs
  // can hold it at once.
  t.slots[kDefaultBitmapSlot] = std::move(bitmap);
}

Table& TheTable() {
  // Never destroyed: fonts in it may belong to an engine whose own statics
  // are gone by the time the program's statics are torn down.
  static Table* table = [] {
    auto* t = new Table;
    FillStock(*t);
    return t;
  }();
  return *table;
}

// There is no range check here: handle 0 gives slot -256, which FindAny refuses, and handle 0x100
// gives slot 0.
int SlotOf(HANDLE h) { return static_cast<int>(h) - kHandleBase; }
HANDLE HandleOf(int slot) { return static_cast<HANDLE>(slot + kHandleBase); }

}  // namespace

// The pointer goes into the slots vector. It is good until the next Allocate, which may grow the
// vector and move the objects, or until Release empties the slot.
Object* FindAny(HANDLE h) {
  Table& t = TheTable();
  int slot = SlotOf(h);
  if (slot < 0 || slot >= static_cast<int>(t.slots.size())) return nullptr;
  Object& o = t.slots[static_cast<std::size_t>(slot)];
  return o.kind == Kind::Free ? nullptr : &o;
}

Object* Find(HANDLE h, Kind kind) {
  Object* o = FindAny(h);
  return (o != nullptr && o->kind == kind) ? o : nullptr;
}

// Unlike an Object pointer, this one survives growth of the table, because the slot owns the
// DcObject through a unique_ptr.
DcObject* FindDc(HDC hdc) {
  Object* o = Find(hdc, Kind::Dc);
  return o != nullptr ? o->dc.get() : nullptr;
}

// Takes over the object and returns its handle. Freed slots are used first, then the vector grows
// up to kMaxSlots; after that the result is 0 and the object is destroyed without being counted.
HANDLE Allocate(Object object) {
  Table& t = TheTable();
  int slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.front();
    t.freeSlots.pop_front();
  } else if (static_cast<int>(t.slots.size()) < kMaxSlots) {
    slot = static_cast<int>(t.slots.size());
    t.slots.emplace_back();
  } else {
    return 0;
  }
  if (object.kind == Kind::Dc) {
    ++t.liveDcs;
  } else {
    ++t.liveObjects;
  }
  t.slots[static_cast<std::size_t>(slot)] = std::move(object);
  return HandleOf(slot);
}

// Does not look at holds: DeleteObject checks them first, and the holds a DC has on its selected
// objects are not dropped here. Unknown, already freed and stock handles are ignored, so a second
// Release of a free slot cannot upset the counts.
void Release(HANDLE h) {
  Table& t = TheTable();
  Object* o = FindAny(h);
  if (o == nullptr || o->stock) return;
  if (o->kind == Kind::Dc) {
    --t.liveDcs;
    if (o->dc && t.spareDcs.size() < kMaxSpareDcs) {
      *o->dc = DcObject{};
      // The object was put back to its default state first, so NewDcObject can hand it out like a
      // new one.
      t.spareDcs.push_back(std::move(o->dc));
    }
  } else {
    --t.liveObjects;
  }
  *o = Object{};
  t.freeSlots.push_back(SlotOf(h));
}

// Makes FontOf open each font again at its next use. The flag has to be cleared along with the
// pointer, since FontOf goes by the flag alone.
void ForgetOpenedFonts() {
  for (Object& o : TheTable().slots) {
    if (o.kind != Kind::Font) continue;
    o.font->font.reset();
    o.font->opened = false;
  }
}

std::unique_ptr<DcObject> NewDcObject() {
  Table& t = TheTable();
  if (t.spareDcs.empty()) return std::make_unique<DcObject>();
  std::unique_ptr<DcObject> dc = std::move(t.spareDcs.back());
  t.spareDcs.pop_back();
  return dc;
}

HBITMAP DefaultBitmap() { return HandleOf(kDefaultBitmapSlot); }

// Counts one more selection of the object. The owner is recorded for non-stock bitmaps only, where
// SelectObject needs it to keep a bitmap in one DC.
void Hold(HANDLE h, HDC dc) {
  Object* o = FindAny(h);
  if (o == nullptr) return;
  ++o->holds;
  if (o->kind == Kind::Bitmap && !o->stock) o->bitmapOwner = dc;
}

// Undoes one Hold. Handle 0 and a count of 0 are ignored, so SelectObject can pass the previous
// handle without checking it.
void LetGo(HANDLE h) {
  Object* o = FindAny(h);
  if (o == nullptr || o->holds == 0) return;
  if (--o->holds == 0) o->bitmapOwner = 0;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace platform::internal {

// Assigns into the existing table, so references from TheTable stay good, while handles and
// pointers to created objects do not. Stock handles keep their values because their slots are
// fixed. The table goes first, so no font object still holds an opened face when ResetFonts
// empties the cache.
void ResetGdi() {
  Table& t = TheTable();
  t = Table{};
  FillStock(t);
  ResetFonts();
  Beeps() = 0;
}

// The surface still belongs to the bitmap, so the pointer must not outlive it.
Surface* SurfaceOfBitmap(HBITMAP bitmap) {
  Object* o = Find(bitmap, Kind::Bitmap);
  return o != nullptr ? o->surface.get() : nullptr;
}

}  // namespace platform::internal

namespace platform::internal {
int LiveGdiObjects() { return TheTable().liveObjects; }
int LiveDeviceContexts() { return TheTable().liveDcs; }

namespace {
int LiveOfKind(Kind kind) {
  int n = 0;
  for (const Object& o : TheTable().slots) n += o.kind == kind && !o.stock ? 1 : 0;
  return n;
}
}  // namespace

int LiveBitmaps() { return LiveOfKind(Kind::Bitmap); }
int LiveFonts() { return LiveOfKind(Kind::Font); }
}  // namespace platform::internal

HGDIOBJ GetStockObject(int index) {
  // The default bitmap's slot equals kStockCount, just outside this range.
  if (index < 0 || index >= kStockCount) return 0;
  if (TheTable().slots[static_cast<std::size_t>(index)].kind == Kind::Free) return 0;
  return HandleOf(index);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  // Every surface is 32-bit, so any DC (or none, the screen) will do.
  if (hdc != 0 && FindDc(hdc) == nullptr) return 0;
  // Sizes are 16-bit in BITMAP; a larger or negative one is bad input.
  if (width < 0 || height < 0 || width > 0x7FFF || height > 0x7FFF) return 0;
  // An empty size becomes one pixel both ways: 0 by 50 gives 1 by 1, not 1 by 50.
  if (width == 0 || height == 0) width = height = 1;
  // 8192 by 8192 is exactly the limit and passes; 8192 by 8193 is refused.
  if (static_cast<long long>(width) * height > kMaxBitmapPixels) return 0;
  Object o;
  o.kind = Kind::Bitmap;
  o.surface = std::make_unique<platform::Surface>(width, height, 0);
  return Allocate(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  Object o;
  o.kind = Kind::Brush;
  o.color = color & 0x00FFFFFF;
  return Allocate(std::move(o));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  Object o;
  o.kind = Kind::Pen;
  o.penStyle = style;
  o.null = style == PS_NULL;
  // A width of 0 or less counts as 1.
  o.penWidth = std::max(1, width);
  o.color = color & 0x00FFFFFF;
  return Allocate(std::move(o));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (font == nullptr || platform::internal::FaultAt(platform::internal::Fault::CreateFont) != 0) return 0;
  Object o;
  o.kind = Kind::Font;
  o.font = std::make_unique<FontObject>();
  o.font->logFont = *font;
  // The caller's name may fill the whole array, so the last byte is forced to end it.
  o.font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return Allocate(std::move(o));
}

// Puts the object into the DC field for its kind and returns the handle that was there, which
// callers select again to restore the DC. A result of 0 for a refused object leaves the DC
// unchanged.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DcObject* dc = FindDc(hdc);
  Object* o = FindAny(object);
  if (dc == nullptr || o == nullptr) return 0;
  HANDLE* slot = nullptr;
  switch (o->kind) {
    case Kind::Bitmap:
      // Only a memory DC holds a bitmap, and a bitmap lives in one DC at a time.
      if (!dc->memory) return 0;
      // Selecting a bitmap again into the DC that already holds it passes this test.
      if (!o->stock && o->holds > 0 && o->bitmapOwner != hdc) return 0;
      slot = &dc->state.bitmap;
      break;
    case Kind::Brush: slot = &dc->state.brush; break;
    case Kind::Pen: slot = &dc->state.pen; break;
    case Kind::Font: slot = &dc->state.font; break;
    default: return 0;
  }
  HANDLE previous = *slot;
  // Hold comes before LetGo so that selecting the same object again takes its count 1, 2, 1 and
  // never through 0.
  Hold(object, hdc);
  LetGo(previous);
  *slot = object;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  Object* o = FindAny(object);
  if (o == nullptr || o->kind == Kind::Dc) return FALSE;
  if (o->stock) return TRUE;       // stock objects are never deleted
  if (o->holds > 0) return FALSE;  // still selected into some DC
  Release(object);
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  Object* o = FindAny(object);
  if (o == nullptr) return 0;
  // Follows the GetObject convention: a null buffer asks for the full record size, otherwise at
  // most `size` bytes are copied. A short buffer gets the front of the record, and a negative size
  // copies nothing and returns 0.
  auto copy = [&](const auto& record) {
    int full = static_cast<int>(sizeof(record));
    if (out == nullptr) return full;
    int n = std::clamp(size, 0, full);
    std::memcpy(out, &record, static_cast<std::size_t>(n));
    return n;
  };
  switch (o->kind) {
    case Kind::Bitmap: {
      BITMAP bm;
      bm.bmWidth = static_cast<std::int16_t>(o->surface->width());
      bm.bmHeight = static_cast<std::int16_t>(o->surface->height());
      // Saturates to stay in 16 bits: a width of 8191 gives 32764, but 8192 would give 32768 and
      // is reported as 32767.
      bm.bmWidthBytes = static_cast<std::int16_t>(std::min(o->surface->width() * 4, 0x7FFF));
      bm.bmPlanes = 1;
      bm.bmBitsPixel = 32;
      return copy(bm);
    }
    case Kind::Brush: {
      LOGBRUSH lb;
      lb.lbStyle = o->null ? BS_NULL : BS_SOLID;
      lb.lbColor = o->color;
      return copy(lb);
    }
    case Kind::Pen: {
      LOGPEN lp;
      lp.lopnStyle = static_cast<UINT>(o->penStyle);
      lp.lopnWidth.x = static_cast<std::int16_t>(o->penWidth);
      lp.lopnColor = o->color;
      return copy(lp);
    }
    case Kind::Font: return copy(o->font->logFont);
    default: return 0;
  }
}

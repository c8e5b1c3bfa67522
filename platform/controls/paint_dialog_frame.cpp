/*
 * Divides a dialog's window into border, caption, system box and client area, and paints all but
 * the client. LayoutDialogFrame works out the rectangles, and both HitTestDialogFrame and
 * PaintDialogFrame take that same layout, so clicks land on what is drawn. An empty caption or
 * system box stands for one the dialog does not have.
 */
#include "platform/controls/paint_dialog_frame.h"

#include <cstring>

#include "platform/controls/paint_common.h"

namespace platform::controls {

namespace {
// Right and bottom are exclusive, so touching rectangles never share a pixel and an empty one
// holds no point.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
}  // namespace

DialogFrameLayout LayoutDialogFrame(const RECT& window, bool modalFrame, bool hasCaption, bool hasSystemMenu,
                                    int captionFontHeight) {
  DialogFrameLayout out;
  // A modal frame is a black line, two pixels of the frame colour and a
  // black line; a plain border one black line.
  out.border = modalFrame ? 4 : 1;
  const int b = out.border;
  int top = window.top + b;
  if (hasCaption) {
    // With a font height of 13 in a modal frame at top 0, the caption covers 4..23, the black line
    // is row 23 and the client starts at 24.
    const int height = captionFontHeight + 6;
    out.caption = MakeRect(window.left + b, top, window.right - b, top + height);
    if (hasSystemMenu) out.systemBox = MakeRect(out.caption.left, top, out.caption.left + height, top + height);
    top += height + 1;  // the black line under the caption
  }
  out.client = MakeRect(window.left + b, top, window.right - b, window.bottom - b);
  return out;
}

DialogFramePart HitTestDialogFrame(const DialogFrameLayout& layout, const RECT& window, int x, int y) {
  if (!Inside(window, x, y)) return DialogFramePart::None;
  if (Inside(layout.client, x, y)) return DialogFramePart::Client;
  // The system box lies within the caption, so it must be tested first. The line under the caption
  // is in neither and counts as Border.
  if (Inside(layout.systemBox, x, y)) return DialogFramePart::SystemBox;
  if (Inside(layout.caption, x, y)) return DialogFramePart::Caption;
  return DialogFramePart::Border;
}

HFONT CreateCaptionFont() {
  LOGFONT lf;
  // A negative height asks for the character height rather than the cell height. The caller owns
  // the font and has to delete it.
  lf.lfHeight = -11;  // eight points at the classic 96 pixels an inch
  lf.lfWeight = FW_BOLD;
  std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

void PaintSystemBox(HDC dc, const RECT& box) {
  FillSolid(dc, box.left, box.top, box.right - 1, box.bottom, colors::kFace);
  VLine(dc, box.right - 1, box.top, box.bottom, colors::kFrame);
  const int size = box.right - box.left;
  const int barLeft = box.left + size / 4;
  const int barRight = box.right - 1 - size / 4;
  const int barTop = box.top + size / 2 - 1;
  // The shadow goes first, one pixel down and right, and the bar covers most of it. For a box 19
  // wide at 0 the bar spans 4..14 from row 8, three rows high, of which the frame leaves the
  // middle one light.
  FillSolid(dc, barLeft + 1, barTop + 1, barRight + 1, barTop + 4, colors::kShadow);
  FillSolid(dc, barLeft, barTop, barRight, barTop + 3, colors::kHighlight);
  FrameSolid(dc, MakeRect(barLeft, barTop, barRight, barTop + 3), colors::kFrame);
}

void PaintDialogFrame(HDC dc, const RECT& window, const DialogFrameLayout& layout, std::string_view caption,
                      bool active, HFONT captionFont) {
  const COLORREF frame = active ? colors::kActiveCaption : colors::kInactiveCaption;
  FrameSolid(dc, window, colors::kFrame);
  // The outer black line and these three rings fill the four border pixels that LayoutDialogFrame
  // reserves.
  if (layout.border >= 4) {
    FrameSolid(dc, InflateBy(window, -1), frame);
    FrameSolid(dc, InflateBy(window, -2), frame);
    FrameSolid(dc, InflateBy(window, -3), colors::kFrame);
  }
  const RECT& bar = layout.caption;
  if (bar.right <= bar.left) return;
  FillSolid(dc, bar, frame);
  // bar.bottom is the row the layout leaves free between caption and client.
  HLine(dc, bar.left, bar.right, bar.bottom, colors::kFrame);

  RECT textArea = bar;
  const RECT& box = layout.systemBox;
  if (box.right > box.left) {
    PaintSystemBox(dc, box);
    // The title is centred in what remains beside the system box, not across the whole bar.
    textArea.left = box.right;
  }
  HGDIOBJ old = captionFont != 0 ? SelectObject(dc, captionFont) : 0;
  DrawControlText(dc, caption, textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true,
                  active ? colors::kCaptionText : colors::kInactiveCaptionText);
  // Puts the old font back, since a font must not be deleted while it is selected into a DC.
  if (captionFont != 0) SelectObject(dc, old);
}

}  // namespace platform::controls

/*
 * Paints buttons of each kind straight into a DC, keeping no state between calls. PaintButton
 * picks the painter by kind; the painter fills its ground, draws the bevel or mark pixel by pixel,
 * and then the caption on top. Check boxes and radio buttons share CaptionBeside for the text
 * right of the mark, and CaptionBounds finds the spot the text takes so that the focus dots, or
 * the gap in a group box's frame, fit around it.
 */
#include "platform/controls/paint_button.h"

#include <algorithm>

#include "platform/controls/paint_common.h"

namespace platform::controls {

namespace {

// The caption's own rectangle inside `area`, for the focus dots.
RECT CaptionBounds(HDC dc, std::string_view text, const RECT& area, UINT format) {
  // Only the size is wanted from the measuring, so the alignment flags are taken out and the
  // centring is worked out below. In an area from 0 to 100 a caption 40 wide gets left (0 + 100 -
  // 40) / 2 = 30. The result must match where DrawControlText puts the text with the full format,
  // or the dots sit beside it.
  RECT m = MeasureControlText(dc, text, area, format & ~static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_RIGHT));
  const int w = m.right - m.left;
  const int h = m.bottom - m.top;
  int left = area.left;
  if ((format & DT_CENTER) != 0) left = (area.left + area.right - w) / 2;
  int top = area.top;
  if ((format & DT_VCENTER) != 0) top = (area.top + area.bottom - h) / 2;
  return MakeRect(left, top, left + w, top + h);
}

// The caption starts four pixels right of the mark. An empty caption gets no focus dots, since
// there is nothing for them to surround.
void CaptionBeside(HDC dc, const RECT& r, int markSize, std::string_view text, const ButtonState& state) {
  const RECT area = MakeRect(r.left + markSize + 4, r.top, r.right, r.bottom);
  constexpr UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  DrawControlText(dc, text, area, format, state.enabled, colors::kButtonText);
  if (state.focused && !text.empty()) {
    const RECT bounds = CaptionBounds(dc, text, area, format);
    // The dots stand one pixel clear of the text at the left and right, but the right side stops
    // at the control's edge when the caption is long.
    DrawFocusDots(dc, MakeRect(bounds.left - 1, bounds.top, std::min<int>(bounds.right + 1, r.right), bounds.bottom));
  }
}

}  // namespace

void PaintPushButton(HDC dc, const RECT& r, std::string_view text, const ButtonState& state, bool isDefault) {
  FillSolid(dc, r, colors::kFace);
  // The black outline leaves its corner pixels out: the rounded corners of
  // the look.
  HLine(dc, r.left + 1, r.right - 1, r.top, colors::kFrame);
  HLine(dc, r.left + 1, r.right - 1, r.bottom - 1, colors::kFrame);
  VLine(dc, r.left, r.top + 1, r.bottom - 1, colors::kFrame);
  VLine(dc, r.right - 1, r.top + 1, r.bottom - 1, colors::kFrame);
  // From here on everything is placed relative to `inner`. The default frame takes one more pixel
  // on each side, so the bevel, caption and focus dots of a default button all move inwards with
  // it.
  RECT inner = InflateBy(r, -1);
  if (isDefault) {
    FrameSolid(dc, inner, colors::kFrame);
    inner = InflateBy(inner, -1);
  }
  int shift = 0;
  // A pushed button has one shadow line at the top and left instead of the bevel, and its caption
  // moves one pixel down and right.
  if (state.pushed) {
    HLine(dc, inner.left, inner.right, inner.top, colors::kShadow);
    VLine(dc, inner.left, inner.top, inner.bottom, colors::kShadow);
    shift = 1;
  } else {
    // Two pixels of light above and left, two of shadow below and right.
    FrameTwoTone(dc, inner, colors::kHighlight, colors::kShadow);
    FrameTwoTone(dc, InflateBy(inner, -1), colors::kHighlight, colors::kShadow);
  }
  // The shift is added to all four edges, so the caption area keeps its size and the centred text
  // moves by exactly one pixel.
  const RECT area =
      MakeRect(inner.left + 2 + shift, inner.top + 2 + shift, inner.right - 2 + shift, inner.bottom - 2 + shift);
  constexpr UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  DrawControlText(dc, text, area, format, state.enabled, colors::kButtonText);
  if (state.focused) {
    RECT dots = CaptionBounds(dc, text, area, format);
    // The dots follow the caption but are held two pixels inside `inner`, so that a caption wider
    // than the button does not drive them over the bevel.
    dots = MakeRect(std::max<int>(dots.left - 2, inner.left + 2), std::max<int>(dots.top - 1, inner.top + 2),
                    std::min<int>(dots.right + 2, inner.right - 2), std::min<int>(dots.bottom + 1, inner.bottom - 2));
    DrawFocusDots(dc, dots);
  }
}

void PaintCheckBox(HDC dc, const RECT& r, std::string_view text, const ButtonState& state, COLORREF background) {
  FillSolid(dc, r, background);
  // The mark is centred on the control's height: in a control 21 high, top is (21 - 13) / 2 = 4
  // and the box covers rows 4 to 16.
  const int top = (r.top + r.bottom - kCheckBoxSize) / 2;
  const RECT box = MakeRect(r.left, top, r.left + kCheckBoxSize, top + kCheckBoxSize);
  // Pushed or disabled, the box's inside turns to the face colour.
  const bool grey = state.pushed || !state.enabled || state.check == 2;
  // The sunken edge takes two pixels on each side of the 13, which leaves nine by nine for this
  // fill. The tick, seven wide and starting at 3, then has one pixel of space all round.
  FillSolid(dc, InflateBy(box, -2), grey ? colors::kFace : colors::kWindow);
  DrawSunkenEdge(dc, box);
  if (state.check != 0) {
    // The tick, seven by seven, three pixels thick.
    static constexpr const char* kTick[7] = {"......#", ".....##", "#...###", "##.###.",
                                             "#####..", ".###...", "..#...."};
    // A check of 2 draws the same tick in grey, as does a disabled box, so the two look alike
    // apart from the caption.
    const COLORREF ink = state.enabled && state.check == 1 ? colors::kWindowText : colors::kShadow;
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 7; ++x) {
        if (kTick[y][x] == '#') SetPixel(dc, box.left + 3 + x, box.top + 3 + y, ink);
      }
    }
  }
  CaptionBeside(dc, r, kCheckBoxSize, text, state);
}

void PaintRadioButton(HDC dc, const RECT& r, std::string_view text, const ButtonState& state, COLORREF background) {
  FillSolid(dc, r, background);
  // A sunken circle: shadow above the anti-diagonal, light below.
  static constexpr const char* kCircle[kRadioSize] = {
      "....GGGG....", "..GGKKKKGG..", ".GKKiiiiKFW.", ".GKiiiiiiFW.", "GKiiiiiiiiFW", "GKiiiiiiiiFW",
      "GKiiiiiiiiFW", "GKiiiiiiiiFW", ".GKiiiiiiFW.", ".GFFiiiiFFW.", "..WWFFFFWW..", "....WWWW....",
  };
  static constexpr const char* kDot[4] = {".##.", "####", "####", ".##."};
  const int left = r.left;
  const int top = (r.top + r.bottom - kRadioSize) / 2;
  // Pushed or disabled turns the inside grey; unlike the check box, the check value plays no part
  // here.
  const COLORREF inside = state.pushed || !state.enabled ? colors::kFace : colors::kWindow;
  for (int y = 0; y < kRadioSize; ++y) {
    for (int x = 0; x < kRadioSize; ++x) {
      COLORREF c;
      switch (kCircle[y][x]) {
        case 'G': c = colors::kShadow; break;
        case 'K': c = colors::kDarkShadow; break;
        case 'W': c = colors::kHighlight; break;
        case 'F': c = colors::kFace; break;
        case 'i': c = inside; break;
        // The '.' cells are skipped, not painted, so the background filled above shows around the
        // circle.
        default: continue;
      }
      SetPixel(dc, left + x, top + y, c);
    }
  }
  if (state.check != 0) {
    const COLORREF ink = state.enabled ? colors::kWindowText : colors::kShadow;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // Offset 4 centres the four-pixel dot in the twelve of the circle: 4 + 4 + 4.
        if (kDot[y][x] == '#') SetPixel(dc, left + 4 + x, top + 4 + y, ink);
      }
    }
  }
  CaptionBeside(dc, r, kRadioSize, text, state);
}

void PaintGroupBox(HDC dc, const RECT& r, std::string_view text, bool enabled, COLORREF background) {
  // Only the frame and the caption: the controls inside the box are its
  // siblings and stay visible through it.
  const int lineY = r.top + FontHeight(dc) / 2;
  // An etched frame: a shadow line with a light line inside it.
  const RECT outer = MakeRect(r.left, lineY, r.right - 1, r.bottom - 1);
  // The light frame goes first, one pixel down and right, and the shadow frame over it, so that
  // shadow wins where they cross. `outer` ends one pixel short of `r` to leave room for this
  // offset.
  FrameSolid(dc, MakeRect(outer.left + 1, outer.top + 1, outer.right + 1, outer.bottom + 1), colors::kHighlight);
  FrameSolid(dc, outer, colors::kShadow);
  if (text.empty()) return;
  const RECT area = MakeRect(r.left + 8, r.top, r.right - 8, r.top + FontHeight(dc));
  constexpr UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE;
  const RECT bounds = CaptionBounds(dc, text, area, format);
  // The frame already runs behind the caption, so this wipes a gap with two pixels to spare on
  // each side. It has to come after the frame and before the text.
  FillSolid(dc, bounds.left - 2, bounds.top, std::min<int>(bounds.right + 2, r.right - 2), bounds.bottom, background);
  DrawControlText(dc, text, area, format, enabled, colors::kButtonText);
}

// The kind DefaultPush does not bring the default frame by itself: that follows `isDefault` alone,
// which the caller must set.
void PaintButton(HDC dc, const RECT& r, std::string_view text, const ButtonState& state, bool isDefault,
                 COLORREF background) {
  switch (state.kind) {
    case ButtonKind::Push:
    case ButtonKind::DefaultPush: PaintPushButton(dc, r, text, state, isDefault); break;
    case ButtonKind::CheckBox:
    case ButtonKind::AutoCheckBox:
    case ButtonKind::ThreeState:
    case ButtonKind::AutoThreeState: PaintCheckBox(dc, r, text, state, background); break;
    case ButtonKind::Radio:
    case ButtonKind::AutoRadio: PaintRadioButton(dc, r, text, state, background); break;
    case ButtonKind::Group: PaintGroupBox(dc, r, text, state.enabled, background); break;
  }
}

}  // namespace platform::controls

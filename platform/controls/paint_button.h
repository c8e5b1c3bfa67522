// Buttons in the classic look: push buttons (raised, pushed, default),
// check boxes, radio buttons and group boxes. `r` is the control's client
// rectangle; the text may carry a '&' mnemonic.
#pragma once

#include <string_view>

#include "platform/base/types.h"
#include "platform/controls/button_model.h"

namespace platform::controls {

// Sizes of the check box and radio button marks, for hit areas and layout.
inline constexpr int kCheckBoxSize = 13;
inline constexpr int kRadioSize = 12;

void PaintPushButton(HDC dc, const RECT& r, std::string_view text, const ButtonState& state, bool isDefault);
void PaintCheckBox(HDC dc, const RECT& r, std::string_view text, const ButtonState& state, COLORREF background);
void PaintRadioButton(HDC dc, const RECT& r, std::string_view text, const ButtonState& state, COLORREF background);
void PaintGroupBox(HDC dc, const RECT& r, std::string_view text, bool enabled, COLORREF background);
// Any button by its kind; `isDefault` only matters for push buttons (a
// push button that is the dialog's current default shows the frame too).
void PaintButton(HDC dc, const RECT& r, std::string_view text, const ButtonState& state, bool isDefault,
                 COLORREF background);

}  // namespace platform::controls

// The font chooser's dialog: its template, in the classic layout (the
// three lists across the top, OK and Cancel at the right, the effects and
// the sample below), and the ids of its controls.
#pragma once

#include "platform/kernel/dialog_template.h"

namespace platform::commdlg {

inline constexpr int kFontList = 401;
inline constexpr int kStyleList = 402;
inline constexpr int kSizeList = 403;
inline constexpr int kStrikeout = 404;
inline constexpr int kUnderline = 405;
inline constexpr int kColorList = 406;
inline constexpr int kEffectsGroup = 407;
inline constexpr int kColorLabel = 408;
inline constexpr int kSample = 409;

// The window class of the sample, registered by the chooser.
inline constexpr char kSampleClass[] = "FontChooserSample";

const DialogTemplate& FontDialogTemplate();

}  // namespace platform::commdlg

// The font chooser, until its dialog is built: it answers as a cancelled
// chooser does, so font and colour stay as they were.
#include "platform/commdlg.h"

BOOL ChooseFont(CHOOSEFONT*) { return FALSE; }

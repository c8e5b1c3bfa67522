/*
 * Defines the g_SaverState object; the empty braces value-initialise it.
 */
#include "shell/saver_state.h"

SaverState g_SaverState{};

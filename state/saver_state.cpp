/*
 * Defines g_Saver, zeroed except for the defaults AnimationState gives itself.
 */
#include "state/saver_state.h"

Saver g_Saver{};

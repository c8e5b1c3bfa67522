#include "state/saver_state.h"

SaverState g_SaverState{};

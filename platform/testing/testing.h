// What the tests use of the layer as a whole: the seams, the probes of the
// kernel, the GDI and the user side, and the reset that puts every part back
// to its start state. This layer is for the test programs alone: the shipped
// program links none of it.
#pragma once

#include "platform/gdi/probes.h"
#include "platform/kernel/probes.h"
#include "platform/testing/seams.h"
#include "platform/user/probes.h"

namespace platform::testing {

using internal::BeepCount;
using internal::LiveBitmaps;
using internal::LiveDeviceContexts;
using internal::LiveFonts;
using internal::LiveGdiObjects;
using internal::LiveWindows;
using internal::ProfileParses;

// Puts every part of the layer back to its state at program start (windows,
// messages, timers, hooks, GDI objects, seams); the host is left alone.
void ResetLayer();

}  // namespace platform::testing

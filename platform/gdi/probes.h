// What a test reads off the GDI to see leaks and beeps (testing.h shows
// them to the tests).
#pragma once

namespace platform::internal {

// GDI objects created and not yet deleted (stock objects do not count), and
// device contexts not yet released or deleted.
int LiveGdiObjects();
int LiveDeviceContexts();
// Bitmaps and fonts among those objects.
int LiveBitmaps();
int LiveFonts();
// How often MessageBeep sounded since the last reset.
int BeepCount();

}  // namespace platform::internal

// The standard control classes of the window manager: "BUTTON", "EDIT",
// "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" and the combo box's
// dropped-down list, "ComboLBox".
#pragma once

namespace platform::controls {

// Registers whichever of the classes is not registered yet; calling it
// again does nothing, and after a layer reset it registers them anew.
// CreateWindow calls it when it meets one of these names unregistered.
void RegisterControlClasses();

// True when `className` (any case) names one of the classes above.
bool IsControlClassName(const char* className);

}  // namespace platform::controls

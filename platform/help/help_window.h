// The help window ("HelpWindow"): an ordinary top-level window, owned by
// nobody, with a caption (the help file's title) and a system menu; its
// client area is the page (HelpText, id kHelpPageId) and a vertical scroll
// bar (id kHelpScrollBarId) at its right. Closing it (Esc, Alt+F4, the
// desktop's close button) destroys it; WinHelp makes a new one next time.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "platform/help/help_file.h"

namespace platform::help {

inline constexpr char kHelpWindowClass[] = "HelpWindow";
inline constexpr int kHelpPageId = 100;
inline constexpr int kHelpScrollBarId = 101;

// Made hidden, placed at the right of the screen; 0 when it cannot be.
HWND CreateHelpWindow();
// Shows `topic` under `caption`, from its top; the window shows, comes to
// the top of the z-order and is activated.
void ShowTopic(HWND window, const std::string& caption, const Topic& topic);

}  // namespace platform::help

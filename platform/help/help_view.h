// The "HelpText" class: the help window's page. It shows one topic (its
// title and paragraphs, wrapped to the page's width) scrolled by the
// vertical scroll bar beside it, the keyboard (Up, Down, PgUp, PgDn, Home,
// End) and the wheel; Esc closes the help window. Its window text is the
// topic as plain text (title, then one line a paragraph), so that a dump
// shows what the page shows.
#pragma once

#include "platform/base/types.h"
#include "platform/help/help_file.h"

namespace platform::help {

inline constexpr char kHelpViewClass[] = "HelpText";

// Registers a class of the help system once, with the arrow cursor and
// `background` (0: none); false when it cannot be.
bool EnsureHelpClass(LPCSTR name, WNDPROC proc, HBRUSH background);
// The page's class, registered once.
bool EnsureHelpViewClass();
// The page shows `topic` from the top; `scrollBar` is the SB_CTL scroll
// bar it keeps in step (its parent sends it the bar's WM_VSCROLL).
void SetHelpTopic(HWND view, const Topic& topic, HWND scrollBar);
// Where the page is scrolled to (pixels from the top of the topic).
int HelpScrollPos(HWND view);

}  // namespace platform::help

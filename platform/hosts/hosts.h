// The hosts the program can run on, chosen by name.
#pragma once

#include <memory>
#include <string>

#include "platform/base/host.h"
#include "platform/hosts/common/daemon_arguments.h"

namespace platform {

// Creates the host named by STROLLA2_HOST: "headless", "x11", "wayland",
// "sdl" (X11 where it can, else SDL: the real display's name from before),
// or by default the display the environment points at: Wayland where
// WAYLAND_DISPLAY names a compositor and neither SDL_VIDEODRIVER nor
// XSCREENSAVER_WINDOW asks for another, else X11 (or SDL). On failure
// returns null and sets `error` to one line for the user.
std::unique_ptr<Host> CreateHostFromEnvironment(std::string& error);
// The same for a saver a daemon started with arguments of its own after the
// switch: the window they name (or the root) is the one drawn into.
std::unique_ptr<Host> CreateHostFromEnvironment(const hosts::DaemonArguments& daemon, std::string& error);

// The quit signal (SIGTERM, SIGINT, SIGHUP or SIGQUIT) that ended the
// program, 0 when none did: the program then ends by it too, once it has put
// everything away.
int QuitSignalReceived();

}  // namespace platform

#include "platform/hosts/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/hosts/common/event_wait.h"
#include "platform/hosts/sdl/renderer_present.h"
#include "platform/hosts/sdl/sdl_library.h"
#include "platform/hosts/x11/x11_display.h"

namespace platform::sdl {

namespace {

bool g_running = false;

void SetSdlHints() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Let the monitor power off while the saver runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Closing a window is the layer's decision (CloseRequest), never an implied quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // On Wayland the windows' title bars are the compositor's (xdg-decoration)
  // or the layer's own (sdl_desktop.h), never libdecor's; and SDL 2.26 with
  // libdecor crashes in a frame callback once a dialog has closed.
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
}

bool InitVideo(bool needX11, std::string& error) {
  if (!LoadSdl(error)) return false;
  SetSdlHints();
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::vector<std::string> drivers;
  if (x11 != nullptr && *x11 != '\0') drivers.emplace_back("x11");
  if (!needX11 && wayland != nullptr && *wayland != '\0') drivers.emplace_back("wayland");
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') {
    drivers.assign(1, chosen);
  }
  if (drivers.empty()) {
    error = "XSCREENSAVER_WINDOW names an X window, but DISPLAY is not set";
    return false;
  }
  std::string failures;
  for (const auto& driver : drivers) {
    // SDL's X11 driver, started again in a process that has already stopped
    // it once, sometimes fails to connect the first time; another try connects.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) SDL_Delay(50);
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        PrepareWindowSurfaces();
        return true;
      }
    }
    std::string name = driver == "x11"       ? "DISPLAY=" + std::string(x11 ? x11 : "")
                       : driver == "wayland" ? "WAYLAND_DISPLAY=" + std::string(wayland ? wayland : "")
                                             : "SDL_VIDEODRIVER=" + driver;
    if (!failures.empty()) failures += "; ";
    failures += name + ": " + SDL_GetError();
  }
  error = "cannot open the display (" + failures + ")";
  return false;
}

// A lost X connection, ours or SDL's, ends the process (x11_display.h).
void WatchForLostDisplay() {
  if (const char* x11 = std::getenv("DISPLAY"); x11 != nullptr && *x11 != '\0') x11::EndProcessWhenDisplayLost(x11);
}

}  // namespace

bool StartVideo(bool needX11, std::string& error) {
  if (g_running) return true;
  if (!InitVideo(needX11, error)) return false;
  // SDL caught SIGTERM and SIGINT; SIGHUP and SIGQUIT are to end the program
  // the same way, and each is noted for the end.
  hosts::ChainQuitSignals();
  // SDL's video may have put an X error handler of its own in place.
  WatchForLostDisplay();
  SDL_StartTextInput();
  g_running = true;
  return true;
}

bool VideoRunning() { return g_running; }

void StopVideo() {
  if (SdlLoaded()) SDL_Quit();
  g_running = false;
}

}  // namespace platform::sdl

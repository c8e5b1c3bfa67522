// What a screen-saver daemon puts after the saver's switch. xscreensaver runs
// a saver with arguments of its own: its preview pane runs
// "strolla2 /s --window-id 0x400F26", and its savers take -root, -window,
// -install, -visual and the like, with one dash or two.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::hosts {

struct DaemonArguments {
  enum class Target {
    Environment,  // none named: the window in XSCREENSAVER_WINDOW, else the saver's own
    Window,       // -window-id: that window
    Root,         // -root: the daemon's window in XSCREENSAVER_WINDOW, else the root window itself
    OwnWindow,    // -window: the saver's own window, whatever the environment names
  };
  Target target = Target::Environment;
  unsigned long window = 0;  // with Target::Window
  std::string display;       // -display, when given
};

enum class DaemonArgumentsResult {
  Daemons,     // every word is a daemon's argument: `arguments` says what they ask
  NotDaemons,  // some word is not: the words are the program's own command line
  Bad,         // a daemon's argument without its value, or a window id that is none: `error` says which
};

// Reads the words after the saver's switch. No words are the daemon's too
// (nothing asked). The last of -root, -window and -window-id counts;
// -install, -noinstall, -visual, -mono and -fps change nothing here (the
// saver draws on the screen's own visual and shows no frame rate).
DaemonArgumentsResult ParseDaemonArguments(std::span<const std::string_view> words, DaemonArguments& arguments,
                                           std::string& error);

}  // namespace platform::hosts

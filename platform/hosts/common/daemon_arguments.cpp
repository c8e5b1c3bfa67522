/*
 * Reads a command line in two passes over the same words. The first only decides whether they all
 * fit the two option tables, and the second checks the values and gathers them in a local result.
 * The caller's arguments are written only when both passes succeed.
 */
#include "platform/hosts/common/daemon_arguments.h"

#include "platform/hosts/common/window_id.h"

namespace platform::hosts {

namespace {

// "-name" and "--name" alike; the name without its dashes, or empty.
std::string_view OptionName(std::string_view word) {
  if (word.starts_with("--")) return word.substr(2);
  if (word.starts_with("-")) return word.substr(1);
  return {};
}

constexpr std::string_view kFlags[] = {"root", "window", "install", "noinstall", "mono", "fps"};
constexpr std::string_view kWithValue[] = {"window-id", "visual", "display"};

template <std::size_t N>
bool OneOf(std::string_view name, const std::string_view (&names)[N]) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

}  // namespace

DaemonArgumentsResult ParseDaemonArguments(std::span<const std::string_view> words, DaemonArguments& arguments,
                                           std::string& error) {
  // First whether every word is the daemon's, so that a command line that is
  // not ends up as the program's own, whole, whatever its first words are.
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A word without a dash gives an empty name, which is in neither table, so it makes the line
    // the program's own unless it stands as a value.
    std::string_view name = OptionName(words[i]);
    if (OneOf(name, kWithValue)) {
      // The value is skipped unread: in "--window-id 0x400F26" the second word needs no dash.
      // Where the option is the last word the loop just ends, and the second pass reports the
      // lack.
      ++i;
    } else if (!OneOf(name, kFlags)) {
      return DaemonArgumentsResult::NotDaemons;
    }
  }
  DaemonArguments read;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string_view name = OptionName(words[i]);
    if (!OneOf(name, kWithValue)) {
      if (name == "root" || name == "window") {
        read.target = name == "root" ? DaemonArguments::Target::Root : DaemonArguments::Target::OwnWindow;
        // Drops the id of an earlier -window-id, so that the window is nonzero only with
        // Target::Window.
        read.window = 0;
      }
      continue;
    }
    if (i + 1 == words.size()) {
      error = std::string(words[i]) + " needs a value";
      return DaemonArgumentsResult::Bad;
    }
    // From here words[i - 1] is the option as it was typed, dashes included.
    std::string_view value = words[++i];
    if (name == "window-id") {
      std::optional<unsigned long> id = ParseWindowId(value);
      if (!id) {
        error = std::string(words[i - 1]) + " \"" + std::string(value) +
                "\" is not a window id (hexadecimal 0x... or decimal)";
        return DaemonArgumentsResult::Bad;
      }
      read.target = DaemonArguments::Target::Window;
      read.window = *id;
    } else if (name == "display") {
      read.display = std::string(value);
    }
  }
  arguments = std::move(read);
  return DaemonArgumentsResult::Daemons;
}

}  // namespace platform::hosts

// The script of the headless host: a line read as a command and its
// arguments, and the host's own commands (time, pointer, keys, shots). The
// layers above add theirs through the script-command table.
#include <map>
#include <optional>
#include <vector>

#include "platform/base/cp1252.h"
#include "platform/base/png.h"
#include "platform/base/script_commands.h"
#include "platform/base/virtual_keys.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/hosts/headless/parsing.h"

namespace platform {

using headless::IsBlank;
using headless::ParseInt;
using headless::Trim;

namespace {

// Splits on runs of blanks: " 10  20 " gives "10" and "20", and blank text gives no words. The
// words are views into the caller's text and last no longer than it does. Trimming before each
// pass means the next word starts at once, so every pass takes at least one character and the loop
// ends.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  s = Trim(s);
  while (!s.empty()) {
    std::size_t end = 0;
    while (end < s.size() && !IsBlank(s[end])) ++end;
    out.push_back(s.substr(0, end));
    s = Trim(s.substr(end));
  }
  return out;
}

// Fills `words` even when the count is wrong; callers index into it once this has returned true.
bool Expect(std::string_view args, std::size_t count, std::vector<std::string_view>& words, std::string& error,
            const char* usage) {
  words = Words(args);
  if (words.size() == count) return true;
  error = std::string("expected ") + usage;
  return false;
}

// On an unknown word `button` keeps its value and the error quotes the word as it was written.
bool ParseButton(std::string_view word, MouseButton& button, std::string& error) {
  std::string b = LowerAscii(word);
  if (b == "left")
    button = MouseButton::Left;
  else if (b == "right")
    button = MouseButton::Right;
  else if (b == "middle")
    button = MouseButton::Middle;
  else {
    error = "unknown mouse button \"" + std::string(word) + "\" (use left, right or middle)";
    return false;
  }
  return true;
}

// The position is the pointer's at the time of the call, so a script has to move before it
// presses.
InputEvent ButtonEvent(HeadlessHost& host, MouseButton button, bool down) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  e.button = button;
  e.x = host.Pointer().x;
  e.y = host.Pointer().y;
  return e;
}

// The word is checked in full before anything is queued, so a bad line pushes no event. With both
// flags set the press goes in before the release, which makes a click.
bool ButtonCommand(HeadlessHost& host, std::string_view args, std::string& error, bool down, bool up) {
  std::vector<std::string_view> w;
  MouseButton b{};
  if (!Expect(args, 1, w, error, "left, right or middle") || !ParseButton(w[0], b, error)) return false;
  if (down) host.PushEvent(ButtonEvent(host, b, true));
  if (up) host.PushEvent(ButtonEvent(host, b, false));
  return true;
}

// The modifier flags live in the host and outlast the line: after "keydown shift", "key a" types
// 'A' until "keyup shift". They change before the event is pushed, and a release carries no
// character.
void KeyEvent(HeadlessHost& host, std::uint8_t vk, bool down, char32_t ch) {
  if (vk == VK_SHIFT) host.shift = down;
  if (vk == VK_CONTROL) host.control = down;
  if (vk == VK_MENU) host.alt = down;
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.vk = vk;
  e.ch = down ? ch : 0;
  e.x = host.Pointer().x;
  e.y = host.Pointer().y;
  host.PushEvent(e);
}

bool KeyCommand(HeadlessHost& host, std::string_view args, std::string& error, bool down, bool up) {
  std::vector<std::string_view> w;
  if (!Expect(args, 1, w, error, "one key name")) return false;
  std::uint8_t vk = VirtualKeyFromName(w[0]);
  // Zero is how VirtualKeyFromName says that it knows no such key.
  if (vk == 0) {
    error = "unknown key \"" + std::string(w[0]) + "\"";
    return false;
  }
  // The character follows from the modifiers held by earlier lines: after "keydown control", "key
  // c" sends the key 'C' with character 3. "key shift" presses and releases, so it also ends a
  // Shift that "keydown" was holding.
  if (down) KeyEvent(host, vk, true, CharacterForKey(vk, host.shift, host.control));
  if (up) KeyEvent(host, vk, false, 0);
  return true;
}

// The host's own commands.
using HostCommand = bool (*)(HeadlessHost& host, std::string_view args, std::string& error);

// Built on the first call and shared from then on. Names must be in lower case here, because
// RunLine lowers what it read before looking it up. A command that returns false has set `error`.
const std::map<std::string, HostCommand>& BuiltInCommands() {
  static const std::map<std::string, HostCommand> commands = {
      {"wait",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
         std::vector<std::string_view> w;
         long long ms = 0;
         if (!Expect(args, 1, w, error, "milliseconds")) return false;
         // The range is checked while the number is still signed, since a negative one would turn
         // into a huge wait in the cast below. The limit is 365 days, 31,536,000,000 ms, which
         // needs the LL because it does not fit in 32 bits.
         if (!ParseInt(w[0], ms) || ms < 0 || ms > 86400000LL * 365) {
           error = "bad number of milliseconds \"" + std::string(w[0]) + "\"";
           return false;
         }
         host.AdvanceClock(static_cast<std::uint64_t>(ms));
         return true;
       }},
      {"move",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
         std::vector<std::string_view> w;
         long long x = 0, y = 0;
         if (!Expect(args, 2, w, error, "X Y")) return false;
         SIZE screen = host.ScreenSize();
         if (!ParseInt(w[0], x) || !ParseInt(w[1], y)) {
           error = "bad position \"" + std::string(Trim(args)) + "\"";
           return false;
         }
         // Compared as long long, before the cast to int: 4294967296 could otherwise narrow to 0
         // and pass for a place on the screen. On a screen 640 wide, x runs from 0 to 639.
         if (x < 0 || y < 0 || x >= screen.cx || y >= screen.cy) {
           error = "position " + std::to_string(x) + " " + std::to_string(y) + " is off the " +
                   std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + " screen";
           return false;
         }
         host.MovePointer(static_cast<int>(x), static_cast<int>(y));
         return true;
       }},
      {"down", [](HeadlessHost& host, std::string_view args,
                  std::string& error) { return ButtonCommand(host, args, error, true, false); }},
      {"up", [](HeadlessHost& host, std::string_view args,
                std::string& error) { return ButtonCommand(host, args, error, false, true); }},
      {"click", [](HeadlessHost& host, std::string_view args,
                   std::string& error) { return ButtonCommand(host, args, error, true, true); }},
      {"wheel",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
         // wheel up|down [NOTCHES]: the wheel turned at the pointer.
         std::vector<std::string_view> w = Words(args);
         // Stays 1 when the line gives no number, as ParseInt below runs only for a second word.
         long long notches = 1;
         std::string way = w.empty() ? std::string() : LowerAscii(w[0]);
         if (w.empty() || w.size() > 2 || (way != "up" && way != "down") ||
             (w.size() == 2 && (!ParseInt(w[1], notches) || notches < 1 || notches > 100))) {
           error = "expected up or down and a number of notches from 1 to 100, not \"" + std::string(Trim(args)) + "\"";
           return false;
         }
         InputEvent e;
         e.kind = InputEvent::Kind::Wheel;
         // A notch counts 120, and up is positive: "wheel down 3" gives -360. The limit of 100
         // notches keeps the product within 12000 either way.
         e.wheelDelta = static_cast<int>((way == "up" ? 120 : -120) * notches);
         e.x = host.Pointer().x;
         e.y = host.Pointer().y;
         host.PushEvent(e);
         return true;
       }},
      {"key", [](HeadlessHost& host, std::string_view args,
                 std::string& error) { return KeyCommand(host, args, error, true, true); }},
      {"keydown", [](HeadlessHost& host, std::string_view args,
                     std::string& error) { return KeyCommand(host, args, error, true, false); }},
      {"keyup", [](HeadlessHost& host, std::string_view args,
                   std::string& error) { return KeyCommand(host, args, error, false, true); }},
      {"type",
       [](HeadlessHost& host, std::string_view args, std::string&) {
         // Each character of the UTF-8 text; what is not well-formed UTF-8 types '?'.
         for (std::size_t i = 0; i < args.size();) {
           // The loop has no step of its own: it relies on DecodeUtf8 to move `i` past a character
           // it decodes, and steps over one byte itself when there is none.
           char32_t ch = '?';
           if (const std::optional<char32_t> c = DecodeUtf8(args, i))
             ch = *c;
           else
             ++i;
           bool shift = false;
           std::uint8_t vk = VirtualKeyForCharacter(ch, shift);
           // The character travels in the event as it is, so a capital needs no Shift press: 'A'
           // queues the key 'A' with character 'A' and leaves host.shift alone.
           KeyEvent(host, vk, true, ch);
           KeyEvent(host, vk, false, 0);
         }
         return true;
       }},
      {"shot",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
         // All of the argument text is one path, so blanks inside it are kept: "shot my
         // picture.png" writes "my picture.png".
         std::string path(Trim(args));
         if (path.empty()) {
           error = "expected a file name";
           return false;
         }
         std::string pngError;
         if (!WritePng(host.Screen(), path, pngError)) {
           error = "cannot write \"" + path + "\": " + pngError;
           return false;
         }
         return true;
       }},
  };
  return commands;
}

}  // namespace

// Blank lines and lines starting with '#' succeed without doing anything. The command name is
// matched without regard to case, while its arguments are passed on as written.
bool HeadlessHost::RunLine(std::string_view line, std::string& error) {
  std::string_view text = Trim(line);
  if (text.empty() || text.front() == '#') return true;
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  std::string name = LowerAscii(text.substr(0, end));
  std::string_view args = text.substr(end);
  // Further blanks belong to the text of "type": with two blanks before "hi" it types a blank,
  // then "hi". Blanks at the end of the line are already gone by the first Trim.
  if (!args.empty()) args.remove_prefix(1);  // the one blank after the name
  // "type" keeps '#' as a character to type, so "type a#b" types all three. For the others "move 1
  // 2 # corner" leaves "1 2"; without a '#', find gives npos and substr takes everything.
  if (name != "type") {
    // Other commands may end in a comment, and take their words without the blanks around them.
    args = Trim(args.substr(0, args.find('#')));
  }
  // The host's own commands are looked up first, so one added under the same name is not reached
  // from a script.
  if (auto it = BuiltInCommands().find(name); it != BuiltInCommands().end()) return it->second(*this, args, error);
  if (const ScriptCommand* added = FindScriptCommand(name)) return (*added)(*this, args, error);
  error = "unknown command \"" + std::string(text.substr(0, end)) + "\"";
  return false;
}

}  // namespace platform

#include "platform/hosts/headless/headless_host.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp1252.h"
#include "platform/hosts/headless/dialog_commands.h"
#include "platform/hosts/hosts.h"
#include "platform/png.h"
#include "platform/user.h"

namespace platform {

namespace {

constexpr int kMaxScreenSide = 16384;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  s = Trim(s);
  while (!s.empty()) {
    std::size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    out.push_back(s.substr(0, end));
    s = Trim(s.substr(end));
  }
  return out;
}

bool ParseInt(std::string_view text, long long& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

bool Expect(std::string_view args, std::size_t count, std::vector<std::string_view>& words, std::string& error,
            const char* usage) {
  words = Words(args);
  if (words.size() == count) return true;
  error = std::string("expected ") + usage;
  return false;
}

bool ParseButton(std::string_view word, MouseButton& button, std::string& error) {
  std::string b = Lower(word);
  if (b == "left") button = MouseButton::Left;
  else if (b == "right") button = MouseButton::Right;
  else if (b == "middle") button = MouseButton::Middle;
  else {
    error = "unknown mouse button \"" + std::string(word) + "\" (use left, right or middle)";
    return false;
  }
  return true;
}

InputEvent ButtonEvent(HeadlessHost& host, MouseButton button, bool down) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  e.button = button;
  e.x = host.Pointer().x;
  e.y = host.Pointer().y;
  return e;
}

void KeyEvent(HeadlessHost& host, std::uint8_t vk, bool down, std::uint8_t ch) {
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
  if (vk == 0) {
    error = "unknown key \"" + std::string(w[0]) + "\"";
    return false;
  }
  if (down) KeyEvent(host, vk, true, CharacterForKey(vk, host.shift, host.control));
  if (up) KeyEvent(host, vk, false, 0);
  return true;
}

std::map<std::string, ScriptCommand>& Commands() {
  static std::map<std::string, ScriptCommand> commands = {
      {"wait",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
         std::vector<std::string_view> w;
         long long ms = 0;
         if (!Expect(args, 1, w, error, "milliseconds")) return false;
         if (!ParseInt(w[0], ms) || ms < 0 || ms > 86400000LL * 365) {
           error = "bad number of milliseconds \"" + std::string(w[0]) + "\"";
           return false;
         }
         host.AdvanceClock(static_cast<std::uint32_t>(ms));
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
         if (x < 0 || y < 0 || x >= screen.cx || y >= screen.cy) {
           error = "position " + std::to_string(x) + " " + std::to_string(y) + " is off the " +
                   std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + " screen";
           return false;
         }
         host.MovePointer(static_cast<int>(x), static_cast<int>(y));
         return true;
       }},
      {"down",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
         std::vector<std::string_view> w;
         MouseButton b{};
         if (!Expect(args, 1, w, error, "left, right or middle") || !ParseButton(w[0], b, error)) return false;
         host.PushEvent(ButtonEvent(host, b, true));
         return true;
       }},
      {"up",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
         std::vector<std::string_view> w;
         MouseButton b{};
         if (!Expect(args, 1, w, error, "left, right or middle") || !ParseButton(w[0], b, error)) return false;
         host.PushEvent(ButtonEvent(host, b, false));
         return true;
       }},
      {"click",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
         std::vector<std::string_view> w;
         MouseButton b{};
         if (!Expect(args, 1, w, error, "left, right or middle") || !ParseButton(w[0], b, error)) return false;
         host.PushEvent(ButtonEvent(host, b, true));
         host.PushEvent(ButtonEvent(host, b, false));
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
         for (char c : Cp1252FromUtf8(args)) {
           auto ch = static_cast<std::uint8_t>(c);
           bool shift = false;
           std::uint8_t vk = VirtualKeyForCharacter(ch, shift);
           KeyEvent(host, vk, true, ch);
           KeyEvent(host, vk, false, 0);
         }
         return true;
       }},
      {"shot",
       [](HeadlessHost& host, std::string_view args, std::string& error) {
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

HeadlessHost::HeadlessHost(HeadlessOptions options, std::unique_ptr<std::istream> script)
    : options_(std::move(options)), script_(std::move(script)) {
  pointer_ = {static_cast<std::int16_t>(options_.width / 2), static_cast<std::int16_t>(options_.height / 2)};
  AddDialogCommands();
}

void HeadlessHost::AddCommand(std::string name, ScriptCommand command) {
  Commands()[Lower(name)] = std::move(command);
}

void HeadlessHost::Feed(std::string_view lines) {
  std::istringstream in{std::string(lines)};
  std::string line;
  while (std::getline(in, line)) fed_.push_back(line);
}

SIZE HeadlessHost::ScreenSize() {
  return {static_cast<std::int16_t>(options_.width), static_cast<std::int16_t>(options_.height)};
}

TimeOfDay HeadlessHost::LocalTime() {
  long long minutes = options_.start.hour * 60LL + options_.start.minute + now_ / 60000;
  minutes %= 24 * 60;
  return {static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)};
}

void HeadlessHost::MovePointer(int x, int y) {
  pointer_ = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.x = x;
  e.y = y;
  events_.push_back(e);
}

void HeadlessHost::SetCursorPos(POINT p) {
  int x = std::clamp<int>(p.x, 0, options_.width - 1);
  int y = std::clamp<int>(p.y, 0, options_.height - 1);
  if (x == pointer_.x && y == pointer_.y) return;
  MovePointer(x, y);
}

void HeadlessHost::AdvanceClock(std::uint32_t ms) { waitingUntil_ = now_ + ms; }

void HeadlessHost::ResizeScreen(int width, int height) {
  options_.width = width;
  options_.height = height;
  InputEvent e;
  e.kind = InputEvent::Kind::ScreenResized;
  PushEvent(e);
}

Surface HeadlessHost::Screen() const {
  Surface screen(options_.width, options_.height, 0);
  if (windows_ != nullptr) ComposeScreen(*windows_, screen, screen.bounds());
  return screen;
}

bool HeadlessHost::Ended(int& exitCode) const {
  if (!ended_) return false;
  exitCode = exitCode_;
  return true;
}

bool HeadlessHost::NextLine(std::string& line, int& number) {
  if (!fed_.empty()) {
    line = fed_.front();
    fed_.pop_front();
    number = 0;
    return true;
  }
  if (script_ && std::getline(*script_, line)) {
    number = ++lineNumber_;
    // A script saved with CRLF line ends types no stray carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  return false;
}

void HeadlessHost::End(int exitCode, const std::string& message) {
  ended_ = true;
  exitCode_ = exitCode;
  std::fprintf(stderr, "strolla2: %s\n", message.c_str());
}

bool HeadlessHost::RunLine(std::string_view line, std::string& error) {
  std::string_view text = Trim(line);
  if (text.empty() || text.front() == '#') return true;
  std::size_t end = 0;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  std::string name = Lower(text.substr(0, end));
  std::string_view args = text.substr(end);
  if (!args.empty()) args.remove_prefix(1);  // the one blank after the name
  if (name != "type") {
    // Other commands may end in a comment.
    std::size_t hash = args.find('#');
    if (hash != std::string_view::npos) args = args.substr(0, hash);
  }
  auto it = Commands().find(name);
  if (it == Commands().end()) {
    error = "unknown command \"" + std::string(text.substr(0, end)) + "\"";
    return false;
  }
  return it->second(*this, args, error);
}

bool HeadlessHost::NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  for (;;) {
    if (!events_.empty()) {
      event = events_.front();
      events_.pop_front();
      return true;
    }
    if (waitingUntil_) {
      if (deadline && *deadline <= *waitingUntil_) {
        now_ = std::max(now_, *deadline);
        if (now_ >= *waitingUntil_) waitingUntil_.reset();
        return false;
      }
      now_ = *waitingUntil_;
      waitingUntil_.reset();
      continue;
    }
    // Asked only to look (the deadline has come): nothing runs.
    if (deadline && *deadline <= now_) return false;
    if (ended_) {
      event = InputEvent{};
      event.kind = InputEvent::Kind::Quit;
      event.exitCode = exitCode_;
      return true;
    }
    std::string line;
    int number = 0;
    if (!NextLine(line, number)) {
      End(3, "headless script ended while the program was still running");
      continue;
    }
    std::string error;
    if (!RunLine(line, error)) {
      std::string where = number > 0 ? options_.scriptName + " line " + std::to_string(number) : options_.scriptName;
      End(2, where + ": " + error);
    }
  }
}

bool ParseScreenSize(std::string_view text, int& width, int& height, std::string& error) {
  std::size_t x = text.find_first_of("xX");
  long long w = 0, h = 0;
  if (x == std::string_view::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h) || w < 1 ||
      h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) {
    error = "STROLLA2_SCREEN must be WIDTHxHEIGHT, each 1 to " + std::to_string(kMaxScreenSide) +
            ", such as 640x480 (not \"" + std::string(text) + "\")";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ParseTimeOfDay(std::string_view text, TimeOfDay& time, std::string& error) {
  std::size_t colon = text.find(':');
  long long h = 0, m = 0;
  // Digits only: no sign ("-0:00" is no time of day).
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() - colon - 1 != 2 ||
      text.find_first_not_of("0123456789:") != std::string_view::npos ||
      !ParseInt(text.substr(0, colon), h) || !ParseInt(text.substr(colon + 1), m) || h < 0 || h > 23 || m < 0 ||
      m > 59) {
    error = "STROLLA2_TIME must be HH:MM, 00:00 to 23:59 (not \"" + std::string(text) + "\")";
    return false;
  }
  time = {static_cast<int>(h), static_cast<int>(m)};
  return true;
}

std::unique_ptr<Host> CreateHeadlessHost(std::string& error) {
  HeadlessOptions options;
  if (const char* screen = std::getenv("STROLLA2_SCREEN"); screen != nullptr && *screen != '\0') {
    if (!ParseScreenSize(screen, options.width, options.height, error)) return nullptr;
  }
  if (const char* time = std::getenv("STROLLA2_TIME"); time != nullptr && *time != '\0') {
    if (!ParseTimeOfDay(time, options.start, error)) return nullptr;
  }
  std::unique_ptr<std::istream> script;
  if (const char* path = std::getenv("STROLLA2_SCRIPT"); path != nullptr && *path != '\0') {
    auto file = std::make_unique<std::ifstream>(path);
    if (!*file) {
      error = std::string("cannot open the script STROLLA2_SCRIPT=\"") + path + "\"";
      return nullptr;
    }
    options.scriptName = path;
    script = std::move(file);
  }
  return std::make_unique<HeadlessHost>(std::move(options), std::move(script));
}

}  // namespace platform

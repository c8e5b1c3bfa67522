// The headless host: a virtual screen, a virtual clock that moves only when
// the script waits, and input read from a script, one command a line. Tests
// drive it in-process; `strolla2` uses it with STROLLA2_HOST=headless.
#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/host.h"
#include "platform/base/script_commands.h"

namespace platform {

struct HeadlessOptions {
  int width = 640;
  int height = 480;
  TimeOfDay start{12, 0};
  std::string scriptName = "script";  // names the script in error messages
};

// Beside its own commands, the script runs those of the script-command
// table (platform/base/script_commands.h).
class HeadlessHost final : public Host, public ScriptRunner {
 public:
  // `script` may be null: no commands at all.
  HeadlessHost(HeadlessOptions options, std::unique_ptr<std::istream> script);

  // For tests: more script lines, run after what is already there.
  void Feed(std::string_view lines);
  // Runs one command line at once (no line number); false with `error`.
  bool RunLine(std::string_view line, std::string& error) override;
  // The whole virtual screen as it would be shot now.
  Surface Screen() const;
  bool CursorVisible() const { return cursorVisible_; }
  int BeepCount() const { return beeps_; }
  // True once the script has ended the program, with the exit status.
  bool Ended(int& exitCode) const;

  // Used by the host's commands.
  void PushEvent(const InputEvent& e) { events_.push_back(e); }
  POINT Pointer() const { return pointer_; }
  void MovePointer(int x, int y);  // a real motion event
  void AdvanceClock(std::uint64_t ms);
  // For tests: the screen takes a new size, reported as a ScreenResized event.
  void ResizeScreen(int width, int height);
  const WindowSystemView* Windows() const { return windows_; }
  // Modifier keys the script holds down, for the characters keys type.
  bool shift = false;
  bool control = false;
  bool alt = false;

  // Host
  std::string_view Name() const override { return "headless"; }
  SIZE ScreenSize() override;
  // The low 32 bits of the virtual time, wrapping as the platform's count does.
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(now_); }
  TimeOfDay LocalTime() override;
  bool NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) override;
  POINT CursorPos() override { return pointer_; }
  void SetCursorPos(POINT p) override;
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  void Beep() override { ++beeps_; }
  void Attach(const WindowSystemView* windows) override { windows_ = windows; }
  void Present() override {}

 private:
  bool NextLine(std::string& line, int& number);
  void End(int exitCode, const std::string& message);

  HeadlessOptions options_;
  std::unique_ptr<std::istream> script_;
  std::deque<std::string> fed_;
  int lineNumber_ = 0;
  // Virtual milliseconds since the start, never wrapping; a deadline (a tick
  // count) stands for the nearest such time, so it holds across the wrap.
  std::uint64_t At(std::uint32_t deadline) const;
  std::uint64_t now_ = 0;
  std::optional<std::uint64_t> waitingUntil_;
  std::deque<InputEvent> events_;
  POINT pointer_;
  bool cursorVisible_ = true;
  int beeps_ = 0;
  const WindowSystemView* windows_ = nullptr;
  bool ended_ = false;
  int exitCode_ = 0;
};

// The host as STROLLA2_SCREEN, STROLLA2_TIME and STROLLA2_SCRIPT configure it.
// On failure returns null and sets `error` to one line for the user.
std::unique_ptr<Host> CreateHeadlessHost(std::string& error);

// Parsing of the environment, shared with tests: false with `error` set.
bool ParseScreenSize(std::string_view text, int& width, int& height, std::string& error);
bool ParseTimeOfDay(std::string_view text, TimeOfDay& time, std::string& error);

// Key names of the script (case-insensitive): the virtual key, or 0.
std::uint8_t VirtualKeyFromName(std::string_view name);
// The character that `vk` types with the given modifiers (ASCII), 0 if none.
std::uint8_t CharacterForKey(std::uint8_t vk, bool shift, bool control);
// The key that types character `ch` on a US layout, and whether it needs Shift.
std::uint8_t VirtualKeyForCharacter(char32_t ch, bool& shift);

}  // namespace platform

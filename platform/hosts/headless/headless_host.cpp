// The headless host itself: the virtual screen, the virtual clock, the
// pointer, and the script lines fed to it or read from its file.
#include "platform/hosts/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace platform {

// The pointer starts in the middle of the screen, at (320, 240) for 640x480.
HeadlessHost::HeadlessHost(HeadlessOptions options, std::unique_ptr<std::istream> script)
    : options_(std::move(options)), script_(std::move(script)) {
  pointer_ = {static_cast<std::int16_t>(options_.width / 2), static_cast<std::int16_t>(options_.height / 2)};
}

// Lines join the end of the fed queue, which NextLine empties before it reads on in the script
// stream.
void HeadlessHost::Feed(std::string_view lines) {
  std::istringstream in{std::string(lines)};
  std::string line;
  while (std::getline(in, line)) fed_.push_back(line);
}

SIZE HeadlessHost::ScreenSize() {
  return {static_cast<std::int16_t>(options_.width), static_cast<std::int16_t>(options_.height)};
}

TimeOfDay HeadlessHost::LocalTime() {
  // Wraps at midnight: a start of 23:59 with 120000 ms gone gives 1439 + 2 = 1441 minutes, which
  // is 00:01.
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

// Clamping comes before the comparison, so a move past an edge where the pointer already sits
// queues no event.
void HeadlessHost::SetCursorPos(POINT p) {
  int x = std::clamp<int>(p.x, 0, options_.width - 1);
  int y = std::clamp<int>(p.y, 0, options_.height - 1);
  if (x == pointer_.x && y == pointer_.y) return;
  MovePointer(x, y);
}

// Only sets the target. NextEvent moves the clock, stopping at deadlines on the way.
void HeadlessHost::AdvanceClock(std::uint64_t ms) { waitingUntil_ = now_ + ms; }

// The signed 32-bit difference works across the wrap: with now_ at 0xFFFFFFF0 and a deadline of
// 0x10, the difference is 0x20, so the result is now_ + 32.
std::uint64_t HeadlessHost::At(std::uint32_t deadline) const {
  // Due at most 2^31 ms ahead; anything else is overdue, and is now.
  const auto ahead = static_cast<std::int32_t>(deadline - static_cast<std::uint32_t>(now_));
  return ahead > 0 ? now_ + static_cast<std::uint64_t>(ahead) : now_;
}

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

// Number 0 marks a fed line, for which NextEvent reports errors without a line number.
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

// Each pass takes the first case that applies: a queued event, a wait, a deadline that has come,
// the end, and last a new script line. Events queued by one command are therefore delivered before
// the next command runs. False means the deadline was reached, and `event` is then untouched.
bool HeadlessHost::NextEvent(InputEvent& event, std::optional<std::uint32_t> deadline) {
  for (;;) {
    if (!events_.empty()) {
      event = events_.front();
      events_.pop_front();
      return true;
    }
    if (waitingUntil_) {
      // At 1000 with a wait until 1100 and a deadline of 1050, the clock stops at 1050 and the
      // wait stays for the next call. A deadline of exactly 1100 finishes the wait too.
      if (deadline && At(*deadline) <= *waitingUntil_) {
        now_ = At(*deadline);
        if (now_ >= *waitingUntil_) waitingUntil_.reset();
        return false;
      }
      now_ = *waitingUntil_;
      waitingUntil_.reset();
      continue;
    }
    // Asked only to look (the deadline has come): nothing runs.
    if (deadline && At(*deadline) <= now_) return false;
    // ended_ is not cleared, so later calls that get this far return Quit again.
    if (ended_) {
      event = InputEvent{};
      event.kind = InputEvent::Kind::Quit;
      event.exitCode = exitCode_;
      return true;
    }
    std::string line;
    int number = 0;
    if (!NextLine(line, number)) {
      // Status 3 tells a script that ran out from a command that failed, which gives 2. In both
      // cases the next pass delivers the Quit, after events still queued.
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

}  // namespace platform

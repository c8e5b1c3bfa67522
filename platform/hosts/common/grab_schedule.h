// When a real host tries the keyboard and pointer grabs again while another
// program holds one: at once, then every kQuickRetryMs for the first
// kQuickAttempts tries, then every kPatientRetryMs for as long as the saver
// runs. A lock that gives up leaves the keyboard to whoever takes it next.
#pragma once

#include <cstdint>

namespace platform::hosts {

class GrabSchedule {
 public:
  static constexpr std::uint32_t kQuickRetryMs = 50;
  static constexpr int kQuickAttempts = 40;  // about two seconds
  static constexpr std::uint32_t kPatientRetryMs = 250;

  // Whether a try is due at `now`.
  bool Due(std::uint32_t now) const;
  // A try at `now` failed; the next is due a little later.
  void Failed(std::uint32_t now);
  // The grabs hold, or a new window is to be grabbed: the next try (once
  // they are lost, or for the new window) is due at once.
  void Reset() { attempts_ = 0; }
  // Milliseconds from `now` until the next try is due, 0 when it is.
  int TimeoutUntilDue(std::uint32_t now) const;

 private:
  int attempts_ = 0;
  std::uint32_t next_ = 0;
};

}  // namespace platform::hosts

// Tells whether another strolla2 runs for the same user and display: each
// instance holds an advisory lock on a per-user file for its lifetime.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
 public:
  // `displayKey` names the display ("headless-..." or the X/Wayland display).
  explicit InstanceLock(const std::string& displayKey);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another process holds the lock for the same key.
  bool AnotherInstanceRuns() const { return heldElsewhere_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
};

// The key for the display the host runs on (see docs/headless.md).
std::string DisplayKey(std::string_view hostName);

}  // namespace platform

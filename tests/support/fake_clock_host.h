// The least host a test needs for the clock: a tick count and a time of day
// that only the test moves. Nothing is shown and no input ever arrives.
#pragma once

#include <memory>
#include <string_view>

#include "platform/base/host.h"

namespace strolla2_test {

class FakeClockHost : public platform::Host {
 public:
  std::uint32_t ticks = 0;
  platform::TimeOfDay time{};

  std::string_view Name() const override { return "fake-clock"; }
  SIZE ScreenSize() override { return SIZE{640, 480}; }
  std::uint32_t TickCount() override { return ticks; }
  platform::TimeOfDay LocalTime() override { return time; }
  bool NextEvent(platform::InputEvent&, std::optional<std::uint32_t>) override { return false; }
  POINT CursorPos() override { return cursor_; }
  void SetCursorPos(POINT p) override { cursor_ = p; }
  void SetCursorVisible(bool) override {}
  void Beep() override {}
  void Attach(const platform::WindowSystemView*) override {}
  void Present() override {}

 private:
  POINT cursor_{};
};

// Installs a FakeClockHost for the life of the object and hands it out.
class ScopedFakeClockHost {
 public:
  ScopedFakeClockHost() {
    auto host = std::make_unique<FakeClockHost>();
    host_ = host.get();
    platform::SetHost(std::move(host));
  }
  ScopedFakeClockHost(const ScopedFakeClockHost&) = delete;
  ScopedFakeClockHost& operator=(const ScopedFakeClockHost&) = delete;
  ~ScopedFakeClockHost() { platform::SetHost(nullptr); }
  FakeClockHost& operator*() const { return *host_; }
  FakeClockHost* operator->() const { return host_; }

 private:
  FakeClockHost* host_;
};

}  // namespace strolla2_test

// SIGTERM and SIGINT as something a wait can watch: while SDL's video is not
// running (X11 saver mode), they arrive on a pipe that is polled beside the
// X connection and become the layer's Quit.
#pragma once

namespace platform::sdl {

class QuitSignals {
 public:
  QuitSignals() = default;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;
  ~QuitSignals() { Release(); }

  // Catches the signals; false when the pipe cannot be made.
  bool Catch();
  // Gives the signals back to their default, before SDL installs its own.
  void Release();
  // The end of the pipe to poll, -1 when not catching.
  int fd() const { return read_; }
  // Whether a signal arrived since the last call.
  bool Take();

 private:
  int read_ = -1;
  int write_ = -1;
};

}  // namespace platform::sdl

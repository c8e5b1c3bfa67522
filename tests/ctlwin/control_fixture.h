// Controls as children of a plain top-level window on the headless host,
// driven by the host's own script commands; the parent records the
// notifications it hears.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "tests/support/headless_fixture.h"

// The two kinds of message pack their parts differently, and the accessors hide that. WM_COMMAND
// carries the control id in wParam, the window in the low word of lParam and the code in the high
// word. The scroll messages carry the code in wParam, the position in the low word and the bar in
// the high word.
struct Heard {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  WORD code() const { return message == WM_COMMAND ? HIWORD(lParam) : static_cast<WORD>(wParam); }
  HWND from() const { return message == WM_COMMAND ? LOWORD(lParam) : HIWORD(lParam); }
};

// One list for the whole process, because ParentProc is a plain function and cannot reach a
// fixture object. SetUp empties it, and tests clear it again to look at one step alone.
inline std::vector<Heard>& HeardByParent() {
  static std::vector<Heard> heard;
  return heard;
}

inline LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL)
    HeardByParent().push_back({message, wParam, lParam});
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ControlTest : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    HeardByParent().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = "ControlParent";
    ASSERT_NE(RegisterClass(&wc), 0);
    // A pop-up without a border at 0,0 makes client and screen coordinates equal, so a control
    // made at 20,20 is clicked and read at 20,20.
    parent = CreateWindow("ControlParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(parent, 0);
    Pump();
  }

  HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id = 100) {
    HWND c =
        CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, static_cast<HMENU>(id), 0, nullptr);
    EXPECT_NE(c, 0) << cls;
    UpdateWindow(parent);
    return c;
  }

  // Runs script lines one at a time, handling what each one queues.
  void Do(const std::string& lines) {
    // For "a\nb" the passes take 0 to 1 and then 2 to 3; at ends as 4, past the size. A newline at
    // the very end adds no empty line.
    std::size_t at = 0;
    while (at < lines.size()) {
      std::size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      std::string line = lines.substr(at, end - at);
      std::string error;
      EXPECT_TRUE(host->RunLine(line, error)) << line << ": " << error;
      Pump();
      at = end + 1;
    }
  }

  void ClickAt(int x, int y) { Do("move " + std::to_string(x) + " " + std::to_string(y) + "\nclick left"); }

  std::vector<WORD> Codes(UINT message) const {
    std::vector<WORD> out;
    for (const Heard& h : HeardByParent())
      if (h.message == message) out.push_back(h.code());
    return out;
  }

  // Text beyond 255 characters comes back cut off, since the buffer also holds the terminator.
  std::string Text(HWND c) {
    char buffer[256] = {};
    GetWindowText(c, buffer, sizeof buffer);
    return buffer;
  }

  COLORREF At(int x, int y) { return platform::ColorFromPixel(host->Screen().pixel(x, y)); }

  // How many pixels of the screen area have exactly `color`.
  int Count(int left, int top, int right, int bottom, COLORREF color) {
    // The right and bottom edges are excluded, so 20, 20, 52, 52 covers 32 by 32 pixels.
    platform::Surface s = host->Screen();
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (platform::ColorFromPixel(s.pixel(x, y)) == color) ++n;
    return n;
  }

  HWND parent = 0;
};

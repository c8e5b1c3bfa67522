#include "platform/hosts/x11/x11_saver_window.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/hosts/common/compose.h"
#include "platform/hosts/common/typed_text.h"
#include "platform/hosts/x11/x11_keys.h"
#include "platform/hosts/x11/x11_monitors.h"
#include "platform/hosts/x11/x11_put_image.h"

namespace platform::x11 {

namespace {

constexpr long kOwnEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            ExposureMask | VisibilityChangeMask | StructureNotifyMask | FocusChangeMask |
                            LeaveWindowMask;
constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr std::size_t kMaxExposures = 8;
constexpr int kConnectAttempts = 10;
constexpr useconds_t kConnectRetryUs = 50 * 1000;

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

Cursor MakeInvisibleCursor(Display* display, Window root) {
  char bits[1] = {0};
  Pixmap empty = XCreateBitmapFromData(display, root, bits, 1, 1);
  XColor black{};
  Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  return cursor;
}

// What a key types when no input method could be opened: Latin-1 keysyms
// are their own code points, and so are the Unicode ones.
char32_t CharacterOfKeysym(KeySym keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<char32_t>(keysym);
  if (keysym >= 0x1000100 && keysym <= 0x110FFFF) return static_cast<char32_t>(keysym - 0x1000000);
  return 0;
}

// Where the pointer is on the root window; false when it is on another screen.
bool PointerOnRoot(Display* d, Window root, int& x, int& y) {
  Window ignoredRoot = 0;
  Window ignoredChild = 0;
  int ignored = 0;
  unsigned ignoredMask = 0;
  return XQueryPointer(d, root, &ignoredRoot, &ignoredChild, &x, &y, &ignored, &ignored, &ignoredMask) == True;
}

}  // namespace

std::unique_ptr<X11SaverWindow> X11SaverWindow::Open(std::optional<unsigned long> foreign, bool onRoot,
                                                     std::string& why) {
  std::unique_ptr<X11SaverWindow> w(new X11SaverWindow);
  // An X server that starts afresh as its last client leaves refuses
  // connections for that moment: a daemon may start us just then.
  for (int attempt = 0; attempt < kConnectAttempts && !w->display_; ++attempt) {
    if (attempt > 0) usleep(kConnectRetryUs);
    w->display_ = OpenDisplay();
  }
  if (!w->display_) {
    const char* name = std::getenv("DISPLAY");
    why = std::string("cannot open the X display DISPLAY=") + (name != nullptr ? name : "");
    return nullptr;
  }
  Display* d = w->display_.get();
  w->connection_ = XGetXCBConnection(d);
  const int screen = DefaultScreen(d);
  w->root_ = RootWindow(d, screen);
  if (onRoot && !foreign) {
    foreign = w->root_;
    w->onRoot_ = true;
  }
  KeepErrorsOf(d, foreign.value_or(0));
  if (foreign) {
    X11ErrorTrap trap(d);
    XWindowAttributes attributes{};
    Status ok = XGetWindowAttributes(d, static_cast<Window>(*foreign), &attributes);
    XSync(d, False);
    if (ok == 0 || trap.Caught()) {
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", *foreign);
      why = std::string("the daemon's window ") + id +
            " (XSCREENSAVER_WINDOW or -window-id) is not a window on this display";
      return nullptr;
    }
    if (!X11Presenter::Suits(d, attributes.visual, attributes.depth)) {
      why = "the daemon's window is not of 24-bit true colour, which the X11 host draws";
      return nullptr;
    }
    // Told when it is drawn over, resized or destroyed; the daemon's own
    // selection stays as it is. Its size is read once that is asked for: a
    // daemon may still be giving the window its size as we start (a settings
    // program laying out its preview), and that change would go untold.
    XSelectInput(d, static_cast<Window>(*foreign), ExposureMask | StructureNotifyMask);
    if (XGetWindowAttributes(d, static_cast<Window>(*foreign), &attributes) == 0) {
      why = "the daemon's window went away as the saver started";
      return nullptr;
    }
    w->foreign_ = foreign;
    w->visual_ = attributes.visual;
    w->depth_ = attributes.depth;
    w->rootArea_ = {0, 0, attributes.width, attributes.height};
    w->screen_ = w->rootArea_;
    w->startPointer_ = {Clamp16(attributes.width / 2), Clamp16(attributes.height / 2)};
    return w;
  }
  w->visual_ = DefaultVisual(d, screen);
  w->depth_ = DefaultDepth(d, screen);
  if (!X11Presenter::Suits(d, w->visual_, w->depth_)) {
    why = "the X display is not of 24-bit true colour, which the X11 host draws";
    return nullptr;
  }
  w->rootArea_ = {0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen)};
  int px = 0;
  int py = 0;
  PointerOnRoot(d, w->root_, px, py);
  w->randrEvents_ = WatchMonitors(d);
  w->layout_ = hosts::ScreenLayout(X11Monitors(d), w->rootArea_, px, py);
  w->screen_ = w->layout_.screen();
  w->startPointer_ = w->OnScreen(px, py);
  // A held key repeats as presses alone, so that a repeat can be told apart.
  XkbSetDetectableAutoRepeat(d, True, nullptr);
  return w;
}

X11SaverWindow::~X11SaverWindow() {
  Hide();
  if (invisible_ != 0) XFreeCursor(display_.get(), invisible_);
  ForgetErrorsOf(display_.get());
}

POINT X11SaverWindow::OnScreen(int rootX, int rootY) const {
  if (foreign_) return {Clamp16(rootX), Clamp16(rootY)};
  return layout_.ToScreen(rootX, rootY);
}

SIZE X11SaverWindow::ScreenSize() const { return {Clamp16(screen_.width()), Clamp16(screen_.height())}; }

bool X11SaverWindow::Show() {
  if (shown()) return true;
  if (lost_) return false;
  Display* d = display_.get();
  if (foreign_) {
    window_ = static_cast<Window>(*foreign_);
  } else {
    if (invisible_ == 0) invisible_ = MakeInvisibleCursor(d, root_);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(d, DefaultScreen(d));
    attributes.border_pixel = 0;
    attributes.event_mask = kOwnEvents;
    attributes.cursor = invisible_;
    window_ = XCreateWindow(d, root_, 0, 0, static_cast<unsigned>(rootArea_.width()),
                            static_cast<unsigned>(rootArea_.height()), 0, depth_, InputOutput, visual_,
                            CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask | CWCursor, &attributes);
    XStoreName(d, window_, "Strolla2");
    XClassHint hint{const_cast<char*>("strolla2"), const_cast<char*>("Strolla2")};
    XSetClassHint(d, window_, &hint);
    XMapRaised(d, window_);
    XFlush(d);  // up at once, black, while the first picture is composed
    // The map's own exposure of the whole window is answered by the full
    // drawing that follows; only later ones need drawing again.
    mapSerial_ = NextRequest(d) - 1;
    keyboardGrabbed_ = pointerGrabbed_ = false;
  }
  presenter_ = std::make_unique<X11Presenter>(d, window_, visual_, depth_, !foreign_);
  redrawAll_ = true;
  freshlyMapped_ = !foreign_;
  exposed_.clear();
  TryGrab();
  return true;
}

void X11SaverWindow::Hide() {
  if (!shown()) return;
  CloseInputContext();
  if (!foreign_) {
    XDestroyWindow(display_.get(), window_);
    XFlush(display_.get());
    // The screen is back by now: the presenter lets go of its shared memory
    // after that, a round trip that the user need not wait for.
    presenter_.reset();
  } else {
    presenter_.reset();
    if (onRoot_) {
      // The desktop's own picture back where the saver drew.
      XClearArea(display_.get(), window_, 0, 0, 0, 0, True);
      XFlush(display_.get());
    }
  }
  window_ = 0;
}

bool X11SaverWindow::TryGrab() {
  if (!shown() || foreign_) return true;
  Display* d = display_.get();
  if (!keyboardGrabbed_) {
    XSetInputFocus(d, window_, RevertToParent, CurrentTime);
    keyboardGrabbed_ = XGrabKeyboard(d, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  }
  if (!pointerGrabbed_) {
    // Not confined: the pointer moves over every monitor, and wakes the saver on any.
    pointerGrabbed_ = XGrabPointer(d, window_, True, kPointerEvents, GrabModeAsync, GrabModeAsync, None, invisible_,
                                   CurrentTime) == GrabSuccess;
  }
  return keyboardGrabbed_ && pointerGrabbed_;
}

void X11SaverWindow::Present(const std::vector<TopLevelView>& tops, const std::vector<Rect>& damage) {
  if (!shown()) return;
  const Rect local{0, 0, screen_.width(), screen_.height()};
  const int dx = screen_.left;
  const int dy = screen_.top;
  if (redrawAll_) {
    // A window just mapped is black: only what the windows drew goes to it.
    presenter_->Draw(tops, freshlyMapped_ ? Intersect(local, hosts::InkBounds(tops)) : local, dx, dy, freshlyMapped_);
  } else {
    for (const auto& r : damage) presenter_->Draw(tops, Intersect(r, local), dx, dy, false);
  }
  redrawAll_ = false;
  freshlyMapped_ = false;
  if (exposed_.size() > kMaxExposures) {
    Rect all;
    for (const auto& r : exposed_) all = Union(all, r);
    exposed_.assign(1, all);
  }
  // What was exposed shows the window's background: black for our own window.
  for (const auto& r : exposed_) presenter_->Draw(tops, Intersect(Offset(r, -dx, -dy), local), dx, dy, !foreign_);
  exposed_.clear();
  Flush();
}

POINT X11SaverWindow::Warp(int x, int y) {
  x = std::clamp(x, 0, screen_.width() - 1);
  y = std::clamp(y, 0, screen_.height() - 1);
  Display* d = display_.get();
  if (foreign_) {
    if (shown()) XWarpPointer(d, None, window_, 0, 0, 0, 0, x, y);
  } else {
    XWarpPointer(d, None, root_, 0, 0, 0, 0, x + screen_.left, y + screen_.top);
  }
  XFlush(d);
  return {Clamp16(x), Clamp16(y)};
}

void X11SaverWindow::Flush() {
  Display* d = display_.get();
  if (NextRequest(d) != flushedAt_) {
    SendRequests(d);
    flushedAt_ = NextRequest(d);
  }
  // Whatever read the connection since it was last all taken in (the writing
  // just now, a reply) may have left events in the library below Xlib.
  if (xcb_total_read(connection_) != takenIn_) {
    XEventsQueued(d, QueuedAfterReading);
    takenIn_ = xcb_total_read(connection_);
  }
}

bool X11SaverWindow::HasQueued() const { return XEventsQueued(display_.get(), QueuedAlready) > 0; }

void X11SaverWindow::Drain(std::deque<InputEvent>& out, bool read) {
  Display* d = display_.get();
  const std::size_t first = out.size();
  while ((read ? XPending(d) : XEventsQueued(d, QueuedAlready)) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    // The input method sees keys first (dead keys, compose sequences).
    if (XFilterEvent(&event, None) == True) continue;
    Translate(event, out);
  }
  if (read) takenIn_ = xcb_total_read(connection_);
  if (monitorsChanged_) {
    // The motions that came with the change are the X server's (a press's
    // motion stays: it goes just before the press).
    for (std::size_t i = first; i < out.size();) {
      const bool pressed = i + 1 < out.size() && (out[i + 1].kind == InputEvent::Kind::ButtonDown ||
                                                  out[i + 1].kind == InputEvent::Kind::ButtonUp);
      if (out[i].kind == InputEvent::Kind::MouseMove && !pressed) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    FollowMonitors(out);
    int px = 0;
    int py = 0;
    if (PointerOnRoot(d, root_, px, py)) placedPointer_ = OnScreen(px, py);
  }
  if (foreign_ && !lost_ && WatchedWindowLost()) {
    lost_ = true;
    window_ = 0;
    presenter_.reset();
    InputEvent quit;
    quit.kind = InputEvent::Kind::Quit;
    out.push_back(quit);
  }
}

// The root's size or the monitors changed: the window covers the whole root
// again at once (what it did not cover is black, being its background), and
// the layer's screen stays on its monitor or moves to another when that went
// away (hosts::ScreenLayout), drawn afresh where it is now.
void X11SaverWindow::FollowMonitors(std::deque<InputEvent>& out) {
  monitorsChanged_ = false;
  Display* d = display_.get();
  const Rect root = RootArea(d);
  const Rect before = screen_;
  const bool grown = !(root == rootArea_);
  rootArea_ = root;
  const bool moved = layout_.Update(X11Monitors(d), rootArea_);
  screen_ = layout_.screen();
  if (shown() && grown) {
    XMoveResizeWindow(d, window_, 0, 0, static_cast<unsigned>(root.width()), static_cast<unsigned>(root.height()));
    XRaiseWindow(d, window_);
  }
  if (shown() && moved) {
    XClearWindow(d, window_);
    presenter_ = std::make_unique<X11Presenter>(d, window_, visual_, depth_, true);
    redrawAll_ = true;
    freshlyMapped_ = true;
    exposed_.clear();
  }
  if (before.width() != screen_.width() || before.height() != screen_.height()) {
    InputEvent e;
    e.kind = InputEvent::Kind::ScreenResized;
    out.push_back(e);
  }
}

void X11SaverWindow::Translate(XEvent& event, std::deque<InputEvent>& out) {
  if (!foreign_ && MonitorsChanged(event, randrEvents_)) {
    monitorsChanged_ = true;
    return;
  }
  auto place = [&](int rootX, int rootY, int windowX, int windowY, InputEvent& e) {
    POINT p = foreign_ ? OnScreen(windowX, windowY) : OnScreen(rootX, rootY);
    e.x = p.x;
    e.y = p.y;
  };
  InputEvent e;
  switch (event.type) {
    case Expose:
      if (!shown() || event.xexpose.window != window_) return;
      if (!foreign_ && event.xexpose.serial <= mapSerial_) return;
      exposed_.push_back({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                          event.xexpose.y + event.xexpose.height});
      return;
    case VisibilityNotify:
      // Something else came up on top (another override-redirect window): stay above it.
      if (shown() && !foreign_ && event.xvisibility.state != VisibilityUnobscured)
        XRaiseWindow(display_.get(), window_);
      return;
    case UnmapNotify:
      // Another client took the window off the screen, and the grabs went with
      // it: back it comes, and the grabs are taken again.
      if (!shown() || foreign_ || event.xunmap.window != window_) return;
      XMapRaised(display_.get(), window_);
      keyboardGrabbed_ = pointerGrabbed_ = false;
      return;
    case FocusOut:
      // A grab that ends other than by our letting go (the server broke it).
      if (shown() && event.xfocus.window == window_ && event.xfocus.mode == NotifyUngrab) keyboardGrabbed_ = false;
      return;
    case LeaveNotify:
      if (shown() && event.xcrossing.window == window_ && event.xcrossing.mode == NotifyUngrab) pointerGrabbed_ = false;
      return;
    case MappingNotify: XRefreshKeyboardMapping(&event.xmapping); return;
    case ConfigureNotify:
      if (!foreign_ || event.xconfigure.window != window_) return;
      if (event.xconfigure.width == rootArea_.width() && event.xconfigure.height == rootArea_.height()) return;
      rootArea_ = {0, 0, event.xconfigure.width, event.xconfigure.height};
      screen_ = rootArea_;
      redrawAll_ = true;
      e.kind = InputEvent::Kind::ScreenResized;
      out.push_back(e);
      return;
    case DestroyNotify:
      if (!foreign_ || event.xdestroywindow.window != static_cast<Window>(*foreign_)) return;
      // The daemon's window is gone, and with it the reason to run.
      lost_ = true;
      window_ = 0;
      presenter_.reset();
      e.kind = InputEvent::Kind::Quit;
      out.push_back(e);
      return;
    case MotionNotify:
      e.kind = InputEvent::Kind::MouseMove;
      place(event.xmotion.x_root, event.xmotion.y_root, event.xmotion.x, event.xmotion.y, e);
      out.push_back(e);
      return;
    case ButtonPress:
    case ButtonRelease:
      switch (event.xbutton.button) {
        case Button1: e.button = MouseButton::Left; break;
        case Button2: e.button = MouseButton::Middle; break;
        case Button3: e.button = MouseButton::Right; break;
        default: return;  // the wheel
      }
      place(event.xbutton.x_root, event.xbutton.y_root, event.xbutton.x, event.xbutton.y, e);
      // A press elsewhere than the last reported motion moves the pointer first.
      {
        InputEvent motion = e;
        motion.kind = InputEvent::Kind::MouseMove;
        out.push_back(motion);
      }
      e.kind = event.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
      out.push_back(e);
      return;
    case KeyPress:
    case KeyRelease: TranslateKey(event.xkey, out); return;
    default: return;
  }
}

void X11SaverWindow::TranslateKey(XKeyEvent& key, std::deque<InputEvent>& out) {
  InputEvent e;
  e.vk = VirtualKeyFromX11(key);
  const auto code = static_cast<std::size_t>(key.keycode & 0xFF);
  if (key.type == KeyRelease) {
    down_[code] = false;
    e.kind = InputEvent::Kind::KeyUp;
    out.push_back(e);
    return;
  }
  e.kind = InputEvent::Kind::KeyDown;
  e.repeat = down_[code];
  down_[code] = true;
  if (inputContext_ == nullptr) OpenInputContext();
  char text[64];
  KeySym keysym = NoSymbol;
  std::u32string typed;
  if (inputContext_ != nullptr) {
    Status status = 0;
    int length = Xutf8LookupString(inputContext_, &key, text, sizeof text, &keysym, &status);
    if (status == XLookupChars || status == XLookupBoth) {
      typed = hosts::CharactersOfTypedText(std::string_view(text, static_cast<std::size_t>(std::max(length, 0))));
    }
  } else {
    XLookupString(&key, text, sizeof text, &keysym, nullptr);
    if (char32_t c = CharacterOfKeysym(keysym); c != 0) typed.push_back(c);
  }
  for (const InputEvent& press : hosts::TypedPresses(e, typed, (key.state & ControlMask) != 0)) out.push_back(press);
}

void X11SaverWindow::OpenInputContext() {
  if (inputTried_ || !shown()) return;
  inputTried_ = true;
  // Xlib's own composing only: a screen locker talks to no input-method server.
  XSetLocaleModifiers("@im=none");
  inputMethod_ = XOpenIM(display_.get(), nullptr, nullptr, nullptr);
  if (inputMethod_ == nullptr) return;
  inputContext_ = XCreateIC(inputMethod_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window_,
                            XNFocusWindow, window_, nullptr);
  if (inputContext_ != nullptr) XSetICFocus(inputContext_);
}

void X11SaverWindow::CloseInputContext() {
  if (inputContext_ != nullptr) XDestroyIC(inputContext_);
  if (inputMethod_ != nullptr) XCloseIM(inputMethod_);
  inputContext_ = nullptr;
  inputMethod_ = nullptr;
  inputTried_ = false;
}

}  // namespace platform::x11

/*
 * Reaches the X window under an SDL window and speaks Xlib to it: its size, input grabs,
 * exposures, window manager hints, user time, activation and stacking. Work that starts from an
 * SDL window goes through HandlesOf first and ends there when SDL does not run on X11. Requests
 * that may fail put a process-wide Xlib error handler in place for their duration, while
 * TolerateLossOf leaves one in place until StopToleratingLoss. The time of the user's last press
 * is kept in one variable, filled from SDL's window-manager events and read when a window is shown
 * or activated.
 */
#include "platform/hosts/sdl/sdl_on_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace platform::sdl {

namespace {

struct X11Handles {
  Display* display = nullptr;
  Window window = 0;
};

// The display and window are borrowed from SDL's own connection, so callers must not close or
// destroy them. A null window gives nothing, which lets callers pass one on without a test.
std::optional<X11Handles> HandlesOf(SDL_Window* window) {
  if (window == nullptr) return std::nullopt;
  SDL_SysWMinfo info;
  // SDL reads this version before it fills the struct, so it has to be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Handles{info.info.x11.display, info.info.x11.window};
}

// Asking about a window that another client may have destroyed must not end
// the program (Xlib's default handler exits), so errors are only counted
// while such a request runs.
int g_x11Errors = 0;
int CountError(Display*, XErrorEvent*) {
  ++g_x11Errors;
  return 0;
}

// 0 means that no window is being watched; StopToleratingLoss then leaves the handlers alone.
unsigned long g_tolerated = 0;
bool g_lost = false;
XErrorHandler g_previousHandler = nullptr;

// Swallows an error only when it names the watched id and has one of three codes. A BadAccess
// about the same window, or a BadWindow about another, still goes to the handler that was there
// before.
int TolerateErrorsOnWindow(Display* display, XErrorEvent* error) {
  bool aboutWindow =
      error->resourceid == g_tolerated &&
      (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch);
  if (aboutWindow) {
    g_lost = true;
    return 0;
  }
  return g_previousHandler != nullptr ? g_previousHandler(display, error) : 0;
}

}  // namespace

void TolerateLossOf(unsigned long id) {
  g_tolerated = id;
  g_lost = false;
  XErrorHandler previous = XSetErrorHandler(TolerateErrorsOnWindow);
  // On a second call our own handler is already in place. Kept as the previous one, it would call
  // itself without end.
  if (previous != TolerateErrorsOnWindow) g_previousHandler = previous;
}

// Xlib hears of errors only when it reads from the server, so a loss can show here some time after
// the drawing that met it.
bool WindowLost() { return g_lost; }

void StopToleratingLoss() {
  if (g_tolerated != 0) {
    // Someone who put a handler over ours keeps it.
    XErrorHandler current = XSetErrorHandler(g_previousHandler);
    // Xlib tells which handler is current only by replacing it, so ours is assumed, taken off, and
    // a stranger's put back if that is what came off.
    if (current != TolerateErrorsOnWindow) XSetErrorHandler(current);
  }
  g_tolerated = 0;
  g_lost = false;
  g_previousHandler = nullptr;
}

bool IsX11(SDL_Window* window) { return HandlesOf(window).has_value(); }

std::optional<WindowSize> QueryX11WindowSize(SDL_Window* window) {
  auto handles = HandlesOf(window);
  if (!handles) return std::nullopt;
  // Errors of earlier requests are brought in while the old handler is still in place, so that the
  // count below holds only those of this query.
  XSync(handles->display, False);
  g_x11Errors = 0;
  auto previous = XSetErrorHandler(CountError);
  XWindowAttributes attributes{};
  Status ok = XGetWindowAttributes(handles->display, handles->window, &attributes);
  XSync(handles->display, False);
  XSetErrorHandler(previous);
  if (ok == 0 || g_x11Errors != 0) return std::nullopt;
  return WindowSize{attributes.width, attributes.height};
}

void WatchExposures(SDL_Window* window) {
  auto handles = HandlesOf(window);
  if (!handles) return;
  XSync(handles->display, False);
  g_x11Errors = 0;
  auto previous = XSetErrorHandler(CountError);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(handles->display, handles->window, &attributes) != 0) {
    // XSelectInput replaces this client's whole mask for the window, so what SDL has already
    // selected is added in; otherwise its events would stop.
    XSelectInput(handles->display, handles->window, attributes.your_event_mask | ExposureMask);
  }
  // XSelectInput gets no reply, so its error could arrive after the old handler is back. The sync
  // brings it in while errors are only counted.
  XSync(handles->display, False);
  XSetErrorHandler(previous);
}

bool X11WindowExists(unsigned long id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  g_x11Errors = 0;
  auto previous = XSetErrorHandler(CountError);
  XWindowAttributes attributes{};
  // No sync is needed before this one, since a connection just opened has no earlier errors under
  // way. The handler is shared by the whole process all the same, hence the swap around it.
  Status ok = XGetWindowAttributes(display, static_cast<Window>(id), &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return ok != 0 && g_x11Errors == 0;
}

bool GrabX11Input(SDL_Window* window) {
  auto handles = HandlesOf(window);
  if (!handles) return false;
  Display* display = handles->display;
  XWindowAttributes attributes{};
  // Focusing a window that is not viewable is a BadMatch error, and grabs on it fail, so the state
  // is checked before either is asked for.
  if (XGetWindowAttributes(display, handles->window, &attributes) == 0 || attributes.map_state != IsViewable) {
    return false;
  }
  XSetInputFocus(display, handles->window, RevertToParent, CurrentTime);
  int keyboard = XGrabKeyboard(display, handles->window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // Naming the window a second time confines the pointer to it while the grab lasts.
  int pointer = XGrabPointer(display, handles->window, True, kPointerEvents, GrabModeAsync, GrabModeAsync,
                             handles->window, None, CurrentTime);
  XFlush(display);
  // When just one grab succeeds it is not released; a later call asks for both again, which X
  // allows the client that holds them.
  return keyboard == GrabSuccess && pointer == GrabSuccess;
}

namespace {

// False has the server create a name it does not know yet, so a valid atom comes back even when no
// window manager has used it.
Atom AtomOf(Display* display, const char* name) { return XInternAtom(display, name, False); }

// Motif's hints, as window managers read them.
constexpr unsigned long kMwmHintsFunctions = 1;
constexpr unsigned long kMwmHintsDecorations = 2;
constexpr unsigned long kMwmFuncResize = 2;
constexpr unsigned long kMwmFuncMove = 4;
constexpr unsigned long kMwmFuncMinimize = 8;
constexpr unsigned long kMwmFuncMaximize = 16;
constexpr unsigned long kMwmFuncClose = 32;
// The decorations are a separate set of bits with values of their own: minimizing is 8 among the
// functions but 32 here.
constexpr unsigned long kMwmDecorBorder = 2;
constexpr unsigned long kMwmDecorResizeH = 4;
constexpr unsigned long kMwmDecorTitle = 8;
constexpr unsigned long kMwmDecorMenu = 16;
constexpr unsigned long kMwmDecorMinimize = 32;
constexpr unsigned long kMwmDecorMaximize = 64;

// EWMH's ways of changing a mapped window's state and of asking for the focus.
constexpr long kNetWmStateRemove = 0;
constexpr long kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;

// The time of the user's last press, in the X server's milliseconds; 0 until there was one.
Time g_userTime = 0;

// Window managers listen on the root window for these masks, so the event is sent there and
// `about` is only named inside it. The fifth data value stays 0.
void SendToRoot(Display* display, Window about, Atom message, long a, long b, long c, long d) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = about;
  e.xclient.message_type = message;
  e.xclient.format = 32;
  e.xclient.data.l[0] = a;
  e.xclient.data.l[1] = b;
  e.xclient.data.l[2] = c;
  e.xclient.data.l[3] = d;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void SetUserTime(Display* display, Window window, Time time) {
  // 0 would ask the window manager not to give the window the focus at all.
  if (time == 0) return;
  // Xlib takes items of format 32 as longs, even where a long has 64 bits, so the value must not
  // be narrowed to a 32-bit type.
  const unsigned long value = time;
  XChangeProperty(display, window, AtomOf(display, "_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace

void OfferToWindowManager(SDL_Window* window, const WindowOffer& offer, bool mapped) {
  auto handles = HandlesOf(window);
  if (!handles) return;
  Display* d = handles->display;
  const Window w = handles->window;
  unsigned long functions = kMwmFuncMove | kMwmFuncClose;
  unsigned long decorations = kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu;
  if (offer.sizingFrame) {
    functions |= kMwmFuncResize;
    decorations |= kMwmDecorResizeH;
  }
  if (offer.minimizeBox) {
    functions |= kMwmFuncMinimize;
    decorations |= kMwmDecorMinimize;
  }
  if (offer.maximizeBox) {
    functions |= kMwmFuncMaximize;
    decorations |= kMwmDecorMaximize;
  }
  // The first word says which of the following two are valid. A window with only a minimize box
  // gets functions 4 + 32 + 8 = 44 and decorations 2 + 8 + 16 + 32 = 58.
  const unsigned long motif[5] = {kMwmHintsFunctions | kMwmHintsDecorations, functions, decorations, 0, 0};
  const Atom motifAtom = AtomOf(d, "_MOTIF_WM_HINTS");
  XChangeProperty(d, w, motifAtom, motifAtom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
  const Atom type = AtomOf(d, offer.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  XChangeProperty(d, w, AtomOf(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
  const Atom state = AtomOf(d, "_NET_WM_STATE");
  const Atom modal = AtomOf(d, "_NET_WM_STATE_MODAL");
  if (mapped) {
    // The 0 after the modal atom says that no second state changes with it.
    SendToRoot(d, w, state, offer.modal ? kNetWmStateAdd : kNetWmStateRemove, static_cast<long>(modal), 0,
               kSourceApplication);
  } else {
    // Before the map the window's own property is what the window manager
    // reads: the states already there (SDL's) stay, the modal one is added or taken out.
    std::vector<Atom> states;
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 64 atoms are read. A property that is not set yet
    // still returns Success, with format 0, and adds no states.
    if (XGetWindowProperty(d, w, state, 0, 64, False, XA_ATOM, &actualType, &actualFormat, &count, &after, &data) ==
            Success &&
        data != nullptr) {
      if (actualFormat == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
          if (atoms[i] != modal) states.push_back(atoms[i]);
      }
      XFree(data);
    }
    if (offer.modal) states.push_back(modal);
    // With no states left this writes an empty property, which also clears a modal state set by an
    // earlier call.
    XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
  }
  XFlush(d);
}

void NoteUserTime(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& e = message->msg.x11.event;
  // Releases and motion are passed over, so the time moves only with a press.
  if (e.type != ButtonPress && e.type != KeyPress) return;
  g_userTime = e.type == ButtonPress ? e.xbutton.time : e.xkey.time;
  SetUserTime(e.xany.display, e.xany.window, g_userTime);
}

void InheritUserTime(SDL_Window* window) {
  if (auto handles = HandlesOf(window)) SetUserTime(handles->display, handles->window, g_userTime);
}

void AskToActivate(SDL_Window* window, SDL_Window* current, bool now) {
  auto handles = HandlesOf(window);
  if (!handles) return;
  auto focused = HandlesOf(current);
  SetUserTime(handles->display, handles->window, g_userTime);
  // CurrentTime is 0 in the message, while the window's user time property above keeps the last
  // press in either case.
  const Time time = now ? CurrentTime : g_userTime;
  SendToRoot(handles->display, handles->window, AtomOf(handles->display, "_NET_ACTIVE_WINDOW"), kSourceApplication,
             static_cast<long>(time), focused ? static_cast<long>(focused->window) : 0, 0);
  XFlush(handles->display);
}

// Each raise puts its window above all those before it: A, B, C ends with C on top. Windows
// without X11 handles are skipped, and one flush at the end sends the whole run, since SDL's
// windows share a display.
void RaiseInOrder(const std::vector<SDL_Window*>& bottomFirst) {
  Display* display = nullptr;
  for (SDL_Window* window : bottomFirst) {
    auto handles = HandlesOf(window);
    if (!handles) continue;
    display = handles->display;
    // A raise names no sibling, so it is good with a window manager that
    // has reparented the windows as well as without one.
    XRaiseWindow(display, handles->window);
  }
  if (display != nullptr) XFlush(display);
}

}  // namespace platform::sdl

"""Set-up mode's dialogs under real window managers (openbox, xfwm4, icewm),
each on its own Xvfb: the focus of a dialog that opens, what each window
offers the window manager, where an owned dialog opens, and a click on a
dialog's disabled owner.

test_window_managers.py CASE WM STROLLA2

Cases: focus, hints, position, click_owner. WM: openbox, xfwm4, icewm.
"""

import re
import subprocess
import sys
import tempfile
import time

import e2elib
import test_saver
import test_setup

CONFIG = "Strolla2 Screen Saver"
TIMED = "Timed Text"
TIMED_BUTTON = 2023

WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "icewm": ["icewm"],
}


class WindowManager:
    def __init__(self, x, name):
        self.x = x
        self.process = subprocess.Popen(WINDOW_MANAGERS[name], env=x.env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        # Up once it names itself on the root (EWMH's check window).
        if not e2elib.wait_until(lambda: "window id" in self.root_property("_NET_SUPPORTING_WM_CHECK"), 15, 0.1):
            raise RuntimeError("%s did not start" % name)
        time.sleep(0.5)

    def root_property(self, name):
        return subprocess.run(["xprop", "-root", name], env=self.x.env(), capture_output=True, text=True).stdout

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(5)


def prop(x, window, name):
    return subprocess.run(["xprop", "-id", str(window), name], env=x.env(), capture_output=True, text=True).stdout


def active_window(x):
    out = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], env=x.env(), capture_output=True, text=True).stdout
    m = re.search(r"window id # (0x[0-9a-f]+)", out)
    return int(m.group(1), 16) if m else 0


def input_focus(x):
    out = subprocess.run(["xdotool", "getwindowfocus"], env=x.env(), capture_output=True, text=True).stdout.strip()
    return int(out) if out.isdigit() else 0


def has_keyboard(x, window):
    """The window manager made `window` the active window and gave it the keyboard."""
    return active_window(x) == int(window) and input_focus(x) == int(window)


def client_geometry(x, window):
    """Where the window's own area is on the screen, inside the frame the
    window manager put round it: x, y, width, height."""
    out = subprocess.check_output(["xwininfo", "-id", str(window)], env=x.env()).decode()
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return tuple(int(fields[k].strip()) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def client_origin(x, window):
    return client_geometry(x, window)[:2]


def click_control(x, binary, window, control):
    """A click on a control of the set-up dialog, found where the layer lays it out."""
    top, controls = test_setup.headless_layout(binary, "")
    cx, cy, cw, ch = client_geometry(x, window)
    frame = (top[2] - top[0] - cw) // 2
    left, top_edge = top[0] + frame, top[3] - frame - ch
    l, t, r, b = controls[control]
    x.xdotool("mousemove", cx + (l + r) // 2 - left, cy + (t + b) // 2 - top_edge)
    x.xdotool("click", "1")


def open_timed_text(x, binary):
    config = e2elib.wait_until(lambda: find(x, CONFIG), 10)
    x.xdotool("windowactivate", "--sync", config)
    click_control(x, binary, config, TIMED_BUTTON)
    timed = e2elib.wait_until(lambda: find(x, TIMED), 10)
    return config, timed


def find(x, title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)],
                           env=x.env(), capture_output=True, text=True).stdout.split()
    return found[-1] if found else None


def case_focus(checks, x, binary, windir, wm):
    setup = test_setup.Setup(x, binary, windir)
    try:
        config, timed = open_timed_text(x, binary)
        if not checks.check(timed is not None, "Timed Text... opens its dialog"):
            return
        checks.check(e2elib.wait_until(lambda: has_keyboard(x, timed), 5, 0.1),
                     "it is active and has the keyboard (active %#x, focus %#x, dialog %#x)"
                     % (active_window(x), input_focus(x), int(timed)))
        x.xdotool("key", "Escape")
        checks.check(e2elib.wait_until(lambda: find(x, TIMED) is None, 5), "Esc typed at once closes it")
        checks.check(e2elib.wait_until(lambda: has_keyboard(x, config), 5, 0.1),
                     "and the set-up dialog has the keyboard again")
    finally:
        setup.stop()


MWM_FUNC_RESIZE, MWM_FUNC_MOVE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x2, 0x4, 0x8, 0x10, 0x20
MWM_DECOR_RESIZEH, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x4, 0x20, 0x40


def case_hints(checks, x, binary, windir, wm):
    setup = test_setup.Setup(x, binary, windir)
    try:
        config, timed = open_timed_text(x, binary)
        if not checks.check(timed is not None, "Timed Text... opens its dialog"):
            return
        for window, name, owner in ((config, "the set-up dialog", None), (timed, "Timed Text", config)):
            motif = re.findall(r"0x[0-9a-f]+|\d+", prop(x, window, "_MOTIF_WM_HINTS").split("=", 1)[-1])
            values = [int(v, 0) for v in motif]
            if checks.check(len(values) >= 3, "%s has _MOTIF_WM_HINTS (%s)" % (name, values)):
                flags, functions, decorations = values[:3]
                checks.check(flags & 1 and functions & (MWM_FUNC_MOVE | MWM_FUNC_CLOSE) and
                             not functions & (MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE | 1),
                             "%s asks to be moved and closed, not resized, minimised or maximised" % name)
                checks.check(flags & 2 and not decorations & (MWM_DECOR_RESIZEH | MWM_DECOR_MINIMIZE |
                                                              MWM_DECOR_MAXIMIZE | 1),
                             "%s asks for no sizing frame, minimise or maximise box" % name)
            allowed = prop(x, window, "_NET_WM_ALLOWED_ACTIONS")
            # openbox keeps minimising for every window, whatever its hints say.
            kept = ("MINIMIZE",) if wm == "openbox" else ()
            offered = [a for a in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE")
                       if "_NET_WM_ACTION_%s" % a in allowed and a not in kept]
            checks.check(offered == [] and "_NET_WM_ACTION_CLOSE" in allowed,
                         "%s: %s allows closing it and none of %s" % (name, wm, offered))
            # Minimised all the same (by the window manager's menu or a key), it comes back.
            x.xdotool("windowminimize", window)
            checks.check(e2elib.wait_until(lambda: "IsViewable" in subprocess.run(
                ["xwininfo", "-id", str(window)], env=x.env(), capture_output=True, text=True).stdout, 5, 0.1),
                "%s minimised comes back at once" % name)
            checks.check("_NET_WM_WINDOW_TYPE_DIALOG" in prop(x, window, "_NET_WM_WINDOW_TYPE"),
                         "%s is a dialog" % name)
        checks.check(test_saver_transient(x, timed) == int(config), "Timed Text is transient for the set-up dialog")
        checks.check(e2elib.wait_until(lambda: "_NET_WM_STATE_MODAL" in prop(x, timed, "_NET_WM_STATE"), 5, 0.1),
                     "and modal")
        checks.check("_NET_WM_STATE_MODAL" not in prop(x, config, "_NET_WM_STATE"), "the set-up dialog is not")
    finally:
        setup.stop()


def test_saver_transient(x, window):
    m = re.search(r"window id # (0x[0-9a-f]+)", prop(x, window, "WM_TRANSIENT_FOR"))
    return int(m.group(1), 16) if m else None


def case_position(checks, x, binary, windir, wm):
    setup = test_setup.Setup(x, binary, windir)
    try:
        offsets = []
        for move in (None, (400, 260)):
            config = e2elib.wait_until(lambda: find(x, CONFIG), 10)
            if move:
                x.xdotool("windowmove", "--sync", config, *move)
                time.sleep(0.5)
            config, timed = open_timed_text(x, binary)
            if not checks.check(timed is not None, "Timed Text... opens its dialog"):
                return
            time.sleep(0.5)
            cx, cy = client_origin(x, config)
            tx, ty = client_origin(x, timed)
            offsets.append((tx - cx, ty - cy))
            x.xdotool("windowactivate", "--sync", timed)
            x.xdotool("key", "Escape")
            e2elib.wait_until(lambda: find(x, TIMED) is None, 5)
        checks.check(abs(offsets[1][0] - offsets[0][0]) <= 2 and abs(offsets[1][1] - offsets[0][1]) <= 2,
                     "after its owner moved, Timed Text opens where it did beside it (%s, then %s)" % tuple(offsets))
    finally:
        setup.stop()


def case_click_owner(checks, x, binary, windir, wm):
    setup = test_setup.Setup(x, binary, windir)
    try:
        config, timed = open_timed_text(x, binary)
        if not checks.check(timed is not None, "Timed Text... opens its dialog"):
            return
        e2elib.wait_until(lambda: has_keyboard(x, timed), 5, 0.1)
        # A click on the set-up dialog, away from the dialog over it.
        cx, cy = client_origin(x, config)
        x.xdotool("mousemove", cx + 10, cy + 10)
        x.xdotool("click", "1")
        time.sleep(0.5)
        checks.check(e2elib.wait_until(lambda: has_keyboard(x, timed), 5, 0.1),
                     "a click on the disabled owner leaves Timed Text active with the keyboard "
                     "(active %#x, focus %#x, dialog %#x)" % (active_window(x), input_focus(x), int(timed)))
        x.xdotool("key", "Escape")
        checks.check(e2elib.wait_until(lambda: find(x, TIMED) is None, 5), "Esc then closes it")
    finally:
        setup.stop()


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    if len(argv) != 3 or argv[0] not in CASES or argv[1] not in WINDOW_MANAGERS:
        print(__doc__, file=sys.stderr)
        return 2
    case, wm, binary = argv
    e2elib.require_tools("xdotool", "xprop", WINDOW_MANAGERS[wm][0])
    checks = e2elib.Checks()
    with tempfile.TemporaryDirectory() as windir, e2elib.Xvfb(1024, 768) as x:
        manager = WindowManager(x, wm)
        try:
            CASES[case](checks, x, binary, windir, wm)
        finally:
            manager.close()
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

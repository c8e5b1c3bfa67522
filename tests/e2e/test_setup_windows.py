"""Set-up mode's windows on a real X server: the help window and the About
box as desktop windows, their stacking, and the desktop scale. Real keys and
clicks through xdotool, real screenshots.

test_setup_windows.py CASE STROLLA2

Cases: help, about, scale, scale_dpi.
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
HELP = "Strolla2 Help"
ABOUT = "About Strolla2"
WHITE = 0xFFFFFF
DIALOG_GREY = 0xC0C0C0


class Setup(test_saver.Saver):
    """strolla2 /c on the test's X server, and its windows there."""

    def __init__(self, x, binary, windir, **env):
        super().__init__(x, binary, windir, [binary, "/c"], env)

    def window(self, title, timeout=10):
        """The X window of the desktop window titled `title`, once it is mapped."""
        def find():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)],
                                   env=self.x.env(), capture_output=True).stdout.decode().split()
            return found[-1] if found else None
        return e2elib.wait_until(find, timeout)

    def gone(self, title, timeout=10):
        return e2elib.wait_until(lambda: self.window(title, 0) is None, timeout)

    def geometry(self, window):
        out = subprocess.check_output(["xdotool", "getwindowgeometry", "--shell", window], env=self.x.env()).decode()
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, window, dx=8, dy=8):
        """A click into `window`, with the keyboard given to it as a window
        manager gives it on a click (the test's X server has none)."""
        x, y, _, _ = self.geometry(window)
        self.x.xdotool("windowfocus", "--sync", window)
        self.x.xdotool("mousemove", x + dx, y + dy)
        self.x.xdotool("click", "1")
        time.sleep(0.3)

    def keys(self, *keys):
        for key in keys:
            self.x.xdotool("key", key)
            time.sleep(0.3)

    def shot(self, window):
        return self.x.screenshot(window)


def transient_for(x, window):
    """The window `window` is transient for, None when it is for nobody (or
    for the root, which says the same)."""
    out = subprocess.run(["xprop", "-id", window, "WM_TRANSIENT_FOR"], env=x.env(), capture_output=True).stdout.decode()
    m = re.search(r"window id # (0x[0-9a-f]+)", out)
    root = subprocess.check_output(["xwininfo", "-root"], env=x.env()).decode()
    root_id = re.search(r"Window id: (0x[0-9a-f]+)", root).group(1)
    return int(m.group(1), 16) if m and m.group(1) != root_id else None


def stacking(x):
    """The root's children, bottom first (no window manager reparents them;
    xwininfo lists the top first)."""
    out = subprocess.check_output(["xwininfo", "-root", "-children"], env=x.env()).decode()
    return [int(m.group(1), 16) for m in re.finditer(r"^\s+(0x[0-9a-f]+) ", out, re.M)][::-1]


def above(x, upper, lower):
    order = stacking(x)
    return upper in order and lower in order and order.index(upper) > order.index(lower)


def share(image, colour):
    return image.count(colour, step=3) / max(1, (image.width // 3) * (image.height // 3))


def opened(checks, setup, keys, title, what):
    """The configuration dialog, and the window `keys` open from it; None
    for either that does not show."""
    config = setup.window(CONFIG)
    if not checks.check(config is not None, "the configuration dialog shows"):
        return None, None
    setup.click(config)
    setup.keys(keys)
    window = setup.window(title)
    checks.check(window is not None, what)
    return config, window


def case_help(checks, x, binary, windir):
    setup = Setup(x, binary, windir)
    try:
        config, help_window = opened(checks, setup, "alt+h", HELP, "Help opens the help window")
        if help_window is None:
            return
        checks.check(transient_for(x, help_window) is None, "the help window is an ordinary window, owned by nobody")
        checks.check(above(x, int(help_window), int(config)), "it opens above the dialog")
        page = e2elib.wait_until(lambda: share(setup.shot(help_window), WHITE) > 0.5)
        checks.check(page, "it shows its page")
        # The dialog stays usable beside it: a click on it brings it forward, on the desktop too.
        setup.click(config)
        checks.check(e2elib.wait_until(lambda: above(x, int(config), int(help_window))),
                     "the dialog clicked comes forward on the desktop")
        # The wheel over the page scrolls it.
        setup.click(help_window, 100, 200)
        before = setup.shot(help_window).rgb
        x.xdotool("click", "--repeat", "3", "5")
        checks.check(e2elib.wait_until(lambda: setup.shot(help_window).rgb != before), "the wheel scrolls the page")
        setup.keys("End", "Escape")
        checks.check(setup.gone(HELP), "Esc closes the help window")
        checks.check(setup.window(CONFIG, 0) is not None, "the dialog stays")
        setup.click(config)
        setup.keys("Escape")
        checks.check(setup.wait(10) == 1, "Esc then ends set-up with 1")
        checks.check("ScreenSaver.strolla2.Elapse" not in test_setup.ini(windir),
                     "help wrote nothing of the dialog's settings")
    finally:
        setup.stop()


def case_about(checks, x, binary, windir):
    setup = Setup(x, binary, windir)
    try:
        config, about = opened(checks, setup, "alt+b", ABOUT, "About opens the About box")
        if about is None:
            return
        checks.check(transient_for(x, about) == int(config), "the About box is transient for the dialog")
        checks.check(above(x, int(about), int(config)), "it stands above the dialog")
        _, _, w, h = setup.geometry(about)
        checks.check(150 < w < 500 and 60 < h < 250, "it is a small box (%dx%d)" % (w, h))
        shot = setup.shot(about)
        checks.check(share(shot, DIALOG_GREY) > 0.5, "it is drawn")
        setup.click(about)
        setup.keys("Return")
        checks.check(setup.gone(ABOUT), "OK (Enter) ends it")
        setup.click(config)
        setup.keys("alt+b")
        about = setup.window(ABOUT)
        checks.check(about is not None, "it opens again")
        if about is not None:
            setup.click(about)
            setup.keys("Escape")
            checks.check(setup.gone(ABOUT), "Esc ends it")
        setup.click(config)
        setup.keys("Escape")
        checks.check(setup.wait(10) == 1, "set-up ends with 1")
    finally:
        setup.stop()


def scaled_run(checks, x, binary, windir, scale, **env):
    """Set-up on a dense display: the dialog twice (or `scale` times) its
    size, pixel for pixel, and a click at a control's scaled place lands on
    that control."""
    # The layer's own layout, at the size the layer keeps.
    top, controls = test_setup.headless_layout(binary, "")
    setup = Setup(x, binary, windir, **env)
    try:
        config = setup.window(CONFIG)
        if not checks.check(config is not None, "the configuration dialog shows"):
            return
        wx, wy, w, h = setup.geometry(config)
        # The layer's client area: the dump's window less its frame, which
        # is as wide at the sides as at the bottom.
        frame = (top[2] - top[0] - w // scale) // 2
        client_left, client_top = top[0] + frame, top[3] - frame - h // scale
        client_w, client_h = top[2] - top[0] - 2 * frame, top[3] - frame - client_top
        checks.check((w, h) == (scale * client_w, scale * client_h),
                     "the desktop window is %d times the client area (%dx%d for %dx%d)" % (scale, w, h, client_w, client_h))
        shot = e2elib.wait_until(lambda: (lambda s: s if share(s, DIALOG_GREY) > 0.3 else None)(setup.shot(config)))
        if checks.check(shot is not None, "it is drawn"):
            # Squares start at even pixels of the window: sample some of them.
            samples = [(xx, yy) for yy in range(0, shot.height - 1, 14) for xx in range(0, shot.width - 1, 10)]
            squares = sum(1 for xx, yy in samples
                          if len({shot.pixel(xx + i, yy + j) for i in range(scale) for j in range(scale)}) == 1)
            checks.check(squares == len(samples), "every pixel is a %dx%d square (%d of %d)" % (scale, scale, squares, len(samples)))
        l, t, r, b = controls[108]  # "Password Protected"
        x.xdotool("mousemove", wx + ((l + r) // 2 - client_left) * scale, wy + ((t + b) // 2 - client_top) * scale)
        x.xdotool("click", "1")
        time.sleep(0.3)
        l, t, r, b = controls[1]  # OK
        x.xdotool("mousemove", wx + ((l + r) // 2 - client_left) * scale, wy + ((t + b) // 2 - client_top) * scale)
        x.xdotool("click", "1")
        checks.check(setup.wait(10) == 1, "clicks at scaled places reach their controls: OK ends set-up")
        checks.check(test_setup.ini(windir).get("ScreenSaver.strolla2.PWProtected") == "1",
                     "the check box clicked is stored ticked")
    finally:
        setup.stop()


def case_scale(checks, x, binary, windir):
    scaled_run(checks, x, binary, windir, 2, STROLLA2_SCALE="2")


def case_scale_dpi(checks, x, binary, windir):
    scaled_run(checks, x, binary, windir, 2)


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    if len(argv) != 2 or argv[0] not in CASES:
        print("usage: test_setup_windows.py {%s} STROLLA2" % ",".join(sorted(CASES)), file=sys.stderr)
        return 2
    case, binary = argv
    e2elib.require_tools("xdotool", "import", "xprop", "xwininfo")
    checks = e2elib.Checks()
    dense = case.startswith("scale")
    size = (1600, 1200) if dense else (800, 600)
    with tempfile.TemporaryDirectory() as windir, e2elib.Xvfb(*size, dpi=192 if case == "scale_dpi" else None) as x:
        x.xdotool("mousemove", size[0] - 10, size[1] - 10)
        CASES[case](checks, x, binary, windir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

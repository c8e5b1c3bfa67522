"""The saver on Wayland: weston nested in Xvfb, real input through xdotool
into weston's X window, real screenshots of it.

test_wayland.py CASE STROLLA2 STORE_PASSWORD [SHOT.png]

Cases: covers, outputs, key, motion_small, motion_large, button,
password_right, notice, setup, lost_saver, lost_setup, no_renderer, captions,
caption_drag, system_menu, owned_above, dropped_list. SHOT.png, with covers or
captions, keeps a screenshot.

Weston offers no server-side decorations, so set-up mode's windows carry the
layer's own frame, caption and system-menu box there: the set-up cases find
them in screenshots (the active caption's navy bar) and work them with the
pointer.
"""

import shutil
import subprocess
import sys
import tempfile
import time

import e2elib
import test_saver
import test_setup
from test_saver import HEIGHT, WIDTH, Saver

DIALOG_GREY = 0xC0C0C0
NAVY = 0x000080  # the active caption
LIME = 0x00FF00
SYSTEM_BOX = 18  # the system-menu box's side, at the caption's left


class Desktop:
    """weston on its Xvfb, as the saver's tests expect of a display."""

    def __init__(self, x, weston):
        self.x = x
        self.weston = weston

    def env(self, **extra):
        return self.weston.env(**extra)

    def screenshot(self, window="root"):
        return self.x.screenshot(window)

    def xdotool(self, *args):
        self.x.xdotool(*args)


def case_covers(checks, d, binary, windir, shot_path):
    saver = Saver(d, binary, windir)
    try:
        first = test_saver.wait_for_text(d)
        checks.check(first is not None, "the saver covers weston's screen in black and draws its text")
        if shot_path:
            subprocess.check_call(["import", "-window", "root", shot_path], env=d.x.env())
        time.sleep(1.5)
        second = test_saver.text_box(d)
        checks.check(second is not None and second != first, "the text moves (%s, then %s)" % (first, second))
    finally:
        saver.stop()


def case_outputs(checks, d, binary, windir, shot_path):
    """Two outputs side by side: a black surface on each, the text on one."""
    saver = Saver(d, binary, windir)
    try:
        checks.check(test_saver.wait_for_text(d) is not None, "the saver is up")
        shot = d.screenshot()
        half = shot.width // 2
        for i in range(2):
            samples = [(px, py) for py in range(0, shot.height, 10) for px in range(i * half, (i + 1) * half, 10)]
            black = sum(1 for px, py in samples if shot.pixel(px, py) == 0) / len(samples)
            checks.check(black > 0.9, "output %d is covered in black (%.2f of it)" % (i + 1, black))
        if shot_path:
            subprocess.check_call(["import", "-window", "root", shot_path], env=d.x.env())
    finally:
        saver.stop()


def case_button(checks, d, binary, windir, shot_path):
    saver = Saver(d, binary, windir)
    try:
        checks.check(test_saver.wait_for_text(d) is not None, "the saver is up")
        d.xdotool("click", "1")
        status = saver.wait(4)
        checks.check(status == 0, "a button ends the saver with 0 (%s)" % status)
    finally:
        saver.stop()


NOTICE = "does not hold the keyboard"


def case_notice(checks, d, binary, windir, shot_path):
    """weston keeps its shortcuts: with the prompt up the saver says so, once."""
    if not checks.check(test_saver.store_password(test_saver.STORE_PASSWORD, windir, test_saver.PASSWORD),
                        "the password is stored"):
        return
    saver = Saver(d, binary, windir)
    try:
        checks.check(test_saver.wait_for_text(d) is not None, "the saver is up")
        checks.check(not any(NOTICE in line for line in saver.out.lines), "nothing said before the prompt")
        d.xdotool("key", "x")
        checks.check(e2elib.wait_until(lambda: test_saver.prompt_visible(d), 5, 0.2), "the prompt appears")
        checks.check(saver.out.wait_for("strolla2: this Wayland compositor", 5) is not None, "the saver says so")
        d.xdotool("type", "--delay", "50", test_saver.PASSWORD)
        d.xdotool("key", "Return")
        status = saver.wait(4)
        checks.check(status == 0, "the right password ends the saver with 0 (%s)" % status)
        said = [line for line in saver.out.lines if NOTICE in line]
        checks.check(len(said) == 1, "once: %s" % said)
    finally:
        saver.stop()


def case_key(checks, d, binary, windir, shot_path):
    test_saver.case_key(checks, d, binary, None, windir)


def case_motion_small(checks, d, binary, windir, shot_path):
    test_saver.case_motion_small(checks, d, binary, None, windir)


def case_motion_large(checks, d, binary, windir, shot_path):
    test_saver.case_motion_large(checks, d, binary, None, windir)


def case_password_right(checks, d, binary, windir, shot_path):
    test_saver.case_password_right(checks, d, binary, None, windir)


def dialog_shown(d):
    return d.screenshot().count(DIALOG_GREY, step=4) > 2000


def case_setup(checks, d, binary, windir, shot_path):
    setup = Saver(d, binary, windir, [binary, "/c"])
    try:
        checks.check(e2elib.wait_until(lambda: dialog_shown(d), 10, 0.2), "the set-up dialog shows on weston")
        time.sleep(0.5)  # weston gives a new window the keyboard a moment after it shows
        d.xdotool("key", "Escape")
        status = setup.wait(5)
        checks.check(status is not None and status >= 0, "Escape closes it and ends set-up (%s)" % status)
    finally:
        setup.stop()


def _lost(checks, d, binary, windir, command, shown, what):
    proc = Saver(d, binary, windir, command)
    try:
        if not checks.check(e2elib.wait_until(lambda: shown(d), 10, 0.2), "%s is up" % what):
            return
        before = len(proc.out.lines)
        d.weston.kill()
        status = proc.wait(1.0)
        checks.check(status == 1, "%s ends with 1 within a second of weston's end (%s)" % (what, status))
        time.sleep(0.2)
        said = proc.out.lines[before:]
        checks.check(len(said) == 1 and "Wayland display" in said[0], "one line says why (%s)" % said)
    finally:
        proc.stop()


def case_lost_saver(checks, d, binary, windir, shot_path):
    _lost(checks, d, binary, windir, [binary, "/s"], test_saver.text_box, "the saver")


def case_lost_setup(checks, d, binary, windir, shot_path):
    _lost(checks, d, binary, windir, [binary, "/c"], dialog_shown, "set-up")


def case_no_renderer(checks, d, binary, windir, shot_path):
    # The SDL host's saver on Wayland: SDL's software renderer draws into the
    # window surface, which Wayland never shows.
    run = subprocess.run([binary, "/s"], env=d.env(STROLLA2_WINDIR=windir, SDL_RENDER_DRIVER="software",
                                                   STROLLA2_HOST="sdl"),
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=20)
    said = run.stdout.decode(errors="replace").splitlines()
    checks.check(run.returncode == 1, "a saver that cannot be shown ends with 1 (%s)" % run.returncode)
    checks.check(sum("cannot show the saver" in line for line in said) == 1, "and says so once: %s" % said)


# ---- Set-up mode's own title bars ----------------------------------------------------------

# How each set-up window opens from the configuration dialog: by the keys of
# its button, or a click on the button with this id; and the same on the
# headless host, whose layout gives the window's size.
CONFIG = ("configuration dialog", None, "")
OPENED = [
    ("timed-text dialog", 2023, "click-id 2023\n"),
    ("password dialog", ("alt+p", "alt+s"), "click-id 108\nclick-id 109\n"),
    ("About box", ("alt+b",), "click-id 2004\n"),
    ("font chooser", 180, "click-id 180\n"),
    ("help window", ("alt+h",), "click-id 110\n"),
]


def caption_bars(shot):
    """The active title bars in a screenshot, (left, top, right, bottom) with
    right and bottom inside: runs from the caption's navy to the black line
    or grey box that ends it (the title's letters inside), at least 40
    pixels long, that stand alike on 15 rows or more (the frame's navy lines
    are one row each)."""
    runs = {}
    for y in range(shot.height):
        x = 0
        while x < shot.width:
            if shot.pixel(x, y) != NAVY:
                x += 1
                continue
            start = x
            while x < shot.width and shot.pixel(x, y) not in (0, DIALOG_GREY):
                x += 1
            if x - start >= 40:
                key = (start, x - 1)
                top, bottom = runs.get(key, (y, y - 1))
                runs[key] = (top, y) if bottom == y - 1 else (y, y)
    return [(l, t, r, b) for (l, r), (t, b) in runs.items() if b - t + 1 >= 15]


def one_caption(d, timeout=10):
    """The one active caption bar on weston's screen, once there is exactly one."""
    def found():
        bars = caption_bars(d.screenshot())
        return bars[0] if len(bars) == 1 else None
    return e2elib.wait_until(found, timeout, 0.2)


def new_caption(d, old, timeout=8):
    """The one active caption, once it is another than `old`."""
    return e2elib.wait_until(lambda: (lambda bar: bar if bar and bar != old else None)(one_caption(d, 1)),
                             timeout, 0.2)


def has_system_box(shot, bar):
    """The grey box at the bar's left, with a black line at its right."""
    l, t, r, b = bar
    return shot.pixel(l - SYSTEM_BOX // 2, t + 2) == DIALOG_GREY and shot.pixel(l - 1, t + 2) == 0


def matches(bar, rect):
    """Whether `bar` is the caption of a window of the headless `rect`: the
    window's width less its frame (thin, or a dialog's four pixels) and the box."""
    width = rect[2] - rect[0]
    return any(bar[2] - bar[0] + 1 == width - 2 * frame - SYSTEM_BOX for frame in (1, 4))


class SetupOnWeston:
    """strolla2 /c on weston, its dialogs found by their captions."""

    def __init__(self, d, binary, windir):
        self.d = d
        self.binary = binary
        # weston's X11 back-end moves its pointer by the X pointer's motion,
        # from wherever its own was: to the far corner and back puts both at 0, 0.
        d.xdotool("mousemove", WIDTH - 1, HEIGHT - 1)
        d.xdotool("mousemove", 0, 0)
        self.proc = Saver(d, binary, windir, [binary, "/c"])

    def park(self):
        """The pointer to the far corner, off every caption it would hide."""
        self.d.xdotool("mousemove", WIDTH - 1, HEIGHT - 1)
        time.sleep(0.3)

    def click(self, x, y, settle=0.6):
        self.d.xdotool("mousemove", x, y)
        time.sleep(0.15)
        self.d.xdotool("click", "1")
        time.sleep(settle)
        self.park()

    def drag(self, x, y, dx, dy):
        self.d.xdotool("mousemove", x, y)
        time.sleep(0.15)
        self.d.xdotool("mousedown", "1")
        time.sleep(0.2)
        for i in range(1, 11):
            self.d.xdotool("mousemove", x + dx * i // 10, y + dy * i // 10)
            time.sleep(0.03)
        self.d.xdotool("mouseup", "1")
        time.sleep(0.5)
        self.park()

    def open(self, config_bar, how, script):
        """Opens a window from the configuration dialog (whose caption is
        `config_bar`): by its keys, or a click on its button."""
        if isinstance(how, tuple):
            # The keyboard is the dialog's once it is clicked.
            self.click(config_bar[0] + 100, config_bar[1] + 8)
            for key in how:
                self.d.xdotool("key", key)
                time.sleep(0.3)
            return
        top, controls = test_setup.headless_layout(self.binary, "")
        # The window's top left on weston: the bar less the box and the dialog's frame.
        left, top_y = config_bar[0] - SYSTEM_BOX - 4, config_bar[1] - 4
        l, t, r, b = controls[how]
        self.click(left + (l + r) // 2 - top[0], top_y + (t + b) // 2 - top[1])

    def opened_over_config(self, checks, how=("alt+b",), what="About box"):
        """The configuration dialog's caption and that of the window `how`
        opens from it (open's way), None for either that does not show."""
        config = one_caption(self.d)
        if not checks.check(config is not None, "the configuration dialog shows its caption"):
            return None, None
        self.open(config, how, "")
        opened = new_caption(self.d, config)
        checks.check(opened is not None, "the %s shows its caption" % what)
        return config, opened

    def system_menu_close(self, bar):
        """Close from the window's system menu: a click on the box drops the
        menu below it, whose last item is Close. True when the menu showed."""
        menu = (bar[0] - SYSTEM_BOX, bar[3] + 2, bar[0] - SYSTEM_BOX + 140, bar[3] + 50)
        def area(shot):
            return [shot.pixel(x, y) for y in range(menu[1], menu[3], 2) for x in range(menu[0], menu[2], 2)]
        closed = area(self.d.screenshot())
        self.click(bar[0] - SYSTEM_BOX // 2, bar[1] + 8)
        shown = e2elib.wait_until(lambda: area(self.d.screenshot()) != closed, 3, 0.1)
        # The menu: a border, Move, a separator, then Close.
        self.click(bar[0] - SYSTEM_BOX // 2 + 30, bar[3] + 1 + 2 + 18 + 8 + 9)
        return shown


def case_captions(checks, d, binary, windir, shot_path):
    setup = SetupOnWeston(d, binary, windir)
    try:
        config = one_caption(d)
        if not checks.check(config is not None, "the configuration dialog shows one active caption"):
            return
        shot = d.screenshot()
        config_rect = test_setup.headless_layout(binary, "")[0]
        checks.check(matches(config, config_rect) and has_system_box(shot, config),
                     "it is the dialog's own, with its system-menu box (%s)" % (config,))
        for what, how, script in OPENED:
            setup.open(config, how, script)
            bar = new_caption(d, config)
            rect = test_setup.headless_layout(binary, script)[0]
            shot = d.screenshot()
            checks.check(bar is not None and matches(bar, rect) and has_system_box(shot, bar),
                         "the %s shows its caption and system-menu box (%s for %s)" % (what, bar, rect))
            if what == "font chooser" and shot_path:
                subprocess.check_call(["import", "-window", "root", shot_path], env=d.x.env())
            d.xdotool("key", "Escape")
            checks.check(e2elib.wait_until(lambda: one_caption(d, 0) == config, 5, 0.2),
                         "Esc closes it and the configuration dialog is active again")
    finally:
        setup.proc.stop()


def case_caption_drag(checks, d, binary, windir, shot_path):
    setup = SetupOnWeston(d, binary, windir)
    try:
        bar = one_caption(d)
        if not checks.check(bar is not None, "the configuration dialog shows its caption"):
            return
        setup.drag((bar[0] + bar[2]) // 2, bar[1] + 8, -90, -70)
        moved = one_caption(d)
        checks.check(moved is not None and (moved[0] - bar[0], moved[1] - bar[1]) == (-90, -70),
                     "a drag on the caption moves the window with the pointer (%s, then %s)" % (bar, moved))
        # A drag inside the window (in the Movement group, right of its
        # buttons) moves nothing.
        setup.drag(moved[0] + 112, moved[1] + 253, 60, 40)
        checks.check(one_caption(d) == moved, "a drag in the client area leaves it where it is")
        # The window works at its new place: OK keeps the settings and ends set-up.
        d.xdotool("key", "Return")
        status = setup.proc.wait(5)
        checks.check(status is not None and "ScreenSaver.strolla2.Elapse" in test_setup.ini(windir),
                     "Enter (OK) then keeps the settings and ends set-up (%s)" % status)
    finally:
        setup.proc.stop()


def case_system_menu(checks, d, binary, windir, shot_path):
    setup = SetupOnWeston(d, binary, windir)
    try:
        config, about = setup.opened_over_config(checks)
        if about is None:
            return
        # An owned dialog first: its menu's Close closes it alone.
        checks.check(setup.system_menu_close(about), "a click on its system-menu box drops the menu")
        checks.check(e2elib.wait_until(lambda: one_caption(d, 0) == config, 5, 0.2),
                     "Close in the About box's system menu closes it; the dialog is active again")
        checks.check(setup.proc.wait(0.5) is None, "set-up runs on")
        checks.check(setup.system_menu_close(config), "and on the dialog's")
        checks.check(setup.proc.wait(5) == 1, "Close in the dialog's system menu ends set-up with 1, as Cancel does")
    finally:
        setup.proc.stop()


def case_owned_above(checks, d, binary, windir, shot_path):
    setup = SetupOnWeston(d, binary, windir)
    try:
        config, about = setup.opened_over_config(checks)
        if about is None:
            return
        # The About box dragged over the middle of the dialog, wherever weston put it.
        setup.drag(about[0] + 40, about[1] + 8, config[0] + 40 - about[0], config[1] + 80 - about[1])
        about = one_caption(d)
        l, t, r, b = about
        checks.check(l > config[0] and t > config[1], "the About box lies over the dialog (%s, %s)" % (about, config))
        before = d.screenshot()
        # A click on the dialog beneath, at its bottom left inside the frame
        # (it only beeps: the About box is modal), raises the dialog on the
        # desktop, and its child with it, above it.
        height = test_setup.headless_layout(binary, "")[0]
        config_height = height[3] - height[1]
        setup.click(config[0] - SYSTEM_BOX - 4 + 8, config[1] - 4 + config_height - 8)
        after = d.screenshot()
        same = all(after.pixel(x, y) == before.pixel(x, y) for y in range(t - 4, b + 90, 3)
                   for x in range(l - SYSTEM_BOX - 4, r + 4, 3))
        checks.check(same, "the About box stays above the dialog that owns it")
    finally:
        setup.proc.stop()


def case_dropped_list(checks, d, binary, windir, shot_path):
    setup = SetupOnWeston(d, binary, windir)
    try:
        config, chooser = setup.opened_over_config(checks, 180, "font chooser")
        if chooser is None:
            return
        top, controls = test_setup.headless_layout(binary, "click-id 180\n")
        left, top_y = chooser[0] - SYSTEM_BOX - 4, chooser[1] - 4
        bottom = top_y + top[3] - top[1]
        # The colour list, the last control of the chooser's Effects group.
        l, t, r, b = controls[406]
        place = lambda x, y: (left + x - top[0], top_y + y - top[1])
        before = d.screenshot()
        checks.check(before.count(LIME, step=2) == 0, "the colour is not lime yet")
        setup.click(*place(r - 8, (t + b) // 2))
        shown = d.screenshot()
        x0, x1 = place(l + 4, 0)[0], place(r - 4, 0)[0]
        below = [(x, y) for y in range(bottom + 2, bottom + 40, 2) for x in range(x0, x1, 2)]
        checks.check(any(shown.pixel(x, y) != before.pixel(x, y) for x, y in below),
                     "the dropped-down list hangs past the chooser's bottom edge")
        # Its third row: silver, red, lime.
        setup.click(*place(l + 30, b + 1 + 2 * 16 + 8))
        checks.check(e2elib.wait_until(lambda: d.screenshot().count(LIME, step=2) > 20, 3, 0.2),
                     "a click in it picks lime: the field and the sample show it")
        checks.check(one_caption(d, 1) == chooser, "the chooser is still the active window")
        # Its first row lies over the chooser: silver, picked there as well.
        setup.click(*place(r - 8, (t + b) // 2))
        setup.click(*place(l + 30, b + 1 + 8))
        checks.check(e2elib.wait_until(lambda: d.screenshot().count(LIME, step=2) == 0, 3, 0.2),
                     "a click on the part over the chooser picks silver")
        # The keyboard stayed the chooser's: Esc cancels it.
        d.xdotool("key", "Escape")
        checks.check(e2elib.wait_until(lambda: one_caption(d, 0) == config, 5, 0.2), "Esc then closes the chooser")
    finally:
        setup.proc.stop()


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    if len(argv) not in (3, 4) or argv[0] not in CASES:
        print("usage: test_wayland.py {%s} STROLLA2 STORE_PASSWORD [SHOT.png]" % ",".join(sorted(CASES)),
              file=sys.stderr)
        return 2
    case, binary, test_saver.STORE_PASSWORD = argv[:3]
    shot_path = argv[3] if len(argv) == 4 else None
    e2elib.require_tools("xdotool", "import")
    if shutil.which("weston") is None:
        print("SKIP: not installed: weston (scripts/deps.sh --tests installs it)")
        return e2elib.SKIP
    checks = e2elib.Checks()
    outputs = 2 if case == "outputs" else 1
    with tempfile.TemporaryDirectory() as windir, e2elib.Xvfb(WIDTH, HEIGHT) as x, \
            e2elib.Weston(x, outputs) as weston:
        # The pointer in the middle of weston's window, away from its panel.
        x.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
        CASES[case](checks, Desktop(x, weston), binary, windir, shot_path)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

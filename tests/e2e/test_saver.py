"""The whole saver on a real X server, as a user meets it: real input through
xdotool, real screenshots.

test_saver.py CASE STROLLA2 FAKE_DAEMON

Cases: covers, motion_small, motion_large, key, daemon_window,
password_right, password_wrong, display_lost_saver, display_lost_setup,
quit_signals.
"""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

import e2elib

WIDTH, HEIGHT = 800, 600
DAEMON_GREY = 0x404040
PASSWORD = "secret"


def not_black(p):
    return p != 0


class Saver:
    """strolla2 /s on the test's X server, with its own Windows directory."""

    def __init__(self, x, binary, windir, command=None, env=None):
        self.x = x
        argv = command or [binary, "/s"]
        # No core file from SIGQUIT's default action.
        self.proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     env=x.env(STROLLA2_WINDIR=windir, **(env or {})),
                                     preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
        self.out = e2elib.LineReader(self.proc.stdout)

    def running(self):
        return self.proc.poll() is None

    def wait(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.running():
            self.proc.send_signal(signal.SIGTERM)
            if self.wait(5) is None:
                self.proc.kill()
                self.proc.wait()


def black_share(shot):
    samples = [(px, py) for py in range(0, shot.height, 10) for px in range(0, shot.width, 10)]
    return sum(1 for px, py in samples if shot.pixel(px, py) == 0) / max(1, len(samples))


def text_box(x, window="root"):
    """Where the text is on a screen the saver covers, or None."""
    shot = x.screenshot(window)
    # Xvfb runs with its black and white weave of a root: mostly black means covered.
    if black_share(shot) < 0.9:
        return None
    return shot.bounding_box(not_black, step=3)


def wait_for_text(x, window="root", timeout=10):
    return e2elib.wait_until(lambda: text_box(x, window), timeout, step=0.2)


def store_password(store, windir, password):
    """Switches protection on and stores the encoded password in control.ini."""
    env = dict(os.environ, STROLLA2_WINDIR=windir)
    subprocess.run([store, password], env=env, timeout=30, check=False)
    with open(os.path.join(windir, "control.ini"), encoding="utf-8", errors="replace") as f:
        ini = f.read()
    return "PWProtected=1" in ini and "Password=" in ini


def prompt_at(shot, cx, cy):
    """Whether a grey dialog stands around (cx, cy) of the screenshot."""
    grey = 0
    for py in range(cy - 40, cy + 40, 4):
        for px in range(cx - 100, cx + 100, 4):
            p = shot.pixel(px, py)
            r, g, b = p >> 16, (p >> 8) & 0xFF, p & 0xFF
            if r == g == b and 0x80 <= r <= 0xE0:
                grey += 1
    return grey > 200


def prompt_visible(x):
    """The prompt is a grey dialog in the middle of the black saver."""
    return prompt_at(x.screenshot(), WIDTH // 2, HEIGHT // 2)


def case_covers(checks, x, binary, daemon, windir):
    saver = Saver(x, binary, windir)
    try:
        first = wait_for_text(x)
        checks.check(first is not None, "the saver covers the screen in black and draws its text")
        shot = x.screenshot()
        checks.check((shot.width, shot.height) == (WIDTH, HEIGHT), "the screenshot is the whole screen")
        time.sleep(1.5)
        second = text_box(x)
        checks.check(second is not None and second != first, "the text moves (%s, then %s)" % (first, second))
    finally:
        saver.stop()


def _motion(checks, x, binary, windir, second_step, expect_end):
    saver = Saver(x, binary, windir)
    try:
        checks.check(wait_for_text(x) is not None, "the saver is up")
        x.xdotool("mousemove_relative", "--", 1, 0)
        time.sleep(0.5)
        x.xdotool("mousemove_relative", "--", second_step, 0)
        status = saver.wait(4)
        if expect_end:
            checks.check(status == 0, "a %d-pixel motion ends the saver with 0 (%s)" % (1 + second_step, status))
        else:
            checks.check(status is None, "a %d-pixel motion leaves the saver running" % (1 + second_step))
    finally:
        saver.stop()


def case_motion_small(checks, x, binary, daemon, windir):
    _motion(checks, x, binary, windir, 2, expect_end=False)


def case_motion_large(checks, x, binary, daemon, windir):
    _motion(checks, x, binary, windir, 5, expect_end=True)


def case_key(checks, x, binary, daemon, windir):
    saver = Saver(x, binary, windir)
    try:
        checks.check(wait_for_text(x) is not None, "the saver is up")
        x.xdotool("key", "x")
        checks.check(saver.wait(5) == 0, "a key ends the saver with 0")
    finally:
        saver.stop()


def case_daemon_window(checks, x, binary, daemon, windir):
    _daemon_window(checks, x, daemon, [binary, "/s"], windir)


def case_preview_window(checks, x, binary, daemon, windir):
    """xscreensaver's preview pane: the window's id after the switch, with
    more of its arguments, and XSCREENSAVER_WINDOW unset."""
    _daemon_window(checks, x, daemon, ["--id-in-arguments", "--", binary, "/s", "--window-id", "%w", "-install"],
                   windir)


def case_root_window(checks, x, binary, daemon, windir):
    """-root with no daemon's window: the saver draws on the root window itself."""
    saver = Saver(x, binary, windir, [binary, "/s", "-root"])
    try:
        box = wait_for_text(x)
        checks.check(box is not None, "the saver draws its text on the root window")
        tree = subprocess.check_output(["xwininfo", "-root", "-children"], env=x.env()).decode()
        checks.check(" 0 children" in tree, "in no window of its own")
        saver.proc.send_signal(signal.SIGTERM)
        checks.check(saver.wait(10) is not None, "SIGTERM ends it")
        checks.check(e2elib.wait_until(lambda: black_share(x.screenshot()) < 0.9, 5, 0.2),
                     "and the root is given back its own pattern")
    finally:
        saver.stop()


def _daemon_window(checks, x, daemon, saver_command, windir):
    saver = Saver(x, None, windir, [daemon, "--size", "400x300", "--background", "%06x" % DAEMON_GREY,
                                    "--resize-to", "640x400"] + (saver_command if saver_command[0].startswith("--")
                                                                 else ["--"] + saver_command))
    try:
        line = saver.out.wait_for("window ")
        if not checks.check(line is not None, "the daemon made its window"):
            return
        window = line.split()[1]

        def drawn(width, height):
            shot = x.screenshot(window)
            if (shot.width, shot.height) != (width, height):
                return False
            return shot.count(DAEMON_GREY, step=4) == 0 and shot.bounding_box(not_black, 3) is not None

        checks.check(e2elib.wait_until(lambda: drawn(400, 300), 10, 0.2), "the saver draws into the daemon's window")
        saver.proc.send_signal(signal.SIGUSR1)
        checks.check(e2elib.wait_until(lambda: drawn(640, 400), 10, 0.2), "the saver follows the resize")
        outside = x.screenshot()
        weave = sum(1 for py in range(420, HEIGHT, 3) for px in range(660, WIDTH, 3) if outside.pixel(px, py) != 0)
        checks.check(weave > 0, "the saver stays inside the daemon's window")
        saver.proc.send_signal(signal.SIGUSR2)
        status = saver.wait(10)
        checks.check(status == 128 + signal.SIGTERM and saver.out.wait_for("signal %d" % signal.SIGTERM, 5) is not None,
                     "SIGTERM ends the saver by SIGTERM (%s)" % status)
    finally:
        saver.stop()


def _password(checks, x, binary, windir, typed, expect_end, stored=PASSWORD, delay=50):
    if not checks.check(store_password(STORE_PASSWORD, windir, stored), "the password is stored"):
        return
    saver = Saver(x, binary, windir)
    try:
        checks.check(wait_for_text(x) is not None, "the saver is up")
        x.xdotool("key", "x")
        checks.check(e2elib.wait_until(lambda: prompt_visible(x), 5, 0.2), "the prompt appears on the screen")
        x.xdotool("type", "--delay", str(delay), typed)
        x.xdotool("key", "Return")
        status = saver.wait(4)
        if expect_end:
            checks.check(status == 0, "the right password ends the saver with 0 (%s)" % status)
        else:
            checks.check(status is None, "a wrong password leaves the saver running")
            x.xdotool("key", "Return")  # the notice
            time.sleep(1)
            checks.check(saver.running(), "still running after the notice")
    finally:
        saver.stop()


def case_password_right(checks, x, binary, daemon, windir):
    _password(checks, x, binary, windir, PASSWORD, expect_end=True)


def case_password_cyrillic(checks, x, binary, daemon, windir):
    # Stored in small letters, typed in capitals: xdotool maps each letter to
    # a spare key for a moment, and the delay keeps the mapping while the
    # saver's window reads the keymap's text.
    _password(checks, x, binary, windir, "ПАРОЛЬ", expect_end=True, stored="пароль", delay=250)


def case_password_wrong(checks, x, binary, daemon, windir):
    _password(checks, x, binary, windir, "wrong", expect_end=False)


def _display_lost(checks, x, binary, windir, switch, shown):
    saver = Saver(x, binary, windir, [binary, switch])
    try:
        if not checks.check(e2elib.wait_until(shown, 10, 0.2), "%s is up" % switch):
            return
        before = len(saver.out.lines)
        x.process.kill()
        x.process.wait()
        # Generous on purpose: the bound is "at once", not a timing to measure.
        status = saver.wait(1.0)
        checks.check(status == 1, "%s ends with 1 within a second of the X server's end (%s)" % (switch, status))
        time.sleep(0.2)  # the reader thread may still be taking the last line
        said = saver.out.lines[before:]
        checks.check(len(said) == 1 and "display" in said[0], "with one line that says why: %s" % said)
    finally:
        saver.stop()


def case_display_lost_saver(checks, x, binary, daemon, windir):
    _display_lost(checks, x, binary, windir, "/s", lambda: text_box(x) is not None)


def case_display_lost_setup(checks, x, binary, daemon, windir):
    _display_lost(checks, x, binary, windir, "/c", lambda: dialog_shown(x))


def dialog_shown(x):
    return x.screenshot().count(0xC0C0C0, step=4) > 100


def case_quit_signals(checks, x, binary, daemon, windir):
    """Each quit signal ends either mode as SIGTERM does: the windows go, and
    then the process ends by that same signal."""
    modes = [("/s", lambda: text_box(x) is not None), ("/c", lambda: dialog_shown(x))]
    for switch, shown in modes:
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
            saver = Saver(x, binary, windir, [binary, switch])
            try:
                if not checks.check(e2elib.wait_until(shown, 10, 0.2), "%s is up" % switch):
                    return
                saver.proc.send_signal(sig)
                status = saver.wait(5)
                checks.check(status == -sig, "%s %s ends by that signal (%s)" % (switch, sig.name, status))
                checks.check(not shown(), "%s %s leaves the screen as it was" % (switch, sig.name))
            finally:
                saver.stop()


STORE_PASSWORD = None  # the store_password helper, from the command line

CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    global STORE_PASSWORD
    if len(argv) != 4 or argv[0] not in CASES:
        print("usage: test_saver.py {%s} STROLLA2 FAKE_DAEMON STORE_PASSWORD" % ",".join(sorted(CASES)), file=sys.stderr)
        return 2
    case, binary, daemon, STORE_PASSWORD = argv
    e2elib.require_tools("xdotool", "import")
    checks = e2elib.Checks()
    with tempfile.TemporaryDirectory() as windir, e2elib.Xvfb(WIDTH, HEIGHT) as x:
        # The pointer starts in the middle of the screen, away from the edges.
        x.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
        CASES[case](checks, x, binary, daemon, windir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

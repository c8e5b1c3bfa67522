"""The saver on KWin: KWin nested in Xvfb (its X11 back-end, QPainter), with
a session bus for its shortcuts, and another program on the desktop (a white
full-screen witness that reports what the keyboard does to it). Real input
through xdotool into KWin's X window.

test_kwin.py CASE STROLLA2 STORE_PASSWORD WITNESS

Cases: covers, outputs, key, password, shortcuts_held.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import e2elib
import test_saver
import test_sway

WIDTH, HEIGHT = test_sway.WIDTH, test_sway.HEIGHT
SOCKET = "strolla2-kwin"


class KWin:
    """KWin on `x`, and the witness on KWin, with the interface that
    test_sway's cases use. With `outputs`, that many outputs side by side,
    each an X window of WIDTH x HEIGHT."""

    def __init__(self, x, witness, outputs=1):
        self.x = x
        self.witness_binary = witness
        self.outputs = outputs
        self.processes = []

    def start(self, argv, name, **env):
        log = open(os.path.join(self.home, name + ".log"), "w")
        process = subprocess.Popen(argv, env=self.x.env(**env), stdout=log, stderr=log)
        self.processes.append((process, log))
        return process

    def __enter__(self):
        self.home = tempfile.mkdtemp(prefix="e2e-kwin-")
        os.chmod(self.home, 0o700)
        try:
            self._start_all()
        except Exception:
            self.__exit__()
            raise
        return self

    def _start_all(self):
        bus = os.path.join(self.home, "bus")
        self.start(["dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus], "dbus")
        if not e2elib.wait_until(lambda: os.path.exists(bus), 10, 0.05):
            raise RuntimeError("the session bus did not come up")
        # KWin's file carries a capability (to raise its own limits) that a
        # container's bounding set may lack, and then it cannot be run at
        # all: a copy carries none.
        kwin = os.path.join(self.home, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        self.base = dict(XDG_RUNTIME_DIR=self.home, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                         DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus)
        self.kwin = self.start([kwin, "--x11-display", self.x.display, "--width", str(WIDTH), "--height", str(HEIGHT),
                                "--output-count", str(self.outputs), "--socket", SOCKET], "kwin", KWIN_COMPOSE="Q",
                               **self.base)
        if not e2elib.wait_until(self._kwin_answers, 20, 0.1):
            raise RuntimeError("KWin did not come up (%s)" % os.path.join(self.home, "kwin.log"))
        # The pointer in the middle of KWin's window, which then takes the keys.
        self.x.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
        witness = subprocess.Popen([self.witness_binary], env=self.env(), stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        self.processes.append((witness, None))
        self.witness = e2elib.LineReader(witness.stdout)
        if not self.witness.wait_for("enter", 10):
            raise RuntimeError("the witness did not get the keyboard")

    def _kwin_answers(self):
        if self.kwin.poll() is not None:
            raise RuntimeError("KWin ended (%s)" % os.path.join(self.home, "kwin.log"))
        if not os.path.exists(os.path.join(self.home, SOCKET)):
            return False
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.x.env(), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout
        ids = [line.split()[0] for line in tree.splitlines() if '"KDE Wayland Compositor' in line]
        if len(ids) < self.outputs:
            return False
        # Each output's window opens at the top left: they go side by side.
        for i, window in enumerate(sorted(ids)):
            if i > 0:
                self.x.xdotool("windowmove", window, i * WIDTH, 0)
        return True

    def __exit__(self, *exc):
        for process, log in reversed(self.processes):
            if process.poll() is None:
                e2elib.stop_server(process)
            if log:
                log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def user(self):
        return None  # KWin runs as whoever starts it

    def env(self, **extra):
        """A Wayland client of this KWin and no other display."""
        env = self.x.env(WAYLAND_DISPLAY=SOCKET, **self.base)
        env.pop("DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        env.update(extra)
        return env

    def screenshot(self, window="root"):
        return self.x.screenshot(window)

    def xdotool(self, *args):
        self.x.xdotool(*args)

    def witness_said(self, what, since):
        return [line for line in self.witness.lines[since:] if line.startswith(what)]


def case_covers(checks, d, binary, store, windir):
    checks.check(e2elib.wait_until(lambda: test_saver.black_share(d.screenshot()) < 0.1, 5, 0.1),
                 "the witness is up, white")
    test_sway.case_covers(checks, d, binary, store, windir)


def case_outputs(checks, d, binary, store, windir):
    # The witness fills one output, the other is KWin's black.
    checks.check(e2elib.wait_until(lambda: 0.3 < test_saver.black_share(d.screenshot()) < 0.7, 5, 0.1),
                 "the witness is up, white on one output")
    test_sway.case_covers(checks, d, binary, store, windir)


def case_key(checks, d, binary, store, windir):
    since = len(d.witness.lines)
    test_sway.case_key(checks, d, binary, store, windir)
    checks.check(not d.witness_said("key", since), "the key went to the saver alone (%s)" % d.witness.lines[since:])


def case_password(checks, d, binary, store, windir):
    since = len(d.witness.lines)

    def wrong_first(saver):
        d.xdotool("type", "--delay", "50", "wrong")
        d.xdotool("key", "Return")
        time.sleep(1.0)
        checks.check(saver.proc.poll() is None, "a wrong password leaves the saver running")
        d.xdotool("key", "Return")  # the notice; the saver goes on
        checks.check(e2elib.wait_until(lambda: not test_sway.prompt_visible(d), 5, 0.2),
                     "the notice taken, the saver is back")
        checks.check(saver.proc.poll() is None, "still running after the notice")
        d.xdotool("key", "x")
        checks.check(e2elib.wait_until(lambda: test_sway.prompt_visible(d), 5, 0.2), "a key brings the prompt again")

    test_sway._prompt(checks, d, binary, store, windir, wrong_first)
    checks.check(not d.witness_said("key", since), "no key reached the witness (%s)" % d.witness.lines[since:])


def case_shortcuts_held(checks, d, binary, store, windir):
    since = len(d.witness.lines)

    def try_shortcut(saver):
        # Alt+Tab, KWin's own, would bring the witness over the saver.
        d.xdotool("keydown", "alt", "key", "Tab", "keyup", "alt")
        time.sleep(1.0)
        checks.check(not d.witness_said("enter", since), "KWin's Alt+Tab gives the witness no keyboard")
        checks.check(saver.proc.poll() is None and test_sway.prompt_visible(d), "the prompt is still up")

    test_sway._prompt(checks, d, binary, store, windir, try_shortcut)


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    if len(argv) != 4 or argv[0] not in CASES:
        print("usage: test_kwin.py {%s} STROLLA2 STORE_PASSWORD WITNESS" % ",".join(sorted(CASES)), file=sys.stderr)
        return 2
    case, binary, store, witness = argv
    e2elib.require_tools("xdotool", "import", "xwininfo", "dbus-daemon")
    if shutil.which("kwin_wayland") is None:
        print("SKIP: not installed: kwin_wayland (scripts/deps.sh --tests installs it)")
        return e2elib.SKIP
    checks = e2elib.Checks()
    windir = tempfile.mkdtemp(prefix="e2e-kwin-windir-")
    try:
        outputs = 2 if case == "outputs" else 1
        with e2elib.Xvfb(WIDTH * outputs, HEIGHT) as x, KWin(x, witness, outputs) as kwin:
            CASES[case](checks, kwin, binary, store, windir)
    finally:
        shutil.rmtree(windir, ignore_errors=True)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

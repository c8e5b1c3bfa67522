"""The saver on sway: sway nested in Xvfb (wlroots' X11 back-end, pixman),
run as an ordinary user in a throwaway copy of the machine (sway refuses to
run as root), real input through xdotool into sway's X window.

test_sway.py CASE STROLLA2 STORE_PASSWORD

Cases: covers, key, motion_large, button, outputs_change, password_right,
shortcuts_held.
"""

import glob
import os
import shutil
import signal
import subprocess
import sys
import time

import e2elib
import test_saver

HERE = os.path.dirname(os.path.abspath(__file__))
# wlroots' X11 back-end opens its output at this size.
WIDTH, HEIGHT = 1024, 768
PASSWORD = "secret"
USER = "strolla2-e2e"


class Sway:
    """sway on `x`, as `user` (uid, gid, home), with a key binding whose
    effect shows: Super+T makes the file `marker`."""

    def __init__(self, x, user):
        self.x = x
        self.uid, self.gid, self.home = user
        self.runtime = os.path.join(self.home, "runtime")
        self.marker = os.path.join(self.home, "shortcut-ran")
        self.process = None

    def own_dir(self, path):
        os.makedirs(path, exist_ok=True)
        os.chown(path, self.uid, self.gid)
        os.chmod(path, 0o700)
        return path

    def __enter__(self):
        self.own_dir(self.runtime)
        config = os.path.join(self.home, "sway.conf")
        with open(config, "w") as f:
            f.write("bindsym Mod4+t exec touch %s\n" % self.marker)
        self.log = open(os.path.join(self.home, "sway.log"), "w")
        self.process = subprocess.Popen(["sway", "-c", config], env=self.base_env(), preexec_fn=self.user(),
                                        stdout=self.log, stderr=self.log)
        if not e2elib.wait_until(self.answers, 15, 0.1):
            self.__exit__()
            raise RuntimeError("sway did not come up (%s)" % self.log.name)
        # The pointer in the middle, where the saver's surface will be.
        self.x.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
        return self

    def answers(self):
        if self.process.poll() is not None:
            raise RuntimeError("sway ended (%s)" % self.log.name)
        sockets = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        if not sockets or not os.path.exists(os.path.join(self.runtime, "wayland-1")):
            return False
        return subprocess.call(["swaymsg", "-s", sockets[0], "-t", "get_version"], env=self.base_env(),
                               preexec_fn=self.user(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) == 0

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    def user(self):
        return e2elib.as_user(self.uid, self.gid)

    def base_env(self):
        env = self.x.env(XDG_RUNTIME_DIR=self.runtime, HOME=self.home, USER=USER, WLR_BACKENDS="x11",
                         WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def env(self, **extra):
        """A Wayland client of this sway and no other display."""
        env = self.base_env()
        env.pop("DISPLAY", None)
        env.update(WAYLAND_DISPLAY="wayland-1", **extra)
        return env

    def screenshot(self, window="root"):
        return self.x.screenshot(window)

    def swaymsg(self, *args):
        """What sway answers, or None when it refused."""
        socket = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))[0]
        run = subprocess.run(["swaymsg", "-s", socket] + list(args), env=self.base_env(), preexec_fn=self.user(),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return run.stdout if run.returncode == 0 else None

    def xdotool(self, *args):
        self.x.xdotool(*args)


class Saver:
    def __init__(self, sway, binary, windir):
        self.proc = subprocess.Popen([binary, "/s"], env=sway.env(STROLLA2_WINDIR=windir), preexec_fn=sway.user(),
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.out = e2elib.LineReader(self.proc.stdout)

    def wait(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            if self.wait(5) is None:
                self.proc.kill()
                self.proc.wait()


def prompt_visible(d):
    return test_saver.prompt_at(d.screenshot(), WIDTH // 2, HEIGHT // 2)


def store_password(d, store, windir):
    subprocess.run([store, PASSWORD], env=d.env(STROLLA2_WINDIR=windir), preexec_fn=d.user(), timeout=30,
                   check=False)
    with open(os.path.join(windir, "control.ini"), encoding="utf-8", errors="replace") as f:
        ini = f.read()
    return "PWProtected=1" in ini and "Password=" in ini


def case_covers(checks, d, binary, store, windir):
    saver = Saver(d, binary, windir)
    try:
        first = test_saver.wait_for_text(d)
        checks.check(first is not None, "the saver covers the compositor's output in black and draws its text")
        time.sleep(1.5)
        second = test_saver.text_box(d)
        checks.check(second is not None and second != first, "the text moves (%s, then %s)" % (first, second))
    finally:
        saver.stop()


def _wakes(checks, d, binary, windir, what, *action):
    saver = Saver(d, binary, windir)
    try:
        checks.check(test_saver.wait_for_text(d) is not None, "the saver is up")
        for step in action:
            d.xdotool(*step)
            time.sleep(0.3)
        status = saver.wait(4)
        checks.check(status == 0, "%s ends the saver with 0 (%s)" % (what, status))
    finally:
        saver.stop()


def case_key(checks, d, binary, store, windir):
    _wakes(checks, d, binary, windir, "a key", ("key", "x"))


def case_motion_large(checks, d, binary, store, windir):
    _wakes(checks, d, binary, windir, "a 6-pixel motion", ("mousemove_relative", "--", 1, 0),
           ("mousemove_relative", "--", 5, 0))


def case_outputs_change(checks, d, binary, store, windir):
    """An output that comes, and one that changes its size, move the pointer
    only as the compositor sees it: nobody moved it, and the saver stays.
    The pointer starts where the smaller output no longer reaches."""
    d.xdotool("mousemove", WIDTH - 20, HEIGHT - 20)
    saver = Saver(d, binary, windir)
    try:
        checks.check(test_saver.wait_for_text(d) is not None, "the saver is up")
        checks.check(d.swaymsg("create_output") is not None, "sway makes a second output")
        time.sleep(1.5)
        checks.check(saver.proc.poll() is None, "an output that came leaves the saver running")
        size = "%dx%d" % (WIDTH - 200, HEIGHT - 100)
        checks.check(d.swaymsg("output", "X11-1", "mode", size) is not None, "sway makes the first output smaller")
        time.sleep(1.5)
        outputs = d.swaymsg("-t", "get_outputs", "--raw") or ""
        checks.check(outputs.count('"name": "X11-') == 2 and '"width": %d' % (WIDTH - 200) in outputs,
                     "two outputs, the first %s" % size)
        checks.check(saver.proc.poll() is None, "an output that shrank leaves the saver running")
        # Back over the smaller output, then further on.
        d.xdotool("mousemove", WIDTH // 4, HEIGHT // 4)
        time.sleep(0.3)
        d.xdotool("mousemove_relative", "--", 6, 0)
        checks.check(saver.wait(4) == 0, "the user's motion still ends it")
    finally:
        saver.stop()


def case_button(checks, d, binary, store, windir):
    _wakes(checks, d, binary, windir, "a button", ("click", "1"))


def _prompt(checks, d, binary, store, windir, before_password):
    if not checks.check(store_password(d, store, windir), "the password is stored"):
        return
    saver = Saver(d, binary, windir)
    try:
        checks.check(test_saver.wait_for_text(d) is not None, "the saver is up")
        d.xdotool("key", "x")
        checks.check(e2elib.wait_until(lambda: prompt_visible(d), 5, 0.2), "the prompt appears on the screen")
        before_password(saver)
        d.xdotool("type", "--delay", "50", PASSWORD)
        d.xdotool("key", "Return")
        status = saver.wait(4)
        checks.check(status == 0, "the right password ends the saver with 0 (%s)" % status)
        checks.check(not any("does not hold the keyboard" in line for line in saver.out.lines),
                     "the compositor holds the keyboard: nothing said about it (%s)" % saver.out.lines)
    finally:
        saver.stop()


def case_password_right(checks, d, binary, store, windir):
    _prompt(checks, d, binary, store, windir, lambda saver: None)


def case_shortcuts_held(checks, d, binary, store, windir):
    def try_shortcut(saver):
        d.xdotool("key", "super+t")
        time.sleep(1.0)
        checks.check(not os.path.exists(d.marker), "sway's Super+T does nothing while the prompt is up")
        checks.check(saver.proc.poll() is None and prompt_visible(d), "the prompt is still up")
        # The T of it went to the prompt's field.
        d.xdotool("key", "BackSpace")

    _prompt(checks, d, binary, store, windir, try_shortcut)


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    if len(argv) != 3 or argv[0] not in CASES:
        print("usage: test_sway.py {%s} STROLLA2 STORE_PASSWORD" % ",".join(sorted(CASES)), file=sys.stderr)
        return 2
    case, binary, store = argv
    e2elib.require_tools("xdotool", "import", "xwininfo")
    if shutil.which("sway") is None:
        print("SKIP: not installed: sway (scripts/deps.sh --tests installs it)")
        return e2elib.SKIP
    binary, store = os.path.realpath(binary), os.path.realpath(store)
    if not e2elib.enter_throwaway_root(keep=[os.path.dirname(binary), os.path.dirname(store), HERE]):
        print("SKIP: sway refuses root, and the ordinary user it runs as is made in a throwaway root, which needs root")
        return e2elib.SKIP
    user = e2elib.make_user(USER)
    # The build may lie where the user cannot reach it (under /root): the
    # programs go into the user's home, which lives in memory with the copy.
    bin_dir = os.path.join(user[2], "bin")
    os.makedirs(bin_dir, exist_ok=True)
    for path in (binary, store):
        shutil.copy2(path, bin_dir)
    binary, store = (os.path.join(bin_dir, os.path.basename(p)) for p in (binary, store))
    checks = e2elib.Checks()
    with e2elib.Xvfb(WIDTH, HEIGHT) as x, Sway(x, user) as sway:
        windir = sway.own_dir(os.path.join(user[2], "windir"))
        CASES[case](checks, sway, binary, store, windir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""Set-up mode on a real X server, as a user meets it: the dialogs as desktop
windows, real clicks and typing through xdotool, control.ini checked after.

test_setup.py CASE STROLLA2

Cases: add_text, type_scripts, movement_cancel, set_password, escape, font_chooser,
signal_during_write.

Where each control lies inside its dialog comes from a dump of the same
dialog on the headless host (the layer lays both out alike); where the
dialog lies on the screen comes from the X server.
"""

import fcntl
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

import e2elib
import test_saver

WIDTH, HEIGHT = 800, 600
CONFIG = "Strolla2 Screen Saver"
PASSWORD_DIALOG = "Change Password"
CHOOSER = "Font"
RED = 0xFF0000
DUMP_LINE = re.compile(r'^(\s*)(\S+) id=(-?\d+) text=".*" rect=(-?\d+),(-?\d+),(-?\d+),(-?\d+) ')


def headless_layout(binary, script):
    """The top window of a headless dump taken after `script`: its rect, and
    each control's rect by id."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "script"), "w") as f:
            f.write(script + "dump %s\n" % os.path.join(work, "tree") + "key Escape\n" * 3)
        env = dict(os.environ, STROLLA2_HOST="headless", STROLLA2_WINDIR=work, XDG_RUNTIME_DIR=work,
                   STROLLA2_SCREEN="%dx%d" % (WIDTH, HEIGHT), STROLLA2_SCRIPT=os.path.join(work, "script"))
        env.pop("DISPLAY", None)
        subprocess.run([binary, "/c"], env=env, timeout=60, check=False)
        with open(os.path.join(work, "tree")) as f:
            lines = f.read().splitlines()
    top, controls = None, {}
    for line in lines:
        m = DUMP_LINE.match(line)
        if not m:
            continue
        rect = tuple(int(v) for v in m.groups()[3:])
        if not m.group(1):
            if top is not None:
                break
            top = rect
        else:
            controls[int(m.group(3))] = rect
    return top, controls


class Dialog:
    """One dialog of the running program: its X window, and its controls'
    centres on the screen."""

    def __init__(self, x, binary, title, opening_script):
        self.x = x
        self.window = e2elib.wait_until(lambda: self._find(title), 10)
        top, controls = headless_layout(binary, opening_script)
        # The desktop window shows the client area: place the headless rects by it.
        geometry = subprocess.check_output(["xdotool", "getwindowgeometry", "--shell", self.window],
                                           env=x.env()).decode()
        values = dict(line.split("=", 1) for line in geometry.split())
        client_x, client_y = int(values["X"]), int(values["Y"])
        client_w, client_h = int(values["WIDTH"]), int(values["HEIGHT"])
        frame = (top[2] - top[0] - client_w) // 2
        self.dx = client_x - (top[0] + frame)
        self.dy = client_y - (top[3] - frame - client_h)
        self.controls = controls

    def _find(self, title):
        found = subprocess.run(["xdotool", "search", "--name", "^%s$" % title], env=self.x.env(),
                               capture_output=True).stdout.decode().split()
        return found[-1] if found else None

    def click(self, control):
        l, t, r, b = self.controls[control]
        self.x.xdotool("mousemove", (l + r) // 2 + self.dx, (t + b) // 2 + self.dy)
        self.x.xdotool("click", "1")
        time.sleep(0.3)

    def type(self, text):
        self.x.xdotool("type", "--delay", "50", text)
        time.sleep(0.3)


def Setup(x, binary, windir):
    """strolla2 /c on the test's X server, with its own Windows directory."""
    return test_saver.Saver(x, binary, windir, [binary, "/c"])


def ini(windir):
    path = os.path.join(windir, "control.ini")
    if not os.path.exists(path):
        return {}
    keys, section = {}, ""
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line.strip("[]")
            elif "=" in line:
                key, value = line.split("=", 1)
                keys[section + "." + key] = value
    return keys


def case_add_text(checks, x, binary, windir):
    setup = Setup(x, binary, windir)
    try:
        dialog = Dialog(x, binary, CONFIG, "")
        dialog.click(2019)
        dialog.type("Hello there")
        dialog.click(2021)
        dialog.click(1)
        checks.check(setup.wait(10) == 1, "OK ends set-up with 1")
        keys = ini(windir)
        checks.check(keys.get("ScreenSaver.strolla2.MaxStrings") == "2", "two texts are stored (%s)" % keys)
        checks.check(keys.get("ScreenSaver.strolla2.String0") == "Hello there", "the new text is the first, sorted")
        checks.check(keys.get("ScreenSaver.strolla2.Elapse") == "1", "OK stored the dialog's settings")
    finally:
        setup.stop()


# Texts of many scripts, typed as a user would: xdotool maps each character
# that no key of the keyboard has to a spare key for a moment.
SCRIPT_TEXTS = [
    "Привет, мир",
    "Zażółć gęślą",
    "Γεια σου",
    "你好世界",
    "Emoji 🙂🎉",
    "مرحبا",
    "שלום",
    "नमस्ते",
    "e\u0301a\u030a",
    "\U0001F468\u200d\U0001F469\u200d\U0001F467",
    "\U0001F1F5\U0001F1F1",
    "abc שלום 12",
]


def case_type_scripts(checks, x, binary, windir):
    setup = Setup(x, binary, windir)
    try:
        dialog = Dialog(x, binary, CONFIG, "")
        for text in SCRIPT_TEXTS:
            dialog.click(2019)
            x.xdotool("key", "End", "shift+Home", "Delete")
            x.xdotool("type", "--delay", "120", text)
            time.sleep(0.3)
            dialog.click(2021)
        dialog.click(1)
        checks.check(setup.wait(10) == 1, "OK ends set-up with 1")
        with open(os.path.join(windir, "control.ini"), "rb") as f:
            stored = f.read()
        for text in SCRIPT_TEXTS:
            checks.check(("=" + text + "\n").encode("utf-8") in stored,
                         "control.ini holds %r in UTF-8 (%r)" % (text, stored))
    finally:
        setup.stop()
    # Opened again, the list shows every one of them.
    with tempfile.TemporaryDirectory() as work:
        tree = os.path.join(work, "tree")
        with open(os.path.join(work, "script"), "w") as f:
            f.write("dump %s\nkey Escape\n" % tree)
        env = dict(os.environ, STROLLA2_HOST="headless", STROLLA2_WINDIR=windir, XDG_RUNTIME_DIR=work,
                   STROLLA2_SCRIPT=os.path.join(work, "script"))
        env.pop("DISPLAY", None)
        subprocess.run([binary, "/c"], env=env, timeout=60, check=False)
        with open(tree, encoding="utf-8") as f:
            dump = f.read()
        for text in SCRIPT_TEXTS:
            checks.check('"%s"' % text in dump, "the list shows %r again" % text)


def case_movement_cancel(checks, x, binary, windir):
    setup = Setup(x, binary, windir)
    try:
        dialog = Dialog(x, binary, CONFIG, "")
        dialog.click(303)
        dialog.click(2)
        checks.check(setup.wait(10) == 1, "Cancel ends set-up with 1")
        keys = ini(windir)
        checks.check("ScreenSaver.strolla2.Movement" not in keys, "Cancel stored no movement (%s)" % keys)
        checks.check(sorted(keys) == ["ScreenSaver.strolla2.MaxStrings", "ScreenSaver.strolla2.String0"],
                     "only the first run's keys are there")
    finally:
        setup.stop()


def case_set_password(checks, x, binary, windir):
    setup = Setup(x, binary, windir)
    try:
        dialog = Dialog(x, binary, CONFIG, "")
        dialog.click(108)
        dialog.click(109)
        nested = Dialog(x, binary, PASSWORD_DIALOG, "click-id 108\nclick-id 109\n")
        nested.type("secret")  # the focus starts in the new password's field
        nested.click(106)
        nested.type("Secret")
        nested.click(1)
        dialog.click(1)
        checks.check(setup.wait(10) == 1, "OK ends set-up with 1")
        keys = ini(windir)
        checks.check(keys.get("ScreenSaver.strolla2.PWProtected") == "1", "protection is on (%s)" % keys)
        stored = keys.get("ScreenSaver.Password", "")
        checks.check(len(stored) == 6 and stored.upper() != "SECRET", "the password is stored encoded")
    finally:
        setup.stop()
    # The saver then asks for it, and takes it in another case.
    saver = subprocess.Popen([binary, "/s"], env=x.env(STROLLA2_WINDIR=windir))
    try:
        time.sleep(1.5)
        x.xdotool("key", "x")
        time.sleep(1)
        x.xdotool("type", "--delay", "50", "SECRET")
        x.xdotool("key", "Return")
        try:
            status = saver.wait(5)
        except subprocess.TimeoutExpired:
            status = None
        checks.check(status == 0, "the password set in set-up unlocks the saver (%s)" % status)
    finally:
        if saver.poll() is None:
            saver.kill()
            saver.wait()


def case_escape(checks, x, binary, windir):
    setup = Setup(x, binary, windir)
    try:
        Dialog(x, binary, CONFIG, "")
        x.xdotool("key", "Escape")
        checks.check(setup.wait(10) == 1, "Esc ends set-up with 1")
    finally:
        setup.stop()


def case_signal_during_write(checks, x, binary, windir):
    """SIGHUP while OK writes (held up by another program's lock on the
    file): the write is finished first, then set-up ends by SIGHUP."""
    with open(os.path.join(windir, "control.ini"), "w") as f:
        f.write("[ScreenSaver.strolla2]\nMaxStrings=2\nString0=b\nString1=a\n")
    setup = Setup(x, binary, windir)
    lock = open(os.path.join(windir, "control.ini.lock"), "w")
    try:
        dialog = Dialog(x, binary, CONFIG, "")
        fcntl.flock(lock, fcntl.LOCK_EX)
        dialog.click(1)
        setup.proc.send_signal(signal.SIGHUP)
        time.sleep(0.3)
        checks.check(setup.running(), "set-up is still at its write")
        fcntl.flock(lock, fcntl.LOCK_UN)
        status = setup.wait(10)
        checks.check(status == -signal.SIGHUP, "then it ends by SIGHUP (%s)" % status)
        keys = ini(windir)
        checks.check(keys.get("ScreenSaver.strolla2.String0") == "a" and
                     keys.get("ScreenSaver.strolla2.Elapse") == "1", "the write was made whole (%s)" % keys)
        checks.check(sorted(os.listdir(windir)) == ["control.ini", "control.ini.lock"],
                     "nothing else is left beside it (%s)" % os.listdir(windir))
    finally:
        lock.close()
        setup.stop()


def case_font_chooser(checks, x, binary, windir):
    setup = Setup(x, binary, windir)
    try:
        dialog = Dialog(x, binary, CONFIG, "")
        dialog.click(180)
        chooser = Dialog(x, binary, CHOOSER, "click-id 180\n")
        # The focus starts in Font with its text selected, and Tab selects each field's: typing replaces them.
        chooser.type("DejaVu Serif")
        x.xdotool("key", "Tab")
        chooser.type("Bold Italic")
        x.xdotool("key", "Tab")
        chooser.type("24")
        chooser.click(405)  # Underline
        chooser.click(406)  # the Color field opens its list
        popup, _ = headless_layout(binary, "click-id 180\nclick-id 406\n")
        l, t, r, b = popup[0] + chooser.dx, popup[1] + chooser.dy, popup[2] + chooser.dx, popup[3] + chooser.dy
        shot = x.screenshot()
        swatch = shot.bounding_box(lambda p: p == RED, step=1) if shot else None
        inside = swatch is not None and l <= swatch[0] and swatch[2] < r and t <= swatch[1] and swatch[3] < b
        checks.check(inside, "the dropped list shows the red swatch (%s in %s)" % (swatch, (l, t, r, b)))
        if inside:
            x.xdotool("mousemove", (swatch[0] + swatch[2]) // 2, (swatch[1] + swatch[3]) // 2)
            x.xdotool("click", "1")
            time.sleep(0.3)
        shot = x.screenshot()
        checks.check(shot.count(RED) > 100, "Red is chosen: the field's swatch and the sample are red")
        # Opened again, the list goes on Esc and leaves the choice as it was.
        chooser.click(406)
        x.xdotool("key", "Escape")
        time.sleep(0.3)
        checks.check(x.screenshot().count(RED) == shot.count(RED), "Esc closes the list again without a change")
        chooser.click(1)
        dialog.click(1)
        checks.check(setup.wait(10) == 1, "OK in both dialogs ends set-up with 1")
        keys = ini(windir)
        checks.check(keys.get("ScreenSaver.strolla2.Font") == "DejaVu Serif", "the face is stored (%s)" % keys)
        checks.check(keys.get("ScreenSaver.strolla2.Attr") == "-32 0 0 0 700 255 1 0 0 3 2 1 18 255 0 0",
                     "the font's numbers and the colour are stored")
    finally:
        setup.stop()


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    if len(argv) != 2 or argv[0] not in CASES:
        print("usage: test_setup.py {%s} STROLLA2" % ",".join(sorted(CASES)), file=sys.stderr)
        return 2
    case, binary = argv
    e2elib.require_tools("xdotool")
    checks = e2elib.Checks()
    with tempfile.TemporaryDirectory() as windir, e2elib.Xvfb(WIDTH, HEIGHT) as x:
        x.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
        CASES[case](checks, x, binary, windir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

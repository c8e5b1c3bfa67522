"""The saver on Wayland: weston nested in Xvfb, real input through xdotool
into weston's X window, real screenshots of it.

test_wayland.py CASE STROLLA2 STORE_PASSWORD [SHOT.png]

Cases: covers, outputs, key, motion_small, motion_large, button,
password_right, notice, setup, lost_saver, lost_setup, no_renderer. SHOT.png,
with covers, keeps the screenshot.
"""

import shutil
import subprocess
import sys
import tempfile
import time

import e2elib
import test_saver
from test_saver import HEIGHT, WIDTH, Saver

DIALOG_GREY = 0xC0C0C0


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

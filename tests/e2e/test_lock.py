"""The saver as a lock on X11: it covers the screen as the screen grows, and
keeps the keyboard and the pointer to itself.

test_lock.py CASE STROLLA2 GRAB_CLIENT

Cases:
  grows      the screen grows from 800x600 to 1500x1100 (xrandr, Xephyr):
             the saver covers all of it at once, the new part black
  shrinks    the screen shrinks twice under the pointer (xrandr, Xephyr): the
             X server moves the pointer into what is left, which is no
             one's motion, so the saver runs on; real motions still end it
  monitor_gone  two monitors on one screen, the text on the right one, which
             is then taken away: the text moves to the left one, the right
             half stays black
  grab_wait  another client holds the keyboard for 5 s as the saver starts:
             once it lets go, the saver holds both grabs, a third client's fail
  grab_back  the saver's window is unmapped under it: it comes back, covering
             the screen and holding both grabs
"""

import subprocess
import sys
import tempfile
import time

import e2elib
import test_saver

GRAB_CLIENT = None


def grab(x, *what, hold=0):
    """grab_client's lines ("keyboard AlreadyGrabbed" ...) and exit status."""
    run = subprocess.run([GRAB_CLIENT, *what, "--hold", str(hold)], env=x.env(), stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=hold + 10)
    return run.stdout.decode(errors="replace").split("\n")[:-1], run.returncode


def black_outside(shot, width, height):
    """The share of black among the pixels right of `width` or below `height`."""
    samples = [(px, py) for py in range(0, shot.height, 7) for px in range(0, shot.width, 7)
               if px >= width or py >= height]
    return sum(1 for px, py in samples if shot.pixel(px, py) == 0) / max(1, len(samples))


def case_grows(checks, binary, windir):
    with e2elib.Xephyr([(0, 0, 800, 600)], room=(1600, 1200)) as x:
        saver = test_saver.Saver(x, binary, windir)
        try:
            if not checks.check(test_saver.wait_for_text(x) is not None, "the saver covers 800x600"):
                return
            x.resize(1500, 1100)

            def covered():
                shot = x.screenshot()
                return (shot.width, shot.height) == (1500, 1100) and black_outside(shot, 800, 600) > 0.97 and shot
            shot = e2elib.wait_until(covered, 3, 0.1)
            checks.check(bool(shot), "the grown part of the screen is black at once (%.2f black)" %
                         black_outside(x.screenshot(), 800, 600))
            checks.check(test_saver.black_share(x.screenshot()) > 0.9, "the whole 1500x1100 is covered")
            first = test_saver.wait_for_text(x)
            time.sleep(1.5)
            second = test_saver.text_box(x)
            checks.check(saver.running() and first is not None and second is not None and first != second,
                         "the text moves on (%s, then %s)" % (first, second))
        finally:
            saver.stop()


def case_shrinks(checks, binary, windir):
    with e2elib.Xephyr([(0, 0, 800, 600)], room=(800, 600)) as x:
        x.xdotool("mousemove", 700, 500)
        saver = test_saver.Saver(x, binary, windir)
        try:
            if not checks.check(test_saver.wait_for_text(x) is not None, "the saver covers 800x600"):
                return
            for width, height in ((600, 400), (400, 300), (300, 200)):
                x.resize(width, height)
                time.sleep(0.5)
            shot = e2elib.wait_until(lambda: saver.running() and test_saver.text_box(x) is not None, 3, 0.1)
            checks.check(bool(shot) and saver.running(), "the saver runs on over the 300x200 that is left")
            # The first motion the saver sees only records where the pointer is.
            x.xdotool("mousemove", 150, 100)
            time.sleep(0.3)
            x.xdotool("mousemove", 160, 110)
            checks.check(saver.wait(5) == 0, "real motions of the pointer still end it")
        finally:
            saver.stop()


def case_monitor_gone(checks, binary, windir):
    with e2elib.Xephyr([(0, 0, 1200, 600)], room=(1300, 700)) as x:
        def xrandr(*argv):
            subprocess.check_call(["xrandr", *argv], env=x.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        xrandr("--setmonitor", "left", "600/100x600/100+0+0", "default")
        xrandr("--setmonitor", "right", "600/100x600/100+600+0", "none")
        x.xdotool("mousemove", 900, 300)
        saver = test_saver.Saver(x, binary, windir)
        try:
            box = test_saver.wait_for_text(x)
            if not checks.check(box is not None and box[0] >= 600, "the text is on the right monitor (%s)" % (box,)):
                return
            xrandr("--delmonitor", "right")
            def on_the_left():
                box = test_saver.text_box(x)
                return box is not None and box[2] < 600
            moved = e2elib.wait_until(on_the_left, 3, 0.1)
            checks.check(moved, "its monitor gone, the text moves to the left one (%s)" % (test_saver.text_box(x),))
            checks.check(black_outside(x.screenshot(), 600, 600) > 0.99, "where it was is black")
            checks.check(saver.running(), "the saver runs on")
        finally:
            saver.stop()


def holds_both(checks, x, when):
    lines, status = grab(x, "--keyboard", "--pointer")
    checks.check(status == 1 and lines == ["keyboard AlreadyGrabbed", "pointer AlreadyGrabbed"],
                 "%s a third client's grabs fail: %s" % (when, lines))


def case_grab_wait(checks, binary, windir):
    with e2elib.Xvfb(800, 600) as x:
        holder = subprocess.Popen([GRAB_CLIENT, "--keyboard", "--hold", "5"], env=x.env(), stdout=subprocess.PIPE)
        reader = e2elib.LineReader(holder.stdout)
        if not checks.check(e2elib.wait_until(lambda: "keyboard GrabSuccess" in reader.lines, 5),
                            "another client holds the keyboard"):
            return
        saver = test_saver.Saver(x, binary, windir)
        try:
            checks.check(test_saver.wait_for_text(x) is not None, "the saver covers the screen all the same")
            holder.wait(10)
            checks.check(e2elib.wait_until(lambda: "released" in reader.lines, 2), "the other client lets go after 5 s")
            time.sleep(1.5)
            checks.check(saver.running() and test_saver.text_box(x) is not None, "the saver still covers the screen")
            holds_both(checks, x, "then")
            x.xdotool("key", "x")
            checks.check(saver.wait(5) == 0, "a key reaches the saver and ends it with 0")
        finally:
            saver.stop()


def case_grab_back(checks, binary, windir):
    with e2elib.Xvfb(800, 600) as x:
        saver = test_saver.Saver(x, binary, windir)
        try:
            if not checks.check(test_saver.wait_for_text(x) is not None, "the saver covers the screen"):
                return
            holds_both(checks, x, "at first")
            window = subprocess.check_output(["xdotool", "search", "--name", "^Strolla2$"], env=x.env()).split()[0]
            x.xdotool("windowunmap", window.decode())
            back = e2elib.wait_until(lambda: test_saver.text_box(x), 3, 0.1)
            checks.check(back is not None, "unmapped, the saver's window is back over the screen")
            time.sleep(0.5)
            holds_both(checks, x, "and")
            checks.check(saver.running(), "the saver runs on")
        finally:
            saver.stop()


CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    global GRAB_CLIENT
    if len(argv) != 3 or argv[0] not in CASES:
        print("usage: test_lock.py {%s} STROLLA2 GRAB_CLIENT" % ",".join(sorted(CASES)), file=sys.stderr)
        return 2
    case, binary, GRAB_CLIENT = argv
    e2elib.require_tools("Xephyr", "xrandr", "xdotool", "import")
    checks = e2elib.Checks()
    with tempfile.TemporaryDirectory() as windir:
        CASES[case](checks, binary, windir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

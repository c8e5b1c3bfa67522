"""The saver on a desktop of two monitors side by side (Xephyr's heads joined
by Xinerama): every monitor black, the text on the monitor the pointer was on,
keys and motion on any monitor wake it, the prompt on the text's monitor.

test_multihead.py CASE STROLLA2 STORE_PASSWORD

Cases: covers, motion_elsewhere, key_elsewhere, prompt.
"""

import contextlib
import sys
import tempfile
import time

import e2elib
import test_saver

HEAD = (1024, 768)
HEADS = [(0, 0) + HEAD, (HEAD[0], 0) + HEAD]
TEXT_HEAD = 1  # the pointer starts there, so the text moves there
OTHER_HEAD = 0


def centre(head):
    x, y, w, h = HEADS[head]
    return x + w // 2, y + h // 2


def crop(shot, head):
    x, y, w, h = HEADS[head]
    rows = [shot.rgb[((y + row) * shot.width + x) * 3:((y + row) * shot.width + x + w) * 3] for row in range(h)]
    return e2elib.Image(w, h, b"".join(rows))


def text_on(x, head):
    """Where the text is on `head`, when the whole desktop is black but for it."""
    shot = x.screenshot()
    heads = [crop(shot, i) for i in range(len(HEADS))]
    if any(test_saver.black_share(h) < 0.9 for h in heads):
        return None
    return heads[head].bounding_box(test_saver.not_black, step=3)


@contextlib.contextmanager
def saver_up(checks, x, binary, windir):
    """strolla2 /s, once both monitors are black and the text is on the
    pointer's; None when it does not come up."""
    saver = test_saver.Saver(x, binary, windir)
    try:
        box = e2elib.wait_until(lambda: text_on(x, TEXT_HEAD), 10, 0.2)
        up = checks.check(box is not None, "both monitors black, the text on the pointer's (%s)" % (box,))
        yield saver if up else None
    finally:
        saver.stop()


def case_covers(checks, x, binary, windir):
    with saver_up(checks, x, binary, windir) as saver:
        if saver is None:
            return
        shot = x.screenshot()
        checks.check((shot.width, shot.height) == (2 * HEAD[0], HEAD[1]), "the screenshot is the whole desktop")
        checks.check(crop(shot, OTHER_HEAD).bounding_box(test_saver.not_black, 3) is None,
                     "nothing drawn on the other monitor")
        first = text_on(x, TEXT_HEAD)
        time.sleep(1.5)
        second = text_on(x, TEXT_HEAD)
        checks.check(second is not None and second != first, "the text moves there (%s, then %s)" % (first, second))


def case_motion_elsewhere(checks, x, binary, windir):
    with saver_up(checks, x, binary, windir) as saver:
        if saver is None:
            return
        # The first motion only notes where the pointer is, the next ones
        # measure from there: a few pixels wake, on the other monitor too.
        x.xdotool("mousemove", *centre(OTHER_HEAD))
        time.sleep(0.5)
        x.xdotool("mousemove_relative", "--", 2, 0)
        time.sleep(0.5)
        checks.check(saver.running(), "a 2-pixel motion on the other monitor leaves the saver running")
        x.xdotool("mousemove_relative", "--", 4, 0)
        checks.check(saver.wait(4) == 0, "a 6-pixel motion on the other monitor ends the saver with 0")


def case_key_elsewhere(checks, x, binary, windir):
    with saver_up(checks, x, binary, windir) as saver:
        if saver is None:
            return
        x.xdotool("mousemove", *centre(OTHER_HEAD))
        time.sleep(0.5)
        x.xdotool("key", "x")
        checks.check(saver.wait(5) == 0, "a key with the pointer on the other monitor ends the saver with 0")


def case_prompt(checks, x, binary, windir):
    if not checks.check(test_saver.store_password(STORE_PASSWORD, windir, test_saver.PASSWORD),
                        "the password is stored"):
        return
    with saver_up(checks, x, binary, windir) as saver:
        if saver is None:
            return
        x.xdotool("key", "x")
        shown = e2elib.wait_until(lambda: test_saver.prompt_at(x.screenshot(), *centre(TEXT_HEAD)), 5, 0.2)
        checks.check(shown, "the prompt appears in the middle of the text's monitor")
        checks.check(not test_saver.prompt_at(x.screenshot(), *centre(OTHER_HEAD)), "and not on the other")
        x.xdotool("type", "--delay", "50", test_saver.PASSWORD)
        x.xdotool("key", "Return")
        checks.check(saver.wait(4) == 0, "the right password ends the saver with 0")


STORE_PASSWORD = None

CASES = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}


def main(argv):
    global STORE_PASSWORD
    if len(argv) != 3 or argv[0] not in CASES:
        print("usage: test_multihead.py {%s} STROLLA2 STORE_PASSWORD" % ",".join(sorted(CASES)), file=sys.stderr)
        return 2
    case, binary, STORE_PASSWORD = argv
    e2elib.require_tools("Xephyr", "xdotool", "import")
    checks = e2elib.Checks()
    with tempfile.TemporaryDirectory() as windir, e2elib.Xephyr(HEADS) as x:
        x.xdotool("mousemove", *centre(TEXT_HEAD))
        CASES[case](checks, x, binary, windir)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

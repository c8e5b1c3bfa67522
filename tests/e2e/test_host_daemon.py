"""The SDL host in a screen-saver daemon's window (XSCREENSAVER_WINDOW):
it draws into that window, draws it again when it was covered, follows its
resize and ends with 0 on SIGTERM.

test_host_daemon.py DAEMON PROBE
"""

import os
import signal
import subprocess
import sys
import time

import e2elib

FILL = 0x20C040


def main(daemon, probe):
    e2elib.require_tools("import")
    checks = e2elib.Checks()
    with e2elib.Xvfb(800, 600) as x:
        proc = subprocess.Popen([daemon, "--size", "320x240", "--background", "404040",
                                 "--resize-to", "640x400", "--", probe],
                                stdout=subprocess.PIPE, env=x.env())
        out = e2elib.LineReader(proc.stdout)
        try:
            line = out.wait_for("window ")
            if not checks.check(line is not None, "the daemon made its window"):
                return 1
            window = line.split()[1]
            checks.check(out.wait_for("screen 320x240") is not None, "the screen is the daemon's window")

            def filled(width, height):
                shot = x.screenshot(window)
                if (shot.width, shot.height) != (width, height):
                    return False
                return all(shot.pixel(px, py) == FILL
                           for px, py in ((0, 0), (width - 1, 0), (0, height - 1),
                                          (width - 1, height - 1), (width // 2, height // 2)))

            checks.check(e2elib.wait_until(lambda: filled(320, 240), 5), "the saver drew into the window")

            proc.send_signal(signal.SIGHUP)
            checks.check(out.wait_for("cleared") is not None, "the daemon cleared its window")
            checks.check(e2elib.wait_until(lambda: filled(320, 240), 5), "the saver draws the cleared window again")

            proc.send_signal(signal.SIGUSR1)
            checks.check(out.wait_for("resized 640x400") is not None, "the host reported the new size")
            checks.check(e2elib.wait_until(lambda: filled(640, 400), 5), "the saver fills the larger window")

            proc.send_signal(signal.SIGUSR2)
            proc.wait(10)
            checks.check(out.wait_for("quit 0", 2) is not None, "SIGTERM arrived as Quit with 0")
            checks.check(proc.returncode == 0, "the saver ended with 0 (daemon says %s)" % proc.returncode)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()

        # A daemon that dies takes its window along: the saver must notice
        # and end rather than run on unseen.
        proc = subprocess.Popen([daemon, "--size", "500x300", "--", probe, "--move"], stdout=subprocess.PIPE,
                                env=x.env())
        out = e2elib.LineReader(proc.stdout)
        line = out.wait_for("saver ")
        checks.check(out.wait_for("screen 500x300") is not None, "a second saver is up")
        proc.kill()
        proc.wait()
        if line is not None:
            pid = int(line.split()[1])
            gone = e2elib.wait_until(lambda: not os.path.exists("/proc/%d" % pid) or
                                     open("/proc/%d/stat" % pid).read().split()[2] == "Z", 5)
            checks.check(gone and out.find("quit 0") is not None, "the saver ends when the window is destroyed")
            if not gone:
                os.kill(pid, signal.SIGKILL)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

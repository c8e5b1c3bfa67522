"""CPU cost of the SDL host presenting the saver's workload under Xvfb.

A 400x60 block moves one step per 50 ms tick (20 ticks/s) over a black
full-screen window; the cost is the CPU time of the process and of the X
server over 10 seconds, as a share of one core.

  python3 bench/sdl/present_cpu.py build/tests/e2e/host_probe [WxH ...]

Each size is measured twice: presenting the changed rectangles (what the host
does) and, for comparison, the whole screen every tick. On X11 the host sends
only what differs from the black its window shows, so the second row is the
cost of composing and scanning the whole screen rather than of sending it.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import e2elib  # noqa: E402

WARM_UP = 2.0
MEASURE = 10.0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime + stime
    return ticks / os.sysconf("SC_CLK_TCK")


def measure(probe, width, height, full):
    with e2elib.Xvfb(width, height) as x:
        args = [probe, "--move", "--seconds", str(int(WARM_UP + MEASURE + 2))] + (["--full"] if full else [])
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, env=x.env())
        time.sleep(WARM_UP)
        start = time.monotonic()
        p0, x0 = cpu_seconds(proc.pid), cpu_seconds(x.process.pid)
        time.sleep(MEASURE)
        p1, x1 = cpu_seconds(proc.pid), cpu_seconds(x.process.pid)
        elapsed = time.monotonic() - start
        proc.terminate()
        proc.wait()
    return 100 * (p1 - p0) / elapsed, 100 * (x1 - x0) / elapsed


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    e2elib.require_tools()
    probe = argv[0]
    sizes = argv[1:] or ["1920x1080", "3840x2160"]
    print("%-10s %-18s %9s %9s %9s" % ("screen", "presenting", "process", "Xvfb", "total"))
    for size in sizes:
        width, height = (int(v) for v in size.split("x"))
        for full in (False, True):
            proc, server = measure(probe, width, height, full)
            print("%-10s %-18s %8.1f%% %8.1f%% %8.1f%%" % (size, "whole screen" if full else "changed rectangles",
                                                          proc, server, proc + server))
            sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

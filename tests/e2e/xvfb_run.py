"""Runs a command on a private Xvfb: xvfb_run.py [--screen WxH] -- COMMAND..."""

import subprocess
import sys

import e2elib


def main(argv):
    width, height = 800, 600
    if len(argv) >= 2 and argv[0] == "--screen":
        width, height = (int(v) for v in argv[1].split("x"))
        argv = argv[2:]
    if not argv or argv[0] != "--" or len(argv) < 2:
        print("usage: xvfb_run.py [--screen WxH] -- COMMAND...", file=sys.stderr)
        return 2
    e2elib.require_tools("xdotool", "import")
    with e2elib.Xvfb(width, height) as x:
        return subprocess.call(argv[1:], env=x.env())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

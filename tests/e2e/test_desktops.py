"""The saver in the desktops' own savers, installed as a user installs it:
into a throwaway copy of this machine (needs root; an overlay that ends with
the test), then found and run by mate-screensaver and xscreensaver under
Xvfb, as an ordinary user (both refuse to run as root).

test_desktops.py CASE (--build BUILD_DIR | --deb PACKAGE.deb) [--shots DIR]

Cases: mate_preferences, mate_activate, xscreensaver_settings,
xscreensaver_activate. --build installs with cmake --install
--prefix /usr, --deb with apt-get install; --shots keeps the screenshots.
"""

import os
import signal
import subprocess
import sys
import time

import e2elib

HERE = os.path.dirname(os.path.realpath(__file__))
USER = "strolla2-e2e"


def install(how, what):
    if how == "--build":
        return subprocess.call(["cmake", "--install", what, "--prefix", "/usr"], stdout=subprocess.DEVNULL) == 0
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    return subprocess.call(["apt-get", "install", "-y", "-q", "--no-install-recommends", "./" + os.path.basename(what)],
                           cwd=os.path.dirname(what), env=env, stdout=subprocess.DEVNULL) == 0


class Session:
    """An ordinary user's session on its own Xvfb: HOME, a D-Bus session bus,
    and GSettings kept in a key file the test writes."""

    def __init__(self, x, settings=""):
        self.x = x
        self.uid, self.gid, self.home = e2elib.make_user(USER)
        keyfile = os.path.join(self.home, ".config/glib-2.0/settings/keyfile")
        os.makedirs(os.path.dirname(keyfile), exist_ok=True)
        with open(keyfile, "w") as f:
            f.write(settings)
        subprocess.check_call(["chown", "-R", "%d:%d" % (self.uid, self.gid), self.home])
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, env=self.env(), preexec_fn=self.switch(), cwd=self.home)
        self.address = self.bus.stdout.readline().decode().strip()
        self.processes = []

    def switch(self):
        return e2elib.as_user(self.uid, self.gid)

    def env(self, **extra):
        env = self.x.env(HOME=self.home, USER=USER, LOGNAME=USER, XDG_CONFIG_HOME=self.home + "/.config",
                         GSETTINGS_BACKEND="keyfile", NO_AT_BRIDGE="1", **extra)
        env.pop("XDG_RUNTIME_DIR", None)
        if getattr(self, "address", None):
            env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        return env

    def start(self, argv):
        # What it and the saver it runs say goes to a log of its own, shown when a check fails.
        log = open(os.path.join(self.home, os.path.basename(argv[0]) + ".log"), "w")
        process = subprocess.Popen(argv, env=self.env(), preexec_fn=self.switch(), cwd=self.home,
                                   stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def run(self, argv):
        return subprocess.run(argv, env=self.env(), preexec_fn=self.switch(), cwd=self.home, timeout=30,
                              capture_output=True, text=True)

    def close(self):
        for process in self.processes + [self.bus]:
            if process.poll() is None:
                e2elib.stop_server(process)


def descendants(pid):
    """The pids of every process below `pid`."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def saver_under(pid):
    """(pid, argv, XSCREENSAVER_WINDOW) of the newest strolla2 that `pid`
    started, or None. (A settings program may start a saver in a preview
    window, then another in the window that replaces it.)"""
    newest, started = None, -1
    for child in descendants(pid):
        try:
            with open("/proc/%d/cmdline" % child, "rb") as f:
                argv = [a.decode() for a in f.read().split(b"\0") if a]
            with open("/proc/%d/environ" % child, "rb") as f:
                env = dict(e.decode(errors="replace").split("=", 1) for e in f.read().split(b"\0") if b"=" in e)
            with open("/proc/%d/stat" % child) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if argv and os.path.basename(argv[0]) == "strolla2" and fields[0] != "Z" and int(fields[19]) > started:
            newest, started = (child, argv, env.get("XSCREENSAVER_WINDOW")), int(fields[19])
    return newest


def text_in_saver_window(x, pid):
    """The box of the text in the window of the newest saver under `pid`, or None."""
    found = saver_under(pid)
    if found is None or found[2] is None:
        return None
    try:
        return text_in(x.screenshot(found[2]))
    except subprocess.CalledProcessError:  # that window has just gone
        return None


def ended(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def window_geometry(x, window):
    out = subprocess.run(["xwininfo", "-id", str(window)], env=x.env(), capture_output=True, text=True).stdout
    fields = {}
    for line in out.splitlines():
        if ":" in line:
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
    try:
        return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    except (KeyError, ValueError):
        return None


def black_share(shot):
    # An odd step, so that the samples fall on both colours of Xvfb's weave
    # (a quarter of it white).
    samples = [shot.pixel(x, y) for y in range(0, shot.height, 7) for x in range(0, shot.width, 7)]
    return samples.count(0) / len(samples)


def text_in(shot):
    """The box of the saver's text in a picture that is black around it, or None."""
    if black_share(shot) < 0.9:
        return None
    return shot.bounding_box(lambda p: p != 0, step=2)


def keep(shots, x, name):
    if shots:
        subprocess.call(["import", "-window", "root", os.path.join(shots, name)], env=x.env())


MATE_SETTINGS = """[org/mate/screensaver]
mode='single'
themes=['screensavers-strolla2']
lock-enabled=false
idle-activation-enabled=false
"""


def case_mate_preferences(checks, x, shots):
    session = Session(x, MATE_SETTINGS)
    try:
        prefs = session.start(["mate-screensaver-preferences"])
        found = e2elib.wait_until(lambda: saver_under(prefs.pid), 15, 0.2)
        if not checks.check(found is not None, "mate-screensaver-preferences lists Strolla2 and runs it"):
            return
        pid, argv, window = found
        checks.check(argv[1:] == ["/s"] and window is not None,
                     "as its desktop entry says, in the preview window it gives (%s, %s)" % (argv, window))
        box = e2elib.wait_until(lambda: text_in_saver_window(x, prefs.pid), 10, 0.2)
        checks.check(box is not None, "the text is drawn in the preview (%s)" % (box,))
        keep(shots, x, "mate-screensaver-preferences.png")
    finally:
        session.close()


def case_mate_activate(checks, x, shots):
    session = Session(x, MATE_SETTINGS)
    try:
        daemon = session.start(["mate-screensaver", "--no-daemon"])
        e2elib.wait_until(lambda: session.run(["mate-screensaver-command", "--query"]).returncode == 0, 15, 0.2)
        checks.check(session.run(["mate-screensaver-command", "--activate"]).returncode == 0, "activated")
        found = e2elib.wait_until(lambda: saver_under(daemon.pid), 15, 0.2)
        if not checks.check(found is not None, "mate-screensaver runs Strolla2 when it activates"):
            return
        pid, argv, window = found
        geometry = window_geometry(x, window) if window else None
        checks.check(geometry == (0, 0, x.width, x.height),
                     "in the saver window it gives, over the whole screen (%s: %s)" % (window, geometry))
        box = e2elib.wait_until(lambda: text_in(x.screenshot()), 10, 0.2)
        checks.check(box is not None, "the text is on the screen (%s)" % (box,))
        keep(shots, x, "mate-screensaver-active.png")
        session.run(["mate-screensaver-command", "--deactivate"])
        checks.check(e2elib.wait_until(lambda: ended(pid), 10, 0.2), "deactivating ends it")
        uncovered = e2elib.wait_until(lambda: black_share(x.screenshot()) < 0.85, 10, 0.2)
        keep(shots, x, "mate-screensaver-after.png")
        checks.check(uncovered, "and uncovers the screen")
    finally:
        session.close()


# Only Strolla2 in xscreensaver's list, the one it runs.
XSCREENSAVER_SETTINGS = """mode: one
selected: 0
programs: \\
  "Strolla2"  strolla2 /s \\n\\
"""


def xscreensaver_session(x):
    session = Session(x)
    path = os.path.join(session.home, ".xscreensaver")
    with open(path, "w") as f:
        f.write(XSCREENSAVER_SETTINGS)
    os.chown(path, session.uid, session.gid)
    daemon = session.start(["xscreensaver", "--no-splash"])
    e2elib.wait_until(lambda: session.run(["xscreensaver-command", "-time"]).returncode == 0, 15, 0.2)
    return session, daemon


def case_xscreensaver_settings(checks, x, shots):
    session, _ = xscreensaver_session(x)
    try:
        settings = session.start(["xscreensaver-settings"])
        found = e2elib.wait_until(lambda: saver_under(settings.pid), 15, 0.2)
        if not checks.check(found is not None, "xscreensaver-settings runs Strolla2 in its preview"):
            return
        pid, argv, window = found
        checks.check(argv[1:3] == ["/s", "--window-id"] and len(argv) == 4,
                     "with its own arguments after the switch (%s)" % argv)
        box = e2elib.wait_until(lambda: text_in_saver_window(x, settings.pid), 10, 0.2)
        checks.check(box is not None, "the saver, not its set-up, is drawn in the preview (%s)" % (box,))
        keep(shots, x, "xscreensaver-settings.png")
    finally:
        session.close()


def case_xscreensaver_activate(checks, x, shots):
    session, daemon = xscreensaver_session(x)
    try:
        checks.check(session.run(["xscreensaver-command", "-activate"]).returncode == 0, "activated")
        found = e2elib.wait_until(lambda: saver_under(daemon.pid), 15, 0.2)
        if not checks.check(found is not None, "xscreensaver runs Strolla2 when it activates"):
            return
        pid = found[0]
        box = e2elib.wait_until(lambda: text_in(x.screenshot()), 10, 0.2)
        checks.check(box is not None, "the text is on the screen (%s)" % (box,))
        keep(shots, x, "xscreensaver-active.png")
        session.run(["xscreensaver-command", "-deactivate"])
        checks.check(e2elib.wait_until(lambda: ended(pid), 10, 0.2), "deactivating ends it")
    finally:
        session.close()


CASES = {"mate_preferences": case_mate_preferences, "mate_activate": case_mate_activate,
         "xscreensaver_settings": case_xscreensaver_settings, "xscreensaver_activate": case_xscreensaver_activate}


def main(argv):
    if len(argv) < 3 or argv[0] not in CASES or argv[1] not in ("--build", "--deb"):
        print(__doc__, file=sys.stderr)
        return 2
    case, how, what = argv[0], argv[1], os.path.realpath(argv[2])
    shots = os.path.realpath(argv[argv.index("--shots") + 1]) if "--shots" in argv else None
    needs = {"mate": ("mate-screensaver", "dbus-daemon", "xwininfo", "import"),
             "xscreensaver": ("xscreensaver", "dbus-daemon", "import")}[case.split("_")[0]]
    e2elib.require_tools(*needs)
    if not e2elib.enter_throwaway_root(keep=[what if how == "--build" else os.path.dirname(what), HERE] +
                                       ([shots] if shots else [])):
        print("SKIP: the desktops' savers read only installed files, and a throwaway root to install into needs root")
        return e2elib.SKIP
    checks = e2elib.Checks()
    if not checks.check(install(how, what), "installed"):
        return checks.status()
    with e2elib.Xvfb(1024, 768) as x:
        CASES[case](checks, x, shots)
    return checks.status()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

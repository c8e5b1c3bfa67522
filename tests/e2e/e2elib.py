"""Shared pieces of the end-to-end tests: a private Xvfb, screenshots, xdotool.

Each test starts its own X server (Xvfb picks a free display number itself),
so tests need no display from the environment and can run in parallel.
Standard library only.
"""

import os
import shutil
import subprocess
import sys
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests


def require_tools(*tools):
    missing = [t for t in ("Xvfb", "xdpyinfo") + tools if shutil.which(t) is None]
    if missing:
        print("SKIP: not installed: %s (scripts/deps.sh --tests installs them)" % " ".join(missing))
        sys.exit(SKIP)


def start_server(argv, env=None, what="Xvfb"):
    """Starts an X server that picks its own display number (-displayfd);
    returns the process and the display once the server answers."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(argv[:1] + ["-displayfd", str(write_end)] + argv[1:], pass_fds=(write_end,),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                raise RuntimeError("%s did not start" % what)
            number += chunk
    display = ":" + number.decode().strip()
    deadline = time.monotonic() + 10
    while subprocess.call(["xdpyinfo", "-display", display],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) != 0:
        if time.monotonic() > deadline:
            raise RuntimeError("%s on %s does not answer" % (what, display))
        time.sleep(0.05)
    return process, display


def stop_server(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Xvfb:
    """An X server of its own for one test; a context manager."""

    def __init__(self, width=800, height=600, dpi=None):
        self.width = width
        self.height = height
        self.dpi = dpi
        self.process = None
        self.display = None

    def __enter__(self):
        # -retro: the patterned root of old; black then shows that a window covers it.
        argv = ["Xvfb", "-screen", "0", "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp", "-retro"]
        if self.dpi:
            argv += ["-dpi", str(self.dpi)]
        self.process, self.display = start_server(argv)
        return self

    def __exit__(self, *exc):
        stop_server(self.process)

    def env(self, **extra):
        """The environment for a program on this server and no other display."""
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "XSCREENSAVER_WINDOW", "STROLLA2_HOST"):
            env.pop(name, None)
        env["DISPLAY"] = self.display
        env["SDL_VIDEODRIVER"] = "x11"
        env.update(extra)
        return env

    def xdotool(self, *args):
        subprocess.check_call(["xdotool"] + [str(a) for a in args], env=self.env())

    def screenshot(self, window="root"):
        """The window's pixels as an Image (a real screenshot through the X server)."""
        data = subprocess.check_output(["import", "-window", str(window), "-depth", "8", "ppm:-"], env=self.env())
        return Image.from_ppm(data)


class Xephyr(Xvfb):
    """Monitors side by side, as a desktop of several monitors has them: a
    nested X server whose heads Xinerama joins into one screen, shown on an
    Xvfb of its own. `heads` are (x, y, width, height). With `room`, one
    screen that RandR may resize (xrandr), up to room = (width, height)."""

    def __init__(self, heads, room=None):
        super().__init__(max(x + w for x, y, w, h in heads), max(y + h for x, y, w, h in heads))
        self.heads = heads
        self.room = room
        self.outer = None

    def __enter__(self):
        self.outer = Xvfb(*(self.room or (self.width, self.height))).__enter__()
        argv = ["Xephyr", "-retro", "-resizeable" if self.room else "+xinerama", "-nolisten", "tcp",
                # Otherwise the server starts afresh (pointer in the middle)
                # each time its last client leaves, as xdotool does.
                "-noreset"]
        for x, y, w, h in self.heads:
            argv += ["-screen", "%dx%d+%d+%d" % (w, h, x, y)]
        try:
            self.process, self.display = start_server(argv, self.outer.env(), "Xephyr")
        except Exception:
            self.outer.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        stop_server(self.process)
        self.outer.__exit__()

    def resize(self, width, height):
        """Gives the screen a mode of that size, as a monitor plugged in or
        a resolution chosen would (the root and the monitor grow)."""
        name = "%dx%d" % (width, height)
        timing = ["60", str(width), str(width + 8), str(width + 16), str(width + 24),
                  str(height), str(height + 1), str(height + 2), str(height + 3)]
        for argv in (["--newmode", name] + timing, ["--addmode", "default", name], ["--output", "default", "--mode", name]):
            subprocess.check_call(["xrandr"] + argv, env=self.env(), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.width, self.height = width, height


class Weston:
    """A Wayland compositor for one test, nested in `x` (weston's X11 back-end,
    drawing with pixman into one X window as large as the X screen), so that
    screenshots and xdotool work through the X server. A context manager.
    (Weston's headless back-end has no seat, which SDL does not survive.)
    With `outputs`, that many outputs side by side, each an X window of an
    equal part of the screen's width."""

    def __init__(self, x, outputs=1):
        self.x = x
        self.outputs = outputs
        self.process = None
        self.runtime = None
        self.socket = "strolla2-e2e-%d" % os.getpid()

    def __enter__(self):
        import tempfile
        self.runtime = tempfile.mkdtemp(prefix="e2e-wayland-")
        os.chmod(self.runtime, 0o700)
        self.log = os.path.join(self.runtime, "weston.log")
        self.process = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config",
             "--width=%d" % (self.x.width // self.outputs), "--height=%d" % self.x.height,
             "--output-count=%d" % self.outputs, "--socket=" + self.socket, "--log=" + self.log],
            env=self.x.env(XDG_RUNTIME_DIR=self.runtime), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def ready():
            # The socket is there and the desktop shell has drawn its panel.
            if self.process.poll() is not None:
                raise RuntimeError("weston ended (%s)" % self.log)
            if not os.path.exists(os.path.join(self.runtime, self.socket)):
                return False
            if not self._place_outputs():
                return False
            try:
                shot = self.x.screenshot()
            except subprocess.CalledProcessError:
                return False
            width = self.x.width // self.outputs
            return all(shot.pixel(i * width + width // 2, self.x.height // 2) not in (0, 0xFFFFFF)
                       for i in range(self.outputs))

        if not wait_until(ready, 15, 0.1):
            self.__exit__()
            raise RuntimeError("weston did not come up (%s)" % self.log)
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def _place_outputs(self):
        """Weston opens every output's window at the top left: they go side by side."""
        if self.outputs == 1:
            return True
        width = self.x.width // self.outputs
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.x.env(), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout
        for i in range(self.outputs):
            ids = [line.split()[0] for line in tree.splitlines() if '"Weston Compositor - screen%d"' % i in line]
            if not ids:
                return False
            self.x.xdotool("windowmove", ids[0], i * width, 0)
        return True

    def kill(self):
        """The compositor dies at once, as in a crash."""
        self.process.kill()
        self.process.wait()

    def env(self, **extra):
        """The environment for a Wayland client of this compositor and no other display."""
        env = self.x.env(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket, SDL_VIDEODRIVER="wayland")
        env.pop("DISPLAY", None)
        env.update(extra)
        return env


class Image:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    @staticmethod
    def from_ppm(data):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        pos += 1
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("not an 8-bit P6 picture")
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, data[pos:pos + width * height * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        r, g, b = self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]
        return (r << 16) | (g << 8) | b

    def count(self, colour, step=1):
        """How many pixels (of every step-th row and column) have `colour`."""
        n = 0
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                if self.pixel(x, y) == colour:
                    n += 1
        return n

    def bounding_box(self, predicate, step=2):
        """The box of the pixels for which predicate(pixel) holds, or None."""
        box = None
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                if predicate(self.pixel(x, y)):
                    if box is None:
                        box = [x, y, x, y]
                    else:
                        box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
        return box


def wait_until(condition, timeout=10.0, step=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            return value
        time.sleep(step)


class LineReader:
    """Collects a child's output lines without blocking the test."""

    def __init__(self, stream):
        import threading
        self.lines = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._run, args=(stream,), daemon=True)
        self._thread.start()

    def _run(self, stream):
        for raw in stream:
            line = raw.decode(errors="replace").rstrip("\n")
            sys.stdout.write("  | %s\n" % line)
            sys.stdout.flush()
            with self._lock:
                self.lines.append(line)

    def find(self, prefix):
        with self._lock:
            for line in self.lines:
                if line.startswith(prefix):
                    return line
        return None

    def wait_for(self, prefix, timeout=10.0):
        return wait_until(lambda: self.find(prefix), timeout)


class Checks:
    """Named checks; the script's exit status is 1 when any failed."""

    def __init__(self):
        self.failed = 0

    def check(self, ok, what):
        print("%s: %s" % ("ok" if ok else "FAILED", what))
        sys.stdout.flush()
        if not ok:
            self.failed += 1
        return ok

    def status(self):
        return 1 if self.failed else 0


def enter_throwaway_root(keep=()):
    """Turns this process's view of the machine into a throwaway copy of it:
    the whole root file system under an overlay whose changes go to memory
    and end with the process (a mount namespace of its own), so that a test
    may install packages, add users and write to /usr without touching the
    machine. `keep` are directories (the source and build trees) seen as
    they are, not copied. Needs root; returns False (and says why) where the
    copy cannot be made. Call it before any thread or child is started."""
    import ctypes
    if os.geteuid() != 0:
        print("no throwaway root: it needs root")
        return False
    libc = ctypes.CDLL(None, use_errno=True)
    clone_newns = 0x00020000
    if libc.unshare(clone_newns) != 0:
        print("no throwaway root: unshare: %s" % os.strerror(ctypes.get_errno()))
        return False

    def mount(*args):
        return subprocess.call(["mount"] + list(args), stderr=subprocess.DEVNULL) == 0

    # /mnt exists on every Debian system; the memory file system on it is
    # seen by this process alone.
    base = "/mnt"
    if not (mount("--make-rprivate", "/") and mount("-t", "tmpfs", "-o", "mode=0755", "throwaway", base)):
        print("no throwaway root: cannot mount here")
        return False
    for name in ("upper", "work", "root"):
        os.mkdir(os.path.join(base, name))
    root = os.path.join(base, "root")
    if not mount("-t", "overlay", "overlay", "-o",
                 "lowerdir=/,upperdir=%s/upper,workdir=%s/work" % (base, base), root):
        print("no throwaway root: the kernel refuses an overlay of /")
        return False
    # What the system keeps in other file systems (and the X servers'
    # sockets in /tmp) stays the machine's own.
    for path in ["/proc", "/sys", "/dev", "/run", "/tmp"] + [os.path.realpath(p) for p in keep]:
        if os.path.isdir(path):
            target = root + path
            os.makedirs(target, exist_ok=True)
            if not mount("--rbind", path, target):
                print("no throwaway root: cannot bind %s" % path)
                return False
    os.chroot(root)
    os.chdir("/")
    return True


def make_user(name="strolla2-e2e"):
    """An ordinary user for programs that refuse to run as root (inside a
    throwaway root, where adding one changes nothing on the machine).
    Returns (uid, gid, home)."""
    import pwd
    try:
        entry = pwd.getpwnam(name)
    except KeyError:
        subprocess.check_call(["useradd", "--create-home", "--shell", "/bin/sh", name])
        entry = pwd.getpwnam(name)
    return entry.pw_uid, entry.pw_gid, entry.pw_dir


def as_user(uid, gid):
    """A preexec_fn that runs a child as that user."""
    def switch():
        os.setgroups([gid])
        os.setgid(gid)
        os.setuid(uid)
    return switch

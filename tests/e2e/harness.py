"""End-to-end harness: runs Oculane.exe under Wine on a virtual X display and drives it.

A test file is a plain script of functions named test_*; it ends with ``harness.main()``.
The runner starts one virtual display and one Wine prefix for the whole file (or uses the
ones it is given) and hands each test a fresh ``Session``: a scratch folder with its own
copy of the executable (so its kel.ini is the test's own), and everything the test starts,
which the session ends again when the test is over, passed or failed.

Environment, as the runner finds it:
- DISPLAY unset, or OCULANE_E2E_OWN_DISPLAY=1: the runner starts its own Xvfb
  (1024x768x24) on a free display number and stops it at the end. CTest always asks for
  this, so every test file gets a display of its own.
- WINEPREFIX unset: the runner creates a fresh prefix, boots it with a persistent server
  and deletes it at the end. scripts/test.sh shares one prefix between all test files;
  then the runner only ever ends the processes it started itself.

How the desktop is set up, and why:
- There is no window manager, so Wine is told to manage no window itself (X11 Driver
  "Managed" = N); otherwise it waits a second for a window manager at every show and hide.
- The test picture is the background of a window of ours beneath all others: the X server
  restores it at once wherever the loupe uncovers it, and it takes no input.
- Under X only keys that reach a Wine window pass Wine's keyboard hooks, so a global hot
  key is typed with the keyboard focus on another Wine program's window (see hotkey()).
- Tray icons appear in the "Wine System Tray" window of the prefix's desktop process, on
  the display that process was started on; the runner waits for one left from another
  display to end before the first program starts.

Run one file by hand, for example:
    python3 tests/e2e/test_rendering.py --exe build/win64/src/Oculane.exe
    python3 tests/e2e/test_rendering.py -k enlarged     # only tests whose name has it
Screenshots and program output of failed tests go to --results (default
build/e2e-results/<file>).
"""

import argparse
import ctypes
import ctypes.util
import inspect
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
DEFAULT_EXE = REPO / "build" / "win64" / "src" / "Oculane.exe"
SCREEN_SIZE = (1024, 768)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# The settings file's keys in file order, with the program's defaults.
SETTINGS_DEFAULTS = {
    "Language_id": 0, "Length": 200, "Width": 200, "Loupe_Form": 1, "Loupe_Zoom": 2.0,
    "AutoStart": 1, "HideKey": 72, "ShowKey": 77, "Opacity": 255, "AntiAlias": 2,
}


# ---------------------------------------------------------------------------------------
# Waiting


def poll(predicate, timeout=10.0, what="the condition", interval=0.05):
    """Calls predicate until it returns something truthy and returns that; fails with
    `what` when the deadline passes. The last exception or value is quoted in the failure."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = predicate()
            if value:
                return value
            last = f"last result: {value!r}"
        except AssertionError as e:
            last = f"last check: {e}"
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what} ({last})")
        time.sleep(interval)


def stays(predicate, duration, what, interval=0.1):
    """Fails as soon as predicate turns false within `duration` seconds: for things that
    must not happen, watched for a while since there is no event to wait for."""
    deadline = time.monotonic() + duration
    while True:
        value = predicate()
        if not value:
            raise AssertionError(f"{what} did not hold (result: {value!r})")
        if time.monotonic() >= deadline:
            return value
        time.sleep(interval)


# ---------------------------------------------------------------------------------------
# Pictures


class Image:
    """An RGB raster, 8 bits per channel, rows top-down without padding."""

    def __init__(self, width, height, data=None):
        self.width, self.height = width, height
        self.data = bytearray(data) if data is not None else bytearray(width * height * 3)
        assert len(self.data) == width * height * 3, "pixel data does not fit the size"

    def pixel(self, x, y):
        o = (y * self.width + x) * 3
        return tuple(self.data[o:o + 3])

    def set_pixel(self, x, y, rgb):
        o = (y * self.width + x) * 3
        self.data[o:o + 3] = bytes(rgb)

    def crop(self, x, y, w, h):
        out = Image(w, h)
        for row in range(h):
            o = ((y + row) * self.width + x) * 3
            out.data[row * w * 3:(row + 1) * w * 3] = self.data[o:o + w * 3]
        return out

    def copy(self):
        return Image(self.width, self.height, self.data)

    @classmethod
    def from_ppm(cls, blob):
        # P6 header: magic, width, height, maxval, each followed by one white-space byte.
        fields, pos = [], 0
        while len(fields) < 4:
            while blob[pos:pos + 1].isspace():
                pos += 1
            if blob[pos:pos + 1] == b"#":
                pos = blob.index(b"\n", pos) + 1
                continue
            end = pos
            while not blob[end:end + 1].isspace():
                end += 1
            fields.append(blob[pos:end])
            pos = end
        pos += 1
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"not an 8-bit P6 picture: {fields}")
        w, h = int(fields[1]), int(fields[2])
        return cls(w, h, blob[pos:pos + w * h * 3])

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(self.data[r * self.width * 3:(r + 1) * self.width * 3])
                       for r in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                               + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        return Path(path)


def make_picture(width=SCREEN_SIZE[0], height=SCREEN_SIZE[1]):
    """A test picture in which every pixel of any 254 x 254 area differs: red counts x,
    green counts y and blue is a hash of both, so a magnified or shifted view shows up
    pixel for pixel. No channel is ever 0 or 255, so black and white drawn by the program
    are always told apart from the picture."""
    img = Image(width, height)
    d = img.data
    for y in range(height):
        g = 1 + y % 254
        o = y * width * 3
        for x in range(width):
            h = ((x * 73856093) ^ (y * 19349663)) & 0xFFFFFFFF
            h = (h * 2654435761) & 0xFFFFFFFF
            d[o] = 1 + x % 254
            d[o + 1] = g
            d[o + 2] = 1 + (h >> 13) % 254
            o += 3
    return img


_standard_picture = None


def standard_picture():
    """The screen-sized test picture, made once per run."""
    global _standard_picture
    if _standard_picture is None:
        _standard_picture = make_picture()
    return _standard_picture


def loupe_rect(centre, size):
    """Where a loupe of `size` centred on the mouse at `centre` stands: (x, y, w, h), the
    top-left corner truncated toward zero like the program does."""
    (cx, cy), (w, h) = centre, size
    return (int(cx - w * 0.5), int(cy - h * 0.5), w, h)


def compare(actual, expected, ignore=None, limit=8):
    """Pixel differences between two images of one size: (count, first few as text)."""
    assert (actual.width, actual.height) == (expected.width, expected.height)
    count, samples = 0, []
    a, e, w = actual.data, expected.data, actual.width
    if a == e:
        return 0, []
    for y in range(actual.height):
        ra, re_ = a[y * w * 3:(y + 1) * w * 3], e[y * w * 3:(y + 1) * w * 3]
        if ra == re_:
            continue
        for x in range(w):
            if ra[x * 3:x * 3 + 3] != re_[x * 3:x * 3 + 3] and not (ignore and ignore(x, y)):
                count += 1
                if len(samples) < limit:
                    samples.append(f"({x},{y}) is {tuple(ra[x * 3:x * 3 + 3])}, "
                                   f"expected {tuple(re_[x * 3:x * 3 + 3])}")
    return count, samples


# ---------------------------------------------------------------------------------------
# Processes


def _die_with_parent():
    # A test killed by CTest's timeout takes its display and programs with it.
    try:
        ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except Exception:
        pass


def _process_start_time(pid):
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[19])


def _environ_of(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            items = f.read().split(b"\0")
    except OSError:
        return None
    return dict(i.decode(errors="replace").split("=", 1) for i in items if b"=" in i)


def _cmdline_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


class Xvfb:
    """A virtual X display of our own on a free display number, with backing store so
    that what a window uncovers is restored by the server at once."""

    def __init__(self, size=SCREEN_SIZE, log_dir=None):
        log_dir = Path(log_dir or tempfile.gettempdir())
        log_dir.mkdir(parents=True, exist_ok=True)
        read_fd, write_fd = os.pipe()
        log = open(log_dir / "xvfb.log", "wb")
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{size[0]}x{size[1]}x24",
             "+bs", "-nolisten", "tcp", "-noreset"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log, pass_fds=(write_fd,),
            preexec_fn=_die_with_parent)
        log.close()
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as f:  # Xvfb writes the number once it accepts clients
            number = f.readline().strip()
        if not number:
            self.proc.kill()
            raise RuntimeError("Xvfb did not start (see xvfb.log)")
        self.name = f":{number.decode()}"
        self.started = time.time()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Prefix:
    """The Wine prefix: the one given in WINEPREFIX, or a fresh one owned by us."""

    def __init__(self, display):
        self.owned = not os.environ.get("WINEPREFIX")
        self.path = os.environ.get("WINEPREFIX") or tempfile.mkdtemp(prefix="oculane-e2e-wine.")
        self.env = dict(os.environ, WINEPREFIX=self.path, DISPLAY=display, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree=;mshtml=")
        if self.owned:
            # A persistent server, which puts itself in the background once it accepts
            # clients; and Wine's services, which inherit the output of the process that
            # boots the prefix, get /dev/null, never a pipe that someone waits on.
            quiet = dict(env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
            subprocess.run(["setsid", "wineserver", "-p"], check=True, **quiet)
            subprocess.run(["wineboot", "-i"], timeout=300, check=False, **quiet)
            self.reg_add(r"HKCU\Software\Wine\WineDbg", "ShowCrashDialog", "REG_DWORD", "0")
        # Without a window manager Wine waits a second for one at every show and hide of a
        # window it would leave to the window manager; unmanaged windows avoid that.
        self.reg_add(r"HKCU\Software\Wine\X11 Driver", "Managed", "REG_SZ", "N")

    def run(self, args, timeout=60):
        """Runs a short Wine command to its end; returns its output as text."""
        with tempfile.TemporaryFile() as out:
            subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                           stderr=subprocess.STDOUT, timeout=timeout, check=False)
            out.seek(0)
            return out.read().decode(errors="replace")

    def reg_add(self, key, value, kind, data):
        self.run(["wine", "reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f"])

    def reg_query(self, key, value):
        """The data of a registry value as text, or None when it does not exist."""
        out = self.run(["wine", "reg", "query", key, "/v", value])
        for line in out.splitlines():
            parts = line.split(None, 2)
            if len(parts) >= 2 and parts[0].lower() == value.lower() and parts[1].startswith("REG_"):
                return parts[2] if len(parts) == 3 else ""
        return None

    def processes(self, image):
        """This prefix's running programs whose command line names `image` (any case):
        {pid: command line}. Wine shows a program's Windows command line there."""
        found = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                cmdline = _cmdline_of(entry)
                if image.lower() in cmdline.lower():
                    env = _environ_of(entry)
                    if env and env.get("WINEPREFIX") == self.path:
                        found[int(entry)] = cmdline
        return found

    def desktop_processes(self):
        """pids of this prefix's desktop processes (explorer.exe /desktop)."""
        return list(self.processes("explorer.exe"))

    def wait_for_foreign_desktop(self, since):
        """Tray icons go to the desktop process, which draws them on the display it was
        started on. One left from another display, or from an earlier server on our display
        number (the boot's, the last test file's), ends a moment after its last program:
        wait for that, so that ours starts on our display."""
        display = self.env["DISPLAY"]
        ticks = os.sysconf("SC_CLK_TCK")
        boot = time.time() - float(Path("/proc/uptime").read_text().split()[0])

        def foreign(pid):
            env = _environ_of(pid) or {}
            try:
                started = boot + _process_start_time(pid) / ticks
            except OSError:
                return False
            return env.get("DISPLAY") != display or started < since - 0.5
        poll(lambda: not [p for p in self.desktop_processes() if foreign(p)], 30,
             "the desktop process of another display to end")

    def close(self):
        if self.owned:
            subprocess.run(["wineserver", "-k"], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.rmtree(self.path, ignore_errors=True)


def windows_path(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class WineProcess:
    """A Windows program we started. `wine` execs the program in place, so the pid is the
    program's own and its exit status is the program's exit code."""

    def __init__(self, prefix, args, log_path, env=None):
        self.args, self.log_path = args, Path(log_path)
        with open(log_path, "wb") as log:
            self.proc = subprocess.Popen(["wine", *args], env=dict(prefix.env, **(env or {})),
                                         stdin=subprocess.DEVNULL,
                                         stdout=log, stderr=subprocess.STDOUT,
                                         preexec_fn=_die_with_parent)
        self.pid = self.proc.pid

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
        """Waits for the program to end and returns its exit code."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.args[0]} still runs {timeout:g} s after it was told "
                                 "to end") from None

    def output(self):
        try:
            return self.log_path.read_text(errors="replace")
        except OSError:
            return ""

    def cpu_seconds(self):
        """The user and system CPU time the program has used so far, all its threads."""
        name = Path(str(self.args[0]).replace("\\", "/")).name.lower()
        assert name in _cmdline_of(self.pid).replace("\\", "/").lower(), \
            f"process {self.pid} is not {name}: {_cmdline_of(self.pid)!r}"
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


# ---------------------------------------------------------------------------------------
# The X display: pictures, screenshots, input, windows


class _Xlib:
    """The few Xlib calls that no command-line tool offers, through ctypes."""

    class SetWindowAttributes(ctypes.Structure):
        _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                    ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                    ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                    ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                    ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                    ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                    ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                    ("cursor", ctypes.c_ulong)]

    def __init__(self, display):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        vp, ul, ui, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_int
        sigs = {
            "XOpenDisplay": (vp, [ctypes.c_char_p]),
            "XCloseDisplay": (i, [vp]),
            "XDefaultScreen": (i, [vp]),
            "XRootWindow": (ul, [vp, i]),
            "XDefaultVisual": (vp, [vp, i]),
            "XDefaultDepth": (i, [vp, i]),
            "XCreatePixmap": (ul, [vp, ul, ui, ui, ui]),
            "XFreePixmap": (i, [vp, ul]),
            "XCreateGC": (vp, [vp, ul, ul, vp]),
            "XFreeGC": (i, [vp, vp]),
            "XCreateImage": (vp, [vp, vp, ui, i, i, ctypes.c_char_p, ui, ui, i, i]),
            "XPutImage": (i, [vp, ul, vp, vp, i, i, i, i, ui, ui]),
            "XCreateWindow": (ul, [vp, ul, i, i, ui, ui, ui, i, ui, vp, ul,
                                   ctypes.POINTER(self.SetWindowAttributes)]),
            "XStoreName": (i, [vp, ul, ctypes.c_char_p]),
            "XMapWindow": (i, [vp, ul]),
            "XLowerWindow": (i, [vp, ul]),
            "XDestroyWindow": (i, [vp, ul]),
            "XSetInputFocus": (i, [vp, ul, i, ul]),
            "XSync": (i, [vp, i]),
        }
        for name, (res, args) in sigs.items():
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = res, args
        self.x = lib
        self.dpy = lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open X display {display}")
        self.screen = lib.XDefaultScreen(self.dpy)
        self.root = lib.XRootWindow(self.dpy, self.screen)

    def picture_window(self, image, name):
        """Maps a window at (0, 0) whose background is the picture. The server itself paints
        what gets uncovered, so the picture is back at once whenever the loupe hides; and
        as the window takes no input, clicks and keys the tests send never act on it."""
        x, dpy = self.x, self.dpy
        bgrx = bytearray(image.width * image.height * 4)
        bgrx[0::4], bgrx[1::4], bgrx[2::4] = image.data[2::3], image.data[1::3], image.data[0::3]
        depth = x.XDefaultDepth(dpy, self.screen)
        pixmap = x.XCreatePixmap(dpy, self.root, image.width, image.height, depth)
        gc = x.XCreateGC(dpy, pixmap, 0, None)
        buf = ctypes.create_string_buffer(bytes(bgrx), len(bgrx))
        # The XImage record is left to the process's end: freeing it would free our buffer.
        ximage = x.XCreateImage(dpy, x.XDefaultVisual(dpy, self.screen), depth, 2, 0, buf,
                                image.width, image.height, 32, image.width * 4)
        x.XPutImage(dpy, pixmap, gc, ximage, 0, 0, 0, 0, image.width, image.height)
        x.XFreeGC(dpy, gc)
        attrs = self.SetWindowAttributes(background_pixmap=pixmap, override_redirect=1)
        window = x.XCreateWindow(dpy, self.root, 0, 0, image.width, image.height, 0, 0, 1, None,
                                 (1 << 0) | (1 << 9), ctypes.byref(attrs))  # back pixmap, override
        x.XStoreName(dpy, window, name.encode())
        x.XMapWindow(dpy, window)
        x.XLowerWindow(dpy, window)  # beneath every Wine window, the tray among them
        x.XSync(dpy, 0)
        return window, pixmap

    def destroy_window(self, window, pixmap):
        self.x.XDestroyWindow(self.dpy, window)
        self.x.XFreePixmap(self.dpy, pixmap)
        self.x.XSync(self.dpy, 0)

    class CursorImage(ctypes.Structure):
        _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                    ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                    ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                    ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                    ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

    def cursor(self):
        """The pointer's cursor as the X server shows it: ((hot x, hot y), (width, height),
        its ARGB pixels)."""
        if not hasattr(self, "xfixes"):
            lib = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
            i, vp = ctypes.c_int, ctypes.c_void_p
            lib.XFixesQueryVersion.restype = i
            lib.XFixesQueryVersion.argtypes = [vp, ctypes.POINTER(i), ctypes.POINTER(i)]
            lib.XFixesGetCursorImage.restype = ctypes.POINTER(self.CursorImage)
            lib.XFixesGetCursorImage.argtypes = [vp]
            self.x.XFree.argtypes = [vp]
            major, minor = i(4), i(0)
            lib.XFixesQueryVersion(self.dpy, ctypes.byref(major), ctypes.byref(minor))
            self.xfixes = lib
        image = self.xfixes.XFixesGetCursorImage(self.dpy)
        if not image:
            return None
        c = image.contents
        pixels = tuple(c.pixels[k] & 0xFFFFFFFF for k in range(c.width * c.height))
        result = ((c.xhot, c.yhot), (c.width, c.height), pixels)
        self.x.XFree(image)
        return result

    def focus_pointer_root(self):
        self.x.XSetInputFocus(self.dpy, 1, 1, 0)  # PointerRoot, RevertToPointerRoot, now
        self.x.XSync(self.dpy, 0)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


class Window:
    """A top-level X window as xwininfo reports it."""

    def __init__(self, wid, name, wm_class, x, y, width, height):
        self.id, self.name, self.wm_class = wid, name, wm_class
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def rect(self):
        return (self.x, self.y, self.width, self.height)

    def __repr__(self):
        return f"<window {self.id} {self.name!r} {self.wm_class} {self.width}x{self.height}+{self.x}+{self.y}>"


class Desktop:
    """The X display the tests run on, with the prefix and the test picture."""

    PICTURE_NAME = "oculane-e2e-picture"

    def __init__(self, results_dir):
        own = not os.environ.get("DISPLAY") or os.environ.get("OCULANE_E2E_OWN_DISPLAY") == "1"
        self.xvfb = Xvfb(log_dir=results_dir) if own else None
        self.name = self.xvfb.name if own else os.environ["DISPLAY"]
        self.started = self.xvfb.started if own else 0.0  # on a given display any desktop is ours
        self.env = dict(os.environ, DISPLAY=self.name)
        self.xlib = _Xlib(self.name)
        self._picture = None
        try:
            self.prefix = Prefix(self.name)
            self.prefix.wait_for_foreign_desktop(self.started)
        except BaseException:
            self.close()
            raise

    def close(self):
        self.hide_picture()
        self.xlib.close()
        if getattr(self, "prefix", None):
            self.prefix.close()
        if self.xvfb:
            self.xvfb.stop()

    # Commands -------------------------------------------------------------------------

    def tool(self, *args, timeout=10):
        return subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout, check=False).stdout.decode(errors="replace")

    # The picture --------------------------------------------------------------------------

    def show_picture(self, image):
        """Covers the screen with the picture, beneath all other windows, and waits until
        it is on screen."""
        self.hide_picture()
        self._picture = self.xlib.picture_window(image, self.PICTURE_NAME)

        def shown():
            shot = self.screenshot()
            # Rows well clear of the tray window at the top left.
            for y in (100, 383, 767):
                for x in range(0, image.width, 37):
                    if shot.pixel(x, y) != image.pixel(x, y):
                        return False
            return True
        poll(shown, 10, "the test picture to be on screen")

    def hide_picture(self):
        if self._picture:
            self.xlib.destroy_window(*self._picture)
            self._picture = None

    # Screen ----------------------------------------------------------------------------

    def screenshot(self):
        blob = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=20, check=True).stdout
        return Image.from_ppm(blob)

    # Mouse and keyboard -------------------------------------------------------------------

    def mouse_move(self, x, y):
        self.tool("xdotool", "mousemove", str(x), str(y))

    def mouse_position(self):
        out = dict(line.split("=", 1) for line in
                   self.tool("xdotool", "getmouselocation", "--shell").split())
        return int(out["X"]), int(out["Y"])

    def cursor_hot_spot(self):
        """The hot spot of the cursor the X server shows at the pointer now."""
        return self.xlib.cursor()[0]

    def mouse_down(self, button=1):
        self.tool("xdotool", "mousedown", str(button))

    def mouse_up(self, button=1):
        self.tool("xdotool", "mouseup", str(button))

    def click(self, x, y, button=1):
        self.mouse_move(x, y)
        self.mouse_down(button)
        time.sleep(0.05)  # a press and release in one instant can be taken for none
        self.mouse_up(button)

    def key(self, *keys):
        """xdotool key names, one chord each: "h", "Escape", "alt+m". Keys go where the X
        focus sends them: by default to the window under the mouse pointer."""
        self.tool("xdotool", "key", "--delay", "60", *keys)

    def type_text(self, text):
        self.tool("xdotool", "type", "--delay", "60", text)

    def focus_window(self, window):
        """Gives the X keyboard focus to a window, whatever lies under the pointer."""
        self.tool("xdotool", "windowfocus", "--sync", window.id)

    def focus_pointer(self):
        """Back to the default: keys go to the window under the mouse pointer."""
        self.xlib.focus_pointer_root()

    def release_everything(self):
        # A failed test may leave a button or a modifier held down for the next one.
        self.tool("xdotool", "mouseup", "1")
        self.tool("xdotool", "keyup", "Alt_L", "Shift_L", "Control_L")
        self.focus_pointer()

    # Windows ----------------------------------------------------------------------------

    def windows(self):
        """The top-level windows, in the order xwininfo lists them."""
        found = []
        pattern = re.compile(r'^\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+'
                             r'(\d+)x(\d+)\+(-?\d+)\+(-?\d+)')
        for line in self.tool("xwininfo", "-root", "-children").splitlines():
            m = pattern.match(line)
            if m:
                wid, name, wm_class, w, h, x, y = m.groups()
                wm_class = tuple(re.findall(r'"([^"]*)"', wm_class))
                found.append(Window(wid, name, wm_class, int(x), int(y), int(w), int(h)))
        return found

    def viewable(self, window):
        return "IsViewable" in self.tool("xwininfo", "-id", window.id)

    def find_windows(self, wm_class=None, name=..., viewable=True, min_size=2):
        """Top-level windows by class (case-insensitive) and name (None: no name)."""
        result = []
        for w in self.windows():
            if wm_class and not any(c.lower() == wm_class.lower() for c in w.wm_class):
                continue
            if name is not ... and w.name != name:
                continue
            if w.width < min_size or w.height < min_size:
                continue
            if viewable and not self.viewable(w):
                continue
            result.append(w)
        return result

    # The notification area ----------------------------------------------------------------

    def tray_window(self):
        for w in self.windows():
            if w.name == "Wine System Tray" and self.viewable(w):
                return w
        return None

    def tray_icons(self, shot=None):
        """The icons in Wine's tray window as screen rectangles, left to right: runs of
        columns that differ from the window's background. Icons stand in the bottom 20
        pixels: the window has a caption and a frame of its own when Wine's windows are
        unmanaged, and is just that strip when a window manager would frame it."""
        tray = self.tray_window()
        if not tray:
            return []
        shot = shot or self.screenshot()
        frame = 3 if tray.height > 24 else 0
        bottom = tray.y + tray.height - frame
        rows = range(max(tray.y, bottom - 18), bottom - 1)
        left, right = tray.x + frame, tray.x + tray.width - frame
        background = shot.pixel(right - 2, bottom - 2)
        icons, start = [], None
        for x in range(left, right + 1):
            busy = x < right and any(shot.pixel(x, y) != background for y in rows)
            if busy and start is None:
                start = x
            elif not busy and start is not None:
                icons.append((start, rows.start, x - start, len(rows)))
                start = None
        return icons


# ---------------------------------------------------------------------------------------
# A test's session


def _file_label(text):
    return re.sub(r"[^A-Za-z0-9]+", "_", text).strip("_")[:40] or "case"


class Session:
    """One test: its scratch folder with the program, and everything it started."""

    def __init__(self, desktop, exe, name, results_dir):
        self.desktop, self.prefix, self.name = desktop, desktop.prefix, name
        self.results_dir = Path(results_dir)
        self.dir = Path(tempfile.mkdtemp(prefix=f"oculane-e2e-{name}."))
        self.exe = self.dir / "Oculane.exe"
        shutil.copy2(exe, self.exe)
        self.processes = []
        self.picture = None
        self.artifacts = []   # (file name, Image or path) to keep when the test fails
        self._log_count = 0

    # Settings file ------------------------------------------------------------------------

    @property
    def settings_path(self):
        return self.dir / "kel.ini"

    def write_settings(self, settings):
        """A dict (missing keys take the defaults) is written as the program writes the
        file; text or bytes are written exactly as given."""
        if isinstance(settings, dict):
            unknown = set(settings) - set(SETTINGS_DEFAULTS)
            assert not unknown, f"unknown settings {unknown}"
            values = dict(SETTINGS_DEFAULTS, **settings)
            text = "".join(f"{k}: {values[k]:f}\r\n" if k == "Loupe_Zoom" else f"{k}: {values[k]}\r\n"
                           for k in SETTINGS_DEFAULTS)
            settings = text.encode("ascii")
        elif isinstance(settings, str):
            settings = settings.encode("latin-1")
        self.settings_path.write_bytes(settings)

    def read_settings(self):
        """The settings file as a dict of key to text value, or None without a file."""
        if not self.settings_path.exists():
            return None
        result = {}
        for line in self.settings_path.read_bytes().decode("latin-1").splitlines():
            key, sep, value = line.partition(": ")
            if sep:
                result[key] = value
        return result

    # Programs ---------------------------------------------------------------------------

    def start(self, *args, env=None):
        """Starts our copy of Oculane.exe with the given arguments."""
        return self.start_program(windows_path(self.exe), *args, env=env)

    def start_program(self, *args, env=None):
        """Starts any Windows program (by path or Wine built-in name) with our output log;
        `env` adds to or replaces variables of the prefix's environment for it alone."""
        self._log_count += 1
        stem = Path(str(args[0]).replace("\\", "/")).stem.lower()
        log = self.dir / f"{stem}-{self._log_count}.log"
        proc = WineProcess(self.prefix, args, log, env)
        self.processes.append(proc)
        return proc

    # Oculane's windows ------------------------------------------------------------------

    def loupe(self):
        """The visible loupe window (full size, mapped), or None."""
        found = self.desktop.find_windows("oculane.exe", name=None)
        assert len(found) <= 1, f"more than one loupe window is visible: {found}"
        return found[0] if found else None

    def wait_loupe(self, rect=None, timeout=15, what=None):
        """Waits for the loupe to be visible (at `rect` = (x, y, w, h) when given)."""
        def check():
            w = self.loupe()
            if w and (rect is None or w.rect == tuple(rect)):
                return w
            return None
        what = what or (f"the loupe to be visible at {tuple(rect)}" if rect else "the loupe to be visible")
        try:
            return poll(check, timeout, what)
        except AssertionError as e:
            raise AssertionError(f"{e}; loupe window now: {self.loupe()}") from None

    def assert_steady(self, window, seconds=1.0):
        """The loupe stays on screen where it is: a shown loupe repaints only when
        something happens, and each paint hides it for a moment."""
        def steady():
            now = self.loupe()
            return now is not None and now.rect == window.rect
        stays(steady, seconds, f"the loupe staying on screen at {window.rect}", interval=0.02)

    def wait_loupe_hidden(self, timeout=10):
        poll(lambda: self.loupe() is None, timeout, "the loupe to be hidden")

    def wait_tray_icon(self, timeout=20):
        return poll(lambda: self.desktop.tray_icons(), timeout, "an icon in the notification area")[0]

    def wait_no_tray_icon(self, timeout=10):
        poll(lambda: not self.desktop.tray_icons(), timeout, "the notification area to be empty")

    def start_loupe(self, *args, settings=None, at=(512, 400), size=(200, 200), picture=None):
        """Shows the picture (the test picture unless given), writes the settings file when
        settings are given, puts the mouse at `at`, starts the program and waits for the
        loupe centred there and for its tray icon. Returns the process and the window."""
        self.picture = picture or standard_picture()
        self.desktop.show_picture(self.picture)
        if settings is not None:
            self.write_settings(settings)
        self.desktop.mouse_move(*at)
        proc = self.start(*args)
        window = self.wait_loupe(loupe_rect(at, size))
        self.wait_tray_icon()
        return proc, window

    def send_close(self):
        """Sends WM_CLOSE to Oculane's windows, as the Exit command of its tray menu does;
        this reaches the program whatever the size or state of its loupe."""
        self.prefix.run(["wine", "taskkill", "/IM", self.exe.name])

    def hotkey(self, keys):
        """Presses a global hot key while another program (Wine's tray window) has the
        keyboard: under X only keys that reach a Wine window pass Wine's keyboard hooks.
        Note that Wine 8's low-level hook reports ALT + letter with flags 0, never with
        LLKHF_ALTDOWN; the ALT key shows only in GetAsyncKeyState(VK_MENU) there."""
        tray = self.desktop.tray_window()
        assert tray, "no notification-area window to type the hot key into"
        self.desktop.focus_window(tray)
        self.desktop.key(keys)
        self.desktop.focus_pointer()

    # Screens ----------------------------------------------------------------------------

    def screenshot(self, label="screen"):
        shot = self.desktop.screenshot()
        self.keep(f"{label}.png", shot)
        return shot

    def wait_screen(self, check, what, timeout=10, label="screen"):
        """Takes screenshots until check(shot) passes (returns without raising an
        AssertionError) and returns that screenshot; the last one is kept for a failure."""
        def attempt():
            shot = self.screenshot(label)
            check(shot)
            return shot
        return poll(attempt, timeout, what, interval=0.1)

    def keep(self, file_name, item):
        """Keeps an image (or a file) to save with the results if the test fails."""
        self.artifacts = [a for a in self.artifacts if a[0] != file_name] + [(file_name, item)]

    # Tables of cases ----------------------------------------------------------------------

    def cases(self, cases, body, name=repr):
        """Runs body(case) for every case, also after one has failed: a failed case's
        programs are ended and its screenshots kept under the case's name. Fails at the end
        with every failed case."""
        failures = []
        for case in cases:
            label = name(case)
            earlier = {id(item) for _, item in self.artifacts}
            try:
                body(case)
            except AssertionError as e:
                failures.append(f"[{label}] {e}")
                self.artifacts = [(f if id(item) in earlier else f"{_file_label(label)}-{f}", item)
                                  for f, item in self.artifacts]
                self.end_programs()
            except Exception as e:
                raise AssertionError(f"[{label}] {type(e).__name__}: {e}") from e
        if failures:
            raise AssertionError(f"{len(failures)} of {len(cases)} cases failed:\n  "
                                 + "\n  ".join(failures))

    def end_programs(self):
        """Ends whatever this test still runs and waits for the tray to empty. A program is
        asked to close first: one killed outright holds up Wine for some seconds at the next
        program's start."""
        self.desktop.release_everything()
        for p in self.processes:
            if p.running():
                image = Path(str(p.args[0]).replace("\\", "/")).name
                self.prefix.run(["wine", "taskkill", "/IM", image], timeout=30)
                try:
                    p.proc.wait(5)
                except subprocess.TimeoutExpired:
                    pass
            p.kill()
        try:
            poll(lambda: not self.desktop.tray_icons(), 15, "the tray to empty")
        except AssertionError as e:
            print(f"  note: {e}", flush=True)

    # End ----------------------------------------------------------------------------------

    def close(self, failed):
        self.end_programs()
        self.desktop.hide_picture()
        if failed:
            out = self.results_dir / self.name
            shutil.rmtree(out, ignore_errors=True)
            out.mkdir(parents=True, exist_ok=True)
            for file_name, item in self.artifacts:
                if isinstance(item, Image):
                    item.save_png(out / file_name)
                elif Path(item).exists():
                    shutil.copy2(item, out / file_name)
            for log in self.dir.glob("*.log"):
                shutil.copy2(log, out / log.name)
            if self.settings_path.exists():
                shutil.copy2(self.settings_path, out / "kel.ini")
        shutil.rmtree(self.dir, ignore_errors=True)


# ---------------------------------------------------------------------------------------
# The runner


class Skip(Exception):
    """Raised by a test that this machine cannot run; the runner prints the reason."""


def main():
    """Runs the test_* functions of the calling script in file order, each with a fresh
    Session; prints one line per test and a summary; exits 1 if any failed."""
    caller = inspect.stack()[1].frame.f_globals
    script = Path(caller["__file__"]).stem
    parser = argparse.ArgumentParser(description=caller.get("__doc__"))
    parser.add_argument("--exe", default=os.environ.get("OCULANE_EXE", str(DEFAULT_EXE)),
                        help="the Oculane.exe to test (default: %(default)s)")
    parser.add_argument("--results", default=str(REPO / "build" / "e2e-results" / script),
                        help="where failed tests leave screenshots and logs")
    parser.add_argument("-k", dest="pattern", help="run only tests whose name contains this")
    args = parser.parse_args()

    tests = [f for name, f in caller.items() if name.startswith("test_") and callable(f)
             and getattr(f, "__module__", None) == caller["__name__"]]
    tests.sort(key=lambda f: f.__code__.co_firstlineno)
    if args.pattern:
        tests = [f for f in tests if args.pattern in f.__name__]
    exe = Path(args.exe)
    if not exe.is_file():
        print(f"{exe} does not exist: build it first (scripts/build.sh)")
        sys.exit(1)
    results = Path(args.results)
    results.mkdir(parents=True, exist_ok=True)

    # CTest's timeout and Ctrl+C end the run through the normal clean-up.
    def interrupted(signum, frame):
        raise KeyboardInterrupt(f"signal {signum}")
    signal.signal(signal.SIGTERM, interrupted)

    failed = []
    started = time.monotonic()
    desktop = Desktop(results)
    try:
        print(f"{script}: display {desktop.name}, prefix {desktop.prefix.path}", flush=True)
        for test in tests:
            t0 = time.monotonic()
            session = Session(desktop, exe, test.__name__, results)
            ok = False
            skipped = None
            try:
                test(session)
                ok = True
            except Skip as e:
                ok, skipped = True, str(e)
            except Exception:
                failed.append(test.__name__)
                print(f"FAIL {test.__name__} ({time.monotonic() - t0:.1f} s)", flush=True)
                traceback.print_exc(file=sys.stdout)
                for p in session.processes:
                    out = p.output().strip()
                    if out:
                        print(f"  output of {p.args[0]}:\n    " + out[-2000:].replace("\n", "\n    "))
                print(f"  screenshots and logs: {results / test.__name__}", flush=True)
            finally:
                session.close(failed=not ok)
            if skipped is not None:
                print(f"SKIP {test.__name__}: {skipped}", flush=True)
            elif ok:
                print(f"PASS {test.__name__} ({time.monotonic() - t0:.1f} s)", flush=True)
    finally:
        desktop.close()
    total = len(tests)
    print(f"{script}: {total - len(failed)} of {total} passed in "
          f"{time.monotonic() - started:.0f} s" + (f"; failed: {', '.join(failed)}" if failed else ""))
    sys.exit(1 if failed or not tests else 0)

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
- A file that ends with harness.main(monitors=harness.TWO_MONITORS) always gets a display
  of its own with two monitors instead: Xorg with the dummy video driver (see XorgDummy).
  Its tests speak Windows coordinates, with the primary monitor's corner at (0, 0) and the
  left monitor at negative x; the Desktop converts for the X tools.
- WINEPREFIX unset: the runner creates a fresh prefix, boots it with a persistent server
  as Windows 10 and deletes it at the end. scripts/test.sh shares one prefix between all test files;
  then the runner only ever ends the processes it started itself.
- CTest given tests/e2e/lanes.json runs two files at once, each in a lane (a prefix has
  one desktop and one notification area, so two files cannot share one): the file uses
  the prefix lane-<id> inside WINEPREFIX, booted by the lane's first file and kept for its
  next ones. scripts/lib/wine-prefix.sh ends the lanes' servers with the run's prefix.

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
- The program is told it runs on Windows 10, whose desktop is always composed, as most
  users' is: the capture waits for the compositor's next frame. A file that ends with
  harness.main(windows=harness.WINDOWS_7) runs it as on Windows 7, where Wine composes
  nothing, so that the other path runs too; the version is set for Oculane.exe alone (Wine's
  AppDefaults), by every file for itself.
- Wine keeps the monitors it found in the prefix; the runner makes it look at the display
  again (Prefix.forget_monitors), so that a shared prefix holds no earlier file's monitors.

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
# A small Windows program of the build that writes where Wine's programs read the pointer.
CURSOR_POS = Path(os.environ.get("OCULANE_CURSOR_POS",
                                 REPO / "build" / "win64" / "tests" / "e2e" / "cursor_pos.exe"))
# One that uses the desktop for as long as a file runs (tools/desktop_user.cpp).
DESKTOP_USER = Path(os.environ.get("OCULANE_DESKTOP_USER",
                                   REPO / "build" / "win64" / "tests" / "e2e" / "desktop_user.exe"))
SCREEN_SIZE = (1024, 768)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# The settings file's keys in file order, with the program's defaults. Invert, PixelGrid and
# then LiveView came after the other ten: files written before them end with AntiAlias, with
# Invert, or with PixelGrid.
SETTINGS_DEFAULTS = {
    "Language_id": 0, "Length": 200, "Width": 200, "Loupe_Form": 1, "Loupe_Zoom": 2.0,
    "AutoStart": 1, "HideKey": 72, "ShowKey": 77, "Opacity": 255, "AntiAlias": 2,
    "Invert": 0, "PixelGrid": 0, "LiveView": 1,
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
    """An RGB raster, 8 bits per channel, rows top-down without padding. (left, top) is the
    coordinate of its top-left pixel, which pixel() and crop() take into account: (0, 0) for
    most, and for a screenshot or picture of a screen whose Windows origin is not the X
    screen's corner, where the X screen's corner lies in Windows coordinates."""

    def __init__(self, width, height, data=None, left=0, top=0):
        self.width, self.height = width, height
        self.left, self.top = left, top
        self.data = bytearray(data) if data is not None else bytearray(width * height * 3)
        assert len(self.data) == width * height * 3, "pixel data does not fit the size"

    def pixel(self, x, y):
        o = ((y - self.top) * self.width + x - self.left) * 3
        return tuple(self.data[o:o + 3])

    def set_pixel(self, x, y, rgb):
        o = ((y - self.top) * self.width + x - self.left) * 3
        self.data[o:o + 3] = bytes(rgb)

    def crop(self, x, y, w, h):
        """The w x h pixels from (x, y) on, as an image of their own with (0, 0) at its
        top-left."""
        x, y = x - self.left, y - self.top
        assert 0 <= x and 0 <= y and x + w <= self.width and y + h <= self.height, \
            f"crop ({x}, {y}, {w}, {h}) reaches beyond the image"
        out = Image(w, h)
        for row in range(h):
            o = ((y + row) * self.width + x) * 3
            out.data[row * w * 3:(row + 1) * w * 3] = self.data[o:o + w * 3]
        return out

    def copy(self):
        return Image(self.width, self.height, self.data, self.left, self.top)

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

    @classmethod
    def from_png(cls, blob):
        """An 8-bit RGB or RGBA PNG file that is not interlaced, its alpha dropped: what
        reading back a picture a program saved needs."""
        assert blob[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
        pos, header, data = 8, None, []
        while pos < len(blob):
            length, kind = struct.unpack_from(">I4s", blob, pos)
            body = blob[pos + 8:pos + 8 + length]
            crc, = struct.unpack_from(">I", blob, pos + 8 + length)
            assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc, f"the {kind} chunk is damaged"
            if kind == b"IHDR":
                header = body
            elif kind == b"IDAT":
                data.append(body)
            elif kind == b"IEND":
                break
            pos += 12 + length
        assert header, "no IHDR chunk"
        width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
        assert depth == 8 and colour in (2, 6) and interlace == 0, \
            f"depth {depth}, colour type {colour}, interlace {interlace}: not read here"
        step = 3 if colour == 2 else 4
        stride = width * step
        raw = zlib.decompress(b"".join(data))
        assert len(raw) == height * (stride + 1), "the pixel data does not fit the size"
        img = cls(width, height)
        above = bytearray(stride)
        for y in range(height):
            start = y * (stride + 1)
            kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                up, corner = above[i], above[i - step] if i >= step else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 0xFF
                elif kind == 2:
                    line[i] = (line[i] + up) & 0xFF
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                    line[i] = (line[i] + best) & 0xFF
                else:
                    assert kind == 0, f"unknown filter {kind} in row {y}"
            rgb = line if step == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3)
            img.data[y * width * 3:(y + 1) * width * 3] = rgb
            above = line
        return img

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


def make_picture(width=SCREEN_SIZE[0], height=SCREEN_SIZE[1], left=0, top=0):
    """A test picture in which every pixel of any 254 x 254 area differs: red counts x,
    green counts y and blue is a hash of both, so a magnified or shifted view shows up
    pixel for pixel. No channel is ever 0 or 255, so black and white drawn by the program
    are always told apart from the picture. (left, top) names its top-left pixel; the
    pattern counts from there all the same."""
    img = Image(width, height, left=left, top=top)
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


_standard_pictures = {}


def standard_picture(size=SCREEN_SIZE, corner=(0, 0)):
    """The test picture for an X screen of `size` whose top-left corner lies at `corner` in
    Windows coordinates (the single display's, unless given), made once per run."""
    key = (tuple(size), tuple(corner))
    if key not in _standard_pictures:
        _standard_pictures[key] = make_picture(*size, *corner)
    return _standard_pictures[key]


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


def _start_x_server(args, log_path, what):
    """Starts an X server with -displayfd and returns (process, display name) once it
    accepts clients."""
    read_fd, write_fd = os.pipe()
    with open(log_path, "wb") as log:
        proc = subprocess.Popen([args[0], "-displayfd", str(write_fd), *args[1:]],
                                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                pass_fds=(write_fd,), preexec_fn=_die_with_parent)
    os.close(write_fd)
    with os.fdopen(read_fd, "rb") as f:  # the server writes the number once it accepts clients
        number = f.readline().strip()
    if not number:
        proc.kill()
        proc.wait()
        raise RuntimeError(f"{what} did not start (see {log_path})")
    return proc, f":{number.decode()}"


def _stop_process(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Xvfb:
    """A virtual X display of our own on a free display number, with backing store so
    that what a window uncovers is restored by the server at once."""

    def __init__(self, size=SCREEN_SIZE, log_dir=None):
        log_dir = Path(log_dir or tempfile.gettempdir())
        log_dir.mkdir(parents=True, exist_ok=True)
        self.proc, self.name = _start_x_server(
            ["Xvfb", "-screen", "0", f"{size[0]}x{size[1]}x24", "+bs", "-nolisten", "tcp",
             "-noreset"], log_dir / "xvfb.log", "Xvfb")
        self.started = time.time()

    def stop(self):
        _stop_process(self.proc)


class Monitor:
    """One monitor of a display: the X output that shows it, its size, and its top-left
    corner in X coordinates (the X screen's top-left is (0, 0))."""

    def __init__(self, output, size, at, primary=False):
        self.output, self.size, self.at, self.primary = output, tuple(size), tuple(at), primary

    def __repr__(self):
        return f"<monitor {self.output} {self.size[0]}x{self.size[1]}+{self.at[0]}+{self.at[1]}" \
               + (" primary>" if self.primary else ">")


# An 800 x 600 monitor to the left of the 1024 x 768 primary one, both at the top. The X
# screen is 1824 x 768; Windows puts the primary's corner at (0, 0), so the left monitor
# lies at x -800 to -1, and no monitor shows the X screen below it, (0, 600)-(800, 768).
TWO_MONITORS = (Monitor("DUMMY1", (800, 600), (0, 0)),
                Monitor("DUMMY0", (1024, 768), (800, 0), primary=True))


class XorgDummy:
    """An X display of our own with several monitors: Xorg with the dummy video driver, an
    ordinary process with a configuration of its own, its outputs arranged with xrandr.

    The dummy driver tells the server that it needs no console, so the server opens no
    virtual terminal and runs as root without a terminal, a display or a /dev/tty0 (as in
    CI); -sharevts and -novtswitch would keep it off the active one all the same. It adds
    no input devices of the machine (AutoAddDevices off): the tests' input comes through
    XTEST, as on Xvfb. +bs gives the windows backing store, as on Xvfb. The server keeps
    the pointer on the monitors: xdotool cannot move it where no monitor shows."""

    CONFIG = """\
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
    Option "BlankTime" "0"
    Option "StandbyTime" "0"
    Option "SuspendTime" "0"
    Option "OffTime" "0"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam {video_ram}
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual {width} {height}
    EndSubSection
EndSection
"""

    def __init__(self, monitors, log_dir=None):
        log_dir = Path(log_dir or tempfile.gettempdir())
        log_dir.mkdir(parents=True, exist_ok=True)
        driver = Path("/usr/lib/xorg/modules/drivers/dummy_drv.so")
        if not (shutil.which("Xorg") and shutil.which("xrandr") and driver.exists()):
            raise Skip("Xorg with the dummy video driver, or xrandr, is not installed "
                       "(xserver-xorg-core, xserver-xorg-video-dummy, x11-xserver-utils: "
                       "scripts/setup.sh installs them)")
        self.monitors = tuple(monitors)
        self.size = (max(m.at[0] + m.size[0] for m in monitors),
                     max(m.at[1] + m.size[1] for m in monitors))
        width, height = self.size
        self.dir = Path(tempfile.mkdtemp(prefix="oculane-e2e-xorg."))
        config = self.dir / "xorg.conf"
        video_ram = max(16384, width * height * 4 * 2 // 1024)  # kB: the screen, twice over
        config.write_text(self.CONFIG.format(video_ram=video_ram, width=width, height=height))
        self.log = log_dir / "xorg.log"
        try:
            self.proc, self.name = _start_x_server(
                ["Xorg", "-config", str(config), "-logfile", str(self.log), "-noreset",
                 "-nolisten", "tcp", "+bs", "-novtswitch", "-sharevts"],
                log_dir / "xorg-output.log", "Xorg")
        except RuntimeError as e:
            shutil.rmtree(self.dir, ignore_errors=True)
            errors = [line for line in self._log_lines() if "(EE)" in line]
            raise RuntimeError(f"{e}; the last errors in {self.log}: {errors[-5:]}") from None
        try:
            self._arrange()
        except BaseException:
            self.stop()
            raise
        self.started = time.time()

    def _log_lines(self):
        try:
            return self.log.read_text(errors="replace").splitlines()
        except OSError:
            return []

    def _xrandr(self, *args):
        result = subprocess.run(["xrandr", *args], env=dict(os.environ, DISPLAY=self.name),
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError(f"xrandr {' '.join(args)} failed: "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def _arrange(self):
        """Gives each output a mode of its monitor's size and puts it in its place; then
        checks that RandR reports exactly these monitors."""
        layout = []
        for m in self.monitors:
            w, h = m.size
            # A 60 Hz mode with blanking as CVT's: the dummy driver takes any mode within the
            # configuration's sync ranges.
            htotal, vtotal = w + 224, h + 24
            name = f"oculane-{w}x{h}"
            if name not in self._xrandr("--query"):
                self._xrandr("--newmode", name, f"{htotal * vtotal * 60 / 1e6:.2f}",
                             str(w), str(w + 32), str(w + 112), str(htotal),
                             str(h), str(h + 3), str(h + 7), str(vtotal), "-hsync", "+vsync")
            self._xrandr("--addmode", m.output, name)
            layout += ["--output", m.output, "--mode", name, "--pos", f"{m.at[0]}x{m.at[1]}"]
            if m.primary:
                layout.append("--primary")
        self._xrandr("--fb", f"{self.size[0]}x{self.size[1]}", *layout)
        wanted = sorted((m.output, m.size, m.at, m.primary) for m in self.monitors)
        found = []
        for line in self._xrandr("--listmonitors").splitlines()[1:]:
            # " 0: +*DUMMY0 1024/271x768/203+800+0  DUMMY0"
            match = re.match(r"\s*\d+: \+(\*?)(\S+) (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)", line)
            if match:
                star, output, w, h, x, y = match.groups()
                found.append((output, (int(w), int(h)), (int(x), int(y)), star == "*"))
        if sorted(found) != wanted:
            raise RuntimeError(f"RandR reports the monitors {found}, not {wanted}")

    def stop(self):
        _stop_process(self.proc)
        shutil.rmtree(self.dir, ignore_errors=True)


def _ctest_lane():
    """The id of the lane CTest gave this test (see tests/e2e/lanes.json), or None."""
    for group in range(int(os.environ.get("CTEST_RESOURCE_GROUP_COUNT", "0"))):
        for part in os.environ.get(f"CTEST_RESOURCE_GROUP_{group}_LANES", "").split(";"):
            fields = dict(f.split(":", 1) for f in part.split(",") if ":" in f)
            if "id" in fields:
                return fields["id"]
    return None


# Wine's names of the Windows versions a test file can ask for (see main()). Windows 10 composes
# the desktop always; Windows 7, where Wine has no composition, never.
WINDOWS_10, WINDOWS_7 = "win10", "win7"
# The mark of a prefix that a test run has booted (also scripts/lib/wine-prefix.sh).
BOOTED = "oculane-booted"
# Wine's settings for one program, by the name of its executable: every test's copy has it.
PROGRAM_DEFAULTS = r"HKCU\Software\Wine\AppDefaults\Oculane.exe"


class Prefix:
    """The Wine prefix: the one given in WINEPREFIX, or the lane's inside it, or a fresh one
    owned by us."""

    def __init__(self, display, windows=WINDOWS_10):
        given, lane = os.environ.get("WINEPREFIX"), _ctest_lane()
        self.owned = not given
        if not given:
            self.path = tempfile.mkdtemp(prefix="oculane-e2e-wine.")
        elif lane is not None:
            self.path = str(Path(given) / f"lane-{lane}")
        else:
            self.path = given
        self.env = dict(os.environ, WINEPREFIX=self.path, DISPLAY=display, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree=;mshtml=")
        # Wine writes the registry files only some 30 s after a change, or when its server
        # ends: a lane's first file may end before that, so a boot leaves a mark of its own.
        booted = Path(self.path) / BOOTED
        if self.owned or not (booted.exists() or (Path(self.path) / "system.reg").exists()):
            # A persistent server, which puts itself in the background once it accepts
            # clients; a lane's ends a while after its last file, the run's own at the end
            # of the run. Wine's services, which inherit the output of the process that
            # boots the prefix, get /dev/null, never a pipe that someone waits on; and no
            # display, as scripts/lib/wine-prefix.sh boots the run's: a desktop process
            # started on this file's display would die with it and leave a lane's later
            # files without a notification area.
            boot_env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
            quiet = dict(env=boot_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
            Path(self.path).mkdir(parents=True, exist_ok=True)
            server = ["setsid", "wineserver", "-p" if self.owned else "-p60"]
            subprocess.run(server, check=True, **quiet)
            subprocess.run(["wineboot", "-i"], timeout=300, check=False, **quiet)
            # The Windows most users run, always composed, not the Windows 7 of a new prefix.
            subprocess.run(["winecfg", "-v", WINDOWS_10], timeout=120, check=False, **quiet)
            # The boot leaves two service managers running, and then every service start
            # waits 10 s and fails: the RPC service's among them, which each desktop process
            # waits for when it starts, at the first program and again whenever the last
            # one has ended. With the server ended once (its registry saved), the services
            # start afresh, under one manager, with the next command, run as quietly.
            subprocess.run(["wineserver", "-k"], timeout=60, check=False, **quiet)
            subprocess.run(["wineserver", "-w"], timeout=60, check=False, **quiet)
            subprocess.run(server, check=True, **quiet)
            subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\WineDbg", "/v",
                            "ShowCrashDialog", "/t", "REG_DWORD", "/d", "0", "/f"], timeout=60,
                           check=False, **quiet)
            booted.touch()
        # Without a window manager Wine waits a second for one at every show and hide of a
        # window it would leave to the window manager; unmanaged windows avoid that.
        self.reg_add(r"HKCU\Software\Wine\X11 Driver", "Managed", "REG_SZ", "N")
        # The Windows the program is told it runs on, set by every file for itself: the files
        # of a lane share its prefix.
        self.reg_add(PROGRAM_DEFAULTS, "Version", "REG_SZ", windows)

    def run(self, args, timeout=60):
        """Runs a short Wine command to its end; returns its output as text."""
        return self.run_for_code(args, timeout)[1]

    def run_for_code(self, args, timeout=60):
        """Runs a short Wine command to its end; returns its exit code and its output."""
        with tempfile.TemporaryFile() as out:
            done = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=subprocess.STDOUT, timeout=timeout, check=False)
            out.seek(0)
            return done.returncode, out.read().decode(errors="replace")

    def reg_add(self, key, value, kind, data):
        self.run(["wine", "reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f"])

    def reg_query(self, key, value):
        """The data of a registry value as text, or None when it does not exist: reg says so
        and exits with 1. An answer that is neither, as when on a loaded machine the Wine
        program ends having printed nothing, is asked for again, twice at most."""
        tries = []
        for _ in range(3):
            code, out = self.run_for_code(["wine", "reg", "query", key, "/v", value])
            for line in out.splitlines() if code == 0 else []:
                # "    My Pictures    REG_EXPAND_SZ    %USERPROFILE%\Pictures": the name may
                # hold blanks, four of them stand between the fields.
                match = re.match(r"\s+(.+?) {4}(REG_\w+)(?: {4}(.*))?$", line)
                if match and match.group(1).lower() == value.lower():
                    return match.group(3) or ""
            if code == 1 and "reg:" in out:
                return None
            tries.append(f"exit code {code}: {out.strip()!r}")
        raise AssertionError(f"reg query {key} /v {value} gave no answer: " + "; ".join(tries))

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

    def described(self):
        """This prefix's running programs, each with the display it draws on, for a failure
        message."""
        lines = []
        for pid, cmdline in sorted(self.processes("").items()):
            display = (_environ_of(str(pid)) or {}).get("DISPLAY")
            lines.append(f"  {pid} on {display}: {cmdline.strip()}")
        return "\n".join(lines) or "  none"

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

    def forget_monitors(self):
        """Wine keeps the monitors it found in the prefix's registry, and asks the X display
        again only when its device map is missing (or on a RandR event in the desktop
        process, which our displays never send). A shared prefix would so keep the monitors
        of the display it was booted on, or of an earlier test file's: forgotten here, the
        next program finds those of our display. Only while no desktop process runs: one
        started on our display (a fresh prefix's boot) found them itself, and one running
        while they are forgotten shows no more tray icons."""
        if not self.desktop_processes():
            self.run(["wine", "reg", "delete", r"HKLM\HARDWARE\DEVICEMAP\VIDEO", "/f"])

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
        self.prefix = prefix
        self.told_to_end = None  # what the command that told it to end printed

    def image(self):
        """The program's file name, from a Windows or a Unix path."""
        return Path(str(self.args[0]).replace("\\", "/")).name

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
        """Waits for the program to end and returns its exit code."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            told = f"; told by: {self.told_to_end.strip()!r}" if self.told_to_end else ""
            raise AssertionError(f"{self.args[0]} still runs {timeout:g} s after it was told "
                                 f"to end{told}; its threads:\n{self.threads()}") from None

    def state(self):
        """For a failure message: whether the program still runs, what its threads wait on,
        and what else runs in the prefix."""
        code = self.proc.poll()
        if code is None:
            own = f"{self.args[0]} still runs; its threads:\n{self.threads()}"
        else:
            own = f"{self.args[0]} ended with exit code {code}"
        return f"{own}\nthe prefix's programs:\n{self.prefix.described()}"

    def threads(self):
        """What the program's threads wait on, for one that does not get on: Wine runs each
        Windows thread as a thread of this process."""
        return subprocess.run(["ps", "-L", "-o", "tid,stat,wchan:32,comm", "-p",
                               str(self.proc.pid)], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=10).stdout.decode()

    def output(self):
        try:
            return self.log_path.read_text(errors="replace")
        except OSError:
            return ""

    def cpu_seconds(self):
        """The user and system CPU time the program has used so far, all its threads."""
        name = self.image().lower()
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

    class XImage(ctypes.Structure):
        # The leading fields of Xlib's XImage, all that grab() reads.
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                    ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                    ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]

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
            "XGetImage": (ctypes.POINTER(self.XImage), [vp, ul, i, i, ui, ui, ul, i]),
            "XDestroyImage": (i, [ctypes.POINTER(self.XImage)]),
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

    def grab(self, x, y, width, height):
        """The root window's pixels in the rectangle, which must lie on the X screen, as an
        Image: one request, where a whole screenshot through a program takes a second on a
        busy machine."""
        ximage = self.x.XGetImage(self.dpy, self.root, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not ximage:
            raise RuntimeError(f"XGetImage of {width}x{height}+{x}+{y} failed")
        try:
            xi = ximage.contents
            assert (xi.bits_per_pixel, xi.byte_order, xi.red_mask, xi.blue_mask) \
                == (32, 0, 0xFF0000, 0xFF), "the screen is not 32-bit BGRX"
            raw = ctypes.string_at(xi.data, xi.bytes_per_line * height)
        finally:
            self.x.XDestroyImage(ximage)
        out = Image(width, height)
        for row in range(height):
            line = raw[row * xi.bytes_per_line:row * xi.bytes_per_line + width * 4]
            o = row * width * 3
            out.data[o:o + width * 3:3] = line[2::4]
            out.data[o + 1:o + width * 3:3] = line[1::4]
            out.data[o + 2:o + width * 3:3] = line[0::4]
        return out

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

    def quick_click(self, button):
        """A press and release sent in one request buffer, which the server takes back to
        back: the release goes where the press went, and the press's implicit grab has ended
        before any client sees the press. Two xdotool calls leave a gap in which the program
        may react: a loupe that hides to repaint loses the release to the window beneath,
        and a menu that opens on the press cannot grab the pointer."""
        if not hasattr(self, "xtst"):
            lib = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
            lib.XTestFakeButtonEvent.restype = ctypes.c_int
            lib.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
            self.xtst = lib
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 0, 0)
        self.x.XSync(self.dpy, 0)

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
    """The X display the tests run on, with the prefix and the test picture.

    Coordinates: everything the tests see of the desktop speaks Windows screen coordinates,
    where the primary monitor's top-left corner is (0, 0): the mouse, the windows' places,
    screenshots and the test picture (whose pixel() and crop() take them). `origin` is where
    that corner lies on the X screen; to_x() and from_x() convert for the X tools. On the
    single display the two coincide."""

    PICTURE_NAME = "oculane-e2e-picture"

    def __init__(self, results_dir, monitors=None, windows=WINDOWS_10):
        """monitors: None for the single 1024 x 768 display (Xvfb, or the one in DISPLAY);
        or Monitor records, for an Xorg of our own with those monitors (always our own, as
        no other display has them). windows: the Windows version the program sees."""
        own = not os.environ.get("DISPLAY") or os.environ.get("OCULANE_E2E_OWN_DISPLAY") == "1"
        if monitors:
            self.server = XorgDummy(monitors, log_dir=results_dir)
        else:
            self.server = Xvfb(log_dir=results_dir) if own else None
            monitors = (Monitor("screen", SCREEN_SIZE, (0, 0), primary=True),)
        self.name = self.server.name if self.server else os.environ["DISPLAY"]
        # On a given display any desktop is ours.
        self.started = self.server.started if self.server else 0.0
        self.env = dict(os.environ, DISPLAY=self.name)
        primary = next(m for m in monitors if m.primary)
        self.origin = primary.at
        self.size = (max(m.at[0] + m.size[0] for m in monitors),
                     max(m.at[1] + m.size[1] for m in monitors))
        # The monitors, and the X screen's whole area, as (x, y, width, height) in Windows
        # coordinates; parts of that area may lie on no monitor.
        self.monitors = [(*self.from_x(*m.at), *m.size) for m in monitors]
        self.screen_rect = (*self.from_x(0, 0), *self.size)
        self.xlib, self._picture, self.desktop_user = None, None, None
        try:
            self.xlib = _Xlib(self.name)
            self.prefix = Prefix(self.name, windows)
            self.prefix.wait_for_foreign_desktop(self.started)
            self.prefix.forget_monitors()
            self.start_desktop_user(results_dir)
        except BaseException:
            self.close()
            raise

    def start_desktop_user(self, results_dir):
        """Wine's desktop process, which draws the desktop and the notification area, ends a
        few seconds after the last program that used it; a program started while it ends
        fails to start (exit code 1), and between two tests it would end. A program that
        uses the desktop all along, as a Windows shell does, keeps it for the whole file. A
        test may end the desktop process itself: the next program starts a new one."""
        if not DESKTOP_USER.is_file():
            print(f"  note: {DESKTOP_USER} was not built: the desktop process may end between "
                  "tests", flush=True)
            return
        self._user_dir = Path(tempfile.mkdtemp(prefix="oculane-desktop-user."))
        ready, self._user_release = self._user_dir / "ready", self._user_dir / "release"
        self.desktop_user = WineProcess(self.prefix, [windows_path(DESKTOP_USER),
                                                      windows_path(ready),
                                                      windows_path(self._user_release)],
                                        Path(results_dir) / "desktop_user.log")
        poll(lambda: ready.exists() or not self.desktop_user.running(), 60,
             "the desktop's user to start")
        assert ready.exists(), f"the desktop's user did not start: {self.desktop_user.state()}"

    def end_desktop_user(self):
        if not self.desktop_user:
            return
        self._user_release.touch()
        try:
            self.desktop_user.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.desktop_user.kill()
        shutil.rmtree(self._user_dir, ignore_errors=True)
        self.desktop_user = None

    def to_x(self, x, y):
        """Windows screen coordinates to X ones."""
        return x + self.origin[0], y + self.origin[1]

    def from_x(self, x, y):
        """X screen coordinates to Windows ones."""
        return x - self.origin[0], y - self.origin[1]

    def standard_picture(self):
        """The test picture for the whole X screen, in Windows coordinates."""
        return standard_picture(self.size, self.screen_rect[:2])

    def close(self):
        self.end_desktop_user()
        if self.xlib:
            self.hide_picture()
            self.xlib.close()
        if getattr(self, "prefix", None):
            self.prefix.close()
        if self.server:
            self.server.stop()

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
            rows = (100, image.height // 2 - 1, image.height - 1)
            for y in (image.top + row for row in rows):
                for x in range(image.left, image.left + image.width, 37):
                    if shot.pixel(x, y) != image.pixel(x, y):
                        return False
            return True
        poll(shown, 10, "the test picture to be on screen")

    def hide_picture(self):
        if self._picture:
            self.xlib.destroy_window(*self._picture)
            self._picture = None

    # Screen ----------------------------------------------------------------------------

    def screenshot(self, rect=None):
        """The whole X screen; or only the part of rect = (x, y, width, height) that lies on
        it, which is quicker. Either way pixel() and crop() take Windows coordinates."""
        if rect is None:
            blob = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                                  env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=20, check=True).stdout
            shot = Image.from_ppm(blob)
            shot.left, shot.top = self.from_x(0, 0)
            return shot
        sx, sy, sw, sh = self.screen_rect
        left, top = max(rect[0], sx), max(rect[1], sy)
        right, bottom = min(rect[0] + rect[2], sx + sw), min(rect[1] + rect[3], sy + sh)
        assert left < right and top < bottom, f"{rect} lies beyond the screen"
        shot = self.xlib.grab(*self.to_x(left, top), right - left, bottom - top)
        shot.left, shot.top = left, top
        return shot

    # Mouse and keyboard -------------------------------------------------------------------

    def mouse_move(self, x, y):
        self.tool("xdotool", "mousemove", *map(str, self.to_x(x, y)))

    def _mouse_location(self):
        return dict(line.split("=", 1) for line in
                    self.tool("xdotool", "getmouselocation", "--shell").split())

    def window_under_pointer(self):
        """The X id of the top-level window the pointer is over, which a click reaches."""
        return int(self._mouse_location()["WINDOW"])

    def mouse_position(self):
        out = self._mouse_location()
        return self.from_x(int(out["X"]), int(out["Y"]))

    def cursor_hot_spot(self):
        """The hot spot of the cursor the X server shows at the pointer now."""
        return self.xlib.cursor()[0]

    def mouse_down(self, button=1):
        self.tool("xdotool", "mousedown", str(button))

    def mouse_up(self, button=1):
        self.tool("xdotool", "mouseup", str(button))

    def quick_click(self, button=1):
        """A click at the pointer whose release comes before any program sees the press."""
        self.xlib.quick_click(button)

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
                x, y = self.from_x(int(x), int(y))
                found.append(Window(wid, name, wm_class, x, y, int(w), int(h)))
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
        if os.environ.get("OCULANE_E2E_WINEDEBUG"):
            channels = [(env or {}).get("WINEDEBUG"), os.environ["OCULANE_E2E_WINEDEBUG"]]
            env = dict(env or {}, WINEDEBUG=",".join(c for c in channels if c))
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

    def move_pointer_for_wine(self, x, y):
        """Moves the mouse and waits until Wine's programs read it there. Wine answers
        GetCursorPos from its last mouse event for a tenth of a second, and a loupe shown
        under the still pointer makes one: a second start right after a move would otherwise
        bring the loupe to where the pointer was."""
        assert CURSOR_POS.is_file(), f"{CURSOR_POS} was not built"
        self.desktop.mouse_move(x, y)

        def read():
            out = subprocess.run(["wine", str(CURSOR_POS)], env=self.prefix.env,
                                 stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
            return out.returncode == 0 and out.stdout.split() == [b"%d" % x, b"%d" % y]
        poll(read, 15, f"Wine to read the pointer at {(x, y)}")

    def wait_loupe_hidden(self, timeout=10):
        poll(lambda: self.loupe() is None, timeout, "the loupe to be hidden")

    def wait_tray_icon(self, timeout=20):
        return poll(lambda: self.desktop.tray_icons(), timeout, "an icon in the notification area")[0]

    def wait_no_tray_icon(self, timeout=10):
        poll(lambda: not self.desktop.tray_icons(), timeout, "the notification area to be empty")

    def start_loupe(self, *args, settings=None, at=(512, 400), size=(200, 200), picture=None,
                    env=None):
        """Shows the picture (the test picture unless given), writes the settings file when
        settings are given, puts the mouse at `at`, starts the program (with env as for
        start_program) and waits for the loupe centred there and for its tray icon. Returns
        the process and the window."""
        self.picture = picture or self.desktop.standard_picture()
        self.desktop.show_picture(self.picture)
        if settings is not None:
            self.write_settings(settings)
        self.desktop.mouse_move(*at)
        proc = self.start(*args, env=env)
        try:
            window = self.wait_loupe(loupe_rect(at, size))
            self.wait_tray_icon()
        except AssertionError as e:
            raise AssertionError(f"{e}; {proc.state()}") from None
        return proc, window

    def send_close(self, timeout=20):
        """Sends WM_CLOSE to Oculane's windows, as the Exit command of its tray menu does;
        this reaches the program whatever the size or state of its loupe. Wine's taskkill
        finds a program by name by reading its list of loaded modules, and now and then that
        read fails: then it sends nothing, says so and exits with 128, and is run again."""
        deadline = time.monotonic() + timeout
        while True:
            done = subprocess.run(["wine", "taskkill", "/IM", self.exe.name], env=self.prefix.env,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            out = (done.stdout + done.stderr).decode(errors="replace")
            for p in self.processes:
                if p.image().lower() == self.exe.name.lower():
                    p.told_to_end = out
            if (done.returncode == 0 or not self.prefix.processes(self.exe.name)
                    or time.monotonic() >= deadline):
                return
            time.sleep(0.1)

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

    def screenshot(self, label="screen", rect=None):
        shot = self.desktop.screenshot(rect)
        self.keep(f"{label}.png", shot)
        return shot

    def wait_screen(self, check, what, timeout=10, label="screen", rect=None):
        """Takes screenshots (of rect only, when given: see Desktop.screenshot) until
        check(shot) passes (returns without raising an AssertionError) and returns that
        screenshot; the last one is kept for a failure."""
        def attempt():
            shot = self.screenshot(label, rect)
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
                self.prefix.run(["wine", "taskkill", "/IM", p.image()], timeout=30)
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


def main(monitors=None, windows=WINDOWS_10):
    """Runs the test_* functions of the calling script in file order, each with a fresh
    Session; prints one line per test and a summary; exits 1 if any failed. monitors: see
    Desktop; when this machine cannot run that display, every test is skipped with the
    reason. windows: the Windows version the program is told it runs on, WINDOWS_10 (whose
    desktop is composed) unless the file asks for WINDOWS_7 (not composed under Wine)."""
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
    try:
        desktop = Desktop(results, monitors, windows)
    except Skip as e:
        for test in tests:
            print(f"SKIP {test.__name__}: {e}", flush=True)
        print(f"{script}: {len(tests)} skipped")
        sys.exit(0 if tests else 1)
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

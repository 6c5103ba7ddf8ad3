"""Libraries preloaded into the program under Wine (LD_PRELOAD) that make the window system
behave otherwise than Xvfb does. They are built from tools/ with the machine's g++, for the
machine, into the test's scratch folder; a test skips without g++."""

import os
import shutil
import subprocess
from pathlib import Path

import harness

TOOLS = Path(__file__).parent / "tools"


def build(s, name):
    """tools/<name>.cpp built as <name>.so in the test's folder; returns its path."""
    library = s.dir / f"{name}.so"
    if not shutil.which("g++"):
        raise harness.Skip("no g++ to build the preloaded library with (scripts/setup.sh "
                           "installs it)")
    subprocess.run(["g++", "-shared", "-fPIC", "-O2", "-o", str(library),
                    str(TOOLS / f"{name}.cpp"), "-ldl", "-lpthread"],
                   check=True, capture_output=True)
    return library


def late_hides(s, ms):
    """The environment of a program under which the X server carries out each hide ms late
    (see tools/late_unmap_preload.cpp), for start_loupe's env."""
    return {"LD_PRELOAD": str(build(s, "late_unmap_preload")), "LATE_UNMAP_MS": str(ms)}


class CaptureStandIn:
    """A window system that leaves the program's windows out of its screen captures, as a
    composing desktop can (see tools/capture_standin_preload.cpp): while it stands in, every
    read of the screen the program makes shows the picture set here, and never the
    program's own windows; the screen the test reads shows what the program drew.

    Start the program with `env` (add any other variables to it). show() changes the picture
    at once, for the program's next read; stop() ends the stand-in, and from then on the
    program reads the real screen, its own windows included."""

    def __init__(self, s, picture):
        self.library = build(s, "capture_standin_preload")
        self.path = s.dir / "capture-standin.ppm"
        self.show(picture)

    @property
    def env(self):
        return {"LD_PRELOAD": str(self.library), "CAPTURE_STANDIN_PICTURE": str(self.path)}

    def show(self, picture):
        """The picture the program reads from now on: a harness.Image of the X screen (its
        first pixel is the X screen's top-left corner; a smaller one leaves the rest of the
        screen as it is). Written whole and renamed into place, so no read sees half a file."""
        part = self.path.with_name(self.path.name + ".part")
        part.write_bytes(b"P6\n%d %d\n255\n" % (picture.width, picture.height)
                         + bytes(picture.data))
        os.replace(part, self.path)

    def stop(self):
        self.path.unlink(missing_ok=True)

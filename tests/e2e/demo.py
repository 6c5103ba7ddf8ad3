#!/usr/bin/env python3
"""Shows the loupe at work without a screen: on a virtual display it puts up a sample
picture, starts Oculane over it and saves two screenshots, the plain view and the enlarged
view (left button held), into the given folder, printing their paths.

    python3 tests/e2e/demo.py OUT_DIR [--exe build/win64/src/Oculane.exe]

It always uses a virtual display of its own, and a fresh Wine prefix unless WINEPREFIX is
set.
"""

import argparse
import math
import os
import shutil
import sys
import tempfile
from pathlib import Path

import harness
from harness import Image, poll


def sample_picture(width=1024, height=768):
    """Soft colour bands under a grid of thin lines and a few rings: smooth areas and
    sharp edges, so that both the enlargement and the smoothing show."""
    img = Image(width, height)
    d = img.data
    rings = [(300, 260, 90), (700, 420, 140), (520, 620, 60)]
    for y in range(height):
        for x in range(width):
            r = int(128 + 100 * math.sin(x / 97.0))
            g = int(128 + 100 * math.sin(y / 71.0 + 1.0))
            b = int(128 + 100 * math.sin((x + y) / 131.0 + 2.0))
            if x % 32 == 0 or y % 32 == 0:
                r, g, b = 40, 40, 60
            for cx, cy, radius in rings:
                if abs(math.hypot(x - cx, y - cy) - radius) < 2.0:
                    r, g, b = 250, 250, 250
            o = (y * width + x) * 3
            d[o:o + 3] = bytes((r, g, b))
    return img


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out_dir", help="folder for the two screenshots")
    parser.add_argument("--exe", default=str(harness.DEFAULT_EXE), help="the Oculane.exe to show")
    args = parser.parse_args()
    out = Path(args.out_dir)
    out.mkdir(parents=True, exist_ok=True)
    if not Path(args.exe).is_file():
        sys.exit(f"{args.exe} does not exist: build it first (scripts/build.sh)")

    os.environ["OCULANE_E2E_OWN_DISPLAY"] = "1"
    logs = Path(tempfile.mkdtemp(prefix="oculane-demo."))
    desktop = harness.Desktop(logs)
    session = harness.Session(desktop, args.exe, "demo", logs)
    ok = False
    try:
        picture = sample_picture()
        proc, loupe = session.start_loupe(at=(512, 384), picture=picture)
        x, y, w, h = loupe.rect

        def differs(check_point):
            shot = desktop.screenshot()
            px, py = check_point
            return shot if shot.pixel(px, py) != picture.pixel(px, py) else None

        # Plain view: the mark of the source area is drawn a quarter in from the edge.
        plain = poll(lambda: differs((x + w // 4, y + h // 2)), 15, "the plain view")
        plain.save_png(out / "plain-view.png")
        desktop.mouse_down()
        # Enlarged view: the picture at the centre's left edge changes as it is stretched.
        enlarged = poll(lambda: differs((x + w // 8, y + h // 2)), 15, "the enlarged view")
        enlarged.save_png(out / "enlarged-view.png")
        desktop.mouse_up()
        session.send_close()
        proc.wait_exit(15)
        ok = True
    finally:
        session.close(failed=not ok)
        desktop.close()
        if ok:
            shutil.rmtree(logs, ignore_errors=True)
        else:
            print(f"logs: {logs}", file=sys.stderr)
    print(out / "plain-view.png")
    print(out / "enlarged-view.png")


if __name__ == "__main__":
    main()

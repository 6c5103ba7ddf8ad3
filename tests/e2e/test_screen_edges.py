#!/usr/bin/env python3
"""A loupe partly beyond the screen's edges: it stays on screen and idle like one in the
middle, and it can be dragged against an edge and enlarged there."""

import time

import harness
import views
from harness import Image, compare, loupe_rect

W, H = harness.SCREEN_SIZE
SIZE = (200, 200)
SOURCE_RECT = (50, 50, 150, 150)
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Loupe_Zoom": 2.0, "AntiAlias": 0}
LABEL_ZONE = (5, 4, 40, 20)  # the zoom label's box and text, in the font of the day

# Where the mouse stands at start: 5 pixels inside the screen at the edges, so that the
# loupe reaches 95 pixels beyond them.
PLACES = [
    ("centre", (W // 2, H // 2)),
    ("left edge", (5, H // 2)),
    ("right edge", (W - 6, H // 2)),
    ("top edge", (W // 2, 5)),
    ("bottom edge", (W // 2, H - 6)),
    ("bottom-right corner", (W - 6, H - 6)),
]


def window_crop(img, rect):
    """The part of a screen-sized image under a window, black where the window lies
    beyond the screen."""
    x0, y0, w, h = rect
    out = Image(w, h)
    left, right = max(x0, 0), min(x0 + w, W)
    if left < right:
        for y in range(max(y0, 0), min(y0 + h, H)):
            row = (y - y0) * w
            out.data[(row + left - x0) * 3:(row + right - x0) * 3] = \
                img.data[(y * W + left) * 3:(y * W + right) * 3]
    return out


def assert_shown_and_idle(s, proc, rect, shots=12, seconds=3.0):
    """Over `seconds`, every one of `shots` screenshots shows the loupe's plain view as far
    as it lies on screen, and the program uses less than a tenth of a second of CPU: a
    loupe left alone does not repaint."""
    expected = views.plain_rectangle(window_crop(s.picture, rect), SOURCE_RECT)
    start_cpu, start = proc.cpu_seconds(), time.monotonic()
    missing = []
    for i in range(shots):
        time.sleep(max(0.0, start + i * seconds / (shots - 1) - time.monotonic()))
        shot = s.screenshot("steady")
        count, samples = compare(window_crop(shot, rect), expected)
        if count:
            missing.append(f"{i}: {count} pixels differ, {samples[:2]}")
            s.keep(f"missing-{i}.png", shot)
    used = proc.cpu_seconds() - start_cpu
    elapsed = time.monotonic() - start
    assert not missing and used < 0.1, \
        f"the loupe at {rect}: {len(missing)} of {shots} screenshots without its plain view " \
        f"{missing[:3]}, {used:.2f} s of CPU used in {elapsed:.1f} s"


def test_a_loupe_at_any_edge_stays_on_screen_and_idle(s):
    def case(place):
        name, at = place
        proc, loupe = s.start_loupe(settings=RECTANGLE, at=at, size=SIZE)
        assert_shown_and_idle(s, proc, loupe_rect(at, SIZE))
        s.send_close()
        assert proc.wait_exit(10) == 0

    s.cases(PLACES, case, name=lambda p: p[0])


def test_dragged_against_an_edge_it_follows_and_enlarges(s):
    centre = (W - 124, H // 2)
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=centre, size=SIZE)
    # Steps of 28 to 30 pixels to the right, each inside the loupe and beyond its dead zone,
    # until the loupe stands 94 pixels beyond the right edge.
    for x in (W - 94, W - 64, W - 34, W - 6):
        centre = (x, centre[1])
        s.desktop.mouse_move(*centre)
        s.wait_loupe(loupe_rect(centre, SIZE))
    rect = loupe_rect(centre, SIZE)
    assert_shown_and_idle(s, proc, rect)

    beneath = window_crop(s.picture, rect)
    visible = W - rect[0]  # the loupe's columns on screen

    def view_is(expected, name, ignore=lambda x, y: False):
        def check(shot):
            actual = window_crop(shot, rect)
            count, samples = compare(actual, expected, lambda x, y: x >= visible or ignore(x, y))
            if count:
                s.keep(f"{name}-expected.png", expected)
                s.keep(f"{name}-actual.png", actual)
                raise AssertionError(f"{count} pixels differ from the {name}: {samples}")
        s.wait_screen(check, f"the {name} of the loupe at {rect}", label=name.replace(" ", "-"))

    # The columns on screen show the centre doubled: their source lies on screen as well.
    s.desktop.mouse_down()
    view_is(views.enlarged_rectangle(beneath, (100, 100), 0), "enlarged view",
            lambda x, y: LABEL_ZONE[0] <= x < LABEL_ZONE[2] and LABEL_ZONE[1] <= y < LABEL_ZONE[3])
    s.desktop.mouse_up()
    view_is(views.plain_rectangle(beneath, SOURCE_RECT), "plain view")
    assert_shown_and_idle(s, proc, rect)


if __name__ == "__main__":
    harness.main()

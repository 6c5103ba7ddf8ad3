#!/usr/bin/env python3
"""Dragging: a mouse move inside the loupe more than 15 pixels from its centre re-centres
the loupe on the mouse; within 15 pixels on both axes it stays where it is."""

import harness
import views
from harness import compare, loupe_rect, stays

SIZE = (200, 200)
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Loupe_Zoom": 2.0}

# Steps from the loupe's current centre, and whether the loupe follows. A step that moves
# it re-centres it on both axes at once, also when only one axis left the dead zone.
STEPS = [
    ((15, 15), False),
    ((-15, -15), False),
    ((0, 15), False),
    ((16, 0), True),
    ((3, -16), True),
    ((-40, 25), True),
    ((-15, 0), False),
]


def test_moves_beyond_the_dead_zone_recentre_the_loupe(s):
    centre = (512, 400)
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=centre, size=SIZE)
    s.assert_steady(loupe)

    def step(case):
        nonlocal centre
        (dx, dy), follows = case
        s.desktop.mouse_move(centre[0] + dx, centre[1] + dy)
        if follows:
            centre = (centre[0] + dx, centre[1] + dy)
            s.wait_loupe(loupe_rect(centre, SIZE))
        else:
            here = loupe_rect(centre, SIZE)
            stays(lambda: s.loupe() is not None and s.loupe().rect == here, 1.0,
                  f"the loupe staying at {here}")
            s.desktop.mouse_move(*centre)

    s.cases(STEPS, step, name=lambda c: f"step {c[0]}")

    # At its new place the loupe shows what lies beneath it there.
    window = s.wait_loupe(loupe_rect(centre, SIZE))

    def plain_view(shot):
        expected = views.plain_rectangle(s.picture.crop(window.x, window.y, *SIZE), (50, 50, 150, 150))
        count, samples = compare(shot.crop(window.x, window.y, *SIZE), expected)
        assert not count, f"{count} pixels differ from the plain view at the new place: {samples}"
    s.wait_screen(plain_view, "the plain view at the loupe's new place")


if __name__ == "__main__":
    harness.main()

#!/usr/bin/env python3
"""Two monitors: an 800 x 600 one left of the 1024 x 768 primary (harness.TWO_MONITORS), so
the left one lies at negative x, from -800 to -1. The loupe shows the screen there pixel for
pixel, also across the border and partly beyond the screen's left edge, is dragged from one
monitor to the other, comes there at a second start, and stands idle beside the area below
the left monitor that no monitor shows.

The test picture covers the whole X screen, 1824 x 768, that area too: a screenshot shows it
there, and so does the screen the program copies from, which is the bounding box of the
monitors, (-800, 0) to (1024, 768); only beyond that box does the loupe show black."""

import time

import harness
import ui
import views
from harness import Image, compare, loupe_rect
from views import LABEL_ZONE, in_rect, with_text_cell

SIZE = (200, 200)
SOURCE_SIZE = (100, 100)            # 200 x 200 at zoom 2
SOURCE_RECT = (50, 50, 150, 150)    # centred in the window
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Loupe_Zoom": 2.0, "AntiAlias": 0}

# Mouse positions by the area no monitor shows, (-800, 600) to (0, 768), which the X server
# keeps the pointer out of: the loupe reaches 95 pixels into it, beside the primary monitor,
# and beyond the screen's left edge.
BY_THE_HIDDEN_AREA = [
    ("below the left monitor", (-400, 594)),
    ("at the corner between the monitors", (-6, 594)),
    ("at the left monitor's bottom-left corner", (-795, 594)),
]


def window_crop(s, img, rect):
    """The part of an image of the X screen (a screenshot, the test picture) under a
    window at rect, black where the window lies beyond the screen."""
    x0, y0, w, h = rect
    sx, sy, sw, sh = s.desktop.screen_rect
    out = Image(w, h)
    left, right = max(x0, sx), min(x0 + w, sx + sw)
    if left < right:
        for y in range(max(y0, sy), min(y0 + h, sy + sh)):
            row = (y - y0) * w
            src = (y - img.top) * img.width
            out.data[(row + left - x0) * 3:(row + right - x0) * 3] = \
                img.data[(src + left - img.left) * 3:(src + right - img.left) * 3]
    return out


def beyond_the_screen(s, rect):
    """For compare(): the pixels of a window at rect that lie beyond the X screen, which no
    screenshot shows."""
    sx, sy, sw, sh = s.desktop.screen_rect
    return lambda x, y: not (sx <= rect[0] + x < sx + sw and sy <= rect[1] + y < sy + sh)


def shows(s, rect, expected, name, unchecked=None):
    """A check of a screenshot: the window at rect shows expected as far as it lies on the
    screen, but for the pixels that unchecked(view), given the window's pixels, leaves out."""
    beyond = beyond_the_screen(s, rect)

    def check(shot):
        actual = window_crop(s, shot, rect)
        left_out = unchecked(actual) if unchecked else (lambda x, y: False)
        count, samples = compare(actual, expected, lambda x, y: beyond(x, y) or left_out(x, y))
        if count:
            s.keep(f"{name}-expected.png", expected)
            s.keep(f"{name}-actual.png", actual)
            raise AssertionError(f"{count} pixels of the {name} at {rect} differ: {samples}")
    return check


def plain_view(s, rect):
    beneath = window_crop(s, s.desktop.standard_picture(), rect)
    return shows(s, rect, views.plain_rectangle(beneath, SOURCE_RECT), "plain view")


def enlarged_view(s, rect):
    """The enlarged view, exact but for the label's text, whose opaque cell is measured
    (see views.with_text_cell)."""
    beneath = window_crop(s, s.desktop.standard_picture(), rect)
    expected = views.enlarged_rectangle(beneath, SOURCE_SIZE, 0)
    beyond = beyond_the_screen(s, rect)

    def label(view):
        zone = with_text_cell(view, lambda x, y: beyond(x, y)
                              or view.pixel(x, y) == expected.pixel(x, y), LABEL_ZONE)
        return lambda x, y: in_rect(zone, x, y)
    return shows(s, rect, expected, "enlarged view", label)


def wait_view(s, view, rect, what, label):
    """Waits for the loupe at rect to show the view (plain_view or enlarged_view),
    screenshot by screenshot of its place."""
    s.wait_screen(view(s, rect), what, label=label, rect=rect)


def loupe_at(s, at):
    """Shows the loupe at the mouse at `at` and returns the program: started there, or,
    while it runs, brought there by a second start, as a user would from another monitor.
    One program for all places also keeps Wine's desktop process, which takes seconds to
    start again, from ending between them."""
    running = [p for p in s.processes if p.running()]
    if not running:
        return s.start_loupe(settings=RECTANGLE, at=at, size=SIZE)[0]
    s.move_pointer_for_wine(*at)
    assert s.start().wait_exit(20) == 0, "the second start ended with another exit code"
    s.wait_loupe(loupe_rect(at, SIZE), what=f"the loupe at the mouse {at}")
    return running[0]


def plain_loupe_at(s, name, at):
    """Brings the loupe to `at` (see loupe_at), waits for its plain view there and for it to
    stand still; returns its rectangle."""
    loupe_at(s, at)
    rect = loupe_rect(at, SIZE)
    wait_view(s, plain_view, rect, f"the plain view {name}", "plain")
    s.assert_steady(s.wait_loupe(rect))
    return rect


def test_plain_and_enlarged_view_on_the_left_monitor_and_across_the_border(s):
    # At the screen's outer edges the loupe shows black beyond the screen and the picture
    # within it: the program's screen spans both monitors, as Wine has them now (one that
    # kept an earlier display's monitors would end the screen elsewhere).
    places = [
        ("on the left monitor", (-400, 300)),
        ("across the border", (0, 300)),
        ("beyond the screen's left edge", (-795, 300)),
        ("beyond the screen's right edge", (1018, 300)),
        ("by the area no monitor shows", (-400, 594)),
    ]

    def case(place):
        name, at = place
        rect = plain_loupe_at(s, name, at)
        s.desktop.mouse_down()
        wait_view(s, enlarged_view, rect, f"the enlarged view {name}", "enlarged")
        s.desktop.mouse_up()
        wait_view(s, plain_view, rect, f"the plain view {name} again", "plain")

    s.cases(places, case, name=lambda p: p[0])


def test_a_drag_carries_the_loupe_from_one_monitor_to_the_other(s):
    centre = (150, 300)
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=centre, size=SIZE)
    s.assert_steady(loupe)
    # Steps of 30 pixels, each inside the loupe and beyond its dead zone: over the border
    # onto the left monitor, and back.
    legs = [("on the left monitor", [(x, 300) for x in range(120, -211, -30)]),
            ("back on the primary monitor", [(x, 330) for x in range(-180, 151, 30)])]
    for name, path in legs:
        for step in path:
            s.desktop.mouse_move(*step)
            s.wait_loupe(loupe_rect(step, SIZE),
                         what=f"the loupe dragged from {centre} to {step}")
            centre = step
        wait_view(s, plain_view, loupe_rect(centre, SIZE), f"the plain view {name}",
                  name.replace(" ", "-"))


def test_a_second_start_brings_the_loupe_to_the_mouse_on_the_left_monitor(s):
    proc = ui.start_hidden(s, settings=RECTANGLE)
    for at in [(-400, 300), (-700, 550), (300, 200)]:
        assert loupe_at(s, at) is proc
        wait_view(s, plain_view, loupe_rect(at, SIZE), f"the plain view at {at}", "shown")
    assert proc.running() and len(s.desktop.tray_icons()) == 1


def test_by_the_area_no_monitor_shows_the_loupe_stands_still_and_idle(s):
    def case(place):
        name, at = place
        proc = loupe_at(s, at)
        rect = loupe_rect(at, SIZE)
        wait_view(s, plain_view, rect, f"the plain view {name}", "plain")
        check = plain_view(s, rect)
        # Over three seconds the loupe stays where it is and every screenshot shows its
        # plain view, and the program uses less than a tenth of a second of CPU: a loupe
        # left alone does not repaint. No event says that nothing happens: it is watched.
        shots, seconds = 12, 3.0
        start_cpu, start = proc.cpu_seconds(), time.monotonic()
        missing = []
        for i in range(shots):
            time.sleep(max(0.0, start + i * seconds / (shots - 1) - time.monotonic()))
            try:
                window = s.loupe()
                assert window is not None and window.rect == rect, f"the loupe is {window}"
                check(s.screenshot("steady", rect))
            except AssertionError as e:
                missing.append(f"{i}: {e}")
        used = proc.cpu_seconds() - start_cpu
        assert not missing and used < 0.1, \
            f"{len(missing)} of {shots} screenshots without the loupe's plain view " \
            f"{missing[:3]}, {used:.2f} s of CPU used in {time.monotonic() - start:.1f} s"

    s.cases(BY_THE_HIDDEN_AREA, case, name=lambda p: p[0])


def test_arrows_carry_the_loupe_over_the_border_and_stop_where_no_monitor_shows(s):
    """The arrow keys move the loupe and the pointer by the pixel on either monitor; the
    centre stays where a monitor shows it, where the pointer can follow."""
    legs = [((5, 300), [("shift+Left", (-5, 300)), ("Right", (-4, 300)),
                        ("shift+Right", (6, 300))]),
            ((-400, 595), [("shift+Down", (-400, 599)), ("Down", (-400, 599)),
                           ("Right", (-399, 599))]),
            ((-795, 100), [("shift+Left", (-800, 100)), ("Left", (-800, 100))])]
    for at, steps in legs:
        loupe_at(s, at)
        wait_view(s, plain_view, loupe_rect(at, SIZE), f"the plain view at {at}", "plain")
        for key, centre in steps:
            s.desktop.key(key)
            rect = loupe_rect(centre, SIZE)
            s.wait_loupe(rect, what=f"the loupe centred on {centre} after {key}")
            assert s.desktop.mouse_position() == centre, \
                f"the pointer is at {s.desktop.mouse_position()}, not on the loupe's centre {centre}"
            wait_view(s, plain_view, rect, f"the plain view at {centre} after {key}", "moved")
    # The enlarged view that Space holds on moves along, over the border too.
    s.desktop.key("space")
    rect = loupe_rect((-800, 100), SIZE)
    wait_view(s, enlarged_view, rect, "the enlarged view by the left edge", "enlarged")
    for key, centre in [("shift+Right", (-790, 100))]:
        s.desktop.key(key)
        rect = loupe_rect(centre, SIZE)
        s.wait_loupe(rect, what=f"the enlarged loupe centred on {centre}")
        wait_view(s, enlarged_view, rect, f"the enlarged view at {centre}", "enlarged")


def test_ctrl_shift_c_copies_the_colour_at_negative_x_and_at_the_screens_edges(s):
    # The pixel under the pointer on the left monitor, at the screen's left and right edges
    # (the loupe half beyond them), and at the primary monitor's bottom edge. (The corner at
    # (0, 0) is under the tray's window.)
    places = [
        ("on the left monitor", (-400, 300)),
        ("at the screen's left edge", (-800, 300)),
        ("at the screen's right edge", (1023, 500)),
        ("at the primary monitor's bottom edge", (512, 767)),
    ]
    picture = s.desktop.standard_picture()

    def case(place):
        name, at = place
        rect = plain_loupe_at(s, name, at)
        ui.put_text_on_clipboard(s, "before")
        s.desktop.key("ctrl+shift+c")
        expected = ui.hex_colour(picture.pixel(*at))
        ui.wait_clipboard_text(s, expected, f"{expected} on the clipboard {name}")

    s.cases(places, case, name=lambda p: p[0])


def test_the_mark_on_the_left_monitor_measures_across_the_border(s):
    # Ctrl + M 6 pixels left of the border, at x = -6; 12 right and 5 down bring the centre
    # onto the primary monitor: the box from the mark holds 13 x 6 pixels.
    centre = (-6, 300)
    plain_loupe_at(s, "left of the border", centre)
    ui.put_text_on_clipboard(s, "before")
    s.desktop.key("ctrl+m")
    for key in ["shift+Right", "Right", "Right"] + ["Down"] * 5:
        s.desktop.key(key)
        step = 10 if key.startswith("shift+") else 1
        centre = (centre[0] + step * key.endswith("Right"), centre[1] + key.endswith("Down"))
        s.assert_steady(s.wait_loupe(loupe_rect(centre, SIZE), what=f"the loupe at {centre}"))
    assert centre == (6, 305)
    s.desktop.key("ctrl+shift+m")
    ui.wait_clipboard_text(s, "13 × 6", "the size on the clipboard")


if __name__ == "__main__":
    harness.main(monitors=harness.TWO_MONITORS)

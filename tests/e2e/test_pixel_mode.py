#!/usr/bin/env python3
"""Pixel mode of the enlarged view and the colour under the pointer: the grid and the
centre pixel's frame pixel by pixel against the view computed from the picture beneath,
the readout at the bottom, Ctrl + G turning the mode on and off and keeping it in the
settings file, and Ctrl + Shift + C copying the screen's own colour as text."""

import os
from pathlib import Path

import harness
import ui
import views
from harness import BLACK, WHITE, compare, poll, windows_path
from test_rendering import CENTRE, SIZE, beneath, check_rectangle_label
from ui import check_plain_at
from views import LABEL_ZONE, in_rect, with_text_cell

RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Opacity": 255}
# A small Windows program of the build that holds the clipboard (tests/e2e/tools).
HOLD_CLIPBOARD = Path(os.environ.get(
    "OCULANE_HOLD_CLIPBOARD",
    harness.REPO / "build" / "win64" / "tests" / "e2e" / "hold_clipboard.exe"))


def source_size(zoom):
    return int(SIZE[0] / zoom), int(SIZE[1] / zoom)


def centre_in_window(loupe):
    return CENTRE[0] - loupe.x, CENTRE[1] - loupe.y


# The readout's rows in a rectangle: its box ends 5 pixels above the bottom and is 14 high;
# its text's cell reaches a row beyond the box above and below.
READOUT_BOTTOM = SIZE[1] - 5
READOUT_TOP = READOUT_BOTTOM - 14


def check_readout(shot, loupe, explained, colour):
    """The readout box at the bottom of a rectangle, centred, drawn as the zoom label is:
    black outline, white inside, and the colour's text, read back with OCR. Its columns are
    found as those where the view is not what the picture beneath explains."""
    view = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)
    rows = range(READOUT_TOP - 1, READOUT_BOTTOM + 1)
    columns = [x for x in range(view.width) if any(not explained(x, y) for y in rows)]
    assert columns, "no readout at the bottom"
    left, right = columns[0], columns[-1] + 1
    assert columns == list(range(left, right)), f"the readout's columns have gaps: {columns}"
    assert abs((left + right) - view.width) <= 1, f"the readout ({left}-{right}) is not centred"
    for y in range(READOUT_TOP + 2, READOUT_BOTTOM - 2):
        assert view.pixel(left, y) == BLACK and view.pixel(right - 1, y) == BLACK, \
            f"readout box: no outline at ({left},{y}) or ({right - 1},{y})"
        for x in range(left + 1, left + 5):
            assert view.pixel(x, y) == WHITE, f"readout box: ({x},{y}) inside it is not white"
    for x in range(left + 2, left + 5):
        assert view.pixel(x, READOUT_TOP) == BLACK and view.pixel(x, READOUT_BOTTOM - 1) == BLACK, \
            f"readout box: no top or bottom outline at x={x}"
    ink = sum(views.is_dark(view.pixel(x, y)) for x in range(left + 5, right - 5)
              for y in range(READOUT_TOP, READOUT_BOTTOM))
    assert ink >= 30, f"readout text: only {ink} dark pixels"
    text = f"{ui.hex_colour(colour)}  {colour[0]}, {colour[1]}, {colour[2]}"
    ui.shows_text(shot, (loupe.x + left, loupe.y + READOUT_TOP - 1, right - left, 16), [text])


def pixel_mode_view(s, loupe, zoom, anti_alias, inverted=False):
    """A check of a screenshot: the enlarged view in pixel mode, exact but for the label's
    text and the readout, which are checked by rules."""
    expected = views.enlarged_rectangle(beneath(s, loupe), source_size(zoom), anti_alias,
                                        inverted, pixel_mode=(centre_in_window(loupe), zoom))
    return exact_view(s, loupe, expected, "pixel mode", readout=True)


def enlarged_view(s, loupe, zoom, anti_alias):
    """A check of a screenshot: the enlarged view without pixel mode: no grid, no readout."""
    expected = views.enlarged_rectangle(beneath(s, loupe), source_size(zoom), anti_alias)
    return exact_view(s, loupe, expected, "enlarged view", readout=False)


def exact_view(s, loupe, expected, name, readout):
    def check(shot):
        view = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)

        def explained(x, y):
            return view.pixel(x, y) == expected.pixel(x, y)
        zone = with_text_cell(view, explained, LABEL_ZONE)
        readout_rows = (0, READOUT_TOP - 1, view.width, READOUT_BOTTOM + 1)
        ignored = (lambda x, y: in_rect(zone, x, y) or in_rect(readout_rows, x, y)) if readout \
            else (lambda x, y: in_rect(zone, x, y))
        count, samples = compare(view, expected, ignored)
        if count:
            s.keep(f"{name}-expected.png", expected)
            s.keep(f"{name}-actual.png", view)
            raise AssertionError(f"{count} pixels differ from the expected {name}: "
                                 + "; ".join(samples))
        check_rectangle_label(view, expected)
        if readout:
            # The screen's own colour at the centre, whatever the view does to it.
            check_readout(shot, loupe, explained, s.picture.pixel(*CENTRE))
    return check


def test_grid_and_centre_frame_pixel_by_pixel(s):
    # (zoom, AntiAlias, inverted): the grid from zoom 4, on whole and uneven ratios, after
    # the smoothing and the inversion; the centre pixel's frame at every zoom.
    cases = [(z, a, i) for z in (4.0, 5.5, 8.0) for a in (0, 2) for i in (False, True)]
    cases.append((2.0, 2, False))

    def case(c):
        zoom, anti_alias, inverted = c
        proc, loupe = s.start_loupe(
            settings=dict(RECTANGLE, Loupe_Zoom=zoom, AntiAlias=anti_alias,
                          Invert=int(inverted), PixelGrid=1),
            at=CENTRE, size=SIZE)
        s.assert_steady(loupe)
        s.desktop.mouse_down()
        s.wait_screen(pixel_mode_view(s, loupe, zoom, anti_alias, inverted),
                      f"pixel mode at zoom {zoom}, AntiAlias {anti_alias}"
                      + (", inverted" if inverted else ""))
        s.desktop.mouse_up()
        s.send_close()
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()

    s.cases(cases, case, name=lambda c: f"zoom {c[0]}, AntiAlias {c[1]}, inverted {c[2]}")


def eleven_lines(**values):
    """The settings file as written before PixelGrid: eleven lines, ending with Invert."""
    merged = dict(harness.SETTINGS_DEFAULTS, **values)
    del merged["PixelGrid"], merged["LiveView"]
    return "".join(f"{k}: {v:f}\r\n" if k == "Loupe_Zoom" else f"{k}: {v}\r\n"
                   for k, v in merged.items()).encode("ascii")


def test_ctrl_g_turns_pixel_mode_on_and_off_saves_it_and_the_next_start_reads_it(s):
    settings = dict(RECTANGLE, Loupe_Zoom=4.0, AntiAlias=0)
    old_file = eleven_lines(**settings)
    proc, loupe = s.start_loupe(settings=old_file, at=CENTRE, size=SIZE)
    grid = pixel_mode_view(s, loupe, 4.0, 0)
    plain_enlarged = enlarged_view(s, loupe, 4.0, 0)

    def saved(on):
        expected = old_file + f"PixelGrid: {on}\r\nLiveView: 1\r\n".encode()
        poll(lambda: s.settings_path.read_bytes() == expected, 10,
             f"PixelGrid: {on} as the twelfth line of kel.ini "
             f"(it holds {s.settings_path.read_bytes()!r})")

    # A click gives the loupe the focus; each key follows the paint of what came before it.
    s.assert_steady(loupe)
    s.desktop.quick_click()
    s.wait_screen(check_plain_at(s, loupe, 4.0), "the plain view after the click")
    s.assert_steady(loupe)
    s.desktop.mouse_down()
    s.wait_screen(plain_enlarged, "the enlarged view without pixel mode")
    s.assert_steady(loupe)
    s.desktop.key("ctrl+g")
    s.wait_screen(grid, "pixel mode after Ctrl + G")
    saved(1)
    s.assert_steady(loupe)
    s.desktop.key("ctrl+g")
    s.wait_screen(plain_enlarged, "the enlarged view after a second Ctrl + G")
    saved(0)
    s.assert_steady(loupe)
    s.desktop.key("ctrl+g")
    s.wait_screen(grid, "pixel mode after a third Ctrl + G")
    saved(1)
    s.desktop.mouse_up()
    s.send_close()
    assert proc.wait_exit(10) == 0
    s.wait_no_tray_icon()

    # The next start reads the line back.
    proc, loupe = s.start_loupe(at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    s.desktop.mouse_down()
    s.wait_screen(pixel_mode_view(s, loupe, 4.0, 0), "pixel mode at the next start")
    s.desktop.mouse_up()
    s.send_close()
    assert proc.wait_exit(10) == 0


def test_ctrl_shift_c_copies_the_screens_own_colour_at_the_centre(s):
    # (what, settings, how the view is held, arrow keys first). The colour is the screen's,
    # never the smoothed, inverted or marked one the enlarged view shows; after an arrow it
    # is the new centre's. C is the hide letter: Ctrl + Shift + C must not hide the loupe.
    cases = [
        ("plain view", {}, None, []),
        ("enlarged, smoothed, inverted, in pixel mode",
         dict(AntiAlias=2, Invert=1, PixelGrid=1, Loupe_Zoom=8.0), "press", []),
        ("after arrows", {}, None, ["Right", "Right", "Down"]),
    ]

    def case(c):
        what, extra, held, arrows = c
        settings = dict(RECTANGLE, HideKey=ord("C"), **extra)
        zoom = settings.get("Loupe_Zoom", harness.SETTINGS_DEFAULTS["Loupe_Zoom"])
        proc, loupe = s.start_loupe(settings=settings, at=CENTRE, size=SIZE)
        s.assert_steady(loupe)
        # Something else on the clipboard first, so the copy is seen to replace it.
        ui.put_text_on_clipboard(s, "before")
        # A click first. The press and the release each repaint, and each paint hides the
        # loupe for a moment: the release once the enlarged view shows, so that it reaches the
        # loupe, and the loupe steady only once the plain view is back.
        inside = [(loupe.x + x, loupe.y + y) for y in range(64, 137, 8) for x in range(64, 137, 8)]
        s.desktop.mouse_down()
        s.wait_screen(ui.shows_another_picture(s.picture, inside), "the enlarged view of the click")
        s.desktop.mouse_up()
        s.wait_screen(check_plain_at(s, loupe, zoom), "the plain view after the click")
        s.assert_steady(loupe)
        centre = CENTRE
        for key in arrows:
            s.desktop.key(key)
            centre = (centre[0] + (key == "Right"), centre[1] + (key == "Down"))
            loupe = s.wait_loupe(harness.loupe_rect(centre, SIZE))
            s.wait_screen(check_plain_at(s, loupe, zoom), f"the plain view at {centre}")
            s.assert_steady(loupe)
        if held:
            s.desktop.mouse_down()
            s.wait_screen(ui.shows_another_picture(s.picture, inside), "the enlarged view")
            s.assert_steady(loupe)
        s.desktop.key("ctrl+shift+c")
        expected = ui.hex_colour(s.picture.pixel(*centre))
        ui.wait_clipboard_text(s, expected, f"{expected} on the clipboard")
        assert s.loupe() is not None, "Ctrl + Shift + C hid the loupe"
        if held:
            s.desktop.mouse_up()
        s.send_close()
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()

    s.cases(cases, case, name=lambda c: c[0])


def test_ctrl_shift_c_waits_for_another_program_to_let_the_clipboard_go(s):
    assert HOLD_CLIPBOARD.is_file(), f"{HOLD_CLIPBOARD} was not built"
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    # The other program empties the clipboard and holds it until 50 ms after the key.
    ready = s.dir / "holding"
    holder = s.start_program(windows_path(HOLD_CLIPBOARD), windows_path(ready))
    poll(ready.exists, 20, "the other program to hold the clipboard")
    s.desktop.key("ctrl+shift+c")
    assert holder.wait_exit(20) == 0, f"hold_clipboard: {holder.output()}"
    expected = ui.hex_colour(s.picture.pixel(*CENTRE))
    ui.wait_clipboard_text(s, expected,
                           f"{expected} on the clipboard once the other program let go")
    s.assert_steady(loupe)
    assert proc.running()
    s.send_close()
    assert proc.wait_exit(10) == 0


if __name__ == "__main__":
    harness.main()

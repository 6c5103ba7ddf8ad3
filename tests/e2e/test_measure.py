#!/usr/bin/env python3
"""Measuring from the keyboard: Ctrl + M marks the screen pixel at the loupe's centre, the
arrows carry the loupe on, and Ctrl + Shift + M copies the size of the box from the mark to
the centre pixel; pixel mode's readout shows the same size, and the size in the monitor's
scale where the screen is scaled; the enlarged view frames the marked pixel, pixel by pixel."""

import os
import subprocess
from pathlib import Path

import harness
import ui
import views
from harness import BLACK, WHITE, Image, compare, loupe_rect
from test_rendering import CENTRE, SIZE, beneath, check_rectangle_label
from ui import check_plain_at
from views import LABEL_ZONE, in_rect, with_text_cell

ZOOM = 4.0
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Opacity": 255,
             "Loupe_Zoom": ZOOM, "AntiAlias": 0}
SOURCE_SIZE = (50, 50)  # 200 x 200 at zoom 4

# A small Windows program of the build that draws a line of text as the loupe draws it
# (tests/e2e/tools).
TEXT_CELL = Path(os.environ.get(
    "OCULANE_TEXT_CELL", harness.REPO / "build" / "win64" / "tests" / "e2e" / "text_cell.exe"))

# Pixel mode's readout with two lines, in a rectangle: its box ends 5 pixels above the bottom
# and is 30 high; the texts' cells reach a row beyond it above and below.
READOUT_BOTTOM = SIZE[1] - 5
READOUT_TOP = READOUT_BOTTOM - 30


def focus_loupe(s, loupe):
    """A click, as a user gives the loupe the keyboard: the press and the release each
    repaint, and the loupe is steady again once the plain view is back."""
    inside = [(loupe.x + x, loupe.y + y) for y in range(64, 137, 8) for x in range(64, 137, 8)]
    s.desktop.mouse_down()
    s.wait_screen(ui.shows_another_picture(s.picture, inside), "the enlarged view of the click")
    s.desktop.mouse_up()
    s.wait_screen(check_plain_at(s, loupe, ZOOM), "the plain view after the click")
    s.assert_steady(loupe)


def arrows(s, centre, keys, size=SIZE):
    """Each arrow key once the loupe stands still at its last place (the hide of each paint
    would let a key typed meanwhile reach the window beneath); returns the new centre."""
    for key in keys:
        s.desktop.key(key)
        step = 10 if key.startswith("shift+") else 1
        name = key.split("+")[-1]
        centre = (centre[0] + step * ((name == "Right") - (name == "Left")),
                  centre[1] + step * ((name == "Down") - (name == "Up")))
        s.assert_steady(s.wait_loupe(loupe_rect(centre, size)))
    return centre


def copied(s, expected):
    ui.wait_clipboard_text(s, expected, f"{expected!r} on the clipboard")


def finish(s, proc):
    s.send_close()
    assert proc.wait_exit(10) == 0
    s.wait_no_tray_icon()


def test_ctrl_m_then_arrows_then_ctrl_shift_m_copies_the_size_in_screen_pixels(s):
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    focus_loupe(s, loupe)
    ui.put_text_on_clipboard(s, "before")
    s.desktop.key("ctrl+m")
    # 12 right and 5 down: the box from the mark to the centre holds 13 x 6 pixels.
    centre = arrows(s, CENTRE, ["shift+Right", "Right", "Right"] + ["Down"] * 5)
    assert centre == (CENTRE[0] + 12, CENTRE[1] + 5)
    s.desktop.key("ctrl+shift+m")
    copied(s, "13 × 6")
    # Back past the mark: the sides count from it either way.
    arrows(s, centre, ["shift+Left", "shift+Left", "Up"])
    s.desktop.key("ctrl+shift+m")
    copied(s, "9 × 5")
    assert s.loupe() is not None, "Ctrl + Shift + M hid the loupe"
    finish(s, proc)


def mark_frame(img, span):
    """The measuring mark's frame: the centre pixel's two rings with the colours swapped."""
    left, top, right, bottom = span
    views.frame(img, (left - 1, top - 1, right + 1, bottom + 1), WHITE)
    views.frame(img, (left - 2, top - 2, right + 2, bottom + 2), BLACK)


def measured_view(s, loupe, mark, pixel_mode):
    """A check of a screenshot: the enlarged view with the mark at the screen pixel mark
    framed, exact but for the label's text and, in pixel mode, the two-line readout."""
    # The loupe's centre pixel lies at the middle of the window, where the pointer is.
    expected = views.enlarged_rectangle(
        beneath(s, loupe), SOURCE_SIZE, 0,
        pixel_mode=((loupe.width // 2, loupe.height // 2), ZOOM) if pixel_mode else None)
    in_window = (mark[0] - loupe.x, mark[1] - loupe.y)
    mark_frame(expected, views.centre_pixel(SIZE, SOURCE_SIZE, in_window))

    def check(shot):
        view = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)

        def explained(x, y):
            return view.pixel(x, y) == expected.pixel(x, y)
        zone = with_text_cell(view, explained, LABEL_ZONE)
        readout = (0, READOUT_TOP - 1, view.width, READOUT_BOTTOM + 1)
        count, samples = compare(
            view, expected,
            lambda x, y: in_rect(zone, x, y) or (pixel_mode and in_rect(readout, x, y)))
        if count:
            s.keep("measured-expected.png", expected)
            s.keep("measured-actual.png", view)
            raise AssertionError(f"{count} pixels differ from the view with the mark: "
                                 + "; ".join(samples))
        check_rectangle_label(view, expected)
    return check


def text_cell(s, text):
    """The text drawn in the prefix's font as the loupe draws its readout: its cell."""
    assert TEXT_CELL.is_file(), f"{TEXT_CELL} was not built"
    escaped = "".join(c if " " <= c <= "~" and c != "\\" else f"\\u{ord(c):04x}" for c in text)
    out = subprocess.run(["wine", str(TEXT_CELL), escaped], env=s.prefix.env,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    assert out.returncode == 0, f"text_cell {escaped!r}: exit code {out.returncode}"
    words = out.stdout.decode().split()
    width, height = int(words[0]), int(words[1])
    cell = Image(width, height)
    cell.data = bytearray(bytes.fromhex("".join(words[2:2 + height])))
    return cell


def readout_shows(s, loupe, lines):
    """A check of a screenshot: each line of the readout, drawn in the loupe's font, stands
    where the readout's box puts it, pixel for pixel: the first line's cell from a row above
    the box, the next one a cell lower (at least 16 rows, a cell of the font at 96 DPI), from
    5 pixels into the box, which is centred across (so the line's column is looked for along
    its row). The box is 14 rows high, and a line's pitch higher with two."""
    cells = [text_cell(s, line) for line in lines]
    pitch = max(16, cells[0].height)

    def check(shot):
        view = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)
        box_top = loupe.height - 5 - (14 + pitch * (len(lines) - 1))
        for n, (line, cell) in enumerate(zip(lines, cells)):
            top = box_top - 1 + pitch * n
            # At a higher DPI the font's cell reaches below the box, and the window cuts it.
            rows = [bytes(cell.data[y * cell.width * 3:(y + 1) * cell.width * 3])
                    for y in range(min(cell.height, view.height - top))]

            def at(x):
                return all(bytes(view.data[((top + y) * view.width + x) * 3:
                                           ((top + y) * view.width + x + cell.width) * 3])
                           == row for y, row in enumerate(rows))
            assert any(at(x) for x in range(view.width - cell.width)), \
                f"the readout's line {n + 1} does not show {line!r} at its row {top}"
    return check


def test_the_mark_is_framed_in_the_enlarged_view_and_the_readout_shows_the_size(s):
    def case(pixel_mode):
        proc, loupe = s.start_loupe(settings=dict(RECTANGLE, PixelGrid=int(pixel_mode)),
                                    at=CENTRE, size=SIZE)
        s.assert_steady(loupe)
        focus_loupe(s, loupe)
        s.desktop.key("ctrl+m")
        centre = arrows(s, CENTRE, ["Right"] * 3 + ["Down"] * 2)
        loupe = s.wait_loupe(loupe_rect(centre, SIZE))
        s.desktop.mouse_down()
        s.wait_screen(measured_view(s, loupe, CENTRE, pixel_mode),
                      "the enlarged view with the mark framed")
        if pixel_mode:
            colour = s.picture.pixel(*centre)
            text = f"{ui.hex_colour(colour)}  {colour[0]}, {colour[1]}, {colour[2]}"
            s.wait_screen(readout_shows(s, loupe, [text, "4 × 3"]),
                          "the size in the readout")
        s.desktop.mouse_up()
        finish(s, proc)

    s.cases([False, True], case, name=lambda p: "pixel mode" if p else "enlarged view")


def test_ctrl_shift_m_without_a_mark_leaves_the_clipboard_as_it_was(s):
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    focus_loupe(s, loupe)
    ui.put_text_on_clipboard(s, "before")
    s.desktop.mouse_down()
    expected = views.enlarged_rectangle(beneath(s, loupe), SOURCE_SIZE, 0)
    s.wait_screen(lambda shot: exact(shot, loupe, expected), "the enlarged view")
    s.assert_steady(loupe)
    # Ctrl + M next: once its frame shows, the key before it has been handled.
    s.desktop.key("ctrl+shift+m", "ctrl+m")
    s.wait_screen(measured_view(s, loupe, CENTRE, False), "the mark framed after Ctrl + M")
    assert ui.clipboard_text(s) == "before", \
        f"the clipboard holds {ui.clipboard_text(s)!r} after Ctrl + Shift + M without a mark"
    # Ctrl + M on the marked pixel clears the mark: the plain enlarged view again, and
    # nothing to copy.
    s.desktop.key("ctrl+m", "ctrl+shift+m")
    s.wait_screen(lambda shot: exact(shot, loupe, expected), "the mark cleared")
    assert ui.clipboard_text(s) == "before"
    s.desktop.mouse_up()
    finish(s, proc)


def exact(shot, loupe, expected):
    """The enlarged view without marks, exact but for the label's text."""
    view = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)
    zone = with_text_cell(view, lambda x, y: view.pixel(x, y) == expected.pixel(x, y),
                          LABEL_ZONE)
    count, samples = compare(view, expected, lambda x, y: in_rect(zone, x, y))
    assert not count, f"{count} pixels differ: " + "; ".join(samples)


def set_dpi(s, dpi):
    """The screen's DPI as Wine's programs read it when they start: Wine scales every monitor
    alike, and its GetDpiForMonitor gives that."""
    key = r"HKCU\Control Panel\Desktop"
    if dpi is None:
        s.prefix.run(["wine", "reg", "delete", key, "/v", "LogPixels", "/f"])
    else:
        s.prefix.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD",
                      "/d", str(dpi), "/f"])


def test_at_144_dpi_the_readout_also_gives_the_size_in_the_monitors_scale(s):
    size = (500, 500)
    set_dpi(s, 144)
    try:
        proc, loupe = s.start_loupe(
            settings=dict(RECTANGLE, Length=size[0], Width=size[1], PixelGrid=1),
            at=CENTRE, size=size)
        s.assert_steady(loupe)
        focus_loupe(s, loupe)
        s.desktop.key("ctrl+m")
        centre = arrows(s, CENTRE, ["shift+Right", "Right", "Right"] + ["Down"] * 5, size)
        loupe = s.wait_loupe(loupe_rect(centre, size))
        s.desktop.mouse_down()
        # 13 x 6 screen pixels are 8.7 x 4 at 150 %; the text is Wine's font at 144 DPI.
        colour = s.picture.pixel(*centre)
        text = f"{ui.hex_colour(colour)}  {colour[0]}, {colour[1]}, {colour[2]}"
        s.wait_screen(readout_shows(s, loupe, [text, "13 × 6 (8.7 × 4 at 150 %)"]),
                      "the size in the monitor's scale in the readout")
        s.desktop.key("ctrl+shift+m")
        copied(s, "13 × 6")
        s.desktop.mouse_up()
        finish(s, proc)
    finally:
        set_dpi(s, None)


if __name__ == "__main__":
    harness.main()

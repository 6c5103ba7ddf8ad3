#!/usr/bin/env python3
"""Zooming the enlarged view with the mouse wheel, and copying what the loupe shows."""

import os
import struct
from pathlib import Path

import harness
import preloads
import ui
from harness import Image, compare, loupe_rect, poll, windows_path
from ui import check_enlarged_at, check_plain_at, view_of

# A small Windows program of the build that holds the clipboard (tests/e2e/tools).
HOLD_CLIPBOARD = Path(os.environ.get(
    "OCULANE_HOLD_CLIPBOARD",
    harness.REPO / "build" / "win64" / "tests" / "e2e" / "hold_clipboard.exe"))

CENTRE = (512, 400)
# A hide this late comes past the time a copy waits for a paint, and before the loupe gives
# a hide up and shows again.
LATE_HIDE_MS = 700
SIZE = (200, 200)
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Opacity": 255, "AntiAlias": 0}
WHEEL_AWAY, WHEEL_TOWARDS = 4, 5  # X buttons of one wheel notch each way
# A small Windows program of the build that plays another window taking over the mouse.
CANCEL_MODE = Path(os.environ.get("OCULANE_CANCEL_MODE", harness.REPO / "build" / "win64" / "tests"
                                  / "e2e" / "cancel_mode.exe"))


def label_drawn_at(s, zoom):
    """The top-left corner of an enlarged rectangular loupe started at this zoom: its label,
    in whatever font this machine gives the program."""
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, Loupe_Zoom=zoom), at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    s.desktop.mouse_down()
    shot = s.wait_screen(check_enlarged_at(s, loupe, zoom), f"the enlarged view at zoom {zoom}")
    s.desktop.mouse_up()
    s.send_close()
    assert proc.wait_exit(10) == 0
    s.wait_no_tray_icon()
    return view_of(shot, loupe).crop(0, 0, 80, 30)


def test_wheel_zooms_the_enlarged_view_and_the_release_saves_it(s):
    # (zoom at start, wheel notches, zoom after): half a zoom a notch, within 1 to 8.
    cases = [(2.0, [WHEEL_AWAY], 2.5), (7.5, [WHEEL_AWAY] * 3, 8.0),
             (1.5, [WHEEL_TOWARDS] * 3, 1.0)]

    def case(c):
        start, notches, after = c
        label = label_drawn_at(s, after)
        proc, loupe = s.start_loupe(settings=dict(RECTANGLE, Loupe_Zoom=start), at=CENTRE,
                                    size=SIZE)
        s.assert_steady(loupe)
        s.desktop.mouse_down()
        s.wait_screen(check_enlarged_at(s, loupe, start), f"the enlarged view at zoom {start}")
        for button in notches:
            s.desktop.tool("xdotool", "click", str(button))
        s.wait_screen(check_enlarged_at(s, loupe, after, label),
                      f"the enlarged view and its label at zoom {after}")
        assert s.read_settings() is not None and \
            float(s.read_settings()["Loupe_Zoom"]) == start, "saved before the release"
        s.desktop.mouse_up()
        s.wait_screen(check_plain_at(s, loupe, after), f"the plain view at zoom {after}")
        poll(lambda: (s.read_settings() or {}).get("Loupe_Zoom") == f"{after:f}", 10,
             f"Loupe_Zoom: {after:f} in the settings file after the release")
        assert s.loupe() is not None and proc.running(), "the loupe is gone after the release"
        s.send_close()
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()

    s.cases(cases, case, name=lambda c: f"{c[0]} -> {c[2]}")


def test_wheel_with_the_button_up_changes_nothing(s):
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, Loupe_Zoom=2.0), at=CENTRE, size=SIZE)
    before = s.settings_path.read_bytes()
    s.assert_steady(loupe)
    for _ in range(3):
        s.desktop.tool("xdotool", "click", str(WHEEL_AWAY))
    s.assert_steady(loupe)
    s.desktop.mouse_down()
    s.wait_screen(check_enlarged_at(s, loupe, 2.0), "the enlarged view still at zoom 2")
    s.desktop.mouse_up()
    # The release repaints, and each paint hides the loupe for a moment: steady only after.
    s.wait_screen(check_plain_at(s, loupe, 2.0), "the plain view after the release")
    s.assert_steady(loupe)
    assert s.settings_path.read_bytes() == before, "the settings file changed"
    s.send_close()
    assert proc.wait_exit(10) == 0


def test_losing_the_mouse_ends_the_enlarged_view_and_saves_the_zoom(s):
    # The press holds the mouse until its release. Anything else that takes the mouse (here
    # WM_CANCELMODE, which Windows sends when another window takes over) ends the enlarged
    # view as a release would.
    assert CANCEL_MODE.is_file(), f"{CANCEL_MODE} was not built"
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, Loupe_Zoom=2.0), at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    s.desktop.mouse_down()
    s.wait_screen(check_enlarged_at(s, loupe, 2.0), "the enlarged view at zoom 2")
    s.desktop.tool("xdotool", "click", str(WHEEL_AWAY))
    s.wait_screen(check_enlarged_at(s, loupe, 2.5), "the enlarged view at zoom 2.5")

    tool = s.start_program(windows_path(CANCEL_MODE))
    assert tool.wait_exit(20) == 0, f"cancel_mode failed: {tool.output()}"
    s.wait_screen(check_plain_at(s, loupe, 2.5), "the plain view with the button down")
    poll(lambda: (s.read_settings() or {}).get("Loupe_Zoom") == "2.500000", 10,
         "Loupe_Zoom: 2.500000 in the settings file")
    # The late release repaints the plain view, hiding the loupe for that moment as every
    # paint does: the loupe is back, in its place, with the plain view.
    s.desktop.mouse_up()
    s.wait_loupe(loupe.rect)
    s.wait_screen(check_plain_at(s, loupe, 2.5), "the plain view after the release")
    assert proc.running()
    s.send_close()
    assert proc.wait_exit(10) == 0


def test_esc_or_alt_f4_while_the_button_holds_a_wheeled_view_saves_nothing(s):
    # The program's end takes the mouse from the press: that is no release, and nothing is
    # written at the end.
    def case(key):
        proc, loupe = s.start_loupe(settings=dict(RECTANGLE, Loupe_Zoom=2.0), at=CENTRE,
                                    size=SIZE)
        s.assert_steady(loupe)
        before = s.settings_path.read_bytes()
        s.desktop.mouse_down()
        s.wait_screen(check_enlarged_at(s, loupe, 2.0), "the enlarged view at zoom 2")
        s.desktop.tool("xdotool", "click", str(WHEEL_AWAY))
        s.wait_screen(check_enlarged_at(s, loupe, 2.5), "the enlarged view at zoom 2.5")
        s.desktop.key(key)
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()
        s.desktop.mouse_up()
        assert s.settings_path.read_bytes() == before, f"{key} wrote the settings file"

    s.cases(["Escape", "alt+F4"], case)


# ---------------------------------------------------------------------------------------
# Copy


def clipboard_picture(s):
    """The clipboard's picture as Wine offers it to X (a BMP file), or None."""
    blob = ui.clipboard(s, "image/bmp")
    if blob is None or blob[:2] != b"BM":
        return None
    return bmp_image(blob)


def bmp_image(blob):
    offset, = struct.unpack_from("<I", blob, 10)
    size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", blob, 14)
    assert bits in (24, 32) and compression == 0, f"a {bits}-bit BMP, compression {compression}"
    step = bits // 8
    stride = (width * step + 3) & ~3
    img = Image(width, abs(height))
    for row in range(abs(height)):
        y = abs(height) - 1 - row if height > 0 else row
        start = offset + row * stride
        for x in range(width):
            b, g, r = blob[start + x * step:start + x * step + 3]
            img.set_pixel(x, y, (r, g, b))
    return img, bits


def wait_clipboard(s, shown, what):
    """Waits for the clipboard to hold exactly the picture `shown`; returns its bit depth."""
    def check():
        got = clipboard_picture(s)
        assert got, "no picture on the clipboard"
        img, bits = got
        assert (img.width, img.height) == SIZE, f"the picture is {img.width}x{img.height}"
        count, samples = compare(img, shown)
        assert not count, f"{count} pixels differ from the loupe on screen: {samples[:3]}"
        return bits
    return poll(check, 10, what)


def test_ctrl_c_copies_what_the_loupe_shows(s):
    # A round loupe, blended at opacity 200, with C as the hide letter: Ctrl + C copies and
    # must not hide the loupe.
    settings = dict(RECTANGLE, Loupe_Form=1, Opacity=200, HideKey=ord("C"))

    def copy_of(shown, what):
        """Presses Ctrl + C and waits for the clipboard to hold exactly `shown`."""
        s.desktop.key("ctrl+c")
        return wait_clipboard(s, shown, what)

    proc, loupe = s.start_loupe(settings=settings, at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    plain = view_of(s.screenshot(), loupe)
    bits = copy_of(plain, "the plain view on the clipboard")
    assert bits == 24, f"copied as a {bits}-bit picture"
    assert s.loupe() is not None, "Ctrl + C hid the loupe"

    s.desktop.mouse_down()

    def enlarged(shot):
        view = view_of(shot, loupe)
        middle = [(x, y) for y in range(80, 120, 4) for x in range(80, 120, 4)
                  if view.pixel(x, y) != plain.pixel(x, y)]
        assert middle, "the plain view is still shown"
    s.wait_screen(enlarged, "the enlarged view")
    s.assert_steady(loupe)
    copy_of(view_of(s.screenshot(), loupe), "the enlarged view, blended and labelled, on the "
                                             "clipboard")
    s.desktop.mouse_up()

    def plain_again(shot):
        count, samples = compare(view_of(shot, loupe), plain)
        assert not count, f"{count} pixels differ from the plain view: {samples[:3]}"
    s.wait_screen(plain_again, "the plain view after the release")
    assert s.loupe() is not None and proc.running(), "the loupe is gone"
    s.send_close()
    assert proc.wait_exit(10) == 0


def copies_right_after_a_move(s, env=None, apart=False):
    """Shift + Right and Ctrl + C typed together, or apart: Ctrl + C once the window stands
    at the new place. The clipboard holds the view at the new place."""
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=CENTRE, size=SIZE, env=env)
    s.wait_screen(check_plain_at(s, loupe, 2.0), "the plain view")
    s.assert_steady(loupe)
    keys = ["shift+Right"] if apart else ["shift+Right", "ctrl+c"]
    s.desktop.tool("xdotool", "key", "--delay", "0", *keys)
    moved = s.wait_loupe(loupe_rect((CENTRE[0] + 10, CENTRE[1]), SIZE),
                         what="the loupe 10 pixels to the right")
    if apart:
        s.desktop.key("ctrl+c")
    s.wait_screen(check_plain_at(s, moved, 2.0), "the plain view at the new place")
    s.assert_steady(moved)
    wait_clipboard(s, view_of(s.screenshot(), moved), "the view at the new place on the clipboard")
    s.send_close()
    assert proc.wait_exit(10) == 0


def test_ctrl_c_right_after_a_move_copies_the_loupe_at_its_new_place(s):
    # Both keys reach the loupe before the paint that the move asks for: the copy waits for
    # the window to stand at its new place, or it would hold part of the old one.
    copies_right_after_a_move(s)


def test_ctrl_c_after_a_move_whose_hide_comes_late_copies_the_loupe_once_it_stands_there(s):
    # Until the late hide is carried out, the window system shows the loupe's old picture,
    # moved with it to its new place: not what the loupe shows.
    copies_right_after_a_move(s, preloads.late_hides(s, LATE_HIDE_MS))


def test_ctrl_c_while_the_loupe_waits_for_a_late_hide_copies_the_loupe_once_it_stands_there(s):
    # The window stands at its new place, its old picture still shown, while the loupe
    # waits, hidden, for the hide to be carried out: a key typed then is the loupe's.
    copies_right_after_a_move(s, preloads.late_hides(s, LATE_HIDE_MS), apart=True)


def test_ctrl_c_waits_for_another_program_to_let_the_clipboard_go(s):
    assert HOLD_CLIPBOARD.is_file(), f"{HOLD_CLIPBOARD} was not built"
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    plain = view_of(s.screenshot(), loupe)
    # The other program empties the clipboard and holds it until 50 ms after the Ctrl + C.
    ready = s.dir / "holding"
    holder = s.start_program(windows_path(HOLD_CLIPBOARD), windows_path(ready))
    poll(ready.exists, 20, "the other program to hold the clipboard")
    s.desktop.key("ctrl+c")
    assert holder.wait_exit(20) == 0, f"hold_clipboard: {holder.output()}"
    wait_clipboard(s, plain, "the plain view on the clipboard once the other program let go")
    s.assert_steady(loupe)
    assert proc.running()
    s.send_close()
    assert proc.wait_exit(10) == 0


if __name__ == "__main__":
    harness.main()

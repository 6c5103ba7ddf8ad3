#!/usr/bin/env python3
"""The loupe from the keyboard alone: Space and Enter hold the enlarged view on, the arrows
move the loupe and the pointer by the pixel, + and - zoom. Keys go to the loupe under the
pointer; each one is typed once the view of the one before is on screen, since a paint hides
the loupe for a moment and a key typed then would go to the window beneath."""

import harness
import ui
from harness import loupe_rect, poll, stays
from ui import check_enlarged_at, check_plain_at

CENTRE = (512, 400)
SIZE = (200, 200)
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Opacity": 255, "AntiAlias": 0,
             "Loupe_Zoom": 2.0}


def start(s, at=CENTRE, zoom=2.0):
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, Loupe_Zoom=zoom), at=at, size=SIZE)
    s.assert_steady(loupe)
    return proc, loupe


def running(s):
    """The program that earlier cases left running with its plain loupe at CENTRE, or a new
    one when a failed case ended it: one program for all cases saves their starts."""
    procs = [p for p in s.processes if p.running()]
    if not procs:
        return start(s)
    loupe = s.wait_loupe(loupe_rect(CENTRE, SIZE))
    s.wait_screen(check_plain_at(s, loupe, float(s.read_settings()["Loupe_Zoom"])),
                  "the plain view left by the case before")
    return procs[0], loupe


def end(s, proc):
    s.send_close()
    assert proc.wait_exit(10) == 0
    s.wait_no_tray_icon()


def enlarged_by_key(s, loupe, key, zoom=2.0):
    s.desktop.key(key)
    s.wait_screen(check_enlarged_at(s, loupe, zoom), f"the enlarged view after {key}")
    # It stays on with no button held.
    s.assert_steady(loupe)
    s.wait_screen(check_enlarged_at(s, loupe, zoom), f"the enlarged view a while after {key}")


def test_space_or_enter_hold_the_enlarged_view_until_a_key_a_click_or_a_hide(s):
    def click(s, loupe):
        s.desktop.click(*CENTRE)

    def hide(s, loupe):
        s.desktop.key("h")
        s.wait_loupe_hidden()
        # A second start shows the running loupe at the mouse.
        assert s.start().wait_exit(20) == 0, "the second start ended with another exit code"
        return s.wait_loupe(loupe.rect, what="a second start to bring the loupe back")

    # (key that turns it on, what turns it off)
    cases = [("space", "space"), ("Return", "Return"), ("space", "Return"),
             ("Return", click), ("space", hide)]

    def case(c):
        on, off = c
        proc, loupe = running(s)
        before = s.settings_path.read_bytes()
        enlarged_by_key(s, loupe, on)
        if callable(off):
            loupe = off(s, loupe) or loupe
        else:
            s.desktop.key(off)
        s.wait_screen(check_plain_at(s, loupe, 2.0), "the plain view again")
        s.assert_steady(loupe)
        assert proc.running(), "Enter or Space ended the program"
        assert s.settings_path.read_bytes() == before, "the settings file changed"

    s.cases(cases, case, name=lambda c: f"{c[0]}, then {getattr(c[1], '__name__', c[1])}")


def test_plus_and_minus_zoom_the_enlarged_view_and_its_end_saves_the_zoom(s):
    # Half a zoom a key, within 1 to 8, from the main keyboard (with and without Shift) and
    # the number pad. (key that starts the view, [(key, zoom after it)], key that ends it)
    cases = [("space", [("plus", 8.0), ("plus", 8.0), ("KP_Subtract", 7.5), ("minus", 7.0)],
              "space"),
             ("Return", [("KP_Add", 7.5), ("minus", 7.0), ("wheel", 7.5), ("equal", 8.0)],
              "Return")]
    proc, loupe = start(s, zoom=7.5)
    zoom = 7.5
    for on, keys, off in cases:
        # In the plain view they change nothing.
        for key in ("plus", "minus"):
            s.desktop.key(key)
            s.assert_steady(loupe)
        s.wait_screen(check_plain_at(s, loupe, zoom), f"the plain view, still at zoom {zoom}")
        enlarged_by_key(s, loupe, on, zoom)
        before = s.settings_path.read_bytes()
        for key, zoom in keys:
            if key == "wheel":  # one notch away: the wheel zooms this view too
                s.desktop.tool("xdotool", "click", "4")
            else:
                s.desktop.key(key)
            s.wait_screen(check_enlarged_at(s, loupe, zoom),
                          f"the enlarged view at zoom {zoom} after {key}")
            s.assert_steady(loupe)
        assert s.settings_path.read_bytes() == before, "saved before the view ended"
        s.desktop.key(off)
        s.wait_screen(check_plain_at(s, loupe, zoom), f"the plain view at zoom {zoom}")
        poll(lambda: (s.read_settings() or {}).get("Loupe_Zoom") == f"{zoom:f}", 10,
             f"Loupe_Zoom: {zoom:f} in the settings file once the view ended")
    end(s, proc)


def move_and_check(s, key, centre, check, size=SIZE):
    s.desktop.key(key)
    loupe = s.wait_loupe(loupe_rect(centre, size),
                         what=f"the loupe centred on {centre} after {key}")
    assert s.desktop.mouse_position() == centre, \
        f"the pointer is at {s.desktop.mouse_position()}, not on the loupe's centre {centre}"
    s.wait_screen(check(s, loupe, 2.0), f"the view at {centre} after {key}")
    return loupe


def test_arrows_move_the_loupe_and_the_pointer_by_the_pixel(s):
    proc, loupe = start(s)
    plain = check_plain_at
    steps = [("Right", (513, 400)), ("Left", (512, 400)), ("Left", (511, 400)),
             ("Up", (511, 399)), ("Down", (511, 400)), ("Down", (511, 401)),
             ("shift+Right", (521, 401)), ("shift+Up", (521, 391)),
             ("shift+Left", (511, 391)), ("shift+Down", (511, 401))]
    for key, centre in steps:
        loupe = move_and_check(s, key, centre, plain)
    s.assert_steady(loupe)
    # The mouse takes the loupe from where the keys left it: a small move stays in the
    # dead zone, a longer one drags it from there.
    s.desktop.mouse_move(521, 401)
    s.assert_steady(loupe)
    s.desktop.mouse_move(531, 401)
    loupe = s.wait_loupe(loupe_rect((531, 401), SIZE), what="the drag after the keys")

    # The enlarged view follows, and the pointer with it.
    s.wait_screen(plain(s, loupe, 2.0), "the plain view after the drag")
    enlarged_by_key(s, loupe, "Return")
    for key, centre in [("shift+Left", (521, 401)), ("Up", (521, 400))]:
        loupe = move_and_check(s, key, centre, check_enlarged_at)
    s.desktop.key("Return")
    s.wait_screen(plain(s, loupe, 2.0), "the plain view where the keys left it")
    end(s, proc)


def test_arrows_on_a_loupe_of_odd_size_step_from_the_pixel_it_stands_on(s):
    # Half of 201 is no whole pixel: the loupe stands on its pointer's pixel all the same, and
    # each arrow moves that pixel, and the colour Ctrl + Shift + C reads, by one.
    size, at = (201, 201), (400, 300)
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, Length=201, Width=201), at=at, size=size)
    s.assert_steady(loupe)
    for key, centre in [("Right", (401, 300)), ("Left", (400, 300)), ("Left", (399, 300)),
                        ("Up", (399, 299)), ("Down", (399, 300)), ("Down", (399, 301))]:
        loupe = move_and_check(s, key, centre, check_plain_at, size)
    s.desktop.key("ctrl+shift+c")
    expected = ui.hex_colour(s.picture.pixel(399, 301))
    ui.wait_clipboard_text(s, expected, f"{expected} on the clipboard")
    end(s, proc)


def test_arrows_stop_at_the_screen_edge(s):
    proc, loupe = start(s, at=(8, 400))
    for key, centre in [("shift+Left", (0, 400)), ("Left", (0, 400))]:
        s.desktop.key(key)
        loupe = s.wait_loupe(loupe_rect(centre, SIZE),
                             what=f"the loupe centred on {centre} after {key}")
        assert s.desktop.mouse_position() == centre
    stays(lambda: s.loupe() is not None and s.loupe().rect == loupe_rect((0, 400), SIZE), 1.0,
          "the loupe staying at the edge")
    end(s, proc)


if __name__ == "__main__":
    harness.main()

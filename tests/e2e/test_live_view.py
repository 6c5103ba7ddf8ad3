#!/usr/bin/env python3
"""The loupe over a window system that leaves it out of its screen captures, played by a
library preloaded into the program: the program reads a picture the test sets, while the
screen, read from outside Wine, shows what the loupe drew."""

import harness
import preloads
import ui
import views

SETTINGS = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Loupe_Zoom": 2.0, "AntiAlias": 0,
            "Opacity": 255}
ZOOM = 2.0
CENTRE = (512, 400)  # where start_loupe puts the mouse
# Each channel of the test picture (1 to 254) moved half its range on: no pixel keeps its
# colour, and none turns the program's black or white.
HALF_TURN = bytes(v if v in (0, 255) else (v - 1 + 127) % 254 + 1 for v in range(256))


def recoloured(picture, table):
    out = picture.copy()
    out.data = bytearray(bytes(picture.data).translate(table))
    return out


def pressed_and_released(s, loupe, picture, what):
    """The enlarged view while the button is down and the plain view after it, both of
    `picture`: each paint reads the screen again."""
    s.desktop.mouse_down()
    s.wait_screen(ui.check_enlarged_at(s, loupe, ZOOM, picture=picture),
                  f"the enlarged view of {what}", rect=loupe.rect)
    s.desktop.mouse_up()
    s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, picture), f"the plain view of {what}",
                  rect=loupe.rect)


def test_the_stand_in_answers_the_loupes_captures_until_it_stops(s):
    screen = s.desktop.standard_picture()
    first, second = recoloured(screen, views.INVERSE), recoloured(screen, HALF_TURN)
    stand_in = preloads.CaptureStandIn(s, first)
    proc, loupe = s.start_loupe(settings=SETTINGS, env=stand_in.env)
    s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, first),
                  "the plain view of the stand-in's picture, not of the screen", rect=loupe.rect)
    stand_in.show(second)
    pressed_and_released(s, loupe, second, "the stand-in's new picture")
    stand_in.stop()
    # The loupe's next live capture holds the loupe itself: it repaints at once from a capture
    # taken hidden, and a press while it is hidden would go to the window beneath.
    s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, screen),
                  "the plain view of the real screen once the stand-in stopped", rect=loupe.rect)
    s.assert_steady(loupe)
    pressed_and_released(s, loupe, screen, "the real screen once the stand-in stopped")
    assert proc.running()


def started_live(s, picture):
    stand_in = preloads.CaptureStandIn(s, picture)
    proc, loupe = s.start_loupe(settings=SETTINGS, env=stand_in.env)
    s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, picture), "the plain view of the picture",
                  rect=loupe.rect)
    return stand_in, proc, loupe


def test_a_live_loupe_follows_the_picture_beneath_while_the_pointer_stands_still(s):
    screen = s.desktop.standard_picture()
    first, second = recoloured(screen, views.INVERSE), recoloured(screen, HALF_TURN)
    stand_in, proc, loupe = started_live(s, first)
    # Nothing moves or is pressed: the view follows the picture by itself, and the window is
    # never hidden for it.
    shown = lambda: s.loupe() is not None and s.loupe().rect == loupe.rect
    for picture, what in [(second, "the new picture"), (first, "the first picture again")]:
        stand_in.show(picture)
        s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, picture), f"the plain view of {what}",
                      rect=loupe.rect)
        harness.stays(shown, 0.5, "the live loupe standing on the screen", interval=0.01)
    # Held, the enlarged view follows too.
    s.desktop.mouse_down()
    s.wait_screen(ui.check_enlarged_at(s, loupe, ZOOM, picture=first),
                  "the enlarged view of the picture", rect=loupe.rect)
    stand_in.show(second)
    s.wait_screen(ui.check_enlarged_at(s, loupe, ZOOM, picture=second),
                  "the enlarged view following the new picture", rect=loupe.rect)
    s.desktop.mouse_up()
    s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, second), "the plain view after the release",
                  rect=loupe.rect)
    # The colour copied is the one beneath now.
    s.desktop.key("ctrl+shift+c")
    expected = ui.hex_colour(second.pixel(*CENTRE))
    ui.wait_clipboard_text(s, expected, f"{expected} on the clipboard")
    # The window system stops leaving the loupe out: its captures would hold the loupe. The
    # view shows the real screen beneath, never the loupe itself.
    stand_in.stop()
    s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, screen),
                  "the plain view of the real screen once the loupe is captured again",
                  rect=loupe.rect)
    s.assert_steady(loupe)
    pressed_and_released(s, loupe, screen, "the real screen, captured hidden again")
    assert proc.running()


def live_view_key(s, saved):
    """Ctrl + L, saved at once as LiveView: saved."""
    s.desktop.key("ctrl+l")
    harness.poll(lambda: (s.read_settings() or {}).get("LiveView") == saved, 10,
                 f"LiveView: {saved} in the settings file")


def test_ctrl_l_freezes_the_live_view_and_saves_it_and_a_second_makes_it_follow_again(s):
    screen = s.desktop.standard_picture()
    first, second = recoloured(screen, views.INVERSE), recoloured(screen, HALF_TURN)
    stand_in, proc, loupe = started_live(s, first)
    s.assert_steady(loupe)
    live_view_key(s, "0")
    s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, first), "the frozen plain view",
                  rect=loupe.rect)
    s.assert_steady(loupe)
    stand_in.show(second)
    harness.stays(lambda: frozen_view(s, loupe, first), 1.5, "the frozen view keeping its picture")
    live_view_key(s, "1")
    for picture, what in [(second, "the view following again"), (first, "the next change")]:
        stand_in.show(picture)
        s.wait_screen(ui.check_plain_at(s, loupe, ZOOM, picture), what, rect=loupe.rect)
    assert proc.running()


def frozen_view(s, loupe, picture):
    try:
        ui.check_plain_at(s, loupe, ZOOM, picture)(s.screenshot("frozen", rect=loupe.rect))
        return True
    except AssertionError:
        return False


if __name__ == "__main__":
    harness.main()

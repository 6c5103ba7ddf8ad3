#!/usr/bin/env python3
"""Inverted colours of the enlarged view: pixel by pixel against the view computed from the
picture beneath, for each smoothing and blended at a partial opacity, and Ctrl + I turning
them on and off on the focused loupe and keeping them in the settings file."""

import harness
import views
from harness import poll
from test_rendering import (CENTRE, RECTANGLE, SIZE, SOURCE_RECT, SOURCE_SIZE, beneath,
                            check_rectangle_label, check_view)
from views import LABEL_ZONE, WIDEST_CELL_OVERHANG, in_rect, with_text_cell


def exact_enlarged_view(s, loupe, expected, name):
    """A check of a screenshot: the enlarged view at opacity 255, exact but for the label's
    text, whose box is checked by rules."""
    def check(shot):
        view = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)
        zone = with_text_cell(view, lambda x, y: view.pixel(x, y) == expected.pixel(x, y),
                              LABEL_ZONE)
        check_view(s, shot, loupe, expected, lambda x, y: in_rect(zone, x, y), name=name)
        check_rectangle_label(view, expected)
    return check


def plain_view(s, loupe):
    """A check of a screenshot: the plain view, exact, never inverted."""
    expected = views.plain_rectangle(beneath(s, loupe), SOURCE_RECT)
    return lambda shot: check_view(s, shot, loupe, expected, name="plain view")


def test_inverted_enlarged_view_for_each_smoothing_and_blended(s):
    # (AntiAlias, Opacity, Invert as the file has it). The inversion comes after the
    # smoothing, so the 5 x 5 box's uniform areas come out one higher than their inversion;
    # before the frames and the label, which stay black and white; and before the blend,
    # which at 128 mixes the inverted picture with the screen beneath. A hand-edited value
    # other than 1 turns the inversion on as well.
    cases = [(0, 255, 1), (1, 255, 1), (2, 255, 1), (2, 128, 1), (1, 255, 7)]

    def case(c):
        anti_alias, opacity, invert = c
        proc, loupe = s.start_loupe(
            settings=dict(RECTANGLE, AntiAlias=anti_alias, Opacity=opacity, Invert=invert),
            at=CENTRE, size=SIZE)
        under = beneath(s, loupe)
        composed = views.enlarged_rectangle(under, SOURCE_SIZE, anti_alias, inverted=True)
        if opacity == 255:
            check = exact_enlarged_view(s, loupe, composed, "inverted view")
        else:
            expected = views.blend(under, composed, opacity)
            # The label's text cell may run past its box in a wider font; it is blended too.
            label = (LABEL_ZONE[0], LABEL_ZONE[1], LABEL_ZONE[2] + WIDEST_CELL_OVERHANG,
                     LABEL_ZONE[3])

            def check(shot):
                check_view(s, shot, loupe, expected, lambda x, y: in_rect(label, x, y),
                           name="blended inverted view")

        s.assert_steady(loupe)
        s.desktop.mouse_down()
        s.wait_screen(check, f"the inverted enlarged view, AntiAlias {anti_alias}, "
                             f"Opacity {opacity}")
        s.desktop.mouse_up()
        s.wait_screen(plain_view(s, loupe), "the plain view, not inverted, after the release")
        s.send_close()
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()

    s.cases(cases, case, name=lambda c: f"AntiAlias {c[0]}, Opacity {c[1]}, Invert {c[2]}")


def ten_lines(**values):
    """The settings file as written before Invert: ten lines, ending with AntiAlias."""
    merged = dict(harness.SETTINGS_DEFAULTS, **values)
    del merged["Invert"], merged["PixelGrid"], merged["LiveView"]
    return "".join(f"{k}: {v:f}\r\n" if k == "Loupe_Zoom" else f"{k}: {v}\r\n"
                   for k, v in merged.items()).encode("ascii")


def test_ctrl_i_turns_inverted_colours_on_and_off_and_saves_them(s):
    old_file = ten_lines(**dict(RECTANGLE, AntiAlias=0))
    proc, loupe = s.start_loupe(settings=old_file, at=CENTRE, size=SIZE)
    under = beneath(s, loupe)
    normal = exact_enlarged_view(s, loupe, views.enlarged_rectangle(under, SOURCE_SIZE, 0),
                                 "enlarged view")
    inverted = exact_enlarged_view(
        s, loupe, views.enlarged_rectangle(under, SOURCE_SIZE, 0, inverted=True), "inverted view")

    def saved(invert):
        """The ten lines as they were, the eleventh line, and the two after it as they were."""
        expected = old_file + f"Invert: {invert}\r\nPixelGrid: 0\r\nLiveView: 1\r\n".encode()
        poll(lambda: s.settings_path.read_bytes() == expected, 10,
             f"Invert: {invert} as the eleventh line of kel.ini "
             f"(it holds {s.settings_path.read_bytes()!r})")

    # A click on the loupe gives it the focus; press and release go to the X server in one
    # request, before the press's paint can hide the window from the release.
    s.assert_steady(loupe)
    s.desktop.quick_click()
    s.wait_screen(plain_view(s, loupe), "the plain view after the click")
    s.assert_steady(loupe)
    # Keys typed while a paint has the loupe hidden for a moment would go elsewhere: each
    # Ctrl + I follows the paint of what came before it.
    s.desktop.mouse_down()
    s.wait_screen(normal, "the enlarged view, not inverted")
    s.assert_steady(loupe)
    assert s.settings_path.read_bytes() == old_file, "the press wrote the settings file"

    s.desktop.key("ctrl+i")
    s.wait_screen(inverted, "the enlarged view inverted after Ctrl + I")
    saved(1)
    s.assert_steady(loupe)

    s.desktop.key("ctrl+i")
    s.wait_screen(normal, "the enlarged view back to its colours after a second Ctrl + I")
    saved(0)

    s.desktop.mouse_up()
    s.wait_screen(plain_view(s, loupe), "the plain view after the release")
    assert proc.running()
    s.send_close()
    assert proc.wait_exit(10) == 0


if __name__ == "__main__":
    harness.main()

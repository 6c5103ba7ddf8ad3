#!/usr/bin/env python3
"""The loupe's two views, pixel by pixel against views computed from the picture beneath."""

import harness
import preloads
import ui
import views
from harness import BLACK, WHITE, compare
from views import LABEL_ZONE, WIDEST_CELL_OVERHANG, in_rect, with_text_cell

CENTRE = (512, 400)
SIZE = (200, 200)
SOURCE_SIZE = (100, 100)            # 200 x 200 at zoom 2
SOURCE_RECT = (50, 50, 150, 150)    # centred in the window
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Loupe_Zoom": 2.0, "Opacity": 255}

def beneath(s, loupe):
    return s.picture.crop(loupe.x, loupe.y, loupe.width, loupe.height)


def check_view(s, shot, loupe, expected, ignore=None, name="view"):
    actual = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)
    count, samples = compare(actual, expected, ignore)
    if count:
        s.keep(f"{name}-expected.png", expected)
        s.keep(f"{name}-actual.png", actual)
        raise AssertionError(f"{count} pixels differ from the expected {name}: " + "; ".join(samples))


def check_rectangle_label(view, expected):
    """The label box and its text, in window coordinates of the enlarged view."""
    for y in range(7, 17):
        assert view.pixel(5, y) == BLACK and view.pixel(39, y) == BLACK, \
            f"label box: no outline at (5,{y}) or (39,{y})"
        for x in range(6, 10):
            assert view.pixel(x, y) == WHITE, f"label box: ({x},{y}) inside it is not white"
    for x in range(6, 10):
        assert view.pixel(x, 5) == BLACK and view.pixel(x, 18) == BLACK, \
            f"label box: no top or bottom outline at x={x}"
    for corner in [(5, 5), (5, 18), (39, 18)]:
        assert view.pixel(*corner) == expected.pixel(*corner), \
            f"label box: the corner {corner} is not rounded off"
    ink = sum(views.is_dark(view.pixel(x, y)) for x in range(10, 35) for y in range(6, 18))
    assert ink >= 10, f"label text: only {ink} dark pixels where x2.0 is written"


def enlarged_view(s, loupe, expected):
    """A check of a screenshot: the loupe shows the expected enlarged rectangle, with the
    label's box and text (whose opaque cell is measured)."""
    def check(shot):
        view = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)
        zone = with_text_cell(view, lambda x, y: view.pixel(x, y) == expected.pixel(x, y),
                              LABEL_ZONE)
        check_view(s, shot, loupe, expected, lambda x, y: in_rect(zone, x, y),
                   name="enlarged view")
        check_rectangle_label(view, expected)
    return check


def plain_view(s, loupe):
    expected = views.plain_rectangle(beneath(s, loupe), SOURCE_RECT)
    return lambda shot: check_view(s, shot, loupe, expected, name="plain view")


def test_plain_view_of_a_rectangle_marks_the_source_area(s):
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=CENTRE, size=SIZE)
    s.wait_screen(plain_view(s, loupe),
                  "the plain view: the picture with a two-pixel mark around the source area")


def test_enlarged_view_of_a_rectangle_for_each_smoothing(s):
    def case(anti_alias):
        proc, loupe = s.start_loupe(settings=dict(RECTANGLE, AntiAlias=anti_alias),
                                    at=CENTRE, size=SIZE)
        expected = views.enlarged_rectangle(beneath(s, loupe), SOURCE_SIZE, anti_alias)

        enlarged = enlarged_view(s, loupe, expected)
        # Hold the left button inside the loupe; the mouse is at its centre.
        s.assert_steady(loupe)
        s.desktop.mouse_down()
        s.wait_screen(enlarged, "the enlarged view")
        s.desktop.mouse_up()
        s.wait_screen(plain_view(s, loupe), "the plain view again after the button is released")
        s.send_close()
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()

    s.cases([0, 1, 2], case, name=lambda a: f"AntiAlias {a}")


def check_centred_label(view, box):
    """The label at the top centre: its box (left, top, right, bottom) with a black outline
    down its left side, white inside it, and the text's ink, in window coordinates."""
    left, top, right, bottom = box
    for y in range(top + 2, bottom - 2):
        assert view.pixel(left, y) == BLACK, f"label box: no outline at ({left},{y})"
        assert view.pixel(left + 1, y) == WHITE, \
            f"label box: ({left + 1},{y}) inside it is not white"
    ink = sum(views.is_dark(view.pixel(x, y)) for x in range(left + 2, right - 1)
              for y in range(top + 1, bottom - 1))
    assert ink >= 10, f"label text: only {ink} dark pixels where x2.0 is written"


def test_round_and_heart_loupes_enlarge_within_their_outline(s):
    # The label's box, centred at the top. The heart's goes down out of the notch between
    # its lobes, which the heart's window region cuts away on Windows, to the first row the
    # region holds it (Wine does not give the heart's region to the X window, so here the
    # label shows wherever it is).
    boxes = {1: (90, 5, 123, 19), 2: (90, 38, 123, 52)}

    def case(form):
        box = boxes[form]
        label = (box[0] - 2, box[1] - 1, box[2] + 3, box[3] + 1)  # with the text's cell
        proc, loupe = s.start_loupe(settings=dict(RECTANGLE, Loupe_Form=form, AntiAlias=0),
                                    at=CENTRE, size=SIZE)
        under = beneath(s, loupe)
        enlarged = views.stretch(under, SOURCE_SIZE)

        def view_of(shot):
            view = shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)
            middle = [(x, y) for y in range(80, 120) for x in range(80, 120)
                      if view.pixel(x, y) != enlarged.pixel(x, y)]
            assert not middle, f"the middle is not the enlarged picture at {middle[:5]}"
            # Inside the outline the enlarged picture, outside it the picture beneath, and
            # in between only the frame lines: black, and white for the round one.
            lines = (BLACK, WHITE) if form == 1 else (BLACK,)
            unexplained = [(x, y) for y in range(view.height) for x in range(view.width)
                           if not in_rect(label, x, y)
                           and view.pixel(x, y) not in (enlarged.pixel(x, y), under.pixel(x, y))
                           and view.pixel(x, y) not in lines]
            assert not unexplained, f"{len(unexplained)} pixels are neither picture, enlarged " \
                                    f"picture nor frame, e.g. {unexplained[:5]}"
            for side in (range(0, 40), range(160, 200)):
                assert any(view.pixel(x, 100) == BLACK for x in side), \
                    f"no outline on the middle row between x = {side.start} and {side.stop}"
            check_centred_label(view, box)
            return view

        s.assert_steady(loupe)
        s.desktop.mouse_down()
        view = view_of(s.wait_screen(view_of, "the enlarged view"))
        if form == 1:
            # The window region clips the enlarged picture to the circle. (Wine 8 does not
            # give the heart's region, a winding polygon whose halves touch, to the X
            # window, so there the corners are not checked.)
            for x, y in [(1, 1), (198, 1), (1, 198), (198, 198)]:
                assert view.pixel(x, y) == under.pixel(x, y), \
                    f"corner ({x},{y}) does not show the picture beneath"
        s.desktop.mouse_up()
        s.send_close()
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()

    s.cases([1, 2], case, name=lambda f: f"Loupe_Form {f}")


def test_enlarged_view_at_half_opacity_is_blended_over_the_screen(s):
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, AntiAlias=0, Opacity=128),
                                at=CENTRE, size=SIZE)
    under = beneath(s, loupe)
    expected = views.blend(under, views.enlarged_rectangle(under, SOURCE_SIZE, 0), 128)
    # The label's text cell may run past its box in a wider font; it is blended too.
    label = (LABEL_ZONE[0], LABEL_ZONE[1], LABEL_ZONE[2] + WIDEST_CELL_OVERHANG, LABEL_ZONE[3])
    s.assert_steady(loupe)
    s.desktop.mouse_down()
    s.wait_screen(lambda shot: check_view(s, shot, loupe, expected,
                                          lambda x, y: in_rect(label, x, y),
                                          name="blended view"),
                  "the enlarged view blended over the screen at opacity 128")
    s.desktop.mouse_up()
    assert proc.running()


def test_a_quick_second_press_enlarges_as_the_first_does(s):
    # Windows tells the second press of a double click as a double click.
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, AntiAlias=0), at=CENTRE, size=SIZE)
    enlarged = enlarged_view(s, loupe, views.enlarged_rectangle(beneath(s, loupe), SOURCE_SIZE, 0))
    s.assert_steady(loupe)
    s.desktop.tool("xdotool", "mousedown", "1", "mouseup", "1", "mousedown", "1")
    s.wait_screen(enlarged, "the enlarged view while the second press is held",
                  rect=loupe.rect)
    # Not only the first press's view on its way out: the second press holds it.
    harness.stays(lambda: enlarged(s.screenshot("held", rect=loupe.rect)) is None, 1.0,
                  "the enlarged view while the second press is held")
    s.desktop.mouse_up()
    s.wait_screen(plain_view(s, loupe), "the plain view after the release", rect=loupe.rect)


def started_with_late_hides(s, ms):
    """The loupe under the library that carries out each hide ms late, and its enlarged view."""
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, AntiAlias=0), at=CENTRE, size=SIZE,
                                env=preloads.late_hides(s, ms))
    s.wait_screen(plain_view(s, loupe), "the plain view", rect=loupe.rect)
    s.assert_steady(loupe)
    return proc, loupe


def presses_and_releases(s, loupe, rounds):
    enlarged = enlarged_view(s, loupe, views.enlarged_rectangle(beneath(s, loupe), SOURCE_SIZE, 0))
    for round_ in range(rounds):
        s.desktop.mouse_down()
        s.wait_screen(enlarged, f"the enlarged view, press {round_ + 1}", rect=loupe.rect)
        s.desktop.mouse_up()
        s.wait_screen(plain_view(s, loupe), f"the plain view, release {round_ + 1}",
                      rect=loupe.rect)


def dragged_to(s, step):
    s.desktop.mouse_move(*step)
    moved_loupe = s.wait_loupe(harness.loupe_rect(step, SIZE),
                               what=f"the loupe dragged to {step}")
    s.wait_screen(plain_view(s, moved_loupe), f"the plain view dragged to {step}",
                  rect=moved_loupe.rect)
    return moved_loupe


def test_a_window_system_that_hides_the_loupe_late_never_shows_it_in_its_own_picture(s):
    # The hide comes 20 ms after the loupe's copy of the screen asks for the pixels beneath:
    # a copy taken at once would hold the loupe's own last view.
    proc, loupe = started_with_late_hides(s, 20)
    presses_and_releases(s, loupe, 3)
    # Dragged: the copy at the new place overlaps the window at the old one.
    for step in [(CENTRE[0] + 30, CENTRE[1]), (CENTRE[0] + 30, CENTRE[1] + 30)]:
        dragged_to(s, step)
    assert proc.running()


def test_a_hide_later_than_the_wait_is_waited_for_hidden_and_nothing_of_the_loupe_is_read(s):
    # The hide comes 120 ms late, past the time a copy is taken again: the copy then still
    # holds the loupe and its probe. The loupe stays hidden until a copy holds neither, so
    # every view shows the screen beneath, and the colour copied is the screen's own.
    proc, loupe = started_with_late_hides(s, 120)
    presses_and_releases(s, loupe, 2)
    s.assert_steady(loupe)
    s.desktop.key("ctrl+shift+c")
    expected = ui.hex_colour(s.picture.pixel(*CENTRE))
    ui.wait_clipboard_text(s, expected, f"{expected} on the clipboard")
    s.wait_screen(plain_view(s, loupe), "the plain view after the copy", rect=loupe.rect)
    dragged_to(s, (CENTRE[0] + 30, CENTRE[1] + 30))
    assert proc.running()


if __name__ == "__main__":
    # The one file on the path of a desktop that is not composed.
    harness.main(windows=harness.WINDOWS_7)

#!/usr/bin/env python3
"""Start-up: the loupe comes up on the mouse with its tray icon, or only the icon with /H."""

import harness
import ui
from harness import BLACK, loupe_rect, stays

CENTRE = (512, 400)


def test_starts_centred_on_the_mouse_with_its_tray_icon(s):
    # No settings file: the defaults, a round loupe 200 x 200 pixels.
    proc, loupe = s.start_loupe(at=CENTRE)
    assert loupe.rect == loupe_rect(CENTRE, (200, 200))
    s.assert_steady(loupe)

    def plain_view(shot):
        x0, y0 = loupe.x, loupe.y
        # The middle shows the screen beneath unchanged; the corners of the bounding box
        # lie outside the round window and show the picture as well.
        for x, y in [(100, 100), (80, 120), (0, 0), (199, 0), (0, 199), (199, 199)]:
            assert shot.pixel(x0 + x, y0 + y) == s.picture.pixel(x0 + x, y0 + y), \
                f"loupe pixel ({x},{y}) is not the picture beneath it"
        # The mark of the source area crosses the middle row near x = 50 and x = 150.
        for around in (50, 150):
            assert any(shot.pixel(x0 + x, y0 + 100) == BLACK for x in range(around - 5, around + 5)), \
                f"no mark near ({around},100)"
    s.wait_screen(plain_view, "the plain view of the round loupe")

    assert proc.running()
    assert s.read_settings() is None, "the settings file was created at start"


def test_hide_switch_leaves_only_the_tray_icon(s):
    def case(switch_hidden):
        switch, hidden = switch_hidden
        s.desktop.show_picture(harness.standard_picture())
        s.desktop.mouse_move(*CENTRE)
        proc = s.start(switch)
        s.wait_tray_icon()
        if hidden:
            # The first paint hides the window again; it must not come back by itself.
            ui.wait_hidden_start(s)
            stays(lambda: s.loupe() is None and proc.running(), 1, "loupe hidden, program running")
        else:
            s.wait_loupe(loupe_rect(CENTRE, (200, 200)))
        s.send_close()
        assert proc.wait_exit(10) == 0, "exit code is not 0"
        s.wait_no_tray_icon()

    # Only the letter right after a slash counts, and the scan goes on two characters
    # after that letter: "/x/H" therefore holds no switch.
    s.cases([("/H", True), ("/h", True), ("/Hide", True), ("/x/H", False)], case,
            name=lambda c: c[0])


if __name__ == "__main__":
    harness.main()

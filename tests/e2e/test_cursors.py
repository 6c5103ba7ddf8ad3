#!/usr/bin/env python3
"""The loupe's two cursors over its own window, and the arrow over the dialogs: which
cursor the X server shows at the pointer, told apart by the hot spots of the loupe's
cursors."""

import harness
import test_options
import ui
from harness import poll

IDLE = (21, 11)    # the lens: hot spot at its centre
PRESS = (15, 16)   # the crosshair
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200}


def wait_cursor(s, expected, what):
    poll(lambda: s.desktop.cursor_hot_spot() == expected, 15,
         f"{what} (hot spot {expected}; shown: {s.desktop.cursor_hot_spot()})")


def wait_arrow(s, at, what):
    """Over a dialog: neither of the loupe's cursors."""
    s.desktop.mouse_move(*at)
    poll(lambda: s.desktop.cursor_hot_spot() not in (IDLE, PRESS), 15,
         f"the arrow {what} (shown: hot spot {s.desktop.cursor_hot_spot()})")


def test_idle_and_press_cursors_over_the_loupe(s):
    proc, loupe = s.start_loupe(settings=RECTANGLE)
    s.assert_steady(loupe)
    centre = (loupe.x + 100, loupe.y + 100)
    s.desktop.mouse_move(centre[0] + 3, centre[1] + 3)  # within the dead zone: no drag
    wait_cursor(s, IDLE, "the idle cursor over the shown loupe")
    s.desktop.mouse_down()
    wait_cursor(s, PRESS, "the press cursor while the loupe enlarges")
    # The cursor changes before the press's paint, which unmaps the loupe for a moment: a
    # release let go then goes to the X window beneath, which is not Wine's here.
    inside = [(loupe.x + x, loupe.y + y) for y in range(64, 137, 8) for x in range(64, 137, 8)]
    s.wait_screen(ui.shows_another_picture(s.picture, inside), "the enlarged view")
    s.desktop.mouse_up()
    wait_cursor(s, IDLE, "the idle cursor after the release")
    assert proc.running()


def test_dialogs_show_the_arrow_and_leave_the_loupe_its_cursor(s):
    proc, loupe = s.start_loupe(settings=RECTANGLE)
    s.assert_steady(loupe)
    centre = (loupe.x + 100, loupe.y + 100)

    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, "About")
    about = ui.wait_dialog(s, "Oculane")
    wait_arrow(s, (about.x + about.width // 2, about.y + 40), "over the About box")
    x, y, w, h = ui.button_text_area(ui.current(s, about))
    s.desktop.click(x + w // 2, y + h // 2)
    ui.wait_gone(s, about)
    s.desktop.mouse_move(*centre)
    wait_cursor(s, IDLE, "the idle cursor over the loupe after the About box closed")

    dialog = test_options.open_options(s)
    wait_arrow(s, test_options.at(dialog, (76, 172)), "between the Options dialog's controls")
    wait_arrow(s, test_options.at(dialog, test_options.CANCEL), "over the Options dialog's Cancel")
    test_options.click(s, dialog, test_options.CANCEL)
    ui.wait_gone(s, dialog)
    s.desktop.mouse_move(*centre)
    wait_cursor(s, IDLE, "the idle cursor over the loupe after the Options dialog closed")
    assert proc.running()


if __name__ == "__main__":
    harness.main()

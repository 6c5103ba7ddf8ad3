#!/usr/bin/env python3
"""Windows ending the program, at logoff or for an installer that needs its files (the
Restart Manager): the program agrees, takes its icon out of the notification area and ends
with exit code 0, saving nothing, whatever it is showing at that moment."""

import os
from pathlib import Path

import harness
import ui
from harness import compare, poll, windows_path

# A small Windows program of the build that plays Windows ending the program (tests/e2e/tools).
TOOL = Path(os.environ.get("OCULANE_END_SESSION",
                           harness.REPO / "build" / "win64" / "tests" / "e2e" / "end_session.exe"))
SETTINGS = {"Loupe_Form": 0, "Loupe_Zoom": 3.0, "AutoStart": 0}
CENTRE, SIZE = (512, 400), (200, 200)
WHEEL_AWAY = 4  # the X button of one wheel notch away from the user


def in_the_tray(s):
    return ui.start_hidden(s, settings=SETTINGS)


def with_the_tray_menu_open(s):
    proc = ui.start_hidden(s, settings=SETTINGS)
    ui.open_menu(s)
    return proc


def with_the_options_dialog_open(s):
    proc = ui.start_hidden(s, settings=SETTINGS)
    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, "Options")
    ui.wait_dialog(s, "Options")
    return proc


def with_the_save_dialog_open(s):
    """Ctrl + S into the loupe: the Save As dialog, which nothing may be saved from now."""
    proc, loupe = s.start_loupe(settings=SETTINGS, at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    s.desktop.key("ctrl+s")
    ui.wait_dialog(s, "Save As")
    return proc


def enlarged_after_a_wheel_turn(s):
    """The button held inside the loupe and the wheel turned: a zoom that a release would
    save."""
    proc, loupe = s.start_loupe(settings=SETTINGS, at=CENTRE, size=SIZE)
    s.assert_steady(loupe)
    middle = ui.points_below_tray(loupe.rect, range(60, 140, 5), range(60, 140, 5))
    s.desktop.mouse_down()
    s.wait_screen(ui.shows_another_picture(s.picture, middle), "the enlarged view")
    s.assert_steady(loupe)
    before = s.screenshot().crop(*loupe.rect)
    s.desktop.tool("xdotool", "click", str(WHEEL_AWAY))

    def zoomed(shot):
        count, _ = compare(shot.crop(*loupe.rect), before)
        assert count > 1000, f"only {count} pixels changed"
    s.wait_screen(zoomed, "the enlarged view at the wheel's new zoom")
    return proc


def test_windows_ends_the_program_which_removes_its_icon_and_saves_nothing(s):
    assert TOOL.is_file(), f"{TOOL} was not built"

    def case(start):
        with ui.pictures_folder(s, ui.case_folder(s)) as pictures:
            proc = start(s)
            before = s.settings_path.read_bytes()
            tool = s.start_program(windows_path(TOOL))
            assert tool.wait_exit(20) == 0, f"end_session: {tool.output()}"
            assert proc.wait_exit(10) == 0
            s.wait_no_tray_icon()
            s.desktop.release_everything()
            assert s.settings_path.read_bytes() == before, "the settings file changed"
            assert not any(pictures.iterdir()), "a picture was saved"

    s.cases([in_the_tray, with_the_tray_menu_open, with_the_options_dialog_open,
             with_the_save_dialog_open, enlarged_after_a_wheel_turn], case,
            name=lambda start: start.__name__)


def test_the_end_during_a_message_box_opens_nothing_after_it(s):
    # Ctrl + S during a wheeled press: the press ends and its zoom cannot be saved, so a
    # message box opens before the Save As dialog would. Windows ends the program while the
    # box is open: the box goes, and the Save As dialog never comes.
    assert TOOL.is_file(), f"{TOOL} was not built"
    with ui.pictures_folder(s, ui.case_folder(s)) as pictures:
        proc = enlarged_after_a_wheel_turn(s)
        before = s.settings_path.read_bytes()
        with ui.unwritable(s.settings_path, "immutable"):
            s.desktop.key("ctrl+s")
            poll(lambda: any(w.name == "Oculane" for w in s.desktop.find_windows("oculane.exe")),
                 10, "the message that the settings cannot be saved")
            tool = s.start_program(windows_path(TOOL))
            assert tool.wait_exit(20) == 0, f"end_session: {tool.output()}"
            assert proc.wait_exit(10) == 0, "the program did not end"
        s.wait_no_tray_icon()
        s.desktop.release_everything()
        assert s.settings_path.read_bytes() == before, "the settings file changed"
        assert not any(pictures.iterdir()), "a picture was saved"


if __name__ == "__main__":
    harness.main()

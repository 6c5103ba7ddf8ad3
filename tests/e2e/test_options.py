#!/usr/bin/env python3
"""The options dialog, opened from the tray menu and driven with the mouse and the keyboard:
what OK writes to the settings file and the autostart value, its checks, and its
language switching."""

import harness
import ui
from harness import loupe_rect, poll, stays

RUN_KEY = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run"
DIALOG_UNITS = (155, 205)  # the dialog's client size in dialog units

# Centres of the controls, in dialog units.
OK, CANCEL = (28, 194), (76, 194)
LANGUAGE, SHAPE = (122, 13), (122, 30)
AUTOSTART_BOX = (140, 44)
OPACITY = (135, 56)
NONE_RADIO = (13, 79)
HIDE_KEY = (140, 105)
LENGTH_SLIDER = (97, 152)

DEFAULT_FILE = ("Language_id: 0\r\nLength: 200\r\nWidth: 200\r\nLoupe_Form: 1\r\n"
                "Loupe_Zoom: 2.000000\r\nAutoStart: 1\r\nHideKey: 72\r\nShowKey: 77\r\n"
                "Opacity: 254\r\nAntiAlias: 2\r\n").encode()


def open_options(s, caption="Options"):
    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, "Options")
    return ui.wait_dialog(s, caption)


def at(dialog, point):
    """A point of the dialog in dialog units, on the screen. The frame is five pixels wide
    (modal frame and client edge) with the caption above the client area."""
    frame, caption = 5, 19
    width = dialog.width - 2 * frame
    height = dialog.height - 2 * frame - caption
    return (dialog.x + frame + point[0] * width // DIALOG_UNITS[0],
            dialog.y + frame + caption + point[1] * height // DIALOG_UNITS[1])


def click(s, dialog, point):
    s.desktop.click(*at(dialog, point))


def press(s, dialog, *keys):
    """Keys for the dialog: the X focus follows the pointer, so it goes over the caption."""
    s.desktop.mouse_move(dialog.x + dialog.width // 2, dialog.y + 8)
    s.desktop.key(*keys)


def autostart_value(s):
    return s.prefix.reg_query(RUN_KEY, "Oculane")


def test_ok_without_changes_writes_the_defaults_and_the_autostart_value(s):
    s.prefix.run(["wine", "reg", "delete", RUN_KEY, "/v", "Oculane", "/f"])
    proc = ui.start_hidden(s)
    dialog = open_options(s)
    s.wait_screen(lambda shot: ui.shows_text(shot, ui.window_rect(dialog), ["Program language", "Opacity"]),
                  "the dialog's English texts", label="options")
    click(s, dialog, OK)
    ui.wait_gone(s, dialog)
    poll(lambda: s.settings_path.exists(), 10, "the settings file")
    # The default opacity of 255 shows as 100 percent, which is stored as 254.
    assert s.settings_path.read_bytes() == DEFAULT_FILE, s.settings_path.read_bytes()
    value = autostart_value(s)
    assert value and value.endswith(" /H") and "Oculane.exe" in value and s.dir.name in value, value
    assert proc.running()


def test_each_kind_of_control_reaches_the_settings_file_and_the_next_show(s):
    proc = ui.start_hidden(s)
    dialog = open_options(s)
    click(s, dialog, NONE_RADIO)            # smoothing: none
    click(s, dialog, AUTOSTART_BOX)         # autostart off
    click(s, dialog, SHAPE)                 # the shape list: Heart, the last entry
    s.desktop.key("End", "Return")
    click(s, dialog, LENGTH_SLIDER)         # the horizontal size to its maximum
    s.desktop.key("End")
    s.desktop.key("Tab", "Tab", "Right")    # on to the zoom slider: one tenth up
    click(s, dialog, HIDE_KEY)              # the hide key: q
    s.desktop.key("End", "BackSpace", "q")
    click(s, dialog, OPACITY)               # opacity: 50 percent
    s.desktop.key("End", "BackSpace", "BackSpace", "BackSpace", "5", "0")
    click(s, dialog, OK)
    ui.wait_gone(s, dialog)
    settings = poll(s.read_settings, 10, "the settings file")
    assert settings == {"Language_id": "0", "Length": "500", "Width": "200", "Loupe_Form": "2",
                        "Loupe_Zoom": "2.100000", "AutoStart": "0", "HideKey": "81", "ShowKey": "77",
                        "Opacity": "127", "AntiAlias": "0"}, settings
    assert autostart_value(s) is None, "the autostart value is still there"

    # The loupe takes the new size at its next show.
    menu, _ = ui.open_menu(s)
    centre = menu.centre("Show")
    ui.choose(s, menu, "Show")
    s.wait_loupe(loupe_rect(centre, (500, 200)))
    assert proc.running()
    enlarges_at_the_new_size(s, proc, loupe_rect(centre, (500, 200)))


def enlarges_at_the_new_size(s, proc, rect):
    """The 500 x 200 heart stands at the tray's corner, centred on the mouse. It shows:
    the plain view's black mark of the source area is on screen below the tray window. A
    press at its centre turns the inside of that mark into another picture, and the
    release brings the screen beneath back."""
    picture = harness.standard_picture()
    visible = ui.points_below_tray(rect, range(0, rect[2]), range(0, rect[3]))
    inside = ui.points_below_tray(rect, range(240, 260), range(127, 131))
    plain = ui.shows_the_screen(picture, inside)

    def marked(shot):
        assert any(shot.pixel(*p) == harness.BLACK for p in visible), "no loupe on screen"
        plain(shot)
    s.wait_screen(marked, "the plain view of the 500 x 200 loupe", label="plain-500")
    s.assert_steady(s.wait_loupe(rect))
    s.desktop.mouse_down()  # the mouse is still at the loupe's centre
    s.wait_screen(ui.shows_another_picture(picture, inside),
                  "the enlarged view of the 500 x 200 loupe", label="enlarged-500")
    s.desktop.mouse_up()
    s.wait_screen(marked, "the plain view after the release", label="plain-500")
    stays(lambda: proc.running() and s.loupe() is not None, 1, "the program running with its loupe")

def test_opacity_out_of_range_keeps_the_dialog_open_and_writes_nothing(s):
    ui.start_hidden(s)
    dialog = open_options(s)
    click(s, dialog, OPACITY)
    s.desktop.key("End", "BackSpace", "BackSpace", "BackSpace", "1", "5", "0")
    click(s, dialog, OK)
    message = poll(lambda: next((w for w in s.desktop.find_windows("oculane.exe")
                                 if w.name == "Oculane"), None), 10, "the warning box")
    s.wait_screen(lambda shot: ui.shows_text(shot, ui.window_rect(message),
                                             ["Please enter an integer between 0 and 100."]),
                  "the warning's text", label="warning")
    press(s, message, "Return")
    ui.wait_gone(s, message)
    assert any(w.id == dialog.id for w in s.desktop.find_windows("oculane.exe")), "the dialog closed"
    assert not s.settings_path.exists(), "the settings file was written"
    click(s, dialog, CANCEL)
    ui.wait_gone(s, dialog)
    assert not s.settings_path.exists(), "Cancel wrote the settings file"


def test_language_switches_at_once_cancel_restores_it_and_ok_keeps_it(s):
    ui.start_hidden(s)
    dialog = open_options(s)
    click(s, dialog, LANGUAGE)
    s.desktop.key("Down", "Return")
    s.wait_screen(lambda shot: ui.shows_text(shot, ui.window_rect(dialog), ["Сохранить", "Отменить"],
                                             lang="rus"),
                  "the dialog in Russian", label="russian")
    click(s, dialog, CANCEL)
    ui.wait_gone(s, dialog)

    menu, shot = ui.open_menu(s)
    ui.shows_text(shot, menu.text_rect, ["Options", "Exit"])
    ui.choose(s, menu, "Options")
    dialog = ui.wait_dialog(s, "Options")
    click(s, dialog, LANGUAGE)
    s.desktop.key("Down", "Return")
    s.wait_screen(lambda shot: ui.shows_text(shot, ui.window_rect(dialog), ["Сохранить"], lang="rus"),
                  "the dialog in Russian again", label="russian-again")
    click(s, dialog, OK)
    ui.wait_gone(s, dialog)
    assert poll(s.read_settings, 10, "the settings file")["Language_id"] == "1"

    menu, shot = ui.open_menu(s)
    ui.shows_text(shot, menu.text_rect, ["Показать лупу", "Настройки", "Выход"], lang="rus")
    s.desktop.key("Escape")


if __name__ == "__main__":
    harness.main()

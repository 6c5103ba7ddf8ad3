#!/usr/bin/env python3
"""The options dialog, opened from the tray menu and driven with the mouse and the keyboard:
what OK writes to the settings file and the autostart value, its checks, its language
switching, its Help button, and a settings file that cannot be saved."""

import shutil
from pathlib import Path

import harness
import ui
from harness import loupe_rect, poll, stays

USER_RUN_KEY = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run"
MACHINE_RUN_KEY = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run"
DIALOG_UNITS = (155, 205)  # the dialog's client size in dialog units

# Centres of the controls, in dialog units.
OK, CANCEL, HELP = (28, 194), (76, 194), (124, 194)
LANGUAGE, SHAPE = (122, 13), (122, 30)
AUTOSTART_BOX = (140, 44)
OPACITY = (135, 56)
NONE_RADIO = (13, 79)
HIDE_KEY, SHOW_KEY = (140, 105), (74, 105)
LENGTH_SLIDER, WIDTH_SLIDER = (97, 152), (97, 131)
SLIDER_IDS = {LENGTH_SLIDER: "IDC_LENGTH", WIDTH_SLIDER: "IDC_WIDTH"}

HELP_FILE = Path(harness.DEFAULT_EXE).with_name("kel.chm")

DEFAULT_FILE = ("Language_id: 0\r\nLength: 200\r\nWidth: 200\r\nLoupe_Form: 1\r\n"
                "Loupe_Zoom: 2.000000\r\nAutoStart: 1\r\nHideKey: 72\r\nShowKey: 77\r\n"
                "Opacity: 254\r\nAntiAlias: 2\r\nInvert: 0\r\nPixelGrid: 0\r\n"
                "LiveView: 1\r\n").encode()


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


def type_into(s, dialog, control, keys, name, text):
    """Clicks a control and types keys until the control holds text (a slider tells its
    position). A key typed while the click is still being handled is now and then lost under
    Wine, so the typing is repeated, which must leave the same result, up to three times."""
    for attempt in range(3):
        click(s, dialog, control)
        s.desktop.key(*keys)
        try:
            return poll(lambda: ui.control_text(s, "Options", name) == text, 3,
                        f"{name} holding {text!r}")
        except AssertionError:
            if attempt == 2:
                raise


def slide(s, dialog, slider, key, position):
    """Takes a slider to position with a key that a repeat leaves there (End or Home)."""
    type_into(s, dialog, slider, [key], SLIDER_IDS[slider], str(position))


def pick(s, dialog, combo, index, count):
    """Opens a drop-down list with a click and clicks its entry `index` of `count`. Wine maps
    the list before it has placed and painted it, and a click on a list not yet drawn
    closes it unchosen, so the click waits for the entry's text at a place that holds."""
    before = {w.id for w in s.desktop.find_windows("oculane.exe")}
    click(s, dialog, combo)
    dropped = poll(lambda: next((w for w in s.desktop.find_windows("oculane.exe")
                                 if w.id not in before), None), 10, "the drop-down list")
    seen = []

    def entry_drawn():
        now = ui.current(s, dropped)
        row = now.height / count
        rect = (now.x + 4, now.y + int(row * index) + 2, now.width - 8, int(row) - 4)
        shot = s.screenshot("drop-down", rect)
        text = any(max(shot.pixel(x, y)) < 128 for y in range(rect[1], rect[1] + rect[3])
                   for x in range(rect[0], rect[0] + rect[2]))
        steady = seen[-1:] == [ui.window_rect(now)]
        seen.append(ui.window_rect(now))
        return (now, row) if text and steady else None

    dropped, row = poll(entry_drawn, 10, f"entry {index} of the drop-down list drawn in place")
    s.desktop.click(dropped.x + dropped.width // 2, dropped.y + int(row * (index + 0.5)))
    ui.wait_gone(s, dropped)


def press(s, dialog, *keys):
    """Keys for the dialog: the X focus follows the pointer, so it goes over the caption."""
    s.desktop.mouse_move(dialog.x + dialog.width // 2, dialog.y + 8)
    s.desktop.key(*keys)


def autostart_values(s):
    """The value "Oculane" under the current user's and under the machine's Run key."""
    return (s.prefix.reg_query(USER_RUN_KEY, "Oculane"),
            s.prefix.reg_query(MACHINE_RUN_KEY, "Oculane"))


def remove_autostart_values(s):
    for key in (USER_RUN_KEY, MACHINE_RUN_KEY):
        s.prefix.run(["wine", "reg", "delete", key, "/v", "Oculane", "/f"])


def set_autostart_values(s, values):
    """Sets (text) or deletes (None) the value "Oculane" under the user's and the machine's
    Run key, in one registry import."""
    lines = ["Windows Registry Editor Version 5.00", ""]
    for key, value in zip((USER_RUN_KEY, MACHINE_RUN_KEY), values):
        data = "-" if value is None else '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
        lines += [f"[{key}]", f'"Oculane"={data}', ""]
    file = s.dir / "autostart.reg"
    file.write_text("\r\n".join(lines), encoding="utf-16")
    s.prefix.run(["wine", "reg", "import", harness.windows_path(file)])
    file.unlink()


def other_files(s):
    """Files in the program's folder besides the program, its settings and our logs."""
    return sorted(p.name for p in s.dir.iterdir()
                  if p.name not in ("Oculane.exe", "kel.ini") and p.suffix != ".log")


def confirm(s, dialog):
    """OK, and the dialog closes. A message box (a failed autostart or save) would keep it
    open until answered, so this also shows that none came."""
    click(s, dialog, OK)
    ui.wait_gone(s, dialog)


def ok_with_message(s, dialog, phrases):
    """OK, which brings up a message box with these phrases; it is answered and closes."""
    click(s, dialog, OK)
    message = poll(lambda: next((w for w in s.desktop.find_windows("oculane.exe")
                                 if w.name == "Oculane"), None), 10, f"the message {phrases}")
    s.wait_screen(lambda shot: ui.shows_text(shot, ui.window_rect(ui.current(s, message)), phrases),
                  "the message's text", label="message")
    press(s, ui.current(s, message), "Return")
    ui.wait_gone(s, message)


def test_ok_without_changes_writes_the_defaults_and_the_autostart_value(s):
    remove_autostart_values(s)
    # Started with the hide switch, as at every logon: the switch is stored once all the same.
    proc = ui.start_hidden(s)
    dialog = open_options(s)
    s.wait_screen(lambda shot: ui.shows_text(shot, ui.window_rect(ui.current(s, dialog)), ["Program language", "Opacity"]),
                  "the dialog's English texts", label="options")
    confirm(s, dialog)
    poll(lambda: s.settings_path.exists(), 10, "the settings file")
    # The default opacity of 255 shows as 100 percent, which is stored as 254.
    assert s.settings_path.read_bytes() == DEFAULT_FILE, s.settings_path.read_bytes()
    assert other_files(s) == [], other_files(s)
    # The user's own Run key, which a standard user may write; nothing machine-wide.
    assert autostart_values(s) == (f'"{harness.windows_path(s.exe)}" /H', None), autostart_values(s)
    assert proc.running()


def test_started_by_a_relative_name_from_a_console_stores_the_full_path(s):
    remove_autostart_values(s)
    s.desktop.show_picture(harness.standard_picture())
    # A console in the program's folder: the command line names the program by "Oculane.exe".
    s.start_program("cmd", "/c", "cd", "/d", harness.windows_path(s.dir), "&&", "Oculane.exe", "/H")
    s.wait_tray_icon()
    dialog = open_options(s)
    confirm(s, dialog)
    assert autostart_values(s) == (f'"{harness.windows_path(s.exe)}" /H', None), autostart_values(s)
    s.send_close()
    s.wait_no_tray_icon()


def test_each_kind_of_control_reaches_the_settings_file_and_the_next_show(s):
    # Values left by an earlier run of this copy and by an earlier version, which wrote
    # machine-wide.
    s.prefix.reg_add(USER_RUN_KEY, "Oculane", "REG_SZ", f'"{harness.windows_path(s.exe)}" /H')
    s.prefix.reg_add(MACHINE_RUN_KEY, "Oculane", "REG_SZ", r"C:\old\Oculane.exe /H")
    proc = ui.start_hidden(s)
    dialog = open_options(s)
    click(s, dialog, NONE_RADIO)            # smoothing: none
    click(s, dialog, AUTOSTART_BOX)         # autostart off
    pick(s, dialog, SHAPE, 2, 3)            # the shape list: Heart
    type_into(s, dialog, HIDE_KEY, ["End", "BackSpace", "q"], "IDC_HIDE_KEY", "q")
    type_into(s, dialog, OPACITY, ["End"] + ["BackSpace"] * 3 + ["5", "0"], "IDC_OPACITY", "50")  # percent
    # The sliders last: moving the zoom slider redraws it, and what was typed stays.
    slide(s, dialog, LENGTH_SLIDER, "End", 500)  # the horizontal size to its maximum
    s.desktop.key("Tab", "Tab", "Right")    # on to the zoom slider: one tenth up
    confirm(s, dialog)
    settings = poll(s.read_settings, 10, "the settings file")
    assert settings == {"Language_id": "0", "Length": "500", "Width": "200", "Loupe_Form": "2",
                        "Loupe_Zoom": "2.100000", "AutoStart": "0", "HideKey": "81", "ShowKey": "77",
                        "Opacity": "127", "AntiAlias": "0", "Invert": "0",
                        "PixelGrid": "0", "LiveView": "1"}, settings
    assert autostart_values(s) == (None, None), autostart_values(s)

    # The loupe takes the new size at its next show.
    menu, _ = ui.open_menu(s)
    centre = menu.centre("Show")
    ui.choose(s, menu, "Show")
    s.wait_loupe(loupe_rect(centre, (500, 200)))
    assert proc.running()
    enlarges_at_the_new_size(s, proc, loupe_rect(centre, (500, 200)))


def test_a_size_and_shape_stored_while_the_loupe_shows_wait_for_its_next_show(s):
    # The loupe stands on the screen, away from the dialog, when Options stores another size
    # and shape: its surfaces are made for the ones it was shown with, so until its next
    # show it keeps those, through a click, Space and a zoom.
    at, size = (150, 150), (200, 200)
    proc, loupe = s.start_loupe(settings={"Loupe_Form": 0, "Length": 200, "Width": 200,
                                          "Loupe_Zoom": 2.0, "Opacity": 255, "AntiAlias": 0},
                                at=at, size=size)
    s.assert_steady(loupe)
    dialog = open_options(s)
    pick(s, dialog, SHAPE, 2, 3)                 # the shape list: Heart
    slide(s, dialog, LENGTH_SLIDER, "End", 500)  # both sizes to their maximum
    slide(s, dialog, WIDTH_SLIDER, "End", 500)
    confirm(s, dialog)
    settings = poll(s.read_settings, 10, "the settings file")
    assert (settings["Length"], settings["Width"], settings["Loupe_Form"]) == ("500", "500", "2"), \
        settings

    s.desktop.mouse_move(*at)
    s.wait_screen(ui.check_plain_at(s, loupe, 2.0), "the plain view as it was shown")
    # Wine gave the X focus to the dialog and then to the loupe, as it does on a desktop
    # without a window manager; while the loupe holds it, each hide for a paint hands the
    # focus to the root window and the activation to the desktop. Back to the focus that
    # follows the pointer, as the tests' desktop has it.
    s.desktop.focus_pointer()
    s.desktop.quick_click()
    s.wait_screen(ui.check_plain_at(s, loupe, 2.0), "the plain view after a click")
    s.assert_steady(loupe)
    for key, check, what in [("space", ui.check_enlarged_at(s, loupe, 2.0), "the enlarged view"),
                             ("plus", ui.check_enlarged_at(s, loupe, 2.5), "the view at zoom 2.5"),
                             ("space", ui.check_plain_at(s, loupe, 2.5), "the plain view")]:
        s.desktop.key(key)
        s.wait_screen(check, f"{what} after {key}")
        s.assert_steady(loupe)

    # The next show takes what was stored.
    menu, _ = ui.open_menu(s)
    centre = menu.centre("Show")
    ui.choose(s, menu, "Show")
    s.wait_loupe(loupe_rect(centre, (500, 500)))
    assert proc.running()


def test_the_autostart_value_belongs_to_the_copy_it_names(s):
    mine = f'"{harness.windows_path(s.exe)}" /H'
    other = r'"C:\users\Public\Downloads\Oculane.exe" /H'
    earlier = r"C:\Program Files\Oculane\Oculane.exe /H"  # machine-wide, an earlier version's
    cases = [
        # (AutoStart in kel.ini, the values under the user's and the machine's Run key, whether
        # the box shows ticked, whether it is clicked, and the values after OK). The box shows
        # whether this copy starts with Windows; with the box as shown, OK writes that to the
        # settings file, so the file tells what the box showed.
        (1, (other, None), False, False, (other, None)),  # an OK as shown leaves another copy's
        (0, (other, earlier), False, False, (other, earlier)),
        (1, (other, None), False, True, (mine, None)),  # ticking the box takes it over at once
        (0, (other, None), False, True, (mine, None)),
        # This copy's, however written: ticked whatever the file says, kept in its own form,
        # or deleted by clearing the box.
        (1, (harness.windows_path(s.exe) + " /H", None), True, False, (mine, None)),
        (0, (mine.upper(), None), True, False, (mine, None)),
        (0, (mine.upper(), None), True, True, (None, None)),
    ]

    def case(c):
        auto_start, before, shown, clicked, after = c
        set_autostart_values(s, before)
        assert autostart_values(s) == before, autostart_values(s)
        proc = ui.start_hidden(s, settings={"AutoStart": auto_start})
        dialog = open_options(s)
        if clicked:
            click(s, dialog, AUTOSTART_BOX)
        confirm(s, dialog)
        ticked = "1" if shown != clicked else "0"
        poll(lambda: (s.read_settings() or {}).get("AutoStart") == ticked, 10,
             f"AutoStart: {ticked} in the settings file")
        assert autostart_values(s) == after, autostart_values(s)
        s.send_close()
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()

    s.cases(cases, case, name=lambda c: f"AutoStart {c[0]}, {c[1]}, "
                                        f"{'clicked' if c[3] else 'as shown'}")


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
    ok_with_message(s, dialog, ["Please enter an integer between 0 and 100."])
    assert any(w.id == dialog.id for w in s.desktop.find_windows("oculane.exe")), "the dialog closed"
    assert not s.settings_path.exists(), "the settings file was written"
    click(s, dialog, CANCEL)
    ui.wait_gone(s, dialog)
    assert not s.settings_path.exists(), "Cancel wrote the settings file"


def test_language_switches_at_once_cancel_restores_it_and_ok_keeps_it(s):
    ui.start_hidden(s)
    dialog = open_options(s)
    pick(s, dialog, LANGUAGE, 1, 2)
    s.wait_screen(lambda shot: ui.shows_text(shot, ui.window_rect(ui.current(s, dialog)), ["Сохранить", "Отменить"],
                                             lang="rus"),
                  "the dialog in Russian", label="russian")
    click(s, dialog, CANCEL)
    ui.wait_gone(s, dialog)

    menu, _ = ui.open_menu(s)
    ui.wait_menu_text(s, menu, ["Options", "Exit"])
    ui.choose(s, menu, "Options")
    dialog = ui.wait_dialog(s, "Options")
    pick(s, dialog, SHAPE, 2, 3)            # Heart, not yet confirmed, survives the switch
    pick(s, dialog, LANGUAGE, 1, 2)
    s.wait_screen(lambda shot: ui.shows_text(shot, ui.window_rect(ui.current(s, dialog)), ["Сохранить"], lang="rus"),
                  "the dialog in Russian again", label="russian-again")
    click(s, dialog, OK)
    ui.wait_gone(s, dialog)
    settings = poll(s.read_settings, 10, "the settings file")
    assert (settings["Language_id"], settings["Loupe_Form"]) == ("1", "2"), settings

    # (Not the first item: Wine's tray window, at the top left too, may stand over it.)
    menu, _ = ui.open_menu(s)
    ui.wait_menu_text(s, menu, ["Настройки", "Помощь", "Выход"], lang="rus")
    s.desktop.key("Escape")



def test_key_boxes_name_a_function_key_keep_an_untouched_code_and_refuse_an_empty_box(s):
    # F2, set in the file by hand, and inverted colours, pixel mode and the frozen live view,
    # which the dialog does not show.
    ui.start_hidden(s, settings={"HideKey": 113, "Invert": 1, "PixelGrid": 1, "LiveView": 0})
    old = s.settings_path.read_bytes()
    dialog = open_options(s)
    # A key that types no character shows its name, not the letter of its code's low byte
    # (113 is "q"); a letter key shows its letter.
    shown = (ui.control_text(s, "Options", "IDC_HIDE_KEY"),
             ui.control_text(s, "Options", "IDC_SHOW_KEY"))
    assert shown == ("F2", "m"), f"the key boxes show {shown}"
    type_into(s, dialog, SHOW_KEY, ["End", "BackSpace"], "IDC_SHOW_KEY", "")
    ok_with_message(s, dialog, ["keyboard character for the Show key"])
    assert any(w.id == dialog.id for w in s.desktop.find_windows("oculane.exe")), "the dialog closed"
    assert s.settings_path.read_bytes() == old, "the refused OK wrote the settings file"
    # A comma is the code of the comma key.
    type_into(s, dialog, SHOW_KEY, ["End", "BackSpace", "comma"], "IDC_SHOW_KEY", ",")
    confirm(s, dialog)
    settings = poll(s.read_settings, 10, "the settings file")
    assert (settings["HideKey"], settings["ShowKey"], settings["Invert"], settings["PixelGrid"],
            settings["LiveView"]) == ("113", "188", "1", "1", "0"), settings


def test_settings_that_cannot_be_saved_are_reported_and_the_old_file_stays(s):
    ui.start_hidden(s, settings={"Length": 300, "Loupe_Zoom": 3.0})
    old = s.settings_path.read_bytes()
    cases = [
        # What is made read-only, how, and a change of the settings: slider and key.
        (s.dir, "read-only folder", LENGTH_SLIDER, "End"),    # no temporary file can be made
        (s.settings_path, "immutable", WIDTH_SLIDER, "Home"),  # the old file cannot be replaced
    ]
    for path, how, slider, key in cases:
        with ui.unwritable(path, how):
            dialog = open_options(s)
            slide(s, dialog, slider, key, 500 if key == "End" else 50)
            ok_with_message(s, dialog, ["Cannot save the settings to", "kel.ini"])
            ui.wait_gone(s, dialog)
            assert s.settings_path.read_bytes() == old, f"kel.ini changed ({how})"
            assert other_files(s) == [], f"left behind ({how}): {other_files(s)}"
    # The program goes on, with the new values for this run: 500 wide and 50 high.
    menu, _ = ui.open_menu(s)
    centre = menu.centre("Show")
    ui.choose(s, menu, "Show")
    s.wait_loupe(loupe_rect(centre, (500, 50)))


def test_help_opens_the_help_file_beside_the_program_whatever_the_current_folder(s):
    assert HELP_FILE.is_file(), f"{HELP_FILE} was not built"
    shutil.copy2(HELP_FILE, s.dir / "kel.chm")
    s.desktop.show_picture(harness.standard_picture())
    # A Russian loupe: its help opens at the Russian start page.
    s.write_settings({"Language_id": 1})
    # Started in the system folder, as the Run key starts the program at logon.
    console = s.start_program("cmd", "/c", "cd", "/d", r"C:\windows", "&&",
                              harness.windows_path(s.exe), "/H", env=ui.HELP_TRACE)
    s.wait_tray_icon()
    dialog = open_options(s, caption="Настройки")
    click(s, dialog, HELP)
    window = ui.wait_help_window(s)
    page = harness.windows_path(s.dir / "kel.chm").lower() + "::/ru/index.html"
    topics = [t.lower() for t in ui.help_topics(console)]
    assert topics == [page], f"the help was not opened at {page}: {topics}"
    s.send_close()
    ui.wait_gone(s, window)
    s.wait_no_tray_icon()


if __name__ == "__main__":
    harness.main()

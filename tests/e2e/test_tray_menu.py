#!/usr/bin/env python3
"""The tray menu, the About box and the help file: what a right-button press on the tray
icon opens and what its commands do."""

import os
import shutil
import subprocess
from pathlib import Path

import harness
import ui
from harness import loupe_rect, poll, stays, windows_path

HELP_FILE = Path(harness.DEFAULT_EXE).with_name("kel.chm")
# A small Windows program of the build that tells the loupe of a right-button press on its
# icon, as the notification area does (tests/e2e/tools).
TRAY_NOTIFY = Path(os.environ.get(
    "OCULANE_TRAY_NOTIFY", harness.REPO / "build" / "win64" / "tests" / "e2e" / "tray_notify.exe"))
# One that plays Windows cancelling the mode of the loupe's window, as another window taking
# over does.
CANCEL_MODE = Path(os.environ.get(
    "OCULANE_CANCEL_MODE", harness.REPO / "build" / "win64" / "tests" / "e2e" / "cancel_mode.exe"))

# One that reads the open menu's items from the menu itself, as a screen reader does.
MENU_TEXT = Path(os.environ.get(
    "OCULANE_MENU_TEXT", harness.REPO / "build" / "win64" / "tests" / "e2e" / "menu_text.exe"))


def menu_items(s):
    """The open tray menu's items as (command id, owner-drawn, text), read from the menu
    itself through the window system, as a screen reader reads them."""
    assert MENU_TEXT.is_file(), f"{MENU_TEXT} was not built"
    result = subprocess.run(["wine", str(MENU_TEXT)], env=s.prefix.env, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=30, check=False)
    assert result.returncode == 0, f"menu_text: exit {result.returncode}, {result.stderr!r}"
    items = [line.split("\t") for line in result.stdout.decode("utf-8").splitlines()]
    return [(int(command), drawn == "1", text) for command, drawn, text in items]


def mouse_off(s, menu):
    """The mouse moved off the open menu, which it opened over near the screen's corner: an
    item under it is drawn highlighted once the menu sees it move (a second press is made 2
    pixels aside), and the menu as designed has none."""
    w = menu.window
    s.desktop.mouse_move(w.x + w.width + 40, w.y + w.height + 40)


def drawn_as_designed(menu):
    """A check of a screenshot: the open menu's items as they are drawn, none highlighted."""
    x0, top = menu.column_x, menu.top
    border = x0 - menu.window.x
    width = menu.window.x + menu.window.width - border - x0

    def check(shot):
        # Six items: four text rows of 40 pixels, the 16-pixel separator, the Exit row; the
        # 40-pixel grey column runs down all of them.
        height = 5 * ui.TEXT_ROW + ui.SEPARATOR_ROW
        for y in range(top, top + height):
            assert shot.pixel(x0 + 35, y) == ui.GREY, f"icon column not grey at row {y - top}"
        assert shot.pixel(x0 + 35, top + height) != ui.GREY, "the column runs past the last item"
        assert shot.pixel(x0 + 39, top + 20) == ui.GREY and shot.pixel(x0 + 40, top + 20) != ui.GREY, \
            "the icon column is not 40 pixels wide"
        # The separator's line at its mid-height, from 50 pixels in to 10 short of the right.
        sep_top, _ = menu.row(4)
        line = sep_top + 8
        assert shot.pixel(x0 + 50, line) == ui.GREY and shot.pixel(x0 + 49, line) != ui.GREY
        right = next((x for x in range(x0 + 50, x0 + width) if shot.pixel(x, line) != ui.GREY),
                     x0 + width)
        assert x0 + width - right == 10, f"the line ends {x0 + width - right} pixels before the edge"
        assert shot.pixel(x0 + 60, line - 1) != ui.GREY and shot.pixel(x0 + 60, line + 1) != ui.GREY
        # Icons stand in the column, texts to its right.
        for index, label in enumerate(ui.MENU_ITEMS):
            if label:
                row_top, _ = menu.row(index)
                icon = [shot.pixel(x, y) for x in range(x0 + 3, x0 + 27) for y in range(row_top + 8, row_top + 32)]
                assert any(p != ui.GREY for p in icon), f"no icon drawn for {label}"
        ui.shows_text(shot, menu.text_rect, ["Show", "Options", "Help", "About", "Exit"])
    return check


def test_right_press_opens_the_owner_drawn_menu(s):
    proc = ui.start_hidden(s)
    menu, _ = ui.open_menu(s)
    # Its bottom-right corner goes to the mouse; near the screen's corner the menu is kept
    # on screen, still over the mouse.
    mouse = menu.pressed_at
    w = menu.window
    assert w.x <= mouse[0] < w.x + w.width and w.y <= mouse[1] < w.y + w.height, \
        f"the menu {w} is not at the mouse {mouse}"
    # Wine's tray window, at the top left as well, may be drawn over the menu for a moment.
    mouse_off(s, menu)
    ui.wait_menu_screen(s, menu, drawn_as_designed(menu), "the menu drawn as designed")
    s.desktop.key("Escape")
    assert proc.running()


def test_menu_items_hold_their_texts_for_a_screen_reader(s):
    # Drawn by the program, yet each item carries its text, in the interface language and in
    # Unicode, so that a screen reader's menu support has something to read; the separator
    # has none.
    ids = [106, 107, 108, 109, 123, 105]
    texts = {0: ["Show", "Options", "Help", "About", "", "Exit"],
             1: ["Показать лупу", "Настройки", "Помощь", "О программе..", "", "Выход"]}

    def case(language):
        proc = ui.start_hidden(s, {"Language_id": language})
        menu, _ = ui.open_menu(s)
        items = menu_items(s)
        assert items == [(i, True, t) for i, t in zip(ids, texts[language])], \
            f"the menu's items read {items}"
        ui.choose(s, menu, "Exit")
        assert proc.wait_exit(10) == 0
        s.wait_no_tray_icon()

    s.cases([0, 1], case, name=lambda c: f"Language_id {c}")


def test_left_click_on_the_icon_opens_nothing(s):
    ui.start_hidden(s)
    icon = s.wait_tray_icon()
    before = {w.id for w in s.desktop.find_windows("oculane.exe")}
    s.desktop.click(icon[0] + icon[2] // 2, icon[1] + icon[3] // 2)
    ui.no_new_windows(s, before, 2, "nothing opening on a left click")


def test_show_brings_the_loupe_to_the_mouse(s):
    ui.start_hidden(s)
    menu, _ = ui.open_menu(s)
    at = menu.centre("Show")
    ui.choose(s, menu, "Show")
    s.wait_loupe(loupe_rect(at, (200, 200)))


def test_separator_does_nothing(s):
    proc = ui.start_hidden(s)
    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, None)
    stays(lambda: proc.running() and s.loupe() is None and not ui.menu_windows(s), 2,
          "nothing happening after the separator")


def test_exit_ends_the_program_and_removes_the_icon(s):
    proc = ui.start_hidden(s)
    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, "Exit")
    assert proc.wait_exit(10) == 0
    s.wait_no_tray_icon()


def test_about_box_in_english(s):
    ui.start_hidden(s)
    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, "About")
    about = ui.wait_dialog(s, "Oculane")
    def english(shot):
        ui.shows_text(shot, ui.window_rect(ui.current(s, about)), ["Oculane", "Home page", "developers"])
        ui.shows_text(shot, ui.button_text_area(ui.current(s, about)), ["OK"], line=True)
    s.wait_screen(english, "the About box's English texts", label="about")
    x, y, w, h = ui.button_text_area(ui.current(s, about))
    s.desktop.click(x + w // 2, y + h // 2)
    ui.wait_gone(s, about)


def test_russian_menu_and_about_box_read_as_cyrillic(s):
    ui.start_hidden(s, {"Language_id": 1})
    menu, _ = ui.open_menu(s)
    ui.wait_menu_text(s, menu, ["Показать лупу", "Настройки", "Помощь", "Выход"], lang="rus")
    ui.choose(s, menu, "About")
    about = ui.wait_dialog(s, "Oculane")
    def russian(shot):
        ui.shows_text(shot, ui.window_rect(ui.current(s, about)), ["Страница программы"], lang="rus+eng")
        ui.shows_text(shot, ui.button_text_area(ui.current(s, about)), ["Закрыть"], lang="rus", line=True)
    s.wait_screen(russian, "the About box's Russian texts", label="about-russian")
    # Wine's notification area may take the activation back after its menu closes, and the
    # key would go there: a press on the box, beside its button, makes it the active window
    # again, as a user whose Escape did nothing would.
    w = ui.current(s, about)
    s.desktop.click(w.x + 10, w.y + w.height - 8)
    s.desktop.key("Escape")
    ui.wait_gone(s, about)


def test_help_opens_the_help_file_beside_the_program_at_the_page_of_its_language(s):
    assert HELP_FILE.is_file(), f"{HELP_FILE} was not built"
    shutil.copy2(HELP_FILE, s.dir / "kel.chm")
    beside = harness.windows_path(s.dir / "kel.chm").lower()

    def case(c):
        language, page = c
        proc = ui.start_hidden(s, {"Language_id": language}, env=ui.HELP_TRACE)
        menu, _ = ui.open_menu(s)
        ui.choose(s, menu, "Help")
        window = ui.wait_help_window(s)
        topics = [t.lower() for t in ui.help_topics(proc)]
        assert topics == [f"{beside}::{page}"], f"the help was not opened at {beside}::{page}: {topics}"
        s.send_close()
        assert proc.wait_exit(10) == 0
        ui.wait_gone(s, window)
        s.wait_no_tray_icon()

    # Language 2 has no texts of its own: the program speaks English, and so does its help.
    s.cases([(0, "/en/index.html"), (1, "/ru/index.html"), (2, "/en/index.html")], case,
            name=lambda c: f"Language_id {c[0]}")


def test_help_opens_from_a_folder_whose_name_the_ansi_code_page_cannot_spell(s):
    # Installed under a Russian user name on a system whose ANSI code page is Western.
    folder = s.dir / "Мои программы" / "Лупа"
    folder.mkdir(parents=True)
    shutil.copy2(s.exe, folder / "Oculane.exe")
    shutil.copy2(HELP_FILE, folder / "kel.chm")
    s.write_settings({"Language_id": 1})
    shutil.move(s.settings_path, folder / "kel.ini")
    s.desktop.show_picture(s.desktop.standard_picture())
    proc = s.start_program(harness.windows_path(folder / "Oculane.exe"), "/H", env=ui.HELP_TRACE)
    s.wait_tray_icon()
    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, "Help")
    window = ui.wait_help_window(s)
    topic = harness.windows_path(folder / "kel.chm") + "::/ru/index.html"
    assert ui.help_topics(proc) == [topic], f"the help was not opened at {topic}: {ui.help_topics(proc)}"
    # Exit, with the help open, ends the program at once and takes the help window along.
    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, "Exit")
    assert proc.wait_exit(10) == 0
    ui.wait_gone(s, window)
    s.wait_no_tray_icon()


def test_menu_icons_fit_their_24_pixel_box(s):
    ui.start_hidden(s)
    menu, _ = ui.open_menu(s)
    x0 = menu.column_x
    # Off the menu: an item under the pointer is highlighted across the icon column once the
    # menu sees the pointer move, as the nudge of a failed check makes it.
    mouse_off(s, menu)

    def icons_in_their_box(shot):
        for index, label in enumerate(ui.MENU_ITEMS):
            if label:
                top, height = menu.row(index)
                drawn = [(x - x0, y - top) for x in range(x0, x0 + 40) for y in range(top, top + height)
                         if shot.pixel(x, y) != ui.GREY]
                assert drawn, f"no icon drawn for {label}"
                outside = [p for p in drawn if not (3 <= p[0] < 27 and 8 <= p[1] < 32)]
                assert not outside, f"the {label} icon reaches beyond the 24 x 24 box at (3, 8), " \
                                    f"at {outside[:4]} in its row"
    ui.wait_menu_screen(s, menu, icons_in_their_box, "every menu icon within its 24 x 24 box",
                        label="menu-icons")
    ui.choose(s, menu, None)


def test_a_click_elsewhere_closes_the_menu_and_the_next_one_opens(s):
    proc = ui.start_hidden(s)
    elsewhere = (600, 500)
    for attempt in ("first", "next"):
        menu, _ = ui.open_menu(s, click=True)
        w = menu.window
        assert not (w.x <= elsewhere[0] < w.x + w.width and w.y <= elsewhere[1] < w.y + w.height)

        def drawn(shot):
            assert shot.pixel(menu.column_x + 35, menu.top + 100) == ui.GREY
        ui.wait_menu_screen(s, menu, drawn, f"the {attempt} menu drawn")
        s.desktop.click(*elsewhere)
        poll(lambda: not ui.menus_at(s, menu), 10, f"the {attempt} menu to close")
    assert proc.running() and s.loupe() is None, "a click beside the menu chose a command"


def test_the_item_under_the_mouse_is_highlighted_and_restored_when_left(s):
    ui.start_hidden(s)
    menu, _ = ui.open_menu(s)
    highlight, edge = ui.system_colour(s, "Hilight"), ui.system_colour(s, "HilightText")
    plain = ui.system_colour(s, "Menu")
    assert highlight != edge, "the colour scheme cannot show the highlight's frame"
    x0 = menu.column_x
    top, height = menu.row(ui.MENU_ITEMS.index("Options"))
    bottom = top + height - 1

    s.desktop.mouse_move(*menu.centre("Options"))

    def highlighted(shot):
        # Above and below the text the fill runs from the left frame to the right one,
        # over the grey column too.
        right = next(x for x in range(x0 + 1, menu.window.x + menu.window.width)
                     if shot.pixel(x, top + 2) != highlight)
        assert right > x0 + 60, f"the highlight ends at x = {right - x0} of the item"
        for x in range(x0 + 1, right):
            assert shot.pixel(x, top + 1) == highlight and shot.pixel(x, bottom - 1) == highlight, \
                f"no highlight fill at x = {x - x0}"
            assert shot.pixel(x, top) == edge and shot.pixel(x, bottom) == edge, \
                f"no frame at the top or bottom edge at x = {x - x0}"
        for y in range(top, bottom + 1):
            assert shot.pixel(x0, y) == edge and shot.pixel(right, y) == edge, \
                f"no frame at the left or right edge at row {y - top}"
        assert shot.pixel(x0 + 35, top + 20) == highlight, "the grey column shows through"
        return right
    right = highlighted(ui.wait_menu_screen(s, menu, highlighted, "the highlighted Options item",
                                            label="hover"))

    s.desktop.mouse_move(*menu.centre("Help"))

    def restored(shot):
        for y in range(top, bottom + 1):
            for x in (x0, x0 + 1, x0 + 35, x0 + 39):
                assert shot.pixel(x, y) == ui.GREY, f"the column is not grey at ({x - x0}, {y - top})"
        for x in range(x0 + 40, right + 1):
            for y in (top, top + 2, bottom - 1, bottom):
                assert shot.pixel(x, y) == plain, \
                    f"({x - x0}, {y - top}) is {shot.pixel(x, y)}, not the menu colour"
        help_top, _ = menu.row(ui.MENU_ITEMS.index("Help"))
        assert shot.pixel(x0 + 35, help_top + 20) == highlight, "the next item is not highlighted"
    ui.wait_menu_screen(s, menu, restored, "the Options item back in the menu colours",
                        label="left")
    ui.choose(s, menu, None)


def test_a_press_on_the_icon_told_while_the_menu_is_open_leaves_that_menu_working(s):
    # The open menu's loop still passes on what the window is sent, the icon's notifications
    # among them: when the program could not come to the front, a press on the icon is told
    # while the menu is open. The menu stays the only one, drawn from its own items, and
    # what is chosen in it is carried out.
    assert TRAY_NOTIFY.is_file(), f"{TRAY_NOTIFY} was not built"
    proc = ui.start_hidden(s)
    menu, _ = ui.open_menu(s)
    mouse_off(s, menu)
    ui.wait_menu_screen(s, menu, drawn_as_designed(menu), "the menu drawn as designed")
    notify = s.start_program(windows_path(TRAY_NOTIFY))
    # 4: the loupe did not answer in 5 s, busy with something the notification started.
    assert notify.wait_exit(10) == 0, f"tray_notify ended with {notify.proc.returncode}"
    assert [w.rect for w in ui.menu_windows(s)] == [menu.window.rect], "another menu opened"

    # Each item drawn again under the mouse, highlighted, with its icon and its text.
    highlight, text = ui.system_colour(s, "Hilight"), ui.system_colour(s, "HilightText")
    x0 = menu.column_x
    for label in ("Show", "Options", "Help", "About", "Exit"):
        s.desktop.mouse_move(*menu.centre(label))
        top, _ = menu.row(ui.MENU_ITEMS.index(label))

        def drawn(shot):
            assert shot.pixel(x0 + 35, top + 20) == highlight, f"{label} is not highlighted"
            icon = [shot.pixel(x, y) for x in range(x0 + 3, x0 + 27) for y in range(top + 8, top + 32)]
            assert any(p not in (highlight, text) for p in icon), f"no icon drawn for {label}"
            letters = [shot.pixel(x, y) for x in range(x0 + 60, x0 + 140) for y in range(top + 8, top + 32)]
            assert text in letters, f"no text drawn for {label}"
        ui.wait_menu_screen(s, menu, drawn, f"{label} drawn highlighted", label="hover")
    at = menu.centre("Show")
    ui.choose(s, menu, "Show")
    loupe = s.wait_loupe(loupe_rect(at, (200, 200)))
    stays(lambda: proc.running() and [w.id for w in ui.menu_windows(s)] == [loupe.id], 1.5,
          "the loupe alone, no menu opening again")


def test_a_menu_that_closed_by_itself_opens_once_more_in_its_place_and_takes_the_click(s):
    # Without a window manager the notification area's own activation may reach the X
    # server after the program's; Wine then cancels the mode of the program's window, and a
    # menu just opened closes by itself, as cancel_mode makes it close here. It opens once
    # more where the user saw it, and a click on it is carried out; a second closing is the
    # last.
    assert CANCEL_MODE.is_file(), f"{CANCEL_MODE} was not built"
    for case in ("Exit in the menu opened again", "closed twice"):
        proc = ui.start_hidden(s)
        menu, _ = ui.open_menu(s)
        s.desktop.mouse_move(*menu.centre("Exit"))
        seen = {menu.window.id}
        for closing in range(2 if case == "closed twice" else 1):
            tool = s.start_program(windows_path(CANCEL_MODE))
            assert tool.wait_exit(20) == 0, f"cancel_mode: {tool.output()}"
            if closing == 0:
                again = poll(lambda: next((w for w in ui.menus_at(s, menu) if w.id not in seen),
                                          None), 10, f"[{case}] the menu opened once more in its place")
                seen.add(again.id)
        if case == "closed twice":
            stays(lambda: proc.running() and not ui.menus_at(s, menu), 2,
                  f"[{case}] the menu staying closed")
            s.send_close()
        else:
            ui.choose(s, menu, "Exit")
        assert proc.wait_exit(20) == 0, f"[{case}] the program did not end"
        s.wait_no_tray_icon()


if __name__ == "__main__":
    harness.main()

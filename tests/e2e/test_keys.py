#!/usr/bin/env python3
"""Keys: the hide letter and Esc typed into the loupe, and that the keyboard hook passes
every key on to the program that has the keyboard.

Wine 8 never sets the ALT flag of low-level key events, so ALT + the show or hide letter
cannot be driven here; that decision is covered by the unit tests."""

import harness
import ui
from harness import loupe_rect, poll, stays

RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Loupe_Zoom": 2.0}
SIZE = (200, 200)


def test_hide_letter_hides_and_show_brings_it_back_at_the_mouse(s):
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=(512, 400), size=SIZE)
    s.assert_steady(loupe)

    # Typed into the loupe (it is under the mouse pointer, which sends the keys there):
    # the show letter without ALT changes nothing, the hide letter hides it.
    s.desktop.key("m")
    stays(lambda: s.loupe() is not None and s.loupe().rect == loupe.rect, 1.0,
          "the loupe staying put after M")
    s.desktop.key("h")
    s.wait_loupe_hidden()
    assert proc.running() and s.desktop.tray_icons(), "the program ended with its loupe hidden"

    # The Show command brings it back, centred on the mouse's new place.
    menu, _ = ui.open_menu(s)
    at = menu.centre("Show")
    ui.choose(s, menu, "Show")
    s.wait_loupe(loupe_rect(at, SIZE), what=f"Show to bring the loupe to the mouse {at}")


def test_hiding_while_enlarged_and_show_bring_the_enlarged_view_back(s):
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=(512, 400), size=SIZE)
    s.assert_steady(loupe)
    s.desktop.mouse_down()
    # Typed into the loupe while the button is held, once the press has been painted:
    # each paint hides the loupe for a moment, and a key typed then goes elsewhere. The
    # press cursor comes before the paint, the enlarged view with it.
    inside = [(loupe.x + x, loupe.y + y) for y in range(64, 137, 8) for x in range(64, 137, 8)]
    s.wait_screen(ui.shows_another_picture(harness.standard_picture(), inside),
                  "the enlarged view", label="pressed")
    poll(lambda: s.desktop.cursor_hot_spot() == (15, 16), 15, "the press cursor")
    s.assert_steady(loupe)
    s.desktop.key("h")
    s.wait_loupe_hidden()
    s.desktop.mouse_up()    # over the screen: the hidden loupe does not see the release

    menu, _ = ui.open_menu(s)
    at = menu.centre("Show")
    ui.choose(s, menu, "Show")
    rect = loupe_rect(at, SIZE)
    s.assert_steady(s.wait_loupe(rect))
    # Wine gave the X focus to the menu and the loupe as they were activated: back to the
    # focus that follows the pointer, or the loupe's next hide for a paint would take the
    # activation from every window, and the wheel, which goes to the focus, with it.
    s.desktop.focus_pointer()
    # Inside the mark of the source area at zoom 2 and at the wheel's 2.5, below the tray
    # window.
    points = ui.points_below_tray(rect, range(100, 131), range(125, 136, 5))
    shown = s.wait_screen(ui.shows_another_picture(harness.standard_picture(), points),
                          "the loupe back in its enlarged view", label="enlarged")
    poll(lambda: s.desktop.cursor_hot_spot() == (15, 16), 15, "the press cursor over it")
    # The wheel zooms it as it zooms every enlarged view: one notch away, half a zoom more,
    # saved when the view ends.
    before = s.settings_path.read_bytes()
    s.desktop.tool("xdotool", "click", "4")

    everywhere = ui.points_below_tray(rect, range(4, 196, 4), range(4, 196, 4))

    def zoomed(shot):
        ui.shows_another_picture(harness.standard_picture(), points)(shot)
        same = [p for p in everywhere if shot.pixel(*p) == shown.pixel(*p)]
        assert len(same) < len(everywhere) // 2, f"{len(same)} of {len(everywhere)} as at zoom 2"
    s.wait_screen(zoomed, "the view zoomed by the wheel", label="wheeled")
    s.assert_steady(s.wait_loupe(rect))
    assert s.settings_path.read_bytes() == before, "saved before the view ended"
    # A press and release inside it bring the plain view. The press repaints the view it
    # already shows, so there is nothing to wait for before the release: both go in one
    # request to the X server, which delivers the release before the loupe can react.
    s.desktop.quick_click()
    s.wait_screen(ui.shows_the_screen(harness.standard_picture(), points),
                  "the plain view after a click", label="plain")
    poll(lambda: (s.read_settings() or {}).get("Loupe_Zoom") == "2.500000", 10,
         "Loupe_Zoom: 2.500000 in the settings file once the view ended")
    assert proc.running()

def test_escape_ends_the_program_and_removes_the_tray_icon(s):
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=(512, 400), size=SIZE)
    settings = s.settings_path.read_bytes()
    s.assert_steady(loupe)
    s.desktop.key("Escape")
    assert proc.wait_exit(10) == 0, "exit code is not 0"
    s.wait_no_tray_icon()
    assert s.loupe() is None
    assert s.settings_path.read_bytes() == settings, "the settings file was written"


def test_escape_in_another_program_leaves_the_loupe_alone(s):
    # With equal show and hide keys, any show-key request from the hook would hide the loupe.
    proc, loupe = s.start_loupe(settings=dict(RECTANGLE, ShowKey=72, HideKey=72), at=(512, 400),
                                size=SIZE)
    s.assert_steady(loupe)
    s.hotkey("Escape")
    s.assert_steady(loupe, 1.5)
    assert proc.running()


def test_keys_typed_into_another_program_still_reach_it(s):
    # The loupe in the bottom-right corner, clear of the editor that opens at the top left.
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=(874, 618), size=SIZE)
    s.assert_steady(loupe)

    text_file = s.dir / "typed.txt"
    editor, window = ui.open_in_notepad(s, text_file)
    assert window.x + window.width < loupe.x or window.y + window.height < loupe.y, \
        f"Notepad {window} overlaps the loupe {loupe}"
    inside = (window.x + window.width // 2, window.y + window.height // 2)

    def menus():
        return [w for w in s.desktop.find_windows("notepad.exe") if w.id != window.id]

    def saved(expected):
        s.desktop.key("ctrl+s")
        poll(lambda: text_file.read_bytes() == expected, 10,
             f"Notepad to save {expected!r} (the file holds {text_file.read_bytes()!r})")

    s.desktop.click(*inside)
    s.desktop.type_text("ab")
    saved(b"ab")

    # ALT + H and Esc pass the hook as well: the editor's Help menu (its letter is H)
    # opens and closes again.
    s.desktop.key("alt+h")
    poll(menus, 15, "Notepad's Help menu to open on ALT+H")
    s.desktop.key("Escape", "Escape")
    poll(lambda: not menus(), 15, "Notepad's menu to close")
    s.desktop.type_text("cd")
    saved(b"abcd")

    # The show and hide letters without ALT are ordinary text for the editor, and ALT + M
    # (no menu of the editor's) leaves its typing undisturbed.
    s.desktop.key("alt+m")
    s.desktop.type_text("mh")
    saved(b"abcdmh")
    assert editor.running() and proc.running()


if __name__ == "__main__":
    harness.main()

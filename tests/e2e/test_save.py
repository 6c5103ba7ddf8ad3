#!/usr/bin/env python3
"""Saving what the loupe shows with Ctrl + S: the Save As dialog, the PNG file it writes,
Cancel, a file that cannot be written, and a name that Windows refuses.

The dialog opens in the user's Pictures folder. In a fresh prefix Wine links that folder to
the home folder of whoever runs the tests, so each test points it at a folder of its own
first: nothing here ever writes into a real home folder."""

import datetime
import re
from pathlib import Path

import harness
import preloads
import ui
from harness import Image, compare, poll, windows_path

CENTRE = (512, 400)
SIZE = (200, 200)
# Round and blended: the corners show the screen beneath, the enlarged view lets it through.
SETTINGS = {"Loupe_Form": 1, "Length": 200, "Width": 200, "Loupe_Zoom": 2.0, "Opacity": 200,
            "AntiAlias": 0}
SUGGESTED_NAME = re.compile(r"Oculane (\d{4})-(\d\d)-(\d\d) (\d\d)\.(\d\d)\.(\d\d)\.png")


def files_in(folder):
    return sorted(p.name for p in folder.iterdir())


def new_files(s):
    """Files in the program's folder besides the program, its settings, our logs and the
    folders of the cases (see ui.case_folder)."""
    return sorted(p.name for p in s.dir.iterdir() if p.name not in ("Oculane.exe", "kel.ini")
                  and p.suffix != ".log" and not p.name.startswith("case-"))


def view_of(shot, loupe):
    return shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)


def enlarged(s, loupe):
    """A check of a screenshot: the middle of the loupe no longer shows the screen."""
    inside = [(loupe.x + x, loupe.y + y) for y in range(64, 137, 8) for x in range(64, 137, 8)]
    return ui.shows_another_picture(s.picture, inside)


def shows(loupe, view, what):
    """A check of a screenshot: the loupe shows exactly this view."""
    def check(shot):
        count, samples = compare(view_of(shot, loupe), view)
        assert not count, f"{count} pixels differ from {what}: {samples[:3]}"
    return check


def save_dialog(s):
    """Ctrl + S into the loupe (under the pointer, which sends the keys there); waits for
    the Save As dialog as wait_save_dialog does."""
    s.desktop.key("ctrl+s")
    return wait_save_dialog(s)


def wait_save_dialog(s):
    """Waits for the Save As dialog and for its name box to take the keys: the name in it
    selected, in the selection's colour. Keys typed before then may go to the loupe
    instead."""
    dialog = ui.wait_dialog(s, "Save As")
    selection = ui.system_colour(s, "Hilight")

    def name_selected(shot):
        w = ui.current(s, dialog)
        rows = range(w.y + w.height * 3 // 4, w.y + w.height)  # the name and type boxes
        columns = range(w.x, w.x + w.width, 2)
        assert any(shot.pixel(x, y) == selection for y in rows for x in columns), \
            "no selected name in the dialog"
    s.wait_screen(name_selected, "the suggested name selected in the name box",
                  rect=rect_of(s, dialog), label="dialog")
    return dialog


def rect_of(s, window):
    """Where the window stands now, as (x, y, width, height)."""
    return ui.window_rect(ui.current(s, window))


def keys_to(s, window, *keys):
    """Keys for a window of the program: the X focus follows the pointer, so it goes over
    the window's caption first."""
    w = ui.current(s, window)
    s.desktop.mouse_move(w.x + w.width // 2, w.y + 8)
    s.desktop.key(*keys)


def answer_with(s, dialog, path=None):
    """Types path (when given) over the suggested name and presses Enter."""
    if path is not None:
        keys_to(s, dialog)
        s.desktop.type_text(windows_path(path))
    keys_to(s, dialog, "Return")


def says_why(s, message, lang):
    """A check of a screenshot: the message says more than that the picture cannot be saved
    to the path: the system's reason, in whatever words this Windows has for it, as a
    paragraph of its own after an empty line. Read as OCR boxes alone, since a long path is
    cut at the message's edge: words (of three letters or more, not the button's) below a gap
    as high as a line."""
    def check(shot):
        for scale in (3, 2, 4):
            words = sorted((box for text, box in ui.read_words(shot, rect_of(s, message), lang,
                                                                scale)
                            if sum(ch.isalpha() for ch in text) >= 3), key=lambda box: box[1])
            line = max((box[3] for box in words), default=0)
            if any(below[1] - (above[1] + above[3]) >= line * 3 // 4
                   for above, below in zip(words, words[1:])):
                return True
        raise AssertionError("no paragraph after the sentence; OCR read: "
                             f"{ui.read_text(shot, rect_of(s, message), lang)!r}")
    return check


def saved_picture(path):
    """The picture in the file, once the file is there: written to a temporary name first
    and renamed, it is whole as soon as it has its name."""
    poll(path.exists, 20, f"the picture {path}")
    return Image.from_png(path.read_bytes())


def test_ctrl_s_saves_exactly_what_the_loupe_shows(s):
    # (view when Ctrl + S is pressed, where it is saved): typed into the name box as a full
    # path in a folder of the test, or the suggested name in the Pictures folder.
    cases = [("plain", "typed"), ("enlarged by Space", "suggested"),
             ("enlarged while the button is held", "typed")]

    def case(c):
        view, where = c
        root = ui.case_folder(s)
        with ui.pictures_folder(s, root) as pictures:
            proc, loupe = s.start_loupe(settings=SETTINGS, at=CENTRE, size=SIZE)
            s.assert_steady(loupe)
            plain = view_of(s.screenshot("plain"), loupe)
            if view == "enlarged by Space":
                s.desktop.key("space")
            elif view != "plain":
                s.desktop.mouse_down()
            if view != "plain":
                s.wait_screen(enlarged(s, loupe), "the enlarged view", label="enlarged")
                s.assert_steady(loupe)
            shown = view_of(s.screenshot("shown"), loupe)

            before = datetime.datetime.now().replace(microsecond=0)
            dialog = save_dialog(s)
            assert files_in(pictures) == [], "written before the dialog was answered"
            if view == "enlarged while the button is held":
                s.desktop.mouse_up()  # the dialog holds the loupe's input now
            if where == "typed":
                target = root / "saved" / "view.png"
                target.parent.mkdir()
                answer_with(s, dialog, target)
            else:
                answer_with(s, dialog)
                # Its temporary file may show first.
                target = pictures / poll(lambda: [n for n in files_in(pictures)
                                                  if n.endswith(".png")], 20,
                                         "a picture in the Pictures folder")[0]
                match = SUGGESTED_NAME.fullmatch(target.name)
                assert match, f"the file is named {target.name!r}"
                named = datetime.datetime(*map(int, match.groups()))
                assert before <= named <= datetime.datetime.now(), \
                    f"named for {named}, not for the time of Ctrl + S ({before})"
            picture = saved_picture(target)
            s.keep("saved.png", picture)
            assert (picture.width, picture.height) == SIZE, \
                f"the picture is {picture.width} x {picture.height}"
            count, samples = compare(picture, shown)
            assert not count, f"{count} pixels differ from the loupe on screen: {samples[:3]}"
            ui.wait_gone(s, dialog)
            # Nothing else was written: no temporary file, nothing in the other folder.
            assert files_in(target.parent) == [target.name], files_in(target.parent)
            if where == "typed":
                assert files_in(pictures) == [], files_in(pictures)
            assert new_files(s) == [], new_files(s)

            # The loupe goes on as it was: enlarged as Space left it; the press that the
            # dialog took over ended as a release would. It follows the pointer, which went
            # to the dialog's caption, back.
            s.desktop.mouse_move(*CENTRE)
            s.wait_loupe(loupe.rect)
            if view == "enlarged by Space":
                s.wait_screen(shows(loupe, shown, "the enlarged view"), "the enlarged view again")
                s.desktop.key("space")
            s.wait_screen(shows(loupe, plain, "the plain view"), "the plain view")
            s.assert_steady(loupe)
            assert proc.running(), "the program ended"
            s.send_close()
            assert proc.wait_exit(10) == 0
            s.wait_no_tray_icon()

    s.cases(cases, case, name=lambda c: f"{c[0]}, {c[1]}")


def test_ctrl_s_after_a_move_whose_hide_comes_late_saves_the_loupe_once_it_stands_there(s):
    # Each hide comes 700 ms late, past the time the picture waits for the move's paint:
    # until then the window system shows the loupe's old picture, moved with it.
    rectangle = dict(SETTINGS, Loupe_Form=0, Opacity=255)
    root = ui.case_folder(s)
    with ui.pictures_folder(s, root):
        proc, loupe = s.start_loupe(settings=rectangle, at=CENTRE, size=SIZE,
                                    env=preloads.late_hides(s, 700))
        s.wait_screen(ui.check_plain_at(s, loupe, 2.0), "the plain view")
        s.assert_steady(loupe)
        s.desktop.tool("xdotool", "key", "--delay", "0", "shift+Right", "ctrl+s")
        dialog = wait_save_dialog(s)
        target = root / "view.png"
        answer_with(s, dialog, target)
        picture = saved_picture(target)
        s.keep("saved.png", picture)
        moved = harness.Window(0, "", "", *harness.loupe_rect((CENTRE[0] + 10, CENTRE[1]), SIZE))
        count, samples = compare(picture, ui.plain_at(s, moved, 2.0))
        assert not count, f"{count} pixels differ from the view at the new place: {samples[:3]}"
        ui.wait_gone(s, dialog)
        assert proc.running(), "the program ended"
        s.send_close()
        assert proc.wait_exit(10) == 0


def test_cancel_writes_nothing(s):
    with ui.pictures_folder(s, ui.case_folder(s)) as pictures:
        proc, loupe = s.start_loupe(settings=SETTINGS, at=CENTRE, size=SIZE)
        s.assert_steady(loupe)
        plain = view_of(s.screenshot("plain"), loupe)
        dialog = save_dialog(s)
        keys_to(s, dialog, "Escape")
        ui.wait_gone(s, dialog)
        s.desktop.mouse_move(*CENTRE)  # the loupe follows it back from the dialog's caption
        s.wait_loupe(loupe.rect)
        # A second Ctrl + S opens the dialog again: the first has returned, and anything it
        # would have written is written by now.
        s.wait_screen(shows(loupe, plain, "the plain view"), "the loupe back in its plain view")
        dialog = save_dialog(s)
        assert files_in(pictures) == [] and new_files(s) == [], \
            f"written after Cancel: {files_in(pictures)}, {new_files(s)}"
        keys_to(s, dialog, "Escape")
        ui.wait_gone(s, dialog)
        s.desktop.mouse_move(*CENTRE)
        s.wait_loupe(loupe.rect)
        s.wait_screen(shows(loupe, plain, "the plain view"), "the loupe back in its plain view")
        s.assert_steady(loupe)
        assert files_in(pictures) == [] and new_files(s) == [], \
            f"written after Cancel: {files_in(pictures)}, {new_files(s)}"
        assert proc.running(), "the program ended"
        s.send_close()
        assert proc.wait_exit(10) == 0


def test_a_picture_that_cannot_be_written_is_reported_and_leaves_no_file(s):
    # (language, what cannot be written, how, the message's words and the OCR language for
    # them). The read-only folder takes no temporary file; beside the file that cannot be
    # replaced the temporary file is written, and must go again.
    cases = [
        (0, "folder", "read-only folder", ["Cannot save the picture to", "locked-folder"], "eng"),
        (1, "file", "immutable", ["сохранить изображение"], "rus"),
    ]
    root = ui.case_folder(s)
    with ui.pictures_folder(s, root):
        for language, what, how, phrases, lang in cases:
            folder = root / f"locked-{what}"
            folder.mkdir()
            target = folder / "view.png"
            if what == "file":
                target.write_bytes(b"an earlier picture")
            before = {p.name: p.read_bytes() for p in folder.iterdir()}
            proc, loupe = s.start_loupe(settings=dict(SETTINGS, Language_id=language),
                                        at=CENTRE, size=SIZE)
            s.assert_steady(loupe)
            plain = view_of(s.screenshot("plain"), loupe)
            with ui.unwritable(folder if what == "folder" else target, how):
                dialog = save_dialog(s)
                type_name = "PNG picture" if language == 0 else "Изображение"
                s.wait_screen(lambda shot: ui.shows_text(shot, rect_of(s, dialog), [type_name],
                                                         lang=lang),
                              f"the file type {type_name!r}", label="dialog")
                answer_with(s, dialog, target)
                if what == "file":
                    # The dialog asks before it names a file that is there already, in a
                    # message box whose caption Wine 8 makes "Error".
                    prompt = poll(lambda: next((w for w in s.desktop.find_windows("oculane.exe")
                                                if w.name not in (None, "Default IME")
                                                and w.id != dialog.id), None),
                                  10, "the question whether to replace the file")
                    keys_to(s, prompt, "y")
                    ui.wait_gone(s, prompt)
                message = ui.wait_dialog(s, "Oculane")
                s.wait_screen(lambda shot: ui.shows_text(shot, rect_of(s, message), phrases,
                                                         lang=lang),
                              "the message's text", label="message")
                s.wait_screen(says_why(s, message, "eng" if lang == "eng" else f"{lang}+eng"),
                              "the reason in the message", label="message")
                keys_to(s, message, "Return")
                ui.wait_gone(s, message)
                ui.wait_gone(s, dialog)
                after = {p.name: p.read_bytes() for p in folder.iterdir()}
                assert after == before, f"{folder.name} held {list(before)}, now {list(after)}"
            # The loupe follows the pointer, which went to the windows' captions.
            s.desktop.mouse_move(*CENTRE)
            s.wait_loupe(loupe.rect)
            s.wait_screen(shows(loupe, plain, "the plain view"), "the loupe uncovered again")
            s.assert_steady(loupe)
            assert proc.running(), "the program ended"
            s.send_close()
            assert proc.wait_exit(10) == 0
            s.wait_no_tray_icon()


def test_a_name_windows_refuses_brings_the_dialog_back_with_it(s):
    # Paths the dialog lets through and the file system refuses: a file where a folder should
    # be, and a name longer than its 255 characters (in C:\, so that the path stays within
    # MAX_PATH, past which Wine's dialog fails). After the message, the dialog comes back with
    # that path: Enter there tries it again, where the suggested name would be written.
    long_name = "n" * 252 + ".png"
    cases = [
        # (name, the path typed and the folder where nothing may be written, whether the
        # message can be read: Wine does not break a long name into lines, and the message
        # grows wider than the screen)
        ("a file where a folder should be",
         lambda root: (windows_path(root / "notes.txt" / "view.png"), root), True),
        ("a name too long for the file system",
         lambda root: ("C:\\" + long_name, Path(s.prefix.path) / "drive_c"), False),
    ]

    def case(c):
        _, where, readable = c
        root = ui.case_folder(s)
        (root / "notes.txt").write_bytes(b"notes")
        with ui.pictures_folder(s, root) as pictures:
            typed, folder = where(root)
            before = files_in(folder)
            proc, loupe = s.start_loupe(settings=SETTINGS, at=CENTRE, size=SIZE)
            s.assert_steady(loupe)
            plain = view_of(s.screenshot("plain"), loupe)
            dialog = save_dialog(s)
            keys_to(s, dialog)
            s.desktop.type_text(typed)
            keys_to(s, dialog, "Return")
            for again in (True, False):
                ui.wait_gone(s, dialog)
                message = ui.wait_dialog(s, "Oculane")
                if readable:
                    s.wait_screen(lambda shot: ui.shows_text(shot, rect_of(s, message),
                                                             ["Cannot save the picture to"]),
                                  "the message's text", label="message")
                keys_to(s, message, "Return")
                ui.wait_gone(s, message)
                dialog = wait_save_dialog(s)
                if again:
                    keys_to(s, dialog, "Return")
            keys_to(s, dialog, "Escape")
            ui.wait_gone(s, dialog)
            assert files_in(pictures) == [] and files_in(folder) == before \
                and new_files(s) == [], \
                f"written: {files_in(pictures)}, {files_in(folder)}, {new_files(s)}"
            s.desktop.mouse_move(*CENTRE)
            s.wait_loupe(loupe.rect)
            s.wait_screen(shows(loupe, plain, "the plain view"), "the loupe uncovered again")
            assert proc.running(), "the program ended"
            s.send_close()
            assert proc.wait_exit(10) == 0
            s.wait_no_tray_icon()

    s.cases(cases, case, name=lambda c: c[0])


if __name__ == "__main__":
    harness.main()

#!/usr/bin/env python3
"""The global hot keys' hook while the loupe's window thread is busy (a long save, a dialog):
Windows calls the hook for every key of the desktop, so a hook that waited for that thread
would hold up every key typed into any other program meanwhile.

Under Wine a hook whose thread does not answer holds each key event for up to its timeout
(about 2 s), so ten letters typed into another program while the loupe's thread is busy
would take many seconds to arrive; with the hook on a thread of its own they come at once.
Afterwards keys still come at once, and the loupe still answers and paints."""

import os
import time
from pathlib import Path

import harness
import ui
from harness import loupe_rect, poll, windows_path
from ui import check_plain_at

BUSY_LOUPE = Path(os.environ.get(
    "OCULANE_BUSY_LOUPE", harness.REPO / "build" / "win64" / "tests" / "e2e" / "busy_loupe.exe"))
ZOOM = 2.0
RECTANGLE = {"Loupe_Form": 0, "Length": 200, "Width": 200, "Opacity": 255, "AntiAlias": 0,
             "Loupe_Zoom": ZOOM}
SIZE = (200, 200)
# Ten letters with Ctrl + S after them are 24 key events, presses and releases: a hook that
# holds each for its timeout takes far longer than this (48 s), one that answers at once far
# less (half a second).
TYPING_DEADLINE = 8.0


def test_keys_reach_another_program_at_once_while_the_loupe_is_busy(s):
    assert BUSY_LOUPE.is_file(), f"{BUSY_LOUPE} was not built"
    # The loupe in the bottom-right corner, clear of the editor that opens at the top left.
    proc, loupe = s.start_loupe(settings=RECTANGLE, at=(874, 618), size=SIZE)
    s.assert_steady(loupe)

    text_file = s.dir / "typed.txt"
    editor, window = ui.open_in_notepad(s, text_file)
    s.desktop.click(window.x + window.width // 2, window.y + window.height // 2)

    def typed_in_time(text, expected, when):
        def saved():
            held = text_file.read_bytes()
            assert held == expected, f"the file holds {held!r}"
            return True
        started = time.monotonic()
        s.desktop.type_text(text)
        s.desktop.key("ctrl+s")
        poll(saved, TYPING_DEADLINE, f"{text!r} and Ctrl + S typed into Notepad {when} to arrive")
        print(f"  {text!r} {when}: {time.monotonic() - started:.1f} s", flush=True)

    ready, release = s.dir / "busy", s.dir / "release"
    busy = s.start_program(windows_path(BUSY_LOUPE), windows_path(ready), windows_path(release))
    poll(lambda: ready.exists() or not busy.running(), 20, "the loupe's thread to be held up")
    assert ready.exists(), f"busy_loupe ended with {busy.proc.returncode}: {busy.output()}"
    try:
        typed_in_time("abcdefghij", b"abcdefghij", "while the loupe is busy")
    finally:
        release.touch()
    assert busy.wait_exit(20) == 0, f"busy_loupe: {busy.output()}"

    typed_in_time("klmnopqrst", b"abcdefghijklmnopqrst", "after the loupe's thread went on")
    assert editor.running() and proc.running()

    # The loupe goes on too: a second start brings it to the mouse, where it paints its view.
    at = (400, 660)
    s.move_pointer_for_wine(*at)
    assert s.start().wait_exit(10) == 0, "the second start ended with another exit code"
    moved = s.wait_loupe(loupe_rect(at, SIZE), timeout=10, what="a second start to move the loupe")
    s.wait_screen(check_plain_at(s, moved, ZOOM), "the loupe's view at its new place")
    assert proc.running()


if __name__ == "__main__":
    harness.main()

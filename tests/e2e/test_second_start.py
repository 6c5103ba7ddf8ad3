#!/usr/bin/env python3
"""A second start while the program runs (a shortcut used after autostart ran it): the
running program shows its loupe at the mouse, and the second one ends at once, with exit
code 0, one tray icon and one loupe left."""

import time

import harness
import ui
from harness import loupe_rect, stays

SIZE = (200, 200)


def start_again(s, *args):
    """Starts the program once more; it must be gone within 5 s, with exit code 0."""
    started = time.monotonic()
    second = s.start(*args)
    assert second.wait_exit(5) == 0, "the second start ended with another exit code"
    return time.monotonic() - started


def one_program(s, proc):
    return proc.running() and len(s.desktop.tray_icons()) == 1


def test_a_second_start_shows_the_running_loupe_at_the_mouse(s):
    proc = ui.start_hidden(s)
    for at in [(300, 300), (700, 500)]:
        s.desktop.mouse_move(*at)
        start_again(s)
        s.wait_loupe(loupe_rect(at, SIZE), timeout=5, what=f"the loupe at the mouse {at}")
        stays(lambda: one_program(s, proc), 1.5, "one program with one tray icon")


def test_a_second_start_with_the_hide_switch_asks_nothing(s):
    proc = ui.start_hidden(s)
    s.desktop.mouse_move(400, 300)
    start_again(s, "/H")
    stays(lambda: one_program(s, proc) and s.loupe() is None, 2, "the loupe staying hidden")


if __name__ == "__main__":
    harness.main()

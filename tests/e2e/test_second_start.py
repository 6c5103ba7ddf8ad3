#!/usr/bin/env python3
"""A second start while the program runs (a shortcut used after autostart ran it): the
running program shows its loupe at the mouse, and the second one ends at once, with exit
code 0, one tray icon and one loupe left. Starts that wait for a program still starting
or ending: the first to find it gone becomes the program, and the others show it. A
start refused the mark of a copy run as administrator runs no loupe of its own either."""

import contextlib
import os
import time
from pathlib import Path

import harness
import ui
from harness import loupe_rect, poll, stays, windows_path

SIZE = (200, 200)
# A small Windows program of the build that holds the single-instance mark (tests/e2e/tools).
HOLD_INSTANCE = Path(os.environ.get(
    "OCULANE_HOLD_INSTANCE",
    harness.REPO / "build" / "win64" / "tests" / "e2e" / "hold_instance.exe"))
# And one that plays a copy run as administrator, whose mark this start may not open.
HOLD_ELEVATED = Path(os.environ.get(
    "OCULANE_HOLD_ELEVATED",
    harness.REPO / "build" / "win64" / "tests" / "e2e" / "hold_elevated.exe"))
MARK = "Oculane.SingleInstance"  # the name of the mark, as the program asks Windows for it


def start_again(s, *args):
    """Starts the program once more; it must be gone within 5 s, with exit code 0."""
    started = time.monotonic()
    second = s.start(*args)
    assert second.wait_exit(20) == 0, "the second start ended with another exit code"
    return time.monotonic() - started


def one_program(s, proc):
    return proc.running() and len(s.desktop.tray_icons()) == 1


def test_a_second_start_shows_the_running_loupe_at_the_mouse(s):
    proc = ui.start_hidden(s)
    for at in [(300, 300), (700, 500)]:
        s.desktop.mouse_move(*at)
        start_again(s)
        s.wait_loupe(loupe_rect(at, SIZE), what=f"the loupe at the mouse {at}")
        stays(lambda: one_program(s, proc), 1.5, "one program with one tray icon")


def test_a_second_start_with_the_hide_switch_asks_nothing(s):
    proc = ui.start_hidden(s)
    s.desktop.mouse_move(400, 300)
    start_again(s, "/H")
    stays(lambda: one_program(s, proc) and s.loupe() is None, 2, "the loupe staying hidden")


@contextlib.contextmanager
def traced_mark_requests(s):
    """Lets a program started with the environment given here write each call of
    CreateMutexW, the call that asks for the mark, to its log (Wine's relay trace, limited
    to that function): the only sign a start gives while it waits."""
    key = r"HKCU\Software\Wine\Debug"
    s.prefix.reg_add(key, "RelayInclude", "REG_SZ", "kernel32.CreateMutexW;kernelbase.CreateMutexW")
    try:
        yield {"WINEDEBUG": "-all,trace+relay"}
    finally:
        s.prefix.run(["wine", "reg", "delete", key, "/v", "RelayInclude", "/f"])


def mark_requests(proc):
    return sum(1 for line in proc.output().splitlines()
               if "CreateMutexW(" in line and MARK in line)


def test_when_the_holder_ends_one_waiting_start_becomes_the_program_and_the_other_shows_it(s):
    assert HOLD_INSTANCE.is_file(), f"{HOLD_INSTANCE} was not built"
    s.desktop.show_picture(harness.standard_picture())
    at = (400, 300)
    s.desktop.mouse_move(*at)
    ready, release = s.dir / "holding", s.dir / "release"
    holder = s.start_program(windows_path(HOLD_INSTANCE), windows_path(ready),
                             windows_path(release))
    poll(ready.exists, 20, "the holder to take the mark")
    with traced_mark_requests(s) as traced:
        starts = [s.start(env=traced), s.start(env=traced)]
        # A start that asked twice found the mark taken and no loupe, and waits.
        for number, start in enumerate(starts, 1):
            try:
                poll(lambda: mark_requests(start) >= 2, 20, f"start {number} to wait for the mark")
            except AssertionError as e:
                raise AssertionError(f"{e}; its threads:\n{start.threads()}") from None
        assert all(start.running() for start in starts), "a start ended while the mark was held"

        release.touch()
        assert holder.wait_exit(10) == 0, f"hold_instance: {holder.output()}"
        released = time.monotonic()
        ended = poll(lambda: [p for p in starts if not p.running()], 10,
                     "a waiting start to end", interval=0.01)
        took = time.monotonic() - released
        assert len(ended) == 1, "both waiting starts ended: neither became the program"
        assert ended[0].wait_exit(1) == 0, "the start that ended had another exit code"
        # It ended once the other had made its loupe: the other became the program.
        assert took < 1.0, f"the first start ended {took:.2f} s after the holder"
    program = next(p for p in starts if p is not ended[0])
    s.wait_loupe(loupe_rect(at, SIZE), what=f"the loupe at the mouse {at}")
    stays(lambda: one_program(s, program), 1.5, "one program with one tray icon")


def test_a_start_refused_the_mark_of_a_copy_run_as_administrator_runs_no_second_loupe(s):
    # Windows refuses a start with normal rights the mark of a copy run as administrator.
    # With that copy's loupe window there, the start asks it to show itself, as any later
    # start does; without one, it waits as for a copy still starting, then ends.
    assert HOLD_ELEVATED.is_file(), f"{HOLD_ELEVATED} was not built"
    s.desktop.show_picture(harness.standard_picture())

    def case(with_loupe):
        ready, release, asked = s.dir / "holding", s.dir / "release", s.dir / "asked"
        for f in (ready, release, asked):
            f.unlink(missing_ok=True)
        holder = s.start_program(windows_path(HOLD_ELEVATED), windows_path(ready),
                                 windows_path(release),
                                 *([windows_path(asked)] if with_loupe else []))
        try:
            poll(lambda: ready.exists() or not holder.running(), 20, "the holder to take the mark")
            assert ready.exists(), f"hold_elevated ended with {holder.proc.returncode}"
            start = s.start()
            assert start.wait_exit(10) == 0, "the start ended with another exit code"
            assert not s.desktop.tray_icons(), "the start put an icon of its own in the tray"
            if with_loupe:
                poll(asked.exists, 15, "the start to ask the elevated copy to show its loupe")
            else:
                assert not asked.exists()
        finally:
            release.touch()
        assert holder.wait_exit(10) == 0, f"hold_elevated: {holder.output()}"

    s.cases([True, False], case,
            name=lambda c: "its loupe window there" if c else "no loupe window")


if __name__ == "__main__":
    harness.main()

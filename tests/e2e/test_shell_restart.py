#!/usr/bin/env python3
"""The shell restarting: the notification area comes back empty, announces itself with the
registered "TaskbarCreated" message, and the loupe adds its icon again, menu and all."""

import os
from pathlib import Path

import harness
import ui
from harness import windows_path

# A small Windows program of the build that plays the shell (tests/e2e/tools).
TOOL = Path(os.environ.get("OCULANE_SHELL_RESTART",
                           harness.REPO / "build" / "win64" / "tests" / "e2e" / "shell_restart.exe"))


def shell(s, action):
    tool = s.start_program(windows_path(TOOL), action)
    assert tool.wait_exit(20) == 0, f"shell_restart {action} failed: {tool.output()}"


def test_the_icon_comes_back_with_its_menu_after_the_shell_restarts(s):
    assert TOOL.is_file(), f"{TOOL} was not built"
    proc = ui.start_hidden(s)
    icon = s.wait_tray_icon()
    picture = s.screenshot("before").crop(*icon)

    shell(s, "remove")
    s.wait_no_tray_icon()
    shell(s, "announce")
    again = s.wait_tray_icon()
    assert len(s.desktop.tray_icons()) == 1, f"more than one icon: {s.desktop.tray_icons()}"
    assert again[2:] == icon[2:] and s.screenshot("after").crop(*again).data == picture.data, \
        "the icon came back with another picture"

    # Its menu works as before: a right-button press opens it, Exit ends the program.
    menu, _ = ui.open_menu(s)
    ui.choose(s, menu, "Exit")
    assert proc.wait_exit(10) == 0
    s.wait_no_tray_icon()


if __name__ == "__main__":
    harness.main()

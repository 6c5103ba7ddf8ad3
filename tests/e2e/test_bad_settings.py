#!/usr/bin/env python3
"""A hand-edited settings file with values the options dialog never writes leaves a
running program that still answers: no crash, no hang, and a clean end."""

import random

import harness
import ui
from harness import loupe_rect, stays

CENTRE = (512, 400)


def settings_text(**values):
    merged = dict(harness.SETTINGS_DEFAULTS, **values)
    return "".join(f"{k}: {v}\r\n" for k, v in merged.items())


def binary_bytes():
    rng = random.Random(20240611)  # the same bytes every run
    return bytes(rng.randrange(256) for _ in range(600))


# (name, file contents, the loupe's size when it is a usable window, "screen" when it covers
# the whole screen, else None)
CASES = [
    ("zero sizes", settings_text(Length=0, Width=0), None),
    ("negative sizes", settings_text(Length=-200, Width=-50), None),
    ("one pixel", settings_text(Length=1, Width=1), None),
    ("largest sizes", settings_text(Length=32767, Width=32767), "screen"),
    ("sizes beyond 16 bits", settings_text(Length=70000, Width=-70000), None),
    ("unknown shape and smoothing", settings_text(Loupe_Form=7, AntiAlias=9, Opacity=9999),
     (200, 200)),
    ("zoom out of range", settings_text(Loupe_Zoom="-3.5", Language_id=5), (200, 200)),
    ("garbage text", "Length: abc\r\nWidth: \r\n::: %s %d %n\r\nLoupe_Zoom: 1e999\r\n"
                     "\r\nzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\r\n", None),
    ("binary bytes", binary_bytes(), None),
    ("one very long word", "Length: " + "9" * 5000 + "\r\n" + "x" * 300, None),
]


def test_bad_settings_leave_a_usable_program(s):
    def case(c):
        name, contents, size = c
        s.desktop.show_picture(harness.standard_picture())
        s.write_settings(contents)
        written = s.settings_path.read_bytes()
        s.desktop.mouse_move(*CENTRE)
        proc = s.start()
        if size == "screen":
            # The loupe stands over the whole screen, the tray icon too.
            harness.poll(lambda: any(w.x <= 0 and w.y <= 0 and w.x + w.width >= harness.SCREEN_SIZE[0]
                                     and w.y + w.height >= harness.SCREEN_SIZE[1]
                                     for w in s.desktop.find_windows("oculane.exe")),
                         20, "the loupe over the whole screen")
        else:
            s.wait_tray_icon()
        stays(proc.running, 1.5, "the program running after its start")

        if size == "screen":
            # The loupe covers everything, the tray icon too. It still handles messages: the
            # Exit command's close request ends it.
            s.send_close()
        else:
            # The Show command rebuilds every surface at the settings' sizes.
            menu, _ = ui.open_menu(s)
            shown_at = menu.centre("Show")
            ui.choose(s, menu, "Show")
            if size:
                s.wait_loupe(loupe_rect(shown_at, size), what="Show to bring the loupe to the mouse")
                # Both views paint without harm.
                s.desktop.mouse_down()
                stays(proc.running, 1.0, "the program running with the button held")
                s.desktop.mouse_up()
            stays(proc.running, 1.0, "the program running after Show")
            # It still handles messages: the Exit command's close request ends it.
            s.send_close()
        assert proc.wait_exit(15) == 0, "exit code is not 0"
        s.wait_no_tray_icon()
        assert "Unhandled" not in proc.output(), proc.output()[-1000:]
        assert s.settings_path.read_bytes() == written, "the settings file was written"

    s.cases(CASES, case, name=lambda c: c[0])


if __name__ == "__main__":
    harness.main()

"""The program's tray menu and dialogs as a user sees them: where things are on screen,
and what text they show (read back with OCR, so that a wrong code page shows as a failure
even when the window text is right)."""

import contextlib
import os
import re
import subprocess
import tempfile
import time
from pathlib import Path

import harness
import views
from harness import compare, poll, stays
from views import LABEL_ZONE, in_rect, with_text_cell

GREY = (155, 155, 155)       # the menu's icon column and separator line
TEXT_ROW = 40                # a text item: max(text height, 24) + 16
SEPARATOR_ROW = 16
MENU_ITEMS = ["Show", "Options", "Help", "About", None, "Exit"]  # None: the separator


# ---------------------------------------------------------------------------------------
# Reading text


def read_words(shot, rect, lang="eng", scale=3, line=False):
    """The words OCR reads in rect = (x, y, w, h) of a screenshot, each with its box in
    screen coordinates: [(text, (x, y, w, h))]."""
    x0, y0, w, h = rect
    crop = shot.crop(x0, y0, w, h)
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "text.png")
        big = os.path.join(tmp, "big.png")
        crop.save_png(png)
        subprocess.run(["convert", png, "-resize", f"{scale * 100}%",
                        "-colorspace", "gray", big], check=True, stdin=subprocess.DEVNULL)
        mode = ["--psm", "8"] if line else []  # a single word, such as a button's text
        tsv = subprocess.run(["tesseract", big, "-", "-l", lang, *mode, "tsv"], check=True,
                             capture_output=True, stdin=subprocess.DEVNULL).stdout.decode()
    words = []
    for line in tsv.splitlines()[1:]:
        cols = line.split("\t")
        if len(cols) == 12 and cols[11].strip():
            left, top, width, height = (int(c) // scale for c in cols[6:10])
            words.append((cols[11].strip(), (x0 + left, y0 + top, width, height)))
    return words


def read_text(shot, rect, lang="eng", line=False, scale=3):
    return " ".join(w for w, _ in read_words(shot, rect, lang, scale, line))


def plain_text(text):
    """Text as the OCR checks compare it: lower case, words and percent signs only."""
    return re.sub(r"[^\w%]+", " ", text.lower()).strip()



def shows_text(shot, rect, expected, lang="eng", line=False):
    """True when every expected phrase is read in rect; raises with what was read. OCR
    reads the same pixels the same way each time, and now and then misreads a word (a path
    with random letters beside it, say): a phrase missed at one enlargement is looked for at
    two others before the check fails."""
    readings = []
    missing = list(expected)
    for scale in (3, 2, 4):
        readings.append(plain_text(read_text(shot, rect, lang, line, scale)))
        missing = [e for e in missing if plain_text(e) not in readings[-1]]
        if not missing:
            return True
    raise AssertionError(f"{missing} not shown; OCR read: {readings[0]!r}")


def find_word(shot, rect, word, lang="eng"):
    """The centre of the first OCR word equal to word (case-insensitive), or None."""
    for text, (x, y, w, h) in read_words(shot, rect, lang):
        if plain_text(text) == plain_text(word):
            return (x + w // 2, y + h // 2)
    return None


# ---------------------------------------------------------------------------------------
# The tray menu


def start_hidden(s, settings=None, env=None):
    """The program with only its tray icon (started with /H), over the test picture."""
    s.desktop.show_picture(s.desktop.standard_picture())
    if settings is not None:
        s.write_settings(settings)
    proc = s.start("/H", env=env)
    try:
        s.wait_tray_icon()
    except AssertionError as e:
        raise AssertionError(f"{e}; {proc.state()}") from None
    wait_hidden_start(s)
    return proc


def wait_hidden_start(s):
    """Waits, once the tray icon is there, until a hidden start's loupe has stayed hidden
    for a second. The icon comes before the loupe's first paint, at whose end a hidden start
    hides the loupe: on a busy machine the loupe may still be seen for that moment, once,
    just after the icon. Then it stays hidden."""
    start = time.monotonic()
    seen, hid = None, None  # when the loupe was last seen, and when it was then seen hidden
    while True:
        now = time.monotonic()
        if s.loupe() is not None:
            assert hid is None, "the loupe showed again after it hid"
            assert now - start < 5, "the loupe stays shown in a hidden start"
            seen = now
        else:
            if seen is not None and hid is None:
                hid = now
            if now - (hid or start) >= 1:
                break
        time.sleep(0.05)


class Menu:
    """An open tray menu: its window and the rows of its items on screen."""

    def __init__(self, window, column_x, top):
        self.window, self.column_x, self.top = window, column_x, top

    def row(self, index):
        """(top, height) of item `index` in menu order."""
        y = self.top
        for i, label in enumerate(MENU_ITEMS):
            height = SEPARATOR_ROW if label is None else TEXT_ROW
            if i == index:
                return y, height
            y += height
        raise IndexError(index)

    def centre(self, label):
        top, height = self.row(MENU_ITEMS.index(label))
        return (self.column_x + 80, top + height // 2)

    @property
    def text_rect(self):
        """The items' texts, right of the icon column."""
        w = self.window
        left = self.column_x + 45
        return (left, self.top, w.x + w.width - left, 5 * TEXT_ROW + SEPARATOR_ROW)


def menu_windows(s):
    """Oculane's visible windows that are not the loupe: a menu or a dialog."""
    return [w for w in s.desktop.find_windows("oculane.exe") if w.name not in ("Default IME",)]


# Where the last right-button press on the icon went, in turn: see open_menu.
_press_side = [1]


def open_menu(s, known=(), click=False):
    """Presses the right button on the tray icon and waits for the menu; returns a Menu
    with the icon column found on screen. With click, the button is released at once, as
    in a quick click, rather than once the menu is there.

    A press within the double-click time of the last one and a few pixels of it is a double
    click, which opens nothing: the presses go 2 pixels left and right of the icon's centre
    in turn, as far apart as the double-click rectangle (4 x 4) is wide. On Wine here the
    notification area's own activation may reach the X server after the program's, and the
    menu then closes at once; the program opens it once more, and should that one close too,
    a second press opens it, as a user would press again."""
    before = {w.id for w in s.desktop.find_windows("oculane.exe")} | set(known)
    for attempt in ("the right-button press", "a second right-button press"):
        icon = s.wait_tray_icon()
        _press_side[0] = -_press_side[0]
        x, y = icon[0] + icon[2] // 2 + 2 * _press_side[0], icon[1] + icon[3] // 2
        s.desktop.mouse_move(x, y)
        if click:
            s.desktop.quick_click(3)
        else:
            s.desktop.mouse_down(3)
        try:
            window = poll(lambda: next((w for w in s.desktop.find_windows("oculane.exe")
                                        if w.id not in before and w.height > 150), None),
                          10, f"the tray menu to open on {attempt} at {(x, y)} "
                              f"(tray {s.desktop.tray_window()}, icons {s.desktop.tray_icons()})")
            break
        except AssertionError:
            if attempt != "the right-button press":
                raise
        finally:
            if not click:
                s.desktop.mouse_up(3)
    shot = s.screenshot("menu")
    # The grey column: the first grey pixel along the menu's middle row.
    middle = window.y + window.height // 2
    column_x = next((x for x in range(window.x, window.x + window.width)
                     if shot.pixel(x, middle) == GREY), None)
    assert column_x is not None, "no grey icon column in the menu"
    # The items start inside the menu's frame, as wide at the top as at the left. (Not
    # from the screenshot: Wine's tray window, at the top left too, may be drawn over it.)
    top = window.y + (column_x - window.x)
    menu = Menu(window, column_x, top)
    menu.pressed_at = (x, y)
    return menu, shot


def menus_at(s, menu):
    """The program's windows standing where the menu stands, as large: the menu itself, or
    the one opened again in its place after it closed by itself."""
    return [w for w in s.desktop.find_windows("oculane.exe") if w.rect == menu.window.rect]


def raise_menu(s, menu):
    """Raises the menu's X window over Wine's tray window, as a window manager would keep a
    menu on top. At the top left too, the tray window can be raised over the menu after it
    opens, and under Xvfb nothing lifts the menu again: on Windows menus stand above the
    taskbar."""
    for w in menus_at(s, menu):
        s.desktop.tool("xdotool", "windowraise", w.id)


def wait_menu_screen(s, menu, check, what, label="menu"):
    """Session.wait_screen for a check of the open menu: where a screenshot fails it, the
    menu is raised before the next one, in case the tray window stands over it, and the
    pointer nudged a pixel and back, so that the menu sees it where it stands."""
    def check_or_raise(shot):
        try:
            return check(shot)
        except AssertionError:
            raise_menu(s, menu)
            x, y = s.desktop.mouse_position()
            s.desktop.mouse_move(x + 1, y)
            s.desktop.mouse_move(x, y)
            raise
    return s.wait_screen(check_or_raise, what, label=label)


def wait_menu_text(s, menu, words, lang="eng"):
    """Waits until the open menu reads these words: the one screenshot open_menu took may
    show it not yet wholly drawn."""
    wait_menu_screen(s, menu, lambda shot: shows_text(shot, menu.text_rect, words, lang=lang),
                     f"the menu's {words}", label="menu-text")


def choose(s, menu, label):
    """Clicks an item and waits for the menu to close: no menu left in its place, neither
    this one nor one opened again there, which the click must have reached as well. The
    click waits until the item is what the pointer is over: Wine's tray window, at the top
    left too, can stand over the menu's first items for a while after it opens."""
    at = menu.centre(label)
    s.desktop.mouse_move(*at)

    def uncovered():
        return s.desktop.window_under_pointer() in {int(w.id, 16) for w in menus_at(s, menu)}
    what = f"the menu's item {label or 'the separator'} at {at} uncovered"
    try:
        poll(uncovered, 3, what)
    except AssertionError:
        raise_menu(s, menu)
        poll(uncovered, 15, f"{what} after raising it (tray {s.desktop.tray_window()})")
    s.desktop.click(*at)
    poll(lambda: not menus_at(s, menu), 10,
         f"the menu to close after choosing {label or 'the separator'}")


def system_colour(s, name):
    """A colour of the prefix's scheme (HKCU\\Control Panel\\Colors), such as "Hilight"."""
    value = s.prefix.reg_query(r"HKCU\Control Panel\Colors", name)
    assert value, f"no system colour {name}"
    return tuple(int(c) for c in value.split())


# ---------------------------------------------------------------------------------------
# A loupe shown by the menu's Show, at the tray's corner


def points_below_tray(rect, columns, rows):
    """Screen points of a loupe at rect = (x, y, w, h), given in window coordinates, that
    lie on the screen and below the tray window, which may be drawn over the loupe."""
    x0, y0 = rect[0], rect[1]
    points = [(x0 + x, y0 + y) for y in rows for x in columns if x0 + x >= 0 and y0 + y >= 50]
    assert points, f"no part of the loupe {rect} lies below the tray window"
    return points


def shows_the_screen(picture, points):
    """A check of a screenshot: the plain view leaves these points as the screen is."""
    def check(shot):
        changed = [p for p in points if shot.pixel(*p) != picture.pixel(*p)]
        assert not changed, f"the view differs from the screen at {changed[:4]}"
    return check


def shows_another_picture(picture, points):
    """A check of a screenshot: the enlarged view changes every one of these points."""
    def check(shot):
        same = [p for p in points if shot.pixel(*p) == picture.pixel(*p)]
        assert not same, f"{len(same)} of {len(points)} points still show the screen, e.g. {same[:4]}"
    return check


# ---------------------------------------------------------------------------------------
# Dialogs


def wait_dialog(s, name, timeout=10):
    """A visible window of the program with the given caption."""
    return poll(lambda: next((w for w in s.desktop.find_windows("oculane.exe") if w.name == name), None),
                timeout, f"the window {name!r}")


def current(s, window):
    """The window as it stands now. Wine may map a dialog or a message box at the top left
    and move it to its place a moment later, so a place read once can be stale."""
    now = next((w for w in s.desktop.find_windows() if w.id == window.id), None)
    assert now, f"{window.name!r} is not on screen"
    return now


def wait_gone(s, window, timeout=10):
    poll(lambda: all(w.id != window.id for w in s.desktop.find_windows("oculane.exe")),
         timeout, f"{window.name!r} to close")


def window_rect(window):
    return (window.x, window.y, window.width, window.height)


def button_text_area(window):
    """Inside the About box's button, at the bottom middle, clear of its frame and of the
    focus rectangle, which OCR would read as letters."""
    return (window.x + window.width // 2 - 28, window.y + window.height - 26, 56, 16)


# A small Windows program of the build that reads a control's text (tests/e2e/tools).
CONTROL_TEXT = Path(os.environ.get(
    "OCULANE_CONTROL_TEXT",
    harness.REPO / "build" / "win64" / "tests" / "e2e" / "control_text.exe"))


def resource_id(name):
    """The number of a resource id such as IDC_HIDE_KEY, as the program's code knows it."""
    text = (harness.REPO / "src" / "res" / "resource.h").read_text()
    match = re.search(rf"^#define {name} (\d+)$", text, re.MULTILINE)
    assert match, f"no {name} in resource.h"
    return int(match.group(1))


def control_text(s, caption, control):
    """The text a control of the program's window with this caption holds, read through the
    window system as an accessibility tool reads it; control is a resource id's name."""
    assert CONTROL_TEXT.is_file(), f"{CONTROL_TEXT} was not built"
    result = subprocess.run(["wine", str(CONTROL_TEXT), caption, str(resource_id(control))],
                            env=s.prefix.env, stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=30, check=False)
    assert result.returncode == 0, \
        f"control_text {caption} {control}: exit {result.returncode}, {result.stderr!r}"
    return result.stdout.decode("utf-8")


def clipboard(s, target):
    """The clipboard's data in an X target ("UTF8_STRING", "image/bmp") as Wine offers it
    to X, or None. Now and then, on a loaded machine, a request gets no answer at all, and
    xclip would wait for ever: a request unanswered for a while is sent again."""
    for _ in range(3):
        try:
            out = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"],
                                 env=s.desktop.env, stdin=subprocess.DEVNULL,
                                 capture_output=True, timeout=4)
        except subprocess.TimeoutExpired:
            continue
        return out.stdout if out.returncode == 0 else None
    return None


def clipboard_text(s):
    """The clipboard's text, or None."""
    data = clipboard(s, "UTF8_STRING")
    return data.decode("utf-8") if data is not None else None


def wait_clipboard_text(s, expected, what, timeout=10):
    """Waits for the clipboard to hold the text `expected`; a failure quotes what it held."""
    def check():
        text = clipboard_text(s)
        assert text == expected, f"the clipboard holds {text!r}"
        return True
    poll(check, timeout, what)


def hex_colour(rgb):
    """The text Ctrl + Shift + C copies for a colour: "#1A2B3C"."""
    return "#%02X%02X%02X" % rgb


def put_text_on_clipboard(s, text):
    """Puts text on the clipboard from X, as another program would, and waits until Wine
    offers it: a copy then shows by replacing it."""
    subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode("utf-8"),
                   env=s.desktop.env, timeout=10, check=True)
    wait_clipboard_text(s, text, f"{text!r} put on the clipboard")


def click_word(s, window, word, lang="eng", dx=0):
    """Clicks the centre of a word read in the window (dx pixels to its right)."""
    def found():
        return find_word(s.screenshot(word), window_rect(current(s, window)), word, lang)
    x, y = poll(found, 10, f"{word!r} in {window.name!r}")
    s.desktop.click(x + dx, y)
    time.sleep(0.2)
    return x, y


def no_new_windows(s, before, seconds=1.5, what="no new window"):
    stays(lambda: {w.id for w in s.desktop.find_windows("oculane.exe")} <= before, seconds, what)


# ---------------------------------------------------------------------------------------
# The help window

HELP_WINDOW = "Oculane Help"  # its caption: the title compiled into our help file
# The help viewer runs inside the program, and Wine here has no HTML engine (mshtml is
# turned off), so its pages stay blank: what the program asked it to show is read from
# Wine's trace of the viewer's entry point, which a program started with this writes.
HELP_TRACE = {"WINEDEBUG": "-all,trace+htmlhelp"}


def wait_help_window(s, timeout=30):
    """The program's own help window, once the viewer has opened it and returned to the
    program: only then does it draw its tool bar. Under Wine here the viewer's page first
    waits 3 to 10 s for COM's RPC service (on Windows always running), and the program,
    on whose thread Wine's viewer runs (Windows' has a thread of its own), answers nothing
    meanwhile."""
    window = poll(lambda: next(iter(s.desktop.find_windows("oculane.exe", name=HELP_WINDOW)), None),
                  timeout, "the help window")

    def tool_bar(shot):
        now = current(s, window)
        shows_text(shot, (now.x, now.y + 20, now.width, 60), ["Home", "Print"])
    s.wait_screen(tool_bar, "the help window's tool bar", timeout=timeout, label="help")
    return window


def help_topics(proc):
    """What a program started with HELP_TRACE asked the help viewer to show, in order: the
    file and the page, "<file>::<page>", as the program spelt them. The trace quotes a
    character outside ASCII as a backslash and four hex digits, and escapes a backslash."""
    calls = re.findall(r'trace:htmlhelp:HtmlHelpW \([0-9A-Fa-f]+, L"((?:[^"\\]|\\.)*)", '
                       r'command=HH_DISPLAY_TOPIC', proc.output())
    return [re.sub(r'\\([0-9a-fA-F]{4}|.)',
                   lambda m: chr(int(m.group(1), 16)) if len(m.group(1)) == 4 else m.group(1), text)
            for text in calls]


# ---------------------------------------------------------------------------------------
# The views of a rectangular loupe (no smoothing) over the test picture


def source_size(loupe, zoom):
    return (int(loupe.width / zoom), int(loupe.height / zoom))


def view_of(shot, loupe):
    return shot.crop(loupe.x, loupe.y, loupe.width, loupe.height)


def check_enlarged_at(s, loupe, zoom, label=None, picture=None):
    """A check of a screenshot: the enlarged view at this zoom, exact outside the label, and
    when given, the label exactly as the program draws it for this zoom. The view is of the
    picture shown unless another is given (what the program reads of the screen)."""
    beneath = (picture or s.picture).crop(*loupe.rect)
    expected = views.enlarged_rectangle(beneath, source_size(loupe, zoom), 0)

    def check(shot):
        view = view_of(shot, loupe)
        zone = with_text_cell(view, lambda x, y: view.pixel(x, y) == expected.pixel(x, y),
                              LABEL_ZONE)
        count, samples = compare(view, expected, lambda x, y: in_rect(zone, x, y))
        assert not count, f"{count} pixels differ from the view at zoom {zoom}: {samples[:3]}"
        if label is not None:
            count, samples = compare(view.crop(0, 0, 80, 30), label)
            assert not count, f"the label is not the one drawn at zoom {zoom}: {samples[:3]}"
    return check


def plain_at(s, loupe, zoom, picture=None):
    """The plain view of a rectangular loupe, with the mark of this zoom's source area, of the
    picture shown unless another is given."""
    w, h = source_size(loupe, zoom)
    left, top = int(loupe.width * 0.5 - w * 0.5), int(loupe.height * 0.5 - h * 0.5)
    beneath = (picture or s.picture).crop(*loupe.rect)
    return views.plain_rectangle(beneath, (left, top, left + w, top + h))


def check_plain_at(s, loupe, zoom, picture=None):
    """A check of a screenshot: the plain view, exact, with the mark of this zoom's source
    area. The paint of a release shows it; until then the loupe may be hidden a moment. The
    view is of the picture shown unless another is given, as for check_enlarged_at."""
    expected = plain_at(s, loupe, zoom, picture)

    def check(shot):
        count, samples = compare(view_of(shot, loupe), expected)
        assert not count, f"{count} pixels differ from the plain view at zoom {zoom}: {samples[:3]}"
    return check


# ---------------------------------------------------------------------------------------
# Another program to type into


def open_in_notepad(s, text_file):
    """Notepad with text_file, emptied, open in it: another Wine program whose typed keys
    pass the keyboard hooks and can be read back from the file once saved. Returns the
    program and its window."""
    text_file.write_bytes(b"")
    editor = s.start_program(r"C:\windows\system32\notepad.exe", harness.windows_path(text_file))
    window = poll(lambda: s.desktop.find_windows("notepad.exe", name=f"{text_file.name} - Notepad"),
                  20, "Notepad's window with the file open")[0]
    return editor, window


# ---------------------------------------------------------------------------------------
# Files the program cannot write


@contextlib.contextmanager
def unwritable(path, how):
    """Makes path unwritable for the program, also when the tests run as root, whom file
    permissions do not bind:
    - "read-only folder": the folder's permissions r-x for all (0555), or for root a
      read-only bind mount of it;
    - "immutable": the immutable attribute (chattr +i), which the ext2/3/4 and several
      other file systems keep.
    Skips the test where this machine allows neither."""
    def run(*command):
        return subprocess.run(command, capture_output=True, check=False).returncode == 0
    if how == "read-only folder" and os.geteuid() != 0:
        mode = os.stat(path).st_mode & 0o7777
        os.chmod(path, 0o555)
        try:
            yield
        finally:
            os.chmod(path, mode)
    elif how == "read-only folder":
        if not run("mount", "--bind", str(path), str(path)):
            raise harness.Skip("this machine allows no bind mount")
        try:
            if not run("mount", "-o", "remount,ro,bind", str(path)):
                raise harness.Skip("this machine allows no read-only remount")
            yield
        finally:
            run("umount", str(path)) or run("umount", "-l", str(path))
    else:
        assert how == "immutable", how
        if not run("chattr", "+i", str(path)):
            raise harness.Skip(f"the file system of {path} keeps no immutable attribute")
        try:
            yield
        finally:
            run("chattr", "-i", str(path))


# ---------------------------------------------------------------------------------------
# The user's Pictures folder

SHELL_FOLDERS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"


def case_folder(s):
    """A new folder "case-..." in the test's folder, for one case of a table."""
    return Path(tempfile.mkdtemp(prefix="case-", dir=s.dir))


@contextlib.contextmanager
def pictures_folder(s, parent):
    """The user's Pictures folder, for a while, in a folder of the test. In a fresh prefix
    Wine links it to the home folder of whoever runs the tests, where a test must never
    write. The prefix's own comes back at the end, also for a prefix that later test files
    share."""
    folder = parent / "Pictures"
    folder.mkdir()
    old = s.prefix.reg_query(SHELL_FOLDERS, "My Pictures")
    s.prefix.reg_add(SHELL_FOLDERS, "My Pictures", "REG_EXPAND_SZ", harness.windows_path(folder))
    try:
        yield folder
    finally:
        if old is None:
            s.prefix.run(["wine", "reg", "delete", SHELL_FOLDERS, "/v", "My Pictures", "/f"])
        else:
            s.prefix.reg_add(SHELL_FOLDERS, "My Pictures", "REG_EXPAND_SZ", old)

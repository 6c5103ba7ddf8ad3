#!/usr/bin/env python3
"""Check a compiled Oculane help file (kel.chm).

Usage: check_chm.py PATH_TO_kel.chm

The file is unpacked with extract_chmLib into a temporary folder, which is
removed afterwards. The check looks for every English and Russian page, the
contents file and the index; makes sure every page exists in both languages,
that the contents file lists each page, that the index names the same topics
in both languages, and that nothing (the contents, the index, the pages' own
links, the start pages) names a file the help file does not hold; and that
the text decodes as intended (English pages: windows-1252, Russian pages, the
contents file and the index: windows-1251).
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

PAGES = ["index.html", "install.html", "using.html", "options.html", "hotkeys.html",
         "settings.html", "uninstall.html"]
LANGS = {"en": "cp1252", "ru": "cp1251"}
CHARSET = {"en": "windows-1252", "ru": "windows-1251"}
TOC = "toc.hhc"
INDEX = "index.hhk"
SITEMAP_ENCODING = "cp1251"

# Words that prove the text reads correctly after decoding.
READABLE = [
    ("en/options.html", "Opacity"),
    ("en/settings.html", "kel.ini"),
    ("ru/options.html", "Прозрачность,%"),
    ("ru/using.html", "лупа"),
]
BOOKS = ["English", "Русский"]

# Every topic of the index, in English and in Russian, and the page both lead to. Full-text
# search finds no Russian words, so the Russian keywords must cover as much as the English.
TOPICS = [
    ("About box", "Окно «О программе»", "using.html"),
    ("Administrator, programs run as", "Программы от имени администратора", "hotkeys.html"),
    ("Antialias", "Сглаживание", "options.html"),
    ("Arrow keys", "Стрелки", "using.html"),
    ("Autostart", "Автозапуск", "settings.html"),
    ("Clipboard", "Буфер обмена", "using.html"),
    ("Colour code (#RRGGBB)", "Код цвета (#RRGGBB)", "using.html"),
    ("Colour under the pointer (Ctrl + Shift + C)", "Цвет под указателем (Ctrl + Shift + C)", "using.html"),
    ("Command line", "Командная строка", "settings.html"),
    ("Copying the view (Ctrl + C)", "Копирование изображения (Ctrl + C)", "using.html"),
    ("Default settings", "Настройки по умолчанию", "settings.html"),
    ("Downloading", "Загрузка", "install.html"),
    ("Editing kel.ini", "Правка kel.ini", "settings.html"),
    ("Enlarged view", "Увеличенный вид", "using.html"),
    ("Esc key", "Клавиша Esc", "hotkeys.html"),
    ("Exit", "Выход", "using.html"),
    ("Files", "Файлы", "index.html"),
    ("Focus", "Фокус клавиатуры", "using.html"),
    ("Heart", "Сердечко", "using.html"),
    ("Hiding the loupe", "Скрытие лупы", "using.html"),
    ("Hot keys", "Горячие клавиши", "hotkeys.html"),
    ("Installing", "Установка", "install.html"),
    ("Inverted colours (Ctrl + I)", "Инверсия цветов (Ctrl + I)", "using.html"),
    ("kel.ini", "Файл настроек kel.ini", "settings.html"),
    ("Keyboard layout", "Раскладка клавиатуры", "hotkeys.html"),
    ("Keys of the loupe", "Клавиши лупы", "hotkeys.html"),
    ("Language", "Язык программы", "options.html"),
    ("Live view (Ctrl + L)", "Живой вид (Ctrl + L)", "using.html"),
    ("Loupe length", "Длина лупы", "options.html"),
    ("Loupe shape", "Форма лупы", "options.html"),
    ("Loupe width", "Ширина лупы", "options.html"),
    ("Mark (Ctrl + M)", "Метка (Ctrl + M)", "using.html"),
    ("Measuring", "Измерение", "using.html"),
    ("Monitor scale", "Масштаб монитора", "using.html"),
    ("Mouse wheel", "Колёсико мыши", "using.html"),
    ("Moving the loupe", "Перемещение лупы", "using.html"),
    ("MSI package", "Пакет MSI", "install.html"),
    ("Notification area", "Область уведомлений", "install.html"),
    ("Opacity", "Непрозрачность", "options.html"),
    ("Options", "Настройки", "options.html"),
    ("Pixel grid", "Сетка пикселей", "using.html"),
    ("Pixel mode (Ctrl + G)", "Пиксельный режим (Ctrl + G)", "using.html"),
    ("Plain view", "Обычный вид", "using.html"),
    ("PNG", "Рисунок PNG", "using.html"),
    ("Registry", "Реестр", "settings.html"),
    ("Removing Oculane", "Удаление Oculane", "uninstall.html"),
    ("Saving a picture (Ctrl + S)", "Сохранение рисунка (Ctrl + S)", "using.html"),
    ("Screen recording", "Запись экрана", "using.html"),
    ("Screen sharing", "Демонстрация экрана", "using.html"),
    ("Screenshots", "Снимки экрана", "using.html"),
    ("Second start", "Повторный запуск", "using.html"),
    ("Showing the loupe", "Показ лупы", "using.html"),
    ("Size, copying (Ctrl + Shift + M)", "Размер, копирование (Ctrl + Shift + M)", "using.html"),
    ("SmartScreen", "Фильтр SmartScreen", "install.html"),
    ("Smoothing", "Сглаживание изображения", "options.html"),
    ("Space and Enter", "Пробел и Enter", "using.html"),
    ("Taskbar", "Панель задач", "install.html"),
    ("Transparency", "Прозрачность", "options.html"),
    ("Tray icon menu", "Меню значка", "using.html"),
    ("Unblocking the zip", "Разблокировка архива", "install.html"),
    ("Uninstall", "Деинсталляция", "uninstall.html"),
    ("Windows ending Oculane", "Завершение Oculane системой", "using.html"),
    ("Windows versions", "Версии Windows", "install.html"),
    ("Zip archive", "Архив zip", "install.html"),
    ("Zoom", "Увеличение", "options.html"),
    ("Zoom keys (+ and -)", "Клавиши + и -", "using.html"),
]


class Checker:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print("FAIL: %s%s" % (what, (" (" + detail + ")") if detail else ""))
        return ok


def read_system(path):
    """Return (LCID, default topic) from the #SYSTEM file, or (None, None)."""
    try:
        data = open(path, "rb").read()
    except OSError:
        return None, None
    lcid = topic = None
    pos = 4  # skip the version
    while pos + 4 <= len(data):
        code, length = struct.unpack_from("<HH", data, pos)
        body = data[pos + 4:pos + 4 + length]
        pos += 4 + length
        if code == 4 and len(body) >= 4:
            lcid = struct.unpack_from("<I", body)[0]
        elif code == 2:
            topic = body.split(b"\0", 1)[0].decode("ascii", "replace")
    return lcid, topic


def norm(link):
    return link.replace("\\", "/").lstrip("/")


def sitemap_entries(text):
    """The entries of a contents or index file: [(name, [local, ...])], one per OBJECT."""
    entries = []
    for obj in re.findall(r'<OBJECT\s+type="text/sitemap">(.*?)</OBJECT>', text, re.I | re.S):
        names = re.findall(r'<param\s+name="Name"\s+value="([^"]*)"', obj, re.I)
        locals_ = [norm(v) for v in re.findall(r'<param\s+name="Local"\s+value="([^"]*)"', obj, re.I)]
        entries.append((names[0] if names else "", locals_))
    return entries


def read_sitemap(c, out, name):
    path = os.path.join(out, name)
    if not c.check(os.path.isfile(path), "%s is in the help file" % name):
        return []
    try:
        return sitemap_entries(open(path, "rb").read().decode(SITEMAP_ENCODING))
    except UnicodeDecodeError as e:
        c.check(False, "%s decodes as %s" % (name, SITEMAP_ENCODING), str(e))
        return []


def check_index(c, entries):
    """The index names the same topics in both languages, each in its own language's pages."""
    by_name = {}
    for name, locals_ in entries:
        c.check(name not in by_name, "%s names %r once" % (INDEX, name))
        by_name[name] = locals_
    known = set()
    for english, russian, page in TOPICS:
        for name, lang in ((english, "en"), (russian, "ru")):
            known.add(name)
            target = "%s/%s" % (lang, page)
            c.check(by_name.get(name) == [target], "%s leads %r to %s" % (INDEX, name, target),
                    "found %r" % (by_name.get(name),))
    unpaired = sorted(set(by_name) - known)
    c.check(not unpaired, "every keyword of %s has its counterpart in the other language" % INDEX,
            ", ".join(unpaired))


def main(argv):
    if len(argv) != 2:
        print("usage: %s PATH_TO_kel.chm" % os.path.basename(argv[0]))
        return 2
    chm = argv[1]
    if not os.path.isfile(chm):
        print("FAIL: %s is not a file" % chm)
        return 1
    if shutil.which("extract_chmLib") is None:
        print("FAIL: extract_chmLib not found (Debian package libchm-bin)")
        return 1

    if hasattr(sys.stdout, "reconfigure"):
        sys.stdout.reconfigure(errors="backslashreplace")
    c = Checker()
    tmp = tempfile.mkdtemp(prefix="check_chm_")
    try:
        out = os.path.join(tmp, "x")
        run = subprocess.run(["extract_chmLib", os.path.abspath(chm), out],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if not c.check(run.returncode == 0 and os.path.isdir(out),
                       "extract_chmLib unpacks %s" % chm,
                       run.stdout.decode("utf-8", "replace").strip()[-300:]):
            return finish(c)

        def exists(name):
            return os.path.isfile(os.path.join(out, name))

        # 1. Every page, the stylesheet, the contents file and the index are in the help file,
        #    and every page there is in both languages.
        pages = ["%s/%s" % (lang, p) for lang in LANGS for p in PAGES]
        for name in pages + [TOC, INDEX, "style.css"]:
            c.check(exists(name), "%s is in the help file" % name)
        held = {lang: sorted(f for f in os.listdir(os.path.join(out, lang)) if f.endswith(".html"))
                if os.path.isdir(os.path.join(out, lang)) else [] for lang in LANGS}
        for lang, other in (("en", "ru"), ("ru", "en")):
            missing = [p for p in held[lang] if p not in held[other]]
            c.check(not missing, "every %s page has its %s counterpart" % (lang, other),
                    ", ".join(missing))

        # 2. The project settings reached the compiled file.
        lcid, topic = read_system(os.path.join(out, "#SYSTEM"))
        c.check(lcid == 0x409, "language is 0x409", "found %r" % lcid)
        c.check(topic is not None and norm(topic) == "en/index.html",
                "default topic is en/index.html", "found %r" % topic)
        # The window's home and start pages, kept among the compiled strings.
        strings_path = os.path.join(out, "#STRINGS")
        if os.path.isfile(strings_path):
            named = {norm(s.decode("latin-1"))
                     for s in open(strings_path, "rb").read().split(b"\0") if s.endswith(b".html")}
            absent = sorted(n for n in named if not exists(n))
            c.check(not absent, "the pages the window names are in the help file", ", ".join(absent))

        # 3. The contents file lists each page and both language books.
        toc = read_sitemap(c, out, TOC)
        if toc:
            listed = {local for _, locals_ in toc for local in locals_}
            names = {name for name, _ in toc}
            for name in pages:
                c.check(name in listed, "%s lists %s" % (TOC, name))
            for book in BOOKS:
                c.check(book in names, "%s has the book %r" % (TOC, book))

        # 4. The index: the same topics in both languages.
        index = read_sitemap(c, out, INDEX)
        if index:
            check_index(c, index)

        # 5. Nothing the contents or the index names is missing.
        for sitemap, entries in ((TOC, toc), (INDEX, index)):
            absent = sorted({l for _, locals_ in entries for l in locals_ if not exists(l)})
            c.check(not absent, "every page %s names is in the help file" % sitemap,
                    ", ".join(absent))

        # 6. Pages decode in their declared charset; their links resolve.
        texts = {}
        for name in pages:
            path = os.path.join(out, name)
            if not os.path.isfile(path):
                continue
            lang = name.split("/")[0]
            raw = open(path, "rb").read()
            try:
                text = raw.decode(LANGS[lang])
            except UnicodeDecodeError as e:
                c.check(False, "%s decodes as %s" % (name, LANGS[lang]), str(e))
                continue
            texts[name] = text
            c.check(re.search(r'charset=%s"' % CHARSET[lang], text, re.I) is not None,
                    "%s declares charset %s" % (name, CHARSET[lang]))
            broken = []
            for link in re.findall(r'(?:href|src)="([^"]+)"', text, re.I):
                if re.match(r"[a-z]+:", link, re.I):
                    continue  # mailto:, http: and the like
                target = link.split("#", 1)[0]
                if not target:
                    continue
                full = os.path.normpath(os.path.join(os.path.dirname(path), target))
                if not os.path.isfile(full):
                    broken.append(link)
            c.check(not broken, "links in %s resolve" % name, ", ".join(broken))

        # 7. Readable text.
        for name, word in READABLE:
            c.check(word in texts.get(name, ""), "%s mentions %r" % (name, word))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return finish(c)


def finish(c):
    print("%d passed, %d failed" % (c.passed, c.failed))
    return 0 if c.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

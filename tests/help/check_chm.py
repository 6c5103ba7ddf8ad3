#!/usr/bin/env python3
"""Check a compiled Oculane help file (kel.chm).

Usage: check_chm.py PATH_TO_kel.chm

The file is unpacked with extract_chmLib into a temporary folder, which is
removed afterwards. The check looks for every English and Russian page and
the contents file, makes sure the contents file lists each page, that the
pages' own links lead to files inside the help file, and that the text
decodes as intended (English pages: windows-1252, Russian pages and the
contents file: windows-1251).
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

PAGES = ["index.html", "using.html", "options.html", "hotkeys.html", "settings.html"]
LANGS = {"en": "cp1252", "ru": "cp1251"}
CHARSET = {"en": "windows-1252", "ru": "windows-1251"}
TOC = "toc.hhc"
TOC_ENCODING = "cp1251"

# Words that prove the text reads correctly after decoding.
READABLE = [
    ("en/options.html", "Opacity"),
    ("en/settings.html", "kel.ini"),
    ("ru/options.html", "Прозрачность,%"),
    ("ru/using.html", "лупа"),
]
BOOKS = ["English", "Русский"]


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

        # 1. Every page and the contents file are in the help file.
        pages = ["%s/%s" % (lang, p) for lang in LANGS for p in PAGES]
        for name in pages + [TOC, "style.css"]:
            c.check(os.path.isfile(os.path.join(out, name)), "%s is in the help file" % name)

        # 2. The project settings reached the compiled file.
        lcid, topic = read_system(os.path.join(out, "#SYSTEM"))
        c.check(lcid == 0x409, "language is 0x409", "found %r" % lcid)
        c.check(topic is not None and norm(topic) == "en/index.html",
                "default topic is en/index.html", "found %r" % topic)

        # 3. The contents file lists each page and both language books.
        toc_path = os.path.join(out, TOC)
        if os.path.isfile(toc_path):
            try:
                toc = open(toc_path, "rb").read().decode(TOC_ENCODING)
            except UnicodeDecodeError as e:
                toc = ""
                c.check(False, "%s decodes as %s" % (TOC, TOC_ENCODING), str(e))
            locals_ = {norm(v) for v in re.findall(
                r'<param\s+name="Local"\s+value="([^"]*)"', toc, re.I)}
            names = set(re.findall(r'<param\s+name="Name"\s+value="([^"]*)"', toc, re.I))
            for name in pages:
                c.check(name in locals_, "%s lists %s" % (TOC, name))
            for book in BOOKS:
                c.check(book in names, "%s has the book %r" % (TOC, book))

        # 4. Pages decode in their declared charset; their links resolve.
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

        # 5. Readable text.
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

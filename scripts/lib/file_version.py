#!/usr/bin/env python3
"""Prints the file version and the language of a Windows program's version resource, as
Windows Installer's File table holds them: "1.0.0.0 1033". Used by scripts/release.sh.
Usage: file_version.py PROGRAM"""

import struct
import subprocess
import sys


def main(path):
    blob = subprocess.run(["wrestool", "-x", "--raw", "--type=16", path], capture_output=True,
                          check=True).stdout
    # VS_FIXEDFILEINFO: its signature, the structure's version, then the file version.
    fixed = blob.find(struct.pack("<I", 0xFEEF04BD))
    if fixed < 0:
        sys.exit(f"{path} has no version resource")
    ms, ls = struct.unpack_from("<II", blob, fixed + 8)
    # The first language of VarFileInfo's Translation value, which starts on the next 32-bit
    # boundary after its zero-terminated UTF-16 key.
    key = "Translation\0".encode("utf-16-le")
    at = blob.find(key)
    if at < 0:
        sys.exit(f"{path} names no language in its version resource")
    (language,) = struct.unpack_from("<H", blob, (at + len(key) + 3) & ~3)
    print(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF} {language}")


if __name__ == "__main__":
    main(sys.argv[1])

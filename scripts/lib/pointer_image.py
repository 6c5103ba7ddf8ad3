#!/usr/bin/env python3
"""Saves the mouse pointer as the X server draws it, which screenshots leave out, as a PNG
with transparency, and prints where its top-left corner stands on the screen: "x y".

Usage: pointer_image.py OUT.png   (on the display named by DISPLAY)"""

import ctypes
import ctypes.util
import os
import struct
import sys
import zlib


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def png_rgba(width, height, rgba):
    rows = b"".join(b"\0" + rgba[r * width * 4:(r + 1) * width * 4] for r in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def main(out):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = ctypes.c_void_p, [ctypes.c_char_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not dpy:
        sys.exit("cannot open the display")
    major, minor = ctypes.c_int(4), ctypes.c_int(0)
    xfixes.XFixesQueryVersion(dpy, ctypes.byref(major), ctypes.byref(minor))
    image = xfixes.XFixesGetCursorImage(dpy)
    if not image:
        sys.exit("no pointer image")
    c = image.contents
    rgba = bytearray()
    for k in range(c.width * c.height):
        # Premultiplied ARGB; a pointer's pixels are opaque or clear, so no division is due.
        argb = c.pixels[k] & 0xFFFFFFFF
        rgba += bytes(((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24))
    with open(out, "wb") as f:
        f.write(png_rgba(c.width, c.height, bytes(rgba)))
    print(c.x - c.xhot, c.y - c.yhot)
    x11.XFree(image)
    x11.XCloseDisplay(dpy)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])

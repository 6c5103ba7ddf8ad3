#!/usr/bin/env python3
"""Draws Oculane's icons and cursors and writes them as .ico / .cur files.

Every picture is built from a few geometric shapes (discs, boxes, capsules,
arcs, polygons, a heart) written as signed distance functions.  A pixel whose
centre is far from an edge is simply inside or outside; only pixels an edge
passes through are supersampled, which keeps the anti-aliasing cheap.

Usage:  python3 make_art.py
Writes ../icons/*.ico and ../cursors/*.cur next to this folder.  The output
depends only on this file, so rerunning it gives the same bytes.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RES_DIR = os.path.dirname(HERE)

SQRT2 = math.sqrt(2.0)


# ---------------------------------------------------------------------------
# Shapes.  A shape maps a point (x, y) in pixel units to its signed distance
# from the outline: negative inside.  Pixel (i, j) covers [i, i+1) x [j, j+1),
# so its centre is (i + 0.5, j + 0.5); y grows downwards.

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, angle=0.0, radius=0.0):
    """Rectangle centred on (cx, cy) with half sizes hw, hh, turned by
    `angle` degrees, corners rounded by `radius`."""
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    hw, hh = hw - radius, hh - radius

    def sd(x, y):
        dx, dy = x - cx, y - cy
        u = abs(dx * ca + dy * sa) - hw
        v = abs(-dx * sa + dy * ca) - hh
        return (math.hypot(max(u, 0.0), max(v, 0.0)) + min(max(u, v), 0.0)
                - radius)
    return sd


def rect(x0, y0, x1, y1, radius=0.0):
    return box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2,
               radius=radius)


def _segment_distance(x, y, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    t = ((x - x0) * dx + (y - y0) * dy) / length2 if length2 else 0.0
    t = min(max(t, 0.0), 1.0)
    return math.hypot(x - x0 - t * dx, y - y0 - t * dy)


def capsule(x0, y0, x1, y1, r):
    """A thick line with round ends."""
    return lambda x, y: _segment_distance(x, y, x0, y0, x1, y1) - r


def arc(cx, cy, r, start, sweep, width):
    """A stroke along a circle with round ends.  Angles are in degrees and
    run clockwise on screen (0 = right, 90 = down)."""
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in (start, start + sweep)]

    def sd(x, y):
        angle = math.degrees(math.atan2(y - cy, x - cx))
        if (angle - start) % 360.0 <= sweep:
            d = abs(math.hypot(x - cx, y - cy) - r)
        else:
            d = min(math.hypot(x - ex, y - ey) for ex, ey in ends)
        return d - width / 2
    return sd


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def sd(x, y):
        d, inside = float("inf"), False
        for (ax, ay), (bx, by) in edges:
            d = min(d, _segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -d if inside else d
    return sd


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def subtract(shape, *holes):
    return lambda x, y: max([shape(x, y)] + [-hole(x, y) for hole in holes])


def intersect(*shapes):
    return lambda x, y: max(shape(x, y) for shape in shapes)


def grow(shape, amount):
    """Outline moved outwards by `amount` pixels (inwards if negative)."""
    return lambda x, y: shape(x, y) - amount


def shift(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


class Heart:
    """A heart filling the box (x0, y0)-(x1, y1): two round lobes on top and
    straight sides running down to the tip at the bottom middle.  `lobes` is
    how far apart the lobe centres are, as a fraction of their radius; more
    gives a deeper notch.  The distance is measured to the real outline, so a
    shrunken heart keeps an even rim."""

    def __init__(self, x0, y0, x1, y1, lobes=0.7):
        r = (x1 - x0) / (2 * (1 + lobes))
        cx, cy = (x0 + x1) / 2, y0 + r
        self.lobes = [(cx - lobes * r, cy), (cx + lobes * r, cy)]
        self.radius = r
        self.tip = (cx, y1)
        # each straight side is tangent to its lobe
        lx, ly = self.lobes[0]
        d = math.hypot(cx - lx, y1 - ly)
        turn = math.degrees(math.atan2(y1 - ly, cx - lx) + math.acos(r / d))
        self.left = (lx + r * math.cos(math.radians(turn)),
                     ly + r * math.sin(math.radians(turn)))
        self.right = (2 * cx - self.left[0], self.left[1])
        notch = math.degrees(math.atan2(-math.sqrt(r * r - (cx - lx) ** 2),
                                        cx - lx))
        sweep = (notch - turn) % 360
        outline = union(arc(lx, ly, r, turn, sweep, 0),
                        arc(2 * cx - lx, ly, r, 180 - turn - sweep, sweep, 0),
                        capsule(*self.left, *self.tip, 0),
                        capsule(*self.right, *self.tip, 0))
        filled = union(circle(*self.lobes[0], r), circle(*self.lobes[1], r),
                       polygon([self.lobes[0], self.left, self.tip,
                                self.right, self.lobes[1]]))
        self.shape = lambda x, y: (-outline(x, y) if filled(x, y) <= 0
                                   else outline(x, y))


# ---------------------------------------------------------------------------
# Colours.  A colour is an (r, g, b) tuple or a function of (x, y).

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def gradient(c0, c1, x0, y0, x1, y1):
    """Blend from c0 at (x0, y0) to c1 at (x1, y1), constant across."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def colour(x, y):
        t = min(max(((x - x0) * dx + (y - y0) * dy) / length2, 0.0), 1.0)
        return tuple(a + (b - a) * t for a, b in zip(c0, c1))
    return colour


# ---------------------------------------------------------------------------
# Canvas

class Canvas:
    SUPERSAMPLE = 8       # samples per pixel side on edges
    EDGE = 0.75           # a bit more than half a pixel's diagonal

    def __init__(self, size, smooth=True):
        self.size = size
        # False: a pixel is all in or all out (at half coverage), for the
        # 16-colour images where blended edges would pick odd palette colours
        self.smooth = smooth
        # premultiplied r, g, b, a in 0..1
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def coverage(self, shape, px, py):
        d = shape(px + 0.5, py + 0.5)
        if d >= self.EDGE:
            return 0.0
        if d <= -self.EDGE:
            return 1.0
        n = self.SUPERSAMPLE
        hits = sum(1 for i in range(n) for j in range(n)
                   if shape(px + (i + 0.5) / n, py + (j + 0.5) / n) <= 0)
        if not self.smooth:
            return 1.0 if hits * 2 >= n * n else 0.0
        return hits / (n * n)

    def blend(self, px, py, rgb, alpha):
        """Paint `rgb` over pixel (px, py) with opacity `alpha`."""
        p = self.pixels[py * self.size + px]
        keep = 1.0 - alpha
        for i in range(3):
            p[i] = rgb[i] / 255.0 * alpha + p[i] * keep
        p[3] = alpha + p[3] * keep

    def fill(self, shape, colour, alpha=1.0):
        for py in range(self.size):
            for px in range(self.size):
                cover = self.coverage(shape, px, py)
                if cover > 0:
                    rgb = colour(px + 0.5, py + 0.5) if callable(colour) else colour
                    self.blend(px, py, rgb, alpha * cover)

    def text(self, string, x, y, colour):
        """Pixel font, one pixel gap between letters."""
        for letter in string:
            rows = FONT[letter]
            for j, row in enumerate(rows):
                for i, bit in enumerate(row):
                    if bit == "#":
                        self.blend(x + i, y + j, colour, 1.0)
            x += len(rows[0]) + 1

    def rgba(self):
        """Rows of straight (not premultiplied) 8-bit (r, g, b, a), top down."""
        out = []
        for p in self.pixels:
            a = p[3]
            if a <= 0:
                out.append((0, 0, 0, 0))
            else:
                out.append(tuple(min(255, int(v / a * 255 + 0.5)) for v in p[:3])
                           + (int(a * 255 + 0.5),))
        n = self.size
        return [out[y * n:(y + 1) * n] for y in range(n)]


FONT = {
    "E": ["###", "#..", "##.", "#..", "###"],
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "I": ["#", "#", "#", "#", "#"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
}


# ---------------------------------------------------------------------------
# Pictures

LOUPE_COLOURS = {
    "line": (70, 14, 36),
    "rim": ((240, 84, 116), (168, 20, 56)),
    "glass": ((232, 245, 255), (132, 186, 236)),
    "neck": ((240, 242, 246), (142, 150, 164)),
    "grip": ((214, 146, 80), (128, 70, 30)),
    "shine": WHITE,
}

# The 16-colour images use the VGA palette as it is, without blending.
LOUPE_VGA_COLOURS = {
    "line": BLACK,
    "rim": ((255, 0, 0),) * 2,
    "glass": ((0, 255, 255),) * 2,
    "neck": ((192, 192, 192),) * 2,
    "grip": ((128, 128, 0),) * 2,
    "shine": WHITE,
}


def paint_loupe(c, colours, lens, handle_end, line, rim, neck_r, neck_len,
                grip_r, detail):
    """A magnifier whose glass is the Heart `lens`; the handle leaves the
    middle of the lens's lower right side and ends at `handle_end`.  A
    neck_len of 0 leaves out the metal neck; `detail` adds the inner rim
    line and the softer glints that only show at larger sizes."""
    ax, ay = (lens.right[0] + lens.tip[0]) / 2, (lens.right[1] + lens.tip[1]) / 2
    length = math.hypot(handle_end[0] - ax, handle_end[1] - ay)
    ux, uy = (handle_end[0] - ax) / length, (handle_end[1] - ay) / length

    def at(t):
        return ax + t * ux, ay + t * uy

    def across(pair, r):
        # lit from the upper right side of the handle
        return gradient(pair[0], pair[1], ax + r * uy, ay - r * ux,
                        ax - r * uy, ay + r * ux)

    grip_start = -rim - line
    if neck_len > 0:
        neck = capsule(*at(grip_start), *at(neck_len), neck_r)
        c.fill(grow(neck, line), colours["line"])
        c.fill(neck, across(colours["neck"], neck_r))
        grip_start = neck_len + grip_r * 0.6
    grip = capsule(*at(grip_start), *at(length), grip_r)
    c.fill(grow(grip, line), colours["line"])
    c.fill(grip, across(colours["grip"], grip_r))
    if detail:
        shine = capsule(*at(grip_start + 2 * line), *at(length - grip_r), grip_r * 0.22)
        c.fill(shift(shine, 0.45 * grip_r * uy, -0.45 * grip_r * ux),
               colours["shine"], 0.35)

    heart = lens.shape
    x0, y0 = lens.lobes[0][0] - lens.radius, lens.lobes[0][1] - lens.radius
    x1, y1 = lens.lobes[1][0] + lens.radius, lens.tip[1]
    c.fill(heart, colours["line"])
    c.fill(grow(heart, -line), gradient(*colours["rim"], x0, y0, x1, y1))
    inner = -line - rim
    if detail:
        c.fill(grow(heart, inner), colours["line"])
        inner -= line * 0.7
    c.fill(grow(heart, inner), gradient(*colours["glass"], x0, y0, x1, y1))

    # glints on the upper left lobe
    lx, ly = lens.lobes[0]
    glass_r = lens.radius + inner
    if detail:
        c.fill(arc(lx, ly, lens.radius - line - rim / 2, 196, 58, rim * 0.35),
               colours["shine"], 0.5)
        c.fill(arc(lx, ly, glass_r * 0.66, 192, 62, glass_r * 0.2),
               colours["shine"], 0.9)
        c.fill(circle(lx + glass_r * 0.66 * math.cos(math.radians(277)),
                      ly + glass_r * 0.66 * math.sin(math.radians(277)),
                      glass_r * 0.1), colours["shine"], 0.9)
    else:
        # a crisp square of whole pixels reads better than a tiny blurred dot
        gx, gy = math.floor(lx - glass_r * 0.4), math.floor(ly - glass_r * 0.4)
        g = max(1, round(glass_r / 3))
        c.fill(rect(gx, gy, gx + g, gy + g), colours["shine"])


def draw_loupe(c):
    paint_loupe(c, LOUPE_COLOURS, Heart(3, 3, 56, 52, lobes=0.8),
                handle_end=(65, 65), line=1.6, rim=4.6, neck_r=3.4, neck_len=7.0,
                grip_r=4.6, detail=True)


def draw_tray(c, colours=LOUPE_COLOURS, line=1.0):
    n = c.size
    k = n / 16.0
    paint_loupe(c, colours, Heart(0, 1, round(13 * k), round(13 * k), lobes=0.85),
                handle_end=(n - 2.8 * k, n - 2.8 * k), line=line, rim=k,
                neck_r=1.0 * k, neck_len=0, grip_r=1.35 * k, detail=False)


def draw_tray_vga(c):
    # hard pixels: thinner strokes keep diagonals one pixel wide
    draw_tray(c, LOUPE_VGA_COLOURS, line=0.75)


def draw_wrench(c):
    head_x, head_y, tail_x, tail_y = 33.5, 14.5, 13.0, 35.0   # extremes on whole pixels
    along = math.degrees(math.atan2(head_y - tail_y, head_x - tail_x))
    ux, uy = math.cos(math.radians(along)), math.sin(math.radians(along))

    body = union(circle(head_x, head_y, 10.5),
                 capsule(tail_x, tail_y, head_x, head_y, 4.1),
                 circle(tail_x, tail_y, 8.0))
    jaw = box(head_x + 6.5 * ux, head_y + 6.5 * uy, 7.5, 3.9, angle=along)
    hexagon = polygon([(tail_x + 4.0 * math.cos(math.radians(a + along)),
                        tail_y + 4.0 * math.sin(math.radians(a + along)))
                       for a in range(0, 360, 60)])
    wrench = subtract(body, jaw, hexagon)

    c.fill(wrench, (46, 52, 62))
    # lighter along the upper left edge, as if lit from there
    nx, ny = uy, -ux
    if ny > 0:
        nx, ny = -nx, -ny
    mx, my = (head_x + tail_x) / 2, (head_y + tail_y) / 2
    steel = gradient((236, 240, 245), (120, 130, 144),
                     mx + 10 * nx, my + 10 * ny, mx - 10 * nx, my - 10 * ny)
    c.fill(grow(wrench, -1.4), steel)
    shine = capsule(tail_x + 8 * ux + 1.6 * nx, tail_y + 8 * uy + 1.6 * ny,
                    head_x - 11 * ux + 1.6 * nx, head_y - 11 * uy + 1.6 * ny, 0.8)
    c.fill(shine, WHITE, 0.7)


def draw_exit(c):
    # green sign with white lettering
    c.fill(rect(7, 1, 24, 10, radius=1.0), (12, 92, 44))
    c.fill(rect(8, 2, 23, 9), (30, 160, 80))
    c.text("EXIT", 9, 3, WHITE)

    # door frame and the daylight through the doorway
    c.fill(rect(5, 13, 27, 32), (66, 40, 24))
    daylight = gradient((255, 250, 214), (252, 210, 110), 16, 15, 16, 32)
    c.fill(rect(7, 15, 25, 32), daylight)
    # door standing open towards us, hinged on the left
    slab = polygon([(7, 15), (17, 11), (17, 32), (7, 32)])
    c.fill(slab, (70, 38, 18))
    c.fill(grow(slab, -1.1), gradient((196, 124, 66), (140, 82, 40), 7, 20, 17, 20))
    panel = polygon([(9, 18), (15, 15.5), (15, 29.5), (9, 29.5)])
    c.fill(subtract(panel, grow(panel, -1.0)), (110, 64, 30), 0.8)
    c.fill(circle(14.2, 23, 1.2), (70, 38, 18))
    c.fill(circle(14.2, 23, 0.8), (250, 214, 96))


def paint_badge(c, line):
    """A blue disc filling the canvas, lighter at the top."""
    n = c.size
    r = n / 2 - 1          # whole-pixel extremes avoid lone pixels on the rim
    c.fill(circle(n / 2, n / 2, r), (16, 50, 120))
    c.fill(circle(n / 2, n / 2, r - line),
           gradient((100, 170, 250), (22, 84, 196), 0, 0, 0, n))
    gloss = intersect(circle(n / 2, n / 2, r - 2 * line),
                      circle(n / 2, -n * 0.25, n * 0.72))
    c.fill(gloss, WHITE, 0.16)


def paint_glyph(c, shape, drop):
    c.fill(shift(shape, drop * 0.6, drop), (10, 40, 100), 0.4)
    c.fill(shape, WHITE)


def draw_help(c):
    paint_badge(c, line=1.2)
    hook_end = (16 + 4.6 * math.cos(math.radians(45)),
                12.5 + 4.6 * math.sin(math.radians(45)))
    mark = union(arc(16, 12.5, 4.6, 180, 225, 3.6),
                 capsule(*hook_end, 16, 18.2, 1.8),
                 capsule(16, 18.2, 16, 19.8, 1.8),
                 circle(16, 24.8, 2.1))
    paint_glyph(c, mark, drop=0.8)


def draw_about(c):
    paint_badge(c, line=1.5)
    letter = union(circle(24, 13, 3.6),
                   rect(20.5, 19.5, 27.5, 35.5, radius=0.6),
                   rect(17.5, 19.5, 27.5, 23.0, radius=0.6),
                   rect(17.0, 32.5, 31.0, 36.0, radius=0.6))
    paint_glyph(c, letter, drop=1.0)


# Cursors: monochrome, every drawn pixel inverts the screen.  Each is drawn
# around its hot spot pixel, so the two cannot drift apart.

IDLE_HOT_SPOT = (21, 11)      # centre of the lens
PRESS_HOT_SPOT = (15, 16)     # centre of the crosshair


def draw_idle_cursor(c):
    hx, hy = IDLE_HOT_SPOT
    cx, cy = hx + 0.5, hy + 0.5             # middle of the hot spot pixel
    dx, dy = -1 / SQRT2, 1 / SQRT2          # handle towards the lower left
    c.fill(ring(cx, cy, 6.5, 2.0), WHITE)
    c.fill(capsule(cx + 7.5 * dx, cy + 7.5 * dy, cx + 15 * dx, cy + 15 * dy, 1.6),
           WHITE)
    c.fill(rect(hx - 2, hy, hx + 3, hy + 1), WHITE)     # plus sign
    c.fill(rect(hx, hy - 2, hx + 1, hy + 3), WHITE)


def draw_press_cursor(c):
    hx, hy = PRESS_HOT_SPOT
    c.fill(ring(hx + 0.5, hy + 0.5, 10.9, 2.0), WHITE)
    for k in range(-8, 9, 2):               # dots on every other pixel
        c.blend(hx + k, hy, WHITE, 1.0)
        c.blend(hx, hy + k, WHITE, 1.0)


# ---------------------------------------------------------------------------
# What gets written: file -> [(size, bits per pixel, painter)].

ICONS = {
    "icons/loupe.ico": [(72, 24, draw_loupe)],
    "icons/tray.ico": [(16, 4, draw_tray_vga), (16, 8, draw_tray),
                       (16, 32, draw_tray), (24, 4, draw_tray_vga),
                       (24, 8, draw_tray), (24, 32, draw_tray)],
    "icons/wrench.ico": [(48, 8, draw_wrench)],
    "icons/exit.ico": [(32, 32, draw_exit)],
    "icons/help.ico": [(32, 24, draw_help)],
    "icons/about.ico": [(48, 24, draw_about)],
}

# file -> (painter, hot spot); all cursors are 32 x 32 monochrome.
CURSORS = {
    "cursors/idle.cur": (draw_idle_cursor, IDLE_HOT_SPOT),
    "cursors/press.cur": (draw_press_cursor, PRESS_HOT_SPOT),
}


# ---------------------------------------------------------------------------
# Palettes

VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def median_cut(counts, n):
    """Reduce {colour: pixel count} to at most n colours."""
    boxes = [sorted(counts.items())]

    def spread(items, ch):
        return max(c[ch] for c, _ in items) - min(c[ch] for c, _ in items)

    while len(boxes) < n:
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        items = max(splittable, key=lambda b: max(spread(b, ch) for ch in range(3)))
        ch = max(range(3), key=lambda ch: spread(items, ch))
        items.sort(key=lambda item: (item[0][ch], item[0]))
        half, seen, cut = sum(cnt for _, cnt in items) / 2, 0, 1
        for cut, (_, cnt) in enumerate(items[:-1], 1):
            seen += cnt
            if seen >= half:
                break
        boxes.remove(items)
        boxes += [items[:cut], items[cut:]]

    palette = []
    for items in boxes:
        total = sum(cnt for _, cnt in items)
        palette.append(tuple(int(sum(c[ch] * cnt for c, cnt in items) / total + 0.5)
                             for ch in range(3)))
    return palette


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


# ---------------------------------------------------------------------------
# File formats

def row_bytes(data):
    """Pad a bitmap row to a multiple of four bytes."""
    return bytes(data) + b"\0" * (-len(data) % 4)


def bit_row(bits):
    out = bytearray((len(bits) + 7) // 8)
    for i, bit in enumerate(bits):
        if bit:
            out[i // 8] |= 0x80 >> (i % 8)
    return row_bytes(out)


def dib(size, bpp, palette, colour_rows, mask_rows):
    """BITMAPINFOHEADER, palette, XOR bitmap and AND mask; rows bottom up and
    the height doubled to count both bitmaps, as icon resources expect."""
    xor = b"".join(reversed(colour_rows))
    mask = b"".join(bit_row(r) for r in reversed(mask_rows))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + table + xor + mask


def encode_icon_image(canvas, bpp):
    rows = canvas.rgba()
    if bpp == 32:
        # the alpha channel does the work; the mask is kept for old readers
        colour_rows = [row_bytes(b"".join(bytes((b, g, r, a)) for r, g, b, a in row))
                       for row in rows]
        mask_rows = [[a < 128 for *_, a in row] for row in rows]
        return dib(canvas.size, 32, [], colour_rows, mask_rows)

    # Without alpha a pixel is either shown or masked; masked ones stay black
    # so the XOR step leaves the screen alone.
    mask_rows = [[a < 128 for *_, a in row] for row in rows]
    solid = [[rgba[:3] if not masked else BLACK for rgba, masked in zip(row, mrow)]
             for row, mrow in zip(rows, mask_rows)]
    if bpp == 24:
        colour_rows = [row_bytes(b"".join(bytes((b, g, r)) for r, g, b in row))
                       for row in solid]
        return dib(canvas.size, 24, [], colour_rows, mask_rows)

    if bpp == 8:
        counts = {}
        for row, mrow in zip(solid, mask_rows):
            for rgb, masked in zip(row, mrow):
                if not masked:
                    counts[rgb] = counts.get(rgb, 0) + 1
        palette = [BLACK] + median_cut(counts, 255)
    else:
        palette = VGA_PALETTE
    index = {}
    for row in solid:
        for rgb in row:
            if rgb not in index:
                index[rgb] = nearest(palette, rgb)
    palette = palette + [BLACK] * ((1 << bpp) - len(palette))
    if bpp == 8:
        colour_rows = [row_bytes([index[rgb] for rgb in row]) for row in solid]
    else:
        colour_rows = []
        for row in solid:
            nibbles = [index[rgb] for rgb in row] + [0] * (len(row) % 2)
            colour_rows.append(row_bytes([nibbles[i] << 4 | nibbles[i + 1]
                                          for i in range(0, len(nibbles), 2)]))
    return dib(canvas.size, bpp, palette, colour_rows, mask_rows)


def icon_file(kind, images):
    """ICONDIR (kind 1 = icon, 2 = cursor) followed by the images.
    images: [(size, colour count byte, planes or hot x, bpp or hot y, data)]."""
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = len(out) + 16 * len(images)
    for size, colours, word1, word2, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0,
                           word1, word2, len(data), offset)
        offset += len(data)
    return out + b"".join(image[-1] for image in images)


def make_icon(entries):
    images = []
    for size, bpp, painter in entries:
        canvas = Canvas(size, smooth=bpp > 4)
        painter(canvas)
        colours = 1 << bpp if bpp < 8 else 0
        images.append((size, colours, 1, bpp, encode_icon_image(canvas, bpp)))
    return icon_file(1, images)


def make_cursor(painter, hot_spot):
    canvas = Canvas(32, smooth=False)
    painter(canvas)
    drawn = [[a >= 128 for *_, a in row] for row in canvas.rgba()]
    everywhere = [[True] * 32 for _ in range(32)]
    # AND 1 everywhere keeps the screen; XOR 1 then inverts it where drawn.
    data = dib(32, 1, [BLACK, WHITE], [bit_row(r) for r in drawn], everywhere)
    return icon_file(2, [(32, 2, hot_spot[0], hot_spot[1], data)])


def write(relative, data):
    path = os.path.join(RES_DIR, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path, RES_DIR), len(data), "bytes")


def main():
    for name, entries in ICONS.items():
        write(name, make_icon(entries))
    for name, (painter, hot_spot) in CURSORS.items():
        write(name, make_cursor(painter, hot_spot))


if __name__ == "__main__":
    main()

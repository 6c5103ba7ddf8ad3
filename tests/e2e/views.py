"""What the loupe should show, computed from the picture beneath it.

Window coordinates throughout: (0, 0) is the loupe window's top-left pixel. Rectangles are
(left, top, right, bottom) with right and bottom exclusive, as the program draws them.
"""

from harness import BLACK, WHITE, Image


def frame(img, rect, colour):
    """A one-pixel line along the inside of rect."""
    left, top, right, bottom = rect
    for x in range(left, right):
        img.set_pixel(x, top, colour)
        img.set_pixel(x, bottom - 1, colour)
    for y in range(top, bottom):
        img.set_pixel(left, y, colour)
        img.set_pixel(right - 1, y, colour)


def plain_rectangle(beneath, source_rect):
    """The plain view of a rectangular loupe: the screen beneath, unchanged but for a black
    line two pixels wide around the source area."""
    img = beneath.copy()
    left, top, right, bottom = source_rect
    frame(img, source_rect, BLACK)
    frame(img, (left + 1, top + 1, right - 1, bottom - 1), BLACK)
    return img


def stretched_from(x, width, source_width):
    """The source column that column x of the stretch shows, as Wine's StretchBlt copies
    pixels: the one under its centre, (x + 0.5) * source width / width, where a centre on a
    source pixel's left edge takes the pixel before. For a whole ratio such as zoom 2 that is
    simply x * source width // width. The same for rows."""
    return ((2 * x + 1) * source_width - 1) // (2 * width)


def stretch_origin(size, source_size):
    """The top-left pixel of the centred source area, in window coordinates."""
    (w, h), (sw, sh) = size, source_size
    return int(w * 0.5 - sw * 0.5), int(h * 0.5 - sh * 0.5)


def stretch(beneath, source_size):
    """The centred source area stretched over the whole window by pixel replication."""
    w, h = beneath.width, beneath.height
    sw, sh = source_size
    sx, sy = stretch_origin((w, h), source_size)
    out = Image(w, h)
    columns = [sx + stretched_from(x, w, sw) for x in range(w)]
    for y in range(h):
        row = sy + stretched_from(y, h, sh)
        for x, col in enumerate(columns):
            out.set_pixel(x, y, beneath.pixel(col, row))
    return out


def smooth(img, anti_alias):
    """The smoothing filters: 0 leaves the picture as it is; 1 is the mean of 3 x 3
    pixels, 2 of 5 x 5, each with the program's single-precision weight (1/9 truncates
    like integer division; 1/25 rounds down just below it, so sums that divide evenly come
    out one lower). The border the filter window does not fit in is never written: black."""
    if anti_alias not in (1, 2):
        return img.copy()
    r = anti_alias  # reach of the filter window: 1 or 2 pixels each side
    w, h = img.width, img.height
    out = Image(w, h)
    for channel in range(3):
        plane = img.data[channel::3]
        # Sums along each row, then along each column of those.
        across = [[0] * w for _ in range(h)]
        for y in range(h):
            row = plane[y * w:(y + 1) * w]
            acc = sum(row[0:2 * r + 1])
            for x in range(r, w - r):
                across[y][x] = acc
                if x + r + 1 < w:
                    acc += row[x + r + 1] - row[x - r]
        for x in range(r, w - r):
            acc = sum(across[y][x] for y in range(0, 2 * r + 1))
            for y in range(r, h - r):
                if r == 1:
                    value = acc // 9
                else:
                    value = (acc - 1) // 25 if acc else 0
                out.data[(y * w + x) * 3 + channel] = value
                if y + r + 1 < h:
                    acc += across[y + r + 1][x] - across[y - r][x]
    return out


INVERSE = bytes(255 - v for v in range(256))


def invert(img):
    """Inverted colours: each channel of every pixel becomes 255 minus its value."""
    return Image(img.width, img.height, img.data.translate(INVERSE))


GRID_FROM_ZOOM = 4.0


def grid_lines(width, source_width):
    """The columns (or rows) pixel mode draws a grid line on: the first of each source
    pixel's run of columns in the stretch."""
    return [x for x in range(width)
            if x == 0 or stretched_from(x, width, source_width)
            != stretched_from(x - 1, width, source_width)]


def centre_pixel(size, source_size, centre):
    """The window pixels (left, top, right, bottom) that show the screen pixel at the
    centre, given in window coordinates as the capture has it."""
    origin = stretch_origin(size, source_size)
    spans = []
    for extent, source, o, c in zip(size, source_size, origin, centre):
        shown = [d for d in range(extent) if o + stretched_from(d, extent, source) == c]
        spans.append((shown[0], shown[-1] + 1))
    (left, right), (top, bottom) = spans
    return left, top, right, bottom


def pixel_marks(img, source_size, centre, zoom):
    """Pixel mode on the finished picture: from zoom 4 a grid line on the first column and
    row of every enlarged pixel, each channel XOR 0x80, once where they cross; then around
    the enlarged pixel of the centre two rings, black inside, white outside."""
    out = img.copy()
    w, h = img.width, img.height
    if zoom >= GRID_FROM_ZOOM:
        columns = set(grid_lines(w, source_size[0]))
        rows = set(grid_lines(h, source_size[1]))
        for y in range(h):
            for x in range(w):
                if y in rows or x in columns:
                    out.set_pixel(x, y, tuple(v ^ 0x80 for v in out.pixel(x, y)))
    left, top, right, bottom = centre_pixel((w, h), source_size, centre)
    frame(out, (left - 1, top - 1, right + 1, bottom + 1), BLACK)
    frame(out, (left - 2, top - 2, right + 2, bottom + 2), WHITE)
    return out


def enlarged_rectangle(beneath, source_size, anti_alias, inverted=False, pixel_mode=None):
    """The enlarged view of a rectangular loupe at opacity 255, without its label:
    stretched, smoothed, with inverted colours when asked (after the smoothing: the 5 x 5
    box turns a uniform area one lower, so its inversion comes out one higher), in pixel
    mode (pixel_mode: the centre in window coordinates and the zoom) with its marks, then a
    black line on the window's edge and a white one inside it, which are never inverted."""
    img = smooth(stretch(beneath, source_size), anti_alias)
    if inverted:
        img = invert(img)
    if pixel_mode:
        img = pixel_marks(img, source_size, *pixel_mode)
    w, h = img.width, img.height
    frame(img, (0, 0, w, h), BLACK)
    frame(img, (1, 1, w - 1, h - 1), WHITE)
    return img


# The zoom label of a rectangular loupe: a white box (5,5)-(40,19) with rounded corners and
# a black outline, and the text from (10, 4) on an opaque white background. The text is in
# Wine's font, so its pixels are checked by rules; everywhere else a view is exact.
LABEL_ZONE = (5, 4, 40, 20)
WIDEST_CELL_OVERHANG = 48  # four characters of a font much wider than the system font


def in_rect(rect, x, y):
    return rect[0] <= x < rect[2] and rect[1] <= y < rect[3]


def with_text_cell(view, explained, zone):
    """The label zone grown to the right by the text's opaque cell. The box is sized for the
    system font; in a wider one the white cell behind the text runs past the box's right
    edge, on the text's own rows. Only that overhang is measured from the screen: the cell's
    left edge, top and bottom, and the box, stay exact. explained(x, y) says whether a pixel
    is what the view shows without the label."""
    left, top, right, bottom = zone
    x = right
    while x < view.width:
        cell = [view.pixel(x, y) for y in range(top, bottom) if not explained(x, y)]
        if not cell:
            break
        assert all(p == WHITE or is_dark(p) for p in cell), \
            f"label text: column {x} past the box is neither the text's white cell nor ink"
        x += 1
    assert x - right <= WIDEST_CELL_OVERHANG, f"label text: its cell runs {x - right} pixels " \
                                              "past the box"
    return (left, top, x, bottom)


def is_dark(rgb):
    return max(rgb) < 128


def blend_channel(under, over, alpha):
    """One channel of a constant-alpha blend, rounded as the system's AlphaBlend does."""
    return (over * alpha + under * (255 - alpha) + 127) // 255


def blend(under, over, alpha):
    """over laid on under at constant opacity alpha / 255, as the enlarged view reaches the
    window: under is what the window showed before."""
    out = Image(under.width, under.height)
    out.data = bytearray(blend_channel(u, o, alpha) for u, o in zip(under.data, over.data))
    return out

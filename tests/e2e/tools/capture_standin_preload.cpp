// Preloaded into the program under Wine: a window system that leaves the program's own
// windows out of screen captures, as a composing desktop can. Wine's X11 driver reads the
// screen for GDI (BitBlt and GetPixel from a screen or desktop DC) with XGetImage on the root
// window; those reads are answered from a picture the test sets, so they never hold the
// program's windows, while the X server, read from outside Wine, shows what the program drew.
//
// CAPTURE_STANDIN_PICTURE names the picture: a binary PPM (P6, maxval 255) of the X screen
// from its top-left corner. The test replaces it by renaming a new file over it; it is read
// again when the file there is another. While the file is missing or not such a picture, the
// reads go to the X server: the program's windows are in the captures again.
//
// Built for the machine, not for Windows: g++ -shared -fPIC. It needs no X headers.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

using Display = void;
using Drawable = unsigned long;

// Xlib's XImage as far as the pixels' layout goes; the rest of it stays Xlib's.
struct XImage {
    int width, height, xoffset, format;
    char* data;
    int byte_order, bitmap_unit, bitmap_bit_order, bitmap_pad, depth, bytes_per_line,
        bits_per_pixel;
    unsigned long red_mask, green_mask, blue_mask;
};

constexpr int ZPixmap = 2;
constexpr int MSBFirst = 1;

using GetImageCall = XImage* (*)(Display*, Drawable, int, int, unsigned int, unsigned int,
                                 unsigned long, int);
using RootCall = Drawable (*)(Display*);

struct Picture {
    int File = -1; // kept open, so that no later file can have its inode number
    struct stat Identity {};
    bool Usable = false;
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgb;
};

pthread_mutex_t Lock = PTHREAD_MUTEX_INITIALIZER;
Picture Current;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool ReadAll(int file, std::vector<unsigned char>& bytes, size_t size) {
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(file, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (got <= 0) {
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

// A header field: white space and comments before it, a number or the magic itself.
bool Field(const std::vector<unsigned char>& b, size_t& at, long& number) {
    for (;;) {
        while (at < b.size() && (b[at] == ' ' || (b[at] >= '\t' && b[at] <= '\r'))) {
            ++at;
        }
        if (at < b.size() && b[at] == '#') {
            while (at < b.size() && b[at] != '\n') {
                ++at;
            }
            continue;
        }
        break;
    }
    number = 0;
    const size_t start = at;
    while (at < b.size() && b[at] >= '0' && b[at] <= '9' && at - start < 6) {
        number = number * 10 + (b[at] - '0');
        ++at;
    }
    return at > start && at < b.size() && !(b[at] >= '0' && b[at] <= '9');
}

// The picture from the file's bytes, or false for anything but an 8-bit P6 picture.
bool Parse(std::vector<unsigned char>& b, Picture& p) {
    if (b.size() < 2 || b[0] != 'P' || b[1] != '6') {
        return false;
    }
    size_t at = 2;
    long width = 0, height = 0, maxval = 0;
    if (!Field(b, at, width) || !Field(b, at, height) || !Field(b, at, maxval) || maxval != 255 ||
        width <= 0 || height <= 0) {
        return false;
    }
    ++at; // the one white-space byte before the pixels
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    if (b.size() < at || b.size() - at < size) {
        return false;
    }
    p.Width = static_cast<int>(width);
    p.Height = static_cast<int>(height);
    p.Rgb.assign(b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + size));
    return true;
}

// Whether a picture stands in for the screen now; reads it again when the file is another.
// Called with Lock held.
bool Refresh() {
    const char* path = std::getenv("CAPTURE_STANDIN_PICTURE");
    struct stat now {};
    if (!path || stat(path, &now) != 0) {
        return false;
    }
    if (Current.File >= 0 && SameFile(now, Current.Identity)) {
        return Current.Usable;
    }
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    Picture next;
    next.File = file;
    std::vector<unsigned char> bytes;
    constexpr off_t Largest = off_t{1} << 30;
    next.Usable = fstat(file, &next.Identity) == 0 && next.Identity.st_size < Largest &&
                  ReadAll(file, bytes, static_cast<size_t>(next.Identity.st_size)) &&
                  Parse(bytes, next);
    if (Current.File >= 0) {
        close(Current.File);
    }
    Current = std::move(next);
    return Current.Usable;
}

int Shift(unsigned long mask) {
    int shift = 0;
    while (shift < 64 && !((mask >> shift) & 1)) {
        ++shift;
    }
    return shift;
}

int Bits(unsigned long mask) {
    int bits = 0;
    for (; mask; mask >>= 1) {
        bits += static_cast<int>(mask & 1);
    }
    return bits;
}

// One 8-bit channel placed in its mask.
unsigned long Channel(unsigned value, unsigned long mask) {
    const int shift = Shift(mask), bits = Bits(mask);
    const unsigned long scaled =
        bits <= 8 ? value >> (8 - bits) : static_cast<unsigned long>(value) << (bits - 8);
    return (scaled << shift) & mask;
}

bool Overwritable(const XImage& image) {
    const int bpp = image.bits_per_pixel;
    return image.format == ZPixmap && image.xoffset == 0 && image.data &&
           (bpp == 16 || bpp == 24 || bpp == 32) && image.red_mask && image.green_mask &&
           image.blue_mask;
}

// The picture's pixels in place of the screen's, where the picture covers the rectangle at
// (x, y) in the root window. Called with Lock held.
void Overwrite(XImage& image, int x, int y) {
    const Picture& p = Current;
    const int bytes = image.bits_per_pixel / 8;
    for (int row = 0; row < image.height; ++row) {
        const int py = y + row;
        if (py < 0 || py >= p.Height) {
            continue;
        }
        unsigned char* out = reinterpret_cast<unsigned char*>(image.data) +
                             static_cast<std::ptrdiff_t>(row) * image.bytes_per_line;
        for (int column = 0; column < image.width; ++column, out += bytes) {
            const int px = x + column;
            if (px < 0 || px >= p.Width) {
                continue;
            }
            const unsigned char* rgb =
                &p.Rgb[(static_cast<size_t>(py) * static_cast<size_t>(p.Width) +
                        static_cast<size_t>(px)) *
                       3];
            const unsigned long value = Channel(rgb[0], image.red_mask) |
                                        Channel(rgb[1], image.green_mask) |
                                        Channel(rgb[2], image.blue_mask);
            for (int i = 0; i < bytes; ++i) {
                const int byte = image.byte_order == MSBFirst ? bytes - 1 - i : i;
                out[i] = static_cast<unsigned char>(value >> (8 * byte));
            }
        }
    }
}

} // namespace

// The X server's own answer, then the picture's pixels written over it: the image keeps the
// format the server gives, whatever Wine asks of it afterwards.
extern "C" XImage* XGetImage(Display* display, Drawable drawable, int x, int y, unsigned int width,
                             unsigned int height, unsigned long planes, int format) {
    static const auto real = reinterpret_cast<GetImageCall>(dlsym(RTLD_NEXT, "XGetImage"));
    static const auto root = reinterpret_cast<RootCall>(dlsym(RTLD_DEFAULT, "XDefaultRootWindow"));
    XImage* image = real(display, drawable, x, y, width, height, planes, format);
    if (!image || !root || drawable != root(display) || planes != ~0UL || !Overwritable(*image)) {
        return image;
    }
    pthread_mutex_lock(&Lock);
    if (Refresh()) {
        Overwrite(*image, x, y);
    }
    pthread_mutex_unlock(&Lock);
    return image;
}

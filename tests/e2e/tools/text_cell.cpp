// Draws a line of text as the loupe draws its labels and readout, for the end-to-end tests: in
// a memory DC made like the loupe's, in its default font, black on the opaque white of the
// text's cell, at the screen's DPI as this Wine prefix has it. Writes "width height" and then
// each row of the cell, a pixel as six hexadecimal digits, RRGGBB. The text is the argument,
// ASCII with \uXXXX for any other character: the command line keeps only what the ANSI code
// page holds. Exit code 0 when written, 1 on a wrong argument or a failed drawing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Decode(const char* in, std::wstring& out) {
    for (const char* p = in; *p; ++p) {
        if (p[0] == '\\' && p[1] == 'u') {
            char digits[5] = {};
            for (int i = 0; i < 4; ++i) {
                if (!p[2 + i]) {
                    return false;
                }
                digits[i] = p[2 + i];
            }
            out += static_cast<wchar_t>(std::strtoul(digits, nullptr, 16));
            p += 5;
        } else {
            out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Aware of the DPI as the loupe is, so that the font is the one it draws with.
    ::SetProcessDPIAware();
    std::wstring text;
    if (argc != 2 || !Decode(argv[1], text) || text.empty()) {
        return 1;
    }
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    SIZE cell{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &cell);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cell.cx, -cell.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || cell.cx <= 0 || cell.cy <= 0) {
        return 1;
    }
    HGDIOBJ old = ::SelectObject(dc, dib);
    ::TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    ::GdiFlush();
    std::printf("%ld %ld\n", static_cast<long>(cell.cx), static_cast<long>(cell.cy));
    const auto* pixels = static_cast<const unsigned*>(bits);
    for (long y = 0; y < cell.cy; ++y) {
        for (long x = 0; x < cell.cx; ++x) {
            std::printf("%06X", pixels[y * cell.cx + x] & 0xFFFFFFu);
        }
        std::printf("\n");
    }
    ::SelectObject(dc, old);
    ::DeleteObject(dib);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return 0;
}

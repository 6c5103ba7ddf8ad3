// Writes where Wine's programs read the pointer, "x y" in screen coordinates, for the
// end-to-end tests: Wine answers GetCursorPos from the position its last mouse event gave for
// a tenth of a second, which can lag behind a pointer the X server has already moved.
// Exit code 0 when written, 1 when the position could not be read.
#include <windows.h>

#include <cstdio>

int main() {
    POINT at{};
    if (!::GetCursorPos(&at)) {
        return 1;
    }
    std::printf("%ld %ld\n", static_cast<long>(at.x), static_cast<long>(at.y));
    return 0;
}

// Plays a program that holds the single-instance mark without a loupe window yet, as one
// that is still starting does, for the end-to-end tests: "hold_instance <ready file>
// <release file>" takes the mark, creates the ready file, and lets the mark go and ends
// once the release file exists. Exit code 0 when done, 1 for bad arguments, 2 when the mark
// was taken already, 3 when the ready file could not be made, 4 when no release came
// within 60 s.
#include "desktop/single_instance.h"

#include "ready_file.h"

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hold_instance <ready file> <release file>\n");
        return 1;
    }
    const SingleInstance mark;
    if (!mark.IsFirst()) {
        return 2;
    }
    // The first program of a session that asks for the desktop window starts the desktop
    // process and waits for it. Asked here, before the starts that are to wait, so that
    // they go as fast as each other.
    ::GetDesktopWindow();
    if (!CreateReadyFile(argv[1])) {
        return 3;
    }
    if (!WaitForReleaseFile(argv[2])) {
        return 4;
    }
    return 0; // the mark goes with this scope
}

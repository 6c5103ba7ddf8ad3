/*
 * Steps over the program's path first, then scans the rest once, so a slash inside the path can't
 * count as a switch.
 */
#include "settings/command_line.h"

namespace {

// Where the arguments start: past the program's path (a folder may be named "h").
size_t ArgumentsStart(std::wstring_view commandLine) {
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const size_t quote = commandLine.find(L'"', 1);
        // With no closing quote the whole text is path, and the scan finds nothing.
        return quote == std::wstring_view::npos ? commandLine.size() : quote + 1;
    }
    const size_t blank = commandLine.find_first_of(L" \t");
    return blank == std::wstring_view::npos ? commandLine.size() : blank;
}

} // namespace

bool HasHideSwitch(std::wstring_view commandLine) {
    bool found = false;
    size_t i = ArgumentsStart(commandLine);
    while (i < commandLine.size()) {
        if (commandLine[i] != L'/') {
            ++i;
            continue;
        }
        if (i + 1 < commandLine.size()) {
            const wchar_t letter = commandLine[i + 1];
            found = found || letter == L'H' || letter == L'h';
        }
        // In "/a /H" this lands on the second slash; in "/a/H" it jumps over it, giving false. It
        // may pass the end, which the loop's test allows.
        i += 3;
    }
    return found;
}

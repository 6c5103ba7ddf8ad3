#include "settings/command_line.h"

bool HasHideSwitch(std::string_view commandLine) {
    bool found = false;
    size_t i = 1;
    while (i < commandLine.size()) {
        if (commandLine[i] != '/') {
            ++i;
            continue;
        }
        if (i + 1 < commandLine.size()) {
            const char letter = commandLine[i + 1];
            found = found || letter == 'H' || letter == 'h';
        }
        i += 3;
    }
    return found;
}

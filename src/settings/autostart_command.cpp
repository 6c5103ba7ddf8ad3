#include "settings/autostart_command.h"

std::wstring AutoStartCommand(std::wstring_view programPath) {
    std::wstring command;
    command.reserve(programPath.size() + 5);
    command += L'"';
    command += programPath;
    command += L"\" /H";
    return command;
}

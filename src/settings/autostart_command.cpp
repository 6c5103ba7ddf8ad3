#include "settings/autostart_command.h"

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::wstring AutoStartCommand(std::wstring_view programPath) {
    std::wstring command;
    command.reserve(programPath.size() + 5);
    command += L'"';
    command += programPath;
    command += L"\" /H";
    return command;
}

std::wstring_view ProgramOfAutoStartCommand(std::wstring_view command) {
    std::wstring_view text = Trimmed(command);
    const size_t n = text.size();
    if (n >= 3 && IsBlank(text[n - 3]) && text[n - 2] == L'/' &&
        (text[n - 1] == L'H' || text[n - 1] == L'h')) {
        text = Trimmed(text.substr(0, n - 2));
    }
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

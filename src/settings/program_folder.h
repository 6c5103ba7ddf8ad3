// Files that live beside the program: the settings file and the help file.
#pragma once

#include <string>
#include <string_view>

// Everything before the last path separator; "." for a bare file name.
template <class Char>
std::basic_string<Char> FolderOf(std::basic_string_view<Char> path) {
    const Char separators[] = {Char('\\'), Char('/'), Char(0)};
    const auto cut = path.find_last_of(separators);
    if (cut == std::basic_string_view<Char>::npos) {
        return std::basic_string<Char>(1, Char('.'));
    }
    return std::basic_string<Char>(path.substr(0, cut));
}

// The file called name in the folder of the program whose full path is given.
template <class Char>
std::basic_string<Char> BesideProgram(std::basic_string_view<Char> programPath,
                                      std::basic_string_view<Char> name) {
    return FolderOf(programPath) + Char('\\') + std::basic_string<Char>(name);
}

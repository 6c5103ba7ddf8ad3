// Where the help file opens: the start page of the interface language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The start page inside the help file for a language: the Russian one for 1, the English one
// for every other value, as the interface texts choose their table.
std::u16string_view HelpStartPage(int16_t language);

// The help viewer's one argument: the help file and its page joined by "::", in quotes, so
// that blanks in the path stay part of it.
std::u16string HelpViewerArgument(std::u16string_view helpFile, int16_t language);

// Where the help file opens: the start page of the interface language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The start page inside the help file for a language: the Russian one for 1, the English one
// for every other value, as the interface texts choose their table.
std::u16string_view HelpStartPage(int16_t language);

// What the help viewer is asked to show: the help file and its page joined by "::". It is
// handed over as a string of its own, never parsed from a command line, so a path with blanks
// needs no quotes.
std::u16string HelpTopicPath(std::u16string_view helpFile, int16_t language);

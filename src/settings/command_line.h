#pragma once

#include <string_view>

// True when the arguments hold the hide switch: a slash followed by H or h. The program's
// path, which comes first, is skipped as Windows splits it off: up to its closing quote when
// it starts with one, else up to the first blank. In what follows only the letter right
// after a slash counts, and the scan resumes three characters past the slash.
bool HasHideSwitch(std::wstring_view commandLine);

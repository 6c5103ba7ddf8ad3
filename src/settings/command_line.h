#pragma once

#include <string_view>

// True when a slash followed by H or h stands anywhere after the first character. Only the
// letter right after a slash counts, and the scan resumes three characters past the slash.
bool HasHideSwitch(std::string_view commandLine);

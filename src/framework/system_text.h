// The texts Windows has for its error codes.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

// The system's text for an error code or HRESULT, in the language of the LANGID given where
// Windows has it in that language, else in its own; empty when it has none.
std::wstring SystemText(uint32_t code, uint16_t language);

} // namespace fw

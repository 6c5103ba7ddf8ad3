// The reason Windows gives for a failure, as a message shows it, free of Windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A code as Windows shows codes: a system error in decimal (5), an HRESULT, whose top bit is
// set, in hexadecimal (0x88982F50).
std::u16string ErrorCodeText(uint32_t code);

// The code to ask the system's text for: an HRESULT that wraps a system error (0x80070005)
// as that error (5), whose text every Windows has; any other code as it is.
uint32_t SystemErrorOf(uint32_t code);

// The system's text for a failure as a sentence of its own: without the blanks and the line
// break that FormatMessage leaves around it, and with a full stop where it ends without a
// mark of its own. Without a text, the code in codePattern (for its %1).
std::u16string FailureReason(std::u16string_view systemText, uint32_t code,
                             std::u16string_view codePattern);

// The Windows language id (LANGID) of the interface's language, to ask the system's texts in:
// Russian for the Russian interface, English (United States) for the English one.
uint16_t InterfaceLanguageId();

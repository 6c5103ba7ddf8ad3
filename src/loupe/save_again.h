// When saving the loupe's view brings the Save As dialog back, free of Windows.
#pragma once

#include <cstdint>

// The Save As dialog's own "the file name is not valid" (FNERR_INVALIDFILENAME), the
// extended error it may end with instead of asking the user again.
constexpr uint32_t DialogNameNotValid = 0x3002;

// Whether the dialog that ended with this extended error opens again: for a name it did not
// take, with the suggested name, rather than a beep and nothing saved. Other errors mean no
// dialog could be shown.
bool AskAgainAfterDialogError(uint32_t dialogError);

// Whether a write that failed with this system error brings the dialog back with the same
// path, after the message that says why, for the user to mend: Windows refused the name or
// the folder the user gave, not the writing itself.
bool AskAgainAfterWriteError(uint32_t writeError);

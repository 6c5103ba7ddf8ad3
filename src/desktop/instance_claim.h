// What a start makes of its request for the session's one-program mark, free of Windows.
#pragma once

#include <cstdint>

enum class InstanceClaim {
    Ours,        // the mark is this start's: it runs the program and holds the mark
    Taken,       // another program holds it: hand over to its loupe, or end
    Unavailable, // no mark to be had at all: run without one
};

// From CreateMutexW's answer: whether it gave a handle, and the last error after it.
InstanceClaim ClaimOfMark(bool gotHandle, uint32_t lastError);

#include "desktop/instance_claim.h"

namespace {

// Error numbers, spelled here to keep this file free of Windows.
constexpr uint32_t AccessDenied = 5;    // ERROR_ACCESS_DENIED
constexpr uint32_t AlreadyExists = 183; // ERROR_ALREADY_EXISTS

} // namespace

InstanceClaim ClaimOfMark(bool gotHandle, uint32_t lastError) {
    if (gotHandle) {
        return lastError == AlreadyExists ? InstanceClaim::Taken : InstanceClaim::Ours;
    }
    // A copy run as administrator holds the mark, and a start with normal rights may not
    // open it: two loupes would then fight over the screen and the hot keys.
    if (lastError == AccessDenied) {
        return InstanceClaim::Taken;
    }
    return InstanceClaim::Unavailable; // better a second program than none
}

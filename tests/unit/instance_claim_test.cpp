#include "desktop/instance_claim.h"

#include <gtest/gtest.h>

#include <ostream>

static std::ostream& operator<<(std::ostream& os, InstanceClaim claim) {
    constexpr const char* Names[] = {"Ours", "Taken", "Unavailable"};
    return os << Names[static_cast<int>(claim)];
}

TEST(InstanceClaim, WhatTheMutexAnswerMeans) {
    struct Case {
        const char* Name;
        bool GotHandle;
        uint32_t LastError;
        InstanceClaim Claim;
    };
    const Case cases[] = {
        {"made afresh", true, 0, InstanceClaim::Ours},
        {"opened: another start holds it", true, 183, InstanceClaim::Taken},
        // A copy running as administrator holds it, and a start with normal rights may not
        // open it: taken all the same.
        {"refused", false, 5, InstanceClaim::Taken},
        // The name belongs to an object of another kind, or the system is out of memory.
        {"the name is another object's", false, 6, InstanceClaim::Unavailable},
        {"no memory", false, 8, InstanceClaim::Unavailable},
        {"no handle, no error given", false, 0, InstanceClaim::Unavailable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClaimOfMark(c.GotHandle, c.LastError), c.Claim) << c.Name;
    }
}

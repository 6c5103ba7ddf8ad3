#include "base/system_errors.h"
#include "loupe/save_again.h"

#include <gtest/gtest.h>

// After the message that says why, the dialog comes back with the path for the user to mend
// where Windows refused the path itself; a refusal to write is only told.
TEST(SaveAgain, AfterAWriteThatFailed) {
    struct Case {
        uint32_t Error;
        bool Again;
    };
    const Case cases[] = {
        {system_error::InvalidName, true},     // "a<b.png" where the dialog lets it through
        {system_error::BadPathName, true},     //
        {system_error::FileNameTooLong, true}, // a name past the file system's 255
        {system_error::FileNotFound, true},    // Wine's answer to a name past 255 bytes
        {system_error::PathNotFound, true},    // a file where a folder should be
        {system_error::NotADirectory, true},   //
        {system_error::InvalidDrive, true},    //
        {system_error::AccessDenied, false},   // a folder the user may not write
        {19, false},                           // ERROR_WRITE_PROTECT
        {112, false},                          // ERROR_DISK_FULL
        {system_error::SharingViolation, false},
        {0x88982F50, false}, // the encoder could not be made
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AskAgainAfterWriteError(c.Error), c.Again) << c.Error;
    }
}

// The dialog's own refusal of a name brings it back; a dialog that could not be shown
// (CDERR_DIALOGFAILURE, FNERR_BUFFERTOOSMALL and the like) does not.
TEST(SaveAgain, AfterTheDialogEndedWithAnError) {
    struct Case {
        uint32_t Error;
        bool Again;
    };
    const Case cases[] = {
        {0x3002, true}, {0x3003, false}, {0x3001, false}, {0xFFFF, false}, {0x0002, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AskAgainAfterDialogError(c.Error), c.Again) << c.Error;
    }
}

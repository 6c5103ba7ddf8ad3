#include "loupe/save_again.h"

#include "base/system_errors.h"

bool AskAgainAfterDialogError(uint32_t dialogError) {
    return dialogError == DialogNameNotValid;
}

bool AskAgainAfterWriteError(uint32_t writeError) {
    switch (writeError) {
    case system_error::InvalidName:     // a character the file system refuses
    case system_error::BadPathName:     // a path of a form Windows refuses
    case system_error::FileNameTooLong: // a name longer than the file system takes
    case system_error::FileNotFound:    // a new file "not found": a name it cannot take
    case system_error::PathNotFound:    // a folder that is not there, or a file in its place
    case system_error::NotADirectory:
    case system_error::InvalidDrive:
        return true;
    default:
        return false;
    }
}

#include "base/system_errors.h"
#include "framework/whole_file_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end()); // the paths here are ASCII
}

// start, folders "folder123\" as many as fit, and a file name padded to make length in all.
std::u16string PathOfLength(std::u16string_view start, size_t length) {
    const std::u16string_view name = u"picture.png";
    std::u16string path(start);
    while (path.size() + 10 + name.size() <= length) {
        path += u"folder123\\";
    }
    path += std::u16string(length - path.size() - name.size(), u'x');
    path += name;
    return path;
}

} // namespace

// The file and its temporary file, neither bound by MAX_PATH where the path takes the long
// form (\\?\ before it); a path that does not take it stays as it is, for Windows to judge.
TEST(WholeFilePaths, TheLongFormWhereThePathTakesIt) {
    struct Case {
        std::u16string Path;
        bool Prefixed; // gets \\?\ (or \\?\UNC\ for a share)
        unsigned Attempt = 0;
        const char16_t* Suffix = u".1234.tmp";
        size_t Kept = std::u16string::npos; // how much of the file's name the temporary keeps
    };
    const std::u16string share = u"\\\\server\\share\\";
    const Case cases[] = {
        {u"C:\\Users\\Anna\\Pictures\\picture.png", true},
        // The file fits in MAX_PATH, the temporary file not; both past it.
        {PathOfLength(u"C:\\", 259), true},
        {PathOfLength(u"C:\\", 260), true},
        {PathOfLength(u"C:\\", 300), true},
        {PathOfLength(u"d:\\", 300), true},
        {share + u"Pictures\\picture.png", true},
        {PathOfLength(share, 300), true},
        // Another name when a file stands in the way of the first.
        {u"C:\\Pictures\\picture.png", true, 2, u".1234-2.tmp"},
        // Names as long as a file system takes: the temporary name no longer than they are.
        {u"C:\\Pictures\\" + std::u16string(246, u'n'), true, 0, u".1234.tmp", 246},
        {u"C:\\Pictures\\" + std::u16string(250, u'n'), true, 0, u".1234.tmp", 246},
        {u"C:\\Pictures\\" + std::u16string(255, u'n'), true, 0, u".1234.tmp", 246},
        {u"C:\\Pictures\\" + std::u16string(255, u'n'), true, 12, u".1234-12.tmp", 243},
        {std::u16string(255, u'n'), false, 0, u".1234.tmp", 246},
        // In the long form already, or a device's path.
        {u"\\\\?\\C:\\Pictures\\picture.png", false},
        {u"\\\\?\\UNC\\server\\share\\picture.png", false},
        {u"\\\\.\\C:\\picture.png", false},
        // Not fully qualified: relative to the current folder, the current folder of the
        // drive, or the current drive.
        {u"picture.png", false},
        {u"Pictures\\picture.png", false},
        {u"C:picture.png", false},
        {u"\\Pictures\\picture.png", false},
        {u"\\\\server\\share", false},
        // What Windows would clean up first, and the long form would take as it stands.
        {u"C:/Pictures/picture.png", false},
        {u"C:\\Pictures\\..\\picture.png", false},
        {u"C:\\Pictures\\.\\picture.png", false},
        {u"C:\\Pictures\\\\picture.png", false},
        {u"C:\\Pictures.\\picture.png", false},
        {u"C:\\Pictures \\picture.png", false},
        {u"C:\\Pictures\\picture.png.", false},
        {share + u"..\\picture.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.Path));
        const fw::WholeFilePaths paths = fw::PathsForWholeFile(c.Path, 1234, c.Attempt);
        std::u16string target = c.Path;
        if (c.Prefixed) {
            target = c.Path.rfind(u"\\\\", 0) == 0 ? u"\\\\?\\UNC\\" + c.Path.substr(2)
                                                   : u"\\\\?\\" + c.Path;
        }
        EXPECT_EQ(Narrow(paths.Target), Narrow(target));
        const size_t name = target.find_last_of(u'\\') + 1; // 0 without a backslash
        const size_t kept = c.Kept == std::u16string::npos ? target.size() : name + c.Kept;
        EXPECT_EQ(Narrow(paths.Temporary), Narrow(target.substr(0, kept) + c.Suffix));
        EXPECT_LE(paths.Temporary.size() - name, fw::LongestFileName);
        EXPECT_EQ(Narrow(fw::ExtendedLengthPath(c.Path)), Narrow(target));
    }
}

// Cut short, a name keeps both halves of a character beyond the BMP or neither.
TEST(WholeFilePaths, ATemporaryNameCutShortKeepsWholeCharacters) {
    const std::u16string face = u"\U0001F600"; // two UTF-16 units
    struct Case {
        std::u16string Name;
        std::u16string Kept;
    };
    const Case cases[] = {
        {std::u16string(244, u'n') + face + u"n.png", std::u16string(244, u'n') + face},
        {std::u16string(245, u'n') + face + u"n.png", std::u16string(245, u'n')},
    };
    for (const Case& c : cases) {
        const fw::WholeFilePaths paths = fw::PathsForWholeFile(u"C:\\" + c.Name, 1234, 0);
        EXPECT_EQ(paths.Temporary, u"\\\\?\\C:\\" + c.Kept + u".1234.tmp");
    }
}

TEST(WholeFileRetries, OnlyAMomentaryRefusalIsWaitedOut) {
    struct Case {
        uint32_t Error;
        unsigned Waited;
        std::optional<unsigned> Wait;
    };
    const Case cases[] = {
        {system_error::SharingViolation, 0, 10}, // held without letting others delete it
        {system_error::AccessDenied, 0, 10},     // a file being replaced held open
        {system_error::SharingViolation, 90, 10},
        {system_error::AccessDenied, 95, 5},
        {system_error::SharingViolation, 100, std::nullopt},
        {system_error::AccessDenied, 250, std::nullopt},
        {2, 0, std::nullopt}, // ERROR_FILE_NOT_FOUND
        {system_error::PathNotFound, 0, std::nullopt},
        {system_error::FileExists, 0, std::nullopt},
        {112, 0, std::nullopt}, // ERROR_DISK_FULL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fw::RetryWait(c.Error, c.Waited), c.Wait) << c.Error << " after " << c.Waited;
    }
    // About 100 ms in all.
    unsigned waited = 0;
    while (const std::optional<unsigned> wait =
               fw::RetryWait(system_error::SharingViolation, waited)) {
        waited += *wait;
    }
    EXPECT_EQ(waited, 100u);
}

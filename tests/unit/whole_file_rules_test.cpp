#include "framework/whole_file_rules.h"

#include <gtest/gtest.h>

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
        const fw::WholeFilePaths paths = fw::PathsForWholeFile(c.Path, 1234);
        std::u16string target = c.Path;
        if (c.Prefixed) {
            target = c.Path.rfind(u"\\\\", 0) == 0 ? u"\\\\?\\UNC\\" + c.Path.substr(2)
                                                   : u"\\\\?\\" + c.Path;
        }
        EXPECT_EQ(Narrow(paths.Target), Narrow(target));
        EXPECT_EQ(Narrow(paths.Temporary), Narrow(target + u".1234.tmp"));
        EXPECT_EQ(Narrow(fw::ExtendedLengthPath(c.Path)), Narrow(target));
    }
}

// Files written whole or not at all, against the file system Windows (here Wine) gives.
#include "framework/whole_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace {

// An empty folder of its own for each test, removed with what it holds at the end.
class WholeFile : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1] = {};
        ASSERT_NE(::GetTempPathW(MAX_PATH + 1, temp), 0u);
        Folder = std::wstring(temp) + L"whole-file-" + std::to_wstring(::GetCurrentProcessId()) +
                 L"-" + std::to_wstring(::GetTickCount64());
        ASSERT_TRUE(::CreateDirectoryW(Folder.c_str(), nullptr));
    }
    void TearDown() override { Remove(Folder); }

    std::set<std::wstring> Names(const std::wstring& folder) const {
        std::set<std::wstring> names;
        WIN32_FIND_DATAW found{};
        HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") {
                names.insert(name);
            }
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        return names;
    }

    static std::string Read(const std::wstring& path) {
        std::ifstream file(path.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    void Remove(const std::wstring& path) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            for (const std::wstring& name : Names(path)) {
                Remove(path + L"\\" + name);
            }
            ::RemoveDirectoryW(path.c_str());
        } else {
            ::DeleteFileW(path.c_str());
        }
    }

    std::wstring Folder;
};

} // namespace

TEST_F(WholeFile, WritesANewFileAndReplacesAnOldOne) {
    const std::wstring path = Folder + L"\\picture.png";
    const std::string first("\x89PNG\r\n\x1a\n\0first", 14);
    ASSERT_TRUE(fw::WriteWholeFile(path, first));
    EXPECT_EQ(Read(path), first);
    ASSERT_TRUE(fw::WriteWholeFile(path, "second"));
    EXPECT_EQ(Read(path), "second");
    ASSERT_TRUE(fw::WriteWholeFile(path, ""));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(Names(Folder), std::set<std::wstring>{L"picture.png"}); // no temporary file
}

// Nothing written, and nothing left: no temporary file where it could be made, and what
// stood at the path stays. The failure says why.
TEST_F(WholeFile, AFileThatCannotBeWrittenLeavesNothingBehind) {
    struct Case {
        const wchar_t* Path;  // in the test's folder
        const wchar_t* Stays; // a folder there before and after, or nothing
        DWORD Error;
    };
    const Case cases[] = {
        // No folder to write the temporary file to.
        {L"missing\\picture.png", nullptr, ERROR_PATH_NOT_FOUND},
        // A folder of that name, which no file replaces.
        {L"taken.png", L"taken.png", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.Path, c.Path + wcslen(c.Path)));
        if (c.Stays) {
            ASSERT_TRUE(::CreateDirectoryW((Folder + L"\\" + c.Stays).c_str(), nullptr));
        }
        const fw::WriteResult written = fw::WriteWholeFile(Folder + L"\\" + c.Path, "picture");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.Error, c.Error);
        const std::set<std::wstring> expected =
            c.Stays ? std::set<std::wstring>{c.Stays} : std::set<std::wstring>{};
        EXPECT_EQ(Names(Folder), expected);
        if (c.Stays) {
            EXPECT_TRUE(Names(Folder + L"\\" + c.Stays).empty());
            ::RemoveDirectoryW((Folder + L"\\" + c.Stays).c_str());
        }
    }
}

// Paths and names as long as Windows and its file systems take: a settings file in a folder
// whose path passes MAX_PATH, as the program's own may, and a picture whose name is close to
// the longest a file system takes. The temporary file's would be longer still.
TEST_F(WholeFile, LongPathsAndNamesAreWrittenAsAnyOther) {
    struct Case {
        size_t FolderLength; // at least
        std::wstring Name;
    };
    const Case cases[] = {{300, L"kel.ini"}, {0, std::wstring(246, L'n') + L".png"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        std::wstring folder = Folder + L"\\" + std::to_wstring(i);
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
        while (folder.size() < c.FolderLength) {
            folder += L"\\" + std::wstring(40, L'f');
            ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
        }
        const std::wstring path = folder + L"\\" + c.Name;
        const fw::WriteResult written = fw::WriteWholeFile(path, "Length: 300\r\n");
        EXPECT_TRUE(written) << written.Error;
        EXPECT_EQ(Read(L"\\\\?\\" + path), "Length: 300\r\n");
        EXPECT_EQ(Names(L"\\\\?\\" + folder), std::set<std::wstring>{c.Name}); // no temporary file
    }
}

// A file of the temporary file's name that someone else left, hidden as some programs leave
// theirs, is not this save's to overwrite or delete: the picture is written all the same.
TEST_F(WholeFile, AFileInTheWayOfTheTemporaryFileIsLeftAlone) {
    const std::wstring path = Folder + L"\\picture.png";
    const std::wstring name = L"picture.png." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const std::wstring inTheWay = Folder + L"\\" + name;
    { std::ofstream(inTheWay.c_str(), std::ios::binary) << "someone else's"; }
    ASSERT_TRUE(
        ::SetFileAttributesW(inTheWay.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_TRUE(fw::WriteWholeFile(path, "picture"));
    EXPECT_EQ(Read(path), "picture");
    EXPECT_EQ(Read(inTheWay), "someone else's");
    EXPECT_EQ(Names(Folder), (std::set<std::wstring>{L"picture.png", name}));
}

// A virus scanner or a sync client may hold a file it has just seen for a moment, without
// letting it be deleted or replaced: the save waits that moment out.
TEST_F(WholeFile, AFileHeldOpenForAMomentIsReplacedAllTheSame) {
    const std::wstring path = Folder + L"\\picture.png";
    ASSERT_TRUE(fw::WriteWholeFile(path, "earlier"));
    const HANDLE held =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held] {
        ::Sleep(30);
        ::CloseHandle(held);
    });
    const fw::WriteResult written = fw::WriteWholeFile(path, "picture");
    release.join();
    EXPECT_TRUE(written) << written.Error;
    EXPECT_EQ(Read(path), "picture");
    EXPECT_EQ(Names(Folder), std::set<std::wstring>{L"picture.png"}); // no temporary file
}

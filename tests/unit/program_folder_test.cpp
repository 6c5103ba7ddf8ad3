/*
 * Checks that a file name put beside the program's path keeps the folder as spelled, for narrow
 * and wide strings.
 */
#include "settings/program_folder.h"

#include <gtest/gtest.h>

TEST(ProgramFolder, FilesBesideTheProgram) {
    struct Case {
        const char* ProgramPath;
        const char* SettingsFile;
    };
    // Only the last separator becomes a backslash; a bare program name gives the current folder.
    const Case cases[] = {
        {R"(C:\Tools\Loupe\loupe.exe)", R"(C:\Tools\Loupe\kel.ini)"},
        {R"(C:\loupe.exe)", R"(C:\kel.ini)"},
        {R"(\\server\share\dir with blanks\Oculane.exe)",
         R"(\\server\share\dir with blanks\kel.ini)"},
        {R"(Z:\tmp/run/Oculane.exe)", R"(Z:\tmp/run\kel.ini)"},
        {"Oculane.exe", R"(.\kel.ini)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BesideProgram<char>(c.ProgramPath, "kel.ini"), c.SettingsFile);
    }
}

TEST(ProgramFolder, LongAndWidePaths) {
    // 5003 characters, far beyond MAX_PATH's 260, and not ASCII.
    const std::wstring folder = L"C:\\" + std::wstring(5000, L'\x0436');
    EXPECT_EQ(BesideProgram<wchar_t>(folder + L"\\Oculane.exe", L"kel.chm"), folder + L"\\kel.chm");
}

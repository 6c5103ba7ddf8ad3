#include "settings/command_line.h"

#include <gtest/gtest.h>

TEST(HideSwitch, ScanOfTheCommandLine) {
    struct Case {
        const wchar_t* CommandLine;
        bool Hidden;
    };
    const Case cases[] = {
        {LR"("C:\Tools\Loupe\loupe.exe")", false},
        {LR"("C:\Tools\Loupe\loupe.exe" /H)", true},
        {LR"("C:\Tools\Loupe\loupe.exe" /h)", true},
        {LR"("C:\Tools\Loupe\loupe.exe" /Hide)", true},
        {LR"("C:\Tools\Loupe\loupe.exe" -H)", false},
        {LR"("C:\Tools\Loupe\loupe.exe" /x)", false},
        // After a slash the scan resumes three characters on: the second slash is skipped.
        {LR"("C:\Tools\Loupe\loupe.exe" /x/H)", false},
        {LR"("C:\Tools\Loupe\loupe.exe" /xy/H)", true},
        {L"x//H", false},
        // The program's path is not an argument, quoted or not, whatever slashes it holds.
        {LR"("C:/hidden/loupe.exe")", false},
        {LR"("C:/Program Files/hide/loupe.exe" /x)", false},
        {L"C:/home/h/loupe.exe", false},
        {L"C:/home/h/loupe.exe /h", true},
        {L"C:/home/h/loupe.exe\t/h", true},
        {L"a/H", false},
        {L"/H", false},
        // The path ends at its closing quote, as Windows splits it, or is the whole line.
        {LR"("C:/tools/loupe.exe"/H)", true},
        {LR"("C:/tools /H)", false},
        // Blanks first: the path is empty, and what follows are arguments.
        {L" /H", true},
        // A path outside the ANSI code page reads as it is.
        {LR"("C:\Пётр\hide\loupe.exe" /h)", true},
        {LR"(C:\Пётр/hide\loupe.exe)", false},
        // Ends without reading past the text.
        {LR"("loupe.exe" /)", false},
        {LR"("loupe.exe" /q)", false},
        {LR"("loupe.exe" /H)", true},
        {L"", false},
        {L"/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasHideSwitch(c.CommandLine), c.Hidden) << c.CommandLine;
    }
}

TEST(HideSwitch, LongCommandLine) {
    const std::wstring line = L"\"" + std::wstring(100000, L'a') + L"\" /x";
    EXPECT_FALSE(HasHideSwitch(line));
    EXPECT_TRUE(HasHideSwitch(line + L" /h"));
}

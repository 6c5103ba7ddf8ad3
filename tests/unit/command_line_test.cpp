#include "settings/command_line.h"

#include <gtest/gtest.h>

TEST(HideSwitch, ScanOfTheCommandLine) {
    struct Case {
        const char* CommandLine;
        bool Hidden;
    };
    const Case cases[] = {
        {R"("C:\Tools\Loupe\loupe.exe")", false},
        {R"("C:\Tools\Loupe\loupe.exe" /H)", true},
        {R"("C:\Tools\Loupe\loupe.exe" /h)", true},
        {R"("C:\Tools\Loupe\loupe.exe" /Hide)", true},
        {R"("C:\Tools\Loupe\loupe.exe" -H)", false},
        {R"("C:\Tools\Loupe\loupe.exe" /x)", false},
        // After a slash the scan resumes three characters on: the second slash is skipped.
        {R"("C:\Tools\Loupe\loupe.exe" /x/H)", false},
        {R"("C:\Tools\Loupe\loupe.exe" /xy/H)", true},
        {"x//H", false},
        // Anywhere after the first character counts, the program path included.
        {R"("C:/hidden/loupe.exe")", true},
        {"a/H", true},
        {"/H", false},
        // Ends without reading past the text.
        {R"("loupe.exe" /)", false},
        {R"("loupe.exe" /q)", false},
        {R"("loupe.exe" /H)", true},
        {"", false},
        {"/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasHideSwitch(c.CommandLine), c.Hidden) << c.CommandLine;
    }
}

TEST(HideSwitch, LongCommandLine) {
    std::string line = "\"" + std::string(100000, 'a') + "\" /x";
    EXPECT_FALSE(HasHideSwitch(line));
    EXPECT_TRUE(HasHideSwitch(line + " /h"));
}

#include "settings/autostart_command.h"
#include "settings/command_line.h"

#include <gtest/gtest.h>

#include <string>

TEST(AutoStartCommand, QuotedFullPathAndOneHideSwitch) {
    struct Case {
        std::wstring Path;
        std::wstring Command;
    };
    const std::wstring longFolder = L"C:\\" + std::wstring(4000, L'\x0436');
    const Case cases[] = {
        {L"C:\\Tools\\Loupe\\Oculane.exe", L"\"C:\\Tools\\Loupe\\Oculane.exe\" /H"},
        {L"C:\\Program Files\\Oculane\\Oculane.exe",
         L"\"C:\\Program Files\\Oculane\\Oculane.exe\" /H"},
        {L"\\\\server\\share\\Oculane.exe", L"\"\\\\server\\share\\Oculane.exe\" /H"},
        {longFolder + L"\\Oculane.exe", L"\"" + longFolder + L"\\Oculane.exe\" /H"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoStartCommand(c.Path), c.Command);
    }
}

TEST(AutoStartCommand, StartsTheProgramHidden) {
    const std::wstring command = AutoStartCommand(L"C:\\Tools\\Oculane.exe");
    EXPECT_TRUE(HasHideSwitch(std::string(command.begin(), command.end())));
}

TEST(AutoStartCommand, ProgramNamedByAValue) {
    struct Case {
        std::wstring Command;
        std::wstring Program;
    };
    const std::wstring path = L"C:\\Users\\Ann\\AppData\\Local\\Programs\\Oculane\\Oculane.exe";
    const Case cases[] = {
        {AutoStartCommand(path), path},
        {L"\"" + path + L"\" /h", path},
        {L"  \"" + path + L"\"\t/H  ", path},
        {L"\"" + path + L"\"", path},
        {path + L" /H", path},
        {path, path},
        {L"C:\\Program Files\\Oculane\\Oculane.exe /H", L"C:\\Program Files\\Oculane\\Oculane.exe"},
        // Only a whole switch at the end is taken off, and only quotes around the whole path.
        {path + L"/H", path + L"/H"},
        {L"\"" + path + L"\" /Hx", L"\"" + path + L"\" /Hx"},
        {L"\"" + path + L"\" -H", L"\"" + path + L"\" -H"},
        {L"\"" + path, L"\"" + path},
        {L"\"", L"\""},
        {L"", L""},
        {L" /H", L"/H"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramOfAutoStartCommand(c.Command), c.Program)
            << std::string(c.Command.begin(), c.Command.end());
    }
}

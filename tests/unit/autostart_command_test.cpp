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
    EXPECT_TRUE(HasHideSwitch(command));
}

TEST(AutoStartCommand, ValueNamesAProgramAsWindowsComparesPaths) {
    const std::wstring program = L"C:\\Tools\\Лупа\\Oculane.exe";
    struct Case {
        const wchar_t* Value;
        bool Names;
    };
    const Case cases[] = {
        {L"\"C:\\Tools\\Лупа\\Oculane.exe\" /H", true},    // as this program writes it
        {L"\"c:\\TOOLS\\ЛУПА\\oculane.EXE\" /h", true},    // Latin and Cyrillic in either case
        {L"C:\\Tools\\Лупа\\Oculane.exe /H", true},        // unquoted, as earlier versions wrote
        {L"\"C:\\Tools\\Лупа\\Oculane.exe\" /H /H", true}, // a switch added to a switch
        {L"  \"C:\\Tools\\Лупа\\Oculane.exe\"\t/H  ", true},
        {L"\"C:\\Tools\\Лупа\\Oculane.exe\"", true},
        {L"C:\\Tools\\Лупа\\Oculane.exe", true},
        {L"\"C:\\Downloads\\Oculane.exe\" /H", false},   // another copy
        {L"\"C:\\Tools\\Лупа\\Oculane.exe\" /S", false}, // other arguments
        {L"\"C:\\Tools\\Лупа\\Oculane.exe /H\"", false}, // the switch inside the quotes
        {L"\"C:\\Tools\\Лупа\\Oculane.exe\"/H", false},  // no blank before the switch
        {L"\"C:\\Tools\\Лупа\\Oculane.exe\" /HH", false},
        {L"\"C:\\Tools\\Лупа\\Oculane.ex\" /H", false},
        {L"\"C:\\Tools\\Лупа\\Oculane.exe.\" /H", false},
        {L"C:/Tools/Лупа/Oculane.exe /H", false}, // compared as text, not as a file
        {L"\"\" /H", false},
        {L"/H", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoStartNames(c.Value, program), c.Names) << "case " << (&c - cases);
    }
    // What this program writes names it, whatever the path.
    const std::wstring longPath = L"C:\\" + std::wstring(4000, L'\x0436') + L"\\Oculane.exe";
    EXPECT_TRUE(AutoStartNames(AutoStartCommand(longPath), longPath));
    EXPECT_EQ(AutoStartProgram(AutoStartCommand(program)), program);
}

TEST(AutoStartCommand, CaseFoldsLettersOnlyAndKeepsThemDistinct) {
    struct Case {
        std::wstring Lower;
        std::wstring Upper;
        bool Same;
    };
    const Case cases[] = {
        {L"abcxyz", L"ABCXYZ", true},
        {L"\u00e0\u00e9\u00f6\u00f8\u00fe\u00ff", L"\u00c0\u00c9\u00d6\u00d8\u00de\u0178", true},
        {L"\u0101\u0107\u0142\u0144\u0151\u017e", L"\u0100\u0106\u0141\u0143\u0150\u017d", true},
        {L"\u03b1\u03c9\u03ac\u03cd", L"\u0391\u03a9\u0386\u038e", true},
        {L"\u0430\u044f\u0451\u0456\u0491\u04e9", L"\u0410\u042f\u0401\u0406\u0490\u04e8", true},
        {L"\u00f7", L"\u00d7", false}, // the division and multiplication signs are no letters
        {L"\u0101", L"\u0102", false}, // the next pair's upper-case letter
        {L"[", L"{", false},           // 0x5B and 0x7B differ by the letters' 0x20
        {L"@", L"`", false},
    };
    for (const Case& c : cases) {
        const std::wstring program = L"C:\\" + c.Upper + L"\\Oculane.exe";
        EXPECT_EQ(AutoStartNames(L"\"C:\\" + c.Lower + L"\\Oculane.exe\" /H", program), c.Same)
            << "case " << (&c - cases);
    }
}

TEST(AutoStartCommand, TheValueBelongsToTheCopyItNames) {
    using Owner = AutoStartOwner;
    using Action = AutoStartAction;
    struct Case {
        bool Ticked;
        bool Changed;
        Owner Whose;
        Action Expected;
    };
    const Case cases[] = {
        // Ticked: written where there is none or it is ours, taken over only by a tick.
        {true, false, Owner::Nobody, Action::Write},
        {true, false, Owner::ThisProgram, Action::Write},
        {true, false, Owner::Another, Action::Leave},
        {true, true, Owner::Nobody, Action::Write},
        {true, true, Owner::ThisProgram, Action::Write},
        {true, true, Owner::Another, Action::Write},
        // Clear: ours goes; another copy's only when the user cleared the box.
        {false, false, Owner::Nobody, Action::Leave},
        {false, false, Owner::ThisProgram, Action::Delete},
        {false, false, Owner::Another, Action::Leave},
        {false, true, Owner::Nobody, Action::Leave},
        {false, true, Owner::ThisProgram, Action::Delete},
        {false, true, Owner::Another, Action::Delete},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideAutoStart(c.Ticked, c.Changed, c.Whose), c.Expected)
            << "ticked " << c.Ticked << ", changed " << c.Changed << ", owner "
            << static_cast<int>(c.Whose);
    }
}

// The box shows whether this copy starts with Windows; the settings file counts only where
// no value says.
TEST(AutoStartCommand, TheBoxShowsWhetherThisCopyStarts) {
    using Owner = AutoStartOwner;
    struct Case {
        Owner Whose;
        int16_t Setting;
        bool Ticked;
    };
    const Case cases[] = {
        {Owner::Nobody, 1, true},      {Owner::Nobody, 0, false},     {Owner::Nobody, 2, false},
        {Owner::Nobody, -1, false},    {Owner::ThisProgram, 1, true}, {Owner::ThisProgram, 0, true},
        {Owner::ThisProgram, 2, true}, {Owner::Another, 1, false},    {Owner::Another, 0, false},
        {Owner::Another, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoStartBoxTicked(c.Whose, c.Setting), c.Ticked)
            << "owner " << static_cast<int>(c.Whose) << ", AutoStart " << c.Setting;
    }
}

// From the box as it opens: OK as shown never touches another copy's value, and one OK with
// the box ticked leaves the value naming this copy, whoever it named.
TEST(AutoStartCommand, OneOkWithTheBoxTickedTakesTheValue) {
    for (const AutoStartOwner owner :
         {AutoStartOwner::Nobody, AutoStartOwner::ThisProgram, AutoStartOwner::Another}) {
        for (const int16_t setting : {0, 1}) {
            const bool shown = AutoStartBoxTicked(owner, setting);
            if (owner == AutoStartOwner::Another) {
                EXPECT_EQ(DecideAutoStart(shown, false, owner), AutoStartAction::Leave)
                    << "AutoStart " << setting;
            }
            EXPECT_EQ(DecideAutoStart(true, !shown, owner), AutoStartAction::Write)
                << "owner " << static_cast<int>(owner) << ", AutoStart " << setting;
        }
    }
}

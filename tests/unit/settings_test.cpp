#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

SettingsRecord Read(const std::string& text) {
    SettingsRecord record;
    StringSource source(text);
    ParseSettings(record, source);
    CheckSettings(record);
    return record;
}

// Every field through the text the writer makes, and the two it could hide on its own: the
// zoom's digits beyond the sixth decimal, and a field the writer's table might miss.
bool operator==(const SettingsRecord& a, const SettingsRecord& b) {
    return FormatSettings(a) == FormatSettings(b) && a.Loupe_Zoom == b.Loupe_Zoom &&
           a.Invert == b.Invert && a.PixelGrid == b.PixelGrid && a.LiveView == b.LiveView;
}

SettingsRecord With(void (*change)(SettingsRecord&)) {
    SettingsRecord r;
    change(r);
    return r;
}

const std::string DefaultFile = "Language_id: 0\r\n"
                                "Length: 200\r\n"
                                "Width: 200\r\n"
                                "Loupe_Form: 1\r\n"
                                "Loupe_Zoom: 2.000000\r\n"
                                "AutoStart: 1\r\n"
                                "HideKey: 72\r\n"
                                "ShowKey: 77\r\n"
                                "Opacity: 255\r\n"
                                "AntiAlias: 2\r\n"
                                "Invert: 0\r\n"
                                "PixelGrid: 0\r\n"
                                "LiveView: 1\r\n";

// The file as written before Invert: ten lines, ending with AntiAlias.
std::string FirstTenLines(const std::string& file) {
    const size_t end = file.find("Invert:");
    return file.substr(0, end);
}

// The file as written before PixelGrid: eleven lines, ending with Invert.
std::string FirstElevenLines(const std::string& file) {
    const size_t end = file.find("PixelGrid:");
    return file.substr(0, end);
}

// The file as written before LiveView: twelve lines, ending with PixelGrid.
std::string FirstTwelveLines(const std::string& file) {
    const size_t end = file.find("LiveView:");
    return file.substr(0, end);
}

} // namespace

TEST(SettingsFile, DefaultsAreWrittenAsThirteenCrLfLines) {
    EXPECT_EQ(FormatSettings(SettingsRecord{}), DefaultFile);
}

// Invert is the eleventh line, after the ten the file has always had. A file without it
// reads as it always did, Invert off; a file with it reads its first ten lines the same
// way, so each version of the program reads the other's file.
TEST(SettingsFile, InvertIsAnEleventhLineThatTenLineFilesDoWithout) {
    SettingsRecord changed;
    changed.Language_id = 1;
    changed.Length = 320;
    changed.Loupe_Zoom = 3.5f;
    changed.Opacity = 127;
    changed.AntiAlias = 0;
    struct Case {
        const char* Name;
        std::string Text;
        int16_t Invert;        // read from the whole text
        SettingsRecord Others; // every other field
    };
    const std::string changedFile = FirstElevenLines(FormatSettings(changed));
    const Case cases[] = {
        {"ten lines: the defaults", FirstTenLines(DefaultFile), 0, {}},
        {"ten lines: other values", FirstTenLines(changedFile), 0, changed},
        {"eleven lines, off", changedFile, 0, changed},
        {"twelve lines, off", FirstTwelveLines(FormatSettings(changed)), 0, changed},
        {"thirteen lines, off", FormatSettings(changed), 0, changed},
        {"eleven lines, on", FirstTenLines(changedFile) + "Invert: 1\r\n", 1, changed},
        {"eleven lines, on, without the last line end",
         FirstTenLines(DefaultFile) + "Invert: 1",
         1,
         {}},
        {"eleven lines, on, with line feeds only",
         "Language_id: 1\nLength: 320\nWidth: 200\nLoupe_Form: 1\nLoupe_Zoom: 3.5\n"
         "AutoStart: 1\nHideKey: 72\nShowKey: 77\nOpacity: 127\nAntiAlias: 0\nInvert: 1\n",
         1, changed},
        // Hand-edited: any value but 0 turns the inversion on, kept as written; the low
        // 16 bits of a longer number, as for every other field.
        {"a hand-edited 2", FirstTenLines(DefaultFile) + "Invert: 2\r\n", 2, {}},
        {"a hand-edited -1", FirstTenLines(DefaultFile) + "Invert: -1\r\n", -1, {}},
        {"a hand-edited 65536, whose low 16 bits are 0",
         FirstTenLines(DefaultFile) + "Invert: 65536\r\n",
         0,
         {}},
        {"a word for a value", FirstTenLines(DefaultFile) + "Invert: yes\r\n", 0, {}},
        {"a key without a value", FirstTenLines(DefaultFile) + "Invert:", 0, {}},
        // A twelfth line of another word is not read, as what followed the tenth never was.
        {"a twelfth line", FirstTenLines(DefaultFile) + "Invert: 1\r\nExtra: 5\r\n", 1, {}},
    };
    for (const Case& c : cases) {
        SettingsRecord expected = c.Others;
        expected.Invert = c.Invert;
        const SettingsRecord read = Read(c.Text);
        EXPECT_TRUE(read == expected) << c.Name << "\n" << FormatSettings(read);

        // A copy of the program from before Invert read ten pairs: the same first ten
        // fields from any of these texts.
        SettingsRecord tenOnly = Read(FirstTenLines(c.Text));
        tenOnly.Invert = read.Invert;
        EXPECT_TRUE(tenOnly == read) << c.Name;
    }
}

// The first ten fields are read by position, and one value that does not parse shifts every
// later one by a field; Invert, which has no older readers to agree with, is read only
// under its own word, so such a shift never lands another line's value in it.
TEST(SettingsFile, InvertIsReadOnlyUnderItsOwnWord) {
    const std::string ten = FirstTenLines(DefaultFile);
    auto replaced = [&ten](const std::string& from, const std::string& to) {
        std::string text = ten;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string badLength = replaced("Length: 200", "Length: abc");
    struct Case {
        const char* Name;
        std::string FirstTen;
        std::string Rest;
        int16_t Invert;
    };
    const Case cases[] = {
        {"ten lines, an unreadable length", badLength, "", 0},
        {"ten lines, an unreadable opacity", replaced("Opacity: 255", "Opacity: x"), "", 0},
        {"ten lines, an unreadable smoothing", replaced("AntiAlias: 2", "AntiAlias: ?"), "", 0},
        {"eleven lines, on", ten, "Invert: 1\r\n", 1},
        {"eleven lines, another word", ten, "Inverted: 1\r\n", 0},
        {"eleven lines, the word without its colon", ten, "Invert 1\r\n", 0},
        {"eleven lines, the word in other case", ten, "invert: 1\r\n", 0},
        {"eleven lines, the word and the number run together", ten, "Invert:1\r\n", 0},
        // The shift reaches the eleventh line too: its word is then another line's value.
        {"eleven lines, an unreadable length", badLength, "Invert: 1\r\n", 0},
        {"a word the length of a whole file", ten, std::string(100000, 'I') + " 1", 0},
    };
    for (const Case& c : cases) {
        const SettingsRecord read = Read(c.FirstTen + c.Rest);
        EXPECT_EQ(read.Invert, c.Invert) << c.Name;
        // The first ten fields read as they always did.
        SettingsRecord tenOnly = Read(c.FirstTen);
        tenOnly.Invert = read.Invert;
        EXPECT_TRUE(tenOnly == read) << c.Name;
    }
}

// The first ten fields of text read as they always did, whatever the keyed lines after them.
static void ExpectTheFirstTenAsAlways(const std::string& text, const SettingsRecord& read,
                                      const char* name) {
    SettingsRecord tenOnly = Read(FirstTenLines(text));
    tenOnly.Invert = read.Invert;
    tenOnly.PixelGrid = read.PixelGrid;
    tenOnly.LiveView = read.LiveView;
    EXPECT_TRUE(tenOnly == read) << name;
}

// PixelGrid came after Invert: the twelfth line. The two after the first ten are read by
// their words, in either order; a file of ten or eleven lines, as earlier versions wrote it,
// reads as before and leaves PixelGrid as it was; and those versions read the first ten or
// eleven lines of this one's file as they always did.
TEST(SettingsFile, PixelGridIsATwelfthLineReadByItsWord) {
    const std::string ten = FirstTenLines(DefaultFile);
    const std::string badLength = [&ten] {
        std::string text = ten;
        return text.replace(text.find("Length: 200"), 11, "Length: abc");
    }();
    struct Case {
        const char* Name;
        std::string Text;
        int16_t Before; // PixelGrid before the reading
        int16_t Invert, PixelGrid;
    };
    const Case cases[] = {
        {"twelve lines, both on", ten + "Invert: 1\r\nPixelGrid: 1\r\n", 0, 1, 1},
        {"twelve lines, pixel mode only", ten + "Invert: 0\r\nPixelGrid: 1\r\n", 0, 0, 1},
        {"twelve lines, off", ten + "Invert: 1\r\nPixelGrid: 0\r\n", 1, 1, 0},
        {"the two the other way round", ten + "PixelGrid: 1\r\nInvert: 1\r\n", 0, 1, 1},
        {"pixel mode without the inversion's line", ten + "PixelGrid: 1\r\n", 0, 0, 1},
        {"a hand-edited 7", ten + "Invert: 0\r\nPixelGrid: 7\r\n", 0, 0, 7},
        {"the low 16 bits", ten + "Invert: 0\r\nPixelGrid: 65537\r\n", 0, 0, 1},
        // Files of earlier versions, and files cut short: PixelGrid keeps its value.
        {"ten lines", ten, 1, 0, 1},
        {"eleven lines", ten + "Invert: 1\r\n", 1, 1, 1},
        {"eleven lines and a key without a value", ten + "Invert: 1\r\nPixelGrid:", 1, 1, 1},
        {"a word for a value", ten + "Invert: 0\r\nPixelGrid: on\r\n", 1, 0, 1},
        // Only the word itself, with its colon, and only right after the ten.
        {"another word", ten + "Invert: 0\r\nPixelGrids: 1\r\n", 0, 0, 0},
        {"the word in other case", ten + "Invert: 0\r\npixelgrid: 1\r\n", 0, 0, 0},
        {"the word without its colon", ten + "Invert: 0\r\nPixelGrid 1\r\n", 0, 0, 0},
        {"after another line", ten + "Extra: 1\r\nPixelGrid: 1\r\n", 0, 0, 0},
        {"after a repeated Invert", ten + "Invert: 0\r\nInvert: 0\r\nPixelGrid: 1\r\n", 0, 0, 0},
        // Each word is read once: its second time ends the reading like any other word, so
        // the first value stands.
        {"Invert twice, on then off", ten + "Invert: 1\r\nInvert: 0\r\n", 0, 1, 0},
        {"Invert twice, off then on", ten + "Invert: 0\r\nInvert: 1\r\n", 0, 0, 0},
        {"PixelGrid twice, on then off", ten + "PixelGrid: 1\r\nPixelGrid: 0\r\n", 0, 0, 1},
        {"PixelGrid twice, off then on", ten + "PixelGrid: 0\r\nPixelGrid: 1\r\n", 0, 0, 0},
        // A word whose number does not parse was read all the same: a release that knew only
        // Invert read eleven pairs and left it off here.
        {"Invert without its value, then Invert: 1", ten + "Invert: Invert: 1\r\n", 0, 0, 0},
        {"PixelGrid without its value, then PixelGrid: 1", ten + "PixelGrid: PixelGrid: 1\r\n", 0,
         0, 0},
        // The shift of an unreadable value reaches the two keyed lines too.
        {"twelve lines, an unreadable length", badLength + "Invert: 1\r\nPixelGrid: 1\r\n", 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SettingsRecord read;
        read.PixelGrid = c.Before;
        StringSource source(c.Text);
        ParseSettings(read, source);
        CheckSettings(read);
        EXPECT_EQ(read.Invert, c.Invert) << c.Name;
        EXPECT_EQ(read.PixelGrid, c.PixelGrid) << c.Name;
        ExpectTheFirstTenAsAlways(c.Text, read, c.Name);
    }
}

TEST(SettingsFile, PixelGridRoundTripsAndIsTheTwelfthLine) {
    for (int16_t pixelGrid : {0, 1, 2, -1, 32767, -32768}) {
        SettingsRecord r;
        r.Invert = 1;
        r.PixelGrid = pixelGrid;
        const std::string text = FormatSettings(r);
        const std::string last =
            "Invert: 1\r\nPixelGrid: " + std::to_string(pixelGrid) + "\r\nLiveView: 1\r\n";
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << pixelGrid;
        EXPECT_TRUE(Read(text) == r) << pixelGrid;
        // A version that knows Invert but not PixelGrid reads the first eleven lines as before.
        EXPECT_EQ(Read(FirstElevenLines(text)).Invert, 1) << pixelGrid;
    }
}

// LiveView came after PixelGrid: the thirteenth line, read by its word like the two before
// it, in any order with them and each once. A file of ten to twelve lines, as earlier
// versions wrote it, reads as before and leaves LiveView as it was; and those versions read
// the first ten to twelve lines of this one's file as they always did.
TEST(SettingsFile, LiveViewIsAThirteenthLineReadByItsWord) {
    const std::string ten = FirstTenLines(DefaultFile);
    const std::string badLength = [&ten] {
        std::string text = ten;
        return text.replace(text.find("Length: 200"), 11, "Length: abc");
    }();
    struct Case {
        const char* Name;
        std::string Text;
        int16_t Before; // LiveView before the reading
        int16_t Invert, PixelGrid, LiveView;
    };
    const Case cases[] = {
        {"thirteen lines, frozen", ten + "Invert: 0\r\nPixelGrid: 0\r\nLiveView: 0\r\n", 1, 0, 0,
         0},
        {"thirteen lines, live", ten + "Invert: 1\r\nPixelGrid: 1\r\nLiveView: 1\r\n", 0, 1, 1, 1},
        // In any order with the other two.
        {"first of the three", ten + "LiveView: 0\r\nInvert: 1\r\nPixelGrid: 1\r\n", 1, 1, 1, 0},
        {"between the two", ten + "Invert: 1\r\nLiveView: 0\r\nPixelGrid: 1\r\n", 1, 1, 1, 0},
        {"after the two the other way round", ten + "PixelGrid: 1\r\nInvert: 1\r\nLiveView: 0\r\n",
         1, 1, 1, 0},
        {"without the other two", ten + "LiveView: 0\r\n", 1, 0, 0, 0},
        {"a hand-edited 3", ten + "Invert: 0\r\nPixelGrid: 0\r\nLiveView: 3\r\n", 0, 0, 0, 3},
        {"the low 16 bits", ten + "Invert: 0\r\nPixelGrid: 0\r\nLiveView: 65536\r\n", 1, 0, 0, 0},
        // Files of earlier versions, and files cut short: LiveView keeps its value.
        {"ten lines", ten, 0, 0, 0, 0},
        {"eleven lines", ten + "Invert: 1\r\n", 0, 1, 0, 0},
        {"twelve lines", ten + "Invert: 1\r\nPixelGrid: 1\r\n", 0, 1, 1, 0},
        {"twelve lines and a key without a value",
         ten + "Invert: 1\r\nPixelGrid: 1\r\nLiveView:", 0, 1, 1, 0},
        {"a word for a value", ten + "Invert: 1\r\nPixelGrid: 1\r\nLiveView: off\r\n", 1, 1, 1, 1},
        // Only the word itself, with its colon, and only among the keyed lines.
        {"another word", ten + "Invert: 0\r\nPixelGrid: 0\r\nLiveViews: 0\r\n", 1, 0, 0, 1},
        {"the word in other case", ten + "Invert: 0\r\nPixelGrid: 0\r\nliveview: 0\r\n", 1, 0, 0,
         1},
        {"the word without its colon", ten + "Invert: 0\r\nPixelGrid: 0\r\nLiveView 0\r\n", 1, 0, 0,
         1},
        {"after another line", ten + "Invert: 1\r\nExtra: 1\r\nLiveView: 0\r\n", 1, 1, 0, 1},
        // Each word is read once: its second time ends the reading, so the first value stands,
        // and a line after a repeated word is not read.
        {"LiveView twice, off then on", ten + "LiveView: 0\r\nLiveView: 1\r\n", 1, 0, 0, 0},
        {"LiveView twice, on then off", ten + "LiveView: 1\r\nLiveView: 0\r\n", 0, 0, 0, 1},
        {"LiveView twice after the other two",
         ten + "Invert: 1\r\nPixelGrid: 1\r\nLiveView: 0\r\nLiveView: 1\r\n", 1, 1, 1, 0},
        {"LiveView without its value, then LiveView: 0", ten + "LiveView: LiveView: 0\r\n", 1, 0, 0,
         1},
        {"after a repeated Invert", ten + "Invert: 1\r\nInvert: 0\r\nLiveView: 0\r\n", 1, 1, 0, 1},
        {"a fourteenth line of another word",
         ten + "Invert: 0\r\nPixelGrid: 0\r\nLiveView: 0\r\nExtra: 1\r\n", 1, 0, 0, 0},
        // The shift of an unreadable value reaches the keyed lines too.
        {"thirteen lines, an unreadable length",
         badLength + "Invert: 1\r\nPixelGrid: 1\r\nLiveView: 0\r\n", 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SettingsRecord read;
        read.LiveView = c.Before;
        StringSource source(c.Text);
        ParseSettings(read, source);
        CheckSettings(read);
        EXPECT_EQ(read.Invert, c.Invert) << c.Name;
        EXPECT_EQ(read.PixelGrid, c.PixelGrid) << c.Name;
        EXPECT_EQ(read.LiveView, c.LiveView) << c.Name;
        ExpectTheFirstTenAsAlways(c.Text, read, c.Name);
    }
}

TEST(SettingsFile, LiveViewRoundTripsAndIsTheLastLine) {
    for (int16_t liveView : {0, 1, 2, -1, 32767, -32768}) {
        SettingsRecord r;
        r.Invert = 1;
        r.PixelGrid = 1;
        r.LiveView = liveView;
        const std::string text = FormatSettings(r);
        const std::string last =
            "Invert: 1\r\nPixelGrid: 1\r\nLiveView: " + std::to_string(liveView) + "\r\n";
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << liveView;
        EXPECT_TRUE(Read(text) == r) << liveView;
        // A version that knows the other two but not LiveView reads the first twelve lines as
        // before.
        const SettingsRecord twelve = Read(FirstTwelveLines(text));
        EXPECT_EQ(twelve.Invert, 1) << liveView;
        EXPECT_EQ(twelve.PixelGrid, 1) << liveView;
        EXPECT_EQ(twelve.LiveView, 1) << liveView;
    }
}

TEST(SettingsFile, InvertRoundTripsAndIsTheEleventhLine) {
    for (int16_t invert : {0, 1, 2, -1, 32767, -32768}) {
        SettingsRecord r;
        r.AntiAlias = 1;
        r.Invert = invert;
        const std::string text = FormatSettings(r);
        const std::string last =
            "Invert: " + std::to_string(invert) + "\r\nPixelGrid: 0\r\nLiveView: 1\r\n";
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last) << invert;
        SettingsRecord off = r;
        off.Invert = 0;
        EXPECT_EQ(FirstTenLines(text), FirstTenLines(FormatSettings(off))) << invert;
        EXPECT_TRUE(Read(text) == r) << invert;
    }
}

TEST(SettingsFile, SavedRecordReadsBackTheSame) {
    SettingsRecord r;
    r.Language_id = 1;
    r.Length = -25536;
    r.Width = 500;
    r.Loupe_Form = 2;
    r.Loupe_Zoom = 2.3f;
    r.AutoStart = 0;
    r.HideKey = -56;
    r.ShowKey = 0;
    r.Opacity = 127;
    r.AntiAlias = 7;
    r.Invert = 1;
    r.PixelGrid = 1;
    r.LiveView = 0;
    const std::string text = FormatSettings(r);
    EXPECT_NE(text.find("Loupe_Zoom: 2.300000\r\n"), std::string::npos);
    EXPECT_NE(text.find("Length: -25536\r\n"), std::string::npos);
    EXPECT_TRUE(Read(text) == r);

    r.Loupe_Zoom = 2.5f;
    EXPECT_NE(FormatSettings(r).find("Loupe_Zoom: 2.500000\r\n"), std::string::npos);
    EXPECT_EQ(Read(FormatSettings(r)).Loupe_Zoom, 2.5f);
}

// Each case is a whole file; the expectation is the record after reading and checking.
TEST(SettingsFile, ReadingByPositionWithTheTwoChecks) {
    struct Case {
        const char* Name;
        std::string Text;
        SettingsRecord Expected;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"zoom below 1", "a 0 b 200 c 200 d 1 Loupe_Zoom: 0.5", {}},
        {"zoom 8 passes", "a 0 b 200 c 200 d 1 Loupe_Zoom: 8",
         With([](SettingsRecord& r) { r.Loupe_Zoom = 8; })},
        {"zoom 1 passes", "a 0 b 200 c 200 d 1 Loupe_Zoom: 1",
         With([](SettingsRecord& r) { r.Loupe_Zoom = 1; })},
        {"zoom above 8", "a 0 b 200 c 200 d 1 Loupe_Zoom: 9", {}},
        {"zoom overflowing to infinity", "a 0 b 200 c 200 d 1 z 1e999999999999", {}},
        {"zoom overflowing through a 20-digit exponent",
         "a 0 b 200 c 200 d 1 Loupe_Zoom: 5e92233720368547758080",
         {}},
        {"language 2 passes", "Language_id: 2", With([](SettingsRecord& r) { r.Language_id = 2; })},
        {"language -1", "Language_id: -1", {}},
        {"language 3", "Language_id: 3", {}},
        {"low 16 bits of 70000", "a 0 Length: 70000",
         With([](SettingsRecord& r) { r.Length = 4464; })},
        {"low 16 bits of 40000", "a 0 Length: 40000",
         With([](SettingsRecord& r) { r.Length = -25536; })},
        {"low 16 bits of -70000", "a 0 Length: -70000",
         With([](SettingsRecord& r) { r.Length = -4464; })},
        {"beyond 32 bits", "a 0 Length: 4295037296",
         With([](SettingsRecord& r) { r.Length = 4464; })},
        {"plus sign", "a 0 Length: +300", With([](SettingsRecord& r) { r.Length = 300; })},
        {"keys are never compared: swapped lines land by position",
         "Language_id: 0\r\nWidth: 300\r\nLength: 120\r\n", With([](SettingsRecord& r) {
             r.Length = 300;
             r.Width = 120;
         })},
        // The failed number stays unread: Width reads "abc" as its key and fails on
        // "Width:", and Loupe_Form then reads "Width:" and 150.
        {"a word where a number belongs shifts the reading",
         "Language_id: 0\r\nLength: abc\r\nWidth: 150\r\nLoupe_Form: 0\r\n",
         With([](SettingsRecord& r) { r.Loupe_Form = 150; })},
        {"first three lines only", "Language_id: 1\r\nLength: 300\r\nWidth: 250\r\n",
         With([](SettingsRecord& r) {
             r.Language_id = 1;
             r.Length = 300;
             r.Width = 250;
         })},
        {"other blanks and no line ends", "x\t1\v\fy  64 z\n\n99", With([](SettingsRecord& r) {
             r.Language_id = 1;
             r.Length = 64;
             r.Width = 99;
         })},
        // A number ends at the first character that cannot continue it.
        {"number followed by letters", "a 1x b 5", With([](SettingsRecord& r) {
             r.Language_id = 1;
             r.Width = 5;
         })},
        {"a lone sign is not a number", "a - 7 b 8", With([](SettingsRecord& r) {
             r.Length = 7;
             r.Width = 8;
         })},
        {"exponent and fraction forms", "a 0 b 200 c 200 d 1 z 25e-1",
         With([](SettingsRecord& r) { r.Loupe_Zoom = 2.5f; })},
        {"fraction without integer digits", "a 0 b 200 c 200 d 1 z +.75e+1",
         With([](SettingsRecord& r) { r.Loupe_Zoom = 7.5f; })},
        // The "e" of an incomplete exponent is the next word, so AutoStart fails on "f" and
        // HideKey reads "f" and 0.
        {"incomplete exponent stays unread", "a 0 b 200 c 200 d 1 z 1.5e f 0",
         With([](SettingsRecord& r) {
             r.Loupe_Zoom = 1.5f;
             r.HideKey = 0;
         })},
        {"nan and inf are words, not numbers", "a 0 b 200 c 200 d 1 z nan y inf", {}},
        {"long runs of digits",
         "a 0 b 200 c 200 d 1 z " + std::string(5000, '0') + "3." + std::string(5000, '9'),
         With([](SettingsRecord& r) { r.Loupe_Zoom = 4; })},
        {"long integer part overflows the zoom",
         "a 0 b 200 c 200 d 1 z 1" + std::string(500, '0'),
         {}},
        {"leading fraction zeros move the exponent",
         "a 0 b 200 c 200 d 1 z 0." + std::string(199, '0') + "4e200",
         With([](SettingsRecord& r) { r.Loupe_Zoom = 4; })},
        {"dropped digits and a long exponent add up exactly: 0.5 fails the check",
         "a 0 b 200 c 200 d 1 z 5" + std::string(100000, '0') + "e-100001",
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Read(c.Text) == c.Expected) << c.Name << "\n" << FormatSettings(Read(c.Text));
    }
}

// The zoom read, before the check: the float nearest to the whole decimal text.
TEST(SettingsFile, ZoomOfAnyLengthReadsAsTheNearestFloat) {
    const std::string halfway = "1.000000059604644775390625"; // between 1 and the next float
    struct Case {
        std::string Text;
        float Zoom;
    };
    const Case cases[] = {
        {"0." + std::string(199, '0') + "4e200", 4.0f},
        {"5" + std::string(100000, '0') + "e-100001", 0.5f},
        {"0." + std::string(100000, '0') + "3e100001", 3.0f},
        {std::string(100000, '0') + "2.5", 2.5f},
        {"-0." + std::string(5000, '0'), -0.0f},
        {"1e-99999999999999999999999999", 0.0f},
        {"1" + std::string(3000, '0') + "e-99999999999999999999999999", 0.0f},
        {"0." + std::string(3000, '0') + "1e99999999999999999999999999", INFINITY},
        // Exponents of 19 digits and more, beyond any 64-bit integer.
        {"5e92233720368547758080", INFINITY},
        {"1e30900000000000000000", INFINITY},
        {"3e-10000000000000000000", 0.0f},
        {halfway, 1.0f}, // ties to even
        {halfway + std::string(5000, '0') + "1", 1.00000011920928955078125f},
        {"1.00000011920928955078125" + std::string(5000, '9'), 1.00000011920928955078125f},
    };
    for (const Case& c : cases) {
        SettingsRecord record;
        const std::string text = "a 0 b 200 c 200 d 1 z " + c.Text;
        StringSource source(text);
        ParseSettings(record, source);
        EXPECT_EQ(record.Loupe_Zoom, c.Zoom) << c.Text.substr(0, 60);
        EXPECT_EQ(std::signbit(record.Loupe_Zoom), std::signbit(c.Zoom)) << c.Text.substr(0, 60);
    }
}

TEST(SettingsFile, AnyBytesAreReadWithoutHarm) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        binary += static_cast<char>((i * 131 + 7) & 0xFF);
    }
    Read(binary);
    Read(std::string(3'000'000, 'w'));                  // one enormous word
    Read("a" + std::string(1000, '\0') + " 12 b");      // NUL bytes are word characters
    Read("Loupe_Zoom: " + std::string(1'000'000, '5')); // enormous number
    const SettingsRecord r = Read(std::string("k\0 5", 4));
    EXPECT_EQ(r.Language_id, 0); // 5 is out of the language range
}

TEST(SettingsFile, CheckTurnsNanZoomIntoTheDefault) {
    SettingsRecord r;
    r.Loupe_Zoom = std::nanf("");
    CheckSettings(r);
    EXPECT_EQ(r.Loupe_Zoom, 2.0f);
}

TEST(SettingsFile, ReadsFromAFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string text = "Language_id: 1\r\nLength: 320\r\n\x1a\r\nWidth: 64\r\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    SettingsRecord r;
    FileSource source(file);
    ParseSettings(r, source);
    std::fclose(file);
    EXPECT_EQ(r.Language_id, 1);
    EXPECT_EQ(r.Length, 320);
    EXPECT_EQ(r.Width, 200); // "\x1a" is a word; "Width:" is not a number
    EXPECT_EQ(r.Loupe_Form, 64);
}

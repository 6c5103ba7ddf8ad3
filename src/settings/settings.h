// The user's settings: one process-wide record, read and written directly by the parts that
// use them, and its text form in the settings file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

struct SettingsRecord {
    int16_t Language_id = 0; // 0 English, 1 Russian
    int16_t Length = 200;    // the loupe's extent along x, pixels
    int16_t Width = 200;     // the loupe's extent along y, pixels
    int16_t Loupe_Form = 1;  // 0 rectangle, 1 circle, 2 heart
    float Loupe_Zoom = 2.0f;
    int16_t AutoStart = 1;
    int16_t HideKey = 72; // H
    int16_t ShowKey = 77; // M
    int16_t Opacity = 255;
    int16_t AntiAlias = 2; // 0 none, 1 3 x 3, 2 5 x 5
    int16_t Invert = 0;    // inverted colours of the enlarged view: any value but 0 is on
    int16_t PixelGrid = 0; // pixel mode of the enlarged view (the grid, the centre pixel
                           // framed, its colour): any value but 0 is on
    int16_t LiveView = 1;  // the view follows the screen beneath where the window system
                           // leaves the loupe out of captures; 0 freezes it to snapshots
};

extern SettingsRecord Settings;

// Where the file's text comes from: one byte at a time, EOF at the end.
class CharSource {
public:
    virtual ~CharSource() = default;
    virtual int Next() = 0;
};

class StringSource final : public CharSource {
public:
    explicit StringSource(std::string_view text) : Text(text) {}
    int Next() override {
        return Pos < Text.size() ? static_cast<unsigned char>(Text[Pos++]) : EOF;
    }

private:
    std::string_view Text;
    size_t Pos = 0;
};

class FileSource final : public CharSource {
public:
    explicit FileSource(std::FILE* file) : File(file) {}
    int Next() override { return std::getc(File); }

private:
    std::FILE* File;
};

// The thirteen lines of the settings file, CR LF after each. Invert, PixelGrid and then
// LiveView came last, after the first ten, so a copy of the program that knows only those (or
// those and the keyed lines before its own) still reads the file.
std::string FormatSettings(const SettingsRecord& record);

// Reads up to thirteen "word number" pairs. The first ten go into the fields by position,
// their words never compared with the keys: a number that does not parse leaves its field and
// the text as they are, so the next field starts reading there and every later value lands
// one field on. The three pairs after them are read by their words, each at most once: one
// whose word is exactly "Invert:" into Invert, "PixelGrid:" into PixelGrid, "LiveView:" into
// LiveView, in any order; reading ends at a pair with any other word, or with a word already
// read (its number parsed or not). So a file of ten lines, as written before Invert, leaves
// all three as they were whatever its values, one of eleven, as written before PixelGrid,
// leaves PixelGrid and LiveView, and one of twelve, as written before LiveView, leaves
// LiveView as it was.
void ParseSettings(SettingsRecord& record, CharSource& text);

// The only checks the reader makes: the language and the zoom.
void CheckSettings(SettingsRecord& record);

// Reads the settings file into Settings; a missing or unreadable file passes silently.
void LoadSettings();
// Writes Settings to the settings file through a temporary file beside it, so the old file
// stays whole when saving fails; a failure is reported, and Settings keeps its values.
void SaveSettings();

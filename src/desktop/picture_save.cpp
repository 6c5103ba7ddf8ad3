#include "desktop/picture_save.h"

#include "base/number_text.h"
#include "framework/application.h"
#include "framework/com.h"
#include "framework/handles.h"
#include "framework/system_text.h"
#include "framework/system_library.h"
#include "framework/whole_file.h"
#include "framework/wide.h"
#include "loupe/picture_name.h"
#include "loupe/save_again.h"
#include "desktop/png_encoding.h"
#include "desktop/session_end.h"
#include "text/failure_reason.h"
#include "text/string_tables.h"

#include <cderr.h>
#include <commdlg.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

static_assert(DialogNameNotValid == FNERR_INVALIDFILENAME);

namespace {

// FOLDERID_Pictures, spelt out: the library of ids would bring thousands more into the
// program.
constexpr KNOWNFOLDERID PicturesFolderId = {
    0x33e28130, 0x4e1e, 0x4676, {0x83, 0x5a, 0x98, 0x39, 0x5c, 0x3b, 0xc3, 0xbb}};

// The file dialogs, from their library in the system folder, loaded at the first save and
// kept for the run rather than imported: the common controls and the theme library, which it
// loads as it starts, then come from the system folder as well (the program has limited the
// DLL search by then), never from a copy left beside the program.
struct FileDialogs {
    using SaveFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
    using ExtendedErrorFunction = DWORD(WINAPI*)();
    SaveFileNameFunction SaveFileName = nullptr;   // GetSaveFileNameW
    ExtendedErrorFunction ExtendedError = nullptr; // CommDlgExtendedError
};

const FileDialogs& FileDialogLibrary() {
    static const FileDialogs functions = [] {
        FileDialogs found;
        fw::Library library = fw::LoadSystemLibrary(L"comdlg32.dll");
        found.SaveFileName =
            fw::LibraryFunction<FileDialogs::SaveFileNameFunction>(library, "GetSaveFileNameW");
        found.ExtendedError = fw::LibraryFunction<FileDialogs::ExtendedErrorFunction>(
            library, "CommDlgExtendedError");
        library.Release(); // kept for the run
        return found;
    }();
    return functions;
}

// The user's Pictures folder, or nothing when the system knows none.
std::wstring PicturesFolder() {
    PWSTR path = nullptr;
    const HRESULT result =
        ::SHGetKnownFolderPath(PicturesFolderId, KF_FLAG_DEFAULT, nullptr, &path);
    // Freed whether the call succeeded or not, as the function asks.
    const fw::Owned<PWSTR, fw::FreeCoTaskMemory> owned(path);
    return SUCCEEDED(result) && path ? std::wstring(path) : std::wstring();
}

std::wstring NameForNow() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const std::u16string name =
        PictureFileName({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
    return fw::Wide(name.c_str());
}

// How the dialog ended, and the path chosen.
struct Asked {
    enum class Ending { Chosen, Cancelled, NameNotValid, Failed } End;
    std::wstring Path; // the path chosen
};

// The dialog once, opened with fileText in its name box: a full path, or a name in
// initialFolder when that is given.
Asked AskOnce(HWND owner, const FileDialogs& dialogs, const std::wstring& fileText,
              const std::wstring& initialFolder) {
    // Pairs of a file type's name and its pattern, and an empty name after the last.
    std::wstring filter = fw::Wide(GetWideText(NamedText::PngPicture));
    filter.append(L"\0*.png\0", 7);

    std::vector<wchar_t> file(32768, L'\0'); // room for the longest path Windows takes
    fileText.copy(file.data(), file.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrDefExt = L"png";
    // The program's current folder stays as it was. The picture is written through a
    // temporary file beside the chosen one, so the dialog need not try to create the file.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
                   OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_NOTESTFILECREATE;
    if (dialogs.SaveFileName(&dialog)) {
        return {Asked::Ending::Chosen, std::wstring(file.data())};
    }
    const DWORD error = dialogs.ExtendedError();
    if (error == 0) {
        return {Asked::Ending::Cancelled, {}};
    }
    return {AskAgainAfterDialogError(error) ? Asked::Ending::NameNotValid : Asked::Ending::Failed,
            {}};
}

// The name suggested for the picture, made from the time of Ctrl + S, and the user's
// Pictures folder, where it is suggested.
struct Suggestion {
    std::wstring Folder = PicturesFolder();
    std::wstring Name = NameForNow();

    // The suggestion with its folder: a folder given only as the initial one would give way
    // to the one last chosen in any dialog of the program.
    std::wstring Path() const {
        std::wstring path = Folder;
        if (!path.empty() && path.back() != L'\\') {
            path += L'\\'; // a drive's root has its backslash already
        }
        return path + Name;
    }
};

// The path the user chose, or nothing when the dialog was cancelled or could not open. The
// dialog opens with fileText, a full path. A name it did not take brings it back with the
// suggested name alone, in the Pictures folder, which it always takes: only the user can
// make it come back once more.
std::optional<std::wstring> AskForPath(HWND owner, const std::wstring& fileText,
                                       const Suggestion& suggestion) {
    const FileDialogs& dialogs = FileDialogLibrary();
    if (!dialogs.SaveFileName || !dialogs.ExtendedError) {
        ::MessageBeep(MB_ICONWARNING); // no dialog to ask with: nothing was saved
        return std::nullopt;
    }
    Asked asked = AskOnce(owner, dialogs, fileText, {});
    while (asked.End == Asked::Ending::NameNotValid && !NestedRunsEnded()) {
        asked = AskOnce(owner, dialogs, suggestion.Name, suggestion.Folder);
    }
    if (asked.End == Asked::Ending::Failed) {
        ::MessageBeep(MB_ICONWARNING); // the dialog could not open: nothing was saved
    }
    if (asked.End != Asked::Ending::Chosen) {
        return std::nullopt;
    }
    return asked.Path;
}

// Encodes the picture and writes it whole to path: the error that stopped it, or 0.
uint32_t WritePicture(const ScreenPicture& picture, const std::wstring& path,
                      const fw::ComApartment& com) {
    if (!com) {
        return static_cast<uint32_t>(com.Error());
    }
    std::string png;
    const HRESULT encoded = EncodePng(picture, png);
    if (FAILED(encoded)) {
        return static_cast<uint32_t>(encoded);
    }
    return fw::WriteWholeFile(path, png).Error;
}

// "Cannot save the picture to <path>." and the system's reason, in the interface's language.
std::wstring CannotSaveMessage(const std::wstring& path, uint32_t error) {
    const std::wstring text = fw::SystemText(SystemErrorOf(error), InterfaceLanguageId());
    const std::u16string reason =
        FailureReason(fw::Utf16(text), error, GetWideText(NamedText::ErrorCode));
    return fw::Wide(
        FillPattern(GetWideText(NamedText::CannotSavePicture), fw::Utf16(path), reason).c_str());
}

} // namespace

void SavePictureAs(HWND owner, const ScreenPicture& picture) {
    // The file dialog and the encoder are both COM objects inside.
    const fw::ComApartment com;
    const Suggestion suggestion;
    std::wstring fileText = suggestion.Path();
    for (;;) {
        const std::optional<std::wstring> path = AskForPath(owner, fileText, suggestion);
        // Windows ending the program ends the dialog too, which may then report the suggested
        // name as chosen.
        if (!path || NestedRunsEnded()) {
            return;
        }
        const uint32_t error = WritePicture(picture, *path, com);
        if (error == 0) {
            return;
        }
        fw::ShowMessage(CannotSaveMessage(*path, error).c_str());
        if (!AskAgainAfterWriteError(error) || NestedRunsEnded()) {
            return;
        }
        fileText = *path; // for the user to mend
    }
}

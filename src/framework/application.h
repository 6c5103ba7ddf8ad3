// The application object: one per process, constructed statically. Its InitInstance runs
// the program (here, one modal dialog); returning false ends the process without entering
// a message loop of the application's own.
#pragma once

#include <windows.h>

#include <string>

namespace fw {

class Dialog;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();

    // True to go on into a message loop; false to end the process.
    virtual bool InitInstance() = 0;

    int Run(HINSTANCE instance);

    HINSTANCE Instance() const { return InstanceHandle; }
    // The executable's full path, of any length.
    const std::wstring& ProgramPath() const { return Path; }
    // The executable's file name without its extension: the caption of every message box.
    const std::wstring& Title() const { return TitleText; }

    // The dialog that owns dialogs and message boxes shown without an owner.
    Dialog* MainDialog = nullptr;
    HWND MainWindow() const;

private:
    HINSTANCE InstanceHandle = nullptr;
    std::wstring Path;
    std::wstring TitleText;
};

// A message box with the application's title, an OK button and the exclamation icon.
void ShowMessage(const wchar_t* text);

} // namespace fw

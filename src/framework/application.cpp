#include "framework/application.h"

#include "framework/dialog.h"

#include <commctrl.h>

namespace fw {
namespace {

Application* TheApplication = nullptr;

std::wstring ModuleFileName(HINSTANCE instance) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2); // truncated: try a larger buffer
    }
}

std::wstring TitleOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace

Application::Application() {
    TheApplication = this;
}

Application::~Application() {
    TheApplication = nullptr;
}

Application& Application::Current() {
    return *TheApplication;
}

HWND Application::MainWindow() const {
    return MainDialog ? MainDialog->Hwnd() : nullptr;
}

int Application::Run(HINSTANCE instance) {
    InstanceHandle = instance;
    Path = ModuleFileName(instance);
    TitleText = TitleOf(Path);

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    if (!InitInstance()) {
        return 0;
    }
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void ShowMessage(const wchar_t* text) {
    const Application& app = Application::Current();
    HWND owner = ::GetActiveWindow();
    if (!owner) {
        owner = app.MainWindow();
    }
    ::MessageBoxW(owner, text, app.Title().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace fw

// The program's entry: everything else happens in the application object.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return fw::Application::Current().Run(instance);
}

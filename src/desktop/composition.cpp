/*
 * Looks up its dwmapi functions at run time, so a system without one of them only loses that step.
 * Dwm stays a member because the pointers are valid only while the DLL is loaded.
 */
#include "desktop/composition.h"

#include "framework/system_library.h"
#include "loupe/behaviour.h"

namespace {

constexpr DWORD TransitionsForceDisabled = 3; // DWMWA_TRANSITIONS_FORCEDISABLED

} // namespace

DesktopComposition::DesktopComposition() : Dwm(fw::LoadSystemLibrary(L"dwmapi.dll")) {
    IsEnabled = fw::LibraryFunction<IsEnabledProc>(Dwm, "DwmIsCompositionEnabled");
    Flush = fw::LibraryFunction<FlushProc>(Dwm, "DwmFlush");
    SetAttribute = fw::LibraryFunction<SetAttributeProc>(Dwm, "DwmSetWindowAttribute");
}

void DesktopComposition::TurnOffTransitions(HWND window) const {
    if (SetAttribute) {
        const BOOL disabled = TRUE;
        SetAttribute(window, TransitionsForceDisabled, &disabled, sizeof disabled);
    }
}

void DesktopComposition::WaitForNextFrame() const {
    // Asked at each paint: Windows 7 turns composition on and off while programs run.
    BOOL enabled = FALSE;
    const bool answered = IsEnabled && SUCCEEDED(IsEnabled(&enabled));
    // Flush is called with no null check of its own, so WaitForComposedFrame must answer false
    // whenever its first argument is false.
    if (WaitForComposedFrame(Flush != nullptr, answered, enabled != FALSE)) {
        Flush();
    }
}

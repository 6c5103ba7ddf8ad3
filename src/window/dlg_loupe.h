// The loupe: the program's main window, a borderless dialog run modally for the whole life
// of the program. It follows the mouse, shows the screen beneath it, and while the left
// button is held shows the centre enlarged. The window only routes: its messages become
// events of the view's machine, whose actions it carries out.
#pragma once

#include "desktop/hotkey_hook.h"
#include "desktop/screen_copy.h"
#include "framework/dialog.h"
#include "loupe/live_view.h"
#include "loupe/view_machine.h"
#include "tray/tray_icon.h"
#include "window/loupe_surface.h"

#include <optional>

class DlgLoupe final : public fw::Dialog {
public:
    DlgLoupe();

private:
    BOOL OnInitDialog() override;
    void OnOK() override {} // Enter never closes the loupe
    void OnCancel() override;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool OnCommand(WORD id, WORD code, HWND control) override;

    void OnPaint();
    void OnMouseMove(Point point);
    void OnLButtonDown();
    void OnLButtonUp();
    void OnCaptureChanged(HWND newOwner);
    BOOL OnSetCursor(HWND window, UINT hitTest);
    void OnKeyDown(UINT key, LPARAM flags);
    LRESULT OnGetDlgCode(const MSG* message) const;
    void OnMouseWheel(int delta);
    void OnTimer(UINT_PTR id);
    void OnTrayNotify(WPARAM id, LPARAM mouseMessage);
    void OnEndSession(bool ending);
    void OnHotKeysLost();

    void OnMenuExit();
    void OnMenuShow();
    void OnMenuOptions();
    void OnMenuAbout();
    void OnMenuHelp();

    // Feeds the view's machine and carries out what it answers.
    void Handle(const ViewEvent& event);
    void Carry(const ViewAction& action);
    bool Visible() const;
    bool Shown() const;
    void Draw(HDC dc, const RECT& before);
    void DrawShown();
    void PaintDue();
    bool ShowsItsPicture() const;
    void CopyWhenShown();
    void OnCopyDue();
    bool CaptureForPaint();
    void FinishProof();
    void HandleLive(const LiveEvent& event);
    void KeepLiveTicks();
    void StopLiveTicks();
    void OnLiveTick();

    void ShowLoupe();
    void SetZoom(float zoom);
    void MoveBy(Point step);
    void Copy();
    void CopyColour();
    void CopySize();
    void TakePicture();
    void AskWhereToSave();
    void LeaveSession();
    HCURSOR CursorOfView() const; // the press cursor while enlarged, else the idle one

    HICON AppIcon = nullptr;       // shared resource icon: not destroyed
    HCURSOR PressCursor = nullptr; // shared resource cursors: not destroyed
    HCURSOR IdleCursor = nullptr;
    ViewMachine View;
    std::optional<ScreenPicture> Picture; // taken by Ctrl + S, until its dialog closes
    // A copy asked for before the loupe showed its picture at its place: taken once it does.
    enum class DueCopy { None, Clipboard, Picture };
    DueCopy CopyDue = DueCopy::None;
    LoupeSurface Surface;
    // The live view's captures of the screen beneath.
    static constexpr UINT_PTR LiveTimer = 2;
    LiveMachine LiveView;
    bool ProofDue = false;      // the next paint's captures prove the exclusion
    bool ProofToFinish = false; // its second capture follows the paint's drawing
    uint32_t LiveInterval = 0;  // ms between the live view's captures; 0 while none run
    double LiveTickCostMs = 0;  // the last tick's capture, comparison and paint
    TrayIcon Tray;
    HotKeyHook HotKeys;
    bool TellHotKeysLost = false; // the hook could not be set: told after the first paint
};

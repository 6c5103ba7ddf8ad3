// The options dialog: every saved setting, its language switching the dialog at once.
#pragma once

#include "framework/dialog.h"

#include <cstdint>
#include <string>

class DlgOptions final : public fw::Dialog {
public:
    DlgOptions();

private:
    void DoDataExchange(fw::DataExchange& dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    bool OnCommand(WORD id, WORD code, HWND control) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;

    // Labels and lists in the current language; the shape list then selects selectedShape.
    void ApplyLanguage(LRESULT selectedShape);
    void OnOkButton();
    void OnCancelButton();
    void OnHelpButton();
    void OnLanguageChanged();
    void OnZoomSliderDraw(LRESULT& result);
    void OnAntiAliasNone() { AntiAliasChoice = 0; }
    void OnAntiAliasSimple() { AntiAliasChoice = 1; }
    void OnAntiAliasComplex() { AntiAliasChoice = 2; }

    int32_t SliderPosition(int id) const;

    float ZoomValue = 0;
    int16_t CurrentLanguage = 0;
    int16_t SavedLanguage = 0;
    std::wstring HideKeyText;
    std::wstring ShowKeyText;
    // What the key boxes were opened with, and the codes they give on OK.
    std::wstring HideKeyShown;
    std::wstring ShowKeyShown;
    int16_t HideKeyCode = 0;
    int16_t ShowKeyCode = 0;
    int16_t OpacityPercent = 0;
    bool AutoStartShown = false; // the autostart box as the dialog opened
    int16_t AntiAliasChoice;
};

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

    void ApplyLanguage();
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
    int16_t OpacityPercent = 0;
    int16_t AntiAliasChoice;
};

// The About box: product name, contact lines and credits in the current language.
#pragma once

#include "framework/dialog.h"

class DlgAbout final : public fw::Dialog {
public:
    DlgAbout();

private:
    BOOL OnInitDialog() override;
};

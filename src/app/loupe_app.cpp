// The application object: it runs the loupe as one modal dialog and ends the process when
// that dialog ends.
#include "framework/application.h"
#include "loupe/dlg_loupe.h"

class LoupeApp final : public fw::Application {
public:
    bool InitInstance() override {
        DlgLoupe loupe;
        MainDialog = &loupe;
        loupe.DoModal();
        MainDialog = nullptr;
        return false; // no message loop of the application's own: the process ends
    }
};

LoupeApp TheApp;

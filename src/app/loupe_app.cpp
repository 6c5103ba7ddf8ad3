// The application object: it runs the loupe as one modal dialog and ends the process when
// that dialog ends.
#include "framework/application.h"
#include "window/dlg_loupe.h"
#include "desktop/session_end.h"
#include "desktop/single_instance.h"
#include "desktop/hide_switch.h"

class LoupeApp final : public fw::Application {
public:
    bool InitInstance() override {
        // A second start (a shortcut used while autostart already ran the program) only
        // asks the running program to show its loupe, as its Show command does.
        SingleInstance instance;
        if (!instance.IsFirst()) {
            if (!StartedWithHideSwitch()) {
                instance.AskToShowLoupe();
            }
            return false;
        }
        RegisterRestartHidden();
        DlgLoupe loupe;
        MainDialog = &loupe;
        loupe.DoModal();
        MainDialog = nullptr;
        return false; // no message loop of the application's own: the process ends
    }
};

LoupeApp TheApp;

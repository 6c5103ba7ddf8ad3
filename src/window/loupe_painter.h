// How the loupe window is painted: it hides for a moment to copy the screen beneath it, shows
// again where it is to stand, and draws the plain or the enlarged view from that copy. Holds
// the screen's device contexts and the canvas the views are composed on.
#pragma once

#include "framework/handles.h"
#include "loupe/geometry.h"
#include "pixels/smoothing.h"
#include "settings/settings.h"
#include "window/loupe_canvas.h"

#include <windows.h>

#include <string>

// Hidden, one pixel in size at (1, 1) and no longer topmost.
void Park(HWND window);

// Gives window the loupe's shape: the rectangle, circle or heart of loupeForm.
void ShapeWindow(HWND window, const LoupeGeometry& g, int32_t loupeForm);

class LoupePainter {
public:
    LoupePainter() = default;
    ~LoupePainter();
    LoupePainter(const LoupePainter&) = delete;
    LoupePainter& operator=(const LoupePainter&) = delete;

    // The surfaces that live as long as the window, sized for g.
    void Create(const LoupeGeometry& g, const SettingsRecord& settings);
    // At each show: everything sized or chosen by the settings now in force.
    void Prepare(const LoupeGeometry& g, const SettingsRecord& settings);
    // A new zoom while the view shows: the label and the marks of the source area.
    void Rezoom(const LoupeGeometry& g, float zoom);

    // Hides window, copies the screen beneath g into the canvas and shows window again at
    // g's place, on top.
    void CaptureBeneath(HWND window, const LoupeGeometry& g);
    // Draws the view from the capture. paintDc is clipped to the window as it stood when the
    // paint began (before): a window that has moved since is drawn through a DC of its own.
    void Draw(HWND window, HDC paintDc, const RECT& before, const LoupeGeometry& g, bool enlarged,
              const SettingsRecord& settings);

private:
    smoothing::SmoothRoutine SmoothProc = smoothing::SmoothNone;
    std::u16string ZoomLabelText;
    BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, 0};

    fw::WindowDc ReferenceDC; // the model for the capture surface
    fw::WindowDc ScreenDC;    // the source of the capture
    LoupeCanvas Canvas;       // the drawing objects and the composition of both views
};

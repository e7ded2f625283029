// Steps of windows and controls that the graphics subsystem provides. Each
// is a weak declaration: without the graphics subsystem a window paints only
// its background.
#pragma once
#include "core/objects.h"

namespace qx::ui::hooks {

// The window's area was drawn with its background: its backdrop picture
// and its Paint event follow.
void paintWindow(QxObject* window) __attribute__((weak));
// The window goes: what draws into it stops drawing, its cached Graphics
// object is released.
void windowDrawingGone(QxObject* window) __attribute__((weak));
// Draws a picture at its natural size centred in the box (window client
// coordinates, clipped to the box), inside a pane's drawing.
void drawPictureCentred(QxObject* picture, int32_t x, int32_t y, int32_t width, int32_t height)
    __attribute__((weak));

}  // namespace qx::ui::hooks

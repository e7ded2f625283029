// The desktop as the system reports it at the moment of asking: the
// screens (monitors) with their geometry and depth, the font families that
// can be drawn, the pointer and the keyboard. Without a display there are
// no screens, the pointer is at (0, 0) and no key or button is down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx::platform {

struct ScreenArea {
  int32_t left, top, width, height;  // screen pixels
  int32_t depth;                      // bits per pixel of the display
};

int32_t screenCount();
// False when the index names no screen.
bool screenArea(int32_t index, ScreenArea* area);

// The families of the installed fonts, sorted and without repeats (UTF-8):
// each one is a face name the controls and Graphics draw with.
const std::vector<std::string>& fontFamilies();

// The pointer in screen coordinates and whether a mouse button is down.
void pointerPosition(int32_t* x, int32_t* y);
bool pointerButtonDown();

// Modifier bits: 1 Shift, 2 Control, 4 Alt, 8 Caps Lock.
constexpr int32_t kShiftBit = 1, kControlBit = 2, kAltBit = 4, kCapsLockBit = 8;
// Held now, and held when the event being handled happened.
int32_t modifiersNow();
int32_t modifiersOfEvent();

// Whether the key of a Windows-style virtual-key code (the codes of the key
// pre-translation: letters as capitals, digits, Return 13, arrows 37-40,
// F1-F12 112-123, Shift 16, Control 17, Alt 18, ...) is held now. A code
// that names no key is never down.
bool keyDownNow(int32_t virtualKey);

}  // namespace qx::platform

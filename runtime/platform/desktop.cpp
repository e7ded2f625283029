// Screens, font families, pointer and keyboard state from X11, Xinerama
// (through the toolkit) and fontconfig.
#include "platform/desktop.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/native_ui.h"

namespace qx::platform {
namespace {

// Root-window coordinates and the X button and modifier mask; they stay zero when there is no
// display, so the pointer reads as (0, 0) with nothing held.
struct PointerState {
  int rootX = 0, rootY = 0;
  unsigned mask = 0;
};

PointerState queryPointer() {
  PointerState s;
  if (!displayOpen()) return s;
  // Opens the toolkit's display if it is not open yet, so that fl_display is valid for the Xlib
  // call below.
  fl_open_display();
  Window root, child;
  int wx, wy;
  // Asks from the root window of the default screen, so rootX and rootY are screen coordinates;
  // the window-relative wx and wy are not used.
  XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &s.rootX, &s.rootY, &wx, &wy, &s.mask);
  return s;
}

int32_t modifierBits(bool shift, bool control, bool alt, bool capsLock) {
  // Each flag sets its own bit: for example, Shift with Alt gives 1 | 4 = 5.
  return (shift ? kShiftBit : 0) | (control ? kControlBit : 0) | (alt ? kAltBit : 0) | (capsLock ? kCapsLockBit : 0);
}

// The X key symbols of a virtual-key code; a code with two keys (Shift,
// Control, Alt) names both, the left one first. 0 ends the list.
void keySymbols(int32_t vk, KeySym out[3]) {
  // Unfilled slots stay 0, which ends the list for keyDownNow.
  out[0] = out[1] = out[2] = 0;
  // Letters map to the lower-case key symbols ('C' gives XK_a + 2, XK_c). Codes 96 to 105 map to
  // the keypad digits (100 gives XK_KP_4), and 112 to 123 map to F1 to F12 (115 gives XK_F4).
  if (vk >= 'A' && vk <= 'Z') out[0] = XK_a + (vk - 'A');
  else if (vk >= '0' && vk <= '9') out[0] = XK_0 + (vk - '0');
  else if (vk >= 96 && vk <= 105) out[0] = XK_KP_0 + (vk - 96);
  else if (vk >= 112 && vk <= 123) out[0] = XK_F1 + (vk - 112);
  else {
    // Return also answers to the keypad Enter. A code missing from both the ranges and this table
    // leaves out[0] at 0, so it is never down.
    static const struct { int32_t vk; KeySym a, b; } kKeys[] = {
        {8, XK_BackSpace, 0},  {9, XK_Tab, 0},        {13, XK_Return, XK_KP_Enter},
        {16, XK_Shift_L, XK_Shift_R}, {17, XK_Control_L, XK_Control_R}, {18, XK_Alt_L, XK_Alt_R},
        {20, XK_Caps_Lock, 0}, {27, XK_Escape, 0},    {32, XK_space, 0},
        {33, XK_Page_Up, 0},   {34, XK_Page_Down, 0}, {35, XK_End, 0},
        {36, XK_Home, 0},      {37, XK_Left, 0},      {38, XK_Up, 0},
        {39, XK_Right, 0},     {40, XK_Down, 0},      {45, XK_Insert, 0},
        {46, XK_Delete, 0},
    };
    for (const auto& k : kKeys)
      if (k.vk == vk) out[0] = k.a, out[1] = k.b;
  }
}

std::vector<std::string> listFamilies() {
  std::vector<std::string> names;
  // Loads a fresh fontconfig configuration on each call; fontFamilies keeps the result.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return names;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
  if (FcFontSet* fonts = FcFontList(config, pattern, objects)) {
    for (int i = 0; i < fonts->nfont; i++) {
      FcChar8* family = nullptr;
      // Only the first family name (index 0) of each font is taken, and empty names are skipped.
      if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family && *family)
        names.emplace_back(reinterpret_cast<const char*>(family));
    }
    // Every fontconfig object made above is destroyed before returning.
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  std::sort(names.begin(), names.end());
  // Several styles of one family give repeated names; sorting first lets unique drop them all.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace

int32_t screenCount() {
  if (!displayOpen()) return 0;
  return Fl::screen_count();
}

bool screenArea(int32_t index, ScreenArea* area) {
  // screenCount is 0 without a display, so every index fails then.
  if (index < 0 || index >= screenCount()) return false;
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, index);
  *area = {x, y, w, h, DefaultDepth(fl_display, fl_screen)};
  return true;
}

const std::vector<std::string>& fontFamilies() {
  // Built on the first call and kept: families installed later do not appear.
  static const std::vector<std::string> families = listFamilies();
  return families;
}

void pointerPosition(int32_t* x, int32_t* y) {
  PointerState s = queryPointer();
  *x = s.rootX;
  *y = s.rootY;
}

bool pointerButtonDown() {
  // Only buttons 1 to 3 count as mouse buttons.
  return (queryPointer().mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}

int32_t modifiersNow() {
  unsigned m = queryPointer().mask;
  // Mod1 is read as Alt and the Lock modifier as Caps Lock.
  return modifierBits(m & ShiftMask, m & ControlMask, m & Mod1Mask, m & LockMask);
}

int32_t modifiersOfEvent() {
  if (!displayOpen()) return 0;
  // The toolkit's state saved with the last event, not the keyboard as it is now.
  return modifierBits(Fl::event_state(FL_SHIFT), Fl::event_state(FL_CTRL), Fl::event_state(FL_ALT),
                      Fl::event_state(FL_CAPS_LOCK));
}

bool keyDownNow(int32_t virtualKey) {
  if (!displayOpen()) return false;
  fl_open_display();
  KeySym symbols[3];
  keySymbols(virtualKey, symbols);
  char keys[32];
  // The 32 bytes hold one bit per keycode (256 bits). Keycode 50, for example, is bit 2 of byte 6.
  XQueryKeymap(fl_display, keys);
  // Stops at the first 0, so a two-key code counts as down when either its left or its right key
  // is held.
  for (int i = 0; i < 3 && symbols[i]; i++) {
    // A key symbol with no keycode on this keyboard gives 0 and is skipped.
    KeyCode code = XKeysymToKeycode(fl_display, symbols[i]);
    if (code && (keys[code / 8] & (1 << (code % 8)))) return true;
  }
  return false;
}

}  // namespace qx::platform

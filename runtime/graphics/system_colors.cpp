// The system colours that drawing uses: a fixed table whose entries for the
// button face, button text and the two bevels come from the system.
#include <cstdint>

#include "platform/native_ui.h"

namespace {

using qx::platform::SystemColor;

enum Entry { kFrame, kFill, kText, kLightTinge, kDarkTinge, kLightBevel, kDarkBevel, kEntries };

int32_t entry(Entry e) {
  static const int32_t kFixed[kEntries] = {0x000000, 0xDDDDDD, 0x000000, 0xFFFFFF, 0xAAAAAA, 0xFFFFFF, 0xAAAAAA};
  switch (e) {
    case kFill: return qx::platform::systemColor(SystemColor::ButtonFace);
    case kText: return qx::platform::systemColor(SystemColor::ButtonText);
    case kLightBevel: return qx::platform::systemColor(SystemColor::ButtonHighlight);
    case kDarkBevel: return qx::platform::systemColor(SystemColor::ButtonShadow);
    default: return kFixed[e];
  }
}

}  // namespace

extern "C" {
int32_t getFrameColor() { return entry(kFrame); }
int32_t getFillColor() { return entry(kFill); }
int32_t getTextColor() { return entry(kText); }
int32_t getLightTingeColor() { return entry(kLightTinge); }
int32_t getDarkTingeColor() { return entry(kDarkTinge); }
int32_t getLightBevelColor() { return entry(kLightBevel); }
int32_t getDarkBevelColor() { return entry(kDarkBevel); }
int32_t getHilightColor() { return qx::platform::systemColor(SystemColor::SelectionHighlight); }
}

// Screens (class Screen): one object per monitor with the geometry and
// depth the system reported when it was made; ScreenCount and Screen(i).
#include "core/class_descriptor.h"
#include "core/exceptions.h"
#include "core/objects.h"
#include "core/runtime_classes.h"
#include "platform/desktop.h"

using namespace qx;

namespace qx::ui {
namespace {

// Fields after the object header's two unused words.
constexpr int32_t kLeftField = 24, kTopField = 28, kWidthField = 32, kHeightField = 36, kDepthField = 40;

}  // namespace
}  // namespace qx::ui

extern "C" {

int32_t getScreenCount() { return platform::screenCount(); }

// Screen 0 is the main screen; an index that names no screen raises
// OutOfBoundsException.
QxObject* getScreen(int32_t index) {
  platform::ScreenArea a;
  if (!platform::screenArea(index, &a))
    exceptions::raiseNewWithMessage("OutOfBoundsException", "There is no screen with this index.");
  QxObject* s = objects::create(runtime_classes::get(runtime_classes::Id::Screen));
  objects::field<int32_t>(s, ui::kLeftField) = a.left;
  objects::field<int32_t>(s, ui::kTopField) = a.top;
  objects::field<int32_t>(s, ui::kWidthField) = a.width;
  objects::field<int32_t>(s, ui::kHeightField) = a.height;
  objects::field<int32_t>(s, ui::kDepthField) = a.depth;
  return s;
}

int32_t screenLeftGetter(QxObject* s, int32_t) { return objects::field<int32_t>(s, ui::kLeftField); }
int32_t screenTopGetter(QxObject* s, int32_t) { return objects::field<int32_t>(s, ui::kTopField); }
int32_t screenWidthGetter(QxObject* s, int32_t) { return objects::field<int32_t>(s, ui::kWidthField); }
int32_t screenHeightGetter(QxObject* s, int32_t) { return objects::field<int32_t>(s, ui::kHeightField); }
int32_t screenDepthGetter(QxObject* s, int32_t) { return objects::field<int32_t>(s, ui::kDepthField); }

}  // extern "C"

namespace qx::ui {
namespace {

#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kScreenProperties[] = {
    {0, "Left", "Integer", ACC(screenLeftGetter), nullptr, 0},
    {0, "Top", "Integer", ACC(screenTopGetter), nullptr, 0},
    {0, "Width", "Integer", ACC(screenWidthGetter), nullptr, 0},
    {0, "Height", "Integer", ACC(screenHeightGetter), nullptr, 0},
    {0, "Depth", "Integer", ACC(screenDepthGetter), nullptr, 0},
};
#undef ACC

}  // namespace
}  // namespace qx::ui

extern const QxClassBehaviour qxClass_Screen = {
    nullptr, nullptr, QX_ROWS(qx::ui::kScreenProperties), nullptr, 0, nullptr, 0, nullptr, 0,
};

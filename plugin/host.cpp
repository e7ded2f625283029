// Host functions, each resolved once through the resolver and kept.
#include "host.h"

#include <ctime>

namespace mavrol {
namespace {

// Null until setResolver; while it is null, no host function can be found.
qx::plugin_abi::Resolver gResolver = nullptr;

// One slot per host function: FN(name) is its pointer (null when the host
// does not offer it), resolved on first use.
template <typename F>
F resolved(const char* name, void*& slot, bool& tried) {
  // A lookup counts as tried only once the resolver exists, so calls made before setResolver retry
  // later; a name the host lacks stays null without being asked for again.
  if (!tried && gResolver) {
    slot = gResolver(name);
    tried = true;
  }
  return reinterpret_cast<F>(slot);
}

// Each expansion is its own lambda with its own statics, so every call site keeps a separate slot
// for its host function.
#define FN(type, name)                      \
  ([]() {                                   \
    static void* slot = nullptr;            \
    static bool tried = false;              \
    return resolved<type>(#name, slot, tried); \
  }())

using ObjFn = void (*)(QxObject*);
using StrFn = void (*)(QxString*);

}  // namespace

// Starts at the ABI's default and is replaced by any nonzero offset the host writes into a
// registered definition.
uint32_t gDataOffset = qx::plugin_abi::kDataOffset;

void setResolver(qx::plugin_abi::Resolver r) { gResolver = r; }

uint32_t ticks16() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Monotonic milliseconds, truncated to 32 bits, divided by 16: 1000 ms gives 62.
  uint32_t ms = static_cast<uint32_t>(t.tv_sec * 1000u + t.tv_nsec / 1000000);
  return ms / 16;
}

namespace host {

void registerVersion(int32_t version) {
  if (auto f = FN(void (*)(int32_t), RegisterPluginVersion)) f(version);
}

void registerControl(qx::plugin_abi::ControlDefinition* d) {
  if (auto f = FN(void (*)(void*), PluginRegisterControl)) f(d);
  // Read after the host call, since the host fills dataOffset during registration; a zero leaves
  // the previous offset in place.
  if (d->dataOffset) gDataOffset = d->dataOffset;
}

QxString* interpretConstant(QxString* s) {
  if (auto f = FN(QxString * (*)(QxString*), PluginInterpretConstantValue)) return f(s);
  // Without the host function, the string itself is returned with an extra lock, so the caller
  // still owns one reference to release.
  lockString(s);
  return s;
}

QxString* defaultFont() {
  auto f = FN(QxString * (*)(), PluginDefaultControlFont);
  return f ? f() : nullptr;
}

QxString* defaultCaption() {
  auto f = FN(QxString * (*)(), PluginDefaultControlCaption);
  return f ? f() : nullptr;
}

int32_t defaultFontSize() {
  auto f = FN(int32_t (*)(), PluginDefaultControlFontSize);
  // 12 is the fallback size when the host does not offer the function.
  return f ? f() : 12;
}

void lockObject(QxObject* o) {
  if (auto f = FN(ObjFn, ZOLTLockObject); f && o) f(o);
}
void unlockObject(QxObject* o) {
  if (auto f = FN(ObjFn, ZOLTUnlockObject); f && o) f(o);
}
void lockString(QxString* s) {
  if (auto f = FN(StrFn, ZOLTLockString); f && s) f(s);
}
void unlockString(QxString* s) {
  if (auto f = FN(StrFn, ZOLTUnlockString); f && s) f(s);
}

const char* cString(QxString* s) {
  auto f = FN(const char* (*)(QxString*), StringGetCString);
  const char* z = (f && s) ? f(s) : nullptr;
  // A null string, a missing function and a null result all give "".
  return z ? z : "";
}

Bounds bounds(QxObject* control) {
  // Zeroed first, so a host without GetControlBounds yields an empty rectangle at 0, 0.
  Bounds b{0, 0, 0, 0};
  if (auto f = FN(void (*)(QxObject*, Bounds*), GetControlBounds)) f(control, &b);
  return b;
}

bool visible(QxObject* control) {
  auto f = FN(int32_t (*)(QxObject*), GetControlVisible);
  // Only the low byte of the host's answer counts; without the function, the control reads as
  // hidden.
  return f && (f(control) & 0xFF);
}

bool enabled(QxObject* control) {
  auto f = FN(int32_t (*)(QxObject*, int32_t), controlEnabledGetter);
  // Unlike visible, a missing getter makes the control read as enabled.
  return !f || (f(control, 0) & 0xFF);
}

void invalidate(QxObject* control) {
  if (auto f = FN(ObjFn, ZOLTInvalidateControl)) f(control);
}

uint32_t specialBackground(QxObject* control) {
  uint32_t colour = 0xFFFFFF;
  if (auto f = FN(void (*)(QxObject*, uint32_t*), ZOLTSetSpecialBackground)) f(control, &colour);
  return colour;
}

void* graphicsContext(QxObject* graphics) {
  auto f = FN(void* (*)(QxObject*), ZOLTGraphicsDC);
  // A null graphics object gets a null context without calling the host.
  return f && graphics ? f(graphics) : nullptr;
}

void* eventHandler(QxObject* control, uint32_t handle) {
  auto f = FN(void* (*)(QxObject*, uint32_t), GetEventInstance);
  return f ? f(control, handle) : nullptr;
}

void* interfaceRoutine(QxObject* o, const char* iface, const char* routine) {
  auto f = FN(void* (*)(QxObject*, const char*, const char*), GetInterfaceRoutine);
  return f ? f(o, iface, routine) : nullptr;
}

void lockPicture(QxObject* picture, void* description) {
  if (auto f = FN(void (*)(QxObject*, void*), lockPictureDescription)) f(picture, description);
}

void unlockPicture(QxObject* picture, void* description) {
  if (auto f = FN(void (*)(QxObject*, void*), unlockPictureDescription)) f(picture, description);
}

void drawPicture(QxObject* picture, void* description, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  auto f = FN(void (*)(QxObject*, void*, int32_t, int32_t, int32_t, int32_t), drawPicturePrimitive);
  if (f) f(picture, description, left, top, right, bottom);
}

}  // namespace host
}  // namespace mavrol

// The Clipboard object: text, pictures and named data on the system
// clipboard. An object opens the clipboard on its first use and keeps it
// until Close or its release; its first write in each open session empties
// the clipboard, later ones add to it. Without a display every read is
// empty and every write does nothing.
#include <cstddef>
#include <string>

#include "core/objects.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "graphics/native_image.h"
#include "graphics/picture_object.h"
#include "platform/native_clipboard.h"
#include "platform/native_surface.h"
#include "ui/native_text.h"

namespace qx::ui::clipboard {
namespace {

namespace native = qx::platform::clipboard;

struct Fields {
  uint8_t header[16];
  int32_t open;     // this object holds the clipboard open
  int32_t emptied;  // this object emptied it in the current session
  uint8_t reserved[8];
};
static_assert(offsetof(Fields, open) == 16);
static_assert(sizeof(Fields) == 32, "the Clipboard class's instance size");

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

bool open(QxObject* o) {
  if (!o) return false;
  if (F(o)->open) return true;
  if (!native::usable()) return false;
  F(o)->open = 1;
  return true;
}

void write(QxObject* o, native::Kind kind, const std::string& name, const std::string& bytes) {
  if (!open(o)) return;
  if (!F(o)->emptied) {
    F(o)->emptied = 1;
    native::empty();
  }
  native::put(kind, name, bytes);
}

// Data reaches a String up to its first 0 byte, as it does on the systems
// whose clipboard holds C strings.
std::string cutAtZero(std::string bytes) {
  size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

std::string bytesOf(const QxString* s) { return std::string(qx::strings::text(s), qx::strings::length(s)); }

QxString* namedRead(QxObject* o, const QxString* type) {
  std::string bytes;
  if (!open(o) || !native::read(native::Kind::Named, bytesOf(type), &bytes)) return nullptr;
  bytes = cutAtZero(bytes);
  return qx::strings::make(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void close(QxObject* o) {
  if (!o || !F(o)->open) return;
  F(o)->open = 0;
  F(o)->emptied = 0;
}

void destroyClipboard(QxObject* o, QxClass*) { close(o); }
void constructClipboard(QxObject* o, QxClass*) { F(o)->open = F(o)->emptied = 0; }

}  // namespace
}  // namespace qx::ui::clipboard

namespace cb = qx::ui::clipboard;
namespace native = qx::platform::clipboard;

extern "C" QxString* clipboardTextGetter(QxObject* o, int32_t) {
  std::string bytes;
  if (!cb::open(o) || !native::read(native::Kind::Text, "", &bytes)) return nullptr;
  return qx::ui::fromNative(cb::cutAtZero(bytes));
}

extern "C" void clipboardSetText(QxObject* o, QxString* text) {
  cb::write(o, native::Kind::Text, "", qx::ui::toNative(text));
}

extern "C" void clipboardTextSetter(QxObject* o, int32_t, QxString* text) { clipboardSetText(o, text); }

extern "C" int32_t clipboardTextAvailable(QxObject* o, int32_t) {
  return cb::open(o) && native::contains(native::Kind::Text, "") ? 1 : 0;
}

extern "C" QxString* clipboardMacData(QxObject* o, QxString* type) { return cb::namedRead(o, type); }

extern "C" int32_t clipboardMacDataAvailable(QxObject* o, QxString* type) {
  return cb::open(o) && native::contains(native::Kind::Named, cb::bytesOf(type)) ? 1 : 0;
}

extern "C" void clipboardAddMacData(QxObject* o, QxString* type, QxString* data) {
  cb::write(o, native::Kind::Named, cb::bytesOf(type), cb::bytesOf(data));
}

extern "C" QxObject* clipboardPictureGetter(QxObject* o, int32_t) {
  std::string bytes, error;
  if (!cb::open(o) || !native::read(native::Kind::Picture, "", &bytes)) return nullptr;
  qx::platform::NativeSurface* s = qx::platform::surfaceFromEncodedImage(bytes, error);
  return s ? qx::gfx::makePicture(qx::gfx::imageBitmap(s), 0) : nullptr;
}

extern "C" int32_t clipboardPictureAvailable(QxObject* o, int32_t) {
  return cb::open(o) && native::contains(native::Kind::Picture, "") ? 1 : 0;
}

// Pictures are read from the clipboard only; setting one does nothing.
extern "C" void clipboardPictureSetter(QxObject*, int32_t, QxObject*) {}

extern "C" void clipboardClose(QxObject* o) { cb::close(o); }

extern const QxClassBehaviour qxClass_Clipboard = {
    qx::ui::clipboard::constructClipboard, qx::ui::clipboard::destroyClipboard, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
};

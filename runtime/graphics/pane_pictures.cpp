// Pictures that panes draw themselves (a list row's picture): at their
// natural size, see-through where the picture's Transparent says so.
#include "graphics/native_image.h"
#include "graphics/picture_object.h"
#include "platform/native_draw.h"
#include "ui/paint_hooks.h"

void qx::ui::hooks::drawPictureCentred(QxObject* picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  qx::gfx::NativeImage* img = qx::gfx::imageOf(picture);
  qx::platform::NativeSurface* s = img ? qx::gfx::imageSurface(img) : nullptr;
  if (!s || width <= 0 || height <= 0) return;
  int32_t w = img->width, h = img->height;
  bool transparent = qx::gfx::imageKeyable(img) && qx::gfx::pictureTransparent(picture);
  qx::platform::drawPushClip(x, y, width, height);
  qx::platform::drawSurface(s, 0, 0, w, h, x + (width - w) / 2, y + (height - h) / 2, w, h, transparent);
  qx::platform::drawPopClip();
}

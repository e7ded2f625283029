// Prints the pointer's current image as "WxH+hotx+hoty name" (the name of a
// themed cursor, "-" for none), so that tests can tell pointer shapes apart;
// the pixels are left out, for a busy cursor's image changes as it turns. With a cursor-font shape name (left_ptr,
// watch, xterm), prints instead the image of that shape as the system's
// cursor font gives it, shown for a moment on a window of its own under
// the pointer; the pointer is left where it was.
//
// With --pixels, prints the pointer's image and then its pixels, a row a
// line: '.' clear, '#' dark, 'o' light.
//
// usage: pointer_shape [left_ptr|watch|xterm|--pixels]
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

void printImage(Display* d, bool pixels = false) {
  XFixesCursorImage* img = XFixesGetCursorImage(d);
  if (!img) {
    std::printf("none\n");
    return;
  }
  std::printf("%dx%d+%d+%d %s\n", img->width, img->height, img->xhot, img->yhot, img->name && *img->name ? img->name : "-");
  for (int y = 0; pixels && y < img->height; y++) {
    for (int x = 0; x < img->width; x++) {
      unsigned long argb = img->pixels[y * img->width + x];
      unsigned alpha = (argb >> 24) & 0xFF, grey = ((argb >> 16 & 0xFF) + (argb >> 8 & 0xFF) + (argb & 0xFF)) / 3;
      std::putchar(alpha < 128 ? '.' : grey * 255 < 128 * alpha ? '#' : 'o');  // premultiplied
    }
    std::putchar('\n');
  }
  XFree(img);
}

int shapeOf(const char* name) {
  if (!std::strcmp(name, "left_ptr")) return XC_left_ptr;
  if (!std::strcmp(name, "watch")) return XC_watch;
  if (!std::strcmp(name, "xterm")) return XC_xterm;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "pointer_shape: no display\n");
    return 1;
  }
  if (argc < 2 || !std::strcmp(argv[1], "--pixels")) {
    printImage(d, argc >= 2);
    XCloseDisplay(d);
    return 0;
  }
  int shape = shapeOf(argv[1]);
  if (shape < 0) {
    std::fprintf(stderr, "usage: pointer_shape [left_ptr|watch|xterm|--pixels]\n");
    return 2;
  }
  Window root = DefaultRootWindow(d), child;
  int rx, ry, wx, wy;
  unsigned mask;
  XQueryPointer(d, root, &root, &child, &rx, &ry, &wx, &wy, &mask);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.cursor = XCreateFontCursor(d, static_cast<unsigned>(shape));
  Window w = XCreateWindow(d, root, rx - 10, ry - 10, 20, 20, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWCursor, &a);
  XMapRaised(d, w);
  XSync(d, False);
  usleep(200000);
  printImage(d);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return 0;
}

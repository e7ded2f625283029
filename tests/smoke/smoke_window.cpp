// A window with a known colour at a known place, for the screenshot check.
// With --stay it stays open until closed; otherwise it closes after 20 s.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <cstring>

static void closeAll(void*) { Fl::first_window()->hide(); }

int main(int argc, char** argv) {
  bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
  Fl_Window win(40, 40, 320, 200, "QX");
  Fl_Box box(20, 20, 280, 160, "QX runtime: FLTK window");
  box.box(FL_FLAT_BOX);
  box.color(fl_rgb_color(0xD0, 0x20, 0x30));
  box.labelcolor(FL_WHITE);
  win.end();
  win.show();
  if (!stay) Fl::add_timeout(20.0, closeAll);
  return Fl::run();
}

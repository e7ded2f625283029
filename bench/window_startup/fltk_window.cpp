// The baseline of the window start-up benchmark: a window holding N widgets
// (push buttons, check boxes, labels and text inputs in turn, laid out as
// the compiled program lays out its controls), shown, and left as soon as
// it has been painted once.
//
// usage: window_startup_baseline N
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool gPainted = false;

class PaintedWindow : public Fl_Window {
 public:
  using Fl_Window::Fl_Window;
  void draw() override {
    Fl_Window::draw();
    gPainted = true;
  }
};

// Cell k of the grid: 10 columns of 95 by 18 pixels.
void place(int k, int& x, int& y) {
  x = 10 + (k % 10) * 98;
  y = 10 + (k / 10) * 18;
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 0;
  if (n <= 0) {
    std::fprintf(stderr, "usage: window_startup_baseline N\n");
    return 2;
  }
  PaintedWindow w(1000, 740, "Startup");
  std::vector<std::string> labels;
  labels.reserve(n);
  for (int k = 0; k < n; k++) {
    int x, y;
    place(k, x, y);
    labels.push_back("C" + std::to_string(k + 1));
    const char* text = labels.back().c_str();
    switch (k % 4) {
      case 0: new Fl_Button(x, y, 95, 17, text); break;
      case 1: new Fl_Check_Button(x, y, 95, 17, text); break;
      case 2: new Fl_Box(x, y, 95, 17, text); break;
      default: (new Fl_Input(x, y, 95, 17))->value(text); break;
    }
  }
  w.end();
  w.show();
  // Fl::wait draws damaged windows before it waits: flush after each
  // event batch so that the first paint does not wait for another event.
  while (!gPainted && Fl::first_window()) {
    Fl::wait();
    Fl::flush();
  }
  return gPainted ? 0 : 1;
}

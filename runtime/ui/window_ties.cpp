// The objects tied to windows, in the order they were tied.
#include "ui/window_ties.h"

#include <algorithm>
#include <vector>

namespace qx::ui::window_ties {
namespace {

struct Tie {
  QxObject* window;
  QxObject* object;
  Release release;
};

std::vector<Tie>& ties() {
  static std::vector<Tie> all;
  return all;
}

}  // namespace

void tie(QxObject* window, QxObject* o, Release release) {
  untie(o);
  if (window && o) ties().push_back(Tie{window, o, release});
}

void untie(QxObject* o) {
  auto& all = ties();
  all.erase(std::remove_if(all.begin(), all.end(), [o](const Tie& t) { return t.object == o; }), all.end());
}

// One at a time: a release may free objects that untie others.
void windowClosing(QxObject* window) {
  auto& all = ties();
  for (;;) {
    auto it = std::find_if(all.begin(), all.end(), [window](const Tie& t) { return t.window == window; });
    if (it == all.end()) return;
    Tie t = *it;
    all.erase(it);
    t.release(t.object);
  }
}

}  // namespace qx::ui::window_ties

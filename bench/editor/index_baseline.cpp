// The editor's indexing done by a C++ program, the baseline of the editor
// benchmark: read the whole savegame, find every "Save Point" (ignoring
// case), keep for each the 13 bytes from the marker and its position as
// text, list the levels, and read the first save point's fields.
//
// usage: editor_index_baseline SAVEGAME   prints the seconds it took
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../bench_clock.h"

namespace {

struct Row {
  std::string head, position, levelStart;
};

size_t findMarker(const std::string& all, size_t from) {
  static const char kMarker[] = "save point";
  for (size_t i = from; i + 10 <= all.size(); i++) {
    size_t k = 0;
    while (k < 10 && std::tolower(static_cast<unsigned char>(all[i + k])) == kMarker[k]) k++;
    if (k == 10) return i;
  }
  return std::string::npos;
}

int firstFields(const std::string& name, long position) {
  std::ifstream in(name, std::ios::binary);
  int sum = 0;
  for (long off : {60L, 66L, 90L, 94L, 98L, 102L, 106L}) {
    in.seekg(position + off - 1);
    sum += in.get();
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: editor_index_baseline SAVEGAME\n");
    return 2;
  }
  double t0 = qxbench::now();
  std::ifstream in(argv[1], std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Row> points;
  for (size_t p = findMarker(all, 0); p != std::string::npos && points.size() < 65535; p = findMarker(all, p + 1))
    points.push_back({all.substr(p, 13), std::to_string(p + 1), ""});
  std::vector<std::string> levels;
  for (size_t r = 0; r < points.size(); r++)
    if (std::atoi(points[r].head.c_str() + 10) == 1) {
      points[levels.size()].levelStart = std::to_string(r);
      levels.push_back("Level " + std::to_string(levels.size() + 1));
    }
  int check = points.empty() ? 0 : firstFields(argv[1], std::atol(points[0].position.c_str()));
  double t = qxbench::now() - t0;
  std::printf("%.3f %zu %zu %d\n", t, points.size(), levels.size(), check);
  return 0;
}

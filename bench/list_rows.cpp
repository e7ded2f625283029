// List box rows: adding rows of 3 cells and reading every cell back, against
// the same work on a vector of three std::strings per row, in the same run,
// at 10,000 and 65,535 rows (the time per row should not grow).
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "core/strings.h"
#include "ui/controls/list_rows.h"

namespace {

// Makes three texts per row, named "cell 0" through "cell 3*rows-1", so row r uses entries 3r,
// 3r+1 and 3r+2. They stay alive until bench unlocks them.
std::vector<QxString*> texts(int rows) {
  std::vector<QxString*> t;
  for (int i = 0; i < rows * 3; i++) {
    std::string s = "cell " + std::to_string(i);
    t.push_back(qx::strings::make(s.data(), static_cast<int32_t>(s.size())));
  }
  return t;
}

size_t fillAndRead(const std::vector<QxString*>& t, int rows) {
  qx::ui::list::Rows list;
  for (int r = 0; r < rows; r++) {
    // Inserting at count() appends, and cell 0 is set here. Cells 1 and 2 are then set by setText
    // on the returned row index.
    int32_t row = list.insert(list.count(), t[r * 3], 0, 0);
    list.setText(row, 1, t[r * 3 + 1]);
    list.setText(row, 2, t[r * 3 + 2]);
  }
  size_t total = 0;
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < 3; c++) {
      QxString* s = list.text(r, c);
      total += static_cast<size_t>(qx::strings::length(s));
      // Each string read with text() is unlocked once its length is added, one unlock per read.
      RuntimeUnlockString(s);
    }
  return total;
}

// The baseline does the same work: copies three strings per row, then sums every length. Its total
// must equal fillAndRead's.
size_t fillAndReadVector(const std::vector<std::string>& t, int rows) {
  std::vector<std::array<std::string, 3>> list;
  for (int r = 0; r < rows; r++) list.push_back({t[r * 3], t[r * 3 + 1], t[r * 3 + 2]});
  size_t total = 0;
  for (const auto& row : list)
    for (const std::string& s : row) total += s.size();
  return total;
}

void bench(int rows) {
  std::vector<QxString*> t = texts(rows);
  std::vector<std::string> plain;
  // The std::string copies are made outside the timed work, from the very texts the list receives.
  for (QxString* s : t) plain.emplace_back(qx::strings::text(s), static_cast<size_t>(qx::strings::length(s)));
  size_t a = 0, b = 0;
  double ours, base;
  qxbench::bestPair(5, [&] { a = fillAndRead(t, rows); }, [&] { b = fillAndReadVector(plain, rows); }, ours, base);
  char what[96];
  std::snprintf(what, sizeof what, "list rows: add %d rows of 3 cells, read all", rows);
  qxbench::report(what, ours, base, "vector<array>");
  // The nanoseconds per row are ours * 1e9 / rows; for example, 5 ms at 10,000 rows gives 500 ns.
  // MISMATCH is printed when the two length totals differ.
  std::printf("  -> %.2fx the vector's time, %.1f ns per row (goal: within 3x, linear)%s\n", ours / base,
              ours * 1e9 / rows, a == b ? "" : "  MISMATCH");
  for (QxString* s : t) RuntimeUnlockString(s);
}

}  // namespace

int main() {
  bench(10000);
  bench(65535);
  return 0;
}

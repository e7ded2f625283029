// Database benchmark: a program compiled by qxc inserts 100,000 rows in one
// transaction through a DatabaseQuery with parameters, then selects them
// all and sums a column through a cursor; the same work through the SQLite
// C API from C++ is the baseline, in the same run. Then opening a 100 MB
// database and reading its first row, both ways. The program times its own
// phases (Microseconds), so process start-up does not enter the figures.
// The opening is timed in a fresh process on both sides (this program
// starts itself again for the baseline), each after the same kind of work,
// so that neither is helped by paths that only it has run many times.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "compiled_program.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 5;

std::string program(int rows) {
  return "Module Bench\n"
         "  Sub Main()\n"
         "    Dim f As FolderItem = GetFolderItem(\"bench.db\")\n"
         "    If f.Exists Then f.Delete\n"
         "    Dim db As Database = CreateDatabaseFile(f)\n"
         "    db.SQLExecute(\"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)\")\n"
         "    db.Commit\n"
         "    Dim t0 As Double = Microseconds\n"
         "    Dim q As DatabaseQuery = db.Prepare(\"INSERT INTO t (name, qty) VALUES (?1, ?2)\")\n"
         "    Dim i As Integer\n"
         "    For i = 1 To " + std::to_string(rows) + "\n"
         "      q.SetParameter 1, \"item\"\n"
         "      q.SetParameter 2, i\n"
         "      q.Execute\n"
         "    Next\n"
         "    db.Commit\n"
         "    Dim t1 As Double = Microseconds\n"
         "    Dim sum As Double\n"
         "    Dim c As DatabaseCursor = db.SQLSelect(\"SELECT name, qty FROM t\")\n"
         "    Dim qty As DatabaseCursorField = c.IdxField(2)\n"
         "    While Not c.EOF\n"
         "      sum = sum + qty.IntegerValue\n"
         "      c.MoveNext\n"
         "    Wend\n"
         "    Dim t2 As Double = Microseconds\n"
         "    Trace Format(sum, \"0\")\n"
         "    Trace Format(t1 - t0, \"0\")\n"
         "    Trace Format(t2 - t1, \"0\")\n"
         "    db.Close\n"
         "    t2 = Microseconds\n"
         "    Dim big As Database = OpenDatabaseFile(GetFolderItem(\"big.db\"))\n"
         "    Dim b As DatabaseCursor = big.SQLSelect(\"SELECT id, length(data) FROM big LIMIT 1\")\n"
         "    Dim first As Integer = b.IdxField(1).IntegerValue\n"
         "    Dim t3 As Double = Microseconds\n"
         "    Trace Format(t3 - t2, \"0\")\n"
         "    Quit\n"
         "  End Sub\n"
         "End Module\n";
}

sqlite3* openFile(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    std::exit(1);
  }
  return db;
}

// The same inserts and the same sum through the C API: seconds of each phase.
double cInsertAndSum(const std::string& path, int rows, double* insertTime, double* sumTime) {
  std::remove(path.c_str());
  sqlite3* db = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
  sqlite3_exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)", nullptr, nullptr, nullptr);
  double t0 = qxbench::now();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t (name, qty) VALUES (?1, ?2)", -1, &s, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 1; i <= rows; i++) {
    sqlite3_bind_text(s, 1, "item", 4, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, i);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(s);
  double t1 = qxbench::now();
  double sum = 0;
  sqlite3_prepare_v2(db, "SELECT name, qty FROM t", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) sum += sqlite3_column_int(s, 1);
  sqlite3_finalize(s);
  double t2 = qxbench::now();
  sqlite3_close(db);
  *insertTime = t1 - t0;
  *sumTime = t2 - t1;
  return sum;
}

// A database of about 100 MB: 100,000 rows of 1,000 bytes.
void makeBig(const std::string& path) {
  std::remove(path.c_str());
  sqlite3* db = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_exec(db, "CREATE TABLE big (id INTEGER PRIMARY KEY, data BLOB); BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO big (data) VALUES (randomblob(1000))", -1, &s, nullptr);
  for (int i = 0; i < 100000; i++) {
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

double cOpenFirstRow(const std::string& path) {
  double t0 = qxbench::now();
  sqlite3* db = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
  sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, length(data) FROM big LIMIT 1", -1, &s, nullptr);
  sqlite3_step(s);
  volatile int first = sqlite3_column_int(s, 0);
  (void)first;
  sqlite3_finalize(s);
  double t1 = qxbench::now();
  sqlite3_close(db);
  return t1 - t0;
}

}  // namespace

// The baseline's open in a process of its own: some inserts and a sum
// first, as the program does, then the open timed; prints microseconds.
int openInFreshProcess(const std::string& dir) {
  double i = 0, s = 0;
  cInsertAndSum(dir + "/warm.db", 1000, &i, &s);
  std::printf("%.0f\n", cOpenFirstRow(dir + "/big.db") * 1e6);
  return 0;
}

double cOpenFresh(const std::string& dir) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = 0;
  std::string out = dir + "/open.txt";
  qxbench::run(std::string(self) + " --open " + dir + " > " + out);
  std::ifstream in(out);
  double us = 1e30;
  in >> us;
  return us * 1e-6;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--open") return openInFreshProcess(argv[2]);
  std::string dir = "/tmp/qx-bench-database-" + std::to_string(getpid());
  if (!qxbench::buildProgram(dir, program(kRows))) return 1;
  makeBig(dir + "/big.db");
  double insert = 1e30, sum = 1e30, open = 1e30, cInsert = 1e30, cSum = 1e30, cOpen = 1e30;
  std::string total;
  double cTotal = 0;
  for (int r = 0; r < kRounds; r++) {
    qxbench::runProgram(dir);
    std::vector<std::string> t = qxbench::traces(dir);
    if (t.size() < 4) {
      std::fprintf(stderr, "the program traced %zu lines\n", t.size());
      return 1;
    }
    total = t[0];
    insert = std::min(insert, std::atof(t[1].c_str()) * 1e-6);
    sum = std::min(sum, std::atof(t[2].c_str()) * 1e-6);
    open = std::min(open, std::atof(t[3].c_str()) * 1e-6);
    double i = 0, s = 0;
    cTotal = cInsertAndSum(dir + "/c.db", kRows, &i, &s);
    cInsert = std::min(cInsert, i);
    cSum = std::min(cSum, s);
    cOpen = std::min(cOpen, cOpenFresh(dir));
  }
  qxbench::report("database: 100,000 parameterised inserts, one transaction", insert, cInsert, "SQLite C API");
  std::printf("  -> %.2fx, %.2f us per row (goal: within 1.3x)\n", insert / cInsert, insert * 1e6 / kRows);
  qxbench::report("database: select 100,000 rows, sum a column by cursor", sum, cSum, "SQLite C API");
  std::printf("  -> %.2fx, %.2f us per row (goal: within 1.3x)%s\n", sum / cSum, sum * 1e6 / kRows,
              total == std::to_string(static_cast<long long>(cTotal)) ? "" : "  MISMATCH");
  qxbench::report("database: open a 100 MB file, read its first row", open, cOpen, "SQLite C API");
  std::printf("  -> %.2fx (both in a fresh process)\n", open / cOpen);
  qxbench::run("rm -rf " + dir);
  return 0;
}

// Where exceptions were raised: the callers kept per exception object.
#include "core/raise_places.h"

#include <mutex>
#include <vector>

#include "core/line_table.h"
#include "core/unwinder.h"

namespace qx::raise_places {
namespace {

constexpr int kKept = 32;

// count is how many returns the unwinder gave, up to kKept + 1; only the first kKept are stored in
// returns.
struct Callers {
  QxObject* x;
  int count;
  uintptr_t returns[kKept];
};

// Threads raise too: the table is shared.
std::mutex gLock;

// This is a function-local static, so the table exists on first use whatever order static objects
// start in.
std::vector<Callers>& table() {
  static std::vector<Callers> t;
  return t;
}

// A linear search by object pointer that gives end() when x has no entry; callers hold gLock.
std::vector<Callers>::iterator entryOf(QxObject* x) {
  auto& t = table();
  auto it = t.begin();
  while (it != t.end() && it->x != x) ++it;
  return it;
}

std::string placeText(uintptr_t ret) {
  qx::line_table::Place p;
  // ret is a return address, so one byte back falls inside the call instruction and the line found
  // is the call's. Without a known place the result is "".
  if (!qx::line_table::find(ret - 1, &p)) return "";
  std::string s(p.function, static_cast<size_t>(p.functionLength));
  s += " (";
  s.append(p.file, static_cast<size_t>(p.fileLength));
  return s + ":" + std::to_string(p.line) + ")";
}

}  // namespace

void record(QxObject* x) {
  if (!qx::line_table::present()) return;  // no places to tell: the raise costs nothing more
  Callers c{x, 0, {}};
  // One more than kept tells whether callers were left out.
  uintptr_t returns[kKept + 1];
  // The unwind runs before the lock is taken, so only the table update is serialised.
  int n = qx::unwind::compiledReturns(returns, kKept + 1);
  c.count = n;
  for (int i = 0; i < n && i < kKept; i++) c.returns[i] = returns[i];
  std::lock_guard<std::mutex> hold(gLock);
  auto it = entryOf(x);
  // A later raise of the same object overwrites its entry, so an object has at most one.
  if (it != table().end()) *it = c;
  else table().push_back(c);
}

void forget(QxObject* x) {
  std::lock_guard<std::mutex> hold(gLock);
  auto it = entryOf(x);
  if (it != table().end()) table().erase(it);
}

std::string chain(QxObject* x) {
  Callers c;
  {
    std::lock_guard<std::mutex> hold(gLock);
    auto it = entryOf(x);
    if (it == table().end()) return "";
    // The entry is copied under the lock, and the line-table lookups below run on the copy after
    // the lock is released.
    c = *it;
  }
  std::string out;
  for (int i = 0; i < c.count && i < kKept; i++) {
    std::string line = placeText(c.returns[i]);
    if (line.empty()) continue;
    out += (out.empty() ? "" : "\n") + line;
  }
  // With 33 compiled callers, count is 33: 32 lines are kept, then "...".
  if (!out.empty() && c.count > kKept) out += "\n...";
  return out;
}

}  // namespace qx::raise_places

extern "C" QxString* runtimeExceptionStackGetter(QxObject* x, int32_t) {
  std::string text = qx::raise_places::chain(x);
  return qx::strings::make(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

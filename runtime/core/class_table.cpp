// Building the class table from the image's class records: external records
// are found by name, own records become new descriptors; then superclasses
// are set and all classes linked.
#include "core/class_table.h"

#include <cstdio>
#include <cstring>

#include "core/block_alloc.h"
#include "core/class_linking.h"
#include "core/class_registry.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"

namespace qx::class_table {
namespace {

QxClass** gTable = nullptr;
int32_t gCount = 0;
int32_t* gSuperIndex = nullptr;  // per own class while building; -1 none
// Per slot left null: the name of the class that no one registered (the
// slot's own external class, or the one an own class inherits from).
QxString** gMissing = nullptr;

// Reads 32-bit words of one record, refusing to step outside the data block.
struct WordReader {
  const uint32_t* p;
  DataRange range;
  bool ok = true;

  bool inside(const void* q, size_t n) const {
    if (!range.begin) return true;
    auto b = static_cast<const uint8_t*>(q);
    return b >= range.begin && b <= range.end && n <= static_cast<size_t>(range.end - b);
  }
  uint32_t next() {
    if (!ok || !inside(p, 4)) {
      ok = false;
      return 0;
    }
    return *p++;
  }
  // A string constant: a record pointer (0 allowed: the empty string).
  QxString* string() {
    auto s = reinterpret_cast<QxString*>(next());
    if (s && !inside(s, sizeof(QxString))) ok = false;
    return ok ? s : nullptr;
  }
  void* code() { return reinterpret_cast<void*>(next()); }
};

template <typename... A>
BuildResult fail(const char* fmt, A... a) {
  BuildResult r{};
  r.ok = false;
  std::snprintf(r.message, sizeof r.message, fmt, a...);
  return r;
}

QxClass* readExternal(WordReader& w, int32_t index) {
  QxString* name = w.string();
  if (!w.ok) return nullptr;
  QxClass* c = qx::registry::findAnywhere(name);
  if (!c) {
    std::fprintf(stderr, "QX: the class %s is not available.\n", qx::strings::text(name));
    gMissing[index] = qx::strings::retain(name);
  }
  return c;
}

void readMethods(WordReader& w, QxClass* c) {
  uint32_t m = w.next();
  for (uint32_t i = 0; i < m && w.ok; i++) {
    QxString* name = w.string();
    QxMethodRecord rec{};
    rec.name = qx::strings::text(name);
    if (!c->isInterface) rec.code = w.code();
    if (w.ok) qx::classes::appendMethod(c, name, rec);
  }
}

void readHandlers(WordReader& w, QxClass* c) {
  uint32_t e = w.next();
  for (uint32_t i = 0; i < e && w.ok; i++) {
    QxString* name = w.string();
    void* code = w.code();
    w.next();  // declaration word, 0 in the image
    if (w.ok) qx::classes::pushHandler(c, name, code);
  }
}

bool readInterfaces(WordReader& w, QxClass* c, int32_t self) {
  uint32_t n = w.next();
  for (uint32_t i = 0; i < n && w.ok; i++) {
    uint32_t k = w.next();
    if (k >= static_cast<uint32_t>(self) || !gTable[k]) return false;
    qx::classes::pushInterface(c, gTable[k]);
  }
  return w.ok;
}

// One own class record (its first word, 0, already read).
const char* readOwn(WordReader& w, int32_t index) {
  int32_t size = static_cast<int32_t>(w.next());
  QxString* name = w.string();
  gSuperIndex[index] = static_cast<int32_t>(w.next());
  uint32_t hooks = w.next();
  QxClassHook ctor = nullptr, dtor = nullptr;
  if (hooks) {
    ctor = reinterpret_cast<QxClassHook>(w.next());
    dtor = reinterpret_cast<QxClassHook>(w.next());
  }
  uint8_t isInterface = static_cast<uint8_t>(w.next() & 0xFF);
  if (!w.ok) return "a class record lies outside the data block";
  // 0: as large as the superclass (whose size a plug-in gives at start-up).
  if (size != 0 && size < qx::objects::kSmallestInstance) size = qx::objects::kSmallestInstance;

  QxClass* c = qx::classes::create(nullptr, false);
  c->name = qx::strings::retain(name);
  c->instanceSize = size;
  c->constructor = ctor;
  c->destructor = dtor;
  c->isInterface = isInterface;
  gTable[index] = c;
  if (!readInterfaces(w, c, index)) return "a class implements an unknown interface";
  readMethods(w, c);
  readHandlers(w, c);
  uint32_t nv = w.next();
  for (uint32_t i = 0; i < nv && w.ok; i++) {
    QxString* key = w.string();
    uint32_t value = w.next();
    if (w.ok) qx::classes::pushNamedValue(c, key, value);
  }
  c->vtableLength = w.next();
  c->vtable = reinterpret_cast<void**>(const_cast<uint32_t*>(w.p));
  for (uint32_t i = 0; i < c->vtableLength && w.ok; i++) w.next();
  return w.ok ? nullptr : "a class record lies outside the data block";
}

// An own class whose superclass is not available is not available either:
// its slot empties, down the chain, so that creating it raises.
void dropOrphans() {
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t i = 0; i < gCount; i++) {
      int32_t s = gSuperIndex[i];
      if (!gTable[i] || s < 0 || s >= gCount || gTable[s] || !gMissing[s]) continue;
      gTable[i] = nullptr;
      gMissing[i] = qx::strings::retain(gMissing[s]);
      changed = true;
    }
  }
}

// A size of 0 is the nearest superclass's that has one.
void inheritSizes() {
  for (int32_t i = 0; i < gCount; i++) {
    QxClass* c = gTable[i];
    if (!c || c->instanceSize != 0) continue;
    int32_t steps = 0;
    for (QxClass* k = c->super; k && !c->instanceSize && steps++ <= gCount + qx::runtime_classes::kCount; k = k->super)
      c->instanceSize = k->instanceSize;
    if (c->instanceSize < qx::objects::kSmallestInstance) c->instanceSize = qx::objects::kSmallestInstance;
  }
}

// Superclasses of own classes; rejects sizes below the superclass's (the
// compiled fields would overlap the superclass's) and cycles.
BuildResult setSuperclasses() {
  dropOrphans();
  for (int32_t i = 0; i < gCount; i++) {
    QxClass* c = gTable[i];
    int32_t s = gSuperIndex[i];
    if (!c || c->runtimeClass || s == -1) continue;
    if (s < 0 || s >= gCount) return fail("The class %s names a superclass outside the class table.", qx::strings::text(c->name));
    c->super = gTable[s];
  }
  inheritSizes();
  for (int32_t i = 0; i < gCount; i++) {
    QxClass* c = gTable[i];
    if (!c || c->runtimeClass || !c->super) continue;
    if (c->instanceSize < c->super->instanceSize)
      return fail("The class %s is smaller than its superclass.", qx::strings::text(c->name));
    int32_t steps = 0;
    for (QxClass* k = c->super; k; k = k->super)
      if (k == c || ++steps > gCount + qx::runtime_classes::kCount) return fail("The class %s is its own superclass.", qx::strings::text(c->name));
  }
  BuildResult r{};
  r.ok = true;
  return r;
}

}  // namespace

BuildResult build(const uint32_t* projectTable, DataRange range) {
  WordReader top{projectTable, range};
  uint32_t n = top.next();
  if (!top.ok || n > 0x100000) return fail("The project table is malformed.");
  gCount = static_cast<int32_t>(n);
  gTable = static_cast<QxClass**>(qx::blocks::alloc(static_cast<int32_t>((n + 1) * sizeof(QxClass*))));
  std::memset(gTable, 0, (n + 1) * sizeof(QxClass*));
  gSuperIndex = static_cast<int32_t*>(qx::blocks::alloc(static_cast<int32_t>((n + 1) * sizeof(int32_t))));
  gMissing = static_cast<QxString**>(qx::blocks::alloc(static_cast<int32_t>((n + 1) * sizeof(QxString*))));
  std::memset(gMissing, 0, (n + 1) * sizeof(QxString*));
  for (int32_t i = 0; i < gCount; i++) {
    gSuperIndex[i] = -1;
    WordReader w{reinterpret_cast<const uint32_t*>(top.next()), range};
    if (!top.ok || !w.p) return fail("The class record %d is missing.", i);
    uint32_t kind = w.next();
    const char* err = nullptr;
    if (kind == 1) gTable[i] = readExternal(w, i);
    else if (kind == 0) err = readOwn(w, i);
    else err = "a class record has an unknown kind";
    if (!w.ok && !err) err = "a class record lies outside the data block";
    if (err) return fail("The class record %d is malformed: %s.", i, err);
  }
  BuildResult r = setSuperclasses();
  qx::blocks::release(gSuperIndex, static_cast<int32_t>((n + 1) * sizeof(int32_t)));
  gSuperIndex = nullptr;
  if (!r.ok) return r;
  qx::link::linkAll();
  r.after = top.p;
  return r;
}

int32_t count() { return gCount; }

QxClass* get(int32_t index) {
  return index >= 0 && index < gCount ? gTable[index] : nullptr;
}

const char* missingName(int32_t index) {
  if (!gMissing || index < 0 || index >= gCount || !gMissing[index]) return nullptr;
  return qx::strings::text(gMissing[index]);
}

int32_t findApplicationClass() {
  QxClass* app = qx::runtime_classes::get(qx::runtime_classes::Id::Application);
  int32_t found = -1;
  for (int32_t i = 0; i < gCount; i++) {
    QxClass* c = gTable[i];
    if (c && !c->runtimeClass && c->super && qx::classes::inherits(c->super, app)) found = i;
  }
  return found;
}

void setForTesting(QxClass** classes, int32_t n) {
  gTable = classes;
  gCount = n;
  gMissing = nullptr;
}

}  // namespace qx::class_table

// A class index outside the table is a programming error of the image; a
// null slot is an external class that was not found at start-up.
extern "C" QxObject* RuntimeNewObject(int32_t classIndex) {
  if (classIndex < 0 || classIndex >= qx::class_table::count()) qx::exceptions::raiseNew("OutOfBoundsException");
  QxClass* c = qx::class_table::get(classIndex);
  if (!c) {
    const char* missing = qx::class_table::missingName(classIndex);
    char text[200];  // on the stack: the raise does not come back to free anything
    std::snprintf(text, sizeof text, "The class %s is not available: no plug-in of the project registered it.",
                  missing ? missing : "?");
    qx::exceptions::raiseNewWithMessage("RuntimeException", text);
  }
  return qx::objects::create(c);
}

// Reading the application information stream.
#include "core/app_info.h"

#include "core/block_alloc.h"
#include "core/stream_reader.h"

namespace qx::appinfo {
namespace {

// Every read() call fills this global state, and info() returns it.
Info gInfo{};

// The chain of 12-byte nodes is walked and nothing is kept.
void walkChain(const uint32_t* node) {
  // The guard bounds the walk at 100000 nodes, so a chain that loops back on itself still ends.
  for (int guard = 0; node && guard < 100000; guard++)
    node = reinterpret_cast<const uint32_t*>(node[0]);
}

// A negative count reads no entries and succeeds. If any of an entry's strings fails to read, the
// strings already read for it are unlocked and no node is made.
bool readFileTypes(qx::StreamReader& r) {
  int32_t n;
  if (!r.readCompact(&n)) return false;
  // Walks to the end of the existing list, so a second read() appends its types after those of the
  // first.
  FileType** tail = &gInfo.fileTypes;
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; i < n; i++) {
    FileType t{};
    if (!r.readCountedString(&t.name) || !r.readCountedString(&t.macCreator) || !r.readCountedString(&t.macType) ||
        !r.readCountedString(&t.extensions)) {
      RuntimeUnlockString(t.name);
      RuntimeUnlockString(t.macCreator);
      RuntimeUnlockString(t.macType);
      return false;
    }
    // The nodes come from the block allocator, and resetForTesting returns them with the same
    // size.
    auto* node = static_cast<FileType*>(qx::blocks::alloc(sizeof(FileType)));
    *node = t;
    *tail = node;
    tail = &node->next;
  }
  return true;
}

// Only slots 0..n-1 are replaced, and their old Strings are unlocked first; the slots after them
// keep their earlier values.
bool readMessages(qx::StreamReader& r) {
  int32_t n;
  if (!r.readCompact(&n) || n < 0 || n > kMessageSlots) return false;
  for (int32_t i = 0; i < n; i++) {
    QxString* s;
    if (!r.readCountedString(&s)) return false;
    RuntimeUnlockString(gInfo.messages[i]);
    gInfo.messages[i] = s;
  }
  return true;
}

}  // namespace

// The item's layout is a chain pointer, a byte length, then the stream. A failure partway leaves
// the earlier fields (flag, two big-endian words, file types) already changed; mdi and the caption
// are stored only when everything has been read.
bool read(const uint32_t* item) {
  walkChain(reinterpret_cast<const uint32_t*>(item[0]));
  uint32_t length = item[1];
  auto bytes = reinterpret_cast<const uint8_t*>(item + 2);
  qx::StreamReader r(bytes, length);
  uint8_t mdi = 0;
  QxString* caption = nullptr;
  bool ok = r.readByte(&gInfo.flag) && r.readU32Big(&gInfo.keptValue) && r.readU32Big(&gInfo.charsetRegion) &&
            readFileTypes(r) && readMessages(r) && r.readByte(&mdi) && r.readCountedString(&caption);
  if (!ok) return false;
  gInfo.mdi = mdi != 0;
  RuntimeUnlockString(gInfo.mdiCaption);
  gInfo.mdiCaption = caption;
  return true;
}

const Info& info() { return gInfo; }

// Unlisted region codes, including 0 when nothing was read, give character set 1.
int32_t charset() {
  switch (gInfo.charsetRegion) {
    case 13: return 128;  // Shift-JIS
    case 21: return 136;  // Big5
    case 12: return 177;  // Hebrew
    case 14: return 178;  // Arabic
    case 16: return 161;  // Greek
    case 19: return 162;  // Turkish
    case 24: return 222;  // Thai
    case 34: return 204;  // Russian
    default: return 1;    // default character set
  }
}

// Frees every node and string and zeroes gInfo, so the next read() starts from an empty list.
void resetForTesting() {
  for (FileType* t = gInfo.fileTypes; t;) {
    FileType* next = t->next;
    RuntimeUnlockString(t->name);
    RuntimeUnlockString(t->macCreator);
    RuntimeUnlockString(t->macType);
    RuntimeUnlockString(t->extensions);
    qx::blocks::release(t, sizeof(FileType));
    t = next;
  }
  for (QxString*& m : gInfo.messages) RuntimeUnlockString(m);
  RuntimeUnlockString(gInfo.mdiCaption);
  gInfo = Info{};
}

}  // namespace qx::appinfo

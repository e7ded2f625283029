// The import resolver: the three forms of import name, each turned into the
// address its call sites will call.
#include "loader/import_resolver.h"

#include <cstdio>
#include <cstring>

#include "loader/deferred_imports.h"
#include "loader/entry_point_lookup.h"
#include "loader/library_imports.h"

namespace qx::loader {

namespace {

using qx::image::FixupEntry;

// Needs nameLength below 256 so that the terminator fits.
void copyName(const FixupEntry& e, char (&out)[256]) {
  std::memcpy(out, e.name, e.nameLength);
  out[e.nameLength] = 0;
}

bool resolveOne(const FixupEntry& e, qx::image::ImportTarget* t, char* message, size_t size) {
  char name[256];
  copyName(e, name);
  void* address = nullptr;
  switch (qx::image::importKind(e.name, e.nameLength)) {
    // A deferred import gets a target marked not to be patched; queueDeferredImports takes care of
    // it later.
    case qx::image::ImportKind::kDeferred:
      *t = {0, false};
      return true;
    case qx::image::ImportKind::kLibrary:
      // Skips the two-character prefix, which leaves "library!routine"; the library resolver
      // writes its own message on failure.
      address = resolveLibraryImport(name + 2, message, size);
      break;
    case qx::image::ImportKind::kEntryPoint:
      address = findEntryPoint(name);
      if (!address)
        std::snprintf(message, size,
                      "The application could not be loaded because it calls %s, which is not an entry point of this "
                      "runtime.",
                      name);
      break;
  }
  *t = {uint32_t(reinterpret_cast<uintptr_t>(address)), true};
  return address != nullptr;
}

}  // namespace

uint32_t countImports(const qx::image::Blocks& b) {
  qx::image::FixupReader reader(b.fixups, b.fixupLength);
  FixupEntry e;
  uint32_t n = 0;
  while (reader.next(&e)) n += e.type == qx::image::kImport;
  return n;
}

bool resolveImports(const qx::image::Blocks& b, qx::image::ImportTarget* targets, char* message, size_t size) {
  qx::image::FixupReader reader(b.fixups, b.fixupLength);
  FixupEntry e;
  uint32_t k = 0;
  while (reader.next(&e))
    if (e.type == qx::image::kImport && !resolveOne(e, &targets[k++], message, size)) return false;
  return true;
}

void queueDeferredImports(const qx::image::Blocks& b) {
  qx::image::FixupReader reader(b.fixups, b.fixupLength);
  FixupEntry e;
  while (reader.next(&e)) {
    if (e.type != qx::image::kImport || qx::image::importKind(e.name, e.nameLength) != qx::image::ImportKind::kDeferred)
      continue;
    char name[256];
    copyName(e, name);
    // Skips a one-character prefix and passes the entry's code offset, which is the head of its
    // call chain.
    deferImport(name + 1, e.offset);
  }
}

}  // namespace qx::loader

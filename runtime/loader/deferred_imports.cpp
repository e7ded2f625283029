// The deferred import list: nodes pushed at the front as the linker meets
// them, popped from the front when resolved. Patching them makes the code
// block writable (and not executable) for as long as it takes.
#include "loader/deferred_imports.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/exceptions.h"
#include "loader/image_patcher.h"
#include "loader/selector_stubs.h"
#include "core/loaded_image.h"
#include "platform/code_memory.h"

namespace qx::loader {

namespace {

struct Deferred {
  Deferred* next;
  uint32_t chainHead;
  char name[1];  // the name, zero-terminated, allocated to fit
};

Deferred* gDeferred = nullptr;
MemberLookup gLookup = nullptr;

bool knownKind(char k) { return k == 'M' || k == 'W' || k == 'G' || k == 'S'; }

// Where the call sites of a name that resolves to no member lead: a
// run-time error instead of a jump to address 0.
void unresolvedMember() {
  std::fprintf(stderr, "QX: the program calls a member of a plug-in class or a global method that no plug-in registered.\n");
  qx::exceptions::raiseNewWithMessage("RuntimeException",
                                      "No plug-in of the project registered this member of a plug-in class or global method.");
}

// Looks up `kind` for the member that "class!member" (or "member") names.
uint32_t lookUp(char kind, const char* rest) {
  const char* bang = std::strchr(rest, '!');
  if (!bang) return uint32_t(reinterpret_cast<uintptr_t>(gLookup(kind, "", rest)));
  size_t n = size_t(bang - rest);
  char* className = static_cast<char*>(std::malloc(n + 1));
  std::memcpy(className, rest, n);
  className[n] = 0;
  uint32_t found = uint32_t(reinterpret_cast<uintptr_t>(gLookup(kind, className, bang + 1)));
  std::free(className);
  return found;
}

bool isAccessor(const Deferred* d) { return d->name[0] == 'G' || d->name[0] == 'S'; }

// A property accessor is reached through a stub that passes the property's
// registered parameter as the selector.
uint32_t withSelector(const Deferred* d, uint32_t target, SelectorStubs& stubs) {
  if (!target || !isAccessor(d)) return target;
  uint32_t parameter = lookUp('P', d->name + 1);
  return parameter ? stubs.add(target, parameter) : target;
}

}  // namespace

void setMemberLookup(MemberLookup lookup) { gLookup = lookup; }

uint32_t deferredMemberAddress(const char* name) {
  if (!gLookup || !knownKind(name[0])) return 0;
  return lookUp(name[0], name + 1);
}

void deferImport(const char* name, uint32_t chainHead) {
  size_t n = std::strlen(name);
  Deferred* d = static_cast<Deferred*>(std::malloc(sizeof(Deferred) + n));
  d->next = gDeferred;
  d->chainHead = chainHead;
  std::memcpy(d->name, name, n + 1);
  gDeferred = d;
}

void resolveDeferredImports() {
  if (!gDeferred) return;
  const qx::image::LoadedImage& image = qx::image::loaded();
  if (!qx::platform::makeCodeWritable(image.code, image.codeLength)) return;  // the sites keep their links
  uint32_t codeBase = uint32_t(reinterpret_cast<uintptr_t>(image.code));
  uint32_t accessors = 0;
  for (Deferred* d = gDeferred; d; d = d->next) accessors += isAccessor(d) ? 1 : 0;
  SelectorStubs stubs;
  stubs.reserve(accessors);  // without room, accessors are called directly with the compiled selector
  while (Deferred* d = gDeferred) {
    gDeferred = d->next;
    uint32_t target = withSelector(d, deferredMemberAddress(d->name), stubs);
    if (!target) target = uint32_t(reinterpret_cast<uintptr_t>(unresolvedMember));
    qx::image::patchImportChain(image.code, image.codeLength, codeBase, d->chainHead, target);
    std::free(d);
  }
  stubs.seal();
  qx::platform::makeCodeExecutable(image.code, image.codeLength);
}

int deferredImportCount() {
  int n = 0;
  for (Deferred* d = gDeferred; d; d = d->next) n++;
  return n;
}

}  // namespace qx::loader

// The loader's sequence: read the blocks, check the whole image, resolve
// every import, and only then patch the code (writable, not executable),
// relocate the data, turn the code executable and call the entry function.
#include "loader/image_loader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "loader/debugger_hook.h"
#include "loader/import_resolver.h"
#include "loader/image_patcher.h"
#include "loader/image_source.h"
#include "loader/image_validator.h"
#include "core/loaded_image.h"
#include "platform/code_memory.h"
#include "platform/load_alert.h"

namespace qx::loader {

namespace {

using qx::image::ImageFiles;

constexpr const char* kDamaged = "The application could not be loaded because its image is damaged: ";

// Keeps the low 32 bits of a host pointer, the width load addresses have in the image.
uint32_t addressOf(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

qx::image::Blocks blocksOf(const ImageFiles& f) {
  using namespace qx::image;
  return {f.block[kCode],  f.length[kCode],  f.block[kFixups],      f.length[kFixups],
          f.block[kData],  f.length[kData],  f.block[kRelocations], f.length[kRelocations]};
}

// Always returns false, so callers can return its result directly.
bool damaged(char* message, size_t size, const char* problem) {
  std::snprintf(message, size, "%s%s.", kDamaged, problem);
  return false;
}

// Runs before anything is written: the blocks are checked against the bases they will be patched
// with, and the resource table only when one was read.
bool check(const ImageFiles& f, const qx::image::Bases& bases, char* message, size_t size) {
  char problem[320];
  if (!qx::image::validate(blocksOf(f), bases, problem, sizeof problem)) return damaged(message, size, problem);
  if (f.resources && !qx::image::validateResourceTable(f.resources, f.resourceLength, problem, sizeof problem))
    return damaged(message, size, problem);
  return true;
}

bool link(ImageFiles& f, const qx::image::Bases& bases, char* message, size_t size) {
  qx::image::Blocks b = blocksOf(f);
  uint32_t imports = countImports(b);
  // One spare element keeps the allocation non-empty when the image has no imports.
  auto* targets = static_cast<qx::image::ImportTarget*>(std::malloc(sizeof(qx::image::ImportTarget) * (imports + 1)));
  // Every import is resolved before the first write, so a failed lookup leaves the code and data
  // unpatched; resolveImports then has already written the message.
  bool ok = targets && resolveImports(b, targets, message, size);
  if (ok) {
    qx::image::applyFixups(f.block[qx::image::kCode], b, bases, targets);
    // applyFixups left the call sites of deferred imports alone (their targets have patch false);
    // their chains wait here until the classes are registered.
    queueDeferredImports(b);
    qx::image::applyRelocations(f.block[qx::image::kData], b, bases);
    // The code turns executable only after every write to it is done.
    ok = qx::platform::makeCodeExecutable(f.block[qx::image::kCode], b.codeLength);
    if (!ok) std::snprintf(message, size, "The application could not be loaded because its code could not be made executable.");
  } else if (!targets) {
    std::snprintf(message, size, "The application could not be loaded because there is not enough memory.");
  }
  std::free(targets);
  return ok;
}

void keep(ImageFiles& f, const qx::locator::Location& where) {
  using namespace qx::image;
  // The other blocks and the resource table are handed to setLoaded and stay alive.
  std::free(f.block[kRelocations]);  // applied; nothing reads it again
  f.block[kRelocations] = nullptr;
  // The resource-table offset is recorded only for an image attached to the executable;
  // development mode records 0.
  setLoaded({f.block[kCode], f.length[kCode], f.block[kData], f.length[kData], f.block[kFixups], f.length[kFixups],
             where.attached, where.attached ? where.resourceTableOffset : 0, f.resources, f.resourceLength});
}

}  // namespace

bool loadImage(char* message, size_t size) {
  qx::locator::Location where = qx::locator::read();
  ImageFiles f;
  if (!qx::image::readImageFiles(where, &f, message, size)) return false;
  // The bases are where the blocks already sit in memory, so they are patched in place.
  qx::image::Bases bases{addressOf(f.block[qx::image::kCode]), addressOf(f.block[qx::image::kData])};
  // link runs only after check has passed.
  if (!check(f, bases, message, size) || !link(f, bases, message, size)) return false;
  keep(f, where);
  return true;
}

bool loadAndStart() {
  char message[512];
  if (!loadImage(message, sizeof message)) {
    qx::platform::showLoadFailure(message);
    return false;
  }
  // The debugger hears of the image after it is fully linked but before any of its code runs.
  announceImageToDebugger();
  using EntryFunction = void (*)();
  // The loaded image supplies the entry address as a 32-bit value; control returns here only when
  // the application's entry function returns.
  reinterpret_cast<EntryFunction>(uintptr_t(qx::image::entryFunction(qx::image::loaded())))();
  return true;
}

}  // namespace qx::loader

// Code memory through mmap and mprotect: page-aligned anonymous mappings
// that are either writable or executable.
#include "platform/code_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace qx::platform {

namespace {

size_t mappedSize(uint32_t n) {
  size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t size = n ? n : 1;
  return (size + page - 1) / page * page;
}

}  // namespace

uint8_t* allocateCodeMemory(uint32_t n) {
  void* p = mmap(nullptr, mappedSize(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

bool makeCodeExecutable(uint8_t* p, uint32_t n) { return mprotect(p, mappedSize(n), PROT_READ | PROT_EXEC) == 0; }

bool makeCodeWritable(uint8_t* p, uint32_t n) { return mprotect(p, mappedSize(n), PROT_READ | PROT_WRITE) == 0; }

}  // namespace qx::platform

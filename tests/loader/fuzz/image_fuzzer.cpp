// libFuzzer harness of the image validator and patcher (built natively, not
// part of the test run): see fuzz/run-image-fuzzer.
#include <cstddef>
#include <cstdint>

#include "image_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::fuzz::runImageInput(data, size);
  return 0;
}

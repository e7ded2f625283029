// One fuzzing input run through the image validator and, when it passes,
// through the patcher with made-up load addresses. Shared by the libFuzzer
// harness (fuzz/) and the regression test over tests/loader/corpus.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qx::fuzz {

// The input is read as a raw image (four length-prefixed blocks; lengths
// are cut to what the input holds). Returns whether the image was accepted.
// Traps when an accepted image breaks a promise of the validator.
bool runImageInput(const uint8_t* bytes, size_t n);

}  // namespace qx::fuzz

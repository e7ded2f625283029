// Loading and linking a large generated application image (development-mode
// files in a temporary folder) against a plain read of the same files, at
// two image sizes. Prints the times and the ratios; the goal is that
// linking adds less than twice the read time and grows linearly.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "loader/entry_points.h"
#include "loader/image_loader.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Shape {
  uint32_t codeBytes, callSites, imports, dataReferences, relocations;
};

void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}
void push32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}
void push16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// Code: a ret at offset 0 (the entry function), then call sites spread
// evenly, chained per import, with data references between them.
void makeCode(const Shape& s, Bytes& code, Bytes& fixups) {
  code.assign(s.codeBytes, 0x90);
  code[0] = 0xC3;
  uint32_t stride = (s.codeBytes - 16) / s.callSites;
  std::vector<uint32_t> head(s.imports, 0);
  // Walk backwards so each site links to the next site of its import.
  for (uint32_t i = s.callSites; i-- > 0;) {
    uint32_t at = 16 + i * stride;
    code[at] = 0xE8;
    put32(code, at + 1, head[i % s.imports]);
    head[i % s.imports] = at + 1;
  }
  for (uint32_t k = 0; k < s.dataReferences; k++) {
    uint32_t at = 16 + (k * (s.callSites / s.dataReferences)) * stride + 8;
    fixups.push_back(0x02);
    push32(fixups, at);
    put32(code, at, k * 4);
  }
  const qx::entry_points::Row* rows = qx::entry_points::table();
  for (uint32_t m = 0; m < s.imports; m++) {
    const char* name = rows[m % qx::entry_points::kFilledRows].name;
    fixups.push_back(0x01);
    push32(fixups, head[m]);
    fixups.push_back(uint8_t(std::strlen(name)));
    fixups.insert(fixups.end(), name, name + std::strlen(name));
  }
}

// Data: the two fixed words, then groups of five relocated words followed
// by a 12-byte gap, alternating code and data pointers.
void makeData(const Shape& s, Bytes& data, Bytes& relocations) {
  push32(data, 0);  // entry function at code offset 0
  push32(data, 8);  // project table
  push32(data, 0);
  push32(data, 0);
  push16(relocations, 0x4000);
  push16(relocations, 0x4200);
  push16(relocations, 0x8007);
  for (uint32_t done = 0, g = 0; done < s.relocations; g++) {
    uint32_t n = std::min(5u, s.relocations - done);
    for (uint32_t k = 0; k < n; k++) push32(data, (done + k) * 4 % s.codeBytes);
    for (uint32_t k = 0; k < 3; k++) push32(data, 0);
    push16(relocations, uint16_t((g & 1 ? 0x4200 : 0x4000) + n - 1));
    push16(relocations, 0x8000 + 12 - 1);
    done += n;
  }
}

std::string writeImage(const Shape& s) {
  char folder[] = "/tmp/qx-image-bench-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  Bytes block[4];
  makeCode(s, block[0], block[1]);
  makeData(s, block[2], block[3]);
  const char* names[4] = {"code1.dat", "code2.dat", "data1.dat", "data2.dat"};
  for (int k = 0; k < 4; k++) {
    FILE* f = std::fopen((std::string(folder) + "/" + names[k]).c_str(), "wb");
    if (!f || std::fwrite(block[k].data(), 1, block[k].size(), f) != block[k].size()) std::abort();
    std::fclose(f);
  }
  return folder;
}

// The baseline: the same four files read whole, as the loader reads them.
size_t plainRead() {
  const char* names[4] = {"code1.dat", "code2.dat", "data1.dat", "data2.dat"};
  size_t total = 0;
  for (const char* name : names) {
    FILE* f = std::fopen(name, "rb");
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    void* p = std::malloc(size_t(n));
    total += std::fread(p, 1, size_t(n), f);
    std::fclose(f);
    std::free(p);
  }
  return total;
}

double seconds(void (*f)()) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void readOnce() {
  if (plainRead() == 0) std::abort();
}

void loadOnce() {
  char message[512];
  if (!qx::loader::loadImage(message, sizeof message)) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(1);
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Result {
  double read, load;
  size_t bytes;
};

Result measure(const Shape& s) {
  std::string folder = writeImage(s);
  if (chdir(folder.c_str()) != 0) std::abort();
  size_t bytes = plainRead();
  std::vector<double> reads, loads;
  for (int i = 0; i < 9; i++) {  // interleaved, after one warm-up of each
    double r = seconds(readOnce), l = seconds(loadOnce);
    if (i == 0) continue;
    reads.push_back(r);
    loads.push_back(l);
  }
  std::system(("rm -rf " + folder).c_str());
  return {median(reads), median(loads), bytes};
}

}  // namespace

int main() {
  const Shape shapes[2] = {{1u << 20, 60000, 800, 6000, 100000}, {2u << 20, 120000, 800, 12000, 200000}};
  Result r[2];
  for (int i = 0; i < 2; i++) {
    const Shape& s = shapes[i];
    r[i] = measure(s);
    std::printf("image %d: %.2f MB (%u call sites over %u imports, %u data references, %u relocations)\n", i + 1,
                r[i].bytes / 1048576.0, s.callSites, s.imports, s.dataReferences, s.relocations);
    std::printf("  plain read %.3f ms, load+link %.3f ms: load+link / read = %.2f, linking adds %.2f x the read time\n",
                r[i].read * 1e3, r[i].load * 1e3, r[i].load / r[i].read, (r[i].load - r[i].read) / r[i].read);
  }
  std::printf("growth at twice the size: read x%.2f, load+link x%.2f, linking alone x%.2f\n", r[1].read / r[0].read,
              r[1].load / r[0].load, (r[1].load - r[1].read) / (r[0].load - r[0].read));
  return 0;
}

// The line table read from a hand-made image: places inside a function,
// addresses outside every function, and tables whose pointers or marks are
// damaged (no place, never a read outside the image's blocks).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/line_table.h"
#include "core/loaded_image.h"
#include "core/strings.h"

namespace {

uint32_t addressOf(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// A data block laid out as the compiler lays it: header words, a project
// table of no classes and one item (the line table), the function's
// record, its name and file as string constants, and its marks.
struct Image {
  alignas(4) uint8_t code[64] = {};
  alignas(4) uint8_t data[512] = {};
  uint32_t* word(size_t at) { return reinterpret_cast<uint32_t*>(data + at); }

  // A string constant at `at`: length byte, text, then the record at recordAt.
  uint32_t constant(size_t at, size_t recordAt, const std::string& text) {
    data[at] = static_cast<uint8_t>(text.size());
    std::memcpy(data + at + 1, text.data(), text.size());
    auto* r = reinterpret_cast<QxString*>(data + recordAt);
    *r = {1, data + at, static_cast<uint32_t>(text.size()), static_cast<int32_t>(text.size())};
    return addressOf(r);
  }

  Image() {
    *word(4) = addressOf(data + 16);  // the project table
    *word(16) = 0;                    // no classes
    *word(20) = 1;                    // one item
    *word(24) = addressOf(data + 32);
    uint32_t* item = word(32);
    item[0] = qx::line_table::kItemKind;
    item[1] = 1;
    item[2] = addressOf(code + 8);  // the function: code bytes 8 to 39
    item[3] = 32;
    item[4] = constant(100, 120, "Calc.Half");
    item[5] = constant(140, 160, "calc.qx");
    item[6] = addressOf(data + 200);
    // Marks: offset 0 line 5, offset 10 line 7, then offset 130 line 4,
    // which lies beyond the function (0x7D is -3 as a signed LEB128).
    const uint8_t marks[] = {3, 0, 0, 0, 0, 5, 10, 2, 120, 0x7D};
    std::memcpy(data + 200, marks, sizeof marks);
    qx::image::setLoaded({code, sizeof code, data, sizeof data, nullptr, 0, false, 0, nullptr, 0});
    qx::line_table::reset();
  }
  ~Image() {
    qx::image::setLoaded({});
    qx::line_table::reset();
  }
};

std::string placeOf(uintptr_t a) {
  qx::line_table::Place p;
  if (!qx::line_table::find(a, &p)) return "none";
  return std::string(p.function, p.functionLength) + " " + std::string(p.file, p.fileLength) + ":" +
         std::to_string(p.line);
}

TEST(LineTable, MapsAddressesOfAFunctionToItsLines) {
  Image image;
  auto at = [&](int offset) { return reinterpret_cast<uintptr_t>(image.code + 8 + offset); };
  EXPECT_TRUE(qx::line_table::present());
  struct Case {
    int offset;
    const char* place;
  } cases[] = {
      {0, "Calc.Half calc.qx:5"},  {9, "Calc.Half calc.qx:5"}, {10, "Calc.Half calc.qx:7"},
      {31, "Calc.Half calc.qx:7"}, {-1, "none"},                {32, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(placeOf(at(c.offset)), c.place) << c.offset;
  EXPECT_EQ(placeOf(reinterpret_cast<uintptr_t>(image.data)), "none");  // not code
}

TEST(LineTable, DamagedTablesGiveNoPlace) {
  {
    Image image;
    image.word(32)[4] = addressOf(image.data) + 4096;  // the name lies outside the data block
    EXPECT_EQ(placeOf(reinterpret_cast<uintptr_t>(image.code + 8)), "none");
  }
  {
    Image image;
    image.word(32)[1] = 1000;  // more records than the data block holds
    EXPECT_FALSE(qx::line_table::present());
  }
  {
    Image image;
    image.word(32)[6] = addressOf(image.data + 504);  // marks that run off the data block's end
    *image.word(504) = 2;
    std::memset(image.data + 508, 0x80, 4);
    EXPECT_EQ(placeOf(reinterpret_cast<uintptr_t>(image.code + 8)), "Calc.Half calc.qx:0");
  }
  {
    Image image;
    image.word(32)[0] = 4;  // no line table among the items
    EXPECT_FALSE(qx::line_table::present());
    EXPECT_EQ(placeOf(reinterpret_cast<uintptr_t>(image.code + 8)), "none");
  }
}

}  // namespace

// The data block as the runtime reads it: string constants, the project
// table, own and external class records, and the application information
// stream with its compact integers and counted strings.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "compiler/image_data.h"
#include "compiler/picture_data.h"
#include "compiler_test_support.h"

namespace {

using qxtest::Object;

const char* kClasses = R"(
Interface Greeter
  Function Greet() As String
End Interface
Class Animal Implements Greeter
  Dim Name As String
  Dim Age As Integer
  Function Greet() As String
    Return "hi " + Name
  End Function
  Sub Walk()
  End Sub
End Class
Class Dog Inherits Animal
  Dim Friend As Animal
  Function Greet() As String
    Return "woof"
  End Function
End Class
Class App Inherits Application
  Event Open()
    Trace "saver"
  End Event
End Class
)";

struct ClassRecord {
  uint32_t kind, size, superIndex, hooks, ctor, dtor, interfaceFlag;
  std::string name;
  std::vector<uint32_t> interfaces;
  std::vector<std::pair<std::string, uint32_t>> methods;    // name, code offset
  std::vector<std::pair<std::string, uint32_t>> handlers;  // name, code offset
  std::vector<int64_t> vtable;                              // code offsets, -1 for an empty slot
};

// Decodes the class record at a data offset as the runtime's reader does.
ClassRecord decode(const Object& o, uint32_t at) {
  // Value-initialising the record leaves every field that a record layout does not carry at zero,
  // so a record without hooks reads back with ctor and dtor both 0.
  ClassRecord r{};
  // w reads the 32-bit word at index k of the record, and ptr reads the relocated pointer stored
  // there; a pointer whose section is empty stands for null.
  auto w = [&](uint32_t k) { return o.word(".data", at + 4 * k); };
  auto ptr = [&](uint32_t k) { return o.pointer(".data", at + 4 * k); };
  r.kind = w(0);
  // An external record (kind 1) holds only a pointer to its name after the kind word, so nothing
  // else is read for it.
  if (r.kind == 1) {
    r.name = qxtest::stringAt(o, ptr(1).offset);
    return r;
  }
  r.size = w(1);
  // The name pointer may be null, which gives an empty name.
  r.name = ptr(2).section.empty() ? "" : qxtest::stringAt(o, ptr(2).offset);
  r.superIndex = w(3);
  r.hooks = w(4);
  // The layout is variable from word 5 onward: when hooks is nonzero, words 5 and 6 hold
  // constructor and destructor code pointers and every later field moves down two words.
  uint32_t k = 5;
  if (r.hooks) {
    r.ctor = ptr(5).offset;
    r.dtor = ptr(6).offset;
    k = 7;
  }
  // Only the low byte of this word counts as the interface flag.
  r.interfaceFlag = w(k++) & 0xFF;
  // A count word followed by that many indices into the project table.
  for (uint32_t n = w(k++); n > 0; n--) r.interfaces.push_back(w(k++));
  for (uint32_t n = w(k++); n > 0; n--) {
    std::string name = qxtest::stringAt(o, ptr(k++).offset);
    // Interface methods carry no code pointer, so each takes one word instead of two; their code
    // offset is recorded as 0.
    uint32_t code = r.interfaceFlag ? 0 : ptr(k++).offset;
    r.methods.push_back({name, code});
  }
  // Each handler takes three words: its name, its code, and a third word that must be zero.
  for (uint32_t n = w(k++); n > 0; n--) {
    r.handlers.push_back({qxtest::stringAt(o, ptr(k).offset), ptr(k + 1).offset});
    EXPECT_EQ(w(k + 2), 0u);
    k += 3;
  }
  // The named-value count must be zero; no decoding of entries exists here.
  EXPECT_EQ(w(k++), 0u);  // named values
  // Each vtable slot is a pointer, and a null slot is kept as -1 so it cannot be mistaken for code
  // at offset 0.
  for (uint32_t n = w(k++); n > 0; n--, k++) r.vtable.push_back(ptr(k).section.empty() ? int64_t{-1} : int64_t{ptr(k).offset});
  return r;
}

// The table starts with a class count, followed by that many pointers to class records in .data,
// which are decoded in table order so that indices match superIndex and interface numbers.
std::vector<ClassRecord> classTable(const Object& o) {
  uint32_t table = o.symbols.at("qx_project_table");
  std::vector<ClassRecord> out;
  for (uint32_t i = 0, n = o.word(".data", table); i < n; i++) {
    qxtest::Target t = o.pointer(".data", table + 4 + 4 * i);
    EXPECT_EQ(t.section, ".data");
    out.push_back(decode(o, t.offset));
  }
  return out;
}

// Linear search returning the first record with that name, or -1 when no record has it.
int indexOf(const std::vector<ClassRecord>& t, const std::string& name) {
  for (size_t i = 0; i < t.size(); i++)
    if (t[i].name == name) return static_cast<int>(i);
  return -1;
}

TEST(CompilerImageData, ClassRecordsDecodeToTheDeclaredClasses) {
  Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(kClasses, o, msg)) << msg;
  auto table = classTable(o);
  int app = indexOf(table, "Application"), animal = indexOf(table, "Animal"), dog = indexOf(table, "Dog"),
      greeter = indexOf(table, "Greeter"), appClass = indexOf(table, "App");
  // Stops the test before any -1 index is used below.
  ASSERT_TRUE(app >= 0 && animal >= 0 && dog >= 0 && greeter >= 0 && appClass >= 0);
  // Application comes from outside the program, so only its name is in the image.
  EXPECT_EQ(table[app].kind, 1u);  // external

  const ClassRecord& a = table[animal];
  EXPECT_EQ(a.kind, 0u);
  EXPECT_EQ(a.size, 24u);  // header, Name, Age
  // 0xFFFFFFFF in superIndex means the class has no superclass.
  EXPECT_EQ(a.superIndex, 0xFFFFFFFFu);
  EXPECT_NE(a.hooks, 0u);  // a String field needs the destructor hook
  EXPECT_EQ(a.interfaces, (std::vector<uint32_t>{static_cast<uint32_t>(greeter)}));
  // The interface record must come before the class that implements it.
  EXPECT_LT(greeter, animal);
  ASSERT_EQ(a.methods.size(), 2u);
  EXPECT_EQ(a.methods[0].first, "Greet");
  // A method's second value is its code offset, which must equal the function's symbol.
  EXPECT_EQ(a.methods[0].second, o.symbols.at("qx_f_Animal_Greet"));
  EXPECT_EQ(a.methods[1].first, "Walk");

  const ClassRecord& d = table[dog];
  EXPECT_EQ(d.superIndex, static_cast<uint32_t>(animal));
  EXPECT_EQ(d.size, 28u);  // Friend after the superclass's fields
  // Destructor symbols are named by the class's index in the table.
  EXPECT_EQ(d.dtor, o.symbols.at("qx_dtor_" + std::to_string(dog)));
  // inherited interfaces are listed again, so that the runtime dispatches them to Dog's overrides
  EXPECT_EQ(d.interfaces, (std::vector<uint32_t>{static_cast<uint32_t>(greeter)}));
  // Greet overrides slot 0; Walk keeps slot 1
  ASSERT_EQ(d.vtable.size(), 2u);
  EXPECT_EQ(d.vtable[0], o.symbols.at("qx_f_Dog_Greet"));
  EXPECT_EQ(d.vtable[1], o.symbols.at("qx_f_Animal_Walk"));
  // Overriding in Dog must leave Animal's own slot 0 pointing at Animal's Greet.
  EXPECT_EQ(table[animal].vtable[0], o.symbols.at("qx_f_Animal_Greet"));

  const ClassRecord& g = table[greeter];
  // An interface sets the flag to 1, which is also what made decode skip code pointers for its
  // methods.
  EXPECT_EQ(g.interfaceFlag, 1u);
  ASSERT_EQ(g.methods.size(), 1u);
  EXPECT_EQ(g.methods[0].first, "Greet");

  const ClassRecord& ap = table[appClass];
  EXPECT_EQ(ap.superIndex, static_cast<uint32_t>(app));
  EXPECT_EQ(ap.size, 28u);
  // A zero hooks word means decode read no constructor or destructor pointers for App, so they
  // stay 0.
  EXPECT_EQ(ap.hooks, 0u);
  ASSERT_EQ(ap.handlers.size(), 1u);
  EXPECT_EQ(ap.handlers[0].first, "Open");
  // Event handlers use the qx_e_ prefix, in contrast to qx_f_ for methods.
  EXPECT_EQ(ap.handlers[0].second, o.symbols.at("qx_e_App_Open"));
  EXPECT_EQ(ap.vtable, (std::vector<int64_t>{-1}));  // one empty slot
}

TEST(CompilerImageData, StringConstantIsCountedTextThenItsRecord) {
  Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(kClasses, o, msg)) << msg;
  const auto& d = o.data();
  // A length byte, the five characters, then zero bytes up to eight.
  std::vector<uint8_t> text = {5, 's', 'a', 'v', 'e', 'r', 0, 0};
  auto it = std::search(d.begin(), d.end(), text.begin(), text.end());
  ASSERT_NE(it, d.end());
  uint32_t at = static_cast<uint32_t>(it - d.begin());
  // The counted text starts on a four-byte boundary.
  EXPECT_EQ(at % 4, 0u);
  // The constant's record sits directly after its eight bytes of text.
  uint32_t rec = at + 8;
  // The first record word is a count of 1, followed by a pointer back to the text and then two
  // words that both hold 5, the length here.
  EXPECT_EQ(o.word(".data", rec), 1u);
  EXPECT_EQ(o.pointer(".data", rec + 4).offset, at);
  EXPECT_EQ(o.word(".data", rec + 8), 5u);
  EXPECT_EQ(o.word(".data", rec + 12), 5u);
  // Sizes follow the length byte plus the text plus at least one zero, rounded up to four: ""
  // gives 2 and so 4, "ab" gives exactly 4, and "abc" gives 5 and so 8.
  EXPECT_EQ(qx::lang::stringConstantBytes(""), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(qx::lang::stringConstantBytes("ab").size(), 4u);
  EXPECT_EQ(qx::lang::stringConstantBytes("abc").size(), 8u);
}

TEST(CompilerImageData, AStringGlobalOwnsAReferenceToItsInitialValue) {
  Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build("Module M\n  Dim S As String = \"start\"\n  Dim E As String\n  Sub Main()\n"
                            "    Trace \"start\"\n  End Sub\nEnd Module\n",
                            o, msg))
      << msg;
  // the global points at a record of its own with a count of 2 (the image's
  // reference and the variable's), over the constant's text
  uint32_t rec = o.pointer(".data", o.symbols.at("qx_g_M_S")).offset;
  // The variable's record is separate from the constant's, and its count of 2 is explained above.
  EXPECT_EQ(o.word(".data", rec), 2u);
  EXPECT_EQ(qxtest::stringAt(o, rec), "start");
  const auto& d = o.data();
  uint32_t text = o.pointer(".data", rec + 4).offset;
  // Eight bytes past the start of the five-character text is the constant's own record, whose
  // count is still 1.
  EXPECT_EQ(o.word(".data", text + 8), 1u);  // the constant's own record follows its text
  EXPECT_EQ(o.pointer(".data", text + 12).offset, text);
  // The text's first byte is its length byte.
  EXPECT_EQ(d[text], 5);
  // A String global with no initial value holds a null word.
  EXPECT_EQ(o.word(".data", o.symbols.at("qx_g_M_E")), 0u);
}

TEST(CompilerImageData, CompactIntegersAndCountedStrings) {
  struct Case {
    int32_t v;
    std::vector<uint8_t> bytes;
  } cases[] = {{3, {0x03}},          {141, {0x8D, 0x02}}, {130, {0x82, 0x02}}, {-65, {0xC1, 0x01}},
               {0, {0x00}},          {-1, {0x41}},        {63, {0x3F}},        {64, {0x80, 0x01}},
               {1 << 20, {0x80, 0x80, 0x80, 0x01}}};
  // Each case pairs a value with the exact bytes appendCompact must append; in these cases -65 and
  // the values from 64 upward take more than one byte.
  for (const auto& c : cases) {
    std::vector<uint8_t> out;
    qx::lang::appendCompact(out, c.v);
    EXPECT_EQ(out, c.bytes) << c.v;
  }
  std::vector<uint8_t> s;
  qx::lang::appendCounted(s, "");
  qx::lang::appendCounted(s, "ab");
  // A counted string is a length byte and its characters, with no terminator or padding, so ""
  // adds a single 0 byte.
  EXPECT_EQ(s, (std::vector<uint8_t>{0, 2, 'a', 'b'}));
}

TEST(CompilerImageData, ApplicationInformationStream) {
  qx::lang::ProjectData p;
  p.charsetRegion = 34;
  p.fileTypes.push_back({"Vsk Savegame", "Vsk!", "INST", ".dat"});
  p.messages = {"m1"};
  p.mdiCaption = "Editor";
  // The expected stream begins with fixed bytes that hold charsetRegion 34 and the file-type count
  // 1, followed by the four counted file-type strings, the message count and message, a 0 byte,
  // and the counted MDI caption.
  std::vector<uint8_t> want = {1, 0, 0, 0, 0, 0, 0, 0, 34, 1};
  for (const char* f : {"Vsk Savegame", "Vsk!", "INST", ".dat"}) qx::lang::appendCounted(want, f);
  want.push_back(1);
  qx::lang::appendCounted(want, "m1");
  want.push_back(0);
  qx::lang::appendCounted(want, "Editor");
  EXPECT_EQ(qx::lang::applicationInfoStream(p), want);
}

TEST(CompilerImageData, PictureDataIs555RowsPaddedToFourBytes) {
  // 3 x 2: rows of 3 pixels take (3 + 1) / 2 * 4 = 8 bytes
  std::vector<uint32_t> px = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0x808080};
  auto d = qx::lang::pictureData16(3, 2, px);
  // A 16-byte header, then two rows of 8 bytes.
  ASSERT_EQ(d.size(), 16u + 16u);
  // Header words at offsets 0, 4, 8 and 12 hold 16, the width, the height and 16.
  EXPECT_EQ(d[0], 16);
  EXPECT_EQ(d[4], 3);
  EXPECT_EQ(d[8], 2);
  EXPECT_EQ(d[12], 16);
  // Reads pixel i of the first row as a little-endian 16-bit value.
  auto px16 = [&](int i) { return d[16 + 2 * i] | d[17 + 2 * i] << 8; };
  // White sets all three 5-bit fields, red only the top field, and green only the middle one.
  EXPECT_EQ(px16(0), 0x7FFF);
  EXPECT_EQ(px16(1), 0x7C00);
  EXPECT_EQ(px16(2), 0x03E0);
  // Bytes 6 and 7 of the first row are the fourth, unused pixel slot.
  EXPECT_EQ(d[16 + 6], 0);  // padding
  EXPECT_EQ(d[24] | d[25] << 8, 0x001F);  // second row starts at byte 8
  // Grey 0x80 keeps its top five bits, 0x80 >> 3 = 16, in each field, which gives 0x4210.
  EXPECT_EQ(d[28] | d[29] << 8, 0x4210);
}

TEST(CompilerImageData, BmpFilesAreReadBottomUpAndRejectedWhenBroken) {
  // 2 x 2, 24 bits, bottom-up: the first stored row is the bottom row
  std::vector<uint8_t> bmp(54 + 16, 0);
  // Standard BMP header fields: signature, pixel data at offset 54, a 40-byte info header, width
  // 2, height 2 (positive, so bottom-up), one plane, and 24 bits per pixel.
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[10] = 54;
  bmp[14] = 40;
  bmp[18] = 2;
  bmp[22] = 2;
  bmp[26] = 1;
  bmp[28] = 24;
  uint8_t bottom[] = {0, 0, 255, 0, 0, 255};  // red, red (BGR)
  uint8_t top[] = {255, 0, 0, 255, 0, 0};     // blue, blue
  std::copy(bottom, bottom + 6, bmp.begin() + 54);
  // Each 6-byte row is padded to 8, so the second stored row, the top one, starts at 54 + 8 = 62.
  std::copy(top, top + 6, bmp.begin() + 62);
  std::vector<uint8_t> out;
  std::string why;
  ASSERT_TRUE(qx::lang::bmpToPictureData(bmp, out, why)) << why;
  // Output row zero is the top of the picture, even though the file stores the bottom row first.
  EXPECT_EQ(out[16] | out[17] << 8, 0x001F);  // top row: blue
  EXPECT_EQ(out[20] | out[21] << 8, 0x7C00);  // bottom row (rows of (2 + 1) / 2 * 4 = 4 bytes): red
  // Cutting the file at 60 bytes leaves the pixel data short of its second row.
  std::vector<uint8_t> cut(bmp.begin(), bmp.begin() + 60);
  EXPECT_FALSE(qx::lang::bmpToPictureData(cut, out, why));
  EXPECT_NE(why.find("truncated"), std::string::npos);
  // An intact file with 8 bits per pixel is also refused.
  bmp[28] = 8;
  EXPECT_FALSE(qx::lang::bmpToPictureData(bmp, out, why));
}

// A PNG file written with libpng's simplified writer: w x h pixels of the
// given format, rows top first.
std::vector<uint8_t> pngFile(int w, int h, uint32_t format, const std::vector<uint8_t>& pixels) {
  // The simplified API requires a zeroed png_image with its version set before writing.
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = format;
  png_alloc_size_t size = 0;
  // The first call, with no buffer, reports the size needed in size.
  EXPECT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr)) << img.message;
  // The second call may write fewer bytes than first reported, so the vector is trimmed to the
  // final size.
  out.resize(size);
  return out;
}

TEST(CompilerImageData, PngFilesGiveTheSameDataAsBmpFiles) {
  // 3 x 2 RGBA: red, green, blue / grey, fully transparent, half-transparent black
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                               128, 128, 128, 255, 10, 20, 30, 0, 0, 0, 0, 128};
  std::vector<uint8_t> out;
  std::string why;
  ASSERT_TRUE(qx::lang::pictureFileToData("p.png", pngFile(3, 2, PNG_FORMAT_RGBA, rgba), out, why)) << why;
  // transparent pixels over white
  std::vector<uint32_t> want = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFFFF, 0};
  std::vector<uint8_t> expected = qx::lang::pictureData16(3, 2, want);
  ASSERT_EQ(out.size(), expected.size());
  // The header and the whole first row must match exactly; the second row is checked separately
  // because of the half-transparent pixel.
  for (size_t i = 0; i < 16 + 8; i++) EXPECT_EQ(out[i], expected[i]) << "byte " << i;
  // The third pixel of the second row, which starts at byte 16 + 8.
  uint16_t half = static_cast<uint16_t>(out[16 + 8 + 4] | out[16 + 8 + 5] << 8);
  // a grey between black and white (libpng blends in linear light)
  EXPECT_GT(half & 0x1F, 0);
  EXPECT_LT(half & 0x1F, 0x1F);
  EXPECT_EQ((half >> 5) & 0x1F, half & 0x1F);
  EXPECT_EQ((half >> 10) & 0x1F, half & 0x1F);

  // a grey PNG and a 24-bit BMP of the same pixels give the same bytes
  std::vector<uint8_t> grey = {0, 255, 64, 200};
  std::vector<uint8_t> bmp(54 + 16, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[10] = 54;
  bmp[14] = 40;
  bmp[18] = 2;
  // Together with the three 0xFF bytes, this makes the height -2 as a little-endian int32, which
  // marks a top-down file.
  bmp[22] = static_cast<uint8_t>(-2);  // top-down
  bmp[23] = bmp[24] = bmp[25] = 0xFF;
  bmp[26] = 1;
  bmp[28] = 24;
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 3; k++) bmp[54 + (i / 2) * 8 + (i % 2) * 3 + k] = grey[i];
  std::vector<uint8_t> fromBmp, fromPng;
  ASSERT_TRUE(qx::lang::pictureFileToData("g.bmp", bmp, fromBmp, why)) << why;
  ASSERT_TRUE(qx::lang::pictureFileToData("g.png", pngFile(2, 2, PNG_FORMAT_GRAY, grey), fromPng, why)) << why;
  EXPECT_EQ(fromPng, fromBmp);
}

TEST(CompilerImageData, BrokenPngFilesAreRejectedWithAReason) {
  std::vector<uint8_t> png = pngFile(2, 2, PNG_FORMAT_GRAY, {1, 2, 3, 4});
  // A preset byte lets the final check show that no failed call changed the output.
  std::vector<uint8_t> out = {7};
  std::string why;
  // Forty bytes end the file partway through its header chunks.
  std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
  EXPECT_FALSE(qx::lang::pictureFileToData("c.png", cut, out, why));
  EXPECT_NE(why.find("broken PNG file"), std::string::npos) << why;
  std::vector<uint8_t> bad = png;
  // Byte 16 is the first byte of the IHDR width, after the 8-byte signature and the chunk's length
  // and type.
  bad[16] = 0x7F;  // a width of more than two thousand million pixels
  EXPECT_FALSE(qx::lang::pictureFileToData("w.png", bad, out, why));
  EXPECT_FALSE(why.empty());
  const char* text = "not a picture";
  std::vector<uint8_t> junk(text, text + 13);
  // The extension is matched regardless of case, so ".PNG" still picks the PNG reader.
  EXPECT_FALSE(qx::lang::pictureFileToData("j.PNG", junk, out, why));
  EXPECT_EQ(why, "not a PNG file");
  // An extension that is neither BMP nor PNG gets the generic message.
  EXPECT_FALSE(qx::lang::pictureFileToData("j.gif", junk, out, why));
  EXPECT_EQ(why, "not a BMP or PNG file");
  EXPECT_EQ(out, std::vector<uint8_t>{7});  // nothing written on failure
}

}  // namespace

namespace {

TEST(CompilerImageData, PluginListAndPictureItems) {
  qx::lang::CompileRequest req;
  req.sources.push_back({"p.qx", "Module M\n  Sub Main()\n  End Sub\nEnd Module\n"});
  // Each plugin pairs a library name with the bytes stored after it.
  req.project.plugins.push_back({"mavrol.dll", {1, 2, 3}});
  req.project.plugins.push_back({"b.so", {9}});
  // The source is replaced so that Main refers to the project picture Logo.
  req.sources[0].text = "Module M\n  Sub Main()\n    Dim p As Picture = ProjectPicture(Logo)\n  End Sub\nEnd Module\n";
  qx::lang::ProjectData::Picture pic;
  pic.name = "Logo";
  pic.transparent = 1;
  pic.data = qx::lang::pictureData16(1, 1, {0xFFFFFF});
  req.project.pictures.push_back(pic);
  qxtest::Object o;
  std::string msg;
  ASSERT_TRUE(qxtest::build(req, o, msg)) << msg;
  const auto& d = o.data();
  // node: next, S (size after the S word), reserved 0, counted name, library bytes
  uint32_t first = o.symbols.at("qx_plugins");
  // The first word of each node is the relocated pointer to the next node.
  uint32_t second = o.pointer(".data", first).offset;
  // S counts the reserved word, the length byte, the ten name characters and the three library
  // bytes that follow it.
  EXPECT_EQ(o.word(".data", first + 4), 4u + 1 + 10 + 3);
  EXPECT_EQ(o.word(".data", first + 8), 0u);
  EXPECT_EQ(std::string(d.begin() + first + 13, d.begin() + first + 23), "mavrol.dll");
  // The name's length byte sits just after the reserved word.
  EXPECT_EQ(d[first + 12], 10);
  EXPECT_EQ(std::vector<uint8_t>(d.begin() + first + 23, d.begin() + first + 26), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(o.pointer(".data", second).section, "");  // the last node: next is 0
  EXPECT_EQ(o.word(".data", second), 0u);
  // For the second node, "b.so" and one library byte give 4 + 1 + 4 + 1.
  EXPECT_EQ(o.word(".data", second + 4), 4u + 1 + 4 + 1);
  // the entry function hands the list to Win32InstallPlugins
  bool handed = false;
  const auto& t = o.text();
  // Scans from the entry point for a push of the list's address (opcode 0x68) directly followed by
  // a call (opcode 0xE8) whose target is Win32InstallPlugins; the bound keeps both 4-byte operands
  // inside the text section.
  for (uint32_t i = o.symbols.at("qx_entry"); i + 10 < t.size() && !handed; i++)
    if (t[i] == 0x68 && o.pointer(".text", i + 1).offset == first && t[i + 5] == 0xE8 &&
        o.pointer(".text", i + 6).symbol == "Win32InstallPlugins")
      handed = true;
  EXPECT_TRUE(handed);
  // project items: the picture (kind 1, transparent word, data), the
  // application information, then the line table (last: it shifts no item's number)
  uint32_t table = o.symbols.at("qx_project_table");
  // Project items are listed after the class pointers, so every item offset is shifted by the
  // class count.
  uint32_t classes = o.word(".data", table);
  ASSERT_EQ(o.word(".data", table + 4 + 4 * classes), 3u);
  // The third item, the line table, starts with the word 11.
  EXPECT_EQ(o.word(".data", o.pointer(".data", table + 16 + 4 * classes).offset), 11u);
  // The picture item holds kind 1, the transparent word, and then the picture data unchanged.
  uint32_t item = o.pointer(".data", table + 8 + 4 * classes).offset;
  EXPECT_EQ(o.word(".data", item), 1u);
  EXPECT_EQ(o.word(".data", item + 4), 1u);
  EXPECT_EQ(std::vector<uint8_t>(d.begin() + item + 8, d.begin() + item + 8 + pic.data.size()), pic.data);
  uint32_t info = o.pointer(".data", table + 12 + 4 * classes).offset;
  // The information item holds the word 4, a zero word for no chain, and the length of the stream
  // that applicationInfoStream builds from the same project.
  EXPECT_EQ(o.word(".data", info), 4u);
  EXPECT_EQ(o.word(".data", info + 4), 0u);  // no chain
  EXPECT_EQ(o.word(".data", info + 8), qx::lang::applicationInfoStream(req.project).size());
}

}  // namespace

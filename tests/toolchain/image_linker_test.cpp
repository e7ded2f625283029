// Linking assembled objects into image blocks: layout, the fixed data words,
// data fixups, import chains, relocation words and every refused reference.
#include <gtest/gtest.h>

#include "assembler_fixture.h"
#include "image_decoder.h"

namespace qxtest {
namespace {

using qx::image::Image;

// A minimal second object: the project table, so sources under test need
// only define qx_entry.
const char* kTable = R"(
  .data
  .globl qx_project_table
qx_project_table:
  .long 0, 0
)";

// link() reports failure as a non-empty message, so each success is checked with an empty string.
class ImageLinkerTest : public AssemblerTest {};

// Data starts with two fixed words: the code offset of qx_entry and the data offset of
// qx_project_table. Here five nops put qx_entry at 5 and code size at 6. The table comes after the
// 8 fixed bytes and the first object's .long 7, so it is at 12.
TEST_F(ImageLinkerTest, FixedWordsPointAtEntryAndProjectTable) {
  Image image;
  // qx_entry sits in the second object, behind 5 bytes of the first one's code.
  std::string first = R"(
  .text
  nop; nop; nop; nop; nop
  .data
  .long 7
  .globl qx_project_table
qx_project_table:
  .long 0, 0
)";
  std::string second = R"(
  .text
  .globl qx_entry
qx_entry:
  ret
)";
  ASSERT_EQ(link({first, second}, image), "");
  EXPECT_EQ(image.code.size(), 6u);
  EXPECT_EQ(u32At(image.data, 0), 5u);   // code offset of qx_entry
  EXPECT_EQ(u32At(image.data, 4), 12u);  // 8 fixed bytes, then .long 7
  EXPECT_EQ(u32At(image.data, 8), 7u);
  auto relocs = decodeRelocations(image);
  EXPECT_EQ(relocs, (std::map<uint32_t, char>{{0, 'C'}, {4, 'D'}}));
  // The two fixed words need different bases, so each becomes its own one-word run, a code run and
  // then a data run.
  EXPECT_EQ(relocationWords(image), (std::vector<uint16_t>{0x4000, 0x4200}));
}

TEST_F(ImageLinkerTest, CodeAtOffsetZeroIsAnOrdinaryCodePointer) {
  Image image;
  std::string source = R"(
  .text
  .globl qx_entry
qx_entry:
  ret
  .data
handlers:
  .long qx_entry
)";
  ASSERT_EQ(link({source, kTable}, image), "");
  EXPECT_EQ(u32At(image.data, 0), 0u);
  EXPECT_EQ(u32At(image.data, 8), 0u);
  EXPECT_EQ(decodeRelocations(image).at(8), 'C');
}

// The first instruction's imm32 is at 1. The 6-byte movl starting at 5 has its disp32 at 7, and
// the next one, starting at 11, has it at 13. Each operand is a data offset that the loader must
// add dataBase to, and an addend such as counter+4 is kept in the stored value. The .bss bytes are
// checked to be zero in the image.
TEST_F(ImageLinkerTest, DataReferencesInCodeBecomeDataFixups) {
  Image image;
  std::string source = R"(
  .text
  .globl qx_entry
qx_entry:
  movl $text, %eax          # b8 + imm32 at 1
  movl counter+4, %ecx      # 8b 0d + disp32 at 7
  movl shared, %edx         # 8b 15 + disp32 at 13
  ret
  .section .rodata
text: .ascii "abc"
  .bss
  .balign 16
counter: .long 0, 0
)";
  std::string other = std::string(kTable) + R"(
  .globl shared
shared: .long 99
)";
  ASSERT_EQ(link({source, other}, image), "");
  // Data: 8 fixed bytes, the sections in object order: the first object's
  // (empty) .data, .bss aligned to 16, .rodata "abc" at 24; then the second
  // object's .data at 27.
  EXPECT_EQ(decodeFixups(image).dataFixups, (std::vector<uint32_t>{1, 7, 13}));
  EXPECT_EQ(u32At(image.code, 1), 24u);
  EXPECT_EQ(u32At(image.code, 7), 16u + 4);
  EXPECT_EQ(u32At(image.code, 13), 27u + 8);
  EXPECT_EQ(image.data.size(), 27u + 12);
  EXPECT_EQ(std::vector<uint8_t>(image.data.begin() + 16, image.data.begin() + 24), std::vector<uint8_t>(8, 0));
}

// Code-to-code calls and jumps are fixed as plain rel32 values (target minus the next
// instruction), which needs no fixup at any load address.
TEST_F(ImageLinkerTest, CallsBetweenObjectsAreResolvedRelative) {
  Image image;
  std::string a = R"(
  .text
  .globl qx_entry
qx_entry:
  call helper
  jmp helper
  ret
)";
  std::string b = std::string(kTable) + R"(
  .text
  .globl helper
helper:
  ret
)";
  ASSERT_EQ(link({a, b}, image), "");
  // call at 0 (5 bytes), jmp at 5 (5 bytes), ret at 10, helper at 11.
  EXPECT_EQ(u32At(image.code, 1), 11u - 5);
  EXPECT_EQ(u32At(image.code, 6), 11u - 10);
  EXPECT_TRUE(image.fixups.empty());
}

// Each distinct undefined call target becomes one import record, in first-use order. The chain
// runs through the call operands (call offset + 1) across both objects, in code order. A site
// whose stored link is 0 ends its chain.
TEST_F(ImageLinkerTest, CallsToUndefinedSymbolsBecomeImportChains) {
  Image image;
  std::string a = R"(
  .text
  .globl qx_entry
qx_entry:
  call lineTrace
  call "!Xlibc.so.6!puts"
  call lineTrace
  call "!MWindow1!Open"
  ret
)";
  std::string b = std::string(kTable) + R"(
  .text
  nop
  call lineTrace
  call "!Xlibc.so.6!puts"
  ret
)";
  ASSERT_EQ(link({a, b}, image), "");
  DecodedFixups f = decodeFixups(image);
  EXPECT_TRUE(f.dataFixups.empty());
  ASSERT_EQ(f.imports.size(), 3u);
  // a: calls at 0, 5, 10, 15, ret at 20; b: nop at 21, calls at 22 and 27.
  EXPECT_EQ(f.imports[0].name, "lineTrace");
  EXPECT_EQ(f.imports[0].head, 1u);
  EXPECT_EQ(f.imports[0].sites, (std::vector<uint32_t>{1, 11, 23}));
  EXPECT_EQ(f.imports[1].name, "!Xlibc.so.6!puts");
  EXPECT_EQ(f.imports[1].sites, (std::vector<uint32_t>{6, 28}));
  EXPECT_EQ(f.imports[2].name, "!MWindow1!Open");
  EXPECT_EQ(f.imports[2].sites, (std::vector<uint32_t>{16}));
  EXPECT_EQ(u32At(image.code, 16), 0u);  // a single site is also the last one
  EXPECT_EQ(u32At(image.code, 28), 0u);
}

// Import names differ by case here and stay two separate imports, spelled as written.
TEST_F(ImageLinkerTest, ImportNamesKeepTheirSpelling) {
  Image image;
  std::string a = R"(
  .text
  .globl qx_entry
qx_entry:
  call RuntimeInit
  call runtimeinit
  ret
)";
  ASSERT_EQ(link({a, kTable}, image), "");
  DecodedFixups f = decodeFixups(image);
  ASSERT_EQ(f.imports.size(), 2u);
  EXPECT_EQ(f.imports[0].name, "RuntimeInit");
  EXPECT_EQ(f.imports[1].name, "runtimeinit");
}

// Runs hold consecutive words of one kind: 8..16 is a code run of 3 and 20..24 a data run of 2.
// The data run cannot join word 1 because the code run lies between them. The plain word at 28 and
// the .byte at 36 are crossed by advances, and the unaligned pointer at 37 is still relocated. In
// the stored values, f1 is code offset 1 (after qx_entry's ret) and table is data offset 41.
TEST_F(ImageLinkerTest, PointersInDataBecomeMergedRelocationRuns) {
  Image image;
  std::string source = R"(
  .text
  .globl qx_entry
qx_entry:
  ret
f1: ret
  .data
  .long f1, qx_entry, f1        # 3 code pointers in one run
  .long table, table            # 2 data pointers, merged with nothing before
  .long 5                       # a plain word
  .long f1                      # a lone code pointer
  .byte 1
  .long table                   # an unaligned data pointer
  .globl qx_project_table
qx_project_table:
table: .long 0
)";
  ASSERT_EQ(link({source}, image), "");
  // Word 0 (code), word 1 (data), then code 8..16, data 20..24, gap 28, code 32, gap 36, data 37.
  EXPECT_EQ(relocationWords(image),
            (std::vector<uint16_t>{0x4000, 0x4200, 0x4002, 0x4201, 0x8003, 0x4000, 0x8000, 0x4200}));
  std::map<uint32_t, char> expected{{0, 'C'}, {4, 'D'}, {8, 'C'},  {12, 'C'}, {16, 'C'},
                                    {20, 'D'}, {24, 'D'}, {32, 'C'}, {37, 'D'}};
  EXPECT_EQ(decodeRelocations(image), expected);
  EXPECT_EQ(u32At(image.data, 8), 1u);
  EXPECT_EQ(u32At(image.data, 12), 0u);
  EXPECT_EQ(u32At(image.data, 37), 41u);
}

// The table points at itself (data offset 8), so word 1 and the two pointers at 8 and 12 form one
// data run of three. The R_386_NONE entry adds no relocation word for the word at 16.
TEST_F(ImageLinkerTest, RunsMergeWithTheFixedWords) {
  Image image;
  std::string source = R"(
  .text
  .globl qx_entry
qx_entry:
  ret
  .data
  .globl qx_project_table
qx_project_table:
  .long qx_project_table, qx_project_table
  .reloc ., R_386_NONE, qx_entry
  .long 0
)";
  ASSERT_EQ(link({source}, image), "");
  // Word 1 and the two data pointers behind it form one run of three.
  EXPECT_EQ(relocationWords(image), (std::vector<uint16_t>{0x4000, 0x4202}));
  EXPECT_EQ(u32At(image.data, 8), 8u);
}

// The code run starts at 8 + 5000 = 5008, after a 5000-byte gap that is split into advances of
// 4096 and 904. The 1100 code words are split into runs of 512, 512 and 76. The 4096-byte gap
// after them fits one advance, and the data pointer lands at 5008 + 4400 + 4096.
TEST_F(ImageLinkerTest, AdvancesOver4096BytesAndRunsOver512WordsAreSplit) {
  Image image;
  std::string source = R"(
  .text
  .globl qx_entry
qx_entry:
  ret
  .data
  .space 5000
  .rept 1100
  .long qx_entry
  .endr
  .space 4096
  .long table
  .globl qx_project_table
qx_project_table:
table: .long 0
)";
  ASSERT_EQ(link({source}, image), "");
  // 8 + 5000 bytes to the run, 5000 after word 1: 4096 + 904; 1100 words: 512 + 512 + 76;
  // a gap of exactly 4096: one advance of 4096.
  EXPECT_EQ(relocationWords(image), (std::vector<uint16_t>{0x4000, 0x4200, 0x8FFF, 0x8387, 0x41FF, 0x41FF,
                                                            0x404B, 0x8FFF, 0x4200}));
  auto relocs = decodeRelocations(image);
  EXPECT_EQ(relocs.size(), 2u + 1100 + 1);
  EXPECT_EQ(relocs.at(5008), 'C');
  EXPECT_EQ(relocs.at(5008 + 4 * 1099), 'C');
  EXPECT_EQ(relocs.at(5008 + 4 * 1100 + 4096), 'D');
}

// An absolute symbol is written as its value with no fixup. A common symbol takes the strictest
// alignment (16) and the largest size (32) of its declarations. A strong definition in b wins over
// a's weak one.
TEST_F(ImageLinkerTest, CommonAbsoluteAndWeakSymbols) {
  Image image;
  std::string a = R"(
  .text
  .globl qx_entry
qx_entry:
  movl $LIMIT, %eax
  movl buffer, %ecx
  call hook
  ret
  .weak hook
hook: ret
  .comm buffer, 8, 16
)";
  std::string b = std::string(kTable) + R"(
  .globl LIMIT
  .set LIMIT, 0x12345
  .comm buffer, 32, 4
  .text
  .globl hook
hook: ret
)";
  ASSERT_EQ(link({a, b}, image), "");
  EXPECT_EQ(u32At(image.code, 1), 0x12345u);  // absolute: no fixup
  EXPECT_EQ(decodeFixups(image).dataFixups, (std::vector<uint32_t>{7}));
  uint32_t buffer = u32At(image.code, 7);
  EXPECT_EQ(buffer % 16, 0u);
  EXPECT_EQ(image.data.size(), buffer + 32);  // the larger size wins
  // The strong `hook` of b (after a's code: 17 bytes incl. the weak hook) wins.
  EXPECT_EQ(u32At(image.code, 12) + 16, 18u);
}

// qx_entry is at 1, after the nop. The pushl immediate is at 2, and the calls are at 6, 11 and 16.
// In data, message is at 8, the .long pair at 12 and 16, and the project table at 20.
TEST_F(ImageLinkerTest, LoadedImageReachesItsTargets) {
  Image image;
  std::string source = R"(
  .text
  nop
  .globl qx_entry
qx_entry:
  pushl $message
  call lineTrace
  call lineTrace
  call "!Xlibc.so.6!puts"
  ret
  .data
message: .long 3
  .long qx_entry, message
  .globl qx_project_table
qx_project_table: .long 0
)";
  ASSERT_EQ(link({source}, image), "");
  const uint32_t code = 0x10000000, data = 0x20000000;
  LoadedImage loaded = loadImage(image, code, data, {{"lineTrace", 0x7000}, {"!Xlibc.so.6!puts", 0x8000}});
  EXPECT_EQ(u32At(loaded.data, 0), code + 1);         // entry function
  EXPECT_EQ(u32At(loaded.data, 4), data + 20);        // project table
  EXPECT_EQ(u32At(loaded.code, 2), data + 8);         // pushl $message
  // Turns a loaded call at code offset `call` back into its absolute target: the load base plus
  // the end of the 5-byte call plus the patched rel32.
  auto target = [&](uint32_t call) { return code + call + 5 + u32At(loaded.code, call + 1); };
  EXPECT_EQ(target(6), 0x7000u);
  EXPECT_EQ(target(11), 0x7000u);
  EXPECT_EQ(target(16), 0x8000u);
  EXPECT_EQ(u32At(loaded.data, 12), code + 1);
  EXPECT_EQ(u32At(loaded.data, 16), data + 8);
}

// Every reference the image cannot express, and every missing piece.
struct RefusedCase {
  // Also becomes the test's name, with every character that is not a letter or digit turned into
  // '_'.
  const char* label;
  const char* source;  // linked together with kTable unless it defines its own
  // Every listed piece must occur somewhere in the error; their order is not checked.
  std::vector<const char*> expected;  // substrings of the error
};

// A complete entry that ends in .text, so a case body that continues in .text starts at offset 1.
// This is why the operand of a call or a b8 movl is reported at .text+0x2.
const char* kEntry = "  .text\n  .globl qx_entry\nqx_entry:\n  ret\n";

class RefusedReferenceTest : public AssemblerTest, public ::testing::WithParamInterface<RefusedCase> {};

// Beyond the error text, a refused link must leave the code, data and fixup blocks empty.
TEST_P(RefusedReferenceTest, IsAnErrorNamingWhatIsWrong) {
  const RefusedCase& c = GetParam();
  Image image;
  // A source that defines qx_project_table itself is linked alone, so that the error is its own
  // and not a duplicate-definition error with kTable.
  bool ownTable = std::string(c.source).find("qx_project_table") != std::string::npos;
  std::string error = ownTable ? link({c.source}, image) : link({c.source, kTable}, image);
  ASSERT_NE(error, "") << c.label;
  for (const char* part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << c.label << ": " << error;
  EXPECT_TRUE(image.code.empty() && image.data.empty() && image.fixups.empty()) << "no half image on error";
}

std::string withEntry(const std::string& body) { return std::string(kEntry) + body; }

// The sources are kept as std::string objects defined before the case list in this file, so the
// c_str() pointers stored in RefusedCase stay valid while the tests run. The 256-character name is
// one more than an import record's one-byte length can hold. In the last case, x is at data offset
// 8, so the .reloc at x+2 overlaps at 0xa.
const std::string kCases[] = {
    withEntry("  movl $helper, %eax\n  .globl helper\nhelper: ret\n"),
    withEntry("  call table2\n  .data\n  .globl table2\ntable2: .long 0\n"),
    withEntry("  jmp puts\n"),
    withEntry("  movl $puts, %eax\n"),
    withEntry("  .data\n  .long puts\n"),
    withEntry("  movl thing@GOTOFF(%ebx), %eax\n  .data\nthing: .long 0\n"),
    withEntry("  call puts+4\n"),
    withEntry("  .data\n  .long qx_entry - .\n"),
    withEntry("  call \"!Xlibc.so.6\"\n"),
    withEntry("  call \"!\"\n"),
    withEntry("  call \"" + std::string(256, 'n') + "\"\n"),
    withEntry("  movl stuff, %eax\n  .section .mynotes,\"\"\n  .globl stuff\nstuff: .long 1\n"),
    withEntry("  .globl qx_project_table\nqx_project_table: ret\n"),
    "  .data\n  .globl qx_entry\nqx_entry: .long 0\n",
    "  .text\n  ret\n",
    withEntry("  .data\nx: .long qx_entry, 0\n  .reloc x+2, R_386_32, qx_entry\n"),
};

// Sources and expected substrings are matched by index into kCases.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedReferenceTest,
    ::testing::Values(
        RefusedCase{"absolute code address in code", kCases[0].c_str(),
                    {"obj0.o: .text+0x2", "'helper'", "absolute code address inside code"}},
        RefusedCase{"PC-relative into data", kCases[1].c_str(),
                    {"obj0.o: .text+0x2", "'table2'", "PC-relative reference from code into data"}},
        RefusedCase{"import reached by jmp", kCases[2].c_str(), {".text+0x2", "'puts'", "call (E8)"}},
        RefusedCase{"absolute import address", kCases[3].c_str(), {".text+0x2", "'puts'", "only be reached by a call"}},
        RefusedCase{"import in data", kCases[4].c_str(), {".data+0x0", "'puts'", "data cannot refer to an import"}},
        RefusedCase{"unknown relocation type", kCases[5].c_str(), {".text+0x3", "relocation type 9"}},
        RefusedCase{"call addend", kCases[6].c_str(), {".text+0x2", "'puts'", "addend"}},
        RefusedCase{"PC-relative from data to code", kCases[7].c_str(),
                    {".data+0x0", "'qx_entry'", "from data can only reach data"}},
        RefusedCase{"library import without routine", kCases[8].c_str(), {"'!Xlibc.so.6'", "\"!X\" library"}},
        RefusedCase{"deferred import without name", kCases[9].c_str(), {"'!'", "needs a name"}},
        RefusedCase{"import name too long", kCases[10].c_str(), {"longer than 255"}},
        RefusedCase{"symbol outside the image", kCases[11].c_str(), {"'stuff'", ".mynotes", "not part of the image"}},
        RefusedCase{"project table in code", kCases[12].c_str(), {"qx_project_table", "must lie in data"}},
        RefusedCase{"entry in data", kCases[13].c_str(), {"qx_entry", "must lie in code"}},
        RefusedCase{"no entry", kCases[14].c_str(), {"global symbol 'qx_entry'"}},
        RefusedCase{"overlapping relocations", kCases[15].c_str(), {"two relocations overlap at data offset 0xa"}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the label is made to fit.
      std::string name = info.param.label;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(ImageLinkerTest, MissingProjectTableAndDuplicatesAreRefused) {
  Image image;
  std::string error = link({kEntry}, image);
  EXPECT_NE(error.find("global symbol 'qx_project_table'"), std::string::npos) << error;
  error = link({kEntry, kTable, kTable}, image);
  EXPECT_NE(error.find("'qx_project_table' is defined in both obj1.o and obj2.o"), std::string::npos) << error;
  EXPECT_EQ(qx::link::linkObjects({}, image), "no object files to link");
}

}  // namespace
}  // namespace qxtest

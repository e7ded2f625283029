// Running test images in the runtime executable, from development-mode
// files and attached to a copy of the runtime: what they trace and print,
// and how loads fail (message on stderr, non-zero exit, image not started).
#include <gtest/gtest.h>

#include <functional>

#include "image_files.h"
#include "loader/image_format.h"

namespace {

using qx::test::Bytes;
using qx::test::RunResult;
using qx::test::TestImage;

// Development mode writes the image's blocks as separate files beside the runtime executable;
// attached mode appends the raw image to a copy of the runtime named app.
enum class Mode { kDevelopment, kAttached };

// The folder name carries the mode, so the two runs of one image never share files; each mode then
// runs its own program inside that folder and returns its status and its trace, stdout and stderr
// text.
RunResult runImage(const TestImage& image, Mode mode, const std::string& name) {
  std::string folder = qx::test::scratchFolder(name + (mode == Mode::kAttached ? "-attached" : "-dev"));
  if (mode == Mode::kAttached) {
    qx::test::attachImage(folder + "/app", qx::test::rawImage(image));
    return qx::test::runIn(folder, "./app");
  }
  qx::test::writeDevelopmentFiles(image, folder);
  return qx::test::runIn(folder, qx::test::runtimePath());
}

// Expected exact trace and stdout text of a successful run; stderr must always be empty.
struct RunCase {
  const char* image;
  const char* trace;
  const char* out;
};

const RunCase kRunCases[] = {
    {"bindings",
     "first call site of lineTrace\nlast call site of the chain\nLINETRACE bound without regard to case\n", ""},
    {"offset_zero", "function at code offset 0 ran\nstring behind a 4096-byte advance\n", ""},
    {"library_imports", "library routines returned\n", "puts called from the image\n"},
    {"deferred", "deferred imports wait for the class registry\n", ""},
};

// Each image must behave identically in both modes: exit status 0, the same trace and output,
// nothing on stderr.
TEST(ImageRun, ImagesRunFromDevelopmentFilesAndAttached) {
  for (const RunCase& c : kRunCases) {
    TestImage image = qx::test::loadTestImage(c.image);
    for (Mode mode : {Mode::kDevelopment, Mode::kAttached}) {
      SCOPED_TRACE(std::string(c.image) + (mode == Mode::kAttached ? " attached" : " development"));
      RunResult r = runImage(image, mode, c.image);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.trace, c.trace);
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.err, "");
    }
  }
}

struct FailCase {
  const char* image;
  const char* message;
};

// A failed library or routine lookup must exit with status 1 before the entry function runs (empty
// trace), printing exactly "QX App: " plus the message and a newline.
TEST(ImageRun, MissingLibraryOrRoutineStopsTheLoadWithItsMessage) {
  const FailCase cases[] = {
      {"missing_library",
       "The application could not be loaded because a necessary shared library libqx-absent.so.9 could not be "
       "found."},
      {"missing_routine",
       "The application could not be loaded because the routine qxAbsentRoutine could not be found in the shared "
       "library libc.so.6."},
  };
  for (const FailCase& c : cases) {
    TestImage image = qx::test::loadTestImage(c.image);
    for (Mode mode : {Mode::kDevelopment, Mode::kAttached}) {
      SCOPED_TRACE(c.image);
      RunResult r = runImage(image, mode, c.image);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("QX App: ") + c.message + "\n");
      EXPECT_EQ(r.trace, "") << "the entry function ran";
    }
  }
}

// --- malformed images: mutations of the bindings image ---

std::vector<qx::image::FixupEntry> fixupEntries(const Bytes& fixups) {
  std::vector<qx::image::FixupEntry> entries;
  qx::image::FixupReader reader(fixups.data(), uint32_t(fixups.size()));
  qx::image::FixupEntry e;
  while (reader.next(&e)) entries.push_back(e);
  return entries;
}

// Writes v little-endian over four existing bytes without growing b, so at + 4 must not exceed
// b.size(); e.g. v = 0x01020304 gives bytes 04 03 02 01.
void putU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

// An import entry is type byte 1, a 4-byte little-endian head (the code offset of the first call
// site, 0 for an empty chain), one length byte and the name bytes without a terminator.
void appendImport(Bytes& fixups, uint32_t head, const std::string& name) {
  fixups.push_back(1);
  for (int i = 0; i < 4; i++) fixups.push_back(uint8_t(head >> (8 * i)));
  fixups.push_back(uint8_t(name.size()));
  fixups.insert(fixups.end(), name.begin(), name.end());
}

// Relocation words are 16-bit little-endian.
void appendWord(Bytes& relocations, uint16_t w) {
  relocations.push_back(uint8_t(w));
  relocations.push_back(uint8_t(w >> 8));
}

// Fixup entries of the bindings image, in block order.
enum { kRef1 = 0, kLineTrace = 1 };

// damage mutates a fresh copy of the bindings image; problem only needs to appear somewhere in
// stderr.
struct MalformedCase {
  const char* name;
  std::function<void(TestImage&)> damage;
  const char* problem;
};

const MalformedCase kMalformed[] = {
    {"data reference past the code block",
     [](TestImage& i) { putU32(i.block[1], 1, uint32_t(i.block[0].size() - 3)); },
     "outside the code block"},
    {"data reference patching a call site",
     [](TestImage& i) {
       auto e = fixupEntries(i.block[1]);
       // Byte 1 of the first entry is the data reference's offset; pointing it at lineTrace's
       // first call site makes two fixups claim the same code word.
       putU32(i.block[1], 1, e[kLineTrace].offset);
     },
     "reaches the call at code offset"},
    {"two data references to one word",
     [](TestImage& i) {
       Bytes& f = i.block[1];
       // The first five bytes are the whole first data reference (type byte and 4-byte offset);
       // appending a copy yields a second reference to the same word.
       f.insert(f.end(), f.begin(), f.begin() + 5);
     },
     "which another fixup patches too"},
    {"import chain link past the code block",
     [](TestImage& i) {
       auto e = fixupEntries(i.block[1]);
       // Each call site holds the link to the next one, so this reads the second site's offset;
       // its own link is then aimed 10 bytes past the code block.
       uint32_t second = qx::image::readU32(i.block[0].data() + e[kLineTrace].offset);
       putU32(i.block[0], second, uint32_t(i.block[0].size()) + 10);
     },
     "outside the code block"},
    {"import chain that loops",
     [](TestImage& i) {
       auto e = fixupEntries(i.block[1]);
       uint32_t second = qx::image::readU32(i.block[0].data() + e[kLineTrace].offset);
       // Linking the second site back to the first makes the chain revisit it.
       putU32(i.block[0], second, e[kLineTrace].offset);
     },
     "a second time (a loop"},
    {"call site not after a call instruction",
     [](TestImage& i) {
       auto e = fixupEntries(i.block[1]);
       // e.at is where the lineTrace entry starts in the fixup block, so at + 1 is its head;
       // pointing it at the first data reference's word gives a site with no call instruction
       // before it.
       putU32(i.block[1], e[kLineTrace].at + 1, e[kRef1].offset);
     },
     "which does not follow a call instruction"},
    {"fixup block cut inside an entry",
     [](TestImage& i) { i.block[1].resize(i.block[1].size() - 4); },
     "the code fixup block ends in the middle of its last entry"},
    {"import name with a zero byte",
     [](TestImage& i) { appendImport(i.block[1], 0, std::string("lineTrace\0x", 11)); },
     "contains a zero byte"},
    {"empty import name", [](TestImage& i) { appendImport(i.block[1], 0, ""); }, "has an empty name"},
    {"library import without a routine",
     [](TestImage& i) { appendImport(i.block[1], 0, "!Xlibc.so.6"); },
     "does not name a library and a routine"},
    {"relocation advance past the data block",
     [](TestImage& i) {
       // Three 0x8FFF words together advance beyond the bindings image's data block.
       for (int k = 0; k < 3; k++) appendWord(i.block[3], 0x8FFF);
     },
     "moves past the end of the data block"},
    {"relocation run past the data block",
     [](TestImage& i) {
       // Adds the data block's length in words to 0x4200 (a 40-byte block gives 0x420A), a run
       // that cannot fit once relocation has begun.
       appendWord(i.block[3], 0x4200 + uint16_t(i.block[2].size() / 4));
     },
     "relocates past the end of the data block"},
    {"entry function pointer outside the code block",
     [](TestImage& i) { putU32(i.block[2], 0, uint32_t(i.block[0].size())); },
     "the entry function (data word 0) points outside the code block"},
    {"entry function pointer never relocated",
     [](TestImage& i) { i.block[3][1] = 0x60; },
     "the entry function (data word 0) points outside the code block"},
    {"project table pointer outside the data block",
     [](TestImage& i) { putU32(i.block[2], 4, uint32_t(i.block[2].size())); },
     "the project table (data word 1) points outside the data block"},
    {"data block too short", [](TestImage& i) { i.block[2].resize(6); }, "too short for its two fixed words"},
};

// Every case starts from a freshly loaded bindings image, so damage never accumulates; all share
// the "malformed" folder, which each development run rewrites.
TEST(ImageRun, MalformedImagesAreRejectedWithWhatIsWrong) {
  for (const MalformedCase& c : kMalformed) {
    SCOPED_TRACE(c.name);
    TestImage image = qx::test::loadTestImage("bindings");
    c.damage(image);
    RunResult r = runImage(image, Mode::kDevelopment, "malformed");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("QX App: The application could not be loaded because its image is damaged: "),
              std::string::npos)
        << r.err;
    // The generic damaged-image prefix alone could hide the wrong check firing, so the case's own
    // problem text is matched too.
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    EXPECT_EQ(r.trace, "") << "the entry function ran";
  }
}

// A name with no '!' prefix is looked up among the runtime's entry points; an unknown one stops
// the load with this exact message.
TEST(ImageRun, UnknownEntryPointNameIsRejected) {
  TestImage image = qx::test::loadTestImage("bindings");
  appendImport(image.block[1], 0, "RuntimeNoSuchEntryPoint");
  RunResult r = runImage(image, Mode::kDevelopment, "unknown-entry");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "QX App: The application could not be loaded because it calls RuntimeNoSuchEntryPoint, which is not an "
            "entry point of this runtime.\n");
}

TEST(ImageRun, MissingOrShortFilesAreReported) {
  TestImage image = qx::test::loadTestImage("bindings");
  Bytes raw = qx::test::rawImage(image);
  struct Case {
    const char* name;
    // prepare sets up the given folder and returns what runIn should execute there, the runtime
    // for development files or ./app when attached.
    std::function<std::string(const std::string&)> prepare;  // returns the program to run
    const char* message;
  } cases[] = {
      {"no code2.dat",
       [&](const std::string& f) {
         qx::test::writeDevelopmentFiles(image, f);
         // The other development files stay, so only the missing code2.dat can cause the failure.
         std::remove((f + "/code2.dat").c_str());
         return qx::test::runtimePath();
       },
       "the file code2.dat could not be opened."},
      {"attached image cut short",
       [&](const std::string& f) {
         // Dropping the last three bytes leaves the data relocation block shorter than its stored
         // length.
         qx::test::attachImage(f + "/app", Bytes(raw.begin(), raw.end() - 3));
         return std::string("./app");
       },
       "its image is cut short: the data relocation block (" },
      {"attached image without its last length",
       [&](const std::string& f) {
         // Ending the file two bytes before the data relocation block's contents leaves that
         // block's length prefix incomplete.
         size_t cut = raw.size() - image.block[3].size() - 2;
         qx::test::attachImage(f + "/app", Bytes(raw.begin(), raw.begin() + long(cut)));
         return std::string("./app");
       },
       "the length of the data relocation block lies past the end of the file."},
      {"image offset past the end",
       [&](const std::string& f) {
         // The image offset is 100 bytes beyond the raw image's size, which the expected message
         // reports as past the end of the file.
         qx::test::attachImage(f + "/app", raw, 0xFFFFFFFFu, int64_t(raw.size()) + 100);
         return std::string("./app");
       },
       "lies past the end of its file."},
      {"resource table offset past the end",
       [&](const std::string& f) {
         // The runtime copy followed by the image ends at runtimeSize() + raw.size(); a resource
         // table offset 8 bytes further is past the end of the file.
         qx::test::attachImage(f + "/app", raw, qx::test::runtimeSize() + uint32_t(raw.size()) + 8);
         return std::string("./app");
       },
       "its resource table offset"},
      {"resource table with too many offsets",
       [&](const std::string& f) {
         qx::test::writeDevelopmentFiles(image, f);
         // The table's first big-endian word claims 9 offsets, but only 4 bytes follow it, room
         // for one.
         qx::test::writeFile(f + "/data3.dat", Bytes{0, 0, 0, 9, 0, 0, 0, 0});
         return qx::test::runtimePath();
       },
       "the resource table's 9 offsets run past its end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = qx::test::scratchFolder("files");
    RunResult r = qx::test::runIn(folder, c.prepare(folder));
    EXPECT_EQ(r.status, 1);
    // rfind(prefix, 0) returns 0 only when stderr begins with the prefix.
    EXPECT_EQ(r.err.rfind("QX App: The application could not be loaded because ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.trace, "");
  }
}

TEST(ImageRun, AttachedImageWithAResourceTableRuns) {
  TestImage image = qx::test::loadTestImage("offset_zero");
  Bytes tail = qx::test::rawImage(image);
  // The table is appended right after the image, so its file offset is the runtime's size plus the
  // image's length.
  uint32_t tableAt = qx::test::runtimeSize() + uint32_t(tail.size());
  // Count 1 (big-endian), one 4-byte offset of 0, then the 3 resource bytes "res".
  Bytes table = {0, 0, 0, 1, 0, 0, 0, 0, 'r', 'e', 's'};
  tail.insert(tail.end(), table.begin(), table.end());
  std::string folder = qx::test::scratchFolder("resources-attached");
  qx::test::attachImage(folder + "/app", tail, tableAt);
  RunResult r = qx::test::runIn(folder, "./app");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.trace, "function at code offset 0 ran\nstring behind a 4096-byte advance\n");
}

}  // namespace

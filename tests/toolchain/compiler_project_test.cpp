// Project files: sources, pictures, plug-ins, file types, messages and
// settings, and the errors of a broken project.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "compiler/project_file.h"
#include "scratch_folder.h"

namespace {

// The project's files live in the test's own scratch folder.
std::string scratchDir() { return qx::test::testFolder(); }

// Truncates any existing file, so tests that reuse a name such as main.qx always start from fresh
// content.
void writeFile(const std::string& name, const std::string& text) { std::ofstream(scratchDir() + "/" + name) << text; }

// 14-byte file header plus 40-byte info header gives pixel data at offset 54. Width 2, height 1, 1
// plane and 24 bits per pixel are set. A row holds 2 × 3 = 6 bytes, padded to 8, which gives the
// extra 8 bytes of zero (black) pixels.
std::string bmp2x1() {
  std::string b(54 + 8, '\0');
  b[0] = 'B';
  b[1] = 'M';
  b[10] = 54;
  b[14] = 40;
  b[18] = 2;
  b[22] = 1;
  b[26] = 1;
  b[28] = 24;
  return b;
}

TEST(CompilerProject, SettingsFillTheRequest) {
  writeFile("main.qx", "Module M\nSub Main()\nEnd Sub\nEnd Module\n");
  writeFile("pic.bmp", bmp2x1());
  writeFile("plug.so", "PLUGINBYTES");
  qx::lang::CompileRequest req;
  qx::lang::Diagnostics diag;
  // Keys are case-insensitive, so the lowercase "picture" counts too. Picture takes file;
  // transparent; name, and a bare file defaults transparent to 0. FileType has four fields, and
  // the last may be empty.
  ASSERT_TRUE(qx::lang::parseProject("# a project\n"
                                     "Source = main.qx\n"
                                     "picture = pic.bmp\n"
                                     "Picture = pic.bmp; 1; Logo\n"
                                     "Plugin = plug.so\n"
                                     "FileType = Vsk Savegame; Vsk!; INST; .dat\n"
                                     "FileType = Prefs; Vsk!; pref;\n"
                                     "Message = hello\n"
                                     "Charset = 34\n"
                                     "MDI = True\n"
                                     "MDICaption = Editor\n"
                                     "DefaultWindow = Main\n",
                                     "app.qxp", scratchDir(), req, diag))
      << diag.text();
  ASSERT_EQ(req.sources.size(), 1u);
  EXPECT_NE(req.sources[0].text.find("Sub Main"), std::string::npos);
  ASSERT_EQ(req.project.pictures.size(), 2u);
  EXPECT_EQ(req.project.pictures[0].transparent, 0u);
  EXPECT_EQ(req.project.pictures[1].transparent, 1u);
  EXPECT_EQ(req.project.pictures[1].name, "Logo");
  // Converted pictures hold 16 bytes ahead of the pixels, then 2 bytes per pixel: 2 × 1 pixels
  // gives 16 + 4.
  EXPECT_EQ(req.project.pictures[0].data.size(), 16u + 4u);
  ASSERT_EQ(req.project.plugins.size(), 1u);
  EXPECT_EQ(req.project.plugins[0].fileName, "plug.so");
  EXPECT_EQ(std::string(req.project.plugins[0].bytes.begin(), req.project.plugins[0].bytes.end()), "PLUGINBYTES");
  ASSERT_EQ(req.project.fileTypes.size(), 2u);
  EXPECT_EQ(req.project.fileTypes[0].creator, "Vsk!");
  EXPECT_EQ(req.project.fileTypes[0].extensions, ".dat");
  EXPECT_EQ(req.project.fileTypes[1].type, "pref");
  EXPECT_EQ(req.project.fileTypes[1].extensions, "");
  EXPECT_EQ(req.project.messages, std::vector<std::string>{"hello"});
  EXPECT_EQ(req.project.charsetRegion, 34u);
  EXPECT_TRUE(req.project.mdi);
  EXPECT_EQ(req.project.mdiCaption, "Editor");
  EXPECT_EQ(req.defaultWindow, "Main");
}

TEST(CompilerProject, BrokenProjectsReportEveryLine) {
  writeFile("bad.bmp", "not a picture");
  qx::lang::CompileRequest req;
  qx::lang::Diagnostics diag;
  // Parsing continues past each bad line, so all six lines get their own diagnostic and the result
  // is still false.
  EXPECT_FALSE(qx::lang::parseProject("Source = missing.qx\n"
                                      "Picture = bad.bmp\n"
                                      "Colour = red\n"
                                      "FileType = a; b\n"
                                      "Charset = many\n"
                                      "just text\n",
                                      "app.qxp", scratchDir(), req, diag));
  std::string out = diag.text();
  for (const char* want : {"app.qxp:1:1: cannot read source 'missing.qx'", "app.qxp:2:1: picture 'bad.bmp': not a BMP file",
                           "app.qxp:3:1: unknown project setting 'colour'",
                           "app.qxp:4:1: FileType needs four fields: name; creator; type; extensions",
                           "app.qxp:5:1: expected a number, found 'many'", "app.qxp:6:1: expected 'Key = value'"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  qx::lang::CompileRequest empty;
  qx::lang::Diagnostics d2;
  // A file with only a comment parses without line errors but fails because no Source is named.
  EXPECT_FALSE(qx::lang::parseProject("# nothing\n", "e.qxp", scratchDir(), empty, d2));
  EXPECT_NE(d2.text().find("the project names no Source"), std::string::npos);
}

// `qxc build --plugin FILE`: a plug-in from outside the project joins the
// project's own under its file name; a missing one is an error.
TEST(CompilerProject, PluginsAddedFromTheCommandLine) {
  writeFile("plug.so", "PLUGINBYTES");
  writeFile("extra.so", "EXTRA");
  writeFile("main.qx", "Module M\nSub Main()\nEnd Sub\nEnd Module\n");
  qx::lang::CompileRequest req;
  qx::lang::Diagnostics diag;
  ASSERT_TRUE(qx::lang::parseProject("Source = main.qx\nPlugin = plug.so\n", "app.qxp", scratchDir(), req, diag))
      << diag.text();
  // The plug-in is appended after the project's own and named by the last part of its path.
  EXPECT_TRUE(qx::lang::addPlugin(scratchDir() + "/extra.so", req, diag, {}));
  ASSERT_EQ(req.project.plugins.size(), 2u);
  EXPECT_EQ(req.project.plugins[1].fileName, "extra.so");
  EXPECT_EQ(std::string(req.project.plugins[1].bytes.begin(), req.project.plugins[1].bytes.end()), "EXTRA");
  // A failed read reports the path exactly as passed and leaves the plug-in list unchanged, as the
  // size check below confirms.
  EXPECT_FALSE(qx::lang::addPlugin(scratchDir() + "/missing.so", req, diag, {}));
  EXPECT_NE(diag.text().find("cannot read '" + scratchDir() + "/missing.so'"), std::string::npos) << diag.text();
  EXPECT_EQ(req.project.plugins.size(), 2u);
}

TEST(CompilerProject, PngPicturesAreProjectItemsToo) {
  png_image img;
  // libpng's simplified API needs the control structure zeroed before version and the other fields
  // are set.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = 1;
  img.height = 1;
  img.format = PNG_FORMAT_RGB;
  const uint8_t red[] = {255, 0, 0};
  // A row stride of 0 lets libpng derive it from width and format, here 3 bytes for one RGB pixel.
  ASSERT_TRUE(png_image_write_to_file(&img, (scratchDir() + "/red.png").c_str(), 0, red, 0, nullptr)) << img.message;
  writeFile("main.qx", "Module M\nSub Main()\nEnd Sub\nEnd Module\n");
  // The file is judged by its contents, not its extension, so this text named .png must be
  // rejected.
  writeFile("fake.png", "GIF89a, not a PNG");
  qx::lang::CompileRequest req;
  qx::lang::Diagnostics diag;
  ASSERT_TRUE(qx::lang::parseProject("Source = main.qx\nPicture = red.png; 1; Red\n", "app.qxp", scratchDir(), req, diag))
      << diag.text();
  ASSERT_EQ(req.project.pictures.size(), 1u);
  EXPECT_EQ(req.project.pictures[0].name, "Red");
  const auto& d = req.project.pictures[0].data;
  ASSERT_EQ(d.size(), 16u + 4u);
  // The pixel is little-endian 16-bit. 0x7C00 sets only the top five-bit field of a 5-5-5 pixel,
  // i.e. full red with no green or blue.
  EXPECT_EQ(d[16] | d[17] << 8, 0x7C00);
  qx::lang::CompileRequest bad;
  qx::lang::Diagnostics d2;
  EXPECT_FALSE(qx::lang::parseProject("Source = main.qx\nPicture = fake.png\n", "app.qxp", scratchDir(), bad, d2));
  EXPECT_NE(d2.text().find("app.qxp:2:1: picture 'fake.png': not a PNG file"), std::string::npos) << d2.text();
}

}  // namespace

// The path rules of folder items: splitting, the containing folder, and
// resolving names in child and sibling mode.
#include "files/folder_paths.h"

#include <gtest/gtest.h>

namespace {

// The root is "/" only when the path starts with a slash. The folder keeps its trailing slash, and
// the name is whatever follows the last slash. In "//x" the root takes one slash and the second
// one lands in the folder.
TEST(FolderPaths, SplitIntoRootFolderAndName) {
  struct Case {
    const char* path;
    const char* root;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"/a/b/c.txt", "/", "a/b/", "c.txt"}, {"/", "/", "", ""},       {"/c.txt", "/", "", "c.txt"},
      {"a/b", "", "a/", "b"},               {"b", "", "", "b"},       {"", "", "", ""},
      {"/a/b/", "/", "a/b/", ""},           {"//x", "/", "/", "x"},
  };
  for (const Case& c : cases) {
    qx::paths::Parts p = qx::paths::split(c.path);
    EXPECT_EQ(p.root, c.root) << c.path;
    EXPECT_EQ(p.folder, c.folder) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
  }
}

// A trailing slash is dropped before the last name is removed, so "/a/b/" gives "/a". The result
// never goes above "/" and never ends in a slash, as "/a//b" shows.
TEST(FolderPaths, ContainingFolderEndsAtTheRoot) {
  const char* cases[][2] = {
      {"/a/b.txt", "/a"}, {"/b.txt", "/"}, {"/", "/"},  {"/a/b/", "/a"},
      {"a/b", "a"},       {"b", ""},       {"", ""},    {"/a//b", "/a"},
  };
  for (auto& c : cases) EXPECT_EQ(qx::paths::containingFolder(c[0]), c[1]) << c[0];
}

// Child mode joins the name onto the folder with one slash. Sibling mode replaces the last name of
// the path. An absolute name is returned as it stands, and the sibling of a bare name stays bare.
TEST(FolderPaths, ResolvingKeepsAbsolutePathsAndAppendsOrReplacesTheRest) {
  using qx::paths::resolveChild;
  using qx::paths::resolveSibling;
  EXPECT_EQ(resolveChild("/app", "/x.dat"), "/x.dat");
  EXPECT_EQ(resolveChild("/app", "data.dat"), "/app/data.dat");
  EXPECT_EQ(resolveChild("/app", "sub/data.dat"), "/app/sub/data.dat");
  EXPECT_EQ(resolveChild("/app", ""), "/app/");
  EXPECT_EQ(resolveChild("/", "x"), "/x");
  EXPECT_EQ(resolveSibling("/app/old.txt", "new.txt"), "/app/new.txt");
  EXPECT_EQ(resolveSibling("/app/old.txt", "sub/new.txt"), "/app/sub/new.txt");
  EXPECT_EQ(resolveSibling("/app/old.txt", "/else/new.txt"), "/else/new.txt");
  EXPECT_EQ(resolveSibling("old.txt", "new.txt"), "new.txt");
}

}  // namespace

// The file system as the folder items see it: looking up, listing, moving,
// copying and removing files and folders by path. Paths are the file
// system's bytes (UTF-8 text by convention), zero-terminated. No call
// reports why it failed: the callers only need to know whether it did.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx::platform {

// Seconds and nanoseconds since 1970-01-01 00:00 UTC.
struct FileTime {
  int64_t seconds;
  int32_t nanoseconds;
};

struct FileInfo {
  bool directory;
  bool writable;     // some write permission bit is set
  uint64_t size;     // bytes; 0 for folders
  FileTime created;  // the birth time where the file system keeps one, else the last change
  FileTime modified;
};

// False when the path names nothing (a dangling link included).
bool fileInfo(const char* path, FileInfo* out);
// The names in a folder, "." and ".." included, sorted bytewise; false
// when the folder cannot be read.
bool listFolder(const char* path, std::vector<std::string>* names);
// Removes a file; never a folder.
bool removeFile(const char* path);
bool makeFolder(const char* path);
// Moves a file or folder; fails rather than replace an existing target.
bool moveNoReplace(const char* from, const char* to);
// Copies a file's bytes, permissions and modification time, replacing an
// existing target. Fails without touching anything when source and target
// are the same file or the source is no regular file.
bool copyFile(const char* from, const char* to);
// Adds or removes every write permission bit.
bool setWritable(const char* path, bool writable);
bool setModifiedTime(const char* path, const FileTime& t);

// The folder holding the running executable, without a trailing "/".
std::string executableFolder();
// The current folder, without a trailing "/" (except for the root).
std::string currentFolder();
// The value of an environment variable, or "" when it is unset.
std::string environment(const char* name);
// The user's home folder ($HOME, else the password database), "" if unknown.
std::string homeFolder();
// The mount points of file systems on devices ("/" first, then in mount
// order); the kernel's own file systems (proc, sysfs, tmpfs...) are left out.
std::vector<std::string> mountPoints();

}  // namespace qx::platform

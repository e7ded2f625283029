// Open files for the streams: a descriptor of the system, unbuffered, with
// 64-bit positions. Paths are the file system's bytes, zero-terminated.
// -1 is the closed handle; every call on it fails harmlessly.
#pragma once
#include <cstdint>
#include <string>

namespace qx::platform {

enum class OpenMode { Read, ReadWrite, Create };

// Create makes a new empty file or empties an existing one; -1 on failure.
// Only regular files and devices open, never a folder, a named pipe or a
// socket; opening never waits.
int fileOpen(const char* path, OpenMode mode);
// True when the last fileOpen failed because the file does not exist.
bool fileOpenFailedMissing();
// Bytes read (0 at the end), or -1 on failure.
int64_t fileRead(int fd, void* buffer, int64_t count);
// Bytes written, or -1 on failure.
int64_t fileWrite(int fd, const void* buffer, int64_t count);
// The same at a given place, leaving the handle's own position alone (a
// pipe, which has no places, reads and writes in turn). A failed write
// puts the system's reason into why when it is given.
int64_t fileReadAt(int fd, int64_t position, void* buffer, int64_t count);
int64_t fileWriteAt(int fd, int64_t position, const void* buffer, int64_t count, std::string* why = nullptr);
bool fileSeek(int fd, int64_t position);
int64_t filePosition(int fd);  // -1 on failure
int64_t fileLength(int fd);    // -1 on failure
// Cuts or extends the file to length bytes; the position stays.
bool fileSetLength(int fd, int64_t length);
void fileClose(int fd);

}  // namespace qx::platform

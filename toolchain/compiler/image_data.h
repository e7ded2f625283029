// The data block of the application image: its two fixed header words,
// class records, the project table with its items, the plug-in list and
// the global variables.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compiler/asm_out.h"
#include "compiler/sema.h"

namespace qx::lang {

struct FileType {
  std::string name, creator, type, extensions;
};

// Settings of the application information item and the other project items.
struct ProjectData {
  uint8_t flag = 1;
  uint32_t charsetRegion = 0;
  std::vector<FileType> fileTypes;
  std::vector<std::string> messages;
  bool mdi = false;
  std::string mdiCaption;
  // Each picture: the transparent word, then the picture data.
  struct Picture {
    uint32_t transparent = 0;
    std::vector<uint8_t> data;
    std::string name;  // optional: an Integer constant of the program holding its item number
  };
  std::vector<Picture> pictures;
  // Each sound: a WAV file, linked into the image's resource table.
  struct Sound {
    std::vector<uint8_t> data;
    std::string name;  // optional: an Integer constant of the program holding its item number
  };
  std::vector<Sound> sounds;
  // Each cursor: its 68-byte resource, linked into the resource table after
  // the sounds.
  struct Cursor {
    std::vector<uint8_t> data;
    std::string name;  // optional: an Integer constant of the program holding its item number
  };
  std::vector<Cursor> cursors;
  // Each database: the path of its file (relative to the application's
  // folder), opened by the runtime at its first use.
  struct Database {
    std::string path;
    std::string name;  // optional: an Integer constant of the program holding its item number
  };
  std::vector<Database> databases;
  // Each movie: a movie file as it is, linked into the resource table after
  // the cursors (its length is the distance to the next resource).
  struct Movie {
    std::vector<uint8_t> data;
    std::string name;  // optional: an Integer constant of the program holding its item number
  };
  std::vector<Movie> movies;
  std::vector<uint8_t> menuBar;  // empty: no menu bar item
  struct Plugin {
    std::string fileName;
    std::vector<uint8_t> bytes;
  };
  std::vector<Plugin> plugins;
};

// The project items' names and numbers (from 1): the named pictures, sounds,
// cursors, databases and movies, numbered in the order the image holds its items.
std::vector<std::pair<std::string, int32_t>> projectItemNames(const ProjectData& p);

// Stream encodings of the image.
void appendCompact(std::vector<uint8_t>& out, int32_t v);
void appendCounted(std::vector<uint8_t>& out, const std::string& s);
std::vector<uint8_t> applicationInfoStream(const ProjectData& p);

// The resource table of the image: the sounds, the cursors and the movies in
// order, as resources 1, 2, ...; empty when the project has none.
std::vector<uint8_t> resourceTable(const ProjectData& p);

// Appends the image data (header first) to out.data.
void emitImageData(Unit& unit, const ProjectData& project, AsmOut& out);

}  // namespace qx::lang

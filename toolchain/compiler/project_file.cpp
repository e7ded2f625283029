// Reading project files: one "Key = value" setting per line, '#' or "'"
// starts a comment line; keys are case-insensitive; paths are relative to
// the project file's folder.
#include "compiler/project_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "compiler/cursor_picture.h"
#include "compiler/lexer.h"
#include "compiler/picture_data.h"

namespace qx::lang {

namespace {

std::string trim(const std::string& s) {
  // Strips spaces, tabs and carriage returns, so files with CRLF line ends read the same; an
  // all-blank string gives "".
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> splitFields(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, ';')) out.push_back(trim(part));
  // "a; b;" has an empty last field (a file type without extensions).
  if (!s.empty() && s.back() == ';') out.push_back("");
  return out;
}

std::string dirOf(const std::string& path) {
  size_t k = path.find_last_of('/');
  return k == std::string::npos ? "." : path.substr(0, k);
}

std::string baseName(const std::string& path) {
  size_t k = path.find_last_of('/');
  return k == std::string::npos ? path : path.substr(k + 1);
}

// One reader serves one project file. line() is called for each line in order, and at_ keeps the
// position of the current setting so that the helpers' errors point at it.
class ProjectReader {
 public:
  ProjectReader(CompileRequest& r, Diagnostics& d, int file, std::string base)
      : req_(r), diag_(d), file_(file), base_(std::move(base)) {}

  void line(int n, const std::string& raw) {
    std::string l = trim(raw);
    if (l.empty() || l[0] == '#' || l[0] == '\'') return;
    size_t eq = l.find('=');
    if (eq == std::string::npos) {
      diag_.error({file_, n, 1}, "expected 'Key = value'");
      return;
    }
    // The column is the 1-based position of the first non-blank character of the untrimmed line.
    at_ = {file_, n, static_cast<int>(raw.find_first_not_of(" \t")) + 1};
    // Only the key is lowercased, and the line splits at its first '=', so a value keeps its case
    // and any further '='.
    setting(lowerCase(trim(l.substr(0, eq))), trim(l.substr(eq + 1)));
  }

 private:
  CompileRequest& req_;
  Diagnostics& diag_;
  int file_;
  std::string base_;
  SourcePos at_;

  // Paths that start with '/' are kept as they are; all others are joined to the project file's
  // folder.
  std::string path(const std::string& p) const { return !p.empty() && p[0] == '/' ? p : base_ + "/" + p; }

  bool readBytes(const std::string& p, std::vector<uint8_t>& out) {
    std::string s;
    if (!readFile(path(p), s)) {
      diag_.error(at_, "cannot read '" + p + "'");
      return false;
    }
    out.assign(s.begin(), s.end());
    return true;
  }

  void setting(const std::string& key, const std::string& v) {
    ProjectData& p = req_.project;
    if (key == "source") {
      SourceFile f{path(v), ""};
      // A source that cannot be read is reported, and the remaining lines are still read, so one
      // run lists every error.
      if (!readFile(f.name, f.text)) diag_.error(at_, "cannot read source '" + v + "'");
      else req_.sources.push_back(std::move(f));
    } else if (key == "picture") {
      picture(v);
    } else if (key == "sound") {
      sound(v);
    } else if (key == "movie") {
      movie(v);
    } else if (key == "cursor") {
      cursor(v);
    } else if (key == "database") {
      database(v);
    } else if (key == "plugin") {
      addPlugin(path(v), req_, diag_, at_);
    } else if (key == "filetype") {
      // The extension list is the rest of the line: ".txt;.text" lists two.
      auto f = splitFields(v);
      if (f.size() < 4) {
        diag_.error(at_, "FileType needs four fields: name; creator; type; extensions");
      } else {
        std::string extensions = f[3];
        for (size_t k = 4; k < f.size(); k++)
          if (!f[k].empty()) extensions += (extensions.empty() ? "" : ";") + f[k];
        p.fileTypes.push_back({f[0], f[1], f[2], extensions});
      }
    } else if (key == "message") {
      // The thirteenth Message line is rejected, and the first twelve are kept.
      if (p.messages.size() >= 12) diag_.error(at_, "at most 12 message strings can be kept");
      else p.messages.push_back(v);
    } else if (key == "charset") {
      number(v, p.charsetRegion);
    } else if (key == "mdi") {
      std::string b = lowerCase(v);
      if (b != "true" && b != "false") diag_.error(at_, "MDI is True or False");
      // Case is ignored; a value other than True or False is reported and leaves the setting
      // false.
      p.mdi = b == "true";
    } else if (key == "mdicaption") {
      p.mdiCaption = v;
    } else if (key == "defaultwindow") {
      req_.defaultWindow = v;
    } else {
      diag_.error(at_, "unknown project setting '" + key + "'");
    }
  }

  void number(const std::string& v, uint32_t& out) {
    char* end = nullptr;
    unsigned long n = std::strtoul(v.c_str(), &end, 10);
    // The whole value must be a base-10 number: "12px" leaves end at 'p' and is reported, and out
    // is then left unchanged.
    if (v.empty() || *end) diag_.error(at_, "expected a number, found '" + v + "'");
    else out = static_cast<uint32_t>(n);
  }

  // A WAV file: "RIFF", its size, "WAVE"; the bytes past its RIFF size are
  // not part of it.
  void sound(const std::string& v) {
    auto f = splitFields(v);
    ProjectData::Sound snd;
    if (f.size() > 1) snd.name = f[1];
    if (!readBytes(f[0], snd.data)) return;
    const auto& b = snd.data;
    // The RIFF size is at bytes 4 to 7, little-endian, and counts the bytes after the first 8.
    uint32_t riff = b.size() >= 12 ? b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24 : 0;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
      diag_.error(at_, "sound '" + f[0] + "' is not a WAV file");
      return;
    }
    // A size under 4 cannot even hold "WAVE"; b.size() - 8 cannot wrap here because the file has
    // at least 12 bytes.
    if (riff < 4 || riff > b.size() - 8) {
      diag_.error(at_, "sound '" + f[0] + "' is shorter than its RIFF header says");
      return;
    }
    // Trailing bytes past the RIFF chunk are cut off: a 1000-byte file whose header says 900 keeps
    // 908 bytes.
    snd.data.resize(riff + 8);
    req_.project.sounds.push_back(std::move(snd));
  }

  // Any movie file the media library reads, taken as it is; optionally a name.
  void movie(const std::string& v) {
    auto f = splitFields(v);
    ProjectData::Movie mov;
    if (f.size() > 1) mov.name = f[1];
    if (!readBytes(f[0], mov.data)) return;
    if (mov.data.empty()) {
      diag_.error(at_, "movie '" + f[0] + "' is empty");
      return;
    }
    req_.project.movies.push_back(std::move(mov));
  }

  // A 16 x 16 PNG file; then optionally a name and the hot spot's column
  // and row (0, 0 when left out).
  void cursor(const std::string& v) {
    auto f = splitFields(v);
    ProjectData::Cursor cur;
    if (f.size() > 1) cur.name = f[1];
    uint32_t column = 0, row = 0;
    if (f.size() > 2) number(f[2], column);
    if (f.size() > 3) number(f[3], row);
    std::vector<uint8_t> bytes;
    if (!readBytes(f[0], bytes)) return;
    std::string why;
    // The hot spot is capped at 1000 before the cast to int, so a large number cannot turn
    // negative.
    if (!pngToCursorResource(bytes, static_cast<int>(std::min<uint32_t>(column, 1000)),
                             static_cast<int>(std::min<uint32_t>(row, 1000)), cur.data, why)) {
      diag_.error(at_, "cursor '" + f[0] + "': " + why);
      return;
    }
    req_.project.cursors.push_back(std::move(cur));
  }

  // A database file's path as the program will find it (relative to the
  // application's folder, not to the project), then optionally a name.
  void database(const std::string& v) {
    auto f = splitFields(v);
    if (f.empty() || f[0].empty()) {
      diag_.error(at_, "Database needs the path of its file");
      return;
    }
    // The database path is not resolved or read; it is stored exactly as written.
    req_.project.databases.push_back({f[0], f.size() > 1 ? f[1] : ""});
  }

  void picture(const std::string& v) {
    auto f = splitFields(v);
    ProjectData::Picture pic;
    // The fields are the path, the transparent colour and the name. An empty second field, as in
    // "a.bmp;;Logo", leaves the default colour.
    if (f.size() > 1 && !f[1].empty()) number(f[1], pic.transparent);
    if (f.size() > 2) pic.name = f[2];
    std::vector<uint8_t> bytes;
    if (!readBytes(f[0], bytes)) return;
    std::string why;
    if (!pictureFileToData(f[0], bytes, pic.data, why)) {
      diag_.error(at_, "picture '" + f[0] + "': " + why);
      return;
    }
    req_.project.pictures.push_back(std::move(pic));
  }
};

}  // namespace

bool addPlugin(const std::string& path, CompileRequest& req, Diagnostics& diag, SourcePos at) {
  // The plug-in is stored under its base name, and a name over 255 characters is rejected before
  // the file is read.
  ProjectData::Plugin pl{baseName(path), {}};
  std::string bytes;
  if (pl.fileName.size() > 255) {
    diag.error(at, "plug-in file name is too long");
    return false;
  }
  if (!readFile(path, bytes)) {
    diag.error(at, "cannot read '" + path + "'");
    return false;
  }
  pl.bytes.assign(bytes.begin(), bytes.end());
  req.project.plugins.push_back(std::move(pl));
  return true;
}

bool loadSingleSource(const std::string& path, CompileRequest& req, Diagnostics& diag) {
  SourceFile f{path, ""};
  if (!readFile(path, f.text)) {
    // The file is registered with diag so that the message names its path; line and column are 0.
    diag.error({diag.addFile(path), 0, 0}, "cannot read the file");
    return false;
  }
  req.sources.push_back(std::move(f));
  return true;
}

bool parseProject(const std::string& text, const std::string& name, const std::string& baseDir, CompileRequest& req,
                  Diagnostics& diag) {
  int file = diag.addFile(name);
  ProjectReader r(req, diag, file, baseDir);
  std::stringstream ss(text);
  std::string l;
  int n = 0;
  while (std::getline(ss, l)) r.line(++n, l);
  // This error is added only when nothing else failed, so a Source that could not be read is not
  // also reported as missing.
  if (req.sources.empty() && !diag.hasErrors()) diag.error({file, n, 1}, "the project names no Source");
  return !diag.hasErrors();
}

bool loadProject(const std::string& path, CompileRequest& req, Diagnostics& diag) {
  std::string text;
  if (!readFile(path, text)) {
    diag.error({diag.addFile(path), 0, 0}, "cannot read the project file");
    return false;
  }
  // Relative paths in the project resolve against the project file's folder, or "." when the path
  // has no slash.
  return parseProject(text, path, dirOf(path), req, diag);
}

}  // namespace qx::lang

// Movie objects on media streams. FolderItem.OpenAsMovie and OpenURLMovie
// open and ready the stream at once and give nil, with the reason on
// stderr ("QX: the movie ... cannot be opened: reason"), when that fails:
// the file is missing, is not a movie, or breaks off before its first
// picture. A project's movie opens at its first use.
#include "ui/movie_class.h"

#include <cstdio>
#include <string>

#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "core/startup_hooks.h"
#include "core/loaded_image.h"
#include "core/resource_files.h"

namespace qx::ui::movie {
namespace {

#pragma pack(push, 1)
struct Fields {
  QxObject header;
  uint32_t resource;  // a project movie's resource number, or 0
  platform::MediaStream* stream;
  int32_t shownWidth, shownHeight;
  uint8_t tried;  // opening the project's movie was tried
  uint8_t unused[7];
};
#pragma pack(pop)
static_assert(offsetof(Fields, resource) == 16, "the project item's value");
static_assert(sizeof(Fields) == 40, "the Movie class's instance size");

constexpr int32_t kReadyMs = 30000;  // longest wait for a movie's first picture

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

platform::MediaStream* open(const std::string& where, const char* shown) {
  std::string reason;
  platform::MediaStream* s = platform::mediaOpen(where, platform::MediaUse::Movie, kReadyMs, &reason);
  if (!s) std::fprintf(stderr, "QX: the movie %s cannot be opened: %s.\n", shown, reason.c_str());
  return s;
}

QxObject* make(platform::MediaStream* s) {
  if (!s) return nullptr;
  QxObject* m = qx::objects::create(qx::runtime_classes::get(qx::runtime_classes::Id::Movie));
  F(m)->stream = s;
  F(m)->tried = 1;
  return m;
}

void destroyMovie(QxObject* o, QxClass*) {
  platform::mediaClose(F(o)->stream);
  F(o)->stream = nullptr;
}

int32_t shown(QxObject* o, bool wide) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  int32_t v = wide ? F(o)->shownWidth : F(o)->shownHeight;
  if (v > 0) return v;
  platform::MediaStream* s = stream(o);
  return !s ? 0 : wide ? platform::mediaWidth(s) : platform::mediaHeight(s);
}

int32_t base(QxObject* o, bool wide) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  platform::MediaStream* s = stream(o);
  return !s ? 0 : wide ? platform::mediaWidth(s) : platform::mediaHeight(s);
}

}  // namespace

QxObject* openMovie(const std::string& where) {
  if (where.empty()) return nullptr;
  return make(open(where, ("\"" + where + "\"").c_str()));
}

platform::MediaStream* stream(QxObject* movie) {
  Fields* f = F(movie);
  if (!f->stream && !f->tried && f->resource) {
    f->tried = 1;
    std::string path = qx::image::resourceFile(f->resource, qx::image::resourceLength(f->resource),
                                               "movie" + std::to_string(f->resource));
    std::string name = "resource " + std::to_string(f->resource);
    if (path.empty()) std::fprintf(stderr, "QX: the movie %s cannot be opened: it is not in the image.\n", name.c_str());
    else f->stream = open(path, name.c_str());
  }
  return f->stream;
}

void setShownSize(QxObject* movie, int32_t width, int32_t height) {
  F(movie)->shownWidth = width;
  F(movie)->shownHeight = height;
}

bool isMovie(const QxObject* o) {
  return o && qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Movie));
}

}  // namespace qx::ui::movie

// At the end of the run every stream stops and the media library goes, with
// its threads; movies still referred to keep only their sizes.
void qx::hooks::releaseMovieLibrary() { qx::platform::mediaShutdown(); }

using namespace qx::ui::movie;

extern "C" {

QxObject* openURLMovie(QxString* url) {
  return openMovie(std::string(qx::strings::text(url), qx::strings::length(url)));
}

int32_t movieWidthGetter(QxObject* o, int32_t) { return shown(o, true); }
int32_t movieHeightGetter(QxObject* o, int32_t) { return shown(o, false); }
int32_t movieBaseWidthGetter(QxObject* o, int32_t) { return base(o, true); }
int32_t movieBaseHeightGetter(QxObject* o, int32_t) { return base(o, false); }

// Seconds; -1 when the length is not known.
double movieDurationGetter(QxObject* o, int32_t) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  qx::platform::MediaStream* s = stream(o);
  int64_t ms = s ? qx::platform::mediaDuration(s) : -1;
  return ms < 0 ? -1 : ms / 1000.0;
}

double moviePositionGetter(QxObject* o, int32_t) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  qx::platform::MediaStream* s = stream(o);
  return s ? qx::platform::mediaPosition(s) / 1000.0 : 0;
}

void moviePositionSetter(QxObject* o, int32_t, double seconds) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  if (qx::platform::MediaStream* s = stream(o)) qx::platform::mediaSeek(s, static_cast<int64_t>(seconds * 1000));
}

}  // extern "C"

namespace qx::ui::movie {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Width", "Integer", ACC(movieWidthGetter), nullptr, 0},
    {0, "Height", "Integer", ACC(movieHeightGetter), nullptr, 0},
    {0, "BaseWidth", "Integer", ACC(movieBaseWidthGetter), nullptr, 0},
    {0, "BaseHeight", "Integer", ACC(movieBaseHeightGetter), nullptr, 0},
    {0, "Duration", "Double", ACC(movieDurationGetter), nullptr, 0},
    {0, "Position", "Double", ACC(moviePositionGetter), ACC(moviePositionSetter), 0},
};
#undef ACC
}  // namespace
}  // namespace qx::ui::movie

extern const QxClassBehaviour qxClass_Movie = {
    nullptr, qx::ui::movie::destroyMovie, QX_ROWS(qx::ui::movie::kProperties), nullptr, 0, nullptr, 0, nullptr, 0,
};

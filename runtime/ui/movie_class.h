// Movie objects: a movie file or URL opened by the media library, or a
// movie linked into the image (a project's movie item, opened when first
// used). Width and Height are the size the movie shows at (what the
// MoviePlayer showing it gives it, else its own size); BaseWidth and
// BaseHeight its own picture size.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"
#include "platform/media_stream.h"

namespace qx::ui::movie {

// A new Movie of a file path or a file:/http: URL, or null with the reason
// on stderr.
QxObject* openMovie(const std::string& where);
// The movie's stream, opened now if it is a project's movie; null when it
// cannot be opened (the reason went to stderr once).
platform::MediaStream* stream(QxObject* movie);
// The size a player shows it at (0 x 0: its own size again).
void setShownSize(QxObject* movie, int32_t width, int32_t height);
bool isMovie(const QxObject* o);

}  // namespace qx::ui::movie

// Media streams: a movie or sound file (or an http: URL) decoded and played
// by the system's media library. A stream is opened and readied (its first
// picture decoded) before it is handed out, so its sizes are known at once.
// Pictures arrive as pixels of 4 bytes (red, green, blue, one unused; rows
// top first); what the
// stream reports (a new picture, its end, a failure) reaches its listener on
// the main thread only, when the event loop finds the stream's descriptor
// readable and calls mediaService. Times are milliseconds; volumes 0 to 100.
//
// Without an audio device the sound goes nowhere and the stream keeps its
// time as if it were heard.
#pragma once
#include <cstdint>
#include <string>

namespace qx::platform {

struct MediaStream;

class MediaEvents {
 public:
  virtual void pictureArrived() {}
  // Played to its end (once per play to the end).
  virtual void ended() {}
  // The stream broke off; it is stopped. Text in UTF-8.
  virtual void failed(const std::string& reason) { (void)reason; }

 protected:
  ~MediaEvents() = default;
};

enum class MediaUse { Movie, Sound };

// Opens a file path or a file:/http: URL and readies it (waits up to
// timeoutMs). Null, with the reason, when it cannot be read, holds nothing
// to play, or breaks off while it is being readied.
MediaStream* mediaOpen(const std::string& pathOrUrl, MediaUse use, int32_t timeoutMs, std::string* reason);
void mediaClose(MediaStream* s);

// The picture's own size (0 x 0 when the stream has no pictures).
int32_t mediaWidth(const MediaStream* s);
int32_t mediaHeight(const MediaStream* s);
bool mediaHasPictures(const MediaStream* s);
// -1 when the length is not known.
int64_t mediaDuration(MediaStream* s);
int64_t mediaPosition(MediaStream* s);
void mediaSeek(MediaStream* s, int64_t ms);

void mediaPlay(MediaStream* s);
void mediaPause(MediaStream* s);
bool mediaPlaying(const MediaStream* s);
void mediaSetVolume(MediaStream* s, int32_t volume);

// Listener and descriptor: the owner watches the descriptor and calls
// mediaService when it is readable; the listener is called from there.
void mediaListen(MediaStream* s, MediaEvents* listener);
int mediaDescriptor(MediaStream* s);
void mediaService(MediaStream* s);

// The newest picture: copies it into pixels (width x height x 4 bytes) when
// it has that size, and answers whether a picture was there. Shown and dropped
// count the pictures taken and the ones replaced before they were taken or
// dropped by the library as late.
bool mediaTakePicture(MediaStream* s, uint8_t* pixels, int32_t width, int32_t height);
struct MediaCounts {
  int64_t shown, dropped;
};
MediaCounts mediaCounts(const MediaStream* s);

// Stops every stream still open and releases the media library; streams
// closed afterwards only free their memory. Called once, at the end.
void mediaShutdown();

}  // namespace qx::platform

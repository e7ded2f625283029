// Media streams on GStreamer: one playbin per stream. Pictures go to an
// appsink in RGBx; the streaming thread keeps
// only the newest one and posts a note on the stream's bus, whose
// descriptor wakes the main thread. Everything the listener hears is read
// from the bus on the main thread (mediaService).
#include "platform/media_stream.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <cstring>
#include <mutex>
#include <vector>

namespace qx::platform {

// Shared by two threads: newest and newestIsPreroll are guarded by lock, and announced and
// replaced are atomic because the streaming thread touches them. Every other field is used only on
// the main thread.
struct MediaStream {
  GstElement* pipeline = nullptr;  // the playbin (null once the library is gone)
  GstElement* pictureSink = nullptr;
  GstBus* bus = nullptr;
  // The bus's poll descriptor; it becomes readable whenever the bus queue holds a message.
  int fd = -1;
  MediaEvents* listener = nullptr;
  int32_t width = 0, height = 0;
  bool playing = false, atEnd = false;
  // Depth of nested mediaService calls. While it is above zero, mediaClose only sets closing, and
  // the outermost mediaService destroys the stream once its loop ends.
  int32_t inService = 0;
  bool closing = false;

  std::mutex lock;            // guards newest and newestIsPreroll
  GstSample* newest = nullptr;
  bool newestIsPreroll = false;
  // True while a picture note is posted but not yet delivered, so the streaming thread posts at
  // most one note however many pictures arrive before mediaService runs.
  std::atomic<bool> announced{false};
  // Decoded pictures thrown away unseen because a newer one replaced them; preroll pictures are
  // not counted.
  std::atomic<int64_t> replaced{0};
  int64_t shown = 0;
  // Keyed by the reporting element because each element reports a running total of its own, not a
  // delta.
  std::map<GstObject*, int64_t> late;  // pictures each element dropped as too late
};

namespace {

// playbin's flags: pictures, sound, its own volume control.
constexpr guint kFlagVideo = 1, kFlagAudio = 2, kFlagSoftVolume = 0x10;
const char kPictureNote[] = "qx-picture";
// Milliseconds; converted to nanoseconds with GST_MSECOND where it is used.
constexpr GstClockTime kSeekWaitMs = 5000;
constexpr int kNetworkWaitS = 10;

// Once gShutDown is set, startLibrary refuses every later open, because gst_deinit has already
// run.
bool gStarted = false, gShutDown = false;
// Every stream created and not yet destroyed; mediaShutdown releases each one.
std::vector<MediaStream*> gOpen;

// The library is initialised lazily, on the first open, and only once.
bool startLibrary(std::string* reason) {
  if (gShutDown) {
    *reason = "the media library was shut down";
    return false;
  }
  if (gStarted) return true;
  GError* error = nullptr;
  if (!gst_init_check(nullptr, nullptr, &error)) {
    *reason = std::string("the media library cannot start: ") + (error ? error->message : "unknown");
    if (error) g_error_free(error);
    return false;
  }
  gStarted = true;
  return true;
}

bool isFakeSink(const GValue* item) {
  auto* e = GST_ELEMENT(g_value_get_object(item));
  GstElementFactory* f = gst_element_get_factory(e);
  return f && std::strcmp(GST_OBJECT_NAME(f), "fakesink") == 0;
}

// Whether the system's audio sink reaches a device (the automatic sink
// falls back to a fake one when none answers).
bool audioDeviceThere() {
  // The automatic sink is a bin that picks a real child when brought to READY; if it fails or
  // contains a fakesink, there is no device.
  GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
  if (!sink) return false;
  bool real = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
  if (real) {
    GstIterator* it = gst_bin_iterate_elements(GST_BIN(sink));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
      if (isFakeSink(&item)) real = false;
      g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
  }
  gst_element_set_state(sink, GST_STATE_NULL);
  gst_object_unref(sink);
  return real;
}

// The device's sink, or a silent one that keeps the clock.
GstElement* makeAudioSink() {
  // Probed once per process (-1 means not yet probed), so every later stream reuses the first
  // answer.
  static int device = -1;
  if (device < 0) device = audioDeviceThere() ? 1 : 0;
  if (device) return gst_element_factory_make("autoaudiosink", nullptr);
  GstElement* quiet = gst_element_factory_make("fakesink", nullptr);
  // With sync on, the silent sink consumes sound at clock rate, so position and end-of-stream
  // still advance in real time.
  g_object_set(quiet, "sync", TRUE, nullptr);
  return quiet;
}

bool hasScheme(const std::string& s) { return gst_uri_is_valid(s.c_str()); }

// The URI of a path or URL; "" with the reason when there is nothing to open.
std::string uriOf(const std::string& pathOrUrl, std::string* reason) {
  std::string path = pathOrUrl;
  // An http: or https: URL is returned untouched, without any check. A file: URL becomes a local
  // path and, like a plain path, must name an existing regular file. Any other scheme is refused.
  if (hasScheme(pathOrUrl)) {
    gchar* scheme = gst_uri_get_protocol(pathOrUrl.c_str());
    std::string sch = scheme ? scheme : "";
    g_free(scheme);
    if (sch == "http" || sch == "https") return pathOrUrl;
    if (sch != "file") {
      *reason = "only file: and http: URLs can be opened";
      return "";
    }
    gchar* local = g_filename_from_uri(pathOrUrl.c_str(), nullptr, nullptr);
    path = local ? local : "";
    g_free(local);
  }
  struct stat st;
  // stat follows symbolic links, so a link to a regular file is accepted.
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    *reason = "the file does not exist";
    return "";
  }
  if (!S_ISREG(st.st_mode)) {
    *reason = "it is not a file";
    return "";
  }
  // A local path is always turned back into a file URI; a relative path becomes absolute in the
  // process.
  gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
  std::string u = uri ? uri : "";
  g_free(uri);
  return u;
}

// Runs on the streaming thread. Only the newest sample is kept, and the one it replaces is
// unreferenced. exchange makes testing and setting announced one atomic step, so two pictures
// cannot both post a note.
void keepPicture(MediaStream* s, GstSample* sample, bool preroll) {
  {
    std::lock_guard<std::mutex> g(s->lock);
    if (s->newest) {
      if (!s->newestIsPreroll) s->replaced++;
      gst_sample_unref(s->newest);
    }
    s->newest = sample;
    s->newestIsPreroll = preroll;
  }
  if (!s->announced.exchange(true))
    gst_bus_post(s->bus, gst_message_new_application(nullptr, gst_structure_new_empty(kPictureNote)));
}

GstFlowReturn onPreroll(GstAppSink* sink, gpointer data) {
  // The pulled sample's reference passes to keepPicture; returning OK keeps data flowing.
  keepPicture(static_cast<MediaStream*>(data), gst_app_sink_pull_preroll(sink), true);
  return GST_FLOW_OK;
}

GstFlowReturn onSample(GstAppSink* sink, gpointer data) {
  keepPicture(static_cast<MediaStream*>(data), gst_app_sink_pull_sample(sink), false);
  return GST_FLOW_OK;
}

// Only what mediaService or readying reads reaches the bus's queue.
GstBusSyncReply sieve(GstBus*, GstMessage* m, gpointer) {
  // Runs on the posting thread before the message is queued. Dropping every other type keeps
  // state-change and other chatter from waking the descriptor.
  switch (GST_MESSAGE_TYPE(m)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_APPLICATION:
    case GST_MESSAGE_QOS:
    case GST_MESSAGE_ASYNC_DONE: return GST_BUS_PASS;
    default: return GST_BUS_DROP;
  }
}

// A URL's source gives up at once when the server refuses or breaks off,
// and waits at most kNetworkWaitS for a silent one: opening waits for it.
void setUpSource(GstElement*, GstElement* source, gpointer) {
  // A property is set only when the source has it, so sources without these properties (such as
  // the local-file one) are left as they are.
  GObjectClass* c = G_OBJECT_GET_CLASS(source);
  if (g_object_class_find_property(c, "retries")) g_object_set(source, "retries", 0, nullptr);
  if (g_object_class_find_property(c, "timeout")) g_object_set(source, "timeout", guint(kNetworkWaitS), nullptr);
}

GstElement* makePictureSink(MediaStream* s) {
  GstElement* sink = gst_element_factory_make("appsink", nullptr);
  if (!sink) return nullptr;
  // Fixing the format here makes every picture 4 bytes per pixel with square pixels, which is what
  // mediaTakePicture copies.
  GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGBx,pixel-aspect-ratio=1/1");
  // sync paces pictures to the clock; qos makes the sink post the QOS messages that noteLateness
  // counts; with enable-last-sample off, the sink holds no extra reference to a shown picture.
  g_object_set(sink, "caps", caps, "sync", TRUE, "qos", TRUE, "enable-last-sample", FALSE, nullptr);
  gst_caps_unref(caps);
  GstAppSinkCallbacks cb{};
  cb.new_preroll = onPreroll;
  cb.new_sample = onSample;
  // s is the callbacks' user data and must outlive the pipeline; release stops the pipeline before
  // the stream is deleted.
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &cb, s, nullptr);
  return sink;
}

bool build(MediaStream* s, const std::string& uri, MediaUse use) {
  s->pipeline = gst_element_factory_make("playbin", nullptr);
  if (!s->pipeline) return false;
  // Pictures are decoded only for movies, so a Sound stream never reaches keepPicture.
  guint flags = kFlagAudio | kFlagSoftVolume;
  if (use == MediaUse::Movie) {
    s->pictureSink = makePictureSink(s);
    if (!s->pictureSink) return false;
    flags |= kFlagVideo;
    g_object_set(s->pipeline, "video-sink", s->pictureSink, nullptr);
  }
  g_object_set(s->pipeline, "uri", uri.c_str(), "flags", flags, "audio-sink", makeAudioSink(), nullptr);
  g_signal_connect(s->pipeline, "source-setup", G_CALLBACK(setUpSource), nullptr);
  s->bus = gst_element_get_bus(s->pipeline);
  // The sieve is installed before any state change, so no unwanted message is ever queued.
  gst_bus_set_sync_handler(s->bus, sieve, nullptr, nullptr);
  GPollFD pfd;
  gst_bus_get_pollfd(s->bus, &pfd);
  s->fd = pfd.fd;
  return true;
}

std::string errorText(GstMessage* m) {
  GError* error = nullptr;
  gst_message_parse_error(m, &error, nullptr);
  std::string text = error ? error->message : "the stream cannot be read";
  // Trailing full stops are stripped: "Could not open resource." becomes "Could not open
  // resource".
  if (error) g_error_free(error);
  while (!text.empty() && text.back() == '.') text.pop_back();  // the caller ends the sentence
  return text;
}

// Waits until the first picture (or the sound) is ready to play.
bool ready(MediaStream* s, int32_t timeoutMs, std::string* reason) {
  // PAUSED prerolls the stream: the first picture is decoded (onPreroll fires), then ASYNC_DONE is
  // posted. An immediate failure can leave its error on the bus.
  if (gst_element_set_state(s->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
    GstMessage* m = gst_bus_pop_filtered(s->bus, GST_MESSAGE_ERROR);
    *reason = m ? errorText(m) : "it cannot be played";
    if (m) gst_message_unref(m);
    return false;
  }
  auto mask = static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR);
  // Messages queued before the match that do not fit the mask, the picture note included, are
  // discarded here. That is why mediaOpen clears announced afterwards.
  GstMessage* m = gst_bus_timed_pop_filtered(s->bus, GstClockTime(timeoutMs) * GST_MSECOND, mask);
  if (!m) {
    *reason = "it was not ready in time";
    return false;
  }
  bool ok = GST_MESSAGE_TYPE(m) == GST_MESSAGE_ASYNC_DONE;
  if (!ok) *reason = errorText(m);
  gst_message_unref(m);
  return ok;
}

// The size of the picture held (the first one after readying).
void readSize(MediaStream* s) {
  // After readying, newest is the preroll picture; a Sound stream has none, so its size stays 0 x
  // 0.
  std::lock_guard<std::mutex> g(s->lock);
  if (!s->newest) return;
  GstVideoInfo info;
  if (gst_video_info_from_caps(&info, gst_sample_get_caps(s->newest))) {
    s->width = GST_VIDEO_INFO_WIDTH(&info);
    s->height = GST_VIDEO_INFO_HEIGHT(&info);
  }
}

bool holdsSomething(MediaStream* s, MediaUse use, std::string* reason) {
  gint video = 0, audio = 0;
  // Counted after preroll. A Sound open of a silent movie fails; a Movie open of a sound-only file
  // succeeds with a size of 0 x 0.
  g_object_get(s->pipeline, "n-video", &video, "n-audio", &audio, nullptr);
  if (use == MediaUse::Sound ? audio > 0 : video + audio > 0) return true;
  *reason = use == MediaUse::Sound ? "it holds no sound" : "it holds neither pictures nor sound";
  return false;
}

void release(MediaStream* s) {
  // Going to NULL stops the streaming threads before the bus and pipeline are freed. The pointers
  // are then cleared, so a second release skips this block.
  if (s->pipeline) {
    gst_element_set_state(s->pipeline, GST_STATE_NULL);
    gst_object_unref(s->bus);
    gst_object_unref(s->pipeline);
    s->pipeline = nullptr;
    s->bus = nullptr;
  }
  std::lock_guard<std::mutex> g(s->lock);
  if (s->newest) gst_sample_unref(s->newest);
  s->newest = nullptr;
}

void destroy(MediaStream* s) {
  // Removed from gOpen first so that mediaShutdown never sees a deleted stream.
  gOpen.erase(std::remove(gOpen.begin(), gOpen.end(), s), gOpen.end());
  release(s);
  delete s;
}

// The stream has gone quiet: no more pictures, and no wake-ups.
void halt(MediaStream* s) {
  // The pipeline goes to READY rather than NULL, so it is kept; a later mediaPlay can take it back
  // to PLAYING.
  if (s->pipeline) gst_element_set_state(s->pipeline, GST_STATE_READY);
  s->playing = false;
}

// The sink and the decoder each report their own running count of the
// pictures they dropped as too late (the decoder skips decoding them).
void noteLateness(MediaStream* s, GstMessage* m) {
  // Only counts in buffers are kept, and the largest report per element wins: a sink reporting 3
  // and then 5 adds 5, not 8.
  GstFormat format;
  guint64 processed = 0, dropped = 0;
  gst_message_parse_qos_stats(m, &format, &processed, &dropped);
  if (format != GST_FORMAT_BUFFERS) return;
  int64_t& count = s->late[GST_MESSAGE_SRC(m)];
  count = std::max<int64_t>(count, int64_t(dropped));
}

// Hands one message to the listener.
void deliver(MediaStream* s, GstMessage* m) {
  // Runs on the main thread from mediaService.
  switch (GST_MESSAGE_TYPE(m)) {
    case GST_MESSAGE_APPLICATION:
      // Cleared before the listener runs, so a picture decoded during the callback posts a fresh
      // note.
      s->announced = false;
      if (s->listener) s->listener->pictureArrived();
      break;
    case GST_MESSAGE_EOS:
      s->playing = false;
      // atEnd makes mediaPosition report the duration and makes mediaPlay rewind before playing.
      s->atEnd = true;
      if (s->listener) s->listener->ended();
      break;
    case GST_MESSAGE_ERROR: {
      std::string text = errorText(m);
      // Stopped before the listener hears of the failure, as MediaEvents::failed promises.
      halt(s);
      if (s->listener) s->listener->failed(text);
      break;
    }
    case GST_MESSAGE_QOS: noteLateness(s, m); break;
    default: break;
  }
}

}  // namespace

MediaStream* mediaOpen(const std::string& pathOrUrl, MediaUse use, int32_t timeoutMs, std::string* reason) {
  if (!startLibrary(reason)) return nullptr;
  std::string uri = uriOf(pathOrUrl, reason);
  if (uri.empty()) return nullptr;
  auto* s = new MediaStream;
  // Registered before build, so destroy's removal from gOpen always finds it, even on failure.
  gOpen.push_back(s);
  if (!build(s, uri, use)) {
    *reason = "the media library lacks its playing parts";
    destroy(s);
    return nullptr;
  }
  if (!ready(s, timeoutMs, reason) || !holdsSomething(s, use, reason)) {
    destroy(s);
    return nullptr;
  }
  readSize(s);
  s->announced = false;  // readying swallowed the note of the first picture
  return s;
}

void mediaClose(MediaStream* s) {
  if (!s) return;
  // The listener is cleared at once so that no further callback reaches a closed stream, even when
  // destruction is deferred.
  s->listener = nullptr;
  if (s->inService) {
    s->closing = true;
    return;
  }
  destroy(s);
}

int32_t mediaWidth(const MediaStream* s) { return s->width; }
int32_t mediaHeight(const MediaStream* s) { return s->height; }
bool mediaHasPictures(const MediaStream* s) { return s->width > 0 && s->height > 0; }

int64_t mediaDuration(MediaStream* s) {
  gint64 d = -1;
  if (!s->pipeline || !gst_element_query_duration(s->pipeline, GST_FORMAT_TIME, &d)) return -1;
  // Nanoseconds to milliseconds, truncating: 90,500,400,000 ns gives 90500 ms.
  return d / GST_MSECOND;
}

int64_t mediaPosition(MediaStream* s) {
  gint64 p = 0;
  if (!s->pipeline) return 0;
  // After the end, the duration is reported rather than queried; an unknown duration (-1) is
  // clamped to 0.
  if (s->atEnd) return std::max<int64_t>(0, mediaDuration(s));
  if (!gst_element_query_position(s->pipeline, GST_FORMAT_TIME, &p)) return 0;
  return p / GST_MSECOND;
}

void mediaSeek(MediaStream* s, int64_t ms) {
  if (!s->pipeline) return;
  GstState state = GST_STATE_NULL;
  gst_element_get_state(s->pipeline, &state, nullptr, 0);
  // Seeking needs at least PAUSED, so a stream halted in READY is paused first.
  if (state < GST_STATE_PAUSED) gst_element_set_state(s->pipeline, GST_STATE_PAUSED);
  auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  // FLUSH discards queued data, and ACCURATE lands on the exact time rather than a nearby key
  // frame; a negative time seeks to 0.
  gst_element_seek_simple(s->pipeline, GST_FORMAT_TIME, flags, std::max<int64_t>(0, ms) * GST_MSECOND);
  // The new place is read back at once: wait (briefly) for its picture.
  gst_element_get_state(s->pipeline, nullptr, nullptr, kSeekWaitMs * GST_MSECOND);
  s->atEnd = false;
}

void mediaPlay(MediaStream* s) {
  if (!s->pipeline) return;
  // Playing again after the end starts from 0.
  if (s->atEnd) mediaSeek(s, 0);
  gst_element_set_state(s->pipeline, GST_STATE_PLAYING);
  s->playing = true;
}

void mediaPause(MediaStream* s) {
  if (!s->pipeline) return;
  gst_element_set_state(s->pipeline, GST_STATE_PAUSED);
  s->playing = false;
}

bool mediaPlaying(const MediaStream* s) { return s->playing; }

void mediaSetVolume(MediaStream* s, int32_t volume) {
  // Clamped and scaled to the 0.0 to 1.0 range: 150 gives 1.0, and 37 gives 0.37.
  if (s->pipeline) g_object_set(s->pipeline, "volume", std::clamp(volume, 0, 100) / 100.0, nullptr);
}

void mediaListen(MediaStream* s, MediaEvents* listener) { s->listener = listener; }
int mediaDescriptor(MediaStream* s) { return s->fd; }

void mediaService(MediaStream* s) {
  s->inService++;
  // Drains every queued message in one call, and stops early when a listener closed the stream
  // from inside a callback.
  while (s->bus && !s->closing) {
    GstMessage* m = gst_bus_pop(s->bus);
    if (!m) break;
    deliver(s, m);
    gst_message_unref(m);
  }
  // Only the outermost call destroys the stream; inner calls only unwind.
  if (--s->inService == 0 && s->closing) destroy(s);
}

bool mediaTakePicture(MediaStream* s, uint8_t* pixels, int32_t width, int32_t height) {
  GstSample* sample = nullptr;
  {
    // The sample is taken out under the lock and copied outside it, so the streaming thread can
    // keep newer pictures meanwhile.
    std::lock_guard<std::mutex> g(s->lock);
    sample = s->newest;
    s->newest = nullptr;
  }
  if (!sample) return false;
  GstVideoInfo info;
  GstVideoFrame frame;
  bool ok = gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
            gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ);
  if (ok) {
    s->width = GST_VIDEO_INFO_WIDTH(&info);
    s->height = GST_VIDEO_INFO_HEIGHT(&info);
    // width and height are updated even when the sizes differ, so the caller can read the new size
    // and make room before trying again.
    ok = s->width == width && s->height == height;
    auto* from = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    // Rows are copied one at a time because the frame's stride can exceed width * 4.
    for (int32_t y = 0; ok && y < height; y++)
      std::memcpy(pixels + size_t(y) * width * 4, from + size_t(y) * stride, size_t(width) * 4);
    gst_video_frame_unmap(&frame);
  }
  if (ok) {
    s->shown++;
    gst_sample_unref(sample);
    return true;
  }
  // A picture of another size waits for a caller that has made room for it.
  std::lock_guard<std::mutex> g(s->lock);
  // Put back only when no newer picture arrived meanwhile; otherwise this one is unreferenced, and
  // it is not counted in replaced.
  if (!s->newest) s->newest = sample;
  else gst_sample_unref(sample);
  return false;
}

MediaCounts mediaCounts(const MediaStream* s) {
  int64_t late = 0;
  for (const auto& [element, count] : s->late) late += count;
  // dropped is the pictures replaced unseen plus, for each element, the largest late count it
  // reported.
  return {s->shown, s->replaced.load() + late};
}

void mediaShutdown() {
  if (!gStarted || gShutDown) return;
  // Streams stay in gOpen and in memory with a null pipeline, so their calls return early and
  // mediaClose later only deletes them.
  for (MediaStream* s : gOpen) release(s);
  gShutDown = true;
  gst_deinit();
}

}  // namespace qx::platform

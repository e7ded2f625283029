// The movie benchmark's baseline: what `gst-launch-1.0 playbin uri=URI
// video-sink="ximagesink handle-events=false"` does (the sink takes no
// input events: Xvfb refuses the input mask it asks for), built for the same processor as the runtime
// (the system's gst-launch-1.0 is a program of the host's): the pipeline
// from the same description, played to its end. Prints the pictures the
// sink rendered and those dropped as too late (by the sink or the decoder)
// as "rendered N dropped M".
//
// usage: movie_playback_baseline URI
#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s URI\n", argv[0]);
    return 2;
  }
  gst_init(nullptr, nullptr);
  std::string description = std::string("playbin uri=") + argv[1] + " video-sink=\"ximagesink handle-events=false\"";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  if (!pipeline) {
    std::fprintf(stderr, "baseline: %s\n", error ? error->message : "no pipeline");
    return 1;
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  // The pictures dropped as too late, as the runtime counts them: each
  // element's (the sink's, the decoder's) last running count, added up.
  std::map<GstObject*, guint64> late;
  auto mask = static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_QOS);
  GstMessage* m = nullptr;
  while ((m = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE, mask)) && GST_MESSAGE_TYPE(m) == GST_MESSAGE_QOS) {
    GstFormat format;
    guint64 processed = 0, dropped = 0;
    gst_message_parse_qos_stats(m, &format, &processed, &dropped);
    if (format == GST_FORMAT_BUFFERS) late[GST_MESSAGE_SRC(m)] = std::max(late[GST_MESSAGE_SRC(m)], dropped);
    gst_message_unref(m);
  }
  int status = GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS ? 0 : 1;
  GstElement* sink = nullptr;
  g_object_get(pipeline, "video-sink", &sink, nullptr);
  GstStructure* stats = nullptr;
  if (sink) g_object_get(sink, "stats", &stats, nullptr);
  guint64 rendered = 0, dropped = 0;
  if (stats) {
    gst_structure_get_uint64(stats, "rendered", &rendered);
    gst_structure_free(stats);
  }
  for (const auto& [element, count] : late) dropped += count;
  std::printf("rendered %llu dropped %llu\n", static_cast<unsigned long long>(rendered),
              static_cast<unsigned long long>(dropped));
  gst_message_unref(m);
  if (sink) gst_object_unref(sink);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return status;
}

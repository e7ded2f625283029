// The movie benchmark's baseline: what `gst-launch-1.0 playbin uri=URI
// video-sink=ximagesink` does, built for the same processor as the runtime
// (the system's gst-launch-1.0 is a program of the host's): the pipeline
// from the same description, played to its end. Prints the pictures the
// sink rendered and dropped as "rendered N dropped M".
//
// usage: movie_playback_baseline URI
#include <gst/gst.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s URI\n", argv[0]);
    return 2;
  }
  gst_init(nullptr, nullptr);
  std::string description = std::string("playbin uri=") + argv[1] + " video-sink=ximagesink";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  if (!pipeline) {
    std::fprintf(stderr, "baseline: %s\n", error ? error->message : "no pipeline");
    return 1;
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  auto mask = static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
  GstMessage* m = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE, mask);
  int status = GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS ? 0 : 1;
  GstElement* sink = nullptr;
  g_object_get(pipeline, "video-sink", &sink, nullptr);
  GstStructure* stats = nullptr;
  if (sink) g_object_get(sink, "stats", &stats, nullptr);
  guint64 rendered = 0, dropped = 0;
  if (stats) {
    gst_structure_get_uint64(stats, "rendered", &rendered);
    gst_structure_get_uint64(stats, "dropped", &dropped);
    gst_structure_free(stats);
  }
  std::printf("rendered %llu dropped %llu\n", static_cast<unsigned long long>(rendered),
              static_cast<unsigned long long>(dropped));
  gst_message_unref(m);
  if (sink) gst_object_unref(sink);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return status;
}

// MoviePlayer: shows its Movie in its rectangle, scaled to fit with its
// aspect kept (black bars fill the rest), and, when Controller is on, a
// controller bar along its bottom: a play/pause button, a position slider
// and the time played. Play and Stop (which pauses where it is; Play after
// the end starts again from the beginning), AutoPlay (plays as soon as a
// movie is set), Looping and Volume (0 to 100). Ended is raised once each
// time the movie plays to its end without Looping; like every event of the
// player it is raised from the event loop, after the media library's
// thread has left its note on the stream's descriptor.
//
// The player's state (its stream, the newest picture) lives in a Player
// object of its own, so a player plays and ends also without a window on
// the screen; the pane only draws it and takes the clicks.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/exceptions.h"
#include "core/runtime_classes.h"
#include "platform/media_stream.h"
#include "platform/native_draw.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/event_boundary.h"
#include "ui/idle_work.h"
#include "ui/movie_class.h"
#include "ui/pane.h"

namespace qx::ui::movie_player {
namespace {

class Player;

#pragma pack(push, 1)
struct Fields {
  ControlFields common;
  QxObject* movie;  // one count held
  uint8_t controller, autoPlay, looping, unused95;
  int32_t volume;
  Player* player;
  int32_t reserved;
};
#pragma pack(pop)
static_assert(offsetof(Fields, movie) == 88);
static_assert(offsetof(Fields, controller) == 92);
static_assert(offsetof(Fields, volume) == 96);
static_assert(sizeof(Fields) == 108, "the MoviePlayer class's instance size");

constexpr int32_t kBarHeight = 24;
constexpr int32_t kButtonWidth = 28;
constexpr int32_t kTimeWidth = 84;

QxEventRow gEvents[] = {{0, "Ended", "", "", 0, nullptr}};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

struct Box {
  int32_t x, y, w, h;
  bool contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The parts of the control's rectangle: pictures above, the bar below.
Box whole(QxObject* o) {
  const Rect16& b = controlFields(o)->bounds;
  return {b.left, b.top, b.width(), b.height()};
}
int32_t barHeight(QxObject* o) { return F(o)->controller ? std::min<int32_t>(kBarHeight, whole(o).h) : 0; }
Box pictureArea(QxObject* o) {
  Box a = whole(o);
  a.h -= barHeight(o);
  return a;
}
Box barArea(QxObject* o) {
  Box a = whole(o);
  return {a.x, a.y + a.h - barHeight(o), a.w, barHeight(o)};
}
Box buttonArea(QxObject* o) {
  Box b = barArea(o);
  return {b.x, b.y, kButtonWidth, b.h};
}
Box sliderArea(QxObject* o) {
  Box b = barArea(o);
  return {b.x + kButtonWidth + 4, b.y, std::max(0, b.w - kButtonWidth - kTimeWidth - 8), b.h};
}

// The movie's picture fitted into the area, its aspect kept.
Box fitted(const Box& area, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0 || area.w <= 0 || area.h <= 0) return {area.x, area.y, 0, 0};
  int32_t fw = area.w, fh = int32_t(int64_t(area.w) * h / w);
  if (fh > area.h) fh = area.h, fw = int32_t(int64_t(area.h) * w / h);
  return {area.x + (area.w - fw) / 2, area.y + (area.h - fh) / 2, fw, fh};
}

void repaint(QxObject* o, const Box& b) {
  if (Pane* p = controlFields(o)->pane) p->invalidate(Rect16{int16_t(b.y), int16_t(b.x), int16_t(b.y + b.h), int16_t(b.x + b.w)});
}

// What the player plays, and the newest picture it was given.
class Player final : public platform::MediaEvents {
 public:
  explicit Player(QxObject* control) : control_(control) {}
  ~Player() { detach(); }

  void attach(platform::MediaStream* s) {
    if (s == stream_) return;
    detach();
    stream_ = s;
    if (!s) return;
    // A movie shows in one player at a time: the one that had it lets go.
    if (auto it = owners().find(s); it != owners().end()) {
      Player* previous = it->second;
      previous->detach();
      repaint(previous->control_, whole(previous->control_));
    }
    owners()[s] = this;
    platform::mediaListen(s, this);
    watchDescriptor(platform::mediaDescriptor(s), service, this);
    platform::mediaSetVolume(s, F(control_)->volume);
    pictureArrived();
  }
  void detach() {
    if (!stream_) return;
    platform::mediaPause(stream_);
    unwatchDescriptor(platform::mediaDescriptor(stream_));
    platform::mediaListen(stream_, nullptr);
    owners().erase(stream_);
    stream_ = nullptr;
    width_ = height_ = 0;
  }
  platform::MediaStream* stream() const { return stream_; }
  // The newest picture taken (width x height pixels of 4 bytes), or none.
  const uint8_t* picture() const { return width_ > 0 ? picture_.data() : nullptr; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  void pictureArrived() override {
    if (!stream_ || !takePicture()) return;
    repaint(control_, pictureArea(control_));
  }
  void ended() override {
    if (F(control_)->looping) {
      platform::mediaPlay(stream_);
      return;
    }
    repaint(control_, barArea(control_));
    QxObject* c = control_;
    atBoundary(c, [c] { qx::events::raise(c, gEvents[0].declaration, 0); });
  }
  void failed(const std::string& reason) override {
    std::fprintf(stderr, "QX: the movie stopped: %s.\n", reason.c_str());
    repaint(control_, barArea(control_));
  }

 private:
  // The player each stream shows in.
  static std::map<platform::MediaStream*, Player*>& owners() {
    static std::map<platform::MediaStream*, Player*> all;
    return all;
  }
  static void service(void* p) {
    auto* player = static_cast<Player*>(p);
    if (player->stream_) platform::mediaService(player->stream_);
  }
  bool takePicture() {
    for (int attempt = 0; attempt < 2; attempt++) {
      int32_t w = platform::mediaWidth(stream_), h = platform::mediaHeight(stream_);
      if (w <= 0 || h <= 0) return false;
      picture_.resize(size_t(w) * h * 4);
      if (platform::mediaTakePicture(stream_, picture_.data(), w, h)) {
        width_ = w, height_ = h;
        return true;
      }
      // A picture of a new size: the next attempt makes room for it.
      if (platform::mediaWidth(stream_) == w && platform::mediaHeight(stream_) == h) return false;
    }
    return false;
  }

  QxObject* control_;  // holds no count: the control owns the player
  platform::MediaStream* stream_ = nullptr;
  std::vector<uint8_t> picture_;
  int32_t width_ = 0, height_ = 0;
};

Player* playerOf(QxObject* o) {
  if (!F(o)->player) F(o)->player = new Player(o);
  return F(o)->player;
}

platform::MediaStream* streamOf(QxObject* o) { return F(o)->player ? F(o)->player->stream() : nullptr; }

// Tells the movie the size it shows at in this player.
void passShownSize(QxObject* o) {
  platform::MediaStream* s = streamOf(o);
  if (!F(o)->movie || !s) return;
  Box f = fitted(pictureArea(o), platform::mediaWidth(s), platform::mediaHeight(s));
  movie::setShownSize(F(o)->movie, f.w, f.h);
}

std::string clock(int64_t ms) {
  if (ms < 0) ms = 0;
  int64_t s = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
  return text;
}

void drawButton(const Box& b, bool playing) {
  platform::drawSetColor(0x202020);
  int32_t cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = std::max(3, b.h / 2 - 6);
  if (playing) {
    platform::drawFillRect(cx - r, cy - r, r * 2 / 3 + 1, 2 * r);
    platform::drawFillRect(cx + r / 3, cy - r, r * 2 / 3 + 1, 2 * r);
  } else {
    int32_t xy[] = {cx - r + 1, cy - r, cx + r, cy, cx - r + 1, cy + r};
    platform::drawFillPolygon(xy, 3);
  }
}

void drawSlider(const Box& b, int64_t position, int64_t duration) {
  int32_t cy = b.y + b.h / 2;
  platform::drawSetColor(0x808080);
  platform::drawFillRect(b.x, cy - 2, b.w, 4);
  if (duration <= 0 || b.w <= 0) return;
  int32_t knob = b.x + int32_t(int64_t(b.w - 1) * std::min(position, duration) / duration);
  platform::drawSetColor(0x3060C0);
  platform::drawFillRect(b.x, cy - 2, knob - b.x, 4);
  platform::drawSetColor(0x202020);
  platform::drawFillRect(knob - 3, cy - 7, 7, 14);
}

void drawBar(QxObject* o) {
  Box bar = barArea(o);
  platform::drawSetColor(0xD8D8D8);
  platform::drawFillRect(bar.x, bar.y, bar.w, bar.h);
  platform::MediaStream* s = streamOf(o);
  drawButton(buttonArea(o), s && platform::mediaPlaying(s));
  int64_t position = s ? platform::mediaPosition(s) : 0, duration = s ? platform::mediaDuration(s) : 0;
  drawSlider(sliderArea(o), position, duration);
  std::string text = clock(position) + " / " + clock(duration);
  platform::drawSetFont({"", 11, false, false, false});
  platform::FontMetrics m = platform::drawFontMetrics();
  platform::drawSetColor(0x000000);
  platform::drawText(text.data(), int32_t(text.size()), bar.x + bar.w - kTimeWidth,
                     bar.y + (bar.h + m.ascent - m.descent) / 2, 0, false);
}

// The picture, and black around it (only there: a picture is drawn many
// times a second).
void drawPicture(QxObject* o) {
  Box area = pictureArea(o);
  Player* p = F(o)->player;
  Box f = p && p->picture() ? fitted(area, p->width(), p->height()) : Box{area.x, area.y, 0, 0};
  platform::drawSetColor(0x000000);
  if (f.w <= 0 || f.h <= 0) {
    platform::drawFillRect(area.x, area.y, area.w, area.h);
    return;
  }
  platform::drawFillRect(area.x, area.y, area.w, f.y - area.y);
  platform::drawFillRect(area.x, f.y + f.h, area.w, area.y + area.h - f.y - f.h);
  platform::drawFillRect(area.x, f.y, f.x - area.x, f.h);
  platform::drawFillRect(f.x + f.w, f.y, area.x + area.w - f.x - f.w, f.h);
  platform::drawPixels(p->picture(), p->width(), p->height(), f.x, f.y, f.w, f.h);
}

void seekTo(QxObject* o, int32_t x) {
  platform::MediaStream* s = streamOf(o);
  Box sl = sliderArea(o);
  int64_t duration = s ? platform::mediaDuration(s) : -1;
  if (duration <= 0 || sl.w <= 0) return;
  int64_t at = int64_t(std::clamp(x - sl.x, 0, sl.w)) * duration / sl.w;
  platform::mediaSeek(s, at);
  repaint(o, barArea(o));
}

void play(QxObject* o);
void stop(QxObject* o);

class MoviePane : public Pane {
  void onDraw(int32_t, int32_t, int32_t, int32_t) override {
    drawPicture(control());
    if (barHeight(control()) > 0) drawBar(control());
  }
  bool onMouseDown(int32_t x, int32_t y, int32_t, int32_t) override {
    QxObject* o = control();
    if (!barHeight(o) || !barArea(o).contains(x, y)) return false;
    if (buttonArea(o).contains(x, y)) {
      platform::MediaStream* s = streamOf(o);
      if (s && platform::mediaPlaying(s)) stop(o);
      else play(o);
      return false;
    }
    seekTo(o, x);
    return true;
  }
  void onMouseDrag(int32_t x, int32_t) override { seekTo(control(), x); }
  // While playing, the time and the slider move on.
  void onIdle() override {
    QxObject* o = control();
    platform::MediaStream* s = streamOf(o);
    if (!barHeight(o) || !s || !platform::mediaPlaying(s)) return;
    int64_t now = s ? platform::mediaPosition(s) / 250 : -1;
    if (now != shownQuarter_) repaint(o, barArea(o));
    shownQuarter_ = now;
  }
  void mirroredChanged() override {
    passShownSize(control());
    invalidate(bounds());
  }
  void created() override { setWantsIdle(true); }
  int64_t shownQuarter_ = -1;
};

const PaneClass kPaneClass = {platform::WidgetKind::SelfDrawn, nullptr, nullptr, nullptr, false};

int32_t createPane(QxObject* o) {
  Pane::make<MoviePane>(o, &kPaneClass);
  return 0;
}

void play(QxObject* o) {
  if (platform::MediaStream* s = streamOf(o)) platform::mediaPlay(s);
  repaint(o, barArea(o));
}

void stop(QxObject* o) {
  if (platform::MediaStream* s = streamOf(o)) platform::mediaPause(s);
  repaint(o, barArea(o));
}

void constructPlayer(QxObject* o, QxClass*) {
  F(o)->controller = 1;
  F(o)->volume = 100;
}

void destroyPlayer(QxObject* o, QxClass*) {
  delete F(o)->player;
  F(o)->player = nullptr;
  if (F(o)->movie) movie::setShownSize(F(o)->movie, 0, 0);
  qx::objects::release(F(o)->movie);
  F(o)->movie = nullptr;
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace
}  // namespace qx::ui::movie_player

using namespace qx::ui::movie_player;

extern "C" {

void RuntimeMediaPlay(QxObject* o) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  play(o);
}

void RuntimeMediaStop(QxObject* o) {
  if (!o) qx::exceptions::raiseNew("NilObjectException");
  stop(o);
}

QxObject* mediaMovieGetter(QxObject* o, int32_t) {
  qx::objects::retain(F(o)->movie);
  return F(o)->movie;
}

// A new movie replaces the old one, which stops where it is.
void mediaMovieSetter(QxObject* o, int32_t, QxObject* movie) {
  if (movie && !qx::ui::movie::isMovie(movie)) qx::exceptions::raiseNew("IllegalCastException");
  if (movie == F(o)->movie) return;
  qx::objects::retain(movie);
  QxObject* old = F(o)->movie;
  F(o)->movie = movie;
  // The player lets go of the old stream before the old movie may go.
  playerOf(o)->attach(movie ? qx::ui::movie::stream(movie) : nullptr);
  if (old) qx::ui::movie::setShownSize(old, 0, 0);
  qx::objects::release(old);
  passShownSize(o);
  repaint(o, whole(o));
  if (movie && F(o)->autoPlay) play(o);
}

int32_t mediaControllerWidthGetter(QxObject* o, int32_t) { return barHeight(o) ? whole(o).w : 0; }
int32_t mediaControllerHeightGetter(QxObject* o, int32_t) { return barHeight(o); }

int32_t mediaVolumeGetter(QxObject* o, int32_t) { return F(o)->volume; }
void mediaVolumeSetter(QxObject* o, int32_t, int32_t volume) {
  F(o)->volume = std::clamp(volume, 0, 100);
  if (qx::platform::MediaStream* s = streamOf(o)) qx::platform::mediaSetVolume(s, F(o)->volume);
}

// Pictures of the current movie shown, and dropped (replaced by a newer one
// before the loop got to them, or too late for the library to deliver).
int32_t mediaFramesShownGetter(QxObject* o, int32_t) {
  qx::platform::MediaStream* s = streamOf(o);
  return s ? static_cast<int32_t>(qx::platform::mediaCounts(s).shown) : 0;
}
int32_t mediaFramesDroppedGetter(QxObject* o, int32_t) {
  qx::platform::MediaStream* s = streamOf(o);
  return s ? static_cast<int32_t>(qx::platform::mediaCounts(s).dropped) : 0;
}

// The player has no bound parts: every name gives nil.
QxObject* mediaGetBoundPart(QxObject*, QxString*) { return nullptr; }

}  // extern "C"

namespace qx::ui::movie_player {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Movie", "Movie", ACC(mediaMovieGetter), ACC(mediaMovieSetter), 0},
    {0, "Controller", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), offsetof(Fields, controller)},
    {0, "AutoPlay", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), offsetof(Fields, autoPlay)},
    {0, "Looping", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), offsetof(Fields, looping)},
    {0, "Volume", "Integer", ACC(mediaVolumeGetter), ACC(mediaVolumeSetter), 0},
    {0, "ControllerWidth", "Integer", ACC(mediaControllerWidthGetter), nullptr, 0},
    {0, "ControllerHeight", "Integer", ACC(mediaControllerHeightGetter), nullptr, 0},
    {0, "FramesShown", "Integer", ACC(mediaFramesShownGetter), nullptr, 0},
    {0, "FramesDropped", "Integer", ACC(mediaFramesDroppedGetter), nullptr, 0},
};
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("Play", ACC(RuntimeMediaPlay)),
    qx::classes::methodRow("Stop", ACC(RuntimeMediaStop)),
    qx::classes::methodRow("getBoundPart", ACC(mediaGetBoundPart)),
};
#undef ACC
}  // namespace
}  // namespace qx::ui::movie_player

extern const QxClassBehaviour qxClass_MoviePlayer = {
    qx::ui::movie_player::constructPlayer, qx::ui::movie_player::destroyPlayer,
    QX_ROWS(qx::ui::movie_player::kProperties), QX_ROWS(qx::ui::movie_player::kMethods),
    QX_ROWS(qx::ui::movie_player::gEvents), QX_ROWS(qx::ui::movie_player::kHandlers),
};

#include "platform/xpm_video_plane.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/blocks_internal.h"
#include "platform/psl_film.h"
#include "platform/recording_internal.h"
#include "platform/sim_clock.h"
#include "platform/video_card_font.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_settings_state.h"

namespace {

// The plane's own coordinates: those of the on-screen display.
constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 540;
// The moving element steps ten times a second and sweeps its track to and
// fro in `kSteps` steps a way.
constexpr std::uint64_t kStepMs = 100;
constexpr int kPlaneSteps = 40;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kBand = 0xFF101010u;
constexpr std::uint32_t kTrack = 0xFF404040u;
constexpr std::uint32_t kElement = 0xFFF0F0F0u;
constexpr std::uint32_t kText = 0xFFE8E8E8u;
constexpr std::uint32_t kNoSignalBackground = 0xFF1A2030u;
// Colour bars at 75 %: white, yellow, cyan, green, magenta, red, blue.
constexpr std::uint32_t kBars[] = {0xFFC0C0C0u, 0xFFC0C000u, 0xFF00C0C0u, 0xFF00C000u,
                                   0xFFC000C0u, 0xFFC00000u, 0xFF0000C0u};

constexpr int kMediaPlayerSourceType = 7;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
};

// What one video window shows.
struct PlanePicture {
  enum class Kind { kBlank, kCard, kNoSignal } kind = Kind::kBlank;
  std::string title;     // channel number or input name
  std::string subtitle;  // channel name
};

struct Scene {
  bool on = false;
  PlanePicture main;
  int view_mode = 1;
  int preset = 0;
  Rect main_area{0, 0, kScreenWidth, kScreenHeight};
  bool sub_shown = false;
  PlanePicture sub;
  Rect sub_area;
  std::uint64_t time_ms = 0;
  bool frozen = false;
  // How a 3D-capable set shows the main picture: the 3D mode while its
  // output is 3D, else 0.
  int threed_mode = 0;
};

struct Plane {
  std::mutex listener_mutex;
  XPMSIM_VideoPlaneListener listener = nullptr;
  void* context = nullptr;
  // Guarded by lineup::Lock(): when the picture froze.
  bool frozen = false;
  std::uint64_t frozen_at_ms = 0;
};

Plane& plane() {
  static Plane instance;
  return instance;
}

std::uint64_t now_ms() { return platform::clock::now_us() / 1000u; }

std::string channel_number(const lineup::Channel& channel) {
  char text[32];
  if (channel.digital)
    std::snprintf(text, sizeof text, "%d-%d", channel.major, channel.minor);
  else
    std::snprintf(text, sizeof text, "%d", channel.major);
  return text;
}

PlanePicture window_picture(lineup::Model& model, int window) {
  PlanePicture picture;
  const lineup::Source* source = model.FindSource(model.windows[window].source);
  // The streaming applications' sources are theirs to draw.
  if (!source) return picture;
  // A picture a parental lock refuses stays black until the locks lift.
  if (lineup::BlockReason(window) != 0) return picture;
  if (model.IsTuner(window)) {
    // A running scan sweeps the tuner: nothing to show.
    if (model.scan.state == 1 || model.scan.state == 2) return picture;
    const XPM_VirtualChannel tuned = model.windows[window].channel;
    const lineup::Channel* channel = model.Current().Find(tuned.major, tuned.minor);
    if (!channel) {
      picture.kind = PlanePicture::Kind::kNoSignal;
      picture.title = source->name;
      return picture;
    }
    picture.kind = channel->signal > 0 ? PlanePicture::Kind::kCard : PlanePicture::Kind::kNoSignal;
    picture.title = channel_number(*channel);
    picture.subtitle = channel->name;
    return picture;
  }
  picture.kind = source->connected ? PlanePicture::Kind::kCard : PlanePicture::Kind::kNoSignal;
  picture.title = source->name;
  // The media input shows the recording that plays, with its time code.
  if (source->type == kMediaPlayerSourceType && recording::PlaybackCard(&picture.title, &picture.subtitle))
    picture.kind = PlanePicture::Kind::kCard;
  return picture;
}

// The sub window sits in a corner (0 top left, 1 top right, 2 bottom left,
// 3 bottom right), small, medium or large.
Rect sub_window_area(int size, int position) {
  static constexpr int kWidths[] = {192, 240, 320};
  constexpr int kMargin = 24;
  Rect area;
  area.width = kWidths[std::clamp(size, 0, 2)];
  area.height = area.width * 9 / 16;
  area.x = (position & 1) ? kScreenWidth - kMargin - area.width : kMargin;
  area.y = (position & 2) ? kScreenHeight - kMargin - area.height : kMargin;
  return area;
}

// With lineup::Lock() held.
void note_freeze() {
  Plane& p = plane();
  if (!settings::State().frozen) {
    p.frozen = false;
  } else if (!p.frozen) {
    p.frozen = true;
    p.frozen_at_ms = now_ms();
  }
}

Scene take_scene() {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  Scene scene;
  scene.on = settings::State().power_on != 0;
  note_freeze();
  Plane& p = plane();
  scene.frozen = p.frozen;
  scene.time_ms = p.frozen ? p.frozen_at_ms : now_ms();
  if (!scene.on) return scene;
  lineup::Model& model = lineup::State();
  scene.main = window_picture(model, 0);
  scene.view_mode = settings::State().picture[0].view_mode;
  scene.preset = settings::State().picture[0].preset;
  int32_t mode = 1, output = 0;
  platform::threed_view(&mode, &output);
  scene.threed_mode = output ? mode : 0;
  if (model.display[0] == 0)
    scene.main_area = {model.display[1], model.display[2], model.display[3], model.display[4]};
  if (model.dual_mode != 0) {
    scene.sub_shown = true;
    scene.sub = window_picture(model, 1);
    scene.sub_area = sub_window_area(model.pip_size, model.pip_position);
  }
  return scene;
}

// Pixels of the caller, drawn in clipped rectangles.
struct Canvas {
  std::uint32_t* pixels;
  int width, height, stride;

  void fill(Rect area, std::uint32_t colour, Rect clip) const {
    int x1 = std::max({area.x, clip.x, 0});
    int y1 = std::max({area.y, clip.y, 0});
    int x2 = std::min({area.right(), clip.right(), width});
    int y2 = std::min({area.bottom(), clip.bottom(), height});
    for (int y = y1; y < y2; ++y) std::fill(pixels + static_cast<std::ptrdiff_t>(y) * stride + x1,
                                            pixels + static_cast<std::ptrdiff_t>(y) * stride + x2, colour);
  }

  // Text centred on `centre_x`, its top at `top`, as large as fits `clip`'s
  // width up to `scale`.
  void text(const std::string& text, int centre_x, int top, int scale, Rect clip) const {
    while (scale > 1 && platform::card_font::text_width(text, scale) > clip.width * 9 / 10) --scale;
    int x = centre_x - platform::card_font::text_width(text, scale) / 2;
    for (char character : text) {
      for (int row = 0; row < platform::card_font::kGlyphHeight; ++row) {
        std::uint8_t bits = platform::card_font::glyph_row(character, row);
        for (int column = 0; column < platform::card_font::kGlyphWidth; ++column)
          if (bits & (0x10u >> column))
            fill({x + column * scale, top + row * scale, scale, scale}, kText, clip);
      }
      x += platform::card_font::kAdvance * scale;
    }
  }
};

// An area of the plane's coordinates in the caller's pixels.
Rect scaled(Rect area, int width, int height) {
  Rect out;
  out.x = area.x * width / kScreenWidth;
  out.y = area.y * height / kScreenHeight;
  out.width = area.right() * width / kScreenWidth - out.x;
  out.height = area.bottom() * height / kScreenHeight - out.y;
  return out;
}

// Text size of a card `height` pixels high: 6-pixel blocks on a full screen.
int text_scale(int height, int full_screen_scale) {
  return std::max(1, (height * full_screen_scale + kScreenHeight / 2) / kScreenHeight);
}

Rect moving_track(Rect card) {
  Rect track;
  track.height = std::max(2, card.height * 3 / 100);
  track.x = card.x + card.width / 10;
  track.width = card.width * 8 / 10;
  track.y = card.bottom() - card.height * 6 / 100 - track.height / 2;
  return track;
}

// The step of the to-and-fro sweep at `time_ms`: 0 .. kSteps - 1.
int moving_step(std::uint64_t time_ms) {
  int phase = static_cast<int>((time_ms / kStepMs) % (2 * (kPlaneSteps - 1)));
  return phase < kPlaneSteps ? phase : 2 * (kPlaneSteps - 1) - phase;
}

// `clip`: the part of the card that shows (a zoomed card is larger than its window).
void draw_card(const Canvas& canvas, Rect area, const PlanePicture& picture, std::uint64_t time_ms, Rect clip) {
  Rect bars = area;
  bars.height = area.height * 2 / 3;
  for (int i = 0; i < 7; ++i) {
    int x1 = area.x + area.width * i / 7;
    int x2 = area.x + area.width * (i + 1) / 7;
    canvas.fill({x1, bars.y, x2 - x1, bars.height}, kBars[i], clip);
  }
  Rect band{area.x, bars.bottom(), area.width, area.bottom() - bars.bottom()};
  canvas.fill(band, kBand, clip);
  int centre = area.x + area.width / 2;
  int title_scale = text_scale(area.height, 6);
  int subtitle_scale = text_scale(area.height, 4);
  int title_top = band.y + area.height * 4 / 100;
  canvas.text(picture.title, centre, title_top, title_scale, clip);
  canvas.text(picture.subtitle, centre,
              title_top + platform::card_font::kGlyphHeight * title_scale + area.height * 2 / 100, subtitle_scale,
              clip);
  Rect track = moving_track(area);
  canvas.fill(track, kTrack, clip);
  int travel = track.width - track.height;
  Rect element{track.x + travel * moving_step(time_ms) / (kPlaneSteps - 1), track.y, track.height, track.height};
  canvas.fill(element, kElement, clip);
}

void draw_no_signal(const Canvas& canvas, Rect area, const PlanePicture& picture) {
  canvas.fill(area, kNoSignalBackground, area);
  int centre = area.x + area.width / 2;
  int title_scale = text_scale(area.height, 6);
  int label_scale = text_scale(area.height, 4);
  int top = area.y + area.height * 2 / 5;
  canvas.text("NO SIGNAL", centre, top, title_scale, area);
  canvas.text(picture.title, centre, top + platform::card_font::kGlyphHeight * title_scale + area.height * 3 / 100,
              label_scale, area);
}

// Where the main window's card lies on a `window` area for a view mode:
// the simulated source is a 4:3 picture, shown pillar-boxed (Normal, 4:3),
// stretched (Full Screen, Panoramic), zoomed past the screen's top and
// bottom (Zoom 1, Zoom 2) or pixel for pixel (Direct).
Rect framed_card(Rect window, int view_mode) {
  auto part = [&](int x, int y, int width, int height) {
    return Rect{window.x + window.width * x / kScreenWidth, window.y + window.height * y / kScreenHeight,
                window.width * width / kScreenWidth, window.height * height / kScreenHeight};
  };
  switch (view_mode) {
    case 0:
    case 6: return part(120, 0, 720, 540);
    case 3: return part(0, -90, 960, 720);
    case 4: return part(-60, -135, 1080, 810);
    case 5: return part(120, 30, 720, 480);
    default: return window;
  }
}

Rect intersection(Rect a, Rect b) {
  int x1 = std::max(a.x, b.x);
  int y1 = std::max(a.y, b.y);
  int x2 = std::min(a.right(), b.right());
  int y2 = std::min(a.bottom(), b.bottom());
  return {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

// The picture size at the top left of the card's band and the picture
// mode at its top right, on the part of the card the window shows.
void draw_labels(const Canvas& canvas, Rect card, Rect shown, int view_mode, int preset) {
  // As large on a zoomed card as on any other: the window's size sets it.
  int scale = text_scale(shown.height, 3);
  int band_top = std::max(card.y + card.height * 2 / 3, shown.y);
  int margin = std::max(2, shown.width / 80);
  int top = band_top + margin;
  std::string size = XPMSIM_ViewModeName(view_mode);
  std::string mode = XPMSIM_PictureModeName(preset);
  int size_width = platform::card_font::text_width(size, scale);
  int mode_width = platform::card_font::text_width(mode, scale);
  canvas.text(size, shown.x + margin + size_width / 2, top, scale, shown);
  canvas.text(mode, shown.right() - margin - mode_width + mode_width / 2, top, scale, shown);
}

// The label of a 3D picture, null for a 2D one.
const char* threed_label(int mode) {
  switch (mode) {
    case 0: return nullptr;
    case 1: return "3D FROM 2D";
    case 2: return "3D SIDE BY SIDE";
    case 3: return "3D TOP AND BOTTOM";
    case 5:
    case 6: return "3D FRAME PACKING";
    default: return "3D";
  }
}

// A picture sent for 3D holds one card for each eye: side by side, or one
// above the other; a 2D picture made 3D keeps its single card.
void draw_threed_card(const Canvas& canvas, Rect card, Rect shown, const PlanePicture& picture, int mode,
                      std::uint64_t time_ms) {
  Rect halves[2] = {card, card};
  if (mode == 2) {
    halves[0].width = card.width / 2;
    halves[1].x = card.x + halves[0].width;
    halves[1].width = card.width - halves[0].width;
  } else if (mode == 1) {
    draw_card(canvas, card, picture, time_ms, shown);
    return;
  } else {
    halves[0].height = card.height / 2;
    halves[1].y = card.y + halves[0].height;
    halves[1].height = card.height - halves[0].height;
  }
  for (const Rect& half : halves) draw_card(canvas, half, picture, time_ms, intersection(half, shown));
}

void draw_threed_label(const Canvas& canvas, Rect shown, int mode) {
  const char* label = threed_label(mode);
  if (!label) return;
  int scale = text_scale(shown.height, 4);
  int margin = std::max(2, shown.height / 40);
  int width = platform::card_font::text_width(label, scale) + 2 * margin;
  int height = platform::card_font::kGlyphHeight * scale + 2 * margin;
  Rect box{shown.x + (shown.width - width) / 2, shown.y + margin, width, height};
  canvas.fill(box, kBand, shown);
  canvas.text(label, box.x + box.width / 2, box.y + margin, scale, shown);
}

// Draws one window's picture; true when it moves by itself.
bool draw_picture(const Canvas& canvas, Rect area, const PlanePicture& picture, std::uint64_t time_ms) {
  switch (picture.kind) {
    case PlanePicture::Kind::kCard:
      draw_card(canvas, area, picture, time_ms, area);
      return true;
    case PlanePicture::Kind::kNoSignal:
      draw_no_signal(canvas, area, picture);
      return false;
    case PlanePicture::Kind::kBlank:
      canvas.fill(area, kBlack, area);
      return false;
  }
  return false;
}

}  // namespace

namespace platform {

void video_plane_changed() {
  {
    // The freeze starts now, not when someone next looks.
    std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
    note_freeze();
  }
  Plane& p = plane();
  std::lock_guard<std::mutex> lock(p.listener_mutex);
  if (p.listener) p.listener(p.context);
}

}  // namespace platform

extern "C" {

const char* XPMSIM_PictureModeName(int preset) {
  static constexpr const char* kNames[] = {"STANDARD", "MOVIE 1", "GAME", "CUSTOM", "SPORTS",
                                           "STORE",    "MOVIE 2", "PC",   "AUTO"};
  return preset >= 0 && preset < static_cast<int>(std::size(kNames)) ? kNames[preset] : "?";
}

const char* XPMSIM_ViewModeName(int mode) {
  static constexpr const char* kNames[] = {"NORMAL", "FULL SCREEN", "PANORAMIC", "ZOOM 1", "ZOOM 2", "DIRECT", "4:3"};
  return mode >= 0 && mode < static_cast<int>(std::size(kNames)) ? kNames[mode] : "?";
}

int32_t XPMSIM_DrawVideoPlane(uint32_t* pixels, int32_t width, int32_t height, int32_t stride) {
  if (!pixels || width <= 0 || height <= 0 || stride < width) return -2;
  Scene scene = take_scene();
  Canvas canvas{pixels, width, height, stride};
  Rect screen{0, 0, width, height};
  canvas.fill(screen, kBlack, screen);
  if (!scene.on) return -1;
  Rect main_window = scaled(scene.main_area, width, height);
  bool moving = false;
  // A film of the media player holds the main window while its playlist is set.
  const int film_area[4] = {main_window.x, main_window.y, main_window.width, main_window.height};
  std::int32_t film_next = -1;
  const platform::psl::FilmShow film =
      platform::psl::draw_film(platform::clock::now_us(), pixels, stride, film_area, &film_next);
  if (film != platform::psl::FilmShow::kNothing) {
    // The film's own pace: the card's step is not waited for.
    if (scene.sub_shown) draw_picture(canvas, scaled(scene.sub_area, width, height), scene.sub, scene.time_ms);
    if (film_next < 0 || scene.frozen) return -1;
    return film_next;
  }
  if (scene.main.kind == PlanePicture::Kind::kCard) {
    Rect card = framed_card(main_window, scene.view_mode);
    Rect shown = intersection(card, main_window);
    canvas.fill(main_window, kBlack, main_window);
    if (scene.threed_mode != 0)
      draw_threed_card(canvas, card, shown, scene.main, scene.threed_mode, scene.time_ms);
    else
      draw_card(canvas, card, scene.main, scene.time_ms, shown);
    draw_labels(canvas, card, shown, scene.view_mode, scene.preset);
    draw_threed_label(canvas, shown, scene.threed_mode);
    moving = true;
  } else {
    moving = draw_picture(canvas, main_window, scene.main, scene.time_ms);
  }
  if (scene.sub_shown)
    moving = draw_picture(canvas, scaled(scene.sub_area, width, height), scene.sub, scene.time_ms) || moving;
  if (!moving || scene.frozen) return -1;
  return static_cast<int32_t>(kStepMs - scene.time_ms % kStepMs);
}

int XPMSIM_ProgrammeSound(int window) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  if (window < 0 || window > 1 || !settings::State().power_on || settings::State().muted) return 0;
  lineup::Model& model = lineup::State();
  if (window == 1 && model.dual_mode == 0) return 0;
  return window_picture(model, window).kind == PlanePicture::Kind::kCard ? 1 : 0;
}

void XPMSIM_VideoPlaneMovingArea(int32_t width, int32_t height, int32_t area[4]) {
  if (!area) return;
  Rect track = moving_track({0, 0, width, height});
  area[0] = track.x;
  area[1] = track.y;
  area[2] = track.width;
  area[3] = track.height;
}

void XPMSIM_SetVideoPlaneListener(XPMSIM_VideoPlaneListener listener, void* context) {
  Plane& p = plane();
  std::lock_guard<std::mutex> lock(p.listener_mutex);
  p.listener = listener;
  p.context = context;
}

}  // extern "C"

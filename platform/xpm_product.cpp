/*
 * Answers calls about favourite source rings, channel logos, the small picture's size, the tuner
 * in use and the sound being played, all from the shared line-up model. Each XPM_ call takes
 * lineup::Lock(), opens a lineup::Call with its arguments and returns an injected status before
 * checking anything, so a forced failure changes nothing. Ring calls bring their entry into one
 * common form first, which is what makes entries comparable. The XPMSIM_ setters at the end feed
 * the values that the sound and power-on calls read back; they take the lock but cannot be made to
 * fail by injection.
 */
#include "platform/xpm_product.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/psl_film.h"
#include "platform/tracks_internal.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_video_plane.h"
#include "platform/xpm_settings_state.h"

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

// Ring 0 is not open to these calls. The check also bounds the index into source_rings, so it must
// pass before a ring is touched.
bool FavouriteRing(int ring) { return ring >= 1 && ring < XPM_RING_COUNT; }

bool IsTunerType(int type) { return type == 1 || type == 12; }

// HDMI (5), DVI (10) and USB (9) inputs carry digital audio.
bool CarriesDigitalAudio(int type) { return type == 5 || type == 9 || type == 10; }

// A number outside 1 to 5 still gets a name, the plain "MPEG", so the caller never has to deal
// with a missing text.
const char* AudioFormatName(int format) {
  switch (format) {
    case 1: return "MPEG-1";
    case 2: return "MPEG-2";
    case 3: return "Dolby Digital";
    case 4: return "Dolby Digital Plus";
    case 5: return "PCM";
    default: return "MPEG";
  }
}

// A channel entry names a stored channel of its medium; an input entry
// carries no channel.
lineup::RingSource MakeEntry(int source, int flag, int major, int minor) {
  lineup::RingSource entry{source, flag, major, minor};
  const lineup::Source* s = lineup::State().FindSource(source);
  // Whatever channel the caller passes with an input is cleared, so an HDMI input given with 1, 5,
  // 2 and the same input given with zeros become the same entry. Without this, finding and
  // removing would depend on stray values. An unknown source keeps its values; CheckEntry refuses
  // it.
  if (s && !IsTunerType(s->type)) entry.flag = 0, entry.major = 0, entry.minor = 0;
  return entry;
}

// Used only when adding. An input needs no more than to exist, while a tuner entry must also name
// a channel that its medium has stored.
int CheckEntry(const lineup::RingSource& entry) {
  const lineup::Source* s = lineup::State().FindSource(entry.source);
  if (!s) return XPM_ERR_INVALID_ARGUMENT;
  if (IsTunerType(s->type)) {
    // The flag picks the medium and is the index on the next line, so its range has to be checked
    // first.
    if (entry.flag < 0 || entry.flag > 1) return XPM_ERR_INVALID_ARGUMENT;
    if (!lineup::State().media[entry.flag].Find(entry.major, entry.minor)) return XPM_ERR_NO_SUCH_CHANNEL;
  }
  return 0;
}

}  // namespace

extern "C" {

// New entries go to the end, so a ring is walked in the order it was filled. Adding an entry that
// is already there succeeds and changes nothing, which keeps entries unique and the search in
// XPM_GetNextSource unambiguous.
int XPM_AddSourceToRing(int ring, int source, int8_t flag, int major, int minor) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_AddSourceToRing", "%d, %d, %d, %d, %d", ring, source, flag, major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  if (!FavouriteRing(ring)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::RingSource entry = MakeEntry(source, flag, major, minor);
  if (int status = CheckEntry(entry)) return call.Done(status);
  auto& list = lineup::State().source_rings[ring];
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
  return call.Done(0);
}

int XPM_RemoveSourceFromRing(int ring, int source, int8_t flag, int major, int minor) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_RemoveSourceFromRing", "%d, %d, %d, %d, %d", ring, source, flag, major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  if (!FavouriteRing(ring)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto& list = lineup::State().source_rings[ring];
  // The entry is matched without CheckEntry, so one whose channel is no longer stored can still be
  // taken out of the ring.
  auto found = std::find(list.begin(), list.end(), MakeEntry(source, flag, major, minor));
  if (found == list.end()) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  list.erase(found);
  return call.Done(0);
}

int XPM_GetNumSourcesInRing(int ring, int* count) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetNumSourcesInRing", "%d", ring);
  if (call.Injected()) return call.Done(call.Injected());
  if (!count || !FavouriteRing(ring)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *count = static_cast<int>(lineup::State().source_rings[ring].size());
  call.Out("%d", *count);
  return call.Done(0);
}

// Source -1 asks for the first entry; any other source must be in the ring, and the one after it
// is returned. In a ring of A, B, C, asking after B gives C; asking after C gives A with wrap and
// the end-of-ring status without it. A ring with a single entry wraps to itself.
int XPM_GetNextSource(int ring, int source, int flag, int major, int minor, int* next_source, int* next_flag,
                      XPM_VirtualChannel* channel, int wrap) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetNextSource", "%d, %d, %d, %d, %d, %d", ring, source, flag, major, minor, wrap);
  if (call.Injected()) return call.Done(call.Injected());
  if (!next_source || !next_flag || !channel || !FavouriteRing(ring)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const auto& list = lineup::State().source_rings[ring];
  if (list.empty()) return call.Done(XPM_ERR_END_OF_RING);
  size_t next = 0;
  if (source != -1) {
    auto at = std::find(list.begin(), list.end(), MakeEntry(source, flag, major, minor));
    // A position that is not in the ring is refused, not treated as a start from the beginning, so
    // a caller can tell the two apart.
    if (at == list.end()) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
    next = static_cast<size_t>(at - list.begin()) + 1;
    if (next == list.size()) {
      if (!wrap) return call.Done(XPM_ERR_END_OF_RING);
      next = 0;
    }
  }
  const lineup::RingSource& entry = list[next];
  *next_source = entry.source;
  *next_flag = entry.flag;
  *channel = {entry.major, entry.minor};
  call.Out("%d, %d, %d-%d", entry.source, entry.flag, entry.major, entry.minor);
  return call.Done(0);
}

// The main window's channel counts only when it shows a tuner on the medium asked for and has a
// major number above 0. Otherwise the first stored channel of that medium stands in, and a medium
// without channels is refused. `tuner` is checked for its range but does not affect the answer.
int XPM_GetTempCurrentChannel(int tuner, int map, XPM_VirtualChannel* channel) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetTempCurrentChannel", "%d, %d", tuner, map);
  if (call.Injected()) return call.Done(call.Injected());
  if (!channel || tuner < 0 || tuner > 1 || map < 0 || map > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::Model& m = lineup::State();
  if (m.medium == map && m.IsTuner(0) && m.windows[0].channel.major > 0) {
    *channel = m.windows[0].channel;
  } else {
    const auto& stored = m.media[map].stored;
    if (stored.empty()) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
    *channel = {stored.front().major, stored.front().minor};
  }
  call.Out("%d-%d", channel->major, channel->minor);
  return call.Done(0);
}

int XPM_SetChannelLogoIndex(int major, int minor, int index) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetChannelLogoIndex", "%d, %d, %d", major, minor, index);
  if (call.Injected()) return call.Done(call.Injected());
  // The logo is kept with the channel of the current medium, so the same number on the other
  // medium has its own.
  lineup::Channel* c = lineup::State().Current().Find(major, minor);
  if (!c) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  c->logo = index;
  return call.Done(0);
}

int XPM_GetChannelLogoIndex(int major, int minor, int* index) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetChannelLogoIndex", "%d, %d", major, minor);
  if (call.Injected()) return call.Done(call.Injected());
  if (!index) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const lineup::Channel* c = lineup::State().Current().Find(major, minor);
  if (!c) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  *index = c->logo;
  call.Out("%d", *index);
  return call.Done(0);
}

int XPM_GetCurrent_TunerId(int* id) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCurrent_TunerId");
  if (call.Injected()) return call.Done(call.Injected());
  if (!id) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::Model& m = lineup::State();
  // The line below uses the source it finds without a null check, so it relies on this test having
  // passed.
  if (!m.IsTuner(0)) return call.Done(XPM_ERR_NOT_A_TUNER);
  *id = m.FindSource(m.windows[0].source)->type == 12 ? 1 : 0;
  call.Out("%d", *id);
  return call.Done(0);
}

int XPM_GetPipSize(int* size) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetPipSize");
  if (call.Injected()) return call.Done(call.Injected());
  if (!size) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *size = lineup::State().pip_size;
  call.Out("%d", *size);
  return call.Done(0);
}

int XPM_SetPipSize(int size) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetPipSize", "%d", size);
  if (call.Injected()) return call.Done(call.Injected());
  if (size < 0 || size > 2) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::State().pip_size = size;
  // The size shows on screen, so the video plane is told to redraw; a refused size returns before
  // this.
  platform::video_plane_changed();
  return call.Done(0);
}

// The sound is looked for in a fixed order: a film in the main window, then an input that carries
// digital audio, then the tuned channel. The film comes first because the window's source in the
// model would otherwise answer for it.
int XPM_GetCurrentAudioServiceInfo(int window, XPM_CurrentAudioServiceInfo* info) {
  // The media library's lock is never taken inside the line-up's.
  std::int32_t film_format = 0;
  const bool film = window == 0 && platform::psl::playing_audio_format(&film_format);
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCurrentAudioServiceInfo", "%d", window);
  if (call.Injected()) return call.Done(call.Injected());
  // The second window can be asked about only while dual mode is on.
  if (!info || window < 0 || window > 1 || (window == 1 && lineup::State().dual_mode == 0))
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::Model& m = lineup::State();
  // Cleared once the arguments are accepted, so fields that a branch does not set read as zero or
  // empty, such as the language of a film or an input. A later refusal therefore leaves a cleared
  // record, while a bad argument leaves it untouched.
  std::memset(info, 0, sizeof *info);
  if (film) {
    // A film of the media player holds the main window: its chosen track.
    std::snprintf(info->name, sizeof info->name, "%s", AudioFormatName(film_format));
    info->format = film_format;
    call.Out("%s, %d", info->name, info->format);
    return call.Done(0);
  }
  if (!m.IsTuner(window)) {
    const lineup::Source* source = m.FindSource(m.windows[window].source);
    // The two refusals differ on purpose for the caller: an input without digital audio answers as
    // not a tuner, one that has it but is unplugged answers as having no channel.
    if (!source || !CarriesDigitalAudio(source->type)) return call.Done(XPM_ERR_NOT_A_TUNER);
    if (!source->connected) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
    // Looked up with find, as indexing the map would add an entry for each input merely asked
    // about. An input that was never given a format reports the defaults of InputAudio.
    auto found = m.input_audio.find(source->id);
    const lineup::Model::InputAudio audio = found == m.input_audio.end() ? lineup::Model::InputAudio{} : found->second;
    std::snprintf(info->name, sizeof info->name, "%s", AudioFormatName(audio.format));
    info->format = audio.format;
    info->value1 = audio.mode;
    info->value2 = audio.rate;
    call.Out("%s, %d, %d", info->name, info->format, info->value1);
    return call.Done(0);
  }
  const XPM_VirtualChannel& tuned = m.windows[window].channel;
  const lineup::Channel* c = m.Current().Find(tuned.major, tuned.minor);
  // An analogue channel has no audio service to describe and is refused like a missing one.
  if (!c || !c->digital) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  const settings::WindowSound& sound = tracks::Sound(window);
  int current = sound.current_service;
  std::string language =
      current >= 0 && current < static_cast<int>(sound.services.size()) ? sound.services[current] : "";
  // Format and mode belong to the window, not to the channel, so they stay the same when the
  // window tunes elsewhere until XPMSIM_SetAudioFormat changes them.
  int format = m.audio_format[window];
  std::snprintf(info->name, sizeof info->name, "%s", AudioFormatName(format));
  std::snprintf(info->language, sizeof info->language, "%s", language.c_str());
  info->format = format;
  info->value1 = m.audio_mode[window];
  info->value2 = 0;  // broadcast audio is sampled at 48 kHz
  call.Out("%s, %s, %d", info->name, info->language, info->format);
  return call.Done(0);
}

int XPM_GetPowerOnTime(int* hours) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetPowerOnTime");
  if (call.Injected()) return call.Done(call.Injected());
  if (!hours) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *hours = lineup::State().power_on_hours;
  call.Out("%d", *hours);
  return call.Done(0);
}

int XPMSIM_SetAudioFormat(int window, int32_t format, int32_t mode) {
  Guard guard(lineup::Lock());
  // Guards the two arrays below, which are indexed by window. Format and mode are stored as given,
  // and an unlisted format shows up as "MPEG".
  if (window < 0 || window > 1) return XPM_ERR_INVALID_ARGUMENT;
  lineup::State().audio_format[window] = format;
  lineup::State().audio_mode[window] = mode;
  return 0;
}

// Kept by source and not by window, so the values hold whichever window shows the input. They can
// be set for any known source, but are read only for types that carry digital audio.
int XPMSIM_SetInputAudio(int source, int32_t format, int32_t mode, int32_t rate) {
  Guard guard(lineup::Lock());
  if (!lineup::State().FindSource(source)) return XPM_ERR_INVALID_ARGUMENT;
  lineup::State().input_audio[source] = {format, mode, rate};
  return 0;
}

void XPMSIM_SetPowerOnTime(int hours) {
  Guard guard(lineup::Lock());
  lineup::State().power_on_hours = hours;
}

}  // extern "C"

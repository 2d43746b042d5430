/*
 * Parses the text form of a channel's audio tracks and caption services into that channel, and
 * carries the audio list into the sound settings of the window showing it. Sound does that
 * carrying lazily, when the shown channel or the window's services differ from a record held per
 * window. KeepSound rewrites the record, so that changed services survive the next Sound call.
 */
#include <sstream>

#include "platform/tracks_internal.h"

namespace lineup {

// Both texts are parsed in full before a channel is touched, so a refused item changes nothing.
// False also means that neither list has the channel.
bool ParseTracks(Medium& medium, int major, int minor, const std::string& audio, const std::string& captions) {
  std::vector<std::string> languages;
  if (audio != "-") {
    std::istringstream list(audio);
    for (std::string code; std::getline(list, code, ',');) {
      if (code.size() != 3) return false;
      languages.push_back(code);
    }
  }
  std::vector<std::pair<int, int>> services;
  if (captions != "-") {
    std::istringstream list(captions);
    for (std::string item; std::getline(list, item, ',');) {
      // "cc3" becomes {0, 3} and "cs2" becomes {1, 2}; a bare "cc" gets number 0 and is refused
      // below.
      int type = item.rfind("cc", 0) == 0 ? 0 : item.rfind("cs", 0) == 0 ? 1 : -1;
      int number = item.size() > 2 ? std::atoi(item.c_str() + 2) : 0;
      if (type < 0 || number < 1 || number > 63) return false;
      services.emplace_back(type, number);
    }
  }
  bool found = false;
  for (auto* list : {&medium.stored, &medium.air})
    for (Channel& channel : *list)
      if (channel.major == major && channel.minor == minor) {
        channel.audio_tracks = languages;
        channel.caption_services = services;
        found = true;
      }
  return found;
}

}  // namespace lineup

namespace tracks {
namespace {

struct Synced {
  bool valid = false;
  int major = 0, minor = 0;
  std::vector<std::string> seen;  // the services as last synced or kept
};

Synced& SyncedOf(int window) {
  static Synced synced[2];
  return synced[window == 1 ? 1 : 0];
}

const lineup::Channel* ChannelOf(int window) {
  lineup::Model& model = lineup::State();
  if (window < 0 || window > 1) return nullptr;
  const XPM_VirtualChannel& shown = model.windows[window].channel;
  return model.Current().Find(shown.major, shown.minor);
}

}  // namespace

settings::WindowSound& Sound(int window) {
  settings::WindowSound& sound = settings::State().sound[window == 1 ? 1 : 0];
  const lineup::Channel* channel = ChannelOf(window);
  Synced& synced = SyncedOf(window);
  if (!channel) return sound;
  // A reset of the settings puts the window's own services back: sync again.
  if (synced.valid && synced.major == channel->major && synced.minor == channel->minor &&
      synced.seen == sound.services)
    return sound;
  if (!channel->audio_tracks.empty()) {
    sound.services = channel->audio_tracks;
    sound.current_service = 0;
  }
  // Recorded after the load, so the next call finds equal services and leaves the selected service
  // alone.
  synced = {true, channel->major, channel->minor, sound.services};
  return sound;
}

// Belongs after a deliberate change of the window's services; without it, Sound would load the
// channel's own tracks over them.
void KeepSound(int window) {
  const lineup::Channel* channel = ChannelOf(window);
  const settings::WindowSound& sound = settings::State().sound[window == 1 ? 1 : 0];
  SyncedOf(window) = channel ? Synced{true, channel->major, channel->minor, sound.services} : Synced{};
}

std::vector<std::pair<int, int>> CaptionServices(int window) {
  const lineup::Channel* channel = ChannelOf(window);
  return channel ? channel->caption_services : std::vector<std::pair<int, int>>{};
}

}  // namespace tracks

// The renderer's side of the media-services stand-in: which controllers of
// the description file may push, the volume cap, and the pushes themselves,
// handed to the GUI as renderer reports on the set's clock.
#include "platform/psl_renderer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_fields.h"
#include "platform/media_servers.h"
#include "platform/psl_internal.h"
#include "platform/psl_worker.h"
#include "platform/safe_file.h"
#include "platform/sim_state.h"
#include "platform/xpm_volume.h"

namespace platform::psl {
namespace {

// A mask for the value of dlna_value(), not a value to compare with: 2 and 3 both pass the test in
// admit(), while 1 and 4 do not.
constexpr int32_t kRendererBit = 2;
// Refusals kept for reading back; the newest only.
constexpr std::size_t kRefusalLimit = 64;

// The defaults here are also the state after a reset, because reset_renderer() assigns a fresh
// object. The functions that read or change it do so under mutex(), apart from reset_renderer(),
// which takes no lock itself.
struct RendererState {
  bool access_control = true;
  std::set<std::string> approved;  // "aa:bb:cc:dd:ee:ff"
  int32_t max_volume = 100;
  std::deque<std::string> refusals;
  // Goes on counting when old texts are dropped: after 70 refusals it is 70, while the deque holds
  // the last 64.
  int refusal_count = 0;
  // What each controller pushed last, so that its stop names the class.
  std::map<std::string, uint16_t> last_class;
  // The one-file playlist of the song or film pushed last; 0 for none.
  int32_t playlist = 0;
  // Kept beside the number because PslMediaPlaylistDestroy needs both; it means something only
  // while `playlist` is not 0.
  uint16_t playlist_type = 0;
};

// The test's choice of whether the set has a renderer; -1 the set's setting.
int configured_override = -1;

RendererState& renderer_state() {
  static RendererState instance;
  return instance;
}

// "00-11-22-33-44-66" or "00:11:22:33:44:66", either case, as the
// description file keeps it; "" when it is no MAC address.
std::string normal_mac(const char* text) {
  if (!text) return {};
  std::string mac(text);
  if (mac.size() != 17) return {};
  // Positions 2, 5, 8, 11 and 14 must be separators and the other twelve hex digits. Each
  // character is rewritten in place, so "AA-BB-..." and "aa:bb:..." end as the same key for
  // `approved`.
  for (std::size_t i = 0; i < mac.size(); ++i) {
    char& c = mac[i];
    if (i % 3 == 2) {
      if (c != ':' && c != '-') return {};
      c = ':';
    } else {
      // The cast matters: a negative char passed to isxdigit or tolower is undefined behaviour.
      if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return mac;
}

std::string shown_mac(const std::string& mac) {
  std::string shown = mac;
  for (char& c : shown) c = c == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return shown;
}

// Asks for the device list at each call and keeps its order, so an index holds only as long as the
// network's list stays the same.
std::vector<media::NetworkDevice> controllers() {
  std::vector<media::NetworkDevice> found;
  for (auto& device : media::NetworkDevices())
    if (device.controller) found.push_back(std::move(device));
  return found;
}

// Needs the lock held, since it changes the shared state. It hands `status` back so that a caller
// can log and return in one statement; errors returned without it are neither counted nor kept.
int32_t refuse(int32_t status, const std::string& why) {
  RendererState& r = renderer_state();
  ++r.refusal_count;
  r.refusals.push_back(why);
  if (r.refusals.size() > kRefusalLimit) r.refusals.pop_front();
  std::fprintf(stderr, "renderer: refused: %s\n", why.c_str());
  return status;
}

// With the lock held: whether `name` may push now; 0, or the refusal.
int32_t admit(const char* name) {
  if (!name || !*name) return PSL_RENDERER_BAD_ARGUMENT;
  int32_t dlna = dlna_value();
  // The sign is tested first because a negative value can have the bit set as well: -1 & 2 is 2.
  if (dlna < 0 || (dlna & kRendererBit) == 0)
    return refuse(PSL_RENDERER_OFF, std::string("\"") + name + "\": the renderer is off");
  for (const auto& device : controllers()) {
    // Names must match exactly, and the first controller of that name decides; a later one with
    // the same name is not looked at.
    if (device.name != name) continue;
    RendererState& r = renderer_state();
    // A malformed address in the description normalises to "", which PslMediaApproveController
    // never stores, so such a device cannot push while access control is on.
    if (r.access_control && r.approved.count(normal_mac(device.mac.c_str())) == 0)
      return refuse(PSL_RENDERER_NOT_APPROVED, "\"" + device.name + "\" (" + device.mac + ") is not approved");
    return 0;
  }
  return refuse(PSL_RENDERER_UNKNOWN_CONTROLLER, std::string("\"") + name + "\" is no controller of the network");
}

}  // namespace

std::string shown_mac_of(const std::string& mac) {
  std::string normal = normal_mac(mac.c_str());
  return normal.empty() ? normal : shown_mac(normal);
}

// Approvals, volume cap, refusals and last pushes all go back to their defaults;
// configured_override lies outside the state and survives.
void reset_renderer() { renderer_state() = RendererState{}; }

// Each report first clears away the playlist of the one before, then builds a new one if there is
// something to play. The lock is held only around the shared fields, not across the Psl calls: the
// library's entry points here take the same mutex, which a thread cannot lock twice.
void renderer_playback(const PslRendererAnswer& report) {
  int32_t previous = 0;
  uint16_t previous_type = 0;
  {
    // Reading the number and setting it to 0 under one lock keeps two reports from destroying the
    // same playlist.
    std::lock_guard<std::mutex> lock(mutex());
    RendererState& r = renderer_state();
    previous = r.playlist;
    previous_type = r.playlist_type;
    r.playlist = 0;
  }
  PslHandle psl = globalPsl;
  if (previous != 0) {
    PslExternalSendNavCommand(psl, 5, 0, 0);
    PslMediaPlaylistDestroy(psl, previous, previous_type, 4);
  }
  // State 3 is what a push queues and 4 what a stop queues. A stop or a picture therefore only
  // ends the earlier song or film and makes no playlist.
  bool plays = report.state == 3 && (report.content_class == PSL_RENDERER_MUSIC || report.content_class == PSL_RENDERER_VIDEO);
  if (!plays) return;
  int32_t playlist = 0;
  // On failure the stored number stays 0, so the next report finds nothing to destroy.
  if (PslMediaPlaylistCreate(psl, report.content_class, 4, report.uri, nullptr, &playlist) != 0) return;
  PslMediaSetPlaylist(psl, playlist, report.content_class, 4);
  PslExternalSendNavCommand(psl, 3, 0, 0);
  std::lock_guard<std::mutex> lock(mutex());
  renderer_state().playlist = playlist;
  renderer_state().playlist_type = report.content_class;
}

}  // namespace platform::psl

using platform::psl::enter;
using platform::psl::mutex;
using platform::psl::renderer_state;
using platform::psl::running;

extern "C" {

// The library's calls here share one order: lock, enter(), running(), then the arguments. A null
// `count` on a library that is not running thus gives -1, not -2.
int32_t PslMediaControllerCount(PslHandle psl, int32_t* count) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaControllerCount", nullptr);
  if (status != 0) return status;
  if (!running(psl)) return PSL_RENDERER_NOT_RUNNING;
  if (!count) return PSL_RENDERER_BAD_ARGUMENT;
  *count = static_cast<int32_t>(platform::psl::controllers().size());
  return 0;
}

int32_t PslMediaGetController(PslHandle psl, int32_t index, PslController* controller) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaGetController", "%d", index);
  if (status != 0) return status;
  if (!running(psl)) return PSL_RENDERER_NOT_RUNNING;
  if (!controller) return PSL_RENDERER_BAD_ARGUMENT;
  auto found = platform::psl::controllers();
  if (index < 0 || static_cast<std::size_t>(index) >= found.size()) return PSL_RENDERER_NO_ENTRY;
  const auto& device = found[static_cast<std::size_t>(index)];
  *controller = PslController{};
  platform::media::CopyField(controller->name, sizeof controller->name, device.name);
  platform::media::CopyField(controller->ip, sizeof controller->ip, device.address);
  // One normalised form serves both the shown address and the approval lookup; a malformed address
  // leaves the field empty and `approved` 0.
  std::string mac = platform::psl::normal_mac(device.mac.c_str());
  platform::media::CopyField(controller->mac, sizeof controller->mac, platform::psl::shown_mac(mac));
  controller->approved = renderer_state().approved.count(mac) != 0 ? 1 : 0;
  return 0;
}

int32_t PslMediaApproveController(PslHandle psl, const char* mac, int32_t approved) {
  std::lock_guard<std::mutex> lock(mutex());
  std::string normal = platform::psl::normal_mac(mac);
  // The address is normalised before enter() so that a malformed or null one can be passed on as
  // "?" and refused only after the running check.
  int32_t status = enter("PslMediaApproveController", "%s, %d", normal.empty() ? "?" : normal.c_str(), approved);
  if (status != 0) return status;
  if (!running(psl)) return PSL_RENDERER_NOT_RUNNING;
  if (normal.empty()) return PSL_RENDERER_BAD_ARGUMENT;
  if (approved != 0) renderer_state().approved.insert(normal);
  else renderer_state().approved.erase(normal);
  return 0;
}

int32_t PslMediaSetDmcAccessControl(PslHandle psl, int32_t on) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaSetDmcAccessControl", "%d", on);
  if (status != 0) return status;
  if (!running(psl)) return PSL_RENDERER_NOT_RUNNING;
  // The approvals stay stored while control is off and count again once it is back on.
  renderer_state().access_control = on != 0;
  return 0;
}

int32_t PslMediaSetMaxDmcVolume(PslHandle psl, int32_t volume) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaSetMaxDmcVolume", "%d", volume);
  if (status != 0) return status;
  if (!running(psl)) return PSL_RENDERER_NOT_RUNNING;
  if (volume < 0 || volume > 100) return PSL_RENDERER_BAD_ARGUMENT;
  // Takes effect at the next push; the volume set now is not touched.
  renderer_state().max_volume = volume;
  return 0;
}

int32_t PSLSIM_ControllerPush(const char* controller, uint16_t content_class, const char* uri, const char* title,
                              int32_t volume) {
  // Whether the controller may push at all; the library's lock is not held
  // while the file is looked for.
  const auto admitted = [&]() -> int32_t {
    // Needs the lock held, as admit() reads and changes the shared state. It runs twice: first to
    // spare a refused push the file lookup, then again because approval or the running state may
    // change while the lock is free.
    if (!running(globalPsl)) return PSL_RENDERER_NOT_RUNNING;
    if (content_class != PSL_RENDERER_MUSIC && content_class != PSL_RENDERER_PICTURE &&
        content_class != PSL_RENDERER_VIDEO)
      return PSL_RENDERER_BAD_ARGUMENT;
    if (volume < -1 || volume > 100) return PSL_RENDERER_BAD_ARGUMENT;
    return platform::psl::admit(controller);
  };
  {
    std::lock_guard<std::mutex> lock(mutex());
    if (int32_t refused = admitted(); refused != 0) return refused;
  }
  // A controller may name any URI; only what lies inside a medium, reached
  // without a link, is looked at, on that medium's reader. Only a regular
  // file can be shown or played: a folder is an unsupported file, and a
  // FIFO would hold its reader.
  enum class Found { kNothing, kNoFile, kFile };
  // Shared and captured by value, like the URI, so that the job still has valid data if it
  // outlasts this call. An empty URI skips the job and stays kNothing, which ends as -3.
  auto found = std::make_shared<Found>(Found::kNothing);
  const std::string named_uri = uri ? uri : "";
  const bool answered = !named_uri.empty() && platform::psl::run_patiently(platform::psl::medium_of(named_uri), [named_uri, found] {
    std::string host;
    struct stat status {};
    if (!platform::media::ResolveMediaUri(named_uri, &host)) return;
    *found = SafeFile::LookAt(host.c_str(), status) == 0 && S_ISREG(status.st_mode) ? Found::kFile : Found::kNoFile;
    // Its size for the player's banner, by the name the player is given.
    std::string_view shown(named_uri);
    if (shown.starts_with("file://")) shown.remove_prefix(7);
    if (*found == Found::kFile) platform::psl::remember_size(std::string(shown), static_cast<std::uint64_t>(status.st_size));
  });
  int32_t set_volume = -1;
  {
    std::lock_guard<std::mutex> lock(mutex());
    if (int32_t refused = admitted(); refused != 0) return refused;
    const std::string who = std::string("\"") + controller + "\" ";
    // Tested before `*found` is read, since a job that has not answered may still be writing it.
    if (!named_uri.empty() && !answered)
      return platform::psl::refuse(PSL_RENDERER_NO_ANSWER, who + "names a file of a medium that does not answer: " + named_uri);
    if (*found == Found::kNothing)
      return platform::psl::refuse(PSL_RENDERER_NO_ENTRY, who + "names nothing of the media: " + named_uri);
    if (*found == Found::kNoFile)
      return platform::psl::refuse(PSL_RENDERER_UNSUPPORTED, who + "pushes no file the set plays: " + named_uri);
    // The library's own spelling of a medium's file, as its lists give it.
    std::string_view named(named_uri);
    if (named.starts_with("file://")) named.remove_prefix(7);
    if (!platform::psl::queue_renderer(content_class, 3, std::string(named), title ? title : ""))
      return platform::psl::refuse(PSL_RENDERER_UNSUPPORTED, who + "names a file whose path is too long: " + named_uri);
    // Recorded only once the report is queued, so a refused push does not change the class a later
    // stop names.
    renderer_state().last_class[controller] = content_class;
    // A request of 80 under a cap of 30 sets 30; 0 is a real request, while -1 leaves set_volume
    // at -1 and the volume alone.
    if (volume >= 0) set_volume = std::min(volume, renderer_state().max_volume);
  }
  // The middleware has its own lock; it is not taken under the library's.
  if (set_volume >= 0) XPM_SetVolume(set_volume);
  return 0;
}

int32_t PSLSIM_ControllerStop(const char* controller) {
  std::lock_guard<std::mutex> lock(mutex());
  if (!running(globalPsl)) return PSL_RENDERER_NOT_RUNNING;
  // A stop passes the same admission as a push, so a controller whose approval was withdrawn is
  // refused here too.
  if (int32_t refused = platform::psl::admit(controller); refused != 0) return refused;
  auto pushed = renderer_state().last_class.find(controller);
  if (pushed == renderer_state().last_class.end()) return PSL_RENDERER_NO_ENTRY;
  // The entry in last_class is kept, so a repeated stop queues another report of the same class.
  platform::psl::queue_renderer(pushed->second, 4, "", "");
  return 0;
}

int32_t PslMediaRendererConfigured(void) {
  std::lock_guard<std::mutex> lock(mutex());
  if (platform::psl::configured_override >= 0) return platform::psl::configured_override;
  return platform::default_int("media.renderer_configured", 0) != 0 ? 1 : 0;
}

void PSLSIM_SetRendererConfigured(int configured) {
  std::lock_guard<std::mutex> lock(mutex());
  // Any negative value becomes -1 and any other non-zero one 1, so the override can be returned as
  // it stands.
  platform::psl::configured_override = configured < 0 ? -1 : configured != 0 ? 1 : 0;
}

int PSLSIM_RendererRefusals(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return renderer_state().refusal_count;
}

int PSLSIM_LastRendererRefusal(char* text, size_t size) {
  std::lock_guard<std::mutex> lock(mutex());
  if (!text || size == 0 || renderer_state().refusals.empty()) return 0;
  // A text longer than the buffer is cut and still terminated. When there is no refusal, the
  // buffer is left untouched and 0 returned.
  std::snprintf(text, size, "%s", renderer_state().refusals.back().c_str());
  return 1;
}

}  // extern "C"

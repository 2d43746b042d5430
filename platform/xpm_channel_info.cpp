#include "platform/xpm_channel_info.h"

#include <cstdio>
#include <cstring>

#include "platform/db_internal.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_settings_state.h"

static_assert(sizeof(XPM_CurrentChannelInfo) == 100, "the middleware's record is 100 bytes");

namespace {

// The set's clock in the seconds of the guide database, read without a call
// of its own.
int64_t GuideClockSeconds() { return settings::InstantSeconds(); }

}  // namespace

extern "C" {

int XPM_GetCurrentChannelInfo(int window, XPM_CurrentChannelInfo* info) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Call call("XPM_GetCurrentChannelInfo", "%d", window);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (!info || window < 0 || window > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!m.IsTuner(window)) return call.Done(XPM_ERR_NOT_A_TUNER);
  XPM_VirtualChannel current = m.windows[window].channel;
  const lineup::Channel* channel = m.Current().Find(current.major, current.minor);
  if (!channel) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  std::memset(info, 0, sizeof *info);
  info->major = channel->major;
  info->minor = channel->minor;
  info->channel_type = channel->digital ? 1 : 0;
  std::snprintf(info->name, sizeof info->name, "%s", channel->name.c_str());
  info->rf_channel = channel->physical;
  info->frequency = lineup::ChannelFrequencyKhz(channel->physical);
  info->signal_quality = channel->signal;
  info->flags[1] = channel->caption_services.empty() ? 0 : 1;
  // The ratings the broadcast carries are those of the programme on air.
  dbsim::RatingOnAir(channel->major, channel->minor, GuideClockSeconds(), &info->rating, &info->canadian_rating);
  if (channel->digital) {
    // Programme ids as the simulated multiplex numbers them.
    info->video_pid = 0x31 + 0x10 * channel->minor;
    info->audio_pid = info->video_pid + 3;
    info->pcr_pid = info->video_pid;
  }
  call.Out("%d-%d %d", info->major, info->minor, info->channel_type);
  return call.Done(0);
}

}  // extern "C"

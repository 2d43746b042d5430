// Codes carried by the acquisition, network and recording events.
#pragma once

#include <cstdint>

namespace Constants {

// Status of a source-acquired event: 0x10, or-ed with a reason when there is
// no picture.
inline constexpr int32_t SOURCE_OK = 0x10;
inline constexpr int32_t SOURCE_NO_SIGNAL = 0x11;
inline constexpr int32_t SOURCE_INVALID_FORMAT = 0x12;
inline constexpr int32_t SOURCE_AUTHENTICATION_FAILED = 0x13;
inline constexpr int32_t SOURCE_RATING_LOCK = 0x14;
inline constexpr int32_t SOURCE_SOURCE_LOCK = 0x17;

// Reason of a channel-acquired event.
inline constexpr int32_t CHANNEL_OK = 0;
inline constexpr int32_t CHANNEL_NO_TUNER_LOCK = 1;
inline constexpr int32_t CHANNEL_NOT_IN_STREAM = 2;
inline constexpr int32_t CHANNEL_NO_VIDEO = 3;
inline constexpr int32_t CHANNEL_CHANNEL_LOCK = 4;
inline constexpr int32_t CHANNEL_RATING_LOCK = 5;
inline constexpr int32_t CHANNEL_NOT_AVAILABLE = 6;
inline constexpr int32_t CHANNEL_MAP_IS_EMPTY = 7;

// The acquisition failures a parental lock causes: channel, programme
// rating and input locks.
inline constexpr bool IsLockReason(int32_t reason) {
  return reason == CHANNEL_CHANNEL_LOCK || reason == CHANNEL_RATING_LOCK || reason == SOURCE_RATING_LOCK ||
         reason == SOURCE_SOURCE_LOCK;
}

inline constexpr int32_t XPM_NETWORK_CONNECT_STATUS_JOIN_FAILED = 0;
inline constexpr int32_t XPM_NETWORK_CONNECT_STATUS_COMPLETE = 2;
inline constexpr int32_t XPM_NETWORK_TEST_RESULT_FAIL = 0;
inline constexpr int32_t XPM_NETWORK_TEST_RESULT_SUCCESS = 1;

inline constexpr int32_t XPM_RECORD_STATUS_RECORDING = 1;
inline constexpr int32_t XPM_RECORD_STATUS_START = 2;
inline constexpr int32_t XPM_RECORD_STATUS_STOP = 3;
inline constexpr int32_t XPM_RECORD_STATUS_USB_NOT_CONNECT = 4;
inline constexpr int32_t XPM_RECORD_STATUS_USB_NO_ENOUGH_SPACE = 5;
inline constexpr int32_t XPM_RECORD_STATUS_NOT_DIGITAL_CHANNEL = 8;
inline constexpr int32_t XPM_RECORD_STATUS_TUNER_IN_USE = 10;
inline constexpr int32_t XPM_RECORD_STATUS_NO_SIGNAL = 11;
inline constexpr int32_t XPM_RECORD_STATUS_FAILED = 12;
inline constexpr int32_t XPM_RECORD_STATUS_WILL_RECORD = 18;
inline constexpr int32_t XPM_RECORD_STATUS_COMPLETE = 19;

// Television state of a tuner path.
inline constexpr int32_t XPM_TV_STATE_LIVE_TV = 1;
inline constexpr int32_t XPM_TV_STATE_PAUSE_LIVE_TV = 2;
inline constexpr int32_t XPM_TV_STATE_RECORDING_LIVE_TV = 3;

}  // namespace Constants

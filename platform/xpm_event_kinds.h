/* The kinds of middleware report, in one table. Every part that knows a kind
 * (the simulated set that sends it, the shell's payload checks, gate, traces
 * and event objects, and the tests) reads it from here, so a new kind is one
 * row.
 *
 * Columns: kind, name, payload bytes read, offset of a text that must be
 * terminated (-1 none), flags, how the shell makes its event (PLAIN: an event
 * without fields; STATUS: an event with the status in word 0; CUSTOM: by
 * hand in the shell) and, for PLAIN and STATUS, the event class.
 *   HANDLED  the shell passes the kind on to the GUI
 *   TRACED   the shell traces "ew_xpmEventCallback: XPM_EVENT_<name>"
 *   EMPTY    a report without payload is taken (and does nothing)
 *   STARTUP  the first such report releases the start-up wait */
#ifndef PLATFORM_XPM_EVENT_KINDS_H
#define PLATFORM_XPM_EVENT_KINDS_H

#define XPM_KIND_HANDLED 1u
#define XPM_KIND_TRACED 2u
#define XPM_KIND_EMPTY 4u
#define XPM_KIND_STARTUP 8u

#define XPM_EVENT_KINDS(X)                                                                                           \
  X(3, PARAMS_WAKEUP, 4, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                                           \
  X(4, PARAMS_STANDBY, 4, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                                          \
  X(5, SOURCE_ACQUIRED, 8, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED | XPM_KIND_STARTUP, CUSTOM, )                      \
  X(6, SOURCE_NOT_ACQUIRED, 12, -1, XPM_KIND_HANDLED | XPM_KIND_STARTUP, CUSTOM, )                                   \
  X(8, FULL_CHANNEL_SCAN_PROGRESS, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                              \
  X(9, FULL_CHANNEL_SCAN_COMPLETED, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN, XPM_EVENT_FULL_SCAN_COMPLETE)   \
  X(10, FULL_CHANNEL_SCAN_ABORTED, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN, XPM_EVENT_FULL_SCAN_ABORTED)    \
  X(12, SINGLE_CHANNEL_SCAN_COMPLETED, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                          \
  X(13, SINGLE_CHANNEL_SCAN_ABORTED, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN, XPM_EVENT_SINGLE_SCAN_ABORTED) \
  X(19, CHANNEL_ACQUIRED, 12, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED | XPM_KIND_STARTUP, CUSTOM, )                   \
  X(20, CHANNEL_NOT_ACQUIRED, 16, -1, XPM_KIND_HANDLED | XPM_KIND_STARTUP, CUSTOM, )                                 \
  X(21, CHANNEL_MAP_FULL, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN, XPM_EVENT_CHANNEL_MAP_FULL)              \
  X(22, CHANNEL_MAP_EMPTY, 4, -1, XPM_KIND_HANDLED | XPM_KIND_STARTUP, CUSTOM, )                                     \
  X(24, RATING_REGION_UPDATED, 4, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                                  \
  X(25, IGNORED, 0, -1, XPM_KIND_HANDLED, CUSTOM, )                                                                  \
  X(26, VIDEO_RESOLUTION_CHANGED, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN, VideoResolutionChangedEvent)     \
  X(57, PVR_PERF_STATUS, 25, 24, XPM_KIND_HANDLED, CUSTOM, )                                                         \
  X(70, HDMI_SOURCE_NAME_UPDATED, 5, 4, XPM_KIND_HANDLED, CUSTOM, )                                                  \
  X(71, SOURCE_SIGNAL_DETECTED, 5, -1, XPM_KIND_HANDLED, CUSTOM, )                                                   \
  X(73, UPDATE_OSD_STRING, 5, 4, XPM_KIND_HANDLED, CUSTOM, )                                                         \
  X(74, UPDATE_CEC_DECK_STATUS, 4, -1, XPM_KIND_HANDLED, STATUS, CEC_EVENT_UPDATE_DECK_STATUS)                       \
  X(75, UPDATE_CEC_FEATURES_STATUS, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN, CEC_EVENT_UPDATE_FEATURES_STATUS) \
  X(77, PARAMS_CEC_AUDIO_STATUS_UPDATE, 4, -1, XPM_KIND_HANDLED, STATUS, CEC_EVENT_UPDATE_AUDIO_STATUS)              \
  X(81, NETWORK_TEST_RESULTS, 12, -1, XPM_KIND_HANDLED, CUSTOM, )                                                    \
  X(82, PARAMS_WLAN_SCAN_COMPLETE, 4, -1, XPM_KIND_HANDLED, STATUS, WlanScanCompleteEvent)                           \
  X(84, PARAMS_WLAN_CONNECT_COMPLETE, 4, -1, XPM_KIND_HANDLED, STATUS, WlanConnectCompleteEvent)                     \
  X(85, NETWORK_INTERFACE, 4, -1, XPM_KIND_HANDLED | XPM_KIND_EMPTY, CUSTOM, )                                       \
  X(88, YAHOO_ON, 0, -1, XPM_KIND_HANDLED, CUSTOM, )                                                                 \
  X(89, YAHOO_OFF, 0, -1, XPM_KIND_HANDLED, CUSTOM, )                                                                \
  X(105, USB_OVER_CURRENT, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN, XPM_EVENT_USB_OVERCURRENT)              \
  X(106, FACTORY_COMMAND, 0, -1, XPM_KIND_HANDLED, CUSTOM, )                                                         \
  X(107, REPORT_3DMODE, 10, -1, XPM_KIND_HANDLED, CUSTOM, )                                                          \
  X(108, REPORT_REGISTER_TABLE_CHANGED, 1, 0, XPM_KIND_HANDLED, CUSTOM, )                                            \
  X(109, TV101_STATE, 4, -1, XPM_KIND_HANDLED | XPM_KIND_EMPTY, CUSTOM, )                                            \
  X(110, UPDATE_EXTERNAL_APP_STATUS, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN,                                \
    XPM_EVENT_UPDATE_EXTERNAL_APP_STATUS)                                                                            \
  X(111, RECORD_STATUS, 12, -1, XPM_KIND_HANDLED, CUSTOM, )                                                          \
  X(112, USB_FORMAT, 4, -1, XPM_KIND_HANDLED, STATUS, PVRUSBFormatEvent)                                             \
  X(113, TIMER_STANDBY, 4, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                                         \
  X(114, EPG_FULL_CHANNEL_SCAN_PROGRESS, 20, -1, XPM_KIND_HANDLED, CUSTOM, )                                         \
  X(115, EPG_FULL_CHANNEL_SCAN_COMPLETED, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN,                          \
    XPM_EVENT_EPG_FULL_SCAN_COMPLETE)                                                                                \
  X(116, EPG_FULL_CHANNEL_SCAN_ABORTED, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN,                            \
    XPM_EVENT_EPG_FULL_SCAN_ABORTED)                                                                                 \
  X(117, TIMER_RECORD_WARNING, 4, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                                  \
  X(118, RECORD_PLAYBACK_STATUS, 16, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                               \
  X(119, CHECK_TMS_ACCOUNT, 4, -1, XPM_KIND_HANDLED, STATUS, TMSCheckEvent)                                         \
  X(120, UBN_RESULT, 4, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                                            \
  X(121, UBN_MEDIA_INSERTED, 1, 0, XPM_KIND_HANDLED | XPM_KIND_TRACED, CUSTOM, )                                     \
  X(122, UBN_UPDATE_REMIND, 0, -1, XPM_KIND_HANDLED | XPM_KIND_TRACED, PLAIN, XPM_EVENT_UBN_UPDATE_REMIND)             \
  /* end of the table */

/* XPM_KIND_<name>: the number of each kind. */
#define XPM_KIND_ENUMERATOR_(kind, name, minimum, text_at, flags, make, event_class) XPM_KIND_##name = kind,
enum { XPM_EVENT_KINDS(XPM_KIND_ENUMERATOR_) };
#undef XPM_KIND_ENUMERATOR_

#endif

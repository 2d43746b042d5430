// Ids of the messages the message agent delivers, and the open modes that
// screens pass to the screens they open.
#pragma once

#include <cstdint>

namespace Constants {

inline constexpr int32_t MSG_CLEAR_ALL = 0x1F0001;
inline constexpr int32_t MSG_EVENT_CACHED = 0x1F0004;
inline constexpr int32_t MSG_UPDATE_HELP_BAR = 0x1F0005;
inline constexpr int32_t MSG_CHANGE_APPEARANCE = 0x1F0006;
inline constexpr int32_t MSG_CLEAR_HELP_BAR = 0x1F0008;
inline constexpr int32_t MSG_CHANGE_STATE = 0x1F0009;
inline constexpr int32_t MSG_LABEL_CHANGE = 0x1F000A;
inline constexpr int32_t MSG_SHOW_WAITING_CIRCLE = 0x1F000B;
inline constexpr int32_t MSG_RESTART_INITIAL_SETUP = 0x1F000D;
inline constexpr int32_t MSG_SHOW_MESSAGE = 0x1F000E;
inline constexpr int32_t MSG_CLEAR_MESSAGE = 0x1F000F;
// A recording list found nothing to play on its disk.
inline constexpr int32_t MSG_NO_MEDIA_FILES = 0x1F0010;
// Integer parameter 1: 3D viewing starts; 0: the set went back to 2D.
inline constexpr int32_t MSG_3D_STARTED = 0x1F0011;
inline constexpr int32_t MSG_MM_STATUS_INFO = 0x1F0012;
inline constexpr int32_t MSG_OPTION_CHANGE = 0x1F0013;
inline constexpr int32_t MSG_UPDATE_MAIN_MENU_HELP = 0x1F0014;
inline constexpr int32_t MSG_ENTER_SCREEN_SAVER = 0x1F0015;
inline constexpr int32_t MSG_EXIT_SCREEN_SAVER = 0x1F0016;
inline constexpr int32_t MSG_APPLY_REPEAT = 0x1F0017;
inline constexpr int32_t MSG_APPLY_PHOTO_BROWSE = 0x1F0018;
inline constexpr int32_t MSG_DELETE_ITEM = 0x1F0019;
inline constexpr int32_t MSG_UPDATE_RECORD_TYPE = 0x1F001A;
inline constexpr int32_t MSG_SET_VIDEO_PREVIEW_WINDOW = 0x1F001B;
// Leave the media screens as Exit does.
inline constexpr int32_t MSG_EXIT_MEDIA_STATE = 0x1F001C;
inline constexpr int32_t MSG_RECORD_SLEEP_WARNING = 0x1F001D;
inline constexpr int32_t MSG_CHANGE_PLAYBACK_SORT = 0x1F001E;
inline constexpr int32_t MSG_RECORD_CURRENT_SHOW = 0x1F001F;
inline constexpr int32_t MSG_UPDATE_ALL_SCHEDULES = 0x1F0020;
// A logo chosen in the logo grid: its position (0-57) as the integer parameter.
inline constexpr int32_t MSG_SET_CHANNEL_LOGO = 0x1F0021;

// The parameter of a MSG_DELETE_ITEM that removes the focused channel's logo.
inline constexpr int32_t DELETE_CHANNEL_LOGO = 5;

// Open modes: who opened a screen (SkinBin::UserRefInt::OpenMode).
inline constexpr int32_t MSG_FROM_MENUSYSTEM = 0x1A30000;
inline constexpr int32_t MSG_FROM_NONMENUSYSTEM = 0x1A40000;
inline constexpr int32_t MSG_FROM_QUICKMENU = 0x1A90000;

}  // namespace Constants

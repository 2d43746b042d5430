// The named option ids of modules 1 to 4 (OptionDatabase::OPTION_TYPE_*).
#pragma once

#include <cstdint>

namespace OptionDatabase {

// name, module, item position
#define OPTION_DATABASE_IDS(X)                                                                                  \
  X(BACKLIGHT, 1, 1) X(CONTRAST, 1, 2) X(BRIGHTNESS, 1, 3) X(COLOR, 1, 4) X(TINT, 1, 5) X(SHARPNESS, 1, 6)     \
  X(DIGITAL_NR, 1, 8) X(RED_OFFSET, 1, 10) X(GREEN_OFFSET, 1, 11) X(BLUE_OFFSET, 1, 12) X(RED_GAIN, 1, 13)    \
  X(GREEN_GAIN, 1, 14) X(BLUE_GAIN, 1, 15) X(ANALOG_NR, 1, 16) X(DYNAMIC_CONTRAST, 1, 17)                    \
  X(SUPER_RESOLUTION, 1, 18) X(COLOR_MANAGER, 1, 19) X(GAME_MODE, 1, 20) X(VERTICAL_POSITION, 1, 21)         \
  X(HORIZONTAL_POSITION, 1, 22) X(VERTICAL_SIZE, 1, 23) X(HORIZONTAL_SIZE, 1, 24) X(VGA_PHASE, 1, 25)        \
  X(FRC_MODE, 1, 26) X(FRC_FILM, 1, 27) X(FRC_VIDEO, 1, 28)                                                   \
  X(MTS, 2, 0) X(BALANCE, 2, 1) X(BASS, 2, 2) X(TREBLE, 2, 3) X(VOLUME, 2, 4) X(AUDYSSEY_EQ, 2, 5)           \
  X(DYNAMIC_VOLUME, 2, 6) X(AUDIO_EFFECT, 2, 7) X(EQUALIZER, 2, 8) X(SPDIF_FORMAT, 2, 9)                     \
  X(MUTE_PREFERENCE, 2, 10) X(AUTO_VOLUME_LEVEL, 2, 11) X(SRS_TRUVOLUME, 2, 12) X(SRS_TRUSURROUND, 2, 13)    \
  X(SS_TRUVOLUME, 2, 14) X(SS_TRUSURROUND, 2, 15) X(DIGITAL_PREFERENCE, 2, 16) X(LIP_SYNC, 2, 17)            \
  X(MUTE, 2, 18) X(HDMI_AUDIO_OUTPUT, 2, 19)                                                                  \
  X(ENABLE_ON_TIMER, 3, 1) X(TIME_ZONE, 3, 2) X(DAYLIGHT_SAVING_TIME, 3, 3) X(MENU_LANGUAGE, 3, 4)           \
  X(ANT_CABLE_IN, 3, 5) X(AUTO_ASPECT, 3, 6) X(4_3_STRETCH, 3, 7) X(PANEL_LOCK, 3, 8) X(BASIC_CC_MODE, 3, 11) \
  X(CC_FONT_SIZE, 3, 12) X(CC_FONT_STYLE, 3, 13) X(CC_EDGE_TYPE, 3, 14) X(CC_EDGE_COLOR, 3, 15)              \
  X(CC_FG_COLOR, 3, 16) X(CC_FG_OPACITY, 3, 17) X(CC_BG_COLOR, 3, 18) X(CC_BG_OPACITY, 3, 19)                \
  X(YES_NO, 3, 23) X(ADDITIVE_SCAN, 3, 24) X(ADD_ANALOG, 3, 25) X(ADD_DIGITAL, 3, 26)                        \
  X(ADVANCED_CC_MODE, 3, 27) X(CC_PREFERENCE, 3, 28) X(BLOCK_UNRATED_CONTENT, 3, 29)                         \
  X(TIME_ZONE_WYR, 3, 30) X(SCREEN_SAVER_DELAY, 3, 31)                                                        \
  X(ENABLE_CEC, 4, 0) X(TV_AUTO_POWER, 4, 1) X(AUTO_STANDBY, 4, 2) X(AMPLIFIER_CONTROL, 4, 3)                \
  X(SPEAKER_PREFERENCE, 4, 4) X(NETWORK_TYPE, 4, 5) X(WPS_CONFIGURATION, 4, 6) X(AUTHENTICATION, 4, 7)       \
  X(ENCRYPTION, 4, 8) X(ENHANCED_11N, 4, 9) X(AUTO_SETUP, 4, 10) X(KEY_ID, 4, 11)                            \
  X(WIFI_CONNECT_MODE, 4, 12) X(WPS_PIN_MODE, 4, 13)

// Packs the id the same way as MakeOptionId, so a constant can be passed straight to
// GetOptionData: KEY_ID is module 4, position 11, which gives 0x0400000B. A position must stay
// below 0x1000000 or it would spill into the module bits, and a module must stay below 128 to keep
// the id non-negative. The prefix also makes an entry such as 4_3_STRETCH, which starts with a
// digit, a valid identifier.
#define OPTION_DATABASE_ID_CONSTANT(name, module, position) \
  constexpr int32_t OPTION_TYPE_##name = static_cast<int32_t>((module << 24) | position);
// Yields one constant per entry; OptionIdName expands the same list, so a new entry gains its
// constant and its name together. The position has to match the row's position in the module
// table, as nothing here compares the two. Rows without an entry, such as picture positions 0, 7,
// 9 and 29, can still be looked up by a composed id, but OptionIdName returns an empty string for
// them.
OPTION_DATABASE_IDS(OPTION_DATABASE_ID_CONSTANT)
#undef OPTION_DATABASE_ID_CONSTANT

// The name after OPTION_TYPE_ of a named id; "" for an id without a name.
const char* OptionIdName(int32_t id);

}  // namespace OptionDatabase

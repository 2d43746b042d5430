// What the product agents need to know about the open screens. The widget
// manager and the pop-up subsystem live in later units; they register these
// answers (tests register their own), so the agents stay below them.
#pragma once

#include "runtime/ewrt.h"
#include "units/Constants/Messages.h"
#include "units/Structures/Records.h"
#include "units/WinIDs/WinIDs.h"

namespace SkinBin {

// Window ids the product looks for.
using WinIDs::WIN_ID_DirectMessageBar;
using WinIDs::WIN_ID_InfoBanner;
using WinIDs::WIN_ID_ChannelEntry;
using WinIDs::WIN_ID_MuteBar;
using WinIDs::WIN_ID_PhotoSingleView;
using WinIDs::WIN_ID_PhotoSingleViewDMR;
using WinIDs::WIN_ID_MoviePlayer;
using WinIDs::WIN_ID_MoviePlayerDMR;

// Message ids and message-bar types the product sends.
using Constants::MSG_EVENT_CACHED;
using Constants::MSG_SHOW_MESSAGE;
using Constants::MSG_RECORD_SLEEP_WARNING;
inline constexpr int32_t DirectMsgTypeNotAvailable = 4;
inline constexpr int32_t DirectMsgTypePallix = 5;
inline constexpr int32_t DirectMsgTypeSleepTimer = 6;
inline constexpr int32_t DirectMsgType3DDetected = 8;
inline constexpr int32_t DirectMsgTypeNoSignalTimer = 10;
inline constexpr int32_t DirectMsgTypeAutoPowerTimer = 11;
inline constexpr int32_t DirectMsgTypeOnTimerShutdown = 12;
inline constexpr int32_t DirectMsgTypeYahooWarning = 33;

struct ScreenQueries {
  // Whether the widget manager has an open form other than / among the ids.
  bool (*HasWidgetExcept)(XObject* widgetManager, Structures::ArrayInt* ids) = nullptr;
  bool (*HasWidget)(XObject* widgetManager, Structures::ArrayInt* ids) = nullptr;
  bool (*HasWidgetInGroup)(XObject* widgetManager, int32_t group) = nullptr;
  // The channel entry is open and the user is still typing a number.
  bool (*IsChannelEntryTyping)(XObject* widgetManager) = nullptr;
  // The info banner is open because the INFO key was pressed.
  bool (*IsInfoBannerFromKey)(XObject* widgetManager) = nullptr;
  // The type the direct message bar shows; -1 while it is closed.
  int32_t (*DirectMessageType)(XObject* widgetManager) = nullptr;
  // The class of the pop-up subsystem's forms.
  XClass PopupSystemClass = nullptr;
  // A screen-change request that opens the confirmation dialog with this
  // parameter; null while no pop-up subsystem is linked in.
  XObject* (*NewConfirmDialogState)(XObject* parameter) = nullptr;
};

void SetScreenQueries(const ScreenQueries& queries);
const ScreenQueries& GetScreenQueries();

// A new list of window ids.
Structures::ArrayInt* NewIdList(std::initializer_list<int32_t> ids);

}  // namespace SkinBin

// Window ids of the screens, grouped by their top byte. Each screen has its
// own id, except that both main menus carry the main menu's; 0 stands for a
// form without an id.
#pragma once

#include <cstdint>

namespace WinIDs {

// 0x01: menus and menu pages; the lower digits spell the path through the menu tree.
inline constexpr int32_t WIN_ID_MenuSystem = 0x1000000;
// The root of the menu path: the ids below it append one hexadecimal digit for each level.
inline constexpr int32_t WIN_ID_MainMenu = 0x1000001;
inline constexpr int32_t WIN_ID_NetworkMenu = 0x1000011;
inline constexpr int32_t WIN_ID_TimerMenu = 0x1000012;
inline constexpr int32_t WIN_ID_MediaPlayerMenu = 0x1000013;
// Path 15 is entry 5 below the main menu, and the pages under it begin with 15.
inline constexpr int32_t WIN_ID_SettingsMenu = 0x1000015;
// Path 151 is entry 1 of the settings menu, 15.
inline constexpr int32_t WIN_ID_PictureMenu = 0x1000151;
inline constexpr int32_t WIN_ID_SoundMenu = 0x1000152;
inline constexpr int32_t WIN_ID_ApplicationsMenu = 0x1000153;
inline constexpr int32_t WIN_ID_PreferencesMenu = 0x1000154;
inline constexpr int32_t WIN_ID_SetupMenu = 0x1000155;
// Path 1511 extends the picture menu's 151 by one digit.
inline constexpr int32_t WIN_ID_AdvancedPictureMenu = 0x1001511;
inline constexpr int32_t WIN_ID_ExpertPictureMenu = 0x1001512;
// Path 1521 lies below the sound menu's 152.
inline constexpr int32_t WIN_ID_AdvancedSoundSettingsMenu = 0x1001521;
// Paths beginning with 153 lie below the applications menu.
inline constexpr int32_t WIN_ID_AppMediaPlayerMenu = 0x1001531;
inline constexpr int32_t WIN_ID_AutoDemoMenu = 0x1001532;
inline constexpr int32_t WIN_ID_OnTimerMenu = 0x1001534;
inline constexpr int32_t WIN_ID_DummyMenu = 0x1001535;
// Paths beginning with 154 lie below the preferences menu.
inline constexpr int32_t WIN_ID_CECSetupMenu = 0x1001541;
inline constexpr int32_t WIN_ID_NetworkSetupMenu = 0x1001542;
inline constexpr int32_t WIN_ID_ChBrowserSetupMenu = 0x1001543;
inline constexpr int32_t WIN_ID_NetflixSetupMenu = 0x1001544;
inline constexpr int32_t WIN_ID_DisplaySettingsMenu = 0x1001545;
inline constexpr int32_t WIN_ID_AVConnectionMenu = 0x1001546;
inline constexpr int32_t WIN_ID_PINSettingMenu = 0x1001547;
inline constexpr int32_t WIN_ID_EnergySavingSettingsMenu = 0x1001548;
inline constexpr int32_t WIN_ID_ParentalLocks = 0x1001549;
// Apart from the 3D page's id, so that asking for one page never finds the other.
inline constexpr int32_t WIN_ID_AutoInputMenu = 0x100154B;
// Entries are counted in hexadecimal, so the one after 9 is A. A path digit can therefore number
// at most fifteen entries from 1 to F.
inline constexpr int32_t WIN_ID_ThreeDMenu = 0x100154A;
// Path 1551 lies below the set-up menu's 155.
inline constexpr int32_t WIN_ID_TVSettingsMenu = 0x1001551;
inline constexpr int32_t WIN_ID_BaseColorAdjustmentMenu = 0x1015111;
// Apart from the base-colour page's id, for the same reason.
inline constexpr int32_t WIN_ID_ColorSensorMenu = 0x1015115;
inline constexpr int32_t WIN_ID_AutoBrightnessSensorMenu = 0x1015112;
inline constexpr int32_t WIN_ID_NoiseReductionMenu = 0x1015113;
inline constexpr int32_t WIN_ID_AmbrelMenu = 0x1015114;
// Path 15121 lies below the expert picture menu's 1512.
inline constexpr int32_t WIN_ID_RGBFilterMenu = 0x1015121;
inline constexpr int32_t WIN_ID_WhiteBalanceMenu = 0x1015122;
// Path 15211 lies below the advanced sound page's 1521.
inline constexpr int32_t WIN_ID_AudEQMenu = 0x1015211;
// Path 15451 lies below the display settings page's 1545.
inline constexpr int32_t WIN_ID_PicturePositionMenu = 0x1015451;
inline constexpr int32_t WIN_ID_PCSettingsMenu = 0x1015452;
// Path 15461 lies below the AV connection page's 1546.
inline constexpr int32_t WIN_ID_HDMISettingsMenu = 0x1015461;
// Path 154A1 shows a letter digit in the middle of a path: it is entry 1 below the 3D page, 154A.
inline constexpr int32_t WIN_ID_ThreeDPinMenu = 0x10154A1;
inline constexpr int32_t WIN_ID_ThreeDSafetyMenu = 0x10154A2;
// Path 15511 lies below the TV settings page's 1551.
inline constexpr int32_t WIN_ID_ClosedCaptionMenu = 0x1015511;
inline constexpr int32_t WIN_ID_LocalTimeMenu = 0x1015512;
inline constexpr int32_t WIN_ID_Zorvik = 0x1015521;
// Six path digits fill the three lower bytes completely. A seventh would run into the top byte and
// take the id out of the menu group.
inline constexpr int32_t WIN_ID_WhiteBalance2PMenu = 0x1151211;
inline constexpr int32_t WIN_ID_WhiteBalance10PMenu = 0x1151212;
// Path 154611 lies below the HDMI settings page's 15461.
inline constexpr int32_t WIN_ID_HDMIInputModeMenu = 0x1154611;
// Path 155111 lies below the closed-caption page's 15511.
inline constexpr int32_t WIN_ID_DigitalCCMenu = 0x1155111;

// 0x02: pop-ups, bars and dialogs.
inline constexpr int32_t WIN_ID_VolumeBar = 0x2000001;
// In this group the lower digits are plain numbers and spell no path.
inline constexpr int32_t WIN_ID_ToggleOptionOverlay = 0x2000002;
inline constexpr int32_t WIN_ID_AdjustmentBar = 0x2000003;
inline constexpr int32_t WIN_ID_ConfirmOneOptionDialog = 0x2000004;
inline constexpr int32_t WIN_ID_ConfirmMultiOptionsDialog = 0x2000005;
// Reported to the device as a menu although its top byte is 0x02: UpdateUIStatus lists this id by
// name, since the group test alone would miss it.
inline constexpr int32_t WIN_ID_ExternalInputDialog = 0x2000006;
inline constexpr int32_t WIN_ID_HelpBar = 0x2000007;
inline constexpr int32_t WIN_ID_InfoBanner = 0x2000008;
// Left out of the visible displays by UpdateUIStatus, as are the volume and mute bars. With
// nothing else open, the graphics are reported as on but no pop-up is.
inline constexpr int32_t WIN_ID_DirectMessageBar = 0x2000009;
inline constexpr int32_t WIN_ID_KeyPad = 0x200000A;
inline constexpr int32_t WIN_ID_InputLabelingDialog = 0x200000B;
// Has a report kind of its own, so UpdateUIStatus looks this id up separately from the other
// pop-ups.
inline constexpr int32_t WIN_ID_ChannelEntry = 0x200000C;
inline constexpr int32_t WIN_ID_CecInputDialog = 0x200000D;
inline constexpr int32_t WIN_ID_BaseColorAdjustmentBar = 0x200000E;
inline constexpr int32_t WIN_ID_BacklightAdjustmentProDialog = 0x200000F;
inline constexpr int32_t WIN_ID_MuteBar = 0x2000010;
inline constexpr int32_t WIN_ID_PinEntry = 0x2000011;
inline constexpr int32_t WIN_ID_ChBrowserDialog = 0x2000012;
inline constexpr int32_t WIN_ID_3D_Dialog = 0x2000013;
inline constexpr int32_t WIN_ID_UBN_Message = 0x2000014;
inline constexpr int32_t WIN_ID_UBN_Updating = 0x2000015;
inline constexpr int32_t WIN_ID_AutoTuningConfirmDialog = 0x2000021;
inline constexpr int32_t WIN_ID_AutoTuningDialog = 0x2000022;
inline constexpr int32_t WIN_ID_AutoTuningErrorDialog = 0x2000023;
inline constexpr int32_t WIN_ID_AutoTuningCompleteDialog = 0x2000024;
inline constexpr int32_t WIN_ID_ManualTuningDialog = 0x2000025;
inline constexpr int32_t WIN_ID_ChannelOptionDialog = 0x2000026;
inline constexpr int32_t WIN_ID_NetworkWidget = 0x2000027;
// Listed by name in UpdateUIStatus, so it is reported as a menu and not as a pop-up.
inline constexpr int32_t WIN_ID_PictureSizeDialog = 0x2000028;
inline constexpr int32_t WIN_ID_BGM_SELECT = 0x2000029;
// The numbering goes from 0x29 straight to 0x30, so 0x2A to 0x2F are not used here.
inline constexpr int32_t WIN_ID_DEVICE_INFO = 0x2000030;
inline constexpr int32_t WIN_ID_BGM_SETUP_MENU = 0x2000031;
inline constexpr int32_t WIN_ID_FullEPGDialog = 0x2000032;
inline constexpr int32_t WIN_ID_RecordedShowsDialog = 0x2000033;
inline constexpr int32_t WIN_ID_ScheduledRecordDialog = 0x2000034;
inline constexpr int32_t WIN_ID_TimeshiftStatusDialog = 0x2000035;
inline constexpr int32_t WIN_ID_RecordTimerDialog = 0x2000036;
inline constexpr int32_t WIN_ID_EPGRecordTimerDialog = 0x2000037;
inline constexpr int32_t WIN_ID_RecordOptionsDialog = 0x2000038;
inline constexpr int32_t WIN_ID_ChannelLogoSettingDialog = 0x2000039;
inline constexpr int32_t WIN_ID_ChannelLogoPanel = 0x2000040;
// The option pop-ups of live television other than the picture-size one,
// which keeps WIN_ID_PictureSizeDialog.
inline constexpr int32_t WIN_ID_OptionDialogWithCaption = 0x2000060;
// Needs its own entry in the menu list of UpdateUIStatus. Sharing an id with another option pop-up
// would make FindForm return whichever form comes first in the list.
inline constexpr int32_t WIN_ID_SleepTimerDialog = 0x2000061;

// 0x03: factory and service screens.
inline constexpr int32_t WIN_ID_ModeIndicator = 0x3000001;
inline constexpr int32_t WIN_ID_ValueDisplay = 0x3000002;
inline constexpr int32_t WIN_ID_FactoryMessage = 0x3000003;
inline constexpr int32_t WIN_ID_StatusCheck = 0x3000004;
// These factory screens have no group constant below. In UpdateUIStatus they count as ordinary
// pop-ups.
inline constexpr int32_t WIN_ID_AdjustmentMenu = 0x3000005;

// 0x04: first-time set-up.
inline constexpr int32_t WIN_ID_OutOfBox = 0x4000000;

// 0x05: quick menus.
inline constexpr int32_t WIN_ID_QuickMenu = 0x5000000;
// The top byte is 0x05, so asking for WIN_GROUP_Menus does not find the quick menus.
inline constexpr int32_t WIN_ID_PlayerControlMenu = 0x5000001;
inline constexpr int32_t WIN_ID_Quick3DSettings = 0x5000002;

// 0x12: media-player views and the recorded-show playback screens.
inline constexpr int32_t WIN_ID_MediaPlayer = 0x12000000;
inline constexpr int32_t WIN_ID_PhotoMultiView = 0x12000031;
inline constexpr int32_t WIN_ID_PhotoSingleView = 0x12000032;
inline constexpr int32_t WIN_ID_PhotoSingleViewDMR = 0x12000033;
inline constexpr int32_t WIN_ID_MovieListView = 0x12000034;
inline constexpr int32_t WIN_ID_MoviePlayer = 0x12000035;
inline constexpr int32_t WIN_ID_MoviePlayerDMR = 0x12000036;
inline constexpr int32_t WIN_ID_MusicListView = 0x12000037;
inline constexpr int32_t WIN_ID_MusicPlayer = 0x12000038;
inline constexpr int32_t WIN_ID_MusicPlayerDMR = 0x12000039;
inline constexpr int32_t WIN_ID_PhotoFrame = 0x1200003A;
// Shares the top byte 0x12 with the media-player views, so an open playback dialog also answers a
// question about WIN_GROUP_MediaPlayer.
inline constexpr int32_t WIN_ID_RecordPlaybackDialog = 0x1200003B;
// Excluded by name from the visible displays in UpdateUIStatus, yet still found when
// WIN_GROUP_MediaPlayer is asked for.
inline constexpr int32_t WIN_ID_RecordPlaybackFullscreenDialog = 0x1200003C;
inline constexpr int32_t WIN_ID_OpenConfirmDialog = 0x1200003D;

// Window groups: the widget manager's HasWidgetInGroup asks for an open form
// whose id has the group's top byte.
inline constexpr int32_t WIN_GROUP_Menus = WIN_ID_MenuSystem;
// A group constant is the group's base id. HasWidgetInGroup reduces it to its top byte, while
// HasWidget would compare the whole value and match only a form with exactly that id.
inline constexpr int32_t WIN_GROUP_OutOfBox = WIN_ID_OutOfBox;
inline constexpr int32_t WIN_GROUP_QuickMenu = WIN_ID_QuickMenu;
// 0x12000000 shifted right by 24 bits gives 0x12, the same as for 0x12000035, so an open movie
// player is found.
inline constexpr int32_t WIN_GROUP_MediaPlayer = WIN_ID_MediaPlayer;

}  // namespace WinIDs

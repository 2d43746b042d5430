// The recording playback screen: the recordings of one USB disk with a
// preview of the focused one, its name, size and play position, trick play,
// rename and delete. OK plays a recording on the whole screen or first asks
// where to start.
#pragma once

#include "units/ListForm/RecordPlaybackList.h"
#include "units/Record/ListScreen.h"
#include "units/Resources/Bitmap.h"
#include "units/SkinControls/SkinControls.h"

namespace Record {

// Play states of the status record.
inline constexpr int32_t XPM_RECORD_PLAYBACK_STATE_STOP = 0;
inline constexpr int32_t XPM_RECORD_PLAYBACK_STATE_PAUSE = 1;
inline constexpr int32_t XPM_RECORD_PLAYBACK_STATE_PLAY = 2;
inline constexpr int32_t XPM_RECORD_PLAYBACK_STATE_FAST_FORWARD = 3;
inline constexpr int32_t XPM_RECORD_PLAYBACK_STATE_SLOW_FORWARD = 4;
inline constexpr int32_t XPM_RECORD_PLAYBACK_STATE_FAST_BACKWARD = 5;
inline constexpr int32_t XPM_RECORD_PLAYBACK_STATE_SLOW_BACKWARD = 6;
// Status codes of Events::RecordPlaybackStatusEvent.
inline constexpr int32_t RECORD_PLAYBACK_STATUS_END = 5;
inline constexpr int32_t RECORD_PLAYBACK_STATUS_BEGINNING = 6;
// The media kind with which the device list is opened for recordings.
inline constexpr int32_t MediaKindRecord = 4;

// "/mnt/removable/usba" ... "usbd": the first disk word the name holds, else usba.
XString GetUsbPath(XString name);
// Hours, minutes and seconds, two digits at least each.
XString PlayTimeFormat(int32_t seconds);
// The icon of a play state; null for an unknown state.
Resources::Bitmap* PlayStateBitmap(int32_t state);
// "x2" ... "x256" while winding fast, "x1/2" ... while slow; null otherwise.
XString PlayRateText(int32_t state, int32_t rate);
// The rate step after a wind key: the next step in the same direction (9
// followed by 1), else the first fast step.
int32_t NextWindRate(int32_t state, int32_t rate, int32_t windState);
// A recording's file name as the database gives it is used to build a path
// on the disk only when it stays in the disk's folder: no "/", no "..".
bool IsPlainFileName(XString name);
// The companion index file: the path with its last three characters "nav".
XString IndexFilePath(XString path);

class RecordPlaybackDialog : public RecordListScreen {
  EW_CLASS()
 public:
  RecordPlaybackDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void EnterPrevState(XObject* sender) override;

  void ShowFileSize(XString path);
  void UpdateContentInfo(XObject* sender);
  void UpdateSortName();
  void UpdateMediaList();
  void ApplySortChange();
  void ShowWarningMessage();
  void RemoveWarningMessage();
  void WarningMessageTimeOutSlot(XObject* sender);
  void StatusCheckSlot(XObject* sender);
  void DoItemActivate(XObject* item);
  void UpdateProgramTitle(XObject* sender);
  void LaunchPlayOptionsDialog(XObject* sender);
  void LaunchFullScreenPlayer(XObject* sender);
  void ExitByDeviceRemoved();
  // Removes the focused recording's row and files (after the confirmation).
  void DeleteFocusedRecording();

  void OnSetShowWaiting(int32_t value);
  int32_t OnGetShowWaiting() const { return ShowWaiting; }
  void OnSetPlayState(int32_t state);
  int32_t OnGetPlayState() const { return PlayState; }
  void OnSetPlayRate(int32_t rate);
  int32_t OnGetPlayRate() const { return PlayRate; }
  // The disk's folder on the set.
  XString DiskFolder() const { return GetUsbPath(DiskName); }

  int32_t ShowWaiting = -1;
  int32_t InitialItemIndex = -1;
  Ew::String DiskName;
  Core::Timer StatusTimer{this, 0};
  int32_t PlayState = XPM_RECORD_PLAYBACK_STATE_PLAY;
  int32_t PlayRate = 0;
  Ew::Ref<NonMenuSystem::DirectMessageBar> WarningMessage;

  Views::Image BackgroundImage{this, 0};
  Views::Image TitleIcon{this, 0};
  Views::Image FolderIcon{this, 0};
  Views::Text SortText{this, 0};
  Views::Text SeparatorText{this, 0};
  Views::Text PositionText{this, 0};
  Views::Text FileSizeView{this, 0};
  Views::Frame ControlFrame{this, 0};
  Views::Text FileNameView{this, 0};
  Views::Text ElapsedText{this, 0};
  Views::Text TotalText{this, 0};
  SkinBin::ProgressWyr Progress{this, 0};
  Views::Frame Borders[3] = {{this, 0}, {this, 0}, {this, 0}};
  Views::Line Separators[5] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Image PlayStateIcon{this, 0};
  Views::Text RateText{this, 0};
  Views::Rectangle VideoArea{this, 0};
  Views::Border VideoBorder{this, 0};
  static constexpr int32_t HelpEntries = 5;
  Views::Image HelpIcons[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text HelpTexts[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  ListForm::RecordPlaybackList List{this, 0};

 private:
  void HideChannelBar();
  void StopAndLeave(bool back);
  void ResetProgress();
};

}  // namespace Record

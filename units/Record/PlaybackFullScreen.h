// One recording on the whole screen: the invisible player form that owns the
// playback and its trick keys, the banner it shows for a while, and the
// question where to start a recording that was watched before.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Primitives/KeyRouting.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace SkinBin {
class RecordPlaybackData;
}

namespace Record {

class PlaybackFullScreenBanner : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  static constexpr int32_t ShownFor = 8000;
  static constexpr int32_t ShownAfterInfo = 60000;

  PlaybackFullScreenBanner(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  // Fills the name, size and repeat mode of the player's recording.
  void Open() override;

  void OnSetPlayState(int32_t state);
  int32_t OnGetPlayState() const { return PlayState; }
  void OnSetPlayRate(int32_t rate);
  int32_t OnGetPlayRate() const { return PlayRate; }
  void OnSetRepeatMode(int32_t mode);
  int32_t OnGetRepeatMode() const { return RepeatMode; }
  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }
  void StatusCheckSlot(XObject* sender);
  void ShowFileSize(XString path);
  // The name and size of a recording of the disk folder.
  void ShowRecording(XString folder, XString fileName);
  void ChangeTimeOut(int32_t ms);
  // Makes the banner visible for ShownFor.
  void Show();
  void Exit(XObject* sender);

  int32_t PlayState = 2;
  int32_t PlayRate = 1;
  int32_t RepeatMode = 0;
  XPoint WidgetOrigin{80, 410};
  Views::Frame BackgroundFrame{this, 0};
  Views::Frame ControlFrame{this, 0};
  Views::Text ElapsedText{this, 0};
  Views::Text TotalText{this, 0};
  SkinBin::ProgressWyr Progress{this, 0};
  Views::Image PlayStateIcon{this, 0};
  Views::Text RateText{this, 0};
  Views::Text FileSizeText{this, 0};
  Views::Text FileNameText{this, 0};
  Views::Image RepeatIcon{this, 0};
  Core::Timer StatusTimer{this, 0};
};

// What the player and the play options share: the playing recording.
struct PlaybackSelection {
  XClass ReturnClass = nullptr;
  int32_t ItemIndex = -1;
  Ew::String FileName;
  Ew::String DiskName;
};

class RecordPlaybackFullScreenDialog : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  RecordPlaybackFullScreenDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void EnterPrevState(XObject* sender) override;

  XString GetUsbPath() const;
  void SkipPlayback(bool next);
  void ApplyRepeatChange();
  void ExitByDeviceRemoved();

  XClass ReturnClass = nullptr;
  int32_t ItemIndex = -1;
  Ew::String FileName;
  Ew::String DiskName;
  Ew::Ref<PlaybackFullScreenBanner> Banner;

 private:
  // The playback-list entry at ItemIndex, or null.
  SkinBin::RecordPlaybackData* Entry() const;
  void PlayEntry(int32_t positionMs);
  void ShowBanner();
  void StopAndClose(bool keepPosition);
};

class PlayOptionsDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t ButtonCount = 2;
  enum Choice { ResumeButton = 0, BeginningButton = 1 };

  PlayOptionsDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void EnterPrevState(XObject* sender) override;

  void DoActivate(XObject* sender);
  void LaunchFullScreenPlayer(XObject* sender);
  XString GetUsbPath() const;
  void ExitByDeviceRemoved();

  XClass ReturnClass = nullptr;
  int32_t ItemIndex = -1;
  Ew::String FileName;
  Ew::String DiskName;
  SkinBin::Button Buttons[ButtonCount] = {{this, 0}, {this, 0}};
};

}  // namespace Record

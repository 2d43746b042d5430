// The base of the media player's full-screen players: it takes the main
// picture over for the media-player source, leaves the media player on Exit
// (and key 45), a vanished medium or server, or standby, returns to the
// browse screen on Back with the item to focus, shows the one-line
// "Unsupported File" warning, and shows the 3D state with the way out of 3D.
#pragma once

#include "units/Core/Timer.h"
#include "units/Events/MediaEvents.h"
#include "units/Media/OverlayPlayer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace MediaPlayer {

// Reports of the media library that the players react to.
enum : uint16_t {
  ReportProhibited = 1,
  ReportResumed = 2,
  ReportStarted = 3,
  ReportStopped = 4,
  ReportFinished = 5,
  ReportTrickPlay = 9,
  ReportEntryChanged = 11,
  ReportLastOfRange = 14,
  ReportRemovableMedium = 18,
  ReportPlaybackInformation = 27,
  ReportTrackChanged = 29,
};

// States of a renderer report.
enum : uint16_t { RendererNewItem = 3, RendererStopped = 4, RendererStoppedToo = 5 };

class MediaPlayerFullScreenTemplate : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t KeyPressWindow = 2000;
  static constexpr int32_t WarningShownFor = 2000;
  // After a controller's stop the renderer player waits this long for a new push.
  static constexpr int32_t RendererStopWait = 3000;

  MediaPlayerFullScreenTemplate(XObject* link, XHandle argument);

  // Switches the main window to the media source, registers for messages
  // and takes the item and the return class of a MediaPlayer::SelectedParam.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleMessage(Structures::Message* message) override;
  // Opens the browse screen again on the item played last.
  void EnterPrevState(XObject* sender) override;

  // The repeat mode to apply: none here.
  virtual uint16_t GetRepeatMode() { return 1; }
  virtual void ApplyRepeatChange() {}
  virtual void KeyPressTimerSlot(XObject*) {}
  // The warning's time-out: it goes.
  virtual void WarningMsgTimeOutSlot(XObject*) { RemovePlaybackWarnMsg(); }
  // Leaves 3D viewing when the player goes back.
  virtual void Exit3DMode();

  void ShowPlaybackWarnMsg();
  void RemovePlaybackWarnMsg();
  // The renderer's "starting" message, up until playback shows.
  void ShowDmrStartMsg();
  void RemoveDmrStartMsg();
  // Ends renderer playback: the renderer players' time-out action.
  void ExitDMR(XObject* sender);
  // Leaves the media player because the played medium went away.
  void ExitByDeviceRemoved();
  // Whether the picture shows in 3D (only sets of 3D series 2 and 3 can).
  bool Is3DMode();
  void Show3DInfo(bool show);

  bool OnGetIsDMR() const { return IsDMR; }
  void OnSetIsDMR(bool value) { IsDMR = value; }
  uint16_t OnGetMediaFilter() const { return MediaFilter; }
  void OnSetMediaFilter(uint16_t value) { MediaFilter = value; }
  int32_t OnGetShowWaiting() const { return ShowWaiting; }
  // 1 shows the waiting circle, 0 clears it; a negative value is only kept.
  void OnSetShowWaiting(int32_t value);

  // Plays what a remote controller pushed to the set's renderer.
  bool IsDMR = false;
  uint16_t MediaFilter = 0;
  int32_t ShowWaiting = -1;
  XClass ReturnClass = nullptr;
  Overlay::PlaybackInfo PlaybackInfo{this, 0};
  Core::Timer KeyPressTimer{this, 0};
  Ew::Ref<NonMenuSystem::DirectMessageBar> DmrStartMsg;
  Ew::Ref<NonMenuSystem::DirectMessageBar> PlaybackWarnMsg;
  SkinBin::Button Mode3DButton{this, 0};
  SkinBin::Button Format3DButton{this, 0};
  int32_t ReturnItemIndex = -1;

 protected:
  // Stops playback and leaves the medium: the browse path is let go.
  void StopAndLeaveMedium();
  void EndAndClose();

  // A renderer report, in renderer mode; true when it was taken.
  bool HandleRendererReport(Events::DMRStatusEvent* report);
  // A stop is waited out: the exit after it is armed.
  bool RendererStopPending() const { return IsDMR && TimeOutValue == RendererStopWait; }

 private:
  bool IsOurMediumRemoved(Core::Event* event);
  // Whether the event takes away the medium of the file a controller pushed.
  static bool IsPushedMediumRemoved(Core::Event* event, XString uri);
};

}  // namespace MediaPlayer

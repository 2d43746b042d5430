// The recording playback screens over the pop-up subsystem and the simulated
// set, whose disk usba holds the files of the default recording database.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lists_fixture.h"
#include "platform/xpm_playback.h"
#include "platform/xpm_recording.h"
#include "units/Constants/Messages.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Events/RecordingEvents.h"
#include "units/Record/DeviceSelectDialog.h"
#include "units/Record/PlaybackDialog.h"
#include "units/Record/PlaybackFullScreen.h"

namespace RecordPlaybackTests {

using PopupTests::A;
using PopupTests::S;

// Each test gets a freshly filled disk and a cleared playback list. A test usually opens the list,
// moves its focus or sends a player status, then compares LastPlay with PlayCall.
class PlaybackTest : public RecordListTests::RecordListTest {
 protected:
  void SetUp() override {
    RecordListTest::SetUp();
    XPMSIM_ResetRecording();
    device->RecordPlaybackList = nullptr;
    device->OnSetPlaybackSortType(0);
    // Counted after the reset, so the four files come from this fill alone; a mismatch ends SetUp
    // and the test body is skipped.
    ASSERT_EQ(4, XPMSIM_FillDisk("usba"));
  }
  void TearDown() override {
    // Undone before the base TearDown, while device can still be used.
    XPMSIM_ResetRecording();
    device->RecordPlaybackList = nullptr;
    RecordListTest::TearDown();
  }
  // The recording list for the disk, as the device list opens it, after the
  // preview's delay when asked.
  Record::RecordPlaybackDialog* OpenList(bool waitForPreview = true) {
    auto* selected = Ew::New<MediaPlayer::SelectedParam>();
    selected->Name = S("usba");
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Record::RecordPlaybackDialog::EwClass;
    state->Parameter = selected;
    // Names the device list as the previous screen, though OpenList does not open it itself.
    state->PrevState = &MediaPlayer::MediaDeviceSelectDialog::EwClass;
    popups->ChangeState(state);
    Cycle();
    Cycle();
    // Ten past the delay, so the preview is due; with false the list is returned before that.
    if (waitForPreview) Run(ListForm::RecordPlaybackList::PreviewDelay + 10);
    return List();
  }
  Record::RecordPlaybackDialog* List() {
    return Open<Record::RecordPlaybackDialog>(WinIDs::WIN_ID_RecordPlaybackDialog);
  }
  Record::RecordPlaybackFullScreenDialog* Player() {
    return Open<Record::RecordPlaybackFullScreenDialog>(WinIDs::WIN_ID_RecordPlaybackFullscreenDialog);
  }
  // Found by class, not by window ID: the direct children of popups first, then those of app.
  // Deeper views are not searched, and null means none is open.
  Record::PlayOptionsDialog* Options() {
    for (Core::Group* group : {static_cast<Core::Group*>(popups), static_cast<Core::Group*>(app)})
      for (Core::View* view = group->FirstView; view; view = view->NextView)
        if (auto* options = Ew::Cast<Record::PlayOptionsDialog>(view)) return options;
    return nullptr;
  }
  // The recording the set plays, as its last play call named it.
  std::string LastPlay() {
    std::vector<std::string> plays = Calls("XPM_Record_Playback_Play");
    return plays.empty() ? "" : plays.back();
  }
  // PlayCall(3, 60) gives XPM_Record_Playback_Play("/mnt/removable/usba", 3, 0, 60) = 0, so a call
  // logged with another result does not match.
  static std::string PlayCall(int32_t id, int32_t position) {
    return "XPM_Record_Playback_Play(\"/mnt/removable/usba\", " + std::to_string(id) + ", 0, " +
           std::to_string(position) + ") = 0";
  }
  void Status(int32_t status, bool removed = false) {
    auto* event = Ew::New<Events::RecordPlaybackStatusEvent>();
    event->PlayStatus = status;
    event->DeviceRemoved = removed;
    root->DispatchEvent(event);
    // Lets the screens handle the event before the test looks at them.
    Cycle();
  }
  // Joined without a separator, so setPath must start with a slash.
  std::string HostFile(const std::string& setPath) { return scratch_.path() + setPath; }
  void Focus(Record::RecordPlaybackDialog* dialog, int32_t position) {
    dialog->List.OnSetCurrentItemIndex(position);
    Cycle();
  }
};

}  // namespace RecordPlaybackTests

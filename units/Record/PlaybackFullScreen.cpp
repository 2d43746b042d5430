/*
 * Plays one recording on the whole screen under a banner that hides itself, and offers a
 * two-button popup that picks the starting point first. Both forms receive the selection through
 * ReadSelection and keep it as an index into the device's shared playback table, so the index must
 * be looked up again for each use. The popup hands its choice to the player through the Info4
 * field of the table entry, then passes the selection on unchanged. The player starts the device,
 * maps keys and status events to device calls and mirrors them in the banner, which also polls the
 * device once a second. Both forms go back to the list through ReturnToList.
 */
#include "units/Record/ListScreen.h"
#include "units/Record/PlaybackFullScreen.h"

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Events/RecordingEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/DeviceSelectDialog.h"
#include "units/Record/PlaybackDialog.h"
#include "units/RecordPlayback/PlaybackTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::PlaybackFullScreenBanner, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(Record::RecordPlaybackFullScreenDialog, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(Record::PlayOptionsDialog, NonMenuSystem::WyrWidgetClass)

namespace Record {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kBannerTitleColor{0x17, 0xD0, 0xE5, 0xFF};
// Compared with the device's repeat setting; a value other than these two counts as no repeat.
constexpr int32_t kRepeatAll = 1, kRepeatOne = 2;
// A StatusEvent reports a removed disk when Code is 18 and SubCode0 is 5; SubCode2 then tells
// which disk.
constexpr int32_t kRemovedDeviceStatus = 18, kRemovedDeviceGone = 5;

void SetUpBannerText(Views::Text& text, XRect bounds, const char* initial, XColor color, int32_t alignH) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(Fonts::EPGListFont0));
  text.OnSetColor(color);
  text.OnSetAlignH(static_cast<uint16_t>(alignH));
  text.OnSetAlignV(1);
  text.OnSetString(EwNewStringAnsi(initial));
}

// Null when there is no device yet, so callers have to check the table before reading it.
SkinBin::DB_RecordPlaybackInfo* PlaybackEntries() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? device->RecordPlaybackList.get() : nullptr;
}

// Null for a missing table, a negative index such as the "nothing selected" -1, or an index past
// the event count or the array. The capacity check matters because the count alone does not bound
// the Events array.
SkinBin::RecordPlaybackData* EntryAt(int32_t index) {
  SkinBin::DB_RecordPlaybackInfo* table = PlaybackEntries();
  if (!table || index < 0 || index >= table->GetNumEvents() || index >= SkinBin::DB_RecordPlaybackInfo::Capacity)
    return nullptr;
  return table->Events[index];
}

// The name of an entry's file in the disk folder.
XString FileNameOf(SkinBin::RecordPlaybackData* entry, XString folder) {
  if (!entry) return nullptr;
  XString path = entry->Info3;
  int32_t length = EwGetStringLength(path), prefix = EwGetStringLength(folder);
  // Strips the folder and the slash after it. For "/mnt/removable/usba/a.ts" the folder takes 19
  // of 24 characters, so the right 24 - 19 - 1 = 4 remain: "a.ts". A path outside the folder, or
  // with nothing after the slash, is returned whole.
  if (prefix > 0 && length > prefix + 1 && EwStringFind(path, folder, 0) == 0) return EwStringRight(path, length - prefix - 1);
  return path;
}

// Keeps the two modes the list can be reopened with and folds the rest into the non-menu mode.
int32_t OpenModeOf(int32_t openMode) {
  if (openMode == Constants::MSG_FROM_MENUSYSTEM || openMode == Constants::MSG_FROM_QUICKMENU) return openMode;
  return Constants::MSG_FROM_NONMENUSYSTEM;
}

// Back to the recording list, which focuses the recording last played.
void ReturnToList(NonMenuSystem::WidgetClass& form, XClass returnClass, int32_t itemIndex, XString diskName,
                  int32_t openMode) {
  // The owner and the target class are read before Close, so the state change below does not
  // depend on what the closed form still holds. Without a previous state the form just closes and
  // no list opens.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = form.OwnerSubSystem;
  XClass previous = form.PrevState;
  form.Close();
  if (!previous || !popups) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // The index tells the list which row to focus, the text tells it which disk to show.
  open->Value = itemIndex;
  open->Text = diskName;
  open->OpenMode = OpenModeOf(openMode);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = previous;
  state->Parameter = open;
  state->PrevState = returnClass;
  if (Primitives::KeyRoutingForm* list = popups->ChangeState(state)) {
    // The list gets the class it was first opened from as its own way back; otherwise leaving the
    // list could lead to the form that has just closed.
    if (returnClass) list->PrevState = returnClass;
  }
}

// Shared exit of both forms. Playback stops before the form goes and the source is switched back.
// The notice is sent after the clear request, so that the clear does not apply to it.
void LeaveByDeviceRemoved(NonMenuSystem::WidgetClass& form) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->RecordPlaybackStop(false);
  form.Close();
  device->SetLastSource();
  MainApp::SendMessage(Constants::MSG_CLEAR_ALL, -1, nullptr);
  MainApp::SendMessage(Constants::MSG_SHOW_MESSAGE, NonMenuSystem::DirectMsgTypeDeviceRemoved,
                       &NonMenuSystem::NonMenuSystem::EwClass);
}

// The disk of a removal status event is the one the screen plays from.
bool IsOurDiskRemoved(Events::StatusEvent* status, XString folder) {
  if (status->Code != kRemovedDeviceStatus || status->SubCode0 != kRemovedDeviceGone) return false;
  XString word = MediaPlayer::RemovableName(status->SubCode2);
  // Matches by substring: the word "usbb" is not found in "/mnt/removable/usba", so losing the
  // other disk does not end playback. The length check keeps an empty word, which names no disk,
  // from counting as a match.
  return EwGetStringLength(word) > 0 && EwStringFind(folder, word, 0) >= 0;
}

// Leaves the outputs untouched when the parameter is null or carries another type, so the form
// keeps its initial values.
void ReadSelection(Primitives::KeyRoutingParameter* parameter, XClass& returnClass, int32_t& itemIndex,
                   Ew::String& fileName, Ew::String& diskName) {
  auto* selected = Ew::Cast<MediaPlayer::SelectedParam>(parameter ? parameter->Data.get() : nullptr);
  if (!selected) return;
  returnClass = selected->ReturnClass;
  itemIndex = selected->ItemIndex;
  fileName = selected->Name;
  diskName = selected->Location;
}

}  // namespace

// PlaybackFullScreenBanner

PlaybackFullScreenBanner::PlaybackFullScreenBanner(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {
  BackgroundFrame.OnSetBitmap(Art::Bitmap(Bitmaps::MiniGuideBackground));
  ControlFrame.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPopBg));
  ControlFrame.OnSetBounds(MakeRect(392, 20, 780, 80));
  SetUpBannerText(ElapsedText, MakeRect(480, 25, 567, 46), "00:00:00", Art::WhiteColor, 0);
  SetUpBannerText(TotalText, MakeRect(670, 25, 750, 46), "00:00:00", Art::WhiteColor, 2);
  Progress.OnSetBounds(MakeRect(480, 44, 750, 56));
  // The values set here are placeholders until the first status poll replaces them.
  Progress.OnSetValue(50);
  Progress.OnSetCurrentIndicatorPos(2);
  PlayStateIcon.OnSetBounds(MakeRect(390, 20, 450, 80));
  PlayStateIcon.OnSetAlignH(1);
  PlayStateIcon.OnSetAlignV(1);
  PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPlay));
  SetUpBannerText(RateText, MakeRect(400, 85, 447, 107), "x2", Art::WhiteColor, 1);
  RateText.OnSetVisible(false);
  SetUpBannerText(FileSizeText, MakeRect(20, 70, 380, 92), "File Size", kBannerTitleColor, 0);
  FileSizeText.OnSetString(Strings::Text(RecordPlayback::FileSizeTitle));
  SetUpBannerText(FileNameText, MakeRect(20, 30, 370, 52), "", kBannerTitleColor, 0);
  FileNameText.OnSetEllipsis(true);
  RepeatIcon.OnSetBounds(MakeRect(610, 85, 632, 105));
  RepeatIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPlayerRepeatDisable));
  // The background and the control panel go in first so that the texts and icons lie above them.
  for (Core::View* view : std::initializer_list<Core::View*>{&BackgroundFrame, &ControlFrame, &ElapsedText, &TotalText,
                                                             &Progress, &PlayStateIcon, &RateText, &FileSizeText,
                                                             &FileNameText, &RepeatIcon})
    Add(view, 0);
  // Goes through the override below, which also sizes the background to 800 by 110.
  OnSetBounds(MakeRect(0, 0, 800, 110));
  TimeOutValue = PlaybackFullScreenBanner::ShownFor;
  OnTimeOut = Ew::MakeSlot<&PlaybackFullScreenBanner::Exit>(this);
  // The first poll comes one second after the start, then one follows per second. It also runs
  // while the banner is hidden, so a banner shown later holds values about a second old at most.
  StatusTimer.OnSetBegin(1000);
  StatusTimer.OnSetPeriod(1000);
  StatusTimer.OnSetOnTrigger(Ew::MakeSlot<&PlaybackFullScreenBanner::StatusCheckSlot>(this));
  StatusTimer.OnSetEnabled(true);
}

void PlaybackFullScreenBanner::OnSetBounds(XRect value) {
  KeyRoutingForm::OnSetBounds(value);
  // In the banner's own coordinates, hence the 0, 0 origin: moving the banner on the screen leaves
  // the background where it is and only a new size changes it.
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, Core::RectWidth(value), Core::RectHeight(value)));
}

void PlaybackFullScreenBanner::Open() {
  KeyRoutingForm::Open();
  // Needs the player set as parent before Open is called; with another parent the banner stays
  // without name, size and repeat mode.
  auto* player = Ew::Cast<RecordPlaybackFullScreenDialog>(Parent.get());
  if (!player) return;
  ShowRecording(player->GetUsbPath(), player->FileName);
  OnSetRepeatMode(MainApp::DeviceInterface()->OnGetPlayback_Repeat());
}

void PlaybackFullScreenBanner::ShowRecording(XString folder, XString fileName) {
  FileNameText.OnSetString(EwConcatString(Strings::Text(RecordPlayback::FileNameLabel), fileName));
  // The size is looked up by full path, folder and name joined by a slash, while the label above
  // shows the bare name.
  ShowFileSize(EwConcatString(EwConcatString(folder, EwNewStringAnsi("/")), fileName));
}

void PlaybackFullScreenBanner::ShowFileSize(XString path) {
  FileSizeText.OnSetString(MediaPlayer::FileSizeString(MainApp::DeviceInterface()->GetFileSize(path)));
}

void PlaybackFullScreenBanner::OnSetPlayState(int32_t state) {
  if (state == PlayState) return;
  PlayState = state;
  // A state without an icon is still stored, but the previous icon stays on the screen.
  if (Resources::Bitmap* icon = PlayStateBitmap(state)) PlayStateIcon.OnSetBitmap(icon);
}

void PlaybackFullScreenBanner::OnSetPlayRate(int32_t rate) {
  if (rate == PlayRate) return;
  PlayRate = rate;
  // The label depends on the state as well as the rate, and it is rebuilt only when the rate
  // changes. A caller that changes both should therefore set the state first, as the status poll
  // does.
  XString text = PlayRateText(PlayState, rate);
  if (text) RateText.OnSetString(text);
  RateText.OnSetVisible(text != nullptr);
}

void PlaybackFullScreenBanner::OnSetRepeatMode(int32_t mode) {
  if (mode == RepeatMode) return;
  RepeatMode = mode;
  RepeatIcon.OnSetBitmap(Art::Bitmap(mode == kRepeatAll   ? Bitmaps::MediaPlayerRepeatAll
                                     : mode == kRepeatOne ? Bitmaps::MediaPlayerRepeatOne
                                                          : Bitmaps::MediaPlayerRepeatDisable));
}

// The device has the last word: whatever a key handler put into the banner in advance is
// overwritten here with the reported state and rate.
void PlaybackFullScreenBanner::StatusCheckSlot(XObject*) {
  SkinBin::RecordPlaybackStatus* status = MainApp::DeviceInterface()->GetRecordPlaybackStatus();
  OnSetPlayState(status->PlayState);
  OnSetPlayRate(status->PlayRate);
  // The length goes in before the position, so that the bar measures the new position against its
  // own length. Both are in seconds, as PlayTimeFormat expects.
  Progress.OnSetMax(status->Length);
  Progress.OnSetValue(status->Position);
  ElapsedText.OnSetString(PlayTimeFormat(status->Position));
  TotalText.OnSetString(PlayTimeFormat(status->Length));
}

// Zero or less switches the timeout off, and the banner then stays until something hides it.
void PlaybackFullScreenBanner::ChangeTimeOut(int32_t ms) {
  OnSetTimeOutValue(ms);
  SetTimeout(ms > 0);
}

void PlaybackFullScreenBanner::Show() {
  OnSetVisible(true);
  ChangeTimeOut(ShownFor);
}

// Runs on timeout and merely hides the banner. The form and its status timer stay alive, so Show
// can bring it back without building it again.
void PlaybackFullScreenBanner::Exit(XObject*) { OnSetVisible(false); }

// RecordPlaybackFullScreenDialog

RecordPlaybackFullScreenDialog::RecordPlaybackFullScreenDialog(XObject* link, XHandle argument)
    : WidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 960, 540));
  // Fully transparent, so the video behind the form shows through.
  Background.OnSetColor(XColor{0, 0, 0, 0});
  WinID = WinIDs::WIN_ID_RecordPlaybackFullscreenDialog;
  Layer = 1;
  // With no time and no slot the player does not leave by itself during a long recording.
  OnSetTimeOutValue(0);
  OnTimeOut = XSlot{};
  PreemptiveFocus = true;
  WidgetOrigin = XPoint{0, 0};
}

void RecordPlaybackFullScreenDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Switches the source only if it is not the external one already, which spares a needless change
  // when the list had it selected.
  if (device->GetCurrentSource(0) != SkinBin::Wrapper::GetExtSourceId())
    device->SetSource(0, SkinBin::Wrapper::GetExtSourceId());
  // Paired with UnRegister in Close.
  MainApp::Messages()->Register(this);
  ReadSelection(parameter, ReturnClass, ItemIndex, FileName, DiskName);
  OnTimeOut = XSlot{};
  auto* banner = Ew::New<PlaybackFullScreenBanner>();
  Banner = banner;
  XPoint origin = banner->WidgetOrigin;
  banner->OnSetBounds(Core::RectMove(banner->Bounds, origin));
  // The parent must be set before Open, because the banner reads the folder and file name from it
  // there.
  banner->OnSetParent(this);
  banner->Open();
  // Hidden again after opening, so playback begins with the bare picture and the banner waits for
  // a key or an event.
  banner->OnSetVisible(false);
  if (SkinBin::RecordPlaybackData* entry = Entry())
    device->RecordPlaybackPlay(GetUsbPath(), entry->RecordId, 0, entry->Info4);
}

// Does not stop playback itself; the paths in this class that leave the screen call
// RecordPlaybackStop before they get here. The banner's timer is switched off first so that it
// does not poll for a closed form.
void RecordPlaybackFullScreenDialog::Close() {
  if (Banner) {
    Banner->StatusTimer.OnSetEnabled(false);
    Banner->Close();
  }
  WidgetClass::Close();
  MainApp::Messages()->UnRegister(this);
}

XString RecordPlaybackFullScreenDialog::GetUsbPath() const { return Record::GetUsbPath(DiskName); }

SkinBin::RecordPlaybackData* RecordPlaybackFullScreenDialog::Entry() const { return EntryAt(ItemIndex); }

void RecordPlaybackFullScreenDialog::PlayEntry(int32_t positionMs) {
  if (SkinBin::RecordPlaybackData* entry = Entry())
    MainApp::DeviceInterface()->RecordPlaybackPlay(GetUsbPath(), entry->RecordId, 0, positionMs);
}

void RecordPlaybackFullScreenDialog::ShowBanner() {
  if (Banner) Banner->Show();
}

void RecordPlaybackFullScreenDialog::SkipPlayback(bool next) {
  SkinBin::DB_RecordPlaybackInfo* table = PlaybackEntries();
  // With fewer than two recordings there is nothing to skip to, and the current one plays on
  // undisturbed.
  if (ItemIndex < 0 || !table || table->GetNumEvents() < 2) return;
  int32_t count = std::min(table->GetNumEvents(), SkinBin::DB_RecordPlaybackInfo::Capacity);
  // Wraps at both ends: with three recordings, next goes from index 2 to 0 and previous from 0 to
  // 2. The new index is also what ReturnToList hands over, so the list focuses the recording last
  // played.
  ItemIndex = next ? (ItemIndex + 1 >= count ? 0 : ItemIndex + 1) : (ItemIndex <= 0 ? count - 1 : ItemIndex - 1);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->RecordPlaybackStop(false);
  // A skipped-to recording starts at 0, whatever position is saved in its entry.
  PlayEntry(0);
  // The banner follows the recording that plays now.
  if (SkinBin::RecordPlaybackData* entry = Entry()) {
    FileName = FileNameOf(entry, GetUsbPath());
    if (Banner) Banner->ShowRecording(GetUsbPath(), FileName);
  }
}

void RecordPlaybackFullScreenDialog::ApplyRepeatChange() {
  if (Banner) Banner->OnSetRepeatMode(MainApp::DeviceInterface()->OnGetPlayback_Repeat());
}

void RecordPlaybackFullScreenDialog::ExitByDeviceRemoved() { LeaveByDeviceRemoved(*this); }

void RecordPlaybackFullScreenDialog::StopAndClose(bool keepPosition) {
  MainApp::DeviceInterface()->RecordPlaybackStop(keepPosition);
}

void RecordPlaybackFullScreenDialog::EnterPrevState(XObject*) {
  ReturnToList(*this, ReturnClass, ItemIndex, DiskName, NextOpenMode());
}

void RecordPlaybackFullScreenDialog::HandleMessage(Structures::Message* message) {
  WidgetClass::HandleMessage(message);
  if (!message) return;
  if (message->Id == Constants::MSG_EXIT_MEDIA_STATE) {
    // A request to leave is turned into a Clear key press, so it takes the same path as the key:
    // stop, close, restore the source.
    auto* key = Ew::New<Core::KeyEvent>()->Initialize(Core::Clear, true);
    HandleEvent(key);
  } else if (message->Id == Constants::MSG_APPLY_REPEAT) {
    ApplyRepeatChange();
  }
}

// Playback and status events are used up here, while standby goes on to the base class after
// closing. Of the keys only presses are handled; releases go to the base class.
XObject* RecordPlaybackFullScreenDialog::HandleEvent(Core::Event* event) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (auto* playback = Ew::Cast<Events::RecordPlaybackStatusEvent>(event)) {
    if (playback->DeviceRemoved) {
      ExitByDeviceRemoved();
    } else if (playback->PlayStatus == RECORD_PLAYBACK_STATUS_BEGINNING) {
      if (Banner) {
        Banner->OnSetPlayRate(1);
        Banner->OnSetPlayState(XPM_RECORD_PLAYBACK_STATE_PLAY);
      }
      PlayEntry(0);
      ShowBanner();
    } else if (playback->PlayStatus == RECORD_PLAYBACK_STATUS_END) {
      int32_t repeat = device->OnGetPlayback_Repeat();
      SkinBin::DB_RecordPlaybackInfo* table = PlaybackEntries();
      bool several = table && table->GetNumEvents() >= 2;
      // Repeat-all needs its own test for several recordings, because SkipPlayback returns without
      // doing anything for a single one and playback would stay at its end.
      if (repeat == kRepeatAll && several) {
        SkipPlayback(true);
      } else if (repeat == kRepeatAll || repeat == kRepeatOne) {
        // One recording under repeat-all starts again like repeat-one.
        device->RecordPlaybackStop(false);
        PlayEntry(0);
      } else {
        device->RecordPlaybackStop(false);
        // Posted, not called, because the return closes this form and should not happen while its
        // event handler is still running.
        EwPostSignal(Ew::MakeSlot<&RecordPlaybackFullScreenDialog::EnterPrevState>(this));
      }
    }
    return this;
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    if (IsOurDiskRemoved(status, GetUsbPath())) ExitByDeviceRemoved();
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) {
    // Playback has to stop here, as Close leaves the device running.
    device->RecordPlaybackStop(false);
    Close();
    return WidgetClass::HandleEvent(event);
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WidgetClass::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Ok:
    case Core::Play: {
      if (Banner) {
        Banner->OnSetPlayRate(1);
        Banner->OnSetPlayState(XPM_RECORD_PLAYBACK_STATE_PLAY);
      }
      SkinBin::RecordPlaybackStatus* status = device->GetRecordPlaybackStatus();
      // Starts the recording again at the present position, which ends a pause or a wind. The
      // status counts seconds and the play call takes milliseconds: 90 becomes 90000.
      if (Entry()) PlayEntry(status->Position * 1000);
      ShowBanner();
      return this;
    }
    case Core::Exit:
    case Core::Clear:
      // Leaves recording playback altogether: the source goes back to the last one and the list is
      // not opened. Return and Stop instead pass true to the stop call and go back to the list.
      device->RecordPlaybackStop(false);
      Close();
      device->SetLastSource();
      return WidgetClass::HandleEvent(event);
    case Core::Left:
      SkipPlayback(false);
      return this;
    case Core::Right:
      SkipPlayback(true);
      return this;
    case Core::SkipBack:
      // The step length comes from the user's setting, read at each press.
      device->RecordPlaybackSkipBackward(device->OnGetBackwardSkipTime());
      ShowBanner();
      return this;
    case Core::SkipForward:
      device->RecordPlaybackSkipForward(device->OnGetForwardSkipTime());
      ShowBanner();
      return this;
    case Core::Return:
      device->RecordPlaybackStop(true);
      EwPostSignal(Ew::MakeSlot<&RecordPlaybackFullScreenDialog::EnterPrevState>(this));
      return this;
    case Core::Pause:
      if (Banner) {
        Banner->OnSetPlayRate(1);
        Banner->OnSetPlayState(Banner->PlayState == XPM_RECORD_PLAYBACK_STATE_PAUSE ? XPM_RECORD_PLAYBACK_STATE_PLAY
                                                                                   : XPM_RECORD_PLAYBACK_STATE_PAUSE);
        Banner->OnSetVisible(true);
        // No timeout while paused, so the banner stays up. Info is ignored meanwhile, since it
        // tests for a nonzero time; the next Show sets one again.
        Banner->ChangeTimeOut(0);
      }
      device->RecordPlaybackPause();
      return this;
    case Core::Stop:
      device->RecordPlaybackStop(true);
      EwPostSignal(Ew::MakeSlot<&RecordPlaybackFullScreenDialog::EnterPrevState>(this));
      return this;
    case Core::Rewind:
    case Core::FastForward: {
      int32_t wind = key->KeyCode == Core::Rewind ? XPM_RECORD_PLAYBACK_STATE_FAST_BACKWARD
                                                 : XPM_RECORD_PLAYBACK_STATE_FAST_FORWARD;
      if (Banner) {
        // Must be worked out before the state changes, because it compares the old state with the
        // new direction. From normal play it gives the first fast step, a further press in the
        // same direction gives the next, and step 9 is followed by 1. The state is then set before
        // the rate, as the label is built from both.
        int32_t rate = NextWindRate(Banner->PlayState, Banner->PlayRate, wind);
        Banner->OnSetPlayState(wind);
        Banner->OnSetPlayRate(rate);
      }
      if (wind == XPM_RECORD_PLAYBACK_STATE_FAST_BACKWARD)
        device->RecordPlaybackFastBackward();
      else
        device->RecordPlaybackFastForward();
      ShowBanner();
      return this;
    }
    case Core::Info:
      // Toggles the banner. Brought up this way it gets its own display time instead of the one
      // Show uses.
      if (Banner && Banner->TimeOutValue != 0) {
        Banner->OnSetVisible(!Banner->Visible);
        if (Banner->Visible) Banner->ChangeTimeOut(PlaybackFullScreenBanner::ShownAfterInfo);
      }
      return this;
    default:
      return WidgetClass::HandleEvent(event);
  }
}

// PlayOptionsDialog

PlayOptionsDialog::PlayOptionsDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  Layer = 128;
  OnTimeOut = XSlot{};
  OnSetBounds(MakeRect(0, 0, 370, 200));
  OnSetCaption(Strings::Text(RecordPlayback::PlayOptions));
  CaptionText.OnSetEllipsis(true);
  OnSetFrameWidth(0);
  const XVariant<XStringConst>* texts[ButtonCount] = {&RecordPlayback::ResumeFromLast,
                                                      &RecordPlayback::PlayFromBeginning};
  for (int32_t i = 0; i < ButtonCount; ++i) {
    SkinBin::Button& button = Buttons[i];
    // Rows of 28 pixels at a pitch of 37: the first spans 90 to 118, the second 127 to 155.
    button.OnSetBounds(MakeRect(20, 90 + 37 * i, 350, 118 + 37 * i));
    button.OnSetText(Strings::Text(*texts[i]));
    button.OnSetTag(i);
    button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::CECInputDialogButtonFocus));
    button.OnSetNonfocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
    button.OnSetFocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
    button.OnSetOnActivate(Ew::MakeSlot<&PlayOptionsDialog::DoActivate>(this));
    Add(&button, 0);
  }
  // Resuming is the default, so a plain OK keeps the saved position.
  OnSetFocus(&Buttons[ResumeButton]);
  Refresh();
}

void PlayOptionsDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  ReadSelection(parameter, ReturnClass, ItemIndex, FileName, DiskName);
}

void PlayOptionsDialog::Refresh() {
  WyrWidgetClass::Refresh();
  StackButtons(*this, Buttons, ButtonCount);
}

XString PlayOptionsDialog::GetUsbPath() const { return Record::GetUsbPath(DiskName); }

// Removal can arrive as either of two event types, and both are checked. Other events that are not
// key presses go to the base class, unlike in the player, which uses up status events.
XObject* PlayOptionsDialog::HandleEvent(Core::Event* event) {
  auto* playback = Ew::Cast<Events::RecordPlaybackStatusEvent>(event);
  auto* status = Ew::Cast<Events::StatusEvent>(event);
  if ((playback && playback->DeviceRemoved) || (status && IsOurDiskRemoved(status, GetUsbPath()))) {
    ExitByDeviceRemoved();
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) {
    Close();
    return WyrWidgetClass::HandleEvent(event);
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  ResetTimeout(this);
  switch (key->KeyCode) {
    case Core::Up:
    case Core::Down: {
      // With two buttons Up and Down do the same: (0 + 1) % 2 is 1 and (1 + 1) % 2 is 0. Focus on
      // anything else counts as the resume button.
      int32_t at = Focus.get() == &Buttons[BeginningButton] ? BeginningButton : ResumeButton;
      OnSetFocus(&Buttons[(at + 1) % ButtonCount]);
      return this;
    }
    case Core::Return:
      // Without a previous state there is nowhere to go back to; the key is used up and the popup
      // stays open.
      if (PrevState) EwPostSignal(Ew::MakeSlot<&PlayOptionsDialog::EnterPrevState>(this));
      return this;
    case Core::Exit:
    case Core::Clear:
      Close();
      MainApp::DeviceInterface()->SetLastSource();
      WyrWidgetClass::HandleEvent(event);
      return this;
    default:
      WyrWidgetClass::HandleEvent(event);
      // The base class sees the key, but its result is dropped and the key reported as handled, so
      // that it does not travel on to what lies beneath the popup.
      return this;
  }
}

void PlayOptionsDialog::DoActivate(XObject* sender) {
  auto* button = Ew::Cast<SkinBin::Button>(sender);
  if (!button) return;
  // The button itself says what to do, whatever language its label is in.
  if (button == &Buttons[BeginningButton]) {
    // Writes into the shared table, where the player's Initialize reads the start position.
    // Resuming leaves the entry as it is. If the index has no entry, the player still opens but
    // finds nothing to play.
    if (SkinBin::RecordPlaybackData* entry = EntryAt(ItemIndex)) entry->Info4 = 0;
  } else if (button != &Buttons[ResumeButton]) {
    return;
  }
  // Posted so that the button finishes its activation before the popup holding it is closed.
  EwPostSignal(Ew::MakeSlot<&PlayOptionsDialog::LaunchFullScreenPlayer>(this));
}

void PlayOptionsDialog::LaunchFullScreenPlayer(XObject*) {
  if (!OwnerSubSystem) return;
  auto* selected = Ew::New<MediaPlayer::SelectedParam>();
  selected->ItemIndex = ItemIndex;
  selected->ReturnClass = ReturnClass;
  selected->Name = FileName;
  selected->Location = DiskName;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &RecordPlaybackFullScreenDialog::EwClass;
  state->Parameter = selected;
  // Passes on the popup's own previous state, so that Return in the player leads to the list and
  // not back to this popup.
  state->PrevState = PrevState;
  // A reference of its own keeps the owner usable after Close; the popup has to be gone before the
  // player takes over.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  popups->ChangeState(state);
}

void PlayOptionsDialog::EnterPrevState(XObject*) {
  ReturnToList(*this, ReturnClass, ItemIndex, DiskName, NextOpenMode());
}

void PlayOptionsDialog::ExitByDeviceRemoved() { LeaveByDeviceRemoved(*this); }

}  // namespace Record

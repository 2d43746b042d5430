/*
 * Shows the recordings of one disk with a small preview picture and lets the viewer play, rename
 * or delete the focused one. Initialize takes the disk and start position, loads the list and
 * starts the status timer; Close stops the timers and restores the full picture. The list's slots
 * refresh the file details or launch a player, HandleEvent serves keys and device events, and
 * HandleMessage receives the pop-ups' answers. PlayState and PlayRate change at once on a key and
 * are then overwritten by the next status check. Close does not stop playback, so whoever leaves
 * must stop it or hand it over.
 */
#include "units/Record/PlaybackDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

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
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/DeviceSelectDialog.h"
#include "units/Record/PlaybackFullScreen.h"
#include "units/RecordPlayback/PlaybackTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/Structures/Records.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::RecordPlaybackDialog, Record::RecordListScreen)

namespace Record {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

// The help row: the least blank between a label and the next icon, and how
// far right the row may reach.
constexpr int32_t kHelpEntryGap = 8, kHelpRowRight = 950;

constexpr XColor kPlaybackYellow{0xF9, 0xBC, 0x28, 0xFF};
constexpr int32_t kTitleLength = 63;
// Winding steps run from 2 to 9 and stand for powers of two, so the last one shows as x256.
constexpr int32_t kFastestStep = 9;
// HandleEvent needs both numbers together, and a match with this screen's disk, before it leaves
// on a status event.
constexpr int32_t kDeviceRemovedStatus = 18, kDeviceGone = 5;
// The media services' status that the pop-ups pass on as a message.
constexpr int32_t kForwardedStatus = 27;

XString Ansi(const std::string& text) { return EwNewStringAnsi(text.c_str()); }

// Reserves three bytes for each character plus the terminator (4 characters give 13 bytes), then
// cuts the buffer at the first zero byte. An empty string skips the conversion and comes back
// empty.
std::string AnsiOf(XString text) {
  int32_t length = EwGetStringLength(text);
  std::string out(static_cast<size_t>(length) * 3 + 1, '\0');
  if (length > 0) EwStringToAnsi(text, out.data(), static_cast<int32_t>(out.size()), '?');
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Unlike SetUpScreenText this keeps the bounds it is given, so a right-hand or centred text stays
// within its field when its string changes.
void SetUpPlaybackText(Views::Text& text, XRect bounds, XString string, XColor color, int32_t alignH) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(Fonts::EPGListFont0));
  text.OnSetColor(color);
  text.OnSetAlignH(static_cast<uint16_t>(alignH));
  text.OnSetAlignV(1);
  text.OnSetString(string);
}

}  // namespace

// Looks for a disk name anywhere in the text, so "/mnt/removable/usbc/x" gives
// "/mnt/removable/usbc". The table's order decides when several names occur, and a text with none
// of them, the empty one included, falls back to usba.
XString GetUsbPath(XString name) {
  static constexpr const char* kDisks[] = {"usba", "usbb", "usbc", "usbd"};
  std::string text = AnsiOf(name);
  for (const char* disk : kDisks)
    if (text.find(disk) != std::string::npos) return Ansi(std::string("/mnt/removable/") + disk);
  return Ansi("/mnt/removable/usba");
}

// 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds: "01:02:05". Negative times count
// as zero, and hours are not wrapped at 24, so long times just grow wider than two digits.
XString PlayTimeFormat(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
  return Ansi(text);
}

// Fast and slow winding share the icon of their direction. An unknown state gives null, which
// OnSetPlayState takes as "keep the present icon".
Resources::Bitmap* PlayStateBitmap(int32_t state) {
  switch (state) {
    case XPM_RECORD_PLAYBACK_STATE_STOP: return Art::Bitmap(Bitmaps::MediaStop);
    case XPM_RECORD_PLAYBACK_STATE_PAUSE: return Art::Bitmap(Bitmaps::MediaPause);
    case XPM_RECORD_PLAYBACK_STATE_PLAY: return Art::Bitmap(Bitmaps::MediaPlay);
    case XPM_RECORD_PLAYBACK_STATE_FAST_FORWARD:
    case XPM_RECORD_PLAYBACK_STATE_SLOW_FORWARD: return Art::Bitmap(Bitmaps::MediaForward);
    case XPM_RECORD_PLAYBACK_STATE_FAST_BACKWARD:
    case XPM_RECORD_PLAYBACK_STATE_SLOW_BACKWARD: return Art::Bitmap(Bitmaps::MediaBackward);
    default: return nullptr;
  }
}

// Step 2 gives 1 << 1, so "x2"; step 4 gives "x8" when fast and "x1/8" when slow. Null means there
// is no rate to show: steps 0 and 1, steps past the fastest, and states that are not winding.
XString PlayRateText(int32_t state, int32_t rate) {
  if (rate < 2 || rate > kFastestStep) return nullptr;
  std::string number = std::to_string(1 << (rate - 1));
  if (state == XPM_RECORD_PLAYBACK_STATE_FAST_FORWARD || state == XPM_RECORD_PLAYBACK_STATE_FAST_BACKWARD)
    return Ansi("x" + number);
  if (state == XPM_RECORD_PLAYBACK_STATE_SLOW_FORWARD || state == XPM_RECORD_PLAYBACK_STATE_SLOW_BACKWARD)
    return Ansi("x1/" + number);
  return nullptr;
}

// Starting to wind or turning round begins at step 2; further presses count up to 9 and then
// return 1, which the caller turns into normal play. From play the presses therefore give 2, 3,
// ... 9, 1 and then 2 again.
int32_t NextWindRate(int32_t state, int32_t rate, int32_t windState) {
  if (state != windState) return 2;
  return rate >= kFastestStep ? 1 : rate + 1;
}

// Refuses an empty name, both kinds of slash and two dots in a row anywhere, so a name such as
// "a..b.mpg" is refused too. DeleteFocusedRecording relies on this before it joins the name to the
// disk's folder.
bool IsPlainFileName(XString name) {
  std::string text = AnsiOf(name);
  return !text.empty() && text.find('/') == std::string::npos && text.find("..") == std::string::npos &&
         text.find('\\') == std::string::npos;
}

// Swaps the last three characters, so "/disk/show.mpg" becomes "/disk/show.nav". The dot is not
// looked for: the path has to end in a three-letter extension. A path of fewer than three
// characters gives null.
XString IndexFilePath(XString path) {
  int32_t length = EwGetStringLength(path);
  if (length < 3) return nullptr;
  return EwConcatString(EwStringLeft(path, length - 3), Ansi("nav"));
}

// RecordPlaybackDialog

RecordPlaybackDialog::RecordPlaybackDialog(XObject* link, XHandle argument) : RecordListScreen(link, argument) {
  WinID = WinIDs::WIN_ID_RecordPlaybackDialog;
  Layer = 1;
  OnSetTimeOutValue(0);
  // The slot is emptied along with the value, so a time-out has nothing to call here even though
  // HandleEvent still calls ResetTimeout.
  OnTimeOut = XSlot{};
  // The default target of the Return key. EnterPrevState goes to this class, LaunchPlayer hands it
  // on to the player, and the Yellow key compares it with the record menu.
  PrevState = &MediaPlayer::MediaDeviceSelectDialog::EwClass;
  PreemptiveFocus = true;
  IsShortcut = false;
  HideChannelBar();
  BackgroundImage.OnSetBounds(MakeRect(0, 0, 48, 48));
  BackgroundImage.OnSetBitmap(Art::Bitmap(Bitmaps::MediaMovieBg));
  BackgroundImage.OnSetAutoSize(true);
  TitleIcon.OnSetBounds(MakeRect(10, 0, 210, 50));
  TitleIcon.OnSetBitmap(Art::Bitmap(Bitmaps::RecordPlaybackTitleIcon));
  TitleIcon.OnSetAutoSize(true);
  FolderIcon.OnSetBounds(MakeRect(20, 55, 46, 74));
  FolderIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaMovieFolder));
  FolderIcon.OnSetVisible(false);
  SetUpScreenText(SortText, MakeRect(20, 502, 56, 526), Strings::Text(RecordPlayback::SortLabel), TitleColor);
  SortText.OnSetVisible(false);
  SetUpPlaybackText(SeparatorText, MakeRect(50, 55, 57, 79), Ansi("/"), Art::WhiteColor, 0);
  SeparatorText.OnSetVisible(false);
  SetUpPlaybackText(PositionText, MakeRect(242, 501, 360, 523), nullptr, Art::WhiteColor, 2);
  SetUpPlaybackText(FileSizeView, MakeRect(390, 330, 935, 354), Strings::Text(MediaPlayer::FileSize),
                    Art::WhiteColor, 0);
  SetUpScreenFrame(ControlFrame, MakeRect(422, 395, 912, 455), Bitmaps::MediaPopBg);
  SetUpPlaybackText(FileNameView, MakeRect(390, 55, 940, 75), Strings::Text(RecordPlayback::FileNameLabel),
                    Art::WhiteColor, 0);
  FileNameView.OnSetEllipsis(true);
  SetUpPlaybackText(ElapsedText, MakeRect(522, 401, 597, 422), Ansi("00:00:00"), Art::WhiteColor, 0);
  SetUpPlaybackText(TotalText, MakeRect(808, 401, 882, 422), Ansi("00:00:00"), Art::WhiteColor, 2);
  Progress.OnSetBounds(MakeRect(522, 421, 882, 433));
  // Shown until the first status check replaces it with the real position or zero.
  Progress.OnSetValue(50);
  Progress.OnSetCurrentIndicatorPos(2);
  const XRect borders[3] = {MakeRect(10, 50, 376, 530), MakeRect(380, 50, 950, 320), MakeRect(380, 324, 950, 530)};
  for (int32_t i = 0; i < 3; ++i) SetUpScreenFrame(Borders[i], borders[i], Bitmaps::EPG_VideoBorder);
  const XPoint lines[5][2] = {{{13, 78}, {373, 78}},
                              {{383, 78}, {947, 78}},
                              {{383, 492}, {947, 492}},
                              {{13, 500}, {373, 500}},
                              {{383, 356}, {947, 356}}};
  for (int32_t i = 0; i < 5; ++i) SetUpScreenLine(Separators[i], lines[i][0], lines[i][1]);
  PlayStateIcon.OnSetBounds(MakeRect(420, 395, 480, 455));
  PlayStateIcon.OnSetAlignH(1);
  PlayStateIcon.OnSetAlignV(1);
  // Set directly, because OnSetPlayState returns early for an unchanged state and would leave the
  // icon empty at the start.
  PlayStateIcon.OnSetBitmap(PlayStateBitmap(PlayState));
  SetUpPlaybackText(RateText, MakeRect(432, 460, 469, 482), Ansi("x2"), Art::WhiteColor, 1);
  RateText.OnSetVisible(false);
  VideoArea.OnSetBounds(MakeRect(465, 86, 865, 311));
  VideoArea.OnSetColor(XColor{0, 0, 0, 255});
  VideoArea.OnSetVisible(false);
  VideoBorder.OnSetBounds(MakeRect(463, 84, 867, 313));
  VideoBorder.OnSetWidth(2);
  VideoBorder.OnSetColor(kPlaybackYellow);
  ClockText.OnSetColor(kPlaybackYellow);
  VolumeText.OnSetColor(kPlaybackYellow);
  XString page = Strings::Text(RecordPlayback::HelpPage);
  const HelpEntry help[HelpEntries] = {{&Bitmaps::HelpBarPageUpDown, 392, page, 424},
                                       {&Bitmaps::HelpBarGreenBall, 552, Strings::Text(RecordPlayback::HelpRename), 584},
                                       {&Bitmaps::HelpBarQuick, 672, Strings::Text(RecordPlayback::HelpFeature), 704},
                                       {&Bitmaps::HelpBarRedBall, 782, Strings::Text(RecordPlayback::HelpDelete), 814},
                                       {&Bitmaps::HelpBarExit, 872, Strings::Text(RecordPlayback::HelpExit), 904}};
  // A longer label (French, Spanish) pushes the entries after it to the
  // right instead of running into the next icon; the row then moves left by
  // as much as it would pass the screen's right edge.
  Resources::Font* helpFont = Art::Font(Fonts::EPGListFont0);
  // Each entry's shift to the right of its designed place; the first entry keeps 0.
  int32_t shifts[HelpEntries] = {};
  int32_t end = 0;
  for (int32_t i = 0; i < HelpEntries; ++i) {
    // If the first label starts at 424 and is 130 wide, it ends at 554; the next icon, designed
    // for 552, then needs 554 + 8 - 552 = 10. Taking the larger of this and the previous shift
    // keeps later entries from sliding back.
    if (i > 0) shifts[i] = std::max(shifts[i - 1], end + kHelpEntryGap - help[i].IconX);
    int32_t length = EwGetStringLength(help[i].Text);
    end = help[i].TextX + shifts[i] + (length > 0 ? helpFont->GetTextWidth(help[i].Text, 0, length) : 0);
  }
  // A row ending at 970 moves back by 20, the first entry included; a row that ends at 950 or
  // before stays where it is.
  int32_t back = std::max(0, end - kHelpRowRight);
  for (int32_t i = 0; i < HelpEntries; ++i) {
    int32_t iconX = help[i].IconX + shifts[i] - back, textX = help[i].TextX + shifts[i] - back;
    HelpIcons[i].OnSetBitmap(Art::Bitmap(*help[i].Icon));
    HelpIcons[i].OnSetBounds(MakeRect(iconX, 496, iconX + 28, 524));
    SetUpScreenText(HelpTexts[i], MakeRect(textX, 501, textX + 40, 521), help[i].Text, Art::WhiteColor);
    // The labels must use the font they were measured in, or the shifts above would not fit them.
    HelpTexts[i].OnSetFont(helpFont);
  }
  List.OnSetBounds(MakeRect(25, 87, 361, 497));
  List.OnSetOnFocusChanged(Ew::MakeSlot<&RecordPlaybackDialog::UpdateContentInfo>(this));
  List.OnSetOnItemActivate(Ew::MakeSlot<&RecordPlaybackDialog::DoItemActivate>(this));
  // The first check comes one second after the timer is enabled, then one each second. Initialize
  // enables it and Close disables it.
  StatusTimer.OnSetBegin(1000);
  StatusTimer.OnSetPeriod(1000);
  StatusTimer.OnSetOnTrigger(Ew::MakeSlot<&RecordPlaybackDialog::StatusCheckSlot>(this));
  // Views added later lie on top of earlier ones, so the background comes first and the video area
  // and its border come after the frames.
  for (Core::View* view : std::initializer_list<Core::View*>{
           &BackgroundImage, &Borders[0], &Borders[1], &Borders[2], &TitleIcon, &FolderIcon, &SortText,
           &SeparatorText, &PositionText, &FileSizeView, &ControlFrame, &FileNameView, &ElapsedText, &TotalText,
           &Progress, &Separators[0], &Separators[1], &Separators[2], &Separators[3], &Separators[4],
           &PlayStateIcon, &RateText, &VideoArea, &VideoBorder})
    Add(view, 0);
  for (int32_t i = 0; i < HelpEntries; ++i) {
    Add(&HelpIcons[i], 0);
    Add(&HelpTexts[i], 0);
  }
  Add(&List, 0);
  OnSetFocus(&List);
}

// The screen has no source or channel bar of its own.
void RecordPlaybackDialog::HideChannelBar() {
  for (Core::View* view : std::initializer_list<Core::View*>{&SourceFrame, &SourceIcon, &SourceText, &ChannelFrame,
                                                             &ChannelLogo, &ChannelNumberText, &ChannelNameText})
    view->OnSetVisible(false);
}

void RecordPlaybackDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  RecordListScreen::Initialize(parameter);
  // Hidden once more, as the base's Initialize has just filled the top bar.
  HideChannelBar();
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->StartAnimation();
  XObject* data = parameter ? parameter->Data.get() : nullptr;
  // Two kinds of parameter open this screen: one carries just the disk's name, the other also an
  // item to focus. With neither, DiskName stays as it is.
  if (auto* selected = Ew::Cast<MediaPlayer::SelectedParam>(data)) {
    DiskName = selected->Name;
  } else if (auto* open = Ew::Cast<SkinBin::UserRefInt>(data)) {
    // Value counts from 0 and InitialItemIndex from 1, so 4 becomes 5. A Value of -1 becomes 0,
    // for which UpdateMediaList picks the first item.
    InitialItemIndex = open->Value + 1;
    DiskName = open->Text;
  }
  // Switches the source just when it differs; both StopAndLeave and ExitByDeviceRemoved call
  // SetLastSource on the way out.
  if (device->GetCurrentSource(0) != SkinBin::Wrapper::GetExtSourceId())
    device->SetSource(0, SkinBin::Wrapper::GetExtSourceId());
  // UpdateMediaList takes the waiting circle away again once the list is loaded.
  OnSetShowWaiting(1);
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  UpdateMediaList();
  UpdateSortName();
  // The same rectangle as VideoArea, given as a size: 865 - 465 = 400 wide and 311 - 86 = 225
  // high. Change the two together.
  device->SetDisplayWindow(465, 86, 400, 225);
  StatusTimer.OnSetEnabled(true);
}

// May run twice for one exit, since StopAndLeave closes the screen and the EnterPrevState it posts
// closes it again; each step has to bear that.
void RecordPlaybackDialog::Close() {
  StatusTimer.OnSetEnabled(false);
  // The list has a timer of its own, which must not fire for a screen that is closed.
  List.PreviewTimer.OnSetEnabled(false);
  RecordListScreen::Close();
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->StopAnimation();
  RemoveWarningMessage();
  VideoArea.OnSetVisible(false);
  device->SetDisplayWindow(0, 0, 960, 540);
}

// The subsystem's help bar is cleared whenever the focus comes back, for instance from a pop-up,
// because this screen draws its own help row in that place.
void RecordPlaybackDialog::HandleFocus(bool focused) {
  RecordListScreen::HandleFocus(focused);
  if (focused && OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
}

// Also reloads the list after a deletion or a change of sorting. An empty list leaves the focus
// and InitialItemIndex alone, but the waiting circle is taken away either way.
void RecordPlaybackDialog::UpdateMediaList() {
  List.FolderPath = DiskFolder();
  List.Initialize(Primitives::NewRoutingParameter(this));
  if (List.DataSource && List.DataSource->Num > 0) {
    // The requested position serves one successful load; after it is set to -1, later loads start
    // at the first item. A position of 8 in a list of 5 is cut to 5.
    int32_t position = InitialItemIndex >= 1 ? InitialItemIndex : 1;
    InitialItemIndex = -1;
    List.OnSetCurrentItemIndex(std::min(position, List.DataSource->Num));
    List.OnSetVisible(true);
  }
  OnSetShowWaiting(0);
}

void RecordPlaybackDialog::ApplySortChange() {
  UpdateSortName();
  UpdateMediaList();
}

void RecordPlaybackDialog::UpdateSortName() {
  OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(SkinBin::OPTION_TYPE_PLAYBACK_SORT_TYPE);
  if (!option) return;
  // The order matters: the value is fetched from the option's reference before Val2Id and GetData
  // work from it, and Data is read last.
  option->Initialize(this);
  if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
  option->Val2Id(this);
  option->GetData(this);
  auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get());
  // Without the option's text the label keeps what it showed before, which at first means hidden.
  if (!courier) return;
  XString label = EwConcatString(option->Name, Ansi(": "));
  SortText.OnSetString(EwConcatString(label, courier->Text));
  SortText.OnSetVisible(true);
}

// Runs on each change of the list's focus. With no focused item the old details stay.
void RecordPlaybackDialog::UpdateContentInfo(XObject*) {
  ListForm::RecordPlaybackListItem* item = List.FocusedItem();
  if (!item) return;
  FileNameView.OnSetString(EwConcatString(Strings::Text(RecordPlayback::FileNameLabel), item->FilePath));
  ShowFileSize(EwConcatString(EwConcatString(DiskFolder(), Ansi("/")), item->FilePath));
  int32_t count = List.DataSource ? List.DataSource->Num : 0;
  // ItemIndex counts from 0, so index 2 of 7 items shows as "3/7".
  PositionText.OnSetString(Ansi(std::to_string(item->ItemIndex + 1) + "/" + std::to_string(count)));
}

void RecordPlaybackDialog::ShowFileSize(XString path) {
  FileSizeView.OnSetVisible(true);
  FileSizeView.OnSetString(MediaPlayer::FileSizeString(MainApp::DeviceInterface()->GetFileSize(path)));
}

// A negative value is stored but sends no message.
void RecordPlaybackDialog::OnSetShowWaiting(int32_t value) {
  ShowWaiting = value;
  if (value >= 0) MainApp::SendMessage(Constants::MSG_SHOW_WAITING_CIRCLE, value, &NonMenuSystem::NonMenuSystem::EwClass);
}

// A state without an icon is still stored; the previous icon stays on show.
void RecordPlaybackDialog::OnSetPlayState(int32_t state) {
  if (state == PlayState) return;
  PlayState = state;
  if (Resources::Bitmap* icon = PlayStateBitmap(state)) PlayStateIcon.OnSetBitmap(icon);
}

// The text depends on PlayState, so a winding state has to be set before its rate: step 3 reads
// "x4" or "x1/4" by the state at the time of the call. Rates 0 and 1 hide the text in any state,
// so they may come first.
void RecordPlaybackDialog::OnSetPlayRate(int32_t rate) {
  if (rate == PlayRate) return;
  PlayRate = rate;
  XString text = PlayRateText(PlayState, rate);
  if (text) RateText.OnSetString(text);
  RateText.OnSetVisible(text != nullptr);
}

void RecordPlaybackDialog::ResetProgress() {
  Progress.OnSetValue(0);
  ElapsedText.OnSetString(Ansi("00:00:00"));
}

// Takes over what the device reports, which also corrects a state or rate that a key set ahead of
// it. While stopped, the position goes back to zero and the total time is left as it was.
void RecordPlaybackDialog::StatusCheckSlot(XObject*) {
  SkinBin::RecordPlaybackStatus* status = MainApp::DeviceInterface()->GetRecordPlaybackStatus();
  OnSetPlayState(status->PlayState);
  OnSetPlayRate(status->PlayRate);
  if (PlayState == XPM_RECORD_PLAYBACK_STATE_STOP) {
    ResetProgress();
    return;
  }
  TotalText.OnSetString(PlayTimeFormat(status->Length));
  // The maximum goes first, so that the new position is not measured against the length of the
  // previous recording.
  Progress.OnSetMax(status->Length);
  ElapsedText.OnSetString(PlayTimeFormat(status->Position));
  Progress.OnSetValue(status->Position);
}

// A recording with a stored position goes to the play options, with the preview stopped first; one
// without goes straight to the full-screen player while the preview runs on. Both launches are
// posted, because they close this screen and should not do so in the middle of the current event.
void RecordPlaybackDialog::DoItemActivate(XObject* sender) {
  auto* item = Ew::Cast<ListForm::RecordPlaybackListItem>(sender);
  if (!item) return;
  if (item->LastPosition != 0) {
    List.StopPreview();
    MainApp::DeviceInterface()->RecordPlaybackStop(false);
    EwPostSignal(Ew::MakeSlot<&RecordPlaybackDialog::LaunchPlayOptionsDialog>(this));
  } else {
    EwPostSignal(Ew::MakeSlot<&RecordPlaybackDialog::LaunchFullScreenPlayer>(this));
  }
}

namespace {

// Builds the whole parameter before Close, while the focused item is at hand. The player learns
// both ways back: this screen as its previous state and this screen's own PrevState as
// ReturnClass.
void LaunchPlayer(RecordPlaybackDialog& dialog, XClass player) {
  ListForm::RecordPlaybackListItem* item = dialog.List.FocusedItem();
  if (!item || !dialog.OwnerSubSystem) return;
  auto* selected = Ew::New<MediaPlayer::SelectedParam>();
  selected->ItemIndex = item->ItemIndex;
  selected->ReturnClass = dialog.PrevState;
  selected->Name = item->FilePath;
  selected->Location = dialog.DiskName;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = player;
  state->Parameter = selected;
  state->PrevState = &RecordPlaybackDialog::EwClass;
  // Held in a reference of its own, so that ChangeState does not depend on what Close leaves in
  // OwnerSubSystem.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = dialog.OwnerSubSystem;
  // The player takes the video over: the preview is not stopped here.
  dialog.List.IsPreviewStarted = false;
  dialog.Close();
  popups->ChangeState(state);
}

}  // namespace

void RecordPlaybackDialog::LaunchPlayOptionsDialog(XObject*) { LaunchPlayer(*this, &PlayOptionsDialog::EwClass); }

void RecordPlaybackDialog::LaunchFullScreenPlayer(XObject*) {
  LaunchPlayer(*this, &RecordPlaybackFullScreenDialog::EwClass);
}

// Opens the key pad with the present title and leaves this screen open below it. The new title
// comes back as MSG_LABEL_CHANGE in HandleMessage.
void RecordPlaybackDialog::UpdateProgramTitle(XObject*) {
  ListForm::RecordPlaybackListItem* item = List.FocusedItem();
  if (!item || !OwnerSubSystem) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = kTitleLength;
  open->OpenMode = MenuTriggered ? Constants::MSG_FROM_MENUSYSTEM : Constants::MSG_FROM_NONMENUSYSTEM;
  open->Text = item->Text;
  open->Trigger = this;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &NonMenuSystem::KeyPad::EwClass;
  state->Parameter = open;
  state->PrevState = &RecordPlaybackDialog::EwClass;
  OwnerSubSystem->ChangeState(state);
}

// Reached through MSG_DELETE_ITEM, after the Red key's confirm dialog. Playback stops first, so
// that the file being deleted is not the one playing, and the list's preview marks are reset with
// it.
void RecordPlaybackDialog::DeleteFocusedRecording() {
  ListForm::RecordPlaybackListItem* item = List.FocusedItem();
  if (!item) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->RecordPlaybackStop(false);
  List.IsPreviewStarted = false;
  List.PlayingItemIndex = -1;
  // The name comes from the disk's database: it may only name a file in
  // the disk's folder.
  if (!IsPlainFileName(item->FilePath)) {
    EwTrace("%s%s", EwNewStringAnsi("Refused to delete the recording file "), static_cast<XString>(item->FilePath));
    // Nothing was deleted, but the preview was already stopped, so the list is loaded afresh here
    // too.
    UpdateMediaList();
    return;
  }
  XString folder = DiskFolder();
  XString path = EwConcatString(EwConcatString(folder, Ansi("/")), item->FilePath);
  // A recording is three things: its database entry, its file and the nav file beside it. The list
  // is reloaded after all three.
  device->DB_DeleteRecordPlayback(folder, item->ShowId);
  device->DeleteFile(path);
  device->DeleteFile(IndexFilePath(path));
  UpdateMediaList();
}

void RecordPlaybackDialog::HandleMessage(Structures::Message* message) {
  RecordListScreen::HandleMessage(message);
  if (!message) return;
  switch (message->Id) {
    case Constants::MSG_LABEL_CHANGE: {
      // The focus returns from the key pad even when the title turns out to be unchanged, in which
      // case the database is not written.
      if (OwnerSubSystem) OwnerSubSystem->OnSetFocus(this);
      auto* typed = Ew::Cast<Structures::RefString>(message->Object.get());
      ListForm::RecordPlaybackListItem* item = List.FocusedItem();
      if (!typed || !item || EwCompString(item->Text, typed->Value) == 0) break;
      // The list shows the title as the database kept it (a refused change
      // keeps the old one, a character it cannot hold shows as it holds it).
      SkinBin::Wrapper* device = MainApp::DeviceInterface();
      if (device->ChangeProgramTitle(DiskFolder(), item->ShowId, typed->Value) == 0)
        if (XString stored = device->StoredProgramTitle(DiskFolder(), item->ShowId)) item->OnSetText(stored);
      break;
    }
    case Constants::MSG_NO_MEDIA_FILES:
      ShowWarningMessage();
      break;
    case Constants::MSG_MM_STATUS_INFO: {
      auto* status = Ew::Cast<Events::StatusEvent>(message->Object.get());
      if (status && status->Code == kForwardedStatus) HandleEvent(status);
      break;
    }
    case Constants::MSG_DELETE_ITEM:
      if (message->Parameter == NonMenuSystem::DeleteItemRecordedShow) DeleteFocusedRecording();
      break;
    case Constants::MSG_EXIT_MEDIA_STATE:
      StopAndLeave(false);
      break;
    case Constants::MSG_CHANGE_PLAYBACK_SORT:
      ApplySortChange();
      break;
    default:
      break;
  }
}

// One warning at a time: while WarningMessage is set, further requests are dropped.
// RemoveWarningMessage therefore has to clear it, on the time-out or from Close.
void RecordPlaybackDialog::ShowWarningMessage() {
  if (WarningMessage) return;
  WarningMessage = NonMenuSystem::DirectMessageBar::OpenWarning(
      this, Strings::Text(RecordPlayback::NoMediaFiles), 2000,
      Ew::MakeSlot<&RecordPlaybackDialog::WarningMessageTimeOutSlot>(this));
}

void RecordPlaybackDialog::RemoveWarningMessage() {
  if (WarningMessage) WarningMessage->Close();
  WarningMessage = nullptr;
}

void RecordPlaybackDialog::WarningMessageTimeOutSlot(XObject*) { RemoveWarningMessage(); }

// Stops the playback, closes the screen and returns to the last source, then either goes to the
// previous screen or clears all pop-ups. The subsystem is held before Close, as in LaunchPlayer,
// and the way back is posted so that it runs after the current key.
void RecordPlaybackDialog::StopAndLeave(bool back) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  OnSetShowWaiting(0);
  device->RecordPlaybackStop(false);
  List.IsPreviewStarted = false;
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  Close();
  device->SetLastSource();
  if (back) {
    EwPostSignal(Ew::MakeSlot<&RecordPlaybackDialog::EnterPrevState>(this));
  } else if (popups) {
    popups->ClearAll(this);
  }
}

void RecordPlaybackDialog::ExitByDeviceRemoved() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  device->RecordPlaybackStop(false);
  List.IsPreviewStarted = false;
  Close();
  OnSetShowWaiting(0);
  device->SetLastSource();
  // The clearing goes before the message, which it could otherwise sweep away as well.
  MainApp::SendMessage(Constants::MSG_CLEAR_ALL, -1, nullptr);
  MainApp::SendMessage(Constants::MSG_SHOW_MESSAGE, NonMenuSystem::DirectMsgTypeDeviceRemoved,
                       &NonMenuSystem::NonMenuSystem::EwClass);
}

// Does nothing more than close when there is no previous class or no subsystem to show it.
void RecordPlaybackDialog::EnterPrevState(XObject*) {
  Close();
  if (!PrevState || !OwnerSubSystem) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = MediaKindRecord;
  // Coming back: a single disk skips the device selection backwards too.
  open->Flag = true;
  open->OpenMode = NextOpenMode();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = PrevState;
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

XObject* RecordPlaybackDialog::HandleEvent(Core::Event* event) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    // Another disk's removal must not end this screen, so the removed device's name has to occur
    // in the disk's folder. The length test is needed because an empty name is found in every
    // string.
    if (status->Code == kDeviceRemovedStatus && status->SubCode0 == kDeviceGone &&
        AnsiOf(DiskFolder()).find(AnsiOf(MediaPlayer::RemovableName(status->SubCode2))) != std::string::npos &&
        EwGetStringLength(MediaPlayer::RemovableName(status->SubCode2)) > 0)
      ExitByDeviceRemoved();
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) {
    // Playback ends here, and the base class then handles the standby event itself.
    device->RecordPlaybackStop(false);
    List.IsPreviewStarted = false;
    return RecordListScreen::HandleEvent(event);
  }
  if (auto* playback = Ew::Cast<Events::RecordPlaybackStatusEvent>(event)) {
    if (playback->DeviceRemoved) {
      ExitByDeviceRemoved();
    } else if (playback->PlayStatus == RECORD_PLAYBACK_STATUS_BEGINNING) {
      // Winding back to the beginning turns into normal play of the focused recording from
      // position 0.
      OnSetPlayRate(1);
      OnSetPlayState(XPM_RECORD_PLAYBACK_STATE_PLAY);
      if (ListForm::RecordPlaybackListItem* item = List.FocusedItem())
        device->RecordPlaybackPlay(DiskFolder(), item->ShowId, 0, 0);
    } else if (playback->PlayStatus == RECORD_PLAYBACK_STATUS_END) {
      // The end of a recording resets the screen just as the Stop key does.
      OnSetPlayRate(0);
      device->RecordPlaybackStop(false);
      List.IsPreviewStarted = false;
      List.PlayingItemIndex = -1;
      OnSetPlayState(XPM_RECORD_PLAYBACK_STATE_STOP);
      ResetProgress();
    }
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases go to the base class, so each press acts once.
  if (!key || !key->IsDown) return RecordListScreen::HandleEvent(event);
  ListForm::RecordPlaybackListItem* item = List.FocusedItem();
  switch (key->KeyCode) {
    case Core::Ok:
      DoItemActivate(item);
      break;
    case Core::Exit:
    case Core::Clear:
      // Leaves without the ResetTimeout at the end, as the screen is already closed.
      StopAndLeave(false);
      return this;
    case Core::Return:
      StopAndLeave(true);
      return this;
    case Core::Red:
      // Only asks; the deletion itself follows when the answer arrives in HandleMessage.
      if (item && OwnerSubSystem)
        OwnerSubSystem->ShowConfirmDialog(NonMenuSystem::ConfirmTypeDeleteRecordedShow,
                                          Constants::MSG_FROM_NONMENUSYSTEM);
      break;
    case Core::Green:
      EwPostSignal(Ew::MakeSlot<&RecordPlaybackDialog::UpdateProgramTitle>(this));
      break;
    case Core::Yellow:
      // Does nothing when the screen came from the record menu.
      if (PrevState == GetRecordListsMenu()) break;
      // Leaving by Yellow also ends the playback and gives the picture back.
      StopAndLeave(false);
      return this;
    case Core::SkipBack:
      device->RecordPlaybackSkipBackward(device->OnGetBackwardSkipTime());
      break;
    case Core::SkipForward:
      device->RecordPlaybackSkipForward(device->OnGetForwardSkipTime());
      break;
    case Core::Play: {
      OnSetPlayRate(1);
      OnSetPlayState(XPM_RECORD_PLAYBACK_STATE_PLAY);
      SkinBin::RecordPlaybackStatus* status = device->GetRecordPlaybackStatus();
      if (item) {
        // Plays on from the current position, which the status gives in seconds and the call takes
        // in thousandths: 65 becomes 65000.
        device->RecordPlaybackPlay(DiskFolder(), item->ShowId, 0, status->Position * 1000);
        List.IsPreviewStarted = true;
        List.PlayingItemIndex = item->ItemIndex;
      }
      break;
    }
    case Core::Pause:
      OnSetPlayRate(1);
      // The same device call pauses and resumes, so the icon is toggled here and the next status
      // check confirms it.
      OnSetPlayState(PlayState == XPM_RECORD_PLAYBACK_STATE_PAUSE ? XPM_RECORD_PLAYBACK_STATE_PLAY
                                                                 : XPM_RECORD_PLAYBACK_STATE_PAUSE);
      device->RecordPlaybackPause();
      break;
    case Core::Stop:
      OnSetPlayRate(0);
      device->RecordPlaybackStop(false);
      List.IsPreviewStarted = false;
      List.PlayingItemIndex = -1;
      OnSetPlayState(XPM_RECORD_PLAYBACK_STATE_STOP);
      ResetProgress();
      break;
    case Core::Rewind:
    case Core::FastForward: {
      int32_t wind = key->KeyCode == Core::Rewind ? XPM_RECORD_PLAYBACK_STATE_FAST_BACKWARD
                                                 : XPM_RECORD_PLAYBACK_STATE_FAST_FORWARD;
      // From play, Fast Forward gives step 2 and "x2", the next press step 3 and "x4"; after step
      // 9 comes 1, shown as play.
      int32_t rate = NextWindRate(PlayState, PlayRate, wind);
      if (PlayState != wind) OnSetPlayState(wind);
      if (rate == 1) OnSetPlayState(XPM_RECORD_PLAYBACK_STATE_PLAY);
      // Comes after the state, from which the rate's text is made. The device is told just the
      // direction, so the step counted here is what shows until the next status check.
      OnSetPlayRate(rate);
      if (wind == XPM_RECORD_PLAYBACK_STATE_FAST_BACKWARD)
        device->RecordPlaybackFastBackward();
      else
        device->RecordPlaybackFastForward();
      break;
    }
    default:
      // Keys that are not for the volume either go on to the base class.
      if (!HandleVolumeKey(key->KeyCode)) return RecordListScreen::HandleEvent(event);
      break;
  }
  ResetTimeout(this);
  return this;
}

}  // namespace Record

/*
 * Shows a folder of movies, music or photos as a list with a preview beside or below it, and
 * steers playback from there. MediaListViewTemplate owns the layout, the timers and the key and
 * status handling; its three subclasses set the filter, move the views and fill in the details of
 * their kind. Keys become requests to the media bridge, and status events make GetPlaybackInfo
 * refill the shared PlaybackInfo, from which the banner is redrawn. NavStatus links the two paths:
 * it picks the icon and decides what Play, Left and Right do. A subclass method that extends a
 * template method calls the template's version first and then adjusts the result.
 */
#include <algorithm>
#include <cstdio>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Events/MediaEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/PhotoMultiView.h"
#include "units/MediaPlayer/BrowseTexts.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

// Each line names a class and its parent for the runtime type check behind Ew::Cast, so the parent
// here has to match the C++ base class.
EW_DEFINE_CLASS(MediaPlayer::MediaListViewTemplate, MediaPlayer::MediaPlayerTemplate)
EW_DEFINE_CLASS(MediaPlayer::MovieListView, MediaPlayer::MediaListViewTemplate)
EW_DEFINE_CLASS(MediaPlayer::MusicListView, MediaPlayer::MediaListViewTemplate)
EW_DEFINE_CLASS(MediaPlayer::PhotoListView, MediaPlayer::MediaListViewTemplate)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kListTitleColor{0x17, 0xD0, 0xE5, 0xFF};
constexpr XColor kLineColor{120, 120, 120, 255};
// StatusEvent codes: 1 starts the delayed warning about a file that can't be played, 27 brings new
// playback values.
constexpr int32_t kProhibitedStatus = 1, kPlaybackInfoStatus = 27;

// The shared bridge object is fetched anew on each call, so the screens keep no pointer to it as a
// member.
Media::MediaWrapper* ViewBridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

// Puts ": " after the caption and then the value. A null value leaves the caption with its colon,
// which is how a detail looks while its value is unknown.
XString Captioned(const XVariant<XStringConst>& caption, XString value = nullptr) {
  XString text = EwConcatString(Strings::Text(caption), EwNewStringAnsi(": "));
  return value ? EwConcatString(text, value) : text;
}

// Sets white as the colour, so a caller that wants another one has to set it after this call, as
// DetailsText and the resolution line do.
void SetUpListText(Views::Text& text, XRect bounds, XString string, const XVariant<XResourceData>& font) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(font));
  text.OnSetColor(Art::WhiteColor);
  text.OnSetString(string);
}

void SetUpLine(Views::Line& line, XPoint from, XPoint to, XColor color) {
  line.OnSetPoint1(from);
  line.OnSetPoint2(to);
  line.OnSetColor(color);
}

void SetUpFrame(Views::Frame& frame, XRect bounds, const XVariant<XResourceData>& bitmap) {
  frame.OnSetBounds(bounds);
  frame.OnSetBitmap(Art::Bitmap(bitmap));
}

// "Movie_Repeat" and "Music_Repeat": 1 repeats all, 2 repeats one.
uint16_t RepeatModeOf(int32_t setting) { return setting == 1 ? 2 : setting == 2 ? 7 : 1; }

void ShowAll(std::initializer_list<Core::View*> views, bool shown) {
  for (Core::View* view : views) view->OnSetVisible(shown);
}

}  // namespace

// Lays out the help row between x 400 and 945. The lefts are input and output: they come in as the
// drawn positions and are rewritten when some entry is too wide for them. An entry takes its text
// offset, which includes the icon, plus the width of its text.
void HelpEntryLefts(const int32_t (&widths)[MediaListViewTemplate::HelpEntries],
                    const int32_t (&offsets)[MediaListViewTemplate::HelpEntries],
                    int32_t (&lefts)[MediaListViewTemplate::HelpEntries]) {
  constexpr int32_t n = MediaListViewTemplate::HelpEntries;
  constexpr int32_t kLeft = 400, kRight = 945, kLeastGap = 6;
  bool fits = true;
  for (int32_t i = 0; i < n; ++i) {
    // An entry has to end at least 6 before the next one starts, the last one at 945 or earlier.
    // With lefts 400 and 520 and offset 37, the first text may be 77 wide: 400 + 37 + 77 + 6 =
    // 520.
    const int32_t end = lefts[i] + offsets[i] + widths[i];
    fits = fits && end + (i + 1 < n ? kLeastGap : 0) <= (i + 1 < n ? lefts[i + 1] : kRight);
  }
  if (fits) return;
  // Longer words (French, Spanish) than the row was drawn for: the entries
  // follow each other with the room left shared out between them.
  int32_t used = 0;
  for (int32_t i = 0; i < n; ++i) used += offsets[i] + widths[i];
  // Example: offsets 183 and widths 90, 60, 60, 50, 42 use 485 of the 545, so the gap is 60 / 4 =
  // 15 and the lefts become 400, 542, 654, 765 and 867; the last entry ends at 945. When more than
  // 521 is used, the least gap of 6 wins over the right edge.
  const int32_t gap = std::max(kLeastGap, (kRight - kLeft - used) / (n - 1));
  int32_t left = kLeft;
  for (int32_t i = 0; i < n; ++i) {
    lefts[i] = left;
    left += offsets[i] + widths[i] + gap;
  }
}

// Movies and music have one list screen each, while for photos PhotoBrowseScreen picks the class.
// Another kind gives null, so the caller has to check before opening the result.
XClass BrowseScreenOf(int32_t mediaKind) {
  switch (mediaKind) {
    case MUSIC:
      return &MusicListView::EwClass;
    case PHOTO:
      return PhotoBrowseScreen();
    case MOVIE:
      return &MovieListView::EwClass;
    default:
      return nullptr;
  }
}

// MediaListViewTemplate

MediaListViewTemplate::MediaListViewTemplate(XObject* link, XHandle argument) : MediaPlayerTemplate(link, argument) {
  // These bounds and bitmaps are the common starting point. The subclass constructors run after
  // this one and overwrite what their layout needs differently, so a change here shows just where
  // a subclass doesn't set its own value.
  PreviewBackdrop.OnSetBounds(MakeRect(30, 370, 286, 514));
  PreviewBackdrop.OnSetColor(XColor{64, 64, 64, 255});
  PreviewPicture.OnSetBounds(MakeRect(30, 370, 286, 514));
  PreviewPicture.OnSetBitmap(Art::Bitmap(MediaPlayerMusicMain));
  PreviewPicture.OnSetAlignH(1);
  PreviewPicture.OnSetAlignV(1);
  PreviewPicture.OnSetVisible(false);
  SetUpFrame(ControlBarFrame, MakeRect(422, 395, 912, 455), Bitmaps::MediaPopBg);
  SetUpListText(TitleText, MakeRect(420, 110, 1000, 130), Captioned(MediaPlayer::Title), Fonts::MediumFont);
  TitleText.OnSetAlignV(0);
  TitleText.OnSetEllipsis(true);
  TitleText.OnSetVisible(false);
  // Wide enough for the time in any of the fonts the languages use.
  SetUpListText(ElapsedText, MakeRect(522, 400, 622, 424), EwNewStringAnsi("00:00:00"), Fonts::EPGListFont);
  ElapsedText.OnSetVisible(false);
  SetUpListText(TotalText, MakeRect(782, 400, 882, 424), EwNewStringAnsi("00:00:00"), Fonts::EPGListFont);
  TotalText.OnSetAlignH(2);
  TotalText.OnSetVisible(false);
  SetUpListText(ArtistText, MakeRect(420, 140, 1000, 160), Captioned(MediaPlayer::Artist), Fonts::EPGListFont);
  ArtistText.OnSetEllipsis(true);
  ArtistText.OnSetVisible(false);
  MediaList.OnSetBounds(MakeRect(25, 87, 361, 315));
  ProgressBar.OnSetBounds(MakeRect(522, 421, 882, 433));
  ProgressBar.OnSetValue(50);
  ProgressBar.OnSetStretchIndicator(2);
  ProgressBar.OnSetVisible(false);
  // With period 0 the timer fires once, WarningDelay after it is restarted. That leaves time for a
  // status that playback has begun to cancel the warning.
  WarningDelayTimer.OnSetBegin(WarningDelay);
  WarningDelayTimer.OnSetPeriod(0);
  WarningDelayTimer.OnSetOnTrigger(Ew::MakeSlot<&MediaListViewTemplate::ShowWarningMsg>(this));
  SetUpFrame(ListFrame, MakeRect(10, 50, 376, 320), Bitmaps::EPG_VideoBorder);
  SetUpFrame(InfoFrame, MakeRect(380, 50, 950, 320), Bitmaps::EPG_VideoBorder);
  SetUpLine(ListHeaderLine, XPoint{13, 78}, XPoint{373, 78}, kLineColor);
  SetUpLine(InfoHeaderLine, XPoint{383, 78}, XPoint{947, 78}, kLineColor);
  SetUpListText(DetailsText, MakeRect(633, 54, 686, 78), Strings::Text(MediaPlayer::Details), Fonts::EPGListFont);
  DetailsText.OnSetColor(XColor{229, 208, 23, 255});
  DetailsText.OnSetAutoSize(true);
  DetailsText.OnSetAlignV(1);
  SetUpFrame(ControlsFrame, MakeRect(380, 324, 950, 530), Bitmaps::EPG_VideoBorder);
  PlayStateIcon.OnSetBounds(MakeRect(420, 395, 480, 455));
  PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPlay));
  PlayStateIcon.OnSetAlignH(1);
  PlayStateIcon.OnSetAlignV(1);
  PlayStateIcon.OnSetAutoSize(true);
  SetUpLine(ControlsLine, XPoint{383, 492}, XPoint{947, 492}, kLineColor);
  RepeatIcon.OnSetBounds(MakeRect(720, 460, 742, 480));
  RepeatIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPlayerRepeatDisable));
  RepeatIcon.OnSetVisible(false);
  // A one-shot timer as well: SkipBack restarts it, and its end sets RestartArmed.
  KeyPressTimer.OnSetBegin(RestartWindow);
  KeyPressTimer.OnSetPeriod(0);
  KeyPressTimer.OnSetEnabled(false);
  KeyPressTimer.OnSetOnTrigger(Ew::MakeSlot<&MediaListViewTemplate::KeyPressTimerSlot>(this));
  // Begin and period are equal because the seek needs two ticks: the first arms it, the second
  // sends it.
  SeekTimer.OnSetBegin(SeekPeriod);
  SeekTimer.OnSetPeriod(SeekPeriod);
  SeekTimer.OnSetEnabled(false);
  SeekTimer.OnSetOnTrigger(Ew::MakeSlot<&MediaListViewTemplate::SeekDownKeyTimerSlot>(this));
  const XVariant<XResourceData>* icons[HelpEntries] = {&Bitmaps::MediaHelpChUp, &Bitmaps::MediaHelpChDown,
                                                       &Bitmaps::HelpBarQuick, &Bitmaps::HelpBarReturn,
                                                       &Bitmaps::HelpBarExit};
  XString texts[HelpEntries] = {EwConcatString(Strings::Text(MediaPlayer::Page), Strings::Text(MediaPlayer::PageUp)),
                                EwConcatString(Strings::Text(MediaPlayer::Page), Strings::Text(MediaPlayer::PageDown)),
                                Strings::Text(MediaPlayer::Feature), Strings::Text(MediaPlayer::Back), Strings::Text(MediaPlayer::Exit)};
  // The widths are measured in the same font the help texts get below; with another font
  // HelpEntryLefts would work from wrong widths.
  Resources::Font* helpFont = Art::Font(Fonts::EPGListFont0);
  int32_t widths[HelpEntries] = {};
  // Without a font or a text the width counts as 0, and the entry takes just its offset.
  for (int32_t i = 0; i < HelpEntries; ++i)
    widths[i] = helpFont && texts[i] ? helpFont->GetTextWidth(texts[i], 0, EwGetStringLength(texts[i])) : 0;
  int32_t iconLeft[HelpEntries] = {400, 520, 640, 755, 867};
  const int32_t textOffset[HelpEntries] = {37, 37, 36, 37, 36};
  // Rewrites iconLeft when the texts don't fit, so it has to run before the icons and texts are
  // placed from those values.
  HelpEntryLefts(widths, textOffset, iconLeft);
  for (int32_t i = 0; i < HelpEntries; ++i) {
    HelpIcons[i].OnSetBounds(MakeRect(iconLeft[i], 496, iconLeft[i] + 28, 524));
    HelpIcons[i].OnSetBitmap(Art::Bitmap(*icons[i]));
    const int32_t textLeft = iconLeft[i] + textOffset[i];
    SetUpListText(HelpTexts[i], MakeRect(textLeft, 501, textLeft + 40, 521), texts[i], Fonts::EPGListFont0);
    HelpTexts[i].OnSetAutoSize(true);
  }
  SetUpLine(FooterLine, XPoint{13, 500}, XPoint{373, 500}, kLineColor);
  SetUpListText(SpeedText, MakeRect(442, 460, 459, 482), EwNewStringAnsi("x2"), Fonts::EPGListFont);
  SpeedText.OnSetAlignH(1);
  SpeedText.OnSetVisible(false);
  PreviewBorder.OnSetWidth(2);
  PreviewBorder.OnSetColor(XColor{40, 188, 249, 255});
  PreviewBorder.OnSetBounds(MakeRect(465, 86, 865, 311));
  FolderIcon.OnSetBounds(MakeRect(19, 55, 73, 76));
  SortText.OnSetBounds(MakeRect(20, 503, 56, 527));
  // The folder line ends at the list's border (FolderLineEnd); a longer one
  // with an ellipsis.
  FolderText.OnSetBounds(MakeRect(50, 56, 370, 75));
  ContentInfoText.OnSetBounds(MakeRect(250, 503, 368, 527));
  // Views added later lie over earlier ones. The backdrop therefore comes first, then the picture,
  // and the border and the list follow at the end.
  for (Core::View* view : std::initializer_list<Core::View*>{
           &PreviewBackdrop, &PreviewPicture, &ControlBarFrame, &TitleText, &ElapsedText, &TotalText, &ArtistText,
           &ProgressBar, &ListFrame, &InfoFrame, &ListHeaderLine, &InfoHeaderLine, &DetailsText, &ControlsFrame,
           &PlayStateIcon, &ControlsLine, &RepeatIcon})
    Add(view, 0);
  for (auto& icon : HelpIcons) Add(&icon, 0);
  for (auto& text : HelpTexts) Add(&text, 0);
  Add(&FooterLine, 0);
  Add(&SpeedText, 0);
  Add(&PreviewBorder, 0);
  Add(&MediaList, 0);
  // The focus can go to a view of this group only, so the list has to be added first.
  OnSetFocus(&MediaList);
}

// MediaFilter was set by the subclass constructor and is handed to the list before UpdateMediaList
// initialises it. During DMR play the stored repeat setting isn't applied, matching ShowInfo,
// which hides the repeat icon then.
void MediaListViewTemplate::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerTemplate::Initialize(parameter);
  ShowHelpBar();
  MediaList.Filter = MediaFilter;
  UpdateMediaList();
  if (!MainApp::DeviceInterface()->IsInDmrPlay) OnSetRepeatMode(GetRepeatMode());
}

// The timers stop before anything is closed, so none of their slots runs on a screen that is going
// away. The warning is closed here too, since it is a message of its own and not one of the views
// added above.
void MediaListViewTemplate::Close() {
  MediaList.PreviewTimer.OnSetEnabled(false);
  WarningDelayTimer.OnSetEnabled(false);
  SeekTimer.OnSetEnabled(false);
  KeyPressTimer.OnSetEnabled(false);
  RemovePreviewWarnMsg();
  MediaList.Close();
  MediaPlayerTemplate::Close();
}

// Fills the list from the browse data. If the bridge isn't ready yet, list and details are hidden
// and ReturnItemIndex is kept, so a later call can still go back to that row.
void MediaListViewTemplate::UpdateMediaList() {
  if (!ViewBridge()->IsBrowseDataReady()) {
    MediaList.OnSetVisible(false);
    HideMediaInfo();
    return;
  }
  FindPlayedEntry();
  MediaList.Initialize(Primitives::NewRoutingParameter(this));
  // Goes back to the remembered row. An index beyond the present list is capped at Num, so 9 with
  // Num 5 becomes 5; 0 and -1 leave the list's own starting row.
  if (ReturnItemIndex > 0 && MediaList.DataSource && MediaList.DataSource->Num > 0) {
    MediaList.OnSetCurrentItemIndex(std::min(ReturnItemIndex, MediaList.DataSource->Num));
  }
  NoteListedFolder();
  // The remembered row serves one filling; without the reset the next folder would open at it too.
  ReturnItemIndex = -1;
  // An empty list is neither shown nor focused here, but the waiting sign below is still switched
  // off, as the loading has ended.
  if (MediaList.DataSource && MediaList.DataSource->Num > 0) {
    MediaList.OnSetVisible(true);
    OnSetFocus(&MediaList);
  }
  OnSetShowWaiting(0);
}

// Null while the list is hidden, even if it still has a focused row, and null when the focused
// view isn't a media row.
ListForm::MediaListItem* MediaListViewTemplate::GetFocusItem() {
  return MediaList.Visible ? Ew::Cast<ListForm::MediaListItem>(MediaList.Focus.get()) : nullptr;
}

// Shows the size of the focused file. A folder row is left alone here because UpdateContentInfo
// hides the size through HideMediaInfo.
void MediaListViewTemplate::UpdateMediaInfo() {
  auto* item = Ew::Cast<ListForm::MediaContentListItem>(MediaList.Focus.get());
  if (item && item->MediaItem && !item->IsFolder)
    ShowFileSize(item->MediaItem->Uri);
  else if (item && !item->IsFolder)
    FileSizeText.OnSetVisible(false);  // still loading: not the size of the row before
}

// Renews the title and the position for the focused row and takes away a warning that belonged to
// the row before. A folder has no such details, so they are hidden.
void MediaListViewTemplate::UpdateContentInfo() {
  auto* item = Ew::Cast<ListForm::MediaContentListItem>(MediaList.Focus.get());
  if (!item) return;
  RemovePreviewWarnMsg();
  if (item->IsFolder) {
    HideMediaInfo();
  } else {
    TitleText.OnSetString(Captioned(MediaPlayer::Title, item->Text));
    TitleText.OnSetVisible(true);
    // The cursor counts from 0 and the display from 1: cursor 4 in a list of 20 items reads
    // "5/20". Without a data source the position is 1.
    int32_t position = (MediaList.DataSource ? MediaList.DataSource->Cursor : 0) + 1;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(position), static_cast<int>(MediaList.GetItemsCount()));
    ContentInfoText.OnSetString(EwNewStringAnsi(text));
    ContentInfoText.OnSetVisible(true);
  }
  ShowHelpBar();
}

// Hides the views common to the kinds; the subclasses call this first and then hide their own.
// UpdateContentInfo has to show again what a file row needs.
void MediaListViewTemplate::HideMediaInfo() {
  ShowAll({&ContentInfoText, &TitleText, &ArtistText, &ElapsedText, &TotalText, &ProgressBar, &SpeedText,
           &RepeatIcon, &PlayStateIcon, &ControlBarFrame, &FileSizeText},
          false);
}

// The screen draws its own help row from HelpIcons and HelpTexts, so the one of the subsystem is
// cleared. OwnerSubSystem may be null, in which case there is nothing to clear.
void MediaListViewTemplate::ShowHelpBar() {
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
}

// Refills the PlaybackInfo member in place. Code that reads the member sees the values of the last
// call, so it has to call this first when it needs current ones.
void MediaListViewTemplate::GetPlaybackInfo() { ViewBridge()->GetPlaybackInfo(&PlaybackInfo); }

// The part of a refresh common to the kinds. ShowInfo comes after OnSetRepeatMode so that hiding
// the repeat icon during DMR play has the last word. The movie and music lists add status, rate
// and time.
void MediaListViewTemplate::RefreshBannerInfo() {
  GetPlaybackInfo();
  OnSetRepeatMode(PlaybackInfo.RepeatMode);
  ShowInfo(true);
}

void MediaListViewTemplate::ShowInfo(bool) {
  if (MainApp::DeviceInterface()->IsInDmrPlay) RepeatIcon.OnSetVisible(false);
}

void MediaListViewTemplate::UpdateTime() {
  ProgressBar.OnSetValue(PlaybackInfo.GetProgress());
  // A current time beyond the total can't be right for this item and is shown as 0: 75 of 60 gives
  // 0, while 45 of 60 stays 45.
  uint32_t elapsed = PlaybackInfo.CurrentTime > PlaybackInfo.TotalTime ? 0 : PlaybackInfo.CurrentTime;
  ElapsedText.OnSetString(Overlay::PlaybackInfo::FormatTime(elapsed));
  TotalText.OnSetString(Overlay::PlaybackInfo::FormatTime(PlaybackInfo.TotalTime));
}

// Resets the views and leaves PlaybackInfo as it is; the next UpdateTime brings the real times
// back.
void MediaListViewTemplate::ClearTime() {
  TotalText.OnSetString(EwNewStringAnsi("00:00:00"));
  ElapsedText.OnSetString(EwNewStringAnsi("00:00:00"));
  ProgressBar.OnSetValue(0);
}

// Shows where a seek will land, using SeekTarget instead of CurrentTime. A total of 0 returns
// early, since it would be the divisor. A target of 90 in 600 sets the bar to 90 * 100 / 600 = 15.
void MediaListViewTemplate::UpdateBanner() {
  if (PlaybackInfo.TotalTime == 0) return;
  ProgressBar.OnSetValue(static_cast<int32_t>(SeekTarget * 100 / static_cast<int64_t>(PlaybackInfo.TotalTime)));
  ElapsedText.OnSetString(Overlay::PlaybackInfo::FormatTime(static_cast<uint32_t>(SeekTarget)));
}

// Stores the status and picks the icon: 1 plays, 2 is paused, 3 and 4 wind forward and back, 7 and
// 8 are stopped. An unchanged status returns early, so the icon isn't set again. The status is
// stored before the switch because OnSetPlayRate reads it.
void MediaListViewTemplate::OnSetNavStatus(uint16_t status) {
  if (status == NavStatus) return;
  NavStatus = status;
  switch (status) {
    case 1:
      PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPlay));
      OnSetShowWaiting(0);
      break;
    case 2:
      PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPause));
      break;
    case 3:
    case 4:
      // Forgets the old rate so that OnSetPlayRate doesn't return early. Going from forward x2 to
      // backward x2 keeps the rate at 2, yet the icon has to change.
      PlayRate = -1;
      OnSetPlayRate(PlaybackInfo.PlayRate);
      break;
    case 7:
    case 8:
      PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaStop));
      OnSetShowWaiting(0);
      break;
    // Set after a request for the previous (10) or next (12) item. The icon stays as it was until
    // a later status replaces it.
    case 10:
    case 12:
      break;
    default:
      PlayStateIcon.OnSetBitmap(nullptr);
      break;
  }
}

// The speed is hidden first and comes back just for winding, status 3 or 4. Rate 8 in status 4
// gives the backward icon and "x8"; rate 0 or 1 gives the play icon without a speed. A rate not
// listed here leaves the icon unchanged.
void MediaListViewTemplate::OnSetPlayRate(int32_t rate) {
  if (rate == PlayRate) return;
  PlayRate = rate;
  SpeedText.OnSetVisible(false);
  if (NavStatus != 3 && NavStatus != 4) return;
  if (rate == 0 || rate == 1) {
    PlayStateIcon.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPlay));
  } else if (rate == 2 || rate == 4 || rate == 8 || rate == 16 || rate == 32) {
    PlayStateIcon.OnSetBitmap(Art::Bitmap(NavStatus == 3 ? Bitmaps::MediaForward : Bitmaps::MediaBackward));
    char text[16];
    std::snprintf(text, sizeof text, "x%d", static_cast<int>(rate));
    SpeedText.OnSetString(EwNewStringAnsi(text));
    SpeedText.OnSetVisible(true);
  }
}

void MediaListViewTemplate::PauseSeek(int32_t key) {
  // Switching off and on again starts the wait afresh, so the seek isn't sent while the keys keep
  // coming quickly.
  SeekTimer.OnSetEnabled(false);
  SeekTimer.OnSetEnabled(true);
  // Signed, so that a step to the left of the start becomes negative and is caught below instead
  // of wrapping round. The target is counted from the paused CurrentTime, not from the last
  // target: at 100, three presses of Right give 101, 102 and 103, as SeekStep grows by one with
  // each accepted press.
  int32_t position = static_cast<int32_t>(PlaybackInfo.CurrentTime);
  int32_t target = key == Core::Left ? position - SeekStep : position + SeekStep;
  // A target before 0 or past the total is refused: SeekTarget and SeekStep keep their values, but
  // the timer restarted above still runs and sends the last accepted target.
  if (key == Core::Left ? target < 0 : target > static_cast<int32_t>(PlaybackInfo.TotalTime)) {
    // A refused first step must not leave the target of an earlier run: the
    // seek then stays where the item is paused.
    if (SeekStep == 1) SeekTarget = position;
    return;
  }
  SeekTarget = target;
  ++SeekStep;
  UpdateBanner();
}

// The first tick just sets SeekArmed; the second sends the seek. A single press is thus sent after
// two periods. A key pressed between the ticks restarts the wait but leaves the seek armed.
void MediaListViewTemplate::SeekDownKeyTimerSlot(XObject*) {
  if (!SeekArmed) {
    SeekArmed = true;
    return;
  }
  SeekTimer.OnSetEnabled(false);
  // Ends the run of key presses: the next press starts with a step of 1 again, counted from the
  // position read below.
  SeekStep = 1;
  ViewBridge()->RequestSeek(SeekTarget);
  GetPlaybackInfo();
  SeekArmed = false;
}

// Runs once RestartWindow has passed since the last SkipBack. From then on SkipBack restarts the
// item; pressed sooner, it goes to the previous one.
void MediaListViewTemplate::KeyPressTimerSlot(XObject*) { RestartArmed = true; }

void MediaListViewTemplate::ShowWarningMsg(XObject*) { ShowPreviewWarnMsg(); }

// One warning at a time: while PreviewWarnMsg is set, a further call does nothing.
void MediaListViewTemplate::ShowPreviewWarnMsg() {
  if (PreviewWarnMsg) return;
  PreviewWarnMsg =
      NonMenuSystem::DirectMessageBar::OpenWarning(this, Strings::Text(MediaPlayer::UnsupportedFile), WarningShownFor);
}

// Clearing the pointer is what lets ShowPreviewWarnMsg open a new warning later. It may be called
// with no warning open.
void MediaListViewTemplate::RemovePreviewWarnMsg() {
  if (PreviewWarnMsg) PreviewWarnMsg->Close();
  PreviewWarnMsg = nullptr;
}

// Takes key presses first, then status events, and passes what it doesn't use to the base class. A
// request key also sets the expected NavStatus at once, so the icon doesn't wait for the bridge;
// the next banner refresh corrects it from the real status.
XObject* MediaListViewTemplate::HandleEvent(Core::Event* event) {
  Media::MediaWrapper* bridge = ViewBridge();
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    switch (key->KeyCode) {
      case Core::Left:
      case Core::Right:
        // Left and Right seek just while paused (2); otherwise they go on to the base class.
        if (NavStatus != 2) break;
        PauseSeek(key->KeyCode);
        return this;
      case Core::SkipBack:
        SpeedText.OnSetVisible(false);
        if (IsDMR) return this;
        // Mode 7 repeats one item, so going back means starting that same item again.
        if (RepeatMode == 7) {
          bridge->RequestRestart();
          return this;
        }
        // Armed means the last SkipBack is longer ago than RestartWindow, so this press restarts
        // the item. The flag is cleared, and a second quick press then goes to the previous item.
        if (RestartArmed) {
          RestartArmed = false;
          bridge->RequestRestart();
        } else if (bridge->GetPlaylistCurUID() == 0 && RepeatMode != 2) {
          // The first entry has nothing before it, so it restarts, unless mode 2 repeats the whole
          // list; then the request for the previous item is made.
          bridge->RequestRestart();
        } else {
          bridge->RequestPrevious();
          OnSetNavStatus(10);
        }
        // Opens the window anew after either action, so several quick presses keep stepping back.
        KeyPressTimer.Restart(RestartWindow, 0);
        return this;
      case Core::SkipForward:
        SpeedText.OnSetVisible(false);
        bridge->RequestNext();
        OnSetNavStatus(12);
        return this;
      case Core::Play:
        // Paused or winding: go on from here. From a stop, the focused file is started instead; a
        // folder or a row still loading does nothing, but the key counts as handled.
        if (NavStatus == 2 || NavStatus == 3 || NavStatus == 4) {
          bridge->RequestResume();
          OnSetNavStatus(1);
          SpeedText.OnSetVisible(false);
        } else if (NavStatus == 7 || NavStatus == 8) {
          auto* item = Ew::Cast<ListForm::MediaContentListItem>(MediaList.Focus.get());
          if (item && item->MediaItem && !item->IsFolder) {
            // The icon follows what the bridge reports, not the request.
            if (MediaFilter == MUSIC)
              bridge->RequestPlay(item->MediaItem, 4);
            else
              bridge->RequestMoviePreviewPlay(item->MediaItem, 4);
            RefreshBannerInfo();
          }
        }
        return this;
      case Core::Pause:
        SpeedText.OnSetVisible(false);
        bridge->RequestPause();
        OnSetNavStatus(2);
        // PauseSeek counts from CurrentTime, so the position is read afresh when the pause begins.
        GetPlaybackInfo();
        return this;
      case Core::Stop:
        SpeedText.OnSetVisible(false);
        bridge->RequestStop();
        // Status 7 makes a later Play start the focused row instead of resuming. The total time
        // stays on display, while bar and elapsed time go back to the start.
        OnSetNavStatus(7);
        ProgressBar.OnSetValue(0);
        ElapsedText.OnSetString(EwNewStringAnsi("00:00:00"));
        return this;
      case Core::Rewind:
        bridge->RequestRewind();
        // Status 4 shows the speed from the PlaybackInfo read last; the new rate appears with the
        // next banner refresh.
        OnSetNavStatus(4);
        return this;
      case Core::FastForward:
        bridge->RequestFastForward();
        OnSetNavStatus(3);
        return this;
      default:
        break;
    }
    return MediaPlayerTemplate::HandleEvent(event);
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    switch (status->Code) {
      case kProhibitedStatus:
        EwTrace("%s%i %i %i %i", EwNewStringAnsi(">>>>> Prohibited Event:"), status->SubCode0, status->SubCode1,
                status->SubCode2, status->SubCode3);
        // The warning is delayed, not shown at once: status 3 or 27 arriving within WarningDelay
        // cancels it.
        WarningDelayTimer.Restart(WarningDelay, 0);
        RefreshBannerInfo();
        return this;
      case 2:
        OnSetShowWaiting(0);
        GetPlaybackInfo();
        return this;
      case 3:
        OnSetShowWaiting(0);
        RefreshBannerInfo();
        // Stops a warning that is still waiting; one already on screen stays here and is removed
        // by the playback status or a change of row.
        WarningDelayTimer.OnSetEnabled(false);
        return this;
      case 9: case 10: case 11: case 12: case 13: case 14: case 29:
        OnSetShowWaiting(0);
        RefreshBannerInfo();
        return this;
      // Consumed without effect, so the base class doesn't get to see them.
      case 4:
      case 5:
        return this;
      case kPlaybackInfoStatus: {
        // An event of the row left before can still arrive after the focus has moved. The time is
        // therefore updated just when the location played is the Uri of the focused row.
        if (MediaList.IsPreviewStarted) {
          GetPlaybackInfo();
          auto* item = Ew::Cast<ListForm::MediaListItem>(MediaList.Focus.get());
          if (item && item->MediaItem && EwCompString(item->MediaItem->Uri, PlaybackInfo.Location) == 0) {
            UpdateTime();
          } else {
            EwTrace("%s", EwNewStringAnsi("previous playstatus event, ignore it"));
          }
          // Playback values mean that something plays, so both a waiting and a visible warning go,
          // even if the event belongs to another row.
          WarningDelayTimer.OnSetEnabled(false);
          RemovePreviewWarnMsg();
        }
        // While paused the values are read without a banner refresh, so this step leaves NavStatus
        // at 2 and Left and Right go on seeking.
        if (NavStatus == 2) {
          GetPlaybackInfo();
        } else {
          RefreshBannerInfo();
          WarningDelayTimer.OnSetEnabled(false);
        }
        return this;
      }
      default:
        break;
    }
  }
  return MediaPlayerTemplate::HandleEvent(event);
}

// MovieListView

void MediaListViewTemplate::UseTallListLayout() {
  // Used by the movie and photo constructors: the list takes the full height on the left, down to
  // 497, and the preview moves to the right half.
  MediaList.OnSetBounds(MakeRect(25, 87, 361, 497));
  // The preview area is 865 - 465 = 400 wide and 311 - 86 = 225 high, the same as the border, the
  // video window of the movie list and the thumbnail size of the photo list. These numbers have to
  // change together.
  PreviewBackdrop.OnSetBounds(MakeRect(465, 86, 865, 311));
  PreviewBackdrop.OnSetColor(XColor{0, 0, 0, 255});
  PreviewBackdrop.OnSetVisible(false);
  PreviewPicture.OnSetBitmap(Art::Bitmap(MediaPlayerMovieMain));
  PreviewPicture.OnSetBounds(MakeRect(465, 86, 865, 311));
  TitleText.OnSetBounds(MakeRect(392, 55, 942, 75));
  TitleText.OnSetFont(Art::Font(Fonts::EPGListFont));
  TitleText.OnSetColor(kListTitleColor);
  ArtistText.OnSetBounds(MakeRect(330, 440, 910, 460));
  ArtistText.OnSetString(nullptr);
  ListFrame.OnSetBounds(MakeRect(10, 50, 376, 530));
  RepeatIcon.OnSetBounds(MakeRect(740, 460, 762, 480));
  FileSizeText.OnSetBounds(MakeRect(390, 330, 535, 354));
}

// The separator and the resolution line of the movie and photo lists.
void SetUpDetails(Views::Line& line, Views::Text& resolution) {
  SetUpLine(line, XPoint{383, 356}, XPoint{947, 356}, kLineColor);
  SetUpListText(resolution, MakeRect(600, 330, 938, 354), Captioned(MediaPlayer::Resolution, EwNewStringAnsi("640x480")),
                Fonts::EPGListFont);
  resolution.OnSetAlignH(2);
  resolution.OnSetColor(kListTitleColor);
}

// The filter has to be set here, as Initialize passes it to the list. UseTallListLayout replaces
// bounds given by the template, so it follows the template's constructor.
MovieListView::MovieListView(XObject* link, XHandle argument) : MediaListViewTemplate(link, argument) {
  MediaFilter = MOVIE;
  WinID = WinIDs::WIN_ID_MovieListView;
  MediaPlayerTemplate::Background.OnSetBitmap(Art::Bitmap(Bitmaps::MediaMovieBg));
  TitleIcon.OnSetBitmap(Art::Bitmap(MediaPlayerTitleIconMovie));
  TitleIcon.OnSetBounds(MakeRect(10, 2, 210, 52));
  UseTallListLayout();
  ShowAll({&ElapsedText, &TotalText, &ProgressBar, &DetailsText}, false);
  SetUpDetails(DetailLine, ResolutionText);
  ResolutionText.OnSetVisible(false);
  Add(&DetailLine, 0);
  Add(&ResolutionText, 0);
}

void MovieListView::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaListViewTemplate::Initialize(parameter);
  // Shrinks the video to the preview area, given as left, top, width and height; Close sets it
  // back to the whole 960 by 540 screen.
  MainApp::DeviceInterface()->SetDisplayWindow(465, 86, 400, 225);
}

void MovieListView::Close() {
  MediaListViewTemplate::Close();
  PreviewPicture.OnSetVisible(false);
  PreviewBackdrop.OnSetVisible(false);
  MainApp::DeviceInterface()->SetDisplayWindow(0, 0, 960, 540);
}

void MovieListView::HandleMessage(Structures::Message* message) {
  MediaPlayerTemplate::HandleMessage(message);
  // Places the preview window through the bridge on request, with the same rectangle as in
  // Initialize.
  if (message && message->Id == Constants::MSG_SET_VIDEO_PREVIEW_WINDOW)
    ViewBridge()->SetVideoPreviewWindow(465, 86, 400, 225);
}

XObject* MovieListView::HandleEvent(Core::Event* event) {
  auto* status = Ew::Cast<Events::StatusEvent>(event);
  XObject* handled = MediaListViewTemplate::HandleEvent(event);
  // UpdateMediaInfo hid the picture to leave the area to the video. When playback is refused no
  // video comes, so the picture is shown again.
  if (status && status->Code == kProhibitedStatus) PreviewPicture.OnSetVisible(true);
  return handled;
}

// A folder shows the folder picture. For a file the picture is hidden, leaving the preview area to
// the video, and the times are cleared so that those of the row before don't stay.
void MovieListView::UpdateMediaInfo() {
  MediaListViewTemplate::UpdateMediaInfo();
  ArtistText.OnSetVisible(false);
  auto* item = Ew::Cast<ListForm::MediaContentListItem>(MediaList.Focus.get());
  if (!item) return;
  if (item->IsFolder) {
    PreviewPicture.OnSetBitmap(Art::Bitmap(Bitmaps::MediaMovieFolder));
    PreviewPicture.OnSetVisible(true);
    return;
  }
  PreviewPicture.OnSetVisible(false);
  ResolutionText.OnSetVisible(false);
  ClearTime();
}

// The template has already shown title and position, or hidden the details for a folder, so just a
// file row needs the time and control views switched on.
void MovieListView::UpdateContentInfo() {
  MediaListViewTemplate::UpdateContentInfo();
  auto* item = Ew::Cast<ListForm::MediaContentListItem>(MediaList.Focus.get());
  if (item && !item->IsFolder) ShowAll({&ElapsedText, &TotalText, &ProgressBar, &PlayStateIcon, &ControlBarFrame}, true);
}

void MovieListView::HideMediaInfo() {
  MediaListViewTemplate::HideMediaInfo();
  FileSizeText.OnSetVisible(false);
  ResolutionText.OnSetVisible(false);
}

// The template's call comes first because it refills PlaybackInfo. The status goes before the
// rate, since OnSetPlayRate looks at NavStatus. If just the rate changes, say from 4 to 8 while
// winding, the status call returns early and the rate call draws "x8".
void MovieListView::RefreshBannerInfo() {
  MediaListViewTemplate::RefreshBannerInfo();
  OnSetNavStatus(PlaybackInfo.NavStatus);
  OnSetPlayRate(PlaybackInfo.PlayRate);
  UpdateTime();
}

// Turns the stored setting into the mode numbers used here: 1 becomes 2, repeat all; 2 becomes 7,
// repeat one; other values become 1. SkipBack tests for these modes.
uint16_t MovieListView::GetRepeatMode() { return RepeatModeOf(MainApp::DeviceInterface()->OnGetMovie_Repeat()); }

// MusicListView

MusicListView::MusicListView(XObject* link, XHandle argument) : MediaListViewTemplate(link, argument) {
  MediaFilter = MUSIC;
  WinID = WinIDs::WIN_ID_MusicListView;
  TitleIcon.OnSetBitmap(Art::Bitmap(MediaPlayerTitleIconMusic));
  TitleIcon.OnSetBounds(MakeRect(7, 2, 230, 50));
  MediaList.Filter = MUSIC;
  PreviewBackdrop.OnSetVisible(false);
  PreviewBackdrop.OnSetColor(XColor{0, 0, 0, 0});
  // The music list keeps the short list of the template and puts the picture below it, leaving the
  // right side to the song details.
  PreviewPicture.OnSetBounds(MakeRect(10, 324, 376, 530));
  TitleText.OnSetBounds(MakeRect(430, 120, 930, 140));
  ArtistText.OnSetBounds(MakeRect(430, 152, 930, 172));
  ShowAll({&ElapsedText, &TotalText, &ProgressBar}, false);
  PreviewBorder.OnSetBounds(MakeRect(33, 337, 353, 517));
  PreviewBorder.OnSetVisible(false);
  // The template's footer line serves here as the separator above the playback controls on the
  // right.
  SetUpLine(FooterLine, XPoint{383, 356}, XPoint{947, 356}, kLineColor);
  SortText.OnSetBounds(MakeRect(390, 330, 426, 354));
  ContentInfoText.OnSetBounds(MakeRect(820, 330, 940, 354));
  ContentInfoText.OnSetAlignV(1);
  FileSizeText.OnSetBounds(MakeRect(390, 330, 535, 354));
  SetUpListText(AlbumText, MakeRect(430, 184, 930, 204), Captioned(MediaPlayer::Album), Fonts::MediumFont);
  SetUpListText(GenreText, MakeRect(430, 216, 930, 236), Captioned(MediaPlayer::Genre), Fonts::MediumFont);
  for (Views::Text* text : {&AlbumText, &GenreText}) {
    text->OnSetAlignV(0);
    text->OnSetEllipsis(true);
  }
  const XVariant<XResourceData>* icons[] = {&Bitmaps::MediaMusicArtist, &Bitmaps::MediaMusicAlbum,
                                            &Bitmaps::MediaMusicGenre, &Bitmaps::MediaMusicTitle};
  Views::Image* images[] = {&ArtistIcon, &AlbumIcon, &GenreIcon, &SongTitleIcon};
  const int32_t tops[] = {147, 179, 211, 115};
  // Each icon sits 5 above the top of its text, for example 147 for the artist at 152, and ends at
  // 424, just before the texts at 430.
  for (int32_t i = 0; i < 4; ++i) {
    images[i]->OnSetBounds(MakeRect(396, tops[i], 424, tops[i] + 28));
    images[i]->OnSetBitmap(Art::Bitmap(*icons[i]));
    images[i]->OnSetAutoSize(true);
  }
  SetUpFrame(PictureFrame, MakeRect(10, 324, 376, 530), Bitmaps::EPG_VideoBorder);
  for (Core::View* view :
       std::initializer_list<Core::View*>{&AlbumText, &GenreText, &ArtistIcon, &AlbumIcon, &GenreIcon, &PictureFrame,
                                          &SongTitleIcon})
    Add(view, 0);
}

void MusicListView::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaListViewTemplate::Initialize(parameter);
  // The size of the area inside PreviewBorder: 353 - 33 = 320 by 517 - 337 = 180.
  ViewBridge()->SetThumbnailSize(320, 180);
}

// Handles three kinds of row: a folder gets its picture and returns, a row still loading gets the
// bare artist caption and the default picture, and a loaded file gets its tags and cover.
void MusicListView::UpdateMediaInfo() {
  MediaListViewTemplate::UpdateMediaInfo();
  auto* item = Ew::Cast<ListForm::MediaContentListItem>(MediaList.Focus.get());
  if (!item) return;
  RemovePreviewWarnMsg();
  if (item->IsFolder) {
    PreviewPicture.OnSetBitmap(Art::Bitmap(Bitmaps::MediaMusicFolder));
    PreviewPicture.OnSetVisible(true);
    return;
  }
  if (!item->MediaItem) {
    ArtistText.OnSetString(Captioned(MediaPlayer::Artist));
    PreviewPicture.OnSetBitmap(Art::Bitmap(MediaPlayerMusicMain));
  } else {
    // Null when the metadata isn't that of music; the captions then stand without a value.
    auto* tags = Ew::Cast<Media::MusicMetadata>(item->MediaItem->Metadata.get());
    ArtistText.OnSetString(Captioned(MediaPlayer::Artist, tags ? static_cast<XString>(tags->Artist) : nullptr));
    AlbumText.OnSetString(Captioned(MediaPlayer::Album, tags ? static_cast<XString>(tags->Album) : nullptr));
    GenreText.OnSetString(Captioned(MediaPlayer::Genre, tags ? static_cast<XString>(tags->Genre) : nullptr));
    // A file without a cover bitmap falls back to the default music picture.
    auto* cover = Ew::Cast<Resources::Bitmap>(item->MediaItem->Thumb.get());
    PreviewPicture.OnSetBitmap(cover ? cover : Art::Bitmap(MediaPlayerMusicMain));
  }
  ClearTime();
  PreviewPicture.OnSetVisible(true);
}

// Shows the song details again that HideMediaInfo hid while a folder was focused.
void MusicListView::UpdateContentInfo() {
  MediaListViewTemplate::UpdateContentInfo();
  auto* item = Ew::Cast<ListForm::MediaContentListItem>(MediaList.Focus.get());
  if (item && !item->IsFolder)
    ShowAll({&ArtistText, &ArtistIcon, &AlbumIcon, &GenreIcon, &AlbumText, &GenreText, &SongTitleIcon, &ElapsedText,
             &TotalText, &ProgressBar, &PlayStateIcon, &ControlBarFrame},
            true);
}

void MusicListView::HideMediaInfo() {
  MediaListViewTemplate::HideMediaInfo();
  ShowAll({&ArtistIcon, &AlbumIcon, &GenreIcon, &AlbumText, &GenreText, &SongTitleIcon}, false);
}

void MusicListView::RefreshBannerInfo() {
  MediaListViewTemplate::RefreshBannerInfo();
  // Status before rate, as in the movie list: OnSetPlayRate draws according to NavStatus.
  OnSetNavStatus(PlaybackInfo.NavStatus);
  OnSetPlayRate(PlaybackInfo.PlayRate);
  UpdateTime();
}

// Music has a repeat setting of its own, apart from that of the movies, with the same conversion.
uint16_t MusicListView::GetRepeatMode() { return RepeatModeOf(MainApp::DeviceInterface()->OnGetMusic_Repeat()); }

// PhotoListView

PhotoListView::PhotoListView(XObject* link, XHandle argument) : MediaListViewTemplate(link, argument) {
  MediaFilter = PHOTO;
  WinID = WinIDs::WIN_ID_PhotoMultiView;
  MediaPlayerTemplate::Background.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPhotoBg));
  TitleIcon.OnSetBitmap(Art::Bitmap(MediaPlayerTitleIconPhoto));
  TitleIcon.OnSetBounds(MakeRect(10, 2, 210, 52));
  UseTallListLayout();
  // A photo has no playing time or speed, so the playback views are hidden from the start;
  // UpdateContentInfo isn't extended here to show them again.
  ShowAll({&ElapsedText, &TotalText, &ProgressBar, &DetailsText, &ControlBarFrame, &PlayStateIcon, &SpeedText},
          false);
  SetUpDetails(DetailLine, ResolutionText);
  Add(&DetailLine, 0);
  Add(&ResolutionText, 0);
}

void PhotoListView::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaListViewTemplate::Initialize(parameter);
  // The thumbnails are asked for in the size of the preview area, 400 by 225.
  ViewBridge()->SetThumbnailSize(400, 225);
}

void PhotoListView::Close() {
  MediaListViewTemplate::Close();
  PreviewPicture.OnSetVisible(false);
  PreviewBackdrop.OnSetVisible(false);
}

// A folder shows its picture and returns; a row still loading has no metadata to read, so its
// resolution is hidden. A loaded photo shows what its metadata and thumbnail offer.
void PhotoListView::UpdateMediaInfo() {
  MediaListViewTemplate::UpdateMediaInfo();
  ArtistText.OnSetVisible(false);
  auto* item = Ew::Cast<ListForm::MediaContentListItem>(MediaList.Focus.get());
  if (!item) return;
  if (item->IsFolder) {
    PreviewPicture.OnSetBitmap(Art::Bitmap(Bitmaps::MediaPhotoFolder));
    PreviewPicture.OnSetVisible(true);
    return;
  }
  if (!item->MediaItem) {
    ResolutionText.OnSetVisible(false);
    return;
  }
  if (auto* picture = Ew::Cast<Media::PictureMetadata>(item->MediaItem->Metadata.get())) {
    char size[32];
    // A picture of 1920 by 1080 gives "1920 X 1080" after the caption.
    std::snprintf(size, sizeof size, "%d X %d", static_cast<int>(picture->PictureWidth),
                  static_cast<int>(picture->PictureHeight));
    ResolutionText.OnSetString(Captioned(MediaPlayer::Resolution, EwNewStringAnsi(size)));
    ResolutionText.OnSetVisible(true);
  } else {
    ResolutionText.OnSetVisible(false);
  }
  if (auto* thumb = Ew::Cast<Resources::Bitmap>(item->MediaItem->Thumb.get())) {
    PreviewPicture.OnSetBitmap(thumb);
    PreviewPicture.OnSetVisible(true);
  }
}

// Applies a changed photo browse mode. Mode 0 stands for the multi view, so this list is replaced
// by it; with another mode the list is already the right screen and stays.
void PhotoListView::HandleMessage(Structures::Message* message) {
  MediaListViewTemplate::HandleMessage(message);
  if (!message || message->Id != Constants::MSG_APPLY_PHOTO_BROWSE) return;
  if (MainApp::DeviceInterface()->OnGetPhotoBrowseMode() != 0) return;
  SwitchPhotoBrowser(*this, &PhotoMultiView::EwClass);
}

// Adds the resolution line, which belongs to this class and isn't known to the template.
void PhotoListView::HideMediaInfo() {
  MediaListViewTemplate::HideMediaInfo();
  FileSizeText.OnSetVisible(false);
  ResolutionText.OnSetVisible(false);
}

}  // namespace MediaPlayer

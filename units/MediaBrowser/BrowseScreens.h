// The media player's browse screens: the template every browse screen shares
// (clock, folder line, volume, leaving the player, device removal, the hand-
// over to the players), the list template with its preview strip and the
// movie, music and photo lists.
#pragma once

#include "units/Core/Timer.h"
#include "units/MediaBrowser/MediaContentList.h"
#include "units/Media/DataSources.h"
#include "units/Media/OverlayPlayer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace MediaPlayer {

class MediaPlayerTemplate : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t VolumeShownFor = 2000;
  static constexpr int32_t WarningShownFor = 2000;

  MediaPlayerTemplate(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void EnterPrevState(XObject* sender) override;
  // The day and month names follow the menu language.
  void EwReInit() override;

  virtual void LaunchFullScreenPlayer(XObject* sender);
  virtual void DoItemActivate(XObject* item);
  virtual void UpdateMediaInfo() {}
  virtual void UpdateMediaList() {}
  virtual ListForm::MediaListItem* GetFocusItem() { return nullptr; }
  virtual void HideMediaInfo() {}
  virtual void ShowHelpBar() {}

  void SortMediaList() { UpdateMediaList(); }
  void UpdateHelpBar(XObject* sender);
  void ApplySortChange();
  int32_t GetSortMode();
  void UpdateSortName();
  void UpdateFolderInfo();
  // The folder line as wide as its text, its middle kept, up to
  // `FolderLineEnd`: a longer one ends with an ellipsis.
  void FitFolderLine();
  void ShowFileSize(XString uri);
  void UpdateVolume(int32_t key);
  void ClearVolume(XObject* sender);
  void ToggleMute();
  void ShowWarningMessage();
  // The warning bar with another text: a file the set cannot open. Shown
  // for `shownFor` ms; 0 keeps it until it is removed.
  void ShowWarningMessage(XString text, int32_t shownFor = WarningShownFor);
  void RemoveWarningMessage();
  // What the folder shown says of its medium besides its entries: while the
  // medium does not answer, "NOT AVAILABLE" for as long as the folder waits
  // for it; once a read of it failed part-way, that it cannot be read.
  void ShowFolderState();
  void WarningMessageTimeOutSlot(XObject* sender);
  void ExitByDeviceRemoved();
  void UpdateClock();

  uint16_t OnGetSortType() const { return SortType; }
  void OnSetSortType(uint16_t value);
  uint16_t OnGetMediaFilter() const { return MediaFilter; }
  void OnSetMediaFilter(uint16_t value) { MediaFilter = value; }
  int32_t OnGetShowWaiting() const { return ShowWaiting; }
  void OnSetShowWaiting(int32_t value);

  uint16_t SortType = 0;
  uint16_t MediaFilter = 0;
  Views::Image Background{this, 0};
  Views::Image TitleIcon{this, 0};
  Views::Image FolderIcon{this, 0};
  Views::Text SortText{this, 0};
  Views::Text FolderText{this, 0};
  Views::Text ContentInfoText{this, 0};
  int32_t MediumIndex = 0;
  // Where the folder line must end, clear of what stands beside it: the
  // border of the lists.
  int32_t FolderLineEnd = 370;
  int32_t ShowWaiting = -1;
  Overlay::PlaybackInfo PlaybackInfo{this, 0};
  Ew::Ref<NonMenuSystem::DirectMessageBar> WarningMessage;
  // The warning says that the medium does not answer: it goes once it does.
  bool WarnsOfSilence = false;
  int32_t ReturnItemIndex = -1;
  Views::Frame ClockFrame{this, 0};
  Views::Text ClockText{this, 0};
  Views::Text VolumeText{this, 0};
  Ew::String DayNames[7];
  Ew::String MonthNames[12];
  Core::Timer VolumeTimer{this, 0};
  Views::Text FileSizeText{this, 0};
  // The folder the list or grid was last filled from.
  Ew::Ref<Media::ContainerDataSource> ListedFolder;

 protected:
  // Called by each UpdateMediaList once it has filled the list or grid.
  void NoteListedFolder();
  // Called by each UpdateMediaList once its folder is listed: back from a
  // player, the row to focus is that of the entry played last where it
  // still is; else the row the player returned.
  void FindPlayedEntry();
  // Opened back from a player, until the folder listed again came.
  bool BackFromPlayer = false;

 private:
  // Stops playback and leaves the browsed medium; Reset also clears the bridge.
  void LeaveMedium(bool reset);
  void LoadClockNames();
};

class MediaListViewTemplate : public MediaPlayerTemplate {
  EW_CLASS()
 public:
  static constexpr int32_t SeekPeriod = 200;
  static constexpr int32_t RestartWindow = 2000;
  static constexpr int32_t WarningDelay = 500;
  static constexpr int32_t HelpEntries = 5;

  MediaListViewTemplate(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void UpdateMediaInfo() override;
  void UpdateMediaList() override;
  ListForm::MediaListItem* GetFocusItem() override;
  void HideMediaInfo() override;
  void ShowHelpBar() override;

  virtual void UpdateContentInfo();
  virtual void RefreshBannerInfo();
  virtual void OnSetRepeatMode(uint16_t mode) { RepeatMode = mode; }
  virtual uint16_t GetRepeatMode() { return 1; }

  bool OnGetIsDMR() const { return IsDMR; }
  void OnSetIsDMR(bool value) { IsDMR = value; }
  bool OnGetIsFastForwardOrBackward() const { return IsFastForwardOrBackward; }
  void OnSetIsFastForwardOrBackward(bool value) { IsFastForwardOrBackward = value; }
  uint16_t OnGetNavStatus() const { return NavStatus; }
  void OnSetNavStatus(uint16_t status);
  int32_t OnGetPlayRate() const { return PlayRate; }
  void OnSetPlayRate(int32_t rate);
  uint16_t OnGetRepeatMode() const { return RepeatMode; }
  void GetPlaybackInfo();
  void UpdateTime();
  // No time and an empty progress: a new preview's length is not known yet.
  void ClearTime();
  void UpdateBanner();
  void ShowInfo(bool flag);
  void ShowWarningMsg(XObject* sender);
  void ShowPreviewWarnMsg();
  void RemovePreviewWarnMsg();
  void KeyPressTimerSlot(XObject* sender);
  void SeekDownKeyTimerSlot(XObject* sender);

  bool IsDMR = false;
  bool SeekArmed = false;
  bool RestartArmed = true;
  bool IsFastForwardOrBackward = false;
  uint16_t NavStatus = 0;
  uint16_t RepeatMode = 0;
  Views::Rectangle PreviewBackdrop{this, 0};
  Views::Image PreviewPicture{this, 0};
  Views::Frame ControlBarFrame{this, 0};
  Views::Text TitleText{this, 0};
  Views::Text ElapsedText{this, 0};
  Views::Text TotalText{this, 0};
  Views::Text ArtistText{this, 0};
  ListForm::MediaContentList MediaList{this, 0};
  SkinBin::ProgressWyr ProgressBar{this, 0};
  Ew::Ref<NonMenuSystem::DirectMessageBar> PreviewWarnMsg;
  Core::Timer WarningDelayTimer{this, 0};
  Views::Frame ListFrame{this, 0};
  Views::Frame InfoFrame{this, 0};
  Views::Line ListHeaderLine{this, 0};
  Views::Line InfoHeaderLine{this, 0};
  Views::Text DetailsText{this, 0};
  Views::Frame ControlsFrame{this, 0};
  Views::Image PlayStateIcon{this, 0};
  Views::Line ControlsLine{this, 0};
  Views::Image RepeatIcon{this, 0};
  int32_t PlayRate = 0;
  int32_t SeekTarget = 0;
  int32_t SeekStep = 1;
  Core::Timer KeyPressTimer{this, 0};
  Core::Timer SeekTimer{this, 0};
  Views::Image HelpIcons[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text HelpTexts[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Line FooterLine{this, 0};
  Views::Text SpeedText{this, 0};
  Views::Border PreviewBorder{this, 0};

 protected:
  // The list as tall as the screen and the picture on the right, as the
  // movie and photo lists have them.
  void UseTallListLayout();

 private:
  void PauseSeek(int32_t key);
};

class MovieListView : public MediaListViewTemplate {
  EW_CLASS()
 public:
  MovieListView(XObject* link, XHandle argument);
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override {}
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void UpdateMediaInfo() override;
  void HideMediaInfo() override;
  void UpdateContentInfo() override;
  void RefreshBannerInfo() override;
  uint16_t GetRepeatMode() override;

  Views::Line DetailLine{this, 0};
  Views::Text ResolutionText{this, 0};
};

class MusicListView : public MediaListViewTemplate {
  EW_CLASS()
 public:
  MusicListView(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void UpdateMediaInfo() override;
  void HideMediaInfo() override;
  void UpdateContentInfo() override;
  void RefreshBannerInfo() override;
  uint16_t GetRepeatMode() override;

  Views::Text AlbumText{this, 0};
  Views::Text GenreText{this, 0};
  Views::Image ArtistIcon{this, 0};
  Views::Image AlbumIcon{this, 0};
  Views::Image GenreIcon{this, 0};
  Views::Frame PictureFrame{this, 0};
  Views::Image SongTitleIcon{this, 0};
};

class PhotoListView : public MediaListViewTemplate {
  EW_CLASS()
 public:
  PhotoListView(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override {}
  void Close() override;
  void UpdateMediaInfo() override;
  void HideMediaInfo() override;
  // A change of the browse-mode setting to the grid replaces the list.
  void HandleMessage(Structures::Message* message) override;

  Views::Line DetailLine{this, 0};
  Views::Text ResolutionText{this, 0};
};

// Where the list screen's help icons start, each text `offsets` to the right
// of its icon: the row as drawn while every text fits before the next icon
// and the panel's right border, else the entries one after the other with
// the room shared out between them.
void HelpEntryLefts(const int32_t (&widths)[MediaListViewTemplate::HelpEntries],
                    const int32_t (&offsets)[MediaListViewTemplate::HelpEntries],
                    int32_t (&lefts)[MediaListViewTemplate::HelpEntries]);

// "1,234,567": the amount with a comma before every group of three digits.
XString GroupedAmount(uint32_t amount);
// "File Size: " with the amount and unit of a packed size (top two bits the
// unit: Byte, KB, MB); a failed query (unit bits 3) gives the label alone.
XString FileSizeString(int32_t packed);
// One "/" per level of depth, then the title after its last "/".
XString FolderLine(int32_t depth, XString title);

// Hands the device interface the browse screens' answer to a new sort setting.
void RegisterBrowseScreens();

// The browse screen of a media kind (1 music, 2 photos as the browse-mode
// setting asks: grid or list, 3 movie), or null.
XClass BrowseScreenOf(int32_t mediaKind);

}  // namespace MediaPlayer

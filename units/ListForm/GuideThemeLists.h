// The guide's theme view: the column of the twelve theme names, which
// reports the theme the focus rests on, and the programmes of that theme
// on every channel, read eight at a time from the guide database.
#pragma once

#include "units/ListForm/GuideLists.h"

namespace ListForm {

class EPGThemeNameCourier : public ListCourier {
  EW_CLASS()
 public:
  EPGThemeNameCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}
};

class EPGThemeNameItem : public ListItem {
  EW_CLASS()
 public:
  EPGThemeNameItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;
  // The focus arrow shows exactly while the row has the focus.
  void HandleFocus(bool focused) override;

  Views::Image PictureArea{this, 0};
  Views::Image FocusArrow{this, 0};
};

class EPGThemeNameList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t DwellTime = 500;
  static constexpr int32_t ThemeCount = 12;

  EPGThemeNameList(XObject* link, XHandle argument);

  int32_t GetItemsNum(Primitives::KeyRoutingParameter*) override { return ThemeCount; }
  void Refresh() override;

  // Every focus change starts the dwell anew.
  void DoFocus(XObject* sender);
  // The dwell ran out: report the theme the focus rests on.
  void TuneToChannel(XObject* sender);

  void OnSetOnFocusChanged(XSlot value) { OnFocusChanged = value; }
  XSlot OnGetOnFocusChanged() const { return OnFocusChanged; }

  XSlot OnFocusChanged;
  // The theme last reported.
  Ew::String FocusedTheme;
  Core::Timer DwellTimer{this, 0};
  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
};

// The theme names as the guide database knows them (English only).
XString ThemeName(int32_t row);

class EPGThemeProgramListCourier : public EPGProgramListCourier {
  EW_CLASS()
 public:
  EPGThemeProgramListCourier(XObject* link, XHandle argument) : EPGProgramListCourier(link, argument) {}

  int32_t Major = 0;
  int32_t Minor = 0;
  Ew::String ChannelName;
  int32_t MapId = 0;
  int32_t TunerId = 0;
};

class EPGThemeProgramListItem : public EPGProgramListItem {
  EW_CLASS()
 public:
  EPGThemeProgramListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetChannelName(XString name);
  XString OnGetChannelName() const { return ChannelName; }

  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t MapId = 0;
  int32_t TunerId = 0;
  Ew::String ChannelName;
  Views::Text ChannelNumberText{this, 0};
  Views::Text ChannelNameText{this, 0};
};

class EPGThemeProgramList : public ListClass {
  EW_CLASS()
 public:
  EPGThemeProgramList(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleMessage(Structures::Message* message) override;
  void Refresh() override;

  // Shows the theme's programmes from now on, eight at first.
  void OnSetTheme(XString theme);
  XString OnGetTheme() const { return Theme; }
  // Reads the next page of the theme's programmes, unless all are read.
  void UpdateThemebyPage();
  void DoFocus(XObject* sender);
  // The Record key on a programme: the recording dialog for its own channel.
  void ToggleRecord(XObject* sender);

  void OnSetOnProgramChanged(XSlot value) { OnProgramChanged = value; }
  XSlot OnGetOnProgramChanged() const { return OnProgramChanged; }

  Ew::String Theme;
  int32_t FocusedIndex = 0;
  XSlot OnProgramChanged;
  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
};

}  // namespace ListForm

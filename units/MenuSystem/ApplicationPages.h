// The applications option pages: the applications page with its launches,
// the streaming list, the media player's page, the on-timer and the retail
// demo.
#pragma once

#include "units/MenuSystem/OptionPageRows.h"

namespace MenuSystem {

class ApplicationsMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { Widgets, Kestrin, Dummy, MediaPlayer, ChannelBrowser, FavoritesBrowser, OnTimer, SleepTimer, AutoDemo,
             RowCount };

  ApplicationsMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Starts the widgets (or their menu) unless the set shows 3D.
  void LaunchYahoo(XObject* sender);
  // Opens the channel browser on the favourites list.
  void EnterBrowser(XObject* sender);
  void DoEditModeChanged(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

// The streaming applications, one row each.
class DummyMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { Netflix, VUDU, YouTube, Skype, CinemaNow, Blockbuster, Napster, Pandora, RowCount };

  DummyMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void DoActivateChannels(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class AppMediaPlayerMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { Photo, Movie, Music, Setup, RowCount };

  AppMediaPlayerMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  // Without a medium or a media server there is nothing to play.
  void Open() override;

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

// The wake-up timer: written only by "Done".
class OnTimerMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { EnableOnTimer, Input, Channel, Volume, TimeUntilPowerOn, Done, RowCount };
  static constexpr int32_t PageHeight = 240;

  OnTimerMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void RefreshGrayout(XObject* sender);
  void DoEditModeChanged(XObject* sender);
  void SetTimerData(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

class AutoDemoMenu : public ThirdMenu {
  EW_CLASS()
 public:
  enum Row { StickerDemo, Country, StartDemo, RowCount };

  AutoDemoMenu(XObject* link, XHandle argument);
  void EwReInit() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // "Start Demo" only with the sticker demo on.
  void RefreshGrayout(XObject* sender);
  void StartDemoSlot(XObject* sender);

  Ew::Ref<SubMenuItem> Rows[RowCount];
};

}  // namespace MenuSystem

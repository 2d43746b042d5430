// The lists of the channel set-up screens: which channels the channel keys
// step through and their labels, which channels are locked, and which logo
// each channel shows, with the grid of logos to choose from. Each shows the
// master channel table the device loads once when the list opens; the rows
// change the loaded entries in place and tell the middleware at once.
#pragma once

#include "units/Core/Timer.h"
#include "units/Forms/Accessories.h"
#include "units/ListForm/GridView.h"
#include "units/ListForm/ListClass.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Structures {
class Message;
}

namespace ListForm {

// The longest channel label the keyboard takes.
inline constexpr int32_t ChannelLabelLength = 12;

// Channel options

class ChannelOptionCourier : public ListCourier {
  EW_CLASS()
 public:
  ChannelOptionCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t IsDigital = 0;
  uint8_t IsEnabled = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
};

// Number, digital or analog badge, label, and a check box ticked while the
// channel is in the master ring. Red takes it out of the ring or puts it back.
class ChannelOptionItem : public ListItem {
  EW_CLASS()
 public:
  ChannelOptionItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  // Flips the row's ring membership, in the table and in the middleware;
  // a row without a table entry behind it changes nothing.
  void EnableChannel();

  void OnSetIsDigital(bool value);
  bool OnGetIsDigital() const { return IsDigital; }
  void OnSetIsEnabled(bool value);
  bool OnGetIsEnabled() const { return IsEnabled; }
  void OnSetChannelLabel(XString value);
  XString OnGetChannelLabel() const { return ChannelLabel; }
  void OnSetFocusMove(XSlot value) { FocusMove = value; }

  bool IsDigital = true;
  bool IsEnabled = false;
  Ew::String ChannelLabel;
  XSlot FocusMove;
  int32_t Major = 0;
  int32_t Minor = 0;
  Views::Rectangle Dividers[3] = {{this, 0}, {this, 0}, {this, 0}};
  Views::Image DigitalImage{this, 0};
  Views::Image CheckBoxImage{this, 0};
  Views::Text LabelText{this, 0};
};

class ChannelOptionList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t DwellMs = 1500;

  ChannelOptionList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;
  // The keyboard's text for the focused row.
  void HandleMessage(Structures::Message* message) override;
  void InitializeItems() override;
  // The row of the channel watched.
  int32_t GetFocusItemIndex() override;
  // Loads the master table into the device's channel table.
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // Every channel into the ring (true) or out of it (false), in one call.
  void EnableAllChannels(bool enable);
  // OK on a row: the owner opens the keyboard for its label (OnChangeLabel).
  void DoChangeLabel(XObject* sender);
  void DoFocus(XObject* sender);
  // The dwell ran out: the focused channel is tuned unless it is on already.
  void TuneToChannel(XObject* sender);

  void OnSetOnChangeLabel(XSlot value) { OnChangeLabel = value; }
  // The owner takes the focus back when the keyboard's result comes in.
  void OnSetOnLabelTyped(XSlot value) { OnLabelTyped = value; }

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  Core::Timer DwellTimer{this, 0};
  XSlot OnChangeLabel;
  XSlot OnLabelTyped;
};

// Channel locks

class ChannelLockCourier : public ListCourier {
  EW_CLASS()
 public:
  ChannelLockCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t IsDigital = 0;
  uint8_t IsLocked = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
};

// Number, label and a lock while the channel is locked.
class ChannelLockItem : public ListItem {
  EW_CLASS()
 public:
  ChannelLockItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetIsLocked(bool value);
  bool OnGetIsLocked() const { return IsLocked; }
  void OnSetChannelLabel(XString value);
  XString OnGetChannelLabel() const { return ChannelLabel; }

  bool IsLocked = false;
  Ew::String ChannelLabel;
  bool IsDigital = false;
  int32_t Major = 0;
  int32_t Minor = 0;
  Views::Rectangle Dividers[2] = {{this, 0}, {this, 0}};
  Views::Image LockImage{this, 0};
  Views::Text LabelText{this, 0};
};

class ChannelLockList : public ListClass {
  EW_CLASS()
 public:
  ChannelLockList(XObject* link, XHandle argument);

  void Refresh() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // OK on a row: locks or unlocks its channel.
  void DoChannelLock(XObject* sender);
  void LockAllChannels(bool lock);

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
};

// Channel logos

class ChannelLogoSettingCourier : public ListCourier {
  EW_CLASS()
 public:
  ChannelLogoSettingCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t IsDigital = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t LogoIndex = 0;
};

// The channel's logo, its number and its name.
class ChannelLogoSettingItem : public ListItem {
  EW_CLASS()
 public:
  // The logo bitmaps' frame made for the rows.
  static constexpr int32_t RowLogoFrame = 2;

  ChannelLogoSettingItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  // 0 shows no logo; 1-58 the logo of that number less one.
  void OnSetLogoIndex(int32_t index);
  int32_t OnGetLogoIndex() const { return LogoIndex; }

  int32_t LogoIndex = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
  // The table entry's own minor, by which the middleware knows the channel.
  int32_t StoredMinor = 0;
  Views::Rectangle Dividers[2] = {{this, 0}, {this, 0}};
  Views::Image LogoImage{this, 0};
  Views::Text NumberText{this, 0};
};

class ChannelLogoSettingList : public ListClass {
  EW_CLASS()
 public:
  ChannelLogoSettingList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;
  // A logo chosen in the grid, or the focused channel's logo deleted.
  void HandleMessage(Structures::Message* message) override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // OK on a row: the owner opens the logo grid (OnOpenPanel).
  void DoChannelLogoSetting(XObject* sender);

  void OnSetOnOpenPanel(XSlot value) { OnOpenPanel = value; }
  // The owner takes the focus back before the logo is stored.
  void OnSetOnLogoMessage(XSlot value) { OnLogoMessage = value; }

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  XSlot OnOpenPanel;
  XSlot OnLogoMessage;
};

class ChannelLogoCourier : public ListCourier {
  EW_CLASS()
 public:
  ChannelLogoCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  Resources::Bitmap* OnGetBitmap() const { return Bitmap; }
  void OnSetBitmap(Resources::Bitmap* value) { Bitmap = value; }

  Ew::Ref<Resources::Bitmap> Bitmap;
};

// One logo of the grid on a coloured ground.
class ChannelLogoItem : public ListItem {
  EW_CLASS()
 public:
  ChannelLogoItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetBitmap(Resources::Bitmap* value);
  Resources::Bitmap* OnGetBitmap() const { return Bitmap; }

  Ew::Ref<Resources::Bitmap> Bitmap;
  Views::Rectangle Ground{this, 0};
  Views::Image LogoImage{this, 0};
};

// The 58 logos of the set, 5 rows of 8 a page.
class ChannelLogoGridView : public GridView {
  EW_CLASS()
 public:
  ChannelLogoGridView(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;

  // OK on a cell: the owner closes (OnChosen), then the logo's position goes
  // to every registered form.
  void DoActivate(XObject* sender);
  void OnSetOnChosen(XSlot value) { OnChosen = value; }

  SkinBin::FocusFrame Frame{this, 0};
  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  XSlot OnChosen;
};

}  // namespace ListForm

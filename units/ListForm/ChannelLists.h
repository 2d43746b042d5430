// The lists of a tuning run: every channel of the master table after a scan,
// tuned when the focus rests on it, and the channels found on one physical
// channel by a manual search.
#pragma once

#include "units/Core/Timer.h"
#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace ListForm {

class ChannelCourier : public ListCourier {
  EW_CLASS()
 public:
  ChannelCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t IsDigital = 0;
  uint8_t IsSkip = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t PhysicalChNum = 0;
};

// Number, "Skip" mark, digital or analog badge and the physical channel, in
// four columns.
class ChannelItem : public ListItem {
  EW_CLASS()
 public:
  ChannelItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetIsDigital(bool value);
  bool OnGetIsDigital() const { return IsDigital; }
  void OnSetIsSkip(bool value);
  bool OnGetIsSkip() const { return IsSkip; }
  void OnSetPhysicalChNum(int32_t value);
  int32_t OnGetPhysicalChNum() const { return PhysicalChNum; }

  bool IsDigital = true;
  bool IsSkip = false;
  int32_t PhysicalChNum = 2;
  int32_t Major = 0;
  int32_t Minor = 0;
  Views::Rectangle Dividers[3] = {{this, 0}, {this, 0}, {this, 0}};
  Views::Image DigitalImage{this, 0};
  Views::Text PhysicalText{this, 0};
  Views::Text SkipText{this, 0};
};

class MasterChannelList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t DwellMs = 1500;

  MasterChannelList(XObject* link, XHandle argument);

  // OK on a row does what leaving the list does in the host.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // Loads the master table into the device's channel table.
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // Each focus change starts the dwell again.
  void DoFocus(XObject* sender);
  // The dwell ran out: the focused channel is tuned unless it is on already.
  void TuneToChannel(XObject* sender);

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  Core::Timer DwellTimer{this, 0};
};

class ManualChannelCourier : public ListCourier {
  EW_CLASS()
 public:
  ManualChannelCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t IsScaned = 0;
  uint8_t IsNew = 0;
  uint8_t IsDigital = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
  int32_t SignalStrength = 0;
};

// New mark, number, name, digital or analog badge and a signal bar.
class ManualChannelItem : public ListItem {
  EW_CLASS()
 public:
  ManualChannelItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetIsScaned(bool value);
  bool OnGetIsScaned() const { return IsScaned; }
  void OnSetIsDigital(bool value);
  bool OnGetIsDigital() const { return IsDigital; }
  void OnSetIsNew(bool value);
  bool OnGetIsNew() const { return IsNew; }
  // 0 shows no bar, 100 and more all five.
  void OnSetSignalStrength(uint32_t value);
  uint32_t OnGetSignalStrength() const { return SignalStrength; }
  void OnSetChName(XString value);
  XString OnGetChName() const { return ChName; }

  bool IsScaned = false;
  bool IsDigital = true;
  bool IsNew = false;
  uint32_t SignalStrength = 0;
  Ew::String ChName;
  int32_t Major = 0;
  int32_t Minor = 0;
  Views::Text NewText{this, 0};
  Views::Image DigitalImage{this, 0};
  Views::Text NameText{this, 0};
  Views::ImageList SignalImage{this, 0};
};

class ManualChannelList : public ListClass {
  EW_CLASS()
 public:
  ManualChannelList(XObject* link, XHandle argument);

  void Refresh() override;

  // Lists the stored channels of the physical channel.
  void OnSetPhysicalChannel(int32_t channel);
  int32_t OnGetPhysicalChannel() const { return PhysicalChannel; }
  // Shows what the last search put into the device's channel table.
  void LoadScanedChannels();

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  int32_t PhysicalChannel = 0;
};

// The bar of the signal image list for a signal strength.
int32_t SignalBars(uint32_t strength);

}  // namespace ListForm

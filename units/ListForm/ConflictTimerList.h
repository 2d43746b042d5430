// The timers a new recording timer overlaps, one row each, in the screen
// that manages the conflict. The list only shows the rows; its owner
// switches the timers on or off and reloads it.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Structures/Time.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace ListForm {

class ConflictTimerCourier : public ListCourier {
  EW_CLASS()
 public:
  ConflictTimerCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  int32_t TimerId = 0;
  Ew::Ref<Structures::LocalTime> RecordStartTime;
  int32_t RecordDuration = 0;  // seconds
  int32_t ChannelMajor = 0;
  int32_t ChannelMinor = 0;
  int32_t MapId = 0;
  int32_t TunerId = 0;
  bool Active = false;
  int32_t TimesType = 0;
  int32_t SourceType = 0;
  int32_t StartEarly = 0;  // seconds
  int32_t EndDelay = 0;    // seconds
  int32_t Status = 0;
  bool HasTimer = false;
};

class ConflictTimerListItem : public ListItem {
  EW_CLASS()
 public:
  ConflictTimerListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetActive(bool value);
  void OnSetRecordStartTime(Structures::LocalTime* value);
  void OnSetTunerId(int32_t value);
  void OnSetTimesType(int32_t value);
  void OnSetRecordDuration(int32_t seconds);
  void OnSetStartEarly(int32_t seconds);
  void OnSetEndDelay(int32_t seconds);

  bool Active = false;
  Ew::Ref<Structures::LocalTime> RecordStartTime;
  int32_t TunerId = 0;
  int32_t ChannelMajor = 0;
  int32_t ChannelMinor = 0;
  int32_t MapId = 0;
  int32_t TimerId = 0;
  int32_t TimesType = 0;
  int32_t SourceType = 0;
  int32_t Status = 0;
  int32_t RecordDuration = 0;
  int32_t StartEarly = 0;
  int32_t EndDelay = 0;
  Views::Text TimeText{this, 0};
  Views::Image RepeatImage{this, 0};
  Views::Image InputImage{this, 0};
  Views::Text ChannelText{this, 0};
  Views::Text DurationText{this, 0};
  Views::Image ActiveImage{this, 0};
  Views::Text StartEarlyText{this, 0};
  Views::Text EndDelayText{this, 0};
};

// "On Time", "1 min -", "n mins -" for 2 to 10 minutes; empty otherwise.
XString StartEarlyText(int32_t seconds);
// "On Time", "1 min +", "n mins +" for 2 to 60 minutes; empty otherwise.
XString EndDelayText(int32_t seconds);

class ConflictTimerList : public ListClass {
  EW_CLASS()
 public:
  ConflictTimerList(XObject* link, XHandle argument);

  // Loads the conflicting timers into the device interface, then the rows.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  static XObject* GetConflictTimerItemData(ListDataSource* source, int32_t row);

  Forms::ImageIndicator PrevIndicator{this, 0};
  Forms::ImageIndicator NextIndicator{this, 0};
};

}  // namespace ListForm

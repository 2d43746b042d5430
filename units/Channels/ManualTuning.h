// Manual tuning: a search of one physical channel picked by number, listing
// the channels found on it; and the small choice of tuner for the guide.
#pragma once

#include "units/Channels/ChannelsDialog.h"
#include "units/Events/ScanEvents.h"
#include "units/ListForm/ChannelLists.h"
#include "units/SkinControls/DigitEntry.h"

namespace Channels {

// A number field bound to a slider option: Left and Right step through the
// option's range round its ends, digits open a number entry.
class ChannelSelectItem : public ::Button::IconButton {
  EW_CLASS()
 public:
  ChannelSelectItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;

  // One step up or down, round the ends; written through the option.
  void ToggleOption(bool up);
  // Clamped into the range and shown.
  void OnSetChNum(int32_t value);
  void OnSetOptionType(int32_t id);
  void OnSetIsChannelEdit(bool value);
  void DoChannelNumChanged(XObject* sender);
  void DoCancelChange(XObject* sender);
  void DoResetTimeout(XObject* sender);

  int32_t OnGetChNum() const { return ChNum; }
  int32_t OnGetOptionType() const { return OptionType; }
  bool OnGetIsChannelEdit() const { return IsChannelEdit; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  void OnSetOnIsChannelEditChanged(XSlot value) { OnIsChannelEditChanged = value; }

  int32_t OptionType = 0;
  int32_t Max = 0;
  int32_t Min = 0;
  int32_t Step = 1;
  int32_t ChNum = 0;
  bool IsChannelEdit = false;
  XSlot OnResetTimeout;
  XSlot OnValueChanged;
  XSlot OnIsChannelEditChanged;
  Views::Image LeftArrow{this, 0};
  Views::Image RightArrow{this, 0};
  SkinBin::NumberInput NumberInput{this, 0};

 private:
  // Writes ChNum through the option's integer property.
  void WriteOption();
};

class ManualTuningDialog : public ChannelsDialogClass {
  EW_CLASS()
 public:
  ManualTuningDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  // OK on the selector: the search of its channel.
  void SingleScanSlot(XObject* sender);
  void PhysicalChannelChanged(XObject* sender);
  void DoChangeChannelEdit(XObject* sender);
  // The channels of ring 0.
  int32_t OnGetTotalChannelsNum();
  void OnSetPhysicalChannel(int32_t value);
  int32_t OnGetPhysicalChannel() const { return PhysicalChannel; }

  int32_t PhysicalChannel = 0;
  Views::Text ChannelLabel{this, 0};
  ChannelSelectItem Selector{this, 0};
  Views::Text CountText{this, 0};
  Views::Text WaitingText{this, 0};
  Views::Text Headers[3] = {{this, 0}, {this, 0}, {this, 0}};
  ListForm::ManualChannelList List{this, 0};

 private:
  void OnSearchResult(Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS* event);
  void ShowCount(int32_t newChannels);
  void ShowSearching(bool on);
};

// Which tuner's guide to show: "Tuner 1" or "Tuner 2".
class TunerSelectDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  TunerSelectDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Starts on the tuner shown in the main window.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The chosen tuner's source goes to the guide, then the dialog closes.
  void ValueChangedSlot(XObject* sender);

  SkinBin::Button Tuner1Button{this, 0};
  SkinBin::Button Tuner2Button{this, 0};
  // Set by the guide that opens the dialog.
  Ew::Ref<XObject> Guide;
  XSlot OnTunerSelected;
  // The source of the chosen tuner, for the guide to take when told.
  int32_t SelectedSource = -1;
};

}  // namespace Channels

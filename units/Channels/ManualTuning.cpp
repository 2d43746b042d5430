/*
 * Lets the viewer choose one physical channel, search it and see what was found; a separate small
 * dialog chooses between two tuners. The selector item takes its number and range from an option,
 * changes it by arrows or typed digits, writes it back and signals its owner. The manual tuning
 * dialog passes that number to its list and, when the selector is activated, starts a search whose
 * result arrives later as an event. That event updates the channel table first, then the list and
 * the count drawn from it.
 */
#include "units/Channels/ManualTuning.h"

#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/Texts.h"
#include "units/Core/Geometry.h"
#include "units/Events/Events.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Channels::ChannelSelectItem, ::Button::IconButton)
EW_DEFINE_CLASS(Channels::ManualTuningDialog, Channels::ChannelsDialogClass)
EW_DEFINE_CLASS(Channels::TunerSelectDialog, NonMenuSystem::WyrWidgetClass)

namespace Channels {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

// The two help masks differ in one flag: the arrows apply while the number is shown, OK while one
// is being typed.
constexpr int32_t kHelpInputEditBack = NonMenuSystem::HelpReturn | NonMenuSystem::HelpLR | NonMenuSystem::HelpNum;
constexpr int32_t kHelpInputEnterBack = NonMenuSystem::HelpReturn | NonMenuSystem::HelpOk | NonMenuSystem::HelpNum;

void SetUpLabel(Views::Text& text, XRect bounds, XString string, XColor color) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(Fonts::MediumFont));
  text.OnSetColor(color);
  text.OnSetAlignV(1);
  text.OnSetAutoSize(true);
  text.OnSetString(string);
}

// Only the vertical place is centred; x is the left edge as given. The size comes from the image's
// bounds, so the bitmap must have sized them before: an 11 pixel high arrow in a 27 pixel item
// lands at y = (27 - 11) / 2 = 8.
void CentreAt(Views::Image& image, int32_t x, int32_t height) {
  XPoint size = Core::RectSize(image.Bounds);
  int32_t y = (height - size.Y) / 2;
  image.OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
}

}  // namespace

// ChannelSelectItem

ChannelSelectItem::ChannelSelectItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(MakeRect(0, 0, 150, 27));
  Resources::Font* medium = Art::Font(Fonts::MediumFont);
  OnSetNonfocused_TextColor(TextColor);
  OnSetDefault_TextColor(TextColor);
  OnSetDisabled_TextColor(Art::DisableTextColor);
  OnSetFocused_TextColor(Art::FocusedTextColor);
  OnSetNonfocused_TextFont(medium);
  OnSetDefault_TextFont(medium);
  OnSetDisabled_TextFont(medium);
  OnSetFocused_TextFont(Art::Font(Fonts::EPGListFont));
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::NetworkButtonFocus));
  // Stands in until OnSetOptionType or OnSetChNum writes the channel number.
  OnSetText(EwNewStringAnsi("SubMenuItem"));
  IconImage.OnSetVisible(false);
  LeftArrow.OnSetBitmap(Art::Bitmap(Bitmaps::ToggleButtonLeftArrow));
  LeftArrow.OnSetAutoSize(true);
  RightArrow.OnSetBitmap(Art::Bitmap(Bitmaps::ToggleButtonRightArrow));
  RightArrow.OnSetAutoSize(true);
  Add(&LeftArrow, 0);
  Add(&RightArrow, 0);
  // The digit input covers the whole item and stays hidden and disabled until a digit key opens
  // it; its three slots bring the typed number, a cancel and the viewer's activity back to the
  // item.
  NumberInput.OnSetBounds(MakeRect(0, 0, 150, 27));
  NumberInput.OnSetVisible(false);
  NumberInput.OnSetEnabled(false);
  NumberInput.OnSetOnNumChanged(Ew::MakeSlot<&ChannelSelectItem::DoChannelNumChanged>(this));
  NumberInput.OnSetOnCancelChange(Ew::MakeSlot<&ChannelSelectItem::DoCancelChange>(this));
  NumberInput.OnSetOnResetTimeout(Ew::MakeSlot<&ChannelSelectItem::DoResetTimeout>(this));
  Add(&NumberInput, 0);
}

// Places the parts anew from the current size. At 150 pixels wide the caption spans 15 to 135, and
// a right arrow 8 pixels wide starts at 150 - 10 - 8 = 132.
void ChannelSelectItem::Refresh() {
  ::Button::IconButton::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  CaptionText.OnSetBounds(MakeRect(15, 0, w - 15, h));
  CentreAt(LeftArrow, 10, h);
  CentreAt(RightArrow, w - 10 - Core::RectWidth(RightArrow.Bounds), h);
  NumberInput.OnSetBounds(MakeRect(0, 0, w, h));
}

XObject* ChannelSelectItem::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    uint16_t code = key->KeyCode;
    if (code == Core::Left || code == Core::Right) {
      // While a number is being typed the arrows do not step it, yet they are still consumed and
      // still restart the timeout.
      if (!IsChannelEdit) ToggleOption(code == Core::Right);
      EwSignal(OnResetTimeout, this);
      return this;
    }
    if (code >= Core::Key0 && code <= Core::Key9) {
      // The digit that opens the input is also its first one: edit mode comes first, then the
      // count is cleared so that digits of an earlier entry do not remain, and then the same event
      // is handed on.
      OnSetIsChannelEdit(true);
      NumberInput.DigitCount = 0;
      NumberInput.RefreshButtons();
      NumberInput.HandleEvent(event);
      return this;
    }
  }
  return ::Button::IconButton::HandleEvent(event);
}

// The option has to be initialised and asked for its data before its range can be read. If there
// is no such option, or its data is not a slider's, the range and number held so far stay and are
// shown.
void ChannelSelectItem::OnSetOptionType(int32_t id) {
  OptionType = id;
  if (::OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(id)) {
    option->Initialize(this);
    option->GetData(this);
    if (auto* slider = Ew::Cast<::OptionDatabase::SliderCourier>(option->Data.get())) {
      Max = slider->Max;
      Min = slider->Min;
      Step = slider->Step;
      // The inner max covers a range whose Max lies below Min, for which std::clamp is undefined;
      // the result is then Min. With a range of 2 to 69 a stored 80 becomes 69.
      ChNum = std::clamp(slider->Value, Min, std::max(Min, Max));
    }
  }
  OnSetText(EwNewStringInt(ChNum, 0));
}

// Changes the number and its text and nothing more; callers that act for the viewer write the
// option and signal the change themselves.
void ChannelSelectItem::OnSetChNum(int32_t value) {
  ChNum = std::clamp(value, Min, std::max(Min, Max));
  OnSetText(EwNewStringInt(ChNum, 0));
}

// Steps past an end go to the other end, not on by the remainder. With a range of 2 to 69, up from
// 69 gives 70 and so 2, and down from 2 gives 1 and so 69; a step of 5 from 67 also lands on 2. A
// Step of zero or less counts as 1, so that the arrows still move.
void ChannelSelectItem::ToggleOption(bool up) {
  int32_t step = std::max(Step, 1);
  int32_t next = up ? ChNum + step : ChNum - step;
  if (next > Max) next = Min;
  if (next < Min) next = Max;
  OnSetChNum(next);
  // The option is written before the signal, so a listener that reads it finds the new number.
  WriteOption();
  EwSignal(OnValueChanged, this);
}

void ChannelSelectItem::WriteOption() {
  ::OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(OptionType);
  // Without an option, or with one that refers to no object, the number is kept in this item
  // alone.
  if (option && option->RefValue.Object) EwOnSetInt32(option->RefValue, ChNum);
}

// The digit input and the caption with its arrows take turns: one side is visible at a time. Focus
// goes to the input for typing and is cleared afterwards, which leaves the keys to the item
// itself. The signal goes out on each call, even if the mode stays the same.
void ChannelSelectItem::OnSetIsChannelEdit(bool value) {
  IsChannelEdit = value;
  NumberInput.OnSetEnabled(value);
  NumberInput.OnSetVisible(value);
  CaptionText.OnSetVisible(!value);
  LeftArrow.OnSetVisible(!value);
  RightArrow.OnSetVisible(!value);
  OnSetFocus(value ? static_cast<Core::View*>(&NumberInput) : nullptr);
  EwSignal(OnIsChannelEditChanged, this);
}

void ChannelSelectItem::DoChannelNumChanged(XObject*) {
  // The typed number is taken before edit mode ends, and the item leaves that mode whether or not
  // the number is accepted.
  int32_t typed = NumberInput.Num;
  OnSetIsChannelEdit(false);
  // A number outside the range, or the one shown, changes nothing.
  if (typed == ChNum || typed < Min || typed > Max) return;
  OnSetChNum(typed);
  WriteOption();
  EwSignal(OnValueChanged, this);
}

// Typing never touches ChNum, so the caption that reappears still shows the number from before.
void ChannelSelectItem::DoCancelChange(XObject*) { OnSetIsChannelEdit(false); }

void ChannelSelectItem::DoResetTimeout(XObject*) { EwSignal(OnResetTimeout, this); }

// ManualTuningDialog

ManualTuningDialog::ManualTuningDialog(XObject* link, XHandle argument) : ChannelsDialogClass(link, argument) {
  WinID = WinIDs::WIN_ID_ManualTuningDialog;
  OnSetBounds(MakeRect(0, 0, 480, 360));
  OnSetFrameWidth(0);
  OnSetCaption(Text(ManualTuning));
  IsShortcut = true;
  SetUpLabel(ChannelLabel, MakeRect(30, 60, 145, 82), Text(ChannelNumber), TextColor);
  Selector.OnSetBounds(MakeRect(220, 60, 370, 87));
  // Empty until ShowCount fills it in Initialize. The waiting text lies on nearly the same area,
  // which is why ShowSearching shows one and hides the other.
  SetUpLabel(CountText, MakeRect(120, 92, 272, 114), nullptr, LabelColor);
  SetUpLabel(WaitingText, MakeRect(110, 92, 269, 112), Text(Waiting), LabelColor);
  WaitingText.OnSetVisible(false);
  const struct {
    const XVariant<XStringConst>* text;
    XRect bounds;
  } headers[3] = {{&New, MakeRect(42, 120, 72, 142)}, {&Channel, MakeRect(150, 120, 171, 142)},
                  {&Type, MakeRect(302, 120, 333, 142)}};
  for (int i = 0; i < 3; ++i) SetUpLabel(Headers[i], headers[i].bounds, Text(*headers[i].text), LabelColor);
  List.OnSetBounds(MakeRect(6, 150, 406, 275));
  Selector.OnSetOnActivate(Ew::MakeSlot<&ManualTuningDialog::SingleScanSlot>(this));
  // Activity in the selector and focus moves in the list both restart the dialog's timeout, so it
  // does not run out while the viewer works in either.
  Selector.OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  Selector.OnSetOnValueChanged(Ew::MakeSlot<&ManualTuningDialog::PhysicalChannelChanged>(this));
  Selector.OnSetOnIsChannelEditChanged(Ew::MakeSlot<&ManualTuningDialog::DoChangeChannelEdit>(this));
  List.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  List.OnSetOnExit(Ew::MakeSlot<&WidgetClass::ClearAll>(this));
  Add(&ChannelLabel, 0);
  Add(&Selector, 0);
  Add(&CountText, 0);
  Add(&WaitingText, 0);
  for (Views::Text& header : Headers) Add(&header, 0);
  Add(&List, 0);
  OnSetFocus(&Selector);
}

void ManualTuningDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ChannelsDialogClass::Initialize(parameter);
  // Called directly to show the first help line; later calls come from the selector when its edit
  // mode changes.
  DoChangeChannelEdit(this);
  // The option must be loaded before the next line reads ChNum, or the list would be given the
  // number the selector held before.
  Selector.OnSetOptionType(SkinBin::OPTION_TYPE_MANUAL_TUNING_CHANNEL);
  OnSetPhysicalChannel(Selector.ChNum);
  ShowCount(0);
}

int32_t ManualTuningDialog::OnGetTotalChannelsNum() { return Device()->GetNumChannelsInRing(0); }

void ManualTuningDialog::OnSetPhysicalChannel(int32_t value) {
  PhysicalChannel = value;
  List.OnSetPhysicalChannel(value);
}

// Builds one line from the new channels, a label and the ring's total: 3 new ones with 42 in the
// ring give "3", the label and "42", parted by spaces. The total is asked for on each call, so the
// ring must be up to date first.
void ManualTuningDialog::ShowCount(int32_t newChannels) {
  XString text = EwConcatStringChar(EwNewStringInt(newChannels, 0), ' ');
  text = EwConcatStringChar(EwConcatString(text, Text(NewChannelsTotal)), ' ');
  CountText.OnSetString(EwConcatString(text, EwNewStringInt(OnGetTotalChannelsNum(), 0)));
}

void ManualTuningDialog::ShowSearching(bool on) {
  WaitingText.OnSetVisible(on);
  CountText.OnSetVisible(!on);
}

// Starts the search and returns without its result; OnSearchResult takes the waiting text away
// when the progress event comes in.
void ManualTuningDialog::SingleScanSlot(XObject*) {
  ShowSearching(true);
  ChannelKinds kinds = KindsToScan();
  if (Device()->StartSingleChannelScan(Selector.ChNum, kinds.analog, kinds.digital, true, false, true) != 0) {
    // No answer will come: say so instead of waiting for ever.
    ShowSearching(false);
    CountText.OnSetString(Text(SearchFailed));
  }
}

void ManualTuningDialog::PhysicalChannelChanged(XObject*) {
  // The count belonged to the channel searched before, so it goes back to zero. This also replaces
  // a failure message left by the last search.
  ShowCount(0);
  if (Selector.ChNum != PhysicalChannel) OnSetPhysicalChannel(Selector.ChNum);
}

// Follows the selector's edit mode, so the key mask and the help words change together: Enter
// while typing, Edit otherwise.
void ManualTuningDialog::DoChangeChannelEdit(XObject*) {
  XString input = Strings::Text(Strings::SID_INPUT), back = Strings::Text(Strings::SID_BACK);
  if (Selector.IsChannelEdit)
    ShowHelp(kHelpInputEnterBack, HelpList({input, Strings::Text(Strings::SID_ENTER), back}));
  else
    ShowHelp(kHelpInputEditBack, HelpList({input, Strings::Text(Strings::SID_EDIT), back}));
}

void ManualTuningDialog::OnSearchResult(Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS* event) {
  ShowSearching(false);
  SkinBin::Wrapper* device = Device();
  // Stays 0 when the device has no channel table; the list and the total are refreshed all the
  // same.
  int32_t found = 0;
  if (SkinBin::ChannelListData* table = device->ChannelList) {
    // The table then holds what this search found, each channel once; the
    // channels listed before tell which of them are new.
    table->HandleSingleScanEvent(nullptr);
    table->HandleSingleScanEvent(event);
    found = table->NewCount;
  }
  // Comes after the table has taken in the event, because the list and the count are meant to show
  // this search's result.
  List.LoadScanedChannels();
  ShowCount(found);
  if (device->OnGetMute()) device->OnSetMute(false);
}

XObject* ManualTuningDialog::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event)) {
    // The skip keys go straight to the list, so it can be paged while the selector keeps the
    // focus.
    if (key->IsDown && (key->KeyCode == Core::SkipBack || key->KeyCode == Core::SkipForward)) {
      List.HandleEvent(event);
      return this;
    }
    return ChannelsDialogClass::HandleEvent(event);
  }
  if (auto* progress = Ew::Cast<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>(event)) {
    OnSearchResult(progress);
    return this;
  }
  // An acquired channel is left to the base class. Rating region and standby events are not
  // consumed, so other handlers can still see them; whatever remains ends here.
  if (Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event)) return ChannelsDialogClass::HandleEvent(event);
  if (Ew::Cast<Events::XPM_EVENT_RATING_REGION_UPDATED>(event) || Ew::Cast<Events::XPM_EVENT_STANDBY>(event))
    return nullptr;
  return this;
}

// TunerSelectDialog

TunerSelectDialog::TunerSelectDialog(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 260, 160));
  OnSetFrameWidth(0);
  OnSetHasCaption(false);
  Layer = 256;
  BackgroundFrame.OnSetBitmap(Art::Bitmap(Bitmaps::MediaQuickMenuBg));
  WidgetOrigin = XPoint{30, 30};
  // A timeout does not pass through ValueChangedSlot, so it leaves without signalling a choice.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  // Wider than 110 pixels: "Sintonizador 1" needs 119 in the banner font.
  Resources::Font* banner = Art::Font(Fonts::BannerBasicInfo);
  const struct {
    SkinBin::Button* button;
    XRect bounds;
    XString text;
  } buttons[2] = {{&Tuner1Button, MakeRect(40, 20, 170, 47), Strings::Text(Strings::SID_TUNER_1)},
                  {&Tuner2Button, MakeRect(40, 50, 170, 77), Strings::Text(Strings::SID_TUNER_2)}};
  for (const auto& b : buttons) {
    b.button->OnSetBounds(b.bounds);
    b.button->OnSetNonfocused_TextFont(banner);
    b.button->OnSetFocused_TextFont(banner);
    b.button->OnSetText(b.text);
    // Both buttons share one slot, which tells them apart by its sender.
    b.button->OnSetOnActivate(Ew::MakeSlot<&TunerSelectDialog::ValueChangedSlot>(this));
    Add(b.button, 0);
  }
  OnSetFocus(&Tuner1Button);
}

void TunerSelectDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WyrWidgetClass::Initialize(parameter);
  // Opens on the tuner in use: source 0 is the first button, any other value the second.
  OnSetFocus(Device()->GetCurrentSource(0) == 0 ? &Tuner1Button : &Tuner2Button);
}

XObject* TunerSelectDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Return closes the dialog without sending OnTunerSelected, so SelectedSource keeps its earlier
  // value. Up and Down do the same thing, as with two buttons the next and the previous are the
  // same one.
  if (key && key->IsDown && (key->KeyCode == Core::Up || key->KeyCode == Core::Down || key->KeyCode == Core::Return)) {
    if (key->KeyCode == Core::Return)
      Close();
    else  // Two buttons: either key reaches the other one, round the ends.
      OnSetFocus(Focus.get() == &Tuner1Button ? static_cast<Core::View*>(&Tuner2Button) : &Tuner1Button);
    ResetTimeout(this);
    return this;
  }
  return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
}

void TunerSelectDialog::ValueChangedSlot(XObject* sender) {
  // Tuner 1 maps to source index 0 and the other button to 1. SelectedSource is set only when
  // Guide is set, and before the signal, so that the receiver can read it.
  if (Guide) SelectedSource = Device()->GetSourceId(sender == &Tuner1Button ? 0 : 1);
  Close();
  EwSignal(OnTunerSelected, this);
}

}  // namespace Channels

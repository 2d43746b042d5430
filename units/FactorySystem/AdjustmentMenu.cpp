// The service adjustment menu: white balance, picture centre values and the
// TV model id, one item at a time, each change written at once.
#include "FactoryTextsStrings.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/Events.h"
#include "units/FactorySystem/FactoryScreens.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(FactorySystem::AdjustmentMenu, FactorySystem::ValueDisplay)

namespace FactorySystem {

using OptionDatabase::OptionDataClass;

namespace {

struct AdjustmentItem {
  const XVariant<XStringConst>* name;
  int32_t option;
};

// ItemIndex is the index into this table, so the order here is the order CH+ steps through. The
// model id must stay at index kModelIdItem (10), because the code treats that position as a list
// of choices and the others as sliders; a new row also needs a larger kItems.
const AdjustmentItem kAdjustmentItems[AdjustmentMenu::kItems] = {
    {&FactoryTexts::RCUT, SkinBin::OPTION_TYPE_SRV_RED_OFFSET},
    {&FactoryTexts::GCUT, SkinBin::OPTION_TYPE_SRV_GREEN_OFFSET},
    {&FactoryTexts::BCUT, SkinBin::OPTION_TYPE_SRV_BLUE_OFFSET},
    {&FactoryTexts::RDRV, SkinBin::OPTION_TYPE_SRV_RED_GAIN},
    {&FactoryTexts::GDRV, SkinBin::OPTION_TYPE_SRV_GREEN_GAIN},
    {&FactoryTexts::BDRV, SkinBin::OPTION_TYPE_SRV_BLUE_GAIN},
    {&FactoryTexts::BRTC, SkinBin::OPTION_TYPE_ADJUSTMENT_BRIGHTNESS_CENTER},
    {&FactoryTexts::COLC, SkinBin::OPTION_TYPE_ADJUSTMENT_COLOR_CENTER},
    {&FactoryTexts::UVTT, SkinBin::OPTION_TYPE_ADJUSTMENT_BASEBAND_TINT},
    {&FactoryTexts::CNTX, SkinBin::OPTION_TYPE_ADJUSTMENT_CONTRAST_MAX},
    {&FactoryTexts::MOID, SkinBin::OPTION_TYPE_TV_MODEL_ID},
};

// The code the front panel's key labelled Vol- arrives with: the root
// exchanges the two volume keys of a panel that carries each other's code.
uint16_t PanelVolumeDownCode() {
  return MainApp::DeviceInterface()->IsWyrVuq2() ? Core::VolumeUp : Core::VolumeDown;
}

// A plain Core::KeyEvent fails the cast and counts as not coming from the panel.
bool FromFrontPanel(Core::KeyEvent* key) {
  auto* remote = Ew::Cast<Events::XPM_EVENT_KEY>(key);
  return remote && remote->FrontPanel == 1;
}

}  // namespace

AdjustmentMenu::AdjustmentMenu(XObject* link, XHandle argument) : ValueDisplay(link, argument) {
  WinID = WinIDs::WIN_ID_AdjustmentMenu;
}

// Name and value are loaded together for the current item; ItemIndex starts at 0, so a fresh menu
// opens on RCUT.
void AdjustmentMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ValueDisplay::Initialize(parameter);
  OnSetFacName(Strings::Text(*kAdjustmentItems[ItemIndex].name));
  SetOptionType(kAdjustmentItems[ItemIndex].option);
}

// Loads an item into the box in one of two ways. The model id is a choice: its bound value is
// shown and its list position kept in ChoiceIndex. The others are sliders: the limits come from
// the courier and the box shows the option's Id, which is what ChangeValue steps.
void AdjustmentMenu::SetOptionType(int32_t optionId) {
  OptionDataClass* option = SkinBin::OptionOf(optionId);
  if (!option) return;
  if (ItemIndex == kModelIdItem) {
    option->Initialize(this);
    ChoiceCount = option->Num;
    // Takes the stored value before Val2Id, so that ChoiceIndex starts from the model in use.
    if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
    OnSetFacValue(option->Value);
    option->Val2Id(this);
    ChoiceIndex = option->Id;
    return;
  }
  option->Initialize(this);
  option->GetData(this);
  auto* slider = Ew::Cast<OptionDatabase::SliderCourier>(option->Data.get());
  if (!slider) return;
  Max = slider->Max;
  Min = slider->Min;
  Step = slider->Step;
  option->Value = slider->Value;
  option->Val2Id(this);
  OnSetFacValue(option->Id);
}

void AdjustmentMenu::ChangeValue(bool up) {
  OptionDataClass* option = SkinBin::OptionOf(kAdjustmentItems[ItemIndex].option);
  if (ItemIndex == kModelIdItem) {
    if (ChoiceCount <= 0) return;
    // Choices wrap round: with three of them, up from 2 gives 0 and down from 0 gives 2. The check
    // above keeps an empty list from yielding index -1.
    ChoiceIndex = up ? (ChoiceIndex + 1 >= ChoiceCount ? 0 : ChoiceIndex + 1)
                     : (ChoiceIndex - 1 < 0 ? ChoiceCount - 1 : ChoiceIndex - 1);
    if (!option) return;
    option->Id = ChoiceIndex;
    option->Id2Value(this);
    OnSetFacValue(option->Value);
  } else {
    int32_t value = up ? FacValue + Step : FacValue - Step;
    // Sliders stop at their limits instead of wrapping: with Max 100 and Step 3, up from 99 gives
    // 102, which becomes 100.
    value = up ? (value > Max ? Max : value) : (value < Min ? Min : value);
    OnSetFacValue(value);
    if (!option) return;
    option->Id = value;
    // Turns the stepped Id back into the option's own value, which is what gets written below.
    option->Id2Value(this);
  }
  if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
}

// Wraps at both ends, from 10 to 0 and from 0 to 10, then reloads name, limits and value, since
// each item has its own.
void AdjustmentMenu::ToggleType(bool next) {
  ItemIndex = next ? (ItemIndex >= kItems - 1 ? 0 : ItemIndex + 1) : (ItemIndex <= 0 ? kItems - 1 : ItemIndex - 1);
  OnSetFacName(Strings::Text(*kAdjustmentItems[ItemIndex].name));
  SetOptionType(kAdjustmentItems[ItemIndex].option);
}

// Key releases and other events return nullptr, unhandled; every key press is consumed, even one
// without a function here.
XObject* AdjustmentMenu::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  ResetTimeout(this);
  bool panel = FromFrontPanel(key);
  if (panel && key->KeyCode == kServiceComboPressedKey) {
    Close();
    return this;
  }
  // Must be tested before the switch, where the same key code would change the model id instead of
  // asking for the reset.
  if (panel && ItemIndex == kModelIdItem && key->KeyCode == PanelVolumeDownCode() &&
      MainApp::DeviceInterface()->GetKeyHeld(kResetComboHeldKey)) {
    if (Core::Root* root = GetRoot()) root->DispatchEvent(Ew::New<Events::XPM_EVENT_FACTORY_RESET>());
    return this;
  }
  switch (key->KeyCode) {
    case Core::Key9:
      if (OwnerSubSystem) {
        auto* state = Ew::New<SubSystem::State>();
        state->Class = &StatusCheck::EwClass;
        // Names this menu as the state that StatusCheck was entered from.
        state->PrevState = &AdjustmentMenu::EwClass;
        OwnerSubSystem->ChangeState(state);
      }
      break;
    case Core::ChannelUp: ToggleType(true); break;
    case Core::ChannelDown: ToggleType(false); break;
    case Core::VolumeUp: ChangeValue(true); break;
    case Core::VolumeDown: ChangeValue(false); break;
    default: break;
  }
  return this;
}

}  // namespace FactorySystem

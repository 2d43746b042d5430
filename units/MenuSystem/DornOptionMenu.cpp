#include "units/MenuSystem/DornOptionMenu.h"

#include <algorithm>

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/MainAppServices/AutoObjects.h"

EW_DEFINE_CLASS(MenuSystem::DornOptionMenu, SubSystem::MenuClass)

namespace MenuSystem {

using Core::MakeRect;

DornOptionMenu::DornOptionMenu(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 200, 200));
  OnSetOpacity(224);
  Layer = 8;
  SubSystemClass = &MenuSystem::EwClass;
  MenuLevel = 3;
  ArrangeMode = 1;
  ItemXOffset = 6;
  ItemYOffset = 10;
  ItemInterval = 5;
  FocusOnOpen = false;
  Background.OnSetColor(XColor{0, 0, 0, 160});
  Border.OnSetWidth(2);
  Border.OnSetColor(XColor{180, 180, 180, 255});
  Add(&Background, 0);
  Add(&Border, 0);
}

void DornOptionMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuClass::Initialize(parameter);
  if (auto* open = Ew::Cast<SkinBin::UserRefInt>(parameter ? parameter->Data.get() : nullptr))
    OptionType = open->Value;
  LoadingSettings();
}

void DornOptionMenu::LoadingSettings() {
  if (OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(OptionType)) {
    option->Initialize(this);
    ItemNum = option->Num;
    Resources::Font* large = SkinBin::Art::Font(Fonts::LargeFont);
    for (int32_t i = 0; i < ItemNum; ++i) {
      auto* row = Ew::New<DornSubMenuItem>();
      row->OnSetBounds(MakeRect(0, 0, RowWidth, RowHeight));
      row->OnSetTextAlignH(1);
      row->OnSetFocused_TextFont(large);
      row->OnSetOnFocus(Ew::MakeSlot<&DornOptionMenu::DoFocus>(this));
      Add(row, 0);
      option->Id = i;
      option->GetData(this);
      if (auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get())) row->OnSetText(courier->Text);
    }
    // A stored value that no choice stands for keeps the choice it had:
    // the first, not whichever choice was built last.
    option->Id = 0;
    if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
    option->Val2Id(this);
    OnSetCurrentItemIndex(option->Id + 1);
    // The pop-up opens without the focus, so its row hears nothing of being
    // focused: the open pages hear of the current choice here, as of every
    // later one. Nothing is written: a stored value that no choice stands
    // for (a set never set) would otherwise be changed by merely looking.
    SendMenuMessage(Constants::MSG_OPTION_CHANGE, -1, nullptr);
  }
  // Choices longer than a row widen every row, the focused row's larger font included.
  int32_t rowWidth = RowWidth;
  for (int32_t i = 0; i < ItemNum; ++i) {
    auto* row = Ew::Cast<DornSubMenuItem>(GetCtrlAt(i));
    if (!row) continue;
    int32_t length = EwGetStringLength(row->Text);
    for (Resources::Font* font : {row->Nonfocused_TextFont.get(), row->Focused_TextFont.get()})
      if (font && length > 0) rowWidth = std::max(rowWidth, font->GetTextWidth(row->Text, 0, length) + row->CaptionGap);
  }
  if (rowWidth > RowWidth) {
    for (int32_t i = 0; i < ItemNum; ++i)
      if (Forms::Ctrl* row = GetCtrlAt(i)) row->OnSetBounds(Core::RectAt(MakeRect(0, 0, rowWidth, RowHeight), row->Bounds.Point1));
  }
  int32_t width = 2 * ItemXOffset + rowWidth;
  int32_t height = (ItemNum - 1) * (ItemInterval + RowHeight) + 2 * ItemYOffset + RowHeight;
  OnSetBounds(MakeRect(Bounds.Point1.X, Bounds.Point1.Y, Bounds.Point1.X + width, Bounds.Point1.Y + height));
  Refresh();
}

void DornOptionMenu::Refresh() {
  SubSystem::MenuClass::Refresh();
  XRect all = MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds));
  Background.OnSetBounds(all);
  Border.OnSetBounds(all);
}

void DornOptionMenu::DoFocus(XObject* sender) {
  auto* row = Ew::Cast<DornSubMenuItem>(sender);
  OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(OptionType);
  if (row && option) {
    option->Id = GetIndexOf(row);
    option->Id2Value(this);
    if (option->RefValue.Object && EwOnGetInt32(option->RefValue) != option->Value)
      EwOnSetInt32(option->RefValue, option->Value);
  }
  // Every open page reloads its values, so the choice row shows the new choice.
  SendMenuMessage(Constants::MSG_OPTION_CHANGE, -1, nullptr);
}

void DornOptionMenu::HandleFocus(bool focused) {
  SubSystem::MenuClass::HandleFocus(focused);
  if (focused) SendMenuMessage(Constants::MSG_UPDATE_MAIN_MENU_HELP, HelpTypeUpDown, &DornMainMenu::EwClass);
}

XObject* DornOptionMenu::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  switch (key->KeyCode) {
    case Core::Up:
    case Core::Down: {
      int32_t count = GetCount();
      if (count > 0) {
        Forms::Ctrl* focus = Forms::AsCtrl(Focus);
        int32_t index = focus ? GetIndexOf(focus) : 0;
        index = (index + (key->KeyCode == Core::Up ? count - 1 : 1)) % count;
        OnSetFocus(GetCtrlAt(index));
      }
      break;
    }
    case Core::Left:
    case Core::Return:
      if (PrevState) SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, AppearanceFocus, PrevState);
      break;
    default:
      return SubSystem::MenuClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

void DornOptionMenu::DoTimeout(XObject*) { TearDownFrom(this); }

}  // namespace MenuSystem

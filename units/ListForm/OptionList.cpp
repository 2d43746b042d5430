/*
 * Shows the choices of one database option as rows and writes the activated one back. Initialize
 * takes the option id, and the base list then calls back for the number of choices, the look of
 * the rows and the choice to start on. The source's Param carries the option id to
 * GetOptionItemData, which builds each row's courier. The option record works through its own
 * fields: Id or Value is set first, a conversion or GetData is called, and the result is read from
 * the record afterwards. A bit mask of unavailable choices greys rows, makes the step keys pass
 * over them and blocks their activation.
 */
#include "units/ListForm/OptionList.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/ListForm/Indicators.h"
#include "units/ListForm/Texts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(ListForm::OptionListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::OptionList, ListForm::ListClass)

namespace ListForm {

using OptionDatabase::OptionDataClass;

namespace {

// With an Object set, the option's value lives in a property elsewhere, read for the starting row
// and written on activation. Without one, the record's own Value stands.
bool HasRefValue(const OptionDataClass* option) { return option->RefValue.Object != nullptr; }

// The top left corner stays where it is; only the right and bottom edges move.
void Resize(Core::Group& view, int32_t w, int32_t h) {
  XPoint origin = view.Bounds.Point1;
  view.OnSetBounds(Core::MakeRect(origin.X, origin.Y, origin.X + w, origin.Y + h));
}

}  // namespace

// OptionListItem

OptionListItem::OptionListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 180, 27));
  OnSetText(EwGetVariantOfString(&OptionPlaceholder));
  OnSetNonfocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::TimeZoneListButtonNonfocus));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::TimeZoneListButtonFocus));
  OnSetTextAlignH(0);
  // The larger focus font of the list rows would cut "Newfoundland (CAN)";
  // a name wider than its row still ends in an ellipsis rather than run
  // over the row's edge.
  OnSetFocused_TextFont(TextFont);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
}

XObject* OptionListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  // The base takes over only caption and row. The flag is set from every courier, true or false,
  // so a control reused for an available choice loses its grey.
  if (auto* courier = Ew::Cast<ListCourier>(data)) OnSetIsDisabled(courier->Disabled);
  return data;
}

// Only the left edge of the caption is changed, and after the base refresh, so that the 8 pixel
// margin is what stands.
void OptionListItem::Refresh() {
  ListItem::Refresh();
  XRect caption = CaptionText.Bounds;
  caption.Point1.X = 8;
  CaptionText.OnSetBounds(caption);
}

// OptionList

OptionList::OptionList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 220, 172));
  ItemXOffset = 20;
  ItemInterval = 2;
  // The slot, the pool size and the item class are set here because the rows receive them when the
  // pool is built.
  OnActivateOption = Ew::MakeSlot<&OptionList::DoActivate>(this);
  MaxItemNum = 6;
  ItemClass = &OptionListItem::EwClass;
  SetUpIndicators(*this, UpIndicator, Core::MakeRect(180, 0, 200, 20), DownIndicator,
                  Core::MakeRect(180, 280, 200, 300));
}

OptionDataClass* OptionList::Option() const { return SkinBin::OptionOf(OptionType); }

// The time-zone rows hold the longest French and Spanish zone names whole.
int32_t OptionList::ItemWidth() const { return OptionType == OptionDatabase::OPTION_TYPE_TIME_ZONE_WYR ? 220 : 150; }

Resources::Bitmap* OptionList::FocusBitmap() const {
  return SkinBin::Art::Bitmap(OptionType == OptionDatabase::OPTION_TYPE_TIME_ZONE_WYR ? Bitmaps::TimeZoneListButtonFocus
                                                                          : Bitmaps::NetworkButtonFocus);
}

void OptionList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Without a UserRefInt in the parameter the option set earlier stays in force.
  if (parameter)
    if (auto* open = Ew::Cast<SkinBin::UserRefInt>(parameter->Data)) OptionType = open->Value;
  ListClass::Initialize(parameter);
  DataSource->Param = OptionType;
  // The interval lies between rows, not after the last: 4 rows give 4 * (2 + 27) - 2 = 114 pixels.
  // The width is the row width plus 20 on both sides, 190 or, for time zones, 260.
  int32_t rows = std::min(ItemNum, MaxItemNum);
  // No rows: no height, rather than a negative one.
  Resize(*this, 2 * ItemXOffset + ItemWidth(), std::max(rows * (ItemInterval + ItemHeight) - ItemInterval, 0));
}

void OptionList::OnSetUnavailableChoices(uint32_t mask) {
  if (mask == UnavailableChoices) return;
  // Stored before Reload, since the refill reads the mask through GetItemData.
  UnavailableChoices = mask;
  Reload();
}

// Choices from 32 up have no bit and count as available; the range test also keeps the shift
// within the width of the mask. A mask of 4 marks choice 2 alone.
bool OptionList::IsChoiceUnavailable(int32_t choice) const {
  return choice >= 0 && choice < 32 && (UnavailableChoices >> choice & 1u) != 0;
}

// The getter knows nothing of the mask, so each courier is marked on its way to the row. A null
// courier passes through unchanged.
XObject* OptionList::GetItemData(int32_t offset) {
  XObject* data = ListClass::GetItemData(offset);
  if (auto* courier = Ew::Cast<ListCourier>(data)) courier->Disabled = IsChoiceUnavailable(courier->ItemIndex);
  return data;
}

// With choice 2 unavailable and the cursor on 1, Down first lands on 2, and the loop repeats the
// same key once to reach 3. Repeats go through the base handler, so wrapping and the signals apply
// to them too. At most Num steps are made in all, which ends the search when no choice is
// available.
XObject* OptionList::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  bool step = key && key->IsDown && (key->KeyCode == IncreaseKey || key->KeyCode == DecreaseKey);
  XObject* handled = ListClass::HandleEvent(event);
  if (!step || !DataSource) return handled;
  // Past an unavailable choice to the next one in the same direction; with
  // every choice unavailable the focus stays where the steps left it.
  for (int32_t tries = 1; tries < DataSource->Num && IsChoiceUnavailable(DataSource->Cursor); ++tries)
    ListClass::HandleEvent(event);
  return handled;
}

void OptionList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

// Runs at each Initialize because width and focus picture depend on the option. It replaces the
// pictures set in the row's constructor and covers the hidden controls of the pool as well.
void OptionList::InitializeItems() {
  Resources::Bitmap* focus = FocusBitmap();
  for (int32_t k = 0; Forms::Ctrl* ctrl = GetCtrlAt(k); ++k) {
    auto* item = Ew::Cast<OptionListItem>(ctrl);
    if (!item) continue;
    Resize(*item, ItemWidth(), ItemHeight);
    item->OnSetNonfocused_Bitmap(nullptr);
    item->OnSetFocused_Bitmap(focus);
  }
}

int32_t OptionList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  OptionDataClass* option = Option();
  if (!option) return 0;
  // Num is read only after the record has been initialized for this list.
  option->Initialize(this);
  return option->Num;
}

// Turns the current value into a choice number: fetch Value, let Val2Id convert it, read Id.
// DoActivate goes the opposite way.
int32_t OptionList::GetFocusItemIndex() {
  OptionDataClass* option = Option();
  if (!option) return 0;
  if (HasRefValue(option)) option->Value = EwOnGetInt32(option->RefValue);
  option->Val2Id(this);
  return option->Id;
}

void OptionList::DoActivate(XObject* sender) {
  auto* item = Ew::Cast<OptionListItem>(sender);
  // An unavailable choice ends here without a signal. A sender that is no option row, or a missing
  // option, writes nothing but still signals OnValueChanged.
  if (item && IsChoiceUnavailable(item->ItemIndex)) return;
  OptionDataClass* option = Option();
  if (item && option) {
    option->Id = item->ItemIndex;
    option->Id2Value(this);
    if (HasRefValue(option)) EwOnSetInt32(option->RefValue, option->Value);
  }
  EwSignal(OnValueChanged, this);
}

XObject* ListDataSource::GetOptionItemData(ListDataSource* source, int32_t row) {
  auto* courier = Ew::New<ListCourier>();
  OptionDataClass* option = SkinBin::OptionOf(source->Param);
  // An unknown option yields an empty courier for row 0 rather than null.
  if (!option) return courier;
  courier->ItemIndex = row;
  // Id selects the choice that GetData then puts into Data. If Data holds another type, the
  // caption stays empty.
  option->Id = row;
  option->GetData(source);
  if (auto* data = Ew::Cast<OptionDatabase::OptionCourier>(option->Data)) courier->Text = data->Text;
  return courier;
}

}  // namespace ListForm

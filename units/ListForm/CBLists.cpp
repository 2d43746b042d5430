/*
 * Drives the horizontal strips that browse history, channels, inputs, favourites and CEC devices,
 * with up to six entries on show. A strip's Initialize prepares its table or history where it has
 * one, then the base class asks GetItemsNum and GetFocusItemIndex for the count and the row to
 * focus. The ListDataSource functions turn a row into a courier, which the entry's SetData unpacks
 * into its views and fields. A choice, made by activation or by resting on an entry, leads to the
 * strip's TuneAction, which reads the focused entry, switches the device and signals the banner.
 * The device object holds the state the strips share: channel table, history and CEC list.
 */
#include "units/ListForm/CBLists.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/SourceTypes.h"
#include "units/SkinControls/SourceIcons.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Texts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(ListForm::CBListCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::CBFavHistoryListCourier, ListForm::CBListCourier)
EW_DEFINE_CLASS(ListForm::CBChannelListCourier, ListForm::CBListCourier)
EW_DEFINE_CLASS(ListForm::CBInputListCourier, ListForm::CBListCourier)
EW_DEFINE_CLASS(ListForm::CBCECListCourier, ListForm::CBListCourier)
EW_DEFINE_CLASS(ListForm::CBListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::CBFavHistoryListItem, ListForm::CBListItem)
EW_DEFINE_CLASS(ListForm::CBChannelListItem, ListForm::CBListItem)
EW_DEFINE_CLASS(ListForm::CBInputListItem, ListForm::CBListItem)
EW_DEFINE_CLASS(ListForm::CBCECListItem, ListForm::CBListItem)
EW_DEFINE_CLASS(ListForm::CBListClass, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::CBHistoryList, ListForm::CBListClass)
EW_DEFINE_CLASS(ListForm::CBChannelList, ListForm::CBListClass)
EW_DEFINE_CLASS(ListForm::CBInputList, ListForm::CBListClass)
EW_DEFINE_CLASS(ListForm::CBFavoritesList, ListForm::CBListClass)
EW_DEFINE_CLASS(ListForm::CBCECList, ListForm::CBListClass)

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr XColor kEntryBackground{90, 90, 90, 183};
// Keys the favourites strip takes as a step to the next entry.
constexpr uint16_t kBrowserKey = Core::ChannelList;
constexpr uint16_t kBrowserKeyF = Core::ChannelBrowser;
// S-video shares the composite input's icon; the set names no such input.

SkinBin::Wrapper* Device() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

// A null current channel matches nothing, so callers may pass the result of a lookup straight in.
bool SameChannel(const Structures::VirtualChannel* current, int32_t major, int32_t minor) {
  return current && current->Major == major && current->Minor == minor;
}

// The entry of the device interface's channel table at the row, or null.
SkinBin::ChannelData* TableEntry(int32_t row) {
  SkinBin::ChannelListData* table = Device()->ChannelList;
  // The count is capped at Capacity as well as checked, so a NumChannels larger than the array
  // cannot lead past its end. Callers must expect null for a row out of range or a slot without an
  // entry.
  if (!table || row < 0 || row >= std::min(table->NumChannels, SkinBin::ChannelListData::Capacity)) return nullptr;
  return table->ChannelArray[row];
}

// Creates the table on first use and leaves it on the device, where the channel and favourites
// strips both load into it. Loading one strip's rows therefore replaces what the other had put
// there.
SkinBin::ChannelListData* EnsureTable() {
  SkinBin::Wrapper* device = Device();
  if (!device->ChannelList) device->ChannelList = Ew::New<SkinBin::ChannelListData>();
  return device->ChannelList;
}

// A missing table counts as 0 rows and the number is held between 0 and Capacity, which keeps the
// row loops of the strips inside the array.
int32_t TableCount() {
  SkinBin::ChannelListData* table = Device()->ChannelList;
  return table ? std::clamp(table->NumChannels, 0, SkinBin::ChannelListData::Capacity) : 0;
}

// A negative DisplayMinor means that the entry has no minor of its own to show. With DisplayMinor
// -1 and Minor 3 the result is 3; with DisplayMinor 0 it is 0, since zero is a valid number here.
int32_t ShownMinor(const SkinBin::ChannelData* entry) {
  return entry->DisplayMinor >= 0 ? entry->DisplayMinor : entry->Minor;
}

// The device the set shows on an input: the one selected there, else the
// first connected one.
bool IsCurrentDevice(SkinBin::Wrapper* device, const Structures::CECDeviceInfo* info, int32_t source) {
  // The input is compared first, so the lookup below runs only for a device that sits on the input
  // asked for.
  if (!info || info->SourceId != source) return false;
  Structures::CECDeviceInfo* current = device->CecData.GetCurrDevInfoBySrcId(source);
  return current->Flag != 0 && current->DeviceType == info->DeviceType;
}

// Selects the device when the entry names one, then shows its input.
void ShowSource(SkinBin::Wrapper* device, int32_t source, bool cec, uint8_t address) {
  // The address is set before the input is switched, so the device is already chosen when
  // SetSource runs. Without a CEC device the address is ignored.
  if (cec) device->CecData.SetHdmiCecAddr(source, address);
  device->SetSource(0, source);
}

}  // namespace

// CBListItem

CBListItem::CBListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, Width, Height));
  // Both looks share one background, so gaining or losing focus does not change it.
  OnSetNonfocused_BackgroundColor(kEntryBackground);
  OnSetFocused_BackgroundColor(kEntryBackground);
  OnSetTextAlignH(0);
  CaptionText.OnSetAlignV(0);
  // Long names end in an ellipsis inside the entry.
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  SourceImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BannerRF2Input));
  // A starting place only: Refresh keeps the icon's size but moves it to its final corner.
  SourceImage.OnSetBounds(MakeRect(0, 20, 30, 40));
  SourceImage.OnSetAutoSize(true);
  LabelTextView.OnSetBounds(MakeRect(6, 0, 50, 20));
  LabelTextView.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  // Stands in until TakeCommon passes on the label of a courier.
  LabelTextView.OnSetString(EwNewStringAnsi("ABC"));
  LabelTextView.OnSetColor(SkinBin::Art::BlackColor);
  LabelTextView.OnSetAlignV(1);
  LabelTextView.OnSetEllipsis(true);
  NameTextView.OnSetVisible(false);
  NameTextView.OnSetBounds(MakeRect(36, 21, 59, 40));
  NameTextView.OnSetFont(SkinBin::Art::Font(Fonts::SmallFont));
  NameTextView.OnSetString(EwNewStringAnsi("ANT"));
  NameTextView.OnSetAutoSize(true);
  NameTextView.OnSetColor(SkinBin::Art::WhiteColor);
  NameTextView.OnSetAlignV(1);
  Add(&SourceImage, 0);
  Add(&LabelTextView, 0);
  Add(&NameTextView, 0);
}

// The base class lays out the caption first and this method then corrects it, so the order
// matters. An icon of 30 by 20 ends up at (2, -1) to (32, 19) and the caption starts at 34. In an
// entry 40 high the caption ends at 20 and the label begins there; an icon 24 high would reach 23
// and push the label down to 23.
void CBListItem::Refresh() {
  ListItem::Refresh();
  XPoint icon = Core::RectSize(SourceImage.Bounds);
  SourceImage.OnSetBounds(MakeRect(2, -1, 2 + icon.X, -1 + icon.Y));
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect caption = CaptionText.Bounds;
  caption.Point1.X = SourceImage.Bounds.Point2.X + 2;
  caption.Point2.X = w - 2;
  caption.Point2.Y = h / 2;
  CaptionText.OnSetBounds(caption);
  // Below the input's icon, which reaches past the row's middle.
  LabelTextView.OnSetBounds(MakeRect(8, std::max(caption.Point2.Y, SourceImage.Bounds.Point2.Y), w - 2, h));
  // The label follows the caption's focused and unfocused looks.
  XColor a = LabelTextView.Color, b = CaptionText.Color;
  // The setters are called only when a colour part or the font differs, so a refresh with an
  // unchanged look leaves the label alone.
  if (a.Red != b.Red || a.Green != b.Green || a.Blue != b.Blue || a.Alpha != b.Alpha || LabelTextView.Font != CaptionText.Font) {
    LabelTextView.OnSetColor(b);
    LabelTextView.OnSetFont(CaptionText.Font);
  }
}

void CBListItem::OnSetLabelText(XString value) {
  LabelText = value;
  LabelTextView.OnSetString(value);
}

// The number is kept for GetData and for the tuner checks in the strips, while the icon is looked
// up from it at once.
void CBListItem::OnSetSourceType(int32_t value) {
  SourceType = value;
  SourceImage.OnSetBitmap(SkinBin::SourceIcon(value));
}

void CBListItem::OnSetNameText(XString value) {
  NameText = value;
  NameTextView.OnSetString(value);
}

// Label and source type go through their setters so that the text and the icon follow; SourceId
// has no view and is simply stored.
void CBListItem::TakeCommon(CBListCourier* courier) {
  OnSetLabelText(courier->LabelText);
  OnSetSourceType(courier->SourceType);
  SourceId = courier->SourceId;
}

void CBListItem::GiveCommon(CBListCourier* courier) {
  // The call names ListItem on purpose. GetData is virtual, so an unqualified call would reach the
  // derived entry's version, which calls GiveCommon again without end.
  ListItem::GetData(courier);
  courier->LabelText = LabelText;
  courier->SourceType = SourceType;
  courier->SourceId = SourceId;
}

// A courier of another class still gets the base class's treatment; only the strip's own fields
// are left as they were.
XObject* CBListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  if (auto* courier = Ew::Cast<CBListCourier>(data)) TakeCommon(courier);
  return data;
}

// Fills the courier passed in when its class fits and makes a new one otherwise. Callers must
// therefore use the returned object, which need not be the one they passed. The derived entries
// follow the same pattern with their own courier class.
XObject* CBListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<CBListCourier>(data);
  if (!courier) courier = Ew::New<CBListCourier>();
  GiveCommon(courier);
  return courier;
}

CBFavHistoryListItem::CBFavHistoryListItem(XObject* link, XHandle argument) : CBListItem(link, argument) {
  NameTextView.OnSetBounds(MakeRect(32, 21, 55, 39));
  NameTextView.OnSetFont(SkinBin::Art::Font(Fonts::ExtraSmallFont));
}

XObject* CBFavHistoryListItem::SetData(XObject* data) {
  // Runs first because it stores the SourceType that decides below whether the caption becomes a
  // channel number.
  CBListItem::SetData(data);
  auto* courier = Ew::Cast<CBFavHistoryListCourier>(data);
  if (!courier) return data;
  Major = courier->Major;
  Minor = courier->Minor;
  IsDigital = courier->IsDigital;
  CecAddress = courier->CecAddress;
  IsCecDevice = courier->IsCecDevice;
  // For a tuner source the caption is built here from the numbers, replacing the courier's text.
  // Other sources keep that text, which the data functions fill with a name.
  if (Constants::IsTunerSourceType(SourceType)) OnSetText(SkinBin::Wrapper::GetChannelNumberStr(IsDigital != 0, Major, Minor));
  return data;
}

XObject* CBFavHistoryListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<CBFavHistoryListCourier>(data);
  if (!courier) courier = Ew::New<CBFavHistoryListCourier>();
  GiveCommon(courier);
  courier->IsDigital = IsDigital;
  courier->IsCecDevice = IsCecDevice;
  courier->CecAddress = CecAddress;
  courier->Major = Major;
  courier->Minor = Minor;
  return courier;
}

XObject* CBChannelListItem::SetData(XObject* data) {
  CBListItem::SetData(data);
  auto* courier = Ew::Cast<CBChannelListCourier>(data);
  if (!courier) return data;
  Major = courier->Major;
  Minor = courier->Minor;
  IsDigital = courier->IsDigital;
  // Unlike the history and favourites entries, this one makes its caption from the numbers
  // whatever the source type, so the courier needs no text. The -2 pair of a row without a table
  // entry passes through here too.
  OnSetText(SkinBin::Wrapper::GetChannelNumberStr(IsDigital != 0, Major, Minor));
  return data;
}

XObject* CBChannelListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<CBChannelListCourier>(data);
  if (!courier) courier = Ew::New<CBChannelListCourier>();
  GiveCommon(courier);
  courier->IsDigital = IsDigital;
  courier->Major = Major;
  courier->Minor = Minor;
  return courier;
}

CBInputListItem::CBInputListItem(XObject* link, XHandle argument) : CBListItem(link, argument) {
  LabelTextView.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  NameTextView.OnSetBounds(MakeRect(32, 21, 55, 39));
  NameTextView.OnSetFont(SkinBin::Art::Font(Fonts::ExtraSmallFont));
}

// The entry adds no fields of its own; the separate courier class carries just the common ones.
XObject* CBInputListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<CBInputListCourier>(data);
  if (!courier) courier = Ew::New<CBInputListCourier>();
  GiveCommon(courier);
  return courier;
}

XObject* CBCECListItem::SetData(XObject* data) {
  CBListItem::SetData(data);
  // Stored without a view: the address is needed only when TuneAction selects the device.
  if (auto* courier = Ew::Cast<CBCECListCourier>(data)) CecAddress = courier->CecAddress;
  return data;
}

XObject* CBCECListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<CBCECListCourier>(data);
  if (!courier) courier = Ew::New<CBCECListCourier>();
  GiveCommon(courier);
  courier->CecAddress = CecAddress;
  return courier;
}

// CBListClass

CBListClass::CBListClass(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 847, 48));
  ItemXOffset = 21;
  ItemYOffset = 4;
  ItemInterval = 5;
  // The strip runs sideways, so Left and Right take the place of the keys that step through the
  // rows.
  ArrangeMode = 0;
  DecreaseKey = Core::Left;
  IncreaseKey = Core::Right;
  MaxItemNum = 6;
  // A default that the derived constructors replace. It has to be settled before Initialize, which
  // builds the entries.
  ItemClass = &CBListItem::EwClass;
  ItemFocusFrame.OnSetVisible(false);
  Add(&ItemFocusFrame, 0);
  // With a period of 0 the timer fires once, DwellTime after its start. It stays disabled until
  // DoFocus needs it.
  TuneTimer.OnSetBegin(DwellTime);
  TuneTimer.OnSetPeriod(0);
  TuneTimer.OnSetEnabled(false);
  TuneTimer.OnSetOnTrigger(Ew::MakeSlot<&CBListClass::TuneSlot>(this));
  LeftIndicator.OnSetBounds(MakeRect(0, 17, 13, 27));
  LeftIndicator.OnSetEnabledBitmap(SkinBin::Art::Bitmap(Bitmaps::ChBrowserArrowLeft));
  LeftIndicator.OnSetEnabled(true);
  RightIndicator.OnSetBounds(MakeRect(834, 17, 847, 27));
  RightIndicator.OnSetEnabledBitmap(SkinBin::Art::Bitmap(Bitmaps::ChBrowserArrowRight));
  RightIndicator.OnSetEnabled(true);
  Add(&LeftIndicator, 0);
  Add(&RightIndicator, 0);
  // Over the six entries' places.
  int32_t entriesRight = ItemXOffset + MaxItemNum * (CBListItem::Width + ItemInterval) - ItemInterval;
  // The right edge drops the interval after the last entry. If an entry were 100 wide, it would be
  // 21 + 6 * 105 - 5 = 646, and the centred text would sit over the entries rather than the whole
  // strip.
  EmptyText.OnSetBounds(MakeRect(ItemXOffset, ItemYOffset, entriesRight, ItemYOffset + CBListItem::Height));
  EmptyText.OnSetFont(SkinBin::Art::Font(Fonts::BannerBasicInfo));
  EmptyText.OnSetColor(SkinBin::Art::WhiteColor);
  EmptyText.OnSetAlignH(1);
  EmptyText.OnSetAlignV(1);
  EmptyText.OnSetVisible(false);
  Add(&EmptyText, 0);
  OnSetPrevIndicator(&LeftIndicator);
  OnSetNextIndicator(&RightIndicator);
}

// Only one way of tuning is wired up. With a navigation setting of 0 an entry tunes when it is
// activated; with any other value focusing it is enough, because DoFocus starts the timer that
// triggers TuneSlot.
void CBListClass::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Set before the pool is built, so that every entry carries them.
  if (Device()->OnGetNavigation() == 0)
    OnActivateOption = Ew::MakeSlot<&CBListClass::TuneSlot>(this);
  else
    OnFocusOption = Ew::MakeSlot<&CBListClass::DoFocus>(this);
  ListClass::Initialize(parameter);
  // Comes after the base class has set up its items, because the text depends on their count.
  ShowEmptyText();
}

void CBListClass::Close() {
  // Stopped before the base class closes, so that a dwell still running cannot tune once the strip
  // is gone.
  TuneTimer.OnSetEnabled(false);
  ListClass::Close();
}

// Walks the controls until the first null and gives the buttons among them the strip's single
// focus frame, which they share. Controls of another class are passed over.
void CBListClass::InitializeItems() {
  for (int32_t k = 0; Forms::Ctrl* ctrl = GetCtrlAt(k); ++k)
    if (auto* item = Ew::Cast<Button::ButtonClass>(ctrl)) item->OnSetFocusFrame(&ItemFocusFrame);
}

// The common last step. Derived versions switch the channel or input first and call this
// afterwards, so the banner is told once the change has been asked for. The signal goes out even
// if nothing was switched.
void CBListClass::TuneAction(XObject*) { EwSignal(OnUpdateBanner, this); }

// Nothing is tuned here: the timer's trigger does that later, so the entry focused at that moment
// is the one that counts.
void CBListClass::DoFocus(XObject*) {
  if (!TuneTimer.Enabled) TuneTimer.OnSetEnabled(true);
  TuneTimer.Activate();
}

// More than a question: when the input is locked it also signals OnInputLocked. Ask it only when
// about to switch. Tuner sources pass regardless of the lock setting.
bool CBListClass::IsInputLock(int32_t source) {
  SkinBin::Wrapper* device = Device();
  if (Constants::IsTunerSourceType(device->GetSourceType(source)) || device->OnGetInputLock() == 0) return false;
  EwSignal(OnInputLocked, this);
  return true;
}

// Brings the strip in line with a changed table. With 9 rows, 6 entries are shown while the data
// source is told all 9; a negative count is taken as 0. The numbers must be set before Reload
// fetches the rows, and the focus follows last.
void CBListClass::ReloadRows() {
  int32_t rows = std::max(GetItemsNum(nullptr), 0);
  OnSetItemNum(std::min(MaxItemNum, rows));
  if (DataSource) DataSource->Num = rows;
  Reload();
  // Rows count from 0 and the current item from 1, so row 8 becomes item 9.
  OnSetCurrentItemIndex(GetFocusItemIndex() + 1);
  ShowEmptyText();
}

// Only strips that set SaysWhenEmpty show the text, which are the channel and favourites strips
// here. The string is fetched each time it is needed, and a strip with rows hides it again.
void CBListClass::ShowEmptyText() {
  bool empty = SaysWhenEmpty && GetItemsCount() == 0;
  if (empty) EmptyText.OnSetString(EwGetVariantOfString(&NoChannel));
  EmptyText.OnSetVisible(empty);
}

// Supplies sample rows that depend on no device data: row 3 gives "Name3" and "Label3" with the
// tuner's icon.
XObject* ListDataSource::GetBrowserItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<CBListCourier>();
  courier->ItemIndex = row;
  courier->Text = EwConcatString(EwNewStringAnsi("Name"), EwNewStringInt(row, 0));
  courier->LabelText = EwConcatString(EwNewStringAnsi("Label"), EwNewStringInt(row, 0));
  courier->SourceType = Constants::SOURCE_TYPE_TUNER;
  return courier;
}

// CBHistoryList

CBHistoryList::CBHistoryList(XObject* link, XHandle argument) : CBListClass(link, argument) {
  ItemClass = &CBFavHistoryListItem::EwClass;
}

void CBHistoryList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Has to precede the base class, which reads the number of history entries; an entry added later
  // would not be counted.
  SkinBin::AddCurrentSourceHistory(Device());
  CBListClass::Initialize(parameter);
}

int32_t CBHistoryList::GetItemsNum(Primitives::KeyRoutingParameter*) { return Device()->History.GetHistoryNum(); }

// The newest entry is the last, so 4 entries put the focus on row 3. An empty history gives 0
// instead of -1.
int32_t CBHistoryList::GetFocusItemIndex() { return std::max(Device()->History.GetHistoryNum() - 1, 0); }

// The entry's fields are read before ReloadRows fetches the rows anew. A locked input is neither
// shown nor put into the history, but the banner signal and the reload still take place.
void CBHistoryList::TuneAction(XObject* sender) {
  SkinBin::Wrapper* device = Device();
  if (auto* item = Focused<CBFavHistoryListItem>()) {
    if (Constants::IsTunerSourceType(item->SourceType)) {
      device->SetChannel(item->Major, item->Minor, true, true);
    } else if (!IsInputLock(item->SourceId)) {
      ShowSource(device, item->SourceId, item->IsCecDevice != 0, item->CecAddress);
      device->History.InsertHistorySlot(this);
    }
  }
  CBListClass::TuneAction(sender);
  // Tuning moves the entry to the end of the history and may add one: the
  // strip takes the new count, so the entry tuned stays reachable.
  ReloadRows();
}

XObject* ListDataSource::GetHistoryBrowserItemData(ListDataSource*, int32_t row) {
  SkinBin::Wrapper* device = Device();
  // The history counts from 1, so row 0 asks for entry 1.
  Structures::HistoryInfo* entry = device->History.GetHistory(row + 1);
  if (entry && entry->Kind == SkinBin::HISTORY_ITEM_TYPE_CEC && entry->Cec) {
    auto* courier = Ew::New<CBFavHistoryListCourier>();
    courier->ItemIndex = row;
    courier->SourceType = Constants::SOURCE_TYPE_HDMI;
    courier->IsCecDevice = 1;
    courier->SourceId = entry->Cec->SourceId;
    // The address field carries the device type. The same value goes back to SetHdmiCecAddr when
    // the entry is tuned, and IsCurrentDevice also tells devices apart by it.
    courier->CecAddress = entry->Cec->DeviceType;
    courier->Text = device->GetSourceName(courier->SourceId);
    courier->LabelText = entry->Cec->Name;
    return courier;
  }
  auto* courier = Ew::New<CBFavHistoryListCourier>();
  courier->ItemIndex = row;
  // A row without a history entry still yields a courier, with its index set and the other fields
  // at their defaults.
  if (!entry) return courier;
  bool channel = entry->Kind == SkinBin::HISTORY_ITEM_TYPE_RF1 || entry->Kind == SkinBin::HISTORY_ITEM_TYPE_RF2;
  // No text is set for a channel, because the entry's SetData makes the caption from Major and
  // Minor when the source is a tuner.
  if (channel && entry->Channel) {
    Structures::HistoryChannelInfo* detail = entry->Channel;
    courier->SourceId = detail->SourceId;
    courier->SourceType = device->GetSourceType(detail->SourceId);
    // The detail may lack a channel; the numbers then keep the courier's defaults while the name
    // and input are still shown.
    if (Structures::VirtualChannel* number = detail->Channel) {
      courier->Major = number->Major;
      courier->Minor = number->Minor;
    }
    courier->IsDigital = detail->Digital ? 1 : 0;
    courier->LabelText = detail->Name;
  } else if (entry->Kind == SkinBin::HISTORY_ITEM_TYPE_NONRF && entry->Source) {
    courier->SourceId = entry->Source->SourceId;
    courier->SourceType = device->GetSourceType(courier->SourceId);
    courier->Text = device->GetSourceName(courier->SourceId);
    courier->LabelText = entry->Source->Label;
  }
  return courier;
}

// CBChannelList

CBChannelList::CBChannelList(XObject* link, XHandle argument) : CBListClass(link, argument) {
  ItemClass = &CBChannelListItem::EwClass;
  SaysWhenEmpty = true;
}

void CBChannelList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = Device();
  SkinBin::ChannelListData* table = EnsureTable();
  // Loaded before the base class runs, since GetItemsNum and GetFocusItemIndex both read this
  // table. The argument is true only if the tuning mode is 2 and OnGetAntCableIn gives 0.
  table->LoadGuideChannelTable(device->OnGetChannelTuningMode() == 2 && device->OnGetAntCableIn() == 0);
  CBListClass::Initialize(parameter);
}

int32_t CBChannelList::GetItemsNum(Primitives::KeyRoutingParameter*) { return TableCount(); }

// Matches on the entry's real Minor, not the one displayed. When no row matches, or no channel is
// current, the focus falls on the first row.
int32_t CBChannelList::GetFocusItemIndex() {
  Structures::VirtualChannel* current = Device()->GetCurrentChannel();
  for (int32_t row = 0; row < TableCount(); ++row)
    if (SkinBin::ChannelData* entry = TableEntry(row); entry && SameChannel(current, entry->Major, entry->Minor))
      return row;
  return 0;
}

// Goes back to the table by row instead of using the entry's own numbers, because the entry holds
// the displayed minor. With Minor 3 and DisplayMinor 1 the entry carries 1, but 3 is what gets
// tuned. The channel already on screen is not tuned again.
void CBChannelList::TuneAction(XObject* sender) {
  SkinBin::Wrapper* device = Device();
  if (auto* item = Focused<CBChannelListItem>())
    if (SkinBin::ChannelData* entry = TableEntry(item->ItemIndex))
      if (!SameChannel(device->GetCurrentChannel(), entry->Major, entry->Minor))
        device->SetChannel(entry->Major, entry->Minor, true, true);
  CBListClass::TuneAction(sender);
}

XObject* ListDataSource::GetChannelBrowserItemData(ListDataSource*, int32_t row) {
  SkinBin::Wrapper* device = Device();
  auto* courier = Ew::New<CBChannelListCourier>();
  courier->ItemIndex = row;
  // The guide table names no input: the entries show the input on screen.
  courier->SourceId = device->GetCurrentSource(0);
  courier->SourceType = device->GetSourceType(courier->SourceId);
  SkinBin::ChannelData* entry = TableEntry(row);
  if (!entry) {
    // Marks a row that has no table entry; the label then says so in words.
    courier->Major = -2;
    courier->Minor = -2;
    courier->LabelText = EwGetVariantOfString(&NoChannel);
    return courier;
  }
  courier->Major = entry->Major;
  courier->Minor = ShownMinor(entry);
  courier->IsDigital = entry->Digital ? 1 : 0;
  courier->LabelText = entry->Name;
  return courier;
}

// CBInputList

CBInputList::CBInputList(XObject* link, XHandle argument) : CBListClass(link, argument) {
  ItemClass = &CBInputListItem::EwClass;
}

int32_t CBInputList::GetItemsNum(Primitives::KeyRoutingParameter*) { return Device()->GetValidSourceNum(); }

int32_t CBInputList::GetFocusItemIndex() {
  SkinBin::Wrapper* device = Device();
  // The reverse of GetSourceId, which the data function uses to turn a row into an input. An input
  // not found among the rows falls back to row 0.
  return std::max(device->GetSourceIndex(device->GetCurrentSource(0)), 0);
}

// The comparison with the current input comes first, so that IsInputLock, which signals when it
// refuses, is not asked about the input already showing.
void CBInputList::TuneAction(XObject* sender) {
  SkinBin::Wrapper* device = Device();
  if (auto* item = Focused<CBInputListItem>())
    if (item->SourceId != device->GetCurrentSource(0) && !IsInputLock(item->SourceId))
      device->SetSource(0, item->SourceId);
  CBListClass::TuneAction(sender);
}

XObject* ListDataSource::GetInputBrowserItemData(ListDataSource*, int32_t row) {
  SkinBin::Wrapper* device = Device();
  auto* courier = Ew::New<CBInputListCourier>();
  courier->ItemIndex = row;
  courier->SourceId = device->GetSourceId(row);
  courier->SourceType = device->GetSourceType(courier->SourceId);
  courier->Text = device->GetSourceName(courier->SourceId);
  courier->LabelText = device->GetSourceLabel(courier->SourceId);
  return courier;
}

// CBFavoritesList

CBFavoritesList::CBFavoritesList(XObject* link, XHandle argument) : CBListClass(link, argument) {
  ItemClass = &CBFavHistoryListItem::EwClass;
  SaysWhenEmpty = true;
}

void CBFavoritesList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = Device();
  SkinBin::ChannelListData* table = EnsureTable();
  int32_t list = device->OnGetCurrentCBList();
  // List 5 uses ring 2, list 6 uses ring 3 and any other value ring 1. The ring is kept because
  // reloading, adding and removing must all work on the one shown.
  FavoriteRing = list == 5 ? 2 : list == 6 ? 3 : 1;
  table->LoadFavoritesChannels(FavoriteRing, device);
  CBListClass::Initialize(parameter);
}

// Acts on key presses only; releases go to the base class untouched. Green and red are used up
// here, and FocusMove is signalled even if the ring did not change.
XObject* CBFavoritesList::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return CBListClass::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Green:
      AddSourceToFav();
      EwSignal(FocusMove, this);
      return this;
    case Core::Red:
      RemoveSourcefromFav();
      EwSignal(FocusMove, this);
      return this;
    case kBrowserKey:
    case kBrowserKeyF:
      // Replaced by a press of Right, the strip's IncreaseKey, so the base class does the stepping
      // and its rules stay in one place.
      return CBListClass::HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Right, true));
    default:
      return CBListClass::HandleEvent(event);
  }
}

int32_t CBFavoritesList::GetItemsNum(Primitives::KeyRoutingParameter*) { return TableCount(); }

// An input other than the tuner matches by its id alone. On the tuner many rows can share that id,
// so the channel has to match as well.
int32_t CBFavoritesList::GetFocusItemIndex() {
  SkinBin::Wrapper* device = Device();
  int32_t source = device->GetCurrentSource(0);
  bool tuner = Constants::IsTunerSourceType(device->GetSourceType(source));
  Structures::VirtualChannel* current = tuner ? device->GetCurrentChannel() : nullptr;
  for (int32_t row = 0; row < TableCount(); ++row) {
    SkinBin::ChannelData* entry = TableEntry(row);
    if (!entry || entry->SourceId != source) continue;
    if (!tuner || SameChannel(current, entry->Major, entry->Minor)) return row;
  }
  return 0;
}

// The table is filled again from the ring before ReloadRows counts it; the other way round the
// strip would show the old rows.
void CBFavoritesList::RefreshFavList() {
  SkinBin::Wrapper* device = Device();
  if (SkinBin::ChannelListData* table = device->ChannelList) table->LoadFavoritesChannels(FavoriteRing, device);
  ReloadRows();
}

void CBFavoritesList::AddSourceToFav() {
  SkinBin::Wrapper* device = Device();
  // Only a channel can join the ring, so on any other input the method returns without a reload.
  if (!Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0)))) return;
  device->AddChannelToRing(FavoriteRing, device->GetCurrentChannel());
  RefreshFavList();
}

void CBFavoritesList::RemoveSourcefromFav() {
  if (auto* item = Focused<CBFavHistoryListItem>()) {
    auto* channel = Ew::New<Structures::VirtualChannel>();
    channel->Major = item->Major;
    channel->Minor = item->Minor;
    Device()->RemoveChannelFromRing(FavoriteRing, channel);
  }
  // Runs even when no entry has the focus, which then just reads the ring afresh.
  RefreshFavList();
}

// Works like the history strip's version but leaves the history alone and does not reload, since
// tuning does not alter the ring.
void CBFavoritesList::TuneAction(XObject* sender) {
  SkinBin::Wrapper* device = Device();
  if (auto* item = Focused<CBFavHistoryListItem>()) {
    if (Constants::IsTunerSourceType(item->SourceType))
      device->SetChannel(item->Major, item->Minor, true, true);
    else if (!IsInputLock(item->SourceId))
      ShowSource(device, item->SourceId, item->IsCecDevice != 0, item->CecAddress);
  }
  CBListClass::TuneAction(sender);
}

XObject* ListDataSource::GetFavBrowserItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<CBFavHistoryListCourier>();
  courier->ItemIndex = row;
  SkinBin::ChannelData* entry = TableEntry(row);
  if (!entry) return courier;
  courier->Major = entry->Major;
  courier->Minor = ShownMinor(entry);
  courier->IsDigital = entry->Digital ? 1 : 0;
  // Seen as the caption only for inputs other than the tuner; for a channel the entry's SetData
  // puts the number in its place.
  courier->Text = entry->Name;
  courier->SourceType = entry->SourceType;
  courier->SourceId = entry->SourceId;
  // A device connected on the entry's input lends its name to the label and marks the row, so that
  // tuning also selects the device. Otherwise the label is the stored name.
  if (Structures::CECDeviceInfo* cec = Device()->CecData.IsCecDeviceConnected(entry->SourceId)) {
    courier->IsCecDevice = 1;
    courier->LabelText = cec->Name;
    courier->CecAddress = cec->DeviceType;
  } else {
    courier->LabelText = entry->Name;
  }
  return courier;
}

// CBCECList

CBCECList::CBCECList(XObject* link, XHandle argument) : CBListClass(link, argument) {
  ItemClass = &CBCECListItem::EwClass;
}

void CBCECList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Rebuilds the device list before the base class asks for its size.
  Device()->CecData.InitDevList();
  CBListClass::Initialize(parameter);
}

int32_t CBCECList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  // Held to the size of the Devices array, which the focus search below indexes up to this count.
  return std::clamp(Device()->CecData.DeviceCount, 0, SkinBin::HdmiCecData::Capacity);
}

// A null slot in the list is skipped by IsCurrentDevice, and without a match the first row is
// taken.
int32_t CBCECList::GetFocusItemIndex() {
  SkinBin::Wrapper* device = Device();
  int32_t source = device->GetCurrentSource(0);
  for (int32_t i = 0; i < GetItemsNum(nullptr); ++i)
    if (IsCurrentDevice(device, device->CecData.Devices[i], source)) return i;
  return 0;
}

// Each row stands for a CEC device, so the address is always passed on. Two devices may share an
// input, which is why the current input is not skipped here as it is in the input strip.
void CBCECList::TuneAction(XObject* sender) {
  if (auto* item = Focused<CBCECListItem>())
    if (!IsInputLock(item->SourceId)) ShowSource(Device(), item->SourceId, true, item->CecAddress);
  CBListClass::TuneAction(sender);
}

XObject* ListDataSource::GetCECBrowserItemData(ListDataSource*, int32_t row) {
  SkinBin::Wrapper* device = Device();
  auto* courier = Ew::New<CBCECListCourier>();
  courier->ItemIndex = row;
  courier->SourceType = Constants::SOURCE_TYPE_HDMI;
  SkinBin::HdmiCecData& cec = device->CecData;
  int32_t count = std::clamp(cec.DeviceCount, 0, SkinBin::HdmiCecData::Capacity);
  // A row out of range or an empty slot returns a courier that has only its index and the HDMI
  // type set.
  if (row < 0 || row >= count || !cec.Devices[row]) return courier;
  Structures::CECDeviceInfo* info = cec.Devices[row];
  courier->SourceId = info->SourceId;
  courier->CecAddress = info->DeviceType;
  courier->Text = device->GetSourceName(info->SourceId);
  courier->LabelText = info->Name;
  return courier;
}

}  // namespace ListForm

/*
 * Shows the wireless networks found by a scan in two list styles and reports the one the viewer
 * picks. Initialize either takes over kept results or starts a scan, during which the list is
 * disabled; GetScanResult then loads the device's table and enables the list if it holds anything.
 * For a row, the registered getter builds a courier from that table and the row item's SetData
 * displays it. Activating a named row stores the selection and signals OnConnectAP. The results
 * belong to the device interface, so both lists work on the same table and selection.
 */
#include "units/ListForm/AccessPointList.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Events/KeyEvents.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/ListForm/Texts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(ListForm::ApCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ApItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ApItem_Protocol, ListForm::ApItem)
EW_DEFINE_CLASS(ListForm::AccessPointList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::WyrApCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::WyrApItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::WyrAccessPointList, ListForm::ListClass)

namespace ListForm {

namespace {

using Core::MakeRect;

constexpr XColor kApSeparatorColor{9, 10, 11, 255};
constexpr XColor kApRowColor{40, 41, 42, 255};
constexpr XColor kApFocusedRowColor{23, 86, 140, 255};
// The column edges below leave gaps of 2 pixels, 274 to 276, 480 to 482 and 550 to 552, which
// ApItem::Refresh fills with the separators.
constexpr int32_t kApRowHeight = 26;
// Column edges of a row: name, address, channel, signal.
constexpr int32_t kNameRight = 274, kAddressLeft = 276, kAddressRight = 480, kChannelLeft = 482, kChannelRight = 550,
                  kSignalLeft = 552;

// Null when there is no device interface, so callers test the result before using it.
SkinBin::NetworkSetup* ApTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? &device->Network : nullptr;
}

bool ApBlank(XString text) { return EwGetStringLength(text) == 0; }

// The arrays are taken by reference with their length, so a caller with other than four headings
// does not compile.
void SetUpHeadings(ListClass& list, Views::Text (&headings)[4], const XRect (&bounds)[4],
                   const XVariant<XStringConst>* const (&texts)[4], XColor color) {
  for (int32_t i = 0; i < 4; ++i) {
    Views::Text& heading = headings[i];
    heading.OnSetBounds(bounds[i]);
    heading.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
    heading.OnSetColor(color);
    heading.OnSetAlignH(1);
    heading.OnSetAlignV(1);
    heading.OnSetEllipsis(true);
    heading.OnSetString(EwGetVariantOfString(texts[i]));
    list.Add(&heading, 0);
  }
}

// The scan rules both access-point lists follow; the results live in the
// device interface's table.
bool ShowKeptResults(ListClass& list) {
  SkinBin::NetworkSetup* table = ApTable();
  // The list's DataSource must exist before this point, as its Num is written below.
  if (!table || !table->KeepScanResults || table->AccessPointCount == 0) return false;
  // Kept results serve one opening: with the flag cleared, the next Initialize scans again unless
  // the flag has been set anew.
  table->KeepScanResults = false;
  list.DataSource->Num = table->AccessPointCount;
  list.OnSetEnabled(true);
  list.OnSetCurrentItemIndex(1);
  list.Reload();
  return true;
}

void BeginScan(ListClass& list) {
  if (SkinBin::NetworkSetup* table = ApTable()) table->WLAN_ScanAccessPoint(EwNewStringAnsi(""));
  list.OnSetCurrentItemIndex(1);
  // Disabled until LoadResults finds something. This happens without a device too, so the list
  // then stays disabled.
  list.OnSetEnabled(false);
  list.Reload();
}

int32_t LoadResults(ListClass& list) {
  SkinBin::NetworkSetup* table = ApTable();
  // Having no device gives the same 0 as an empty result. In both cases the list is left as
  // BeginScan put it, disabled.
  if (!table) return 0;
  table->WLAN_LoadAccessPoints();
  int32_t count = table->AccessPointCount;
  if (list.DataSource && count > 0) {
    list.OnSetEnabled(true);
    list.DataSource->Num = count;
    // The rows could not hold the focus while the scan ran.
    list.OnSetCurrentItemIndex(1);
    list.Reload();
  }
  return count;
}

Structures::WLAN_Info* TableEntry(int32_t row) {
  SkinBin::NetworkSetup* table = ApTable();
  // The row is checked against the array's capacity as well as the count, so a count larger than
  // the array cannot lead past its end. The entry found may itself be null, and NamedCourier
  // treats that like a missing row.
  bool held = table && row >= 0 && row < table->AccessPointCount && row < SkinBin::NetworkSetup::AccessPointCapacity;
  return held ? table->AccessPoints[row].get() : nullptr;
}

// A row's courier with its index, name and address (empty past the table);
// the row's record, or null.
template <class Courier>
Structures::WLAN_Info* NamedCourier(Courier* courier, int32_t row) {
  courier->ItemIndex = row;
  Structures::WLAN_Info* entry = TableEntry(row);
  // Missing rows get empty strings, by which the items recognise a blank row and clear its
  // columns.
  XString empty = EwNewStringAnsi("");
  courier->NetworkName = entry ? entry->NetworkName.get() : empty;
  courier->MacAddress = entry ? entry->Bssid.get() : empty;
  // The base courier's text carries the name too, because the base SetData receives this same
  // courier.
  courier->Text = courier->NetworkName;
  return entry;
}

void SelectRow(int32_t row) {
  SkinBin::NetworkSetup* table = ApTable();
  // A row past the results leaves the earlier selection in place.
  if (table && row < table->AccessPointCount) table->SelectedAccessPoint = row;
}

void SetUpColumnText(Views::Text& text, const char* initial) {
  text.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  text.OnSetColor(SkinBin::Art::WhiteColor);
  text.OnSetAlignH(1);
  text.OnSetAlignV(1);
  text.OnSetAutoSize(false);
  text.OnSetEllipsis(true);
  // A first text for the column; SetData replaces it when the row gets its data.
  text.OnSetString(EwNewStringAnsi(initial));
}

}  // namespace

XString SignalText(int32_t level) {
  // Levels outside the range count as the nearest end. So 0 and 1 are weak, 2 and 3 medium, and 4
  // or more strong; a level of 9 becomes 4 and reads as strong.
  level = std::clamp(level, 0, 4);
  if (level <= 1) return EwGetVariantOfString(&ApWeak);
  if (level <= 3) return EwGetVariantOfString(&ApMedium);
  return EwGetVariantOfString(&ApStrong);
}

XString ProtocolText(int32_t mask) {
  // Masks that do not fit in four bits are treated like 0 and read as "none".
  if (mask < 0 || mask >= 16) mask = 0;
  if (mask == 0) return EwGetVariantOfString(&ApNone);
  // b and n together with neither g is no mode a radio offers.
  if (mask == 10 || mask == 11) return EwGetVariantOfString(&ApUnsupported);
  static const char* const kModes[4] = {"a", "b", "g", "n"};
  std::string text = "11";
  bool first = true;
  // Bit 0 is a, bit 1 is b, bit 2 is g and bit 3 is n. Mask 13 is binary 1101, so a, g and n are
  // set and the text becomes "11a/g/n"; the "11" is written once, in front.
  for (int32_t bit = 0; bit < 4; ++bit) {
    if (!(mask & (1 << bit))) continue;
    if (!first) text += '/';
    text += kModes[bit];
    first = false;
  }
  return EwNewStringAnsi(text.c_str());
}

// ApItem

ApItem::ApItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 682, kApRowHeight));
  // The same colour for the plain, default and disabled states, so the rows do not change colour
  // when a scan disables the list.
  OnSetNonfocused_BackgroundColor(kApRowColor);
  OnSetDefault_BackgroundColor(kApRowColor);
  OnSetDisabled_BackgroundColor(kApRowColor);
  OnSetFocused_BackgroundColor(kApFocusedRowColor);
  OnSetFocused_TextColor(SkinBin::Art::WhiteColor);
  OnSetFocused_TextFont(SkinBin::Art::Font(Fonts::MediumFont));
  CaptionText.OnSetAlignH(1);
  CaptionText.OnSetAlignV(1);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  OnSetText(EwNewStringAnsi(""));
  SetUpColumnText(AddressText, "12:23:45:56:45:67");
  SetUpColumnText(ChannelText, "12");
  SetUpColumnText(SignalText, "");
  // The qualifier is needed because the member SignalText hides the function of the same name.
  SignalText.OnSetString(ListForm::SignalText(0));
  for (Views::Rectangle& separator : Separators) {
    separator.OnSetColor(kApSeparatorColor);
    Add(&separator, 0);
  }
  Add(&AddressText, 0);
  Add(&ChannelText, 0);
  Add(&SignalText, 0);
  IconImage.OnSetVisible(false);
}

void ApItem::OnSetText(XString value) {
  ListItem::OnSetText(value);
  // A new text may or may not fit its column, and Refresh sets the alignment from that, so the row
  // is brought up to date after the change.
  EwPostSignal(Ew::MakeSlot<&ApItem::RefreshRow>(this));
}

void ApItem::OnSetChannel(uint8_t value) {
  Channel = value;
  ChannelText.OnSetString(EwNewStringInt(value, 0));
}

void ApItem::OnSetSignal(uint8_t value) {
  Signal = value;
  SignalText.OnSetString(ListForm::SignalText(value));
}

void ApItem::OnSetNetworkName(XString value) {
  NetworkName = value;
  OnSetText(value);
}

// Clears just the displayed texts. The Channel and Signal fields keep their last values, and
// GetData still reports those.
void ApItem::ClearColumns() {
  XString empty = EwNewStringAnsi("");
  ChannelText.OnSetString(empty);
  SignalText.OnSetString(empty);
}

XObject* ApItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<ApCourier>(data);
  // Data of another type, or null, empties the whole row.
  if (!courier) {
    OnSetNetworkName(EwNewStringAnsi(""));
    AddressText.OnSetString(EwNewStringAnsi(""));
    ClearColumns();
    return data;
  }
  OnSetNetworkName(courier->NetworkName);
  AddressText.OnSetString(courier->MacAddress);
  // A network without a name still shows its channel and signal as long as it has an address. If
  // both are blank the row stands for no network, and its zeros would otherwise appear as channel
  // 0 and a weak signal.
  if (!ApBlank(courier->NetworkName) || !ApBlank(courier->MacAddress)) {
    OnSetChannel(courier->Channel);
    OnSetSignal(courier->Signal);
  } else {
    ClearColumns();
  }
  return data;
}

XObject* ApItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ApCourier>(data);
  // The courier is created here, before the base call, so that the base class fills the same
  // object. The result is therefore an ApCourier whatever came in, and ApItem_Protocol::GetData
  // relies on that.
  if (!courier) courier = Ew::New<ApCourier>();
  ListItem::GetData(courier);
  courier->NetworkName = NetworkName;
  courier->MacAddress = AddressText.String;
  courier->Channel = Channel;
  courier->Signal = Signal;
  return courier;
}

void ApItem::Refresh() {
  ListItem::Refresh();
  int32_t height = Core::RectHeight(Bounds);
  int32_t right = Core::RectWidth(Bounds);
  const int32_t separators[3] = {kNameRight, kAddressRight, kChannelRight};
  for (int32_t i = 0; i < 3; ++i) Separators[i].OnSetBounds(MakeRect(separators[i], 0, separators[i] + 2, height));
  CaptionText.OnSetBounds(MakeRect(0, 0, kNameRight, height));
  AddressText.OnSetBounds(MakeRect(kAddressLeft, 0, kAddressRight, height));
  ChannelText.OnSetBounds(MakeRect(kChannelLeft, 0, kChannelRight, height));
  // In a row narrower than 552 pixels the signal column shrinks to width 0 instead of getting a
  // right edge before its left one. At the usual 682 it is 130 wide.
  SignalText.OnSetBounds(MakeRect(kSignalLeft, 0, std::max(kSignalLeft, right), height));
  // A name that has to be shortened starts at the left edge.
  Resources::Font* font = CaptionText.Font;
  // Without a font the name counts as fitting and stays centred.
  bool fits = !font || font->GetTextWidth(Text, 0, -1) <= kNameRight;
  CaptionText.OnSetAlignH(fits ? 1 : 0);
}

// ApItem_Protocol

ApItem_Protocol::ApItem_Protocol(XObject* link, XHandle argument) : ApItem(link, argument) {
  AddressText.OnSetString(EwNewStringAnsi("11a"));
}

void ApItem_Protocol::OnSetProtocol(uint8_t value) {
  Protocol = value;
  // The mode takes the place of the address: this row type reuses the second column.
  AddressText.OnSetString(ProtocolText(value));
}

XObject* ApItem_Protocol::SetData(XObject* data) {
  // The base call writes the address into the second column, so it must come before OnSetProtocol,
  // which overwrites it with the mode.
  ApItem::SetData(data);
  auto* courier = Ew::Cast<ApCourier>(data);
  if (!courier) return data;
  OnSetProtocol(courier->Protocol);
  // Protocol 0 reads as "none", which would show up in a row without a network, so the text is
  // cleared again.
  if (ApBlank(courier->NetworkName) && ApBlank(courier->MacAddress)) AddressText.OnSetString(EwNewStringAnsi(""));
  return data;
}

XObject* ApItem_Protocol::GetData(XObject* data) {
  auto* courier = Ew::Cast<ApCourier>(ApItem::GetData(data));
  courier->Protocol = Protocol;
  return courier;
}

// AccessPointList

AccessPointList::AccessPointList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 710, 250));
  MaxItemNum = 8;
  ItemXOffset = 0;
  ItemYOffset = 30;
  ItemInterval = 1;
  ItemClass = &ApItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&AccessPointList::ConnectAP>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(IndicatorX, 30, 710, 50), DownIndicator,
                  MakeRect(IndicatorX, 228, 710, 248));
  const XRect bounds[4] = {MakeRect(0, 0, 274, 28), MakeRect(276, 0, 480, 28), MakeRect(482, 0, 550, 28),
                           MakeRect(550, 0, 682, 28)};
  const XVariant<XStringConst>* texts[4] = {&ApNetworkName, &ApMacAddress, &ApChannel, &ApSignal};
  SetUpHeadings(*this, Headings, bounds, texts, SkinBin::Art::HeadingTextColor);
  // The getter is registered for the class, not for one list. It is static for that reason and
  // takes its data from the device's table.
  ListDataSource::RegisterGetter(&AccessPointList::EwClass, &AccessPointList::GetApItemData);
}

void AccessPointList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  if (parameter && parameter->Parent) Parent = parameter->Parent;
  // ProtocolMode has to be set before Initialize. The item class is exchanged before OnSetItemNum,
  // so that the rows are set up with the right type.
  if (ProtocolMode) {
    Headings[1].OnSetString(EwGetVariantOfString(&ApMode));
    ItemClass = &ApItem_Protocol::EwClass;
  }
  OnSetItemNum(MaxItemNum);
  // Created ahead of ShowKeptResults, which writes the row count into it.
  OnSetDataSource(Ew::New<ListDataSource>());
  if (ShowKeptResults(*this)) {
    MoveIndicators(IndicatorX);
    return;
  }
  // Gives the list a full page of rows while the scan runs; those the table cannot fill come out
  // blank.
  DataSource->Num = MaxItemNum;
  StartScan();
}

void AccessPointList::Refresh() {
  ListClass::Refresh();
  // Scanning, the arrows wait outside the list.
  MoveIndicators(Enabled ? IndicatorX : Core::RectWidth(Bounds));
}

void AccessPointList::MoveIndicators(int32_t x) {
  for (Forms::ImageIndicator* indicator : {&UpIndicator, &DownIndicator}) {
    // Just the horizontal position changes. The shift is measured from where the indicator stands
    // now, so calling this twice with the same x does no harm.
    XRect at = indicator->Bounds;
    indicator->OnSetBounds(Core::RectMove(at, XPoint{x - at.Point1.X, 0}));
  }
}

void AccessPointList::StartScan() {
  BeginScan(*this);
  MoveIndicators(Core::RectWidth(Bounds));
}

int32_t AccessPointList::GetScanResult() {
  int32_t count = LoadResults(*this);
  // With nothing found, the arrows stay outside the list, which is still disabled.
  if (count > 0) MoveIndicators(IndicatorX);
  return count;
}

void AccessPointList::ConnectAP(XObject* sender) {
  auto* row = Ew::Cast<ApItem>(sender);
  // Blank rows and networks without a name cannot be picked.
  if (!row || ApBlank(row->NetworkName)) return;
  // The selection is stored before the signal, so the receiver of OnConnectAP can read it from the
  // table.
  SelectRow(row->ItemIndex);
  SkinBin::NetworkSetup* table = ApTable();
  // With a PIN set, the WPS join starts here, ahead of the signal. Without one, this method
  // records the choice and signals, and the joining is left to the receiver.
  if (table && !ApBlank(PIN)) {
    auto* request = Ew::New<Structures::WPS_Connection>();
    request->PushButton = 0;
    request->OwnPin = 1;
    request->NetworkName = row->NetworkName;
    request->Pin = PIN;
    table->WPS_Join(request);
  }
  EwSignal(OnConnectAP, this);
}

XObject* AccessPointList::GetApItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ApCourier>();
  Structures::WLAN_Info* entry = NamedCourier(courier, row);
  // Past the results the courier keeps its initial values; its empty name and address make the
  // item clear the columns.
  if (entry) {
    courier->Channel = entry->Channel;
    courier->Signal = entry->Signal;
    courier->Protocol = entry->Protocol;
  }
  return courier;
}

// WyrApItem

namespace {
constexpr int32_t kWyrNameRight = 160, kWyrLockX = 175, kWyrColumnWidth = 100;
}  // namespace

WyrApItem::WyrApItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 440, 30));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::WiFiScanButtonFocus));
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  CaptionText.OnSetAlignV(1);
  // Matches the limit of 4 that OnSetSignal puts on the value.
  SignalBar.OnSetMax(4);
  SignalBar.OnSetValue(2);
  SignalBar.OnSetPositionMode(1);
  // Refresh later replaces the position and width; of these bounds just the height of 12 is kept.
  SignalBar.OnSetBounds(MakeRect(290, 0, 390, 12));
  SignalBar.OnSetVisible(false);
  SetUpColumnText(ProtocolText, "11a/b/g/n");
  ProtocolText.OnSetAutoSize(true);
  LockImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::LockImage));
  LockImage.OnSetBounds(MakeRect(170, 0, 200, 30));
  LockImage.OnSetAlignH(1);
  LockImage.OnSetAlignV(1);
  LockImage.OnSetAutoSize(true);
  LockImage.OnSetVisible(false);
  Add(&SignalBar, 0);
  Add(&ProtocolText, 0);
  Add(&LockImage, 0);
  IconImage.OnSetVisible(false);
}

void WyrApItem::OnSetNetworkName(XString value) {
  NetworkName = value;
  OnSetText(value);
}

void WyrApItem::OnSetSecurity(uint8_t value) {
  Security = value;
  // 128 and above read as negative: no lock.
  LockImage.OnSetVisible(static_cast<int8_t>(value) > 0);
}

void WyrApItem::OnSetProtocol(uint8_t value) {
  Protocol = value;
  // Qualified because the member ProtocolText hides the function.
  ProtocolText.OnSetString(ListForm::ProtocolText(value));
}

void WyrApItem::OnSetSignal(uint8_t value) {
  Signal = value;
  // The bar stops at 4, while the Signal field keeps the full value for GetData.
  SignalBar.OnSetValue(std::min<int32_t>(value, 4));
}

XObject* WyrApItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<WyrApCourier>(data);
  if (!courier) {
    OnSetNetworkName(EwNewStringAnsi(""));
    ProtocolText.OnSetString(EwNewStringAnsi(""));
    SignalBar.OnSetVisible(false);
    OnSetSecurity(0);
    return data;
  }
  OnSetNetworkName(courier->NetworkName);
  OnSetSecurity(courier->Security);
  OnSetProtocol(courier->Protocol);
  OnSetSignal(courier->Signal);
  // No bar while a scan runs: the list is disabled then.
  auto* list = Ew::Cast<ListClass>(ParentGroup.get());
  // The bar needs an enabled parent list and a row with a name or an address. A row that is not
  // inside a ListClass shows none.
  SignalBar.OnSetVisible(list && list->Enabled && !(ApBlank(courier->NetworkName) && ApBlank(courier->MacAddress)));
  // Has to follow OnSetProtocol, which writes "none" for a blank row's protocol 0.
  if (ApBlank(courier->NetworkName) && ApBlank(courier->MacAddress)) ProtocolText.OnSetString(EwNewStringAnsi(""));
  return data;
}

XObject* WyrApItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<WyrApCourier>(data);
  if (!courier) courier = Ew::New<WyrApCourier>();
  // The row does not keep the address, so a courier newly made here goes out without one.
  ListItem::GetData(courier);
  courier->NetworkName = NetworkName;
  courier->Security = Security;
  courier->Protocol = Protocol;
  courier->Signal = Signal;
  return courier;
}

void WyrApItem::Refresh() {
  ListItem::Refresh();
  int32_t height = Core::RectHeight(Bounds);
  Resources::Font* font = CaptionText.Font;
  bool fits = !font || font->GetTextWidth(Text, 0, -1) <= kWyrNameRight;
  CaptionText.OnSetBounds(MakeRect(0, 0, kWyrNameRight, height));
  CaptionText.OnSetAlignH(fits ? 1 : 0);
  // The lock keeps its size, and the columns after it are placed from its right edge. With a lock
  // 30 wide it covers x 175 to 205, the protocol 220 to 320 and the bar 330 to 430. In a row 30
  // high, the bar of height 12 starts at y 9.
  XRect lock = Core::RectAt(LockImage.Bounds, XPoint{kWyrLockX, 0});
  LockImage.OnSetBounds(lock);
  int32_t protocolLeft = lock.Point2.X + 15;
  // Switched off before the bounds are set, so that the column keeps the width given here and does
  // not follow its text.
  ProtocolText.OnSetAutoSize(false);
  ProtocolText.OnSetBounds(MakeRect(protocolLeft, 0, protocolLeft + kWyrColumnWidth, height));
  int32_t barLeft = protocolLeft + kWyrColumnWidth + 10;
  int32_t barHeight = Core::RectHeight(SignalBar.Bounds);
  int32_t barTop = (height - barHeight) / 2;
  SignalBar.OnSetBounds(MakeRect(barLeft, barTop, barLeft + kWyrColumnWidth, barTop + barHeight));
  // The protocol takes over the caption's font and colour, so the two texts of a row look alike.
  // The font is set just when it differs.
  if (ProtocolText.Font != CaptionText.Font) ProtocolText.OnSetFont(CaptionText.Font);
  ProtocolText.OnSetColor(CaptionText.Color);
}

// WyrAccessPointList

WyrAccessPointList::WyrAccessPointList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 460, 210));
  MaxItemNum = 6;
  ItemXOffset = 0;
  ItemYOffset = 30;
  ItemClass = &WyrApItem::EwClass;
  // The cursor must stop at the last row, because HandleEvent takes a standstill there as the sign
  // to pass the key on.
  WrapAround = false;
  OnActivateOption = Ew::MakeSlot<&WyrAccessPointList::ConnectAP>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(420, 30, 440, 50), Bitmaps::OptionButtonUpArrow, DownIndicator,
                  MakeRect(420, 190, 440, 210), Bitmaps::OptionButtonDownArrow);
  // "Security" needs about 70 px in our font: its heading reaches 10 px into
  // each neighbour's room, still centred over the lock column; the
  // neighbours' shorter texts stay clear of it.
  const XRect bounds[4] = {MakeRect(0, 0, 160, 28), MakeRect(150, 0, 230, 28), MakeRect(220, 0, 320, 28),
                           MakeRect(320, 0, 440, 28)};
  const XVariant<XStringConst>* texts[4] = {&ApNetworkName, &ApSecurity, &ApProtocol, &ApSignal};
  SetUpHeadings(*this, Headings, bounds, texts, SkinBin::Art::StandardTextColor);
  ListDataSource::RegisterGetter(&WyrAccessPointList::EwClass, &WyrAccessPointList::GetWyrApItemData);
}

void WyrAccessPointList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  if (parameter && parameter->Parent) Parent = parameter->Parent;
  OnSetItemNum(MaxItemNum);
  OnSetDataSource(Ew::New<ListDataSource>());
  // A scan would replace the kept results, so it is skipped when they are shown. As in the other
  // list, the data source has to exist by this point.
  if (ShowKeptResults(*this)) return;
  DataSource->Num = MaxItemNum;
  StartScan();
}

void WyrAccessPointList::Refresh() {
  ListClass::Refresh();
  XPoint size = Core::RectSize(Bounds);
  // The indicators keep their size and follow the list's right edge. At 460 x 210 with a row
  // offset of 30, the upper one moves to (440, 26) and the lower one to (440, 194).
  UpIndicator.OnSetBounds(Core::RectAt(UpIndicator.Bounds, XPoint{size.X - 20, ItemYOffset - 4}));
  DownIndicator.OnSetBounds(Core::RectAt(DownIndicator.Bounds, XPoint{size.X - 20, size.Y - 16}));
}

void WyrAccessPointList::StartScan() { BeginScan(*this); }

int32_t WyrAccessPointList::GetScanResult() { return LoadResults(*this); }

XObject* WyrAccessPointList::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // The base class handles the key first, and whether it had any effect is judged by comparing the
  // cursor and the focus before and after. If neither moved, null reports the key as unused. Other
  // keys keep the base class's result.
  if (key && key->IsDown && key->KeyCode == IncreaseKey && DataSource) {
    int32_t cursor = DataSource->Cursor;
    Core::View* focus = Focus;
    ListClass::HandleEvent(event);
    if (DataSource->Cursor != cursor || Focus.get() != focus) return this;
    // At the last row the key is left to the dialog.
    return nullptr;
  }
  return ListClass::HandleEvent(event);
}

void WyrAccessPointList::ConnectAP(XObject* sender) {
  auto* row = Ew::Cast<WyrApItem>(sender);
  if (!row || ApBlank(row->NetworkName)) return;
  SelectRow(row->ItemIndex);
  // Read as signed, in the same way as the lock symbol: a stored 200 becomes -56 and so counts as
  // no lock. Like the name, it is set before the signal so that the receiver finds both.
  SelectedSecurity = static_cast<int8_t>(row->Security);
  SelectedNetworkName = row->NetworkName;
  // An open network is joined by the dialog once the viewer agreed to go
  // without encryption, as on every other way in.
  EwSignal(OnConnectAP, this);
}

XObject* WyrAccessPointList::GetWyrApItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<WyrApCourier>();
  Structures::WLAN_Info* entry = NamedCourier(courier, row);
  if (entry) {
    // Narrowed to one byte for the courier. A method of -1 would travel as 255, show no lock and
    // be read back as -1 in ConnectAP.
    courier->Security = static_cast<uint8_t>(entry->SecurityMethod);
    courier->Protocol = entry->Protocol;
    courier->Signal = entry->Signal;
  }
  return courier;
}

}  // namespace ListForm

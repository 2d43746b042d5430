/*
 * Feeds the system-information list: it copies the device interface's caption and value rows into
 * couriers and shows each courier as one line of text. When the list asks for its row count, the
 * record builds and reloads its rows and is attached to the data source. The data getter then
 * hands out couriers from that same record, so the count has to be asked for before the rows are
 * read.
 */
#include "units/ListForm/SystemInfoList.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(ListForm::SystemInfoCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::SystemInfoRecord, XObject)
EW_DEFINE_CLASS(ListForm::DeviceInfoRecord, ListForm::SystemInfoRecord)
EW_DEFINE_CLASS(ListForm::SystemInfoItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::SystemInfoList, ListForm::ListClass)

namespace ListForm {

namespace {

XChar kSeparator[] = {':', ' ', 0};

// Null while there is no device interface; the record's methods then act as an empty table.
SkinBin::SystemInfo* Pages() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device ? &device->SystemInfoPages : nullptr;
}

}  // namespace

// DeviceInfoRecord

void DeviceInfoRecord::Initialize() {
  if (SkinBin::SystemInfo* pages = Pages()) pages->Initialize();
}

// Couriers are reused and Rows only grows: going from 12 rows to 9 overwrites the first 9 and
// leaves 3 old ones behind, which OnGetCount hides. A courier handed out earlier therefore changes
// its texts with the next refresh.
void DeviceInfoRecord::Refresh() {
  SkinBin::SystemInfo* pages = Pages();
  if (!pages) return;
  pages->Refresh();
  int32_t count = pages->OnGetCount();
  while (static_cast<int32_t>(Rows.size()) < count) Rows.push_back(Ew::New<SystemInfoCourier>());
  for (int32_t row = 0; row < count; ++row) {
    SystemInfoCourier* courier = Rows[static_cast<size_t>(row)];
    SkinBin::SystemInfoRow* source = pages->GetRow(row);
    courier->ItemIndex = row;
    // A row the pages cannot give stays in place as a blank row of type 0, so row numbers keep
    // matching the pages.
    courier->Caption = source ? source->Caption.get() : nullptr;
    courier->Value = source ? source->Value.get() : nullptr;
    courier->Type = source ? source->Type : 0;
    courier->Text = EwConcatString(courier->Caption, courier->Value);
  }
}

// The smaller of the two counts keeps GetRow inside Rows: if the pages hold 12 rows but Refresh
// has not run yet, Rows is empty and the answer is 0.
int32_t DeviceInfoRecord::OnGetCount() {
  SkinBin::SystemInfo* pages = Pages();
  return pages ? std::min(pages->OnGetCount(), static_cast<int32_t>(Rows.size())) : 0;
}

SystemInfoCourier* DeviceInfoRecord::GetRow(int32_t row) {
  return row >= 0 && row < OnGetCount() ? Rows[static_cast<size_t>(row)] : nullptr;
}

// SystemInfoItem

SystemInfoItem::SystemInfoItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 400, 27));
  OnSetFocused_Bitmap(
      SkinBin::Art::Bitmap(Bitmaps::ChannelOptionButtonFocus));
  OnSetTextAlignH(0);
  BackgroundRect.OnSetVisible(false);
  CaptionText.OnSetBounds(Core::MakeRect(10, 0, 131, 28));
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  IconImage.OnSetVisible(false);
  IconImage.OnSetAlignH(1);
  IconImage.OnSetAlignV(1);
  OnSetTextGap(10);
}

XObject* SystemInfoItem::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown && key->KeyCode == ActivateKey ? this : nullptr;
}

XObject* SystemInfoItem::SetData(XObject* data) {
  ListItem::SetData(data);
  if (auto* courier = Ew::Cast<SystemInfoCourier>(data))
    OnSetText(EwConcatString(courier->Caption, courier->Value));
  return data;
}

XObject* SystemInfoItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<SystemInfoCourier>(data);
  if (!courier) courier = Ew::New<SystemInfoCourier>();
  ListItem::GetData(courier);
  // The separator stays with the caption, so joining both parts gives the text back. "Model: X1"
  // is found at 5: the caption is the first 7 characters, "Model: ", and the value the remaining 9
  // - 5 - 2 = 2, "X1".
  int32_t at = EwStringFind(Text, kSeparator, 0);
  if (at < 0) {
    courier->Caption = Text;
    courier->Value = nullptr;
  } else {
    courier->Caption = EwStringLeft(Text, at + 2);
    courier->Value = EwStringMiddle(Text, at + 2, EwGetStringLength(Text) - at - 2);
  }
  return courier;
}

// SystemInfoList

SystemInfoList::SystemInfoList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 440, 270));
  PageDownKey = Core::SkipForward;
  PageUpKey = Core::SkipBack;
  ItemXOffset = 20;
  MaxItemNum = 10;
  ItemClass = &SystemInfoItem::EwClass;
  SetUpIndicators(*this, UpIndicator, Core::MakeRect(340, -4, 360, 16), DownIndicator,
                  Core::MakeRect(340, 174, 360, 194));
  Record = Ew::New<DeviceInfoRecord>();
}

void SystemInfoList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

int32_t SystemInfoList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  if (!Record) return 0;
  Record->Initialize();
  Record->Refresh();
  // The getter reads the rows through the data source, which Initialize may
  // not have made yet.
  if (!DataSource) OnSetDataSource(Ew::New<ListDataSource>());
  // Set on each call, because OnSetRecord may have put another record in place since the last one.
  DataSource->Record = Record.get();
  return Record->OnGetCount();
}

XObject* ListDataSource::GetSystemInfoItemData(ListDataSource* source, int32_t row) {
  auto* record = Ew::Cast<SystemInfoRecord>(source->Record);
  // With no record or no rows the getter still returns a courier, blank except for its row number.
  if (record && record->OnGetCount() > 0) return record->GetRow(row);
  auto* courier = Ew::New<SystemInfoCourier>();
  courier->ItemIndex = row;
  return courier;
}

}  // namespace ListForm

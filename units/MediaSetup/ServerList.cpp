/*
 * Shows the known media servers as a table with a check box, name, hardware address and
 * wake-on-LAN column, and switches their registration. The list asks the media bridge for the
 * count, then its getter packs each server into a courier, from which the row fills its columns.
 * OK changes the registration in the bridge first and then copies the result back to the row. Rows
 * and list background draw the same column lines, so their x positions have to agree.
 */
#include "units/MediaSetup/ServerList.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/Media/MediaWrapper.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(ListForm::MediaServerCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::MediaServerListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::MediaServerList, ListForm::ListClass)

namespace ListForm {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

// The one value shown as "Support"; 0 and all others read "Unknown".
constexpr uint16_t kWakesOnLan = 1;
constexpr int32_t kNameInset = 4;

Media::MediaWrapper* ServerBridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

// Stands in for an address that is not known, both in a new courier and in a row that has no data
// yet.
XString NoAddress() { return EwNewStringAnsi("00-00-00-00-00-00"); }

void MakeSeparator(Views::Rectangle& separator, XRect bounds) {
  separator.OnSetBounds(bounds);
  separator.OnSetColor(MenuSystem::MenuColors::MenuBgColor);
}

// The small font: an address of six pairs and the longest translation of
// "Unknown" fit their columns in it.
void MakeCentredText(Views::Text& text, XRect bounds, XString string) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(Fonts::SmallFont));
  text.OnSetColor(Art::WhiteColor);
  text.OnSetAutoSize(false);
  text.OnSetAlignH(1);
  text.OnSetAlignV(1);
  text.OnSetString(string);
}

}  // namespace

// Starting from the zeros lets the getter overwrite the address only when the server has one.
MediaServerCourier::MediaServerCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {
  MacAddr = NoAddress();
}

// MediaServerListItem

MediaServerListItem::MediaServerListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  // The separators at x 30, 222 and 400 repeat the list's ColumnSeparators. Moving a column means
  // changing both, as well as the caption limits in Refresh().
  MakeSeparator(CheckSeparator, MakeRect(30, 0, 32, 25));
  Add(&CheckSeparator, 0);
  CheckImage.OnSetBounds(MakeRect(6, 4, 23, 21));
  CheckImage.OnSetAutoSize(true);
  CheckImage.OnSetBitmap(Art::Bitmap(Bitmaps::CheckBox));
  Add(&CheckImage, 0);
  MakeCentredText(AddressText, MakeRect(224, 0, 400, 25), NoAddress());
  Add(&AddressText, 0);
  MakeSeparator(NameSeparator, MakeRect(222, 0, 224, 25));
  Add(&NameSeparator, 0);
  MakeSeparator(AddressSeparator, MakeRect(400, 0, 402, 25));
  Add(&AddressSeparator, 0);
  MakeCentredText(WakeOnLanText, MakeRect(402, 0, 500, 25), Strings::Text(Strings::SID_UNKNOWN));
  Add(&WakeOnLanText, 0);

  OnSetBounds(MakeRect(0, 0, 500, 25));
  OnSetText(EwNewStringAnsi("Friendly Name A"));
  OnSetDisabled_BackgroundColor(MenuSystem::MenuColors::MenuBgColor);
  OnSetFocused_BackgroundColor(MenuSystem::MenuColors::HighlightBgColor);
  // The list's stripes show through the rows that are not focused.
  OnSetNonfocused_BackgroundColor(MenuSystem::MenuColors::Transparent);
  OnSetDefault_BackgroundColor(MenuSystem::MenuColors::Transparent);
  OnSetFocused_TextColor(Art::WhiteColor);
  OnSetDefault_TextColor(Art::WhiteColor);
  OnSetNonfocused_TextColor(Art::WhiteColor);
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetColor(MenuSystem::MenuColors::HighlightBgColor);
  OnSetTextAlignH(0);
  CaptionText.OnSetAlignV(2);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  OnSetIcon(nullptr);
}

// Setting the unchanged value again fetches the wake-on-LAN text anew, so that it follows a change
// of language.
void MediaServerListItem::EwReInit() {
  ListItem::EwReInit();
  OnSetIsSupportWoL(IsSupportWoL);
}

void MediaServerListItem::OnSetIsChecked(bool value) {
  IsChecked = value;
  CheckImage.OnSetBitmap(Art::Bitmap(value ? Bitmaps::CheckBoxCheck : Bitmaps::CheckBox));
}

void MediaServerListItem::OnSetIsSupportWoL(uint16_t value) {
  IsSupportWoL = value;
  WakeOnLanText.OnSetString(Strings::Text(value == kWakesOnLan ? Strings::SID_SUPPORT : Strings::SID_UNKNOWN));
}

// The base class takes the common fields first. Data that is not a MediaServerCourier leaves the
// address, wake-on-LAN and check columns as they were.
XObject* MediaServerListItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<MediaServerCourier>(data);
  if (!courier) return data;
  AddressText.OnSetString(courier->MacAddr);
  OnSetIsSupportWoL(courier->IsSupportWoL);
  OnSetIsChecked(courier->IsChecked);
  return data;
}

// Fills the courier passed in, or a new one if the argument is null or of another type. Callers
// must therefore use the returned object, not their argument.
XObject* MediaServerListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<MediaServerCourier>(data);
  if (!courier) courier = Ew::New<MediaServerCourier>();
  ListItem::GetData(courier);
  courier->IsChecked = IsChecked;
  courier->MacAddr = AddressText.String;
  courier->IsSupportWoL = IsSupportWoL;
  return courier;
}

// Runs after the base class so that these bounds have the last word. The name gets x from 32 + 4 =
// 36 to 222 - 4 = 218, while the vertical position stays as it was.
void MediaServerListItem::Refresh() {
  ListItem::Refresh();
  // The name stands between the check box's and the address's separators,
  // a few pixels clear of both.
  XRect caption = CaptionText.Bounds;
  CaptionText.OnSetBounds(MakeRect(32 + kNameInset, caption.Point1.Y, 222 - kNameInset, caption.Point2.Y));
}

// MediaServerList

MediaServerList::MediaServerList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 520, 220));
  // One stripe lies behind each row place, 25 px high at a pitch of 27. Stripe 3 covers y 81 to
  // 106, and the last one ends at 27 * 7 + 25 = 214, where the column separators end too.
  for (int32_t i = 0; i < RowCount; ++i) {
    Stripes[i].OnSetBounds(MakeRect(0, RowPitch * i, 500, RowPitch * i + 25));
    Stripes[i].OnSetColor(MenuSystem::MenuColors::StandardBgColor);
    Add(&Stripes[i], 0);
  }
  const XRect columns[3] = {MakeRect(30, 0, 32, 214), MakeRect(222, 0, 224, 214), MakeRect(400, 0, 402, 214)};
  for (int32_t i = 0; i < 3; ++i) {
    MakeSeparator(ColumnSeparators[i], columns[i]);
    Add(&ColumnSeparators[i], 0);
  }
  MaxItemNum = RowCount;
  // The gap between rows, 27 - 25 = 2 px, puts the 25 px rows exactly on the stripes. A new row
  // height has to be changed here, in the stripes and in the row class.
  ItemInterval = RowPitch - 25;
  WrapAround = false;
  ItemClass = &MediaServerListItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&MediaServerList::DoOnActivateOption>(this);
  OnSetTimeOutValue(0);
  // The indicators use the strip from x 500 to 520, to the right of the 500 px wide rows.
  SetUpIndicators(*this, PrevIndicatorView, MakeRect(500, 0, 520, 20), NextIndicatorView, MakeRect(500, 193, 520, 213));
  ListDataSource::RegisterGetter(&MediaServerList::EwClass, &MediaServerList::GetMediaServerItemData);
}

// Has the bridge get its server list before counting, so each call for the count also renews what
// the row getter reads.
int32_t MediaServerList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  Media::MediaWrapper* bridge = ServerBridge();
  bridge->GetMediaServerList();
  return bridge->GetMediaServerCount();
}

// Row numbers are the bridge's own server indexes, which is why ItemIndex can later be used to
// register that server.
XObject* MediaServerList::GetMediaServerItemData(ListDataSource*, int32_t row) {
  Media::MediaServer* server = ServerBridge()->GetMediaServer(row);
  if (!server) return nullptr;
  auto* courier = Ew::New<MediaServerCourier>();
  courier->ItemIndex = row;
  courier->Disabled = false;
  courier->IsChecked = server->Registered;
  // A server whose hardware address the library does not tell keeps the zeros.
  if (EwGetStringLength(server->MacAddress) > 0) courier->MacAddr = server->MacAddress;
  courier->Text = server->Name;
  courier->IsSupportWoL = server->Value;
  return courier;
}

// Works on the row that sent the signal, or on the focused row if the sender is none. Nothing
// changes if the bridge no longer has a server at that index.
void MediaServerList::DoOnActivateOption(XObject* sender) {
  auto* row = Ew::Cast<MediaServerListItem>(sender);
  if (!row) row = Ew::Cast<MediaServerListItem>(Focus.get());
  if (!row) return;
  Media::MediaWrapper* bridge = ServerBridge();
  Media::MediaServer* server = bridge->GetMediaServer(row->ItemIndex);
  if (!server) return;
  // The bridge's flag decides, not the row's look, so that a row shown out
  // of date can neither register a server twice nor drop another one.
  if (server->Registered)
    bridge->UnRegisterMediaServerUri(server->Uri);
  else
    bridge->RegisterMediaServer(row->ItemIndex);
  // The server is looked up again because registering can be refused and the entry may have gone;
  // in both cases the box ends up unchecked.
  Media::MediaServer* now = bridge->GetMediaServer(row->ItemIndex);
  row->OnSetIsChecked(now && now->Registered);
}

}  // namespace ListForm

/*
 * Lists the bridge's media as rows and hands the chosen one to the owning dialog.
 * GetMediumItemData fills a courier with type, id, text and availability, SetData copies that into
 * a row, and DoOnActivateOption passes the row's values to LaunchPlayer. Record mode reaches the
 * static getter only as a string: GetStringParam supplies it and the getter compares the source's
 * StringParam with it, so IsRecordMode has to be set before the list is initialised.
 */
#include "units/MediaBrowser/MediumDeviceList.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/ListForm/Indicators.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/EntryDialogs.h"
#include "units/MediaEntry/EntryTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(ListForm::MediumDeviceCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::MediumDeviceItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::MediumDeviceList, ListForm::ListClass)

namespace ListForm {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kMediumRowHighlight{23, 86, 140, 255};
constexpr XColor kMediumRowClear{0, 0, 0, 0};
// Matched against the Type of the bridge's media; any other value, such as the rows' initial 3,
// shows the plain name.
constexpr uint16_t kUsbType = 0, kSdType = 1, kServerType = 2;

Media::MediaWrapper* MediumBridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

// Both GetStringParam and the getter take the marker from here, so the two sides of the comparison
// cannot drift apart.
XString MediumRecordParam() { return EwNewStringAnsi("Record"); }

}  // namespace

// MediumDeviceItem

MediumDeviceItem::MediumDeviceItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 440, 30));
  OnSetDisabled_TextColor(Art::DisableTextColor);
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::WiFiScanButtonFocus));
  OnSetDefault_TextColor(Art::WhiteColor);
  // Only the focused row shows the highlight behind its caption.
  OnSetFocused_BackgroundColor(kMediumRowHighlight);
  OnSetNonfocused_BackgroundColor(kMediumRowClear);
  OnSetDefault_BackgroundColor(kMediumRowClear);
  OnSetDisabled_BackgroundColor(kMediumRowClear);
  BackgroundFrame.OnSetVisible(false);
  OnSetTextAlignH(0);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  OnSetIcon(nullptr);
}

XObject* MediumDeviceItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<MediumDeviceCourier>(data);
  if (!courier) return data;
  IsActive = courier->IsActive;
  MediumType = courier->MediumType;
  MediumId = courier->MediumId;
  // Set after the base call, so the row's disabled state follows IsActive.
  OnSetIsDisabled(!IsActive);
  return data;
}

XObject* MediumDeviceItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<MediumDeviceCourier>(data);
  // The caller's courier is filled when it has the right type; otherwise a new one is returned in
  // its place.
  if (!courier) courier = Ew::New<MediumDeviceCourier>();
  ListItem::GetData(courier);
  courier->MediumType = MediumType;
  courier->Disabled = IsDisabled;
  courier->MediumId = MediumId;
  courier->IsActive = IsActive;
  return courier;
}

void MediumDeviceItem::Refresh() {
  ListItem::Refresh();
  int32_t h = Core::RectHeight(Bounds);
  // Highlight and caption have fixed widths, so only the height follows the row. The caption ends
  // at 270, well inside the highlight's 330.
  BackgroundRect.OnSetBounds(MakeRect(0, 0, 330, h));
  CaptionText.OnSetBounds(MakeRect(10, 0, 270, h));
}

// MediumDeviceList

MediumDeviceList::MediumDeviceList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 460, 130));
  // Four rows of 30 with three gaps of 2 take 126 of the list's height of 130.
  MaxItemNum = RowCount;
  ItemInterval = 2;
  WrapAround = false;
  ItemClass = &MediumDeviceItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&MediumDeviceList::DoOnActivateOption>(this);
  OnSetTimeOutValue(0);
  SetUpIndicators(*this, PrevIndicatorView, MakeRect(440, 0, 460, 20), NextIndicatorView, MakeRect(440, 105, 460, 125));
  ListDataSource::RegisterGetter(&MediumDeviceList::EwClass, &MediumDeviceList::GetMediumItemData);
}

int32_t MediumDeviceList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  // Each count asks the bridge for its medium list again first, so initialising the list also
  // renews the request.
  MediumBridge()->RequestMediumList();
  return MediumBridge()->GetMediumCount();
}

XString MediumDeviceList::GetStringParam() { return IsRecordMode ? MediumRecordParam() : nullptr; }

// A USB disk named "DISK" becomes "USB:DISK". A memory card gets a fixed text and its name is not
// used.
XString MediumDeviceList::MediumText(uint16_t type, XString name) {
  switch (type) {
    case kSdType: return Strings::Text(MediaEntry::SdMemoryCard);
    case kUsbType: return EwConcatString(EwNewStringAnsi("USB:"), name);
    case kServerType: return EwConcatString(EwNewStringAnsi("LAN-S:"), name);
    default: return name;
  }
}

XObject* MediumDeviceList::GetMediumItemData(ListDataSource* source, int32_t row) {
  auto* courier = Ew::New<MediumDeviceCourier>();
  courier->ItemIndex = row;
  Media::MediaWrapper* bridge = MediumBridge();
  // With no media at all, the row gets a courier that holds only its index and the defaults; a
  // missing medium among existing ones gives null instead.
  if (bridge->GetMediumCount() <= 0) return courier;
  Media::MediumDevice* medium = bridge->GetMedium(row);
  if (!medium) return nullptr;
  courier->MediumType = medium->Type;
  courier->IsActive = medium->Available;
  courier->Disabled = !medium->Available;
  courier->Text = MediumText(medium->Type, medium->Name);
  // Recordings play from USB disks only.
  if (source && EwCompString(source->StringParam, MediumRecordParam()) == 0 && medium->Type != kUsbType) {
    // Overrides the availability read above: even a reachable server or card is greyed in record
    // mode. Its id and text are still filled in.
    courier->IsActive = false;
    courier->Disabled = true;
  }
  courier->MediumId = medium->Id;
  return courier;
}

void MediumDeviceList::DoOnActivateOption(XObject* sender) {
  auto* row = Ew::Cast<MediumDeviceItem>(sender);
  // Without a row as sender, the focused row is taken; with no row or no owning dialog, nothing is
  // launched.
  if (!row) row = Ew::Cast<MediumDeviceItem>(Focus.get());
  auto* owner = Ew::Cast<MediaPlayer::MediaPlayerDialogTemplate>(ParentGroup.get());
  if (!row || !owner) return;
  // The owner, not the row, decides about a medium that cannot be opened.
  owner->LaunchPlayer(row->ItemIndex, row->MediumId, row->MediumType, row->IsActive, row->Text);
}

}  // namespace ListForm

/*
 * Shows the library's media controllers as rows with a check box, name and address, and keeps the
 * user's ticks apart from the rows. GetItemsNum reads the controllers and builds a new selection,
 * InitializeItems hands it to the data source, and the getter combines both into one courier per
 * row. Ticks are kept by MAC address rather than by row, so they outlive the reuse of a row for
 * another controller. Nothing here registers a controller; the owner asks IsListed and IsChecked
 * and does that itself.
 */
#include "units/RendererSetup/ControllerList.h"

#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/Media/MediaWrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(ListForm::MediaControllerCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::MediaControllerListItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::MediaControllerSelection, XObject)
EW_DEFINE_CLASS(ListForm::MediaControllerList, ListForm::ListClass)

namespace ListForm {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

// Stands in the address column until a courier brings a real address.
XString NoAddress() { return EwNewStringAnsi("00-00-00-00-00-00"); }

Media::MediaWrapper* ControllerBridge() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

}  // namespace

MediaControllerCourier::MediaControllerCourier(XObject* link, XHandle argument)
    : ListCourier(link, argument), MacAddr(NoAddress()) {}

// MediaControllerListItem

MediaControllerListItem::MediaControllerListItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 440, 30));
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::WiFiScanButtonFocus));
  OnSetDefault_TextColor(Art::WhiteColor);
  OnSetTextAlignH(0);
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, 280, 30));
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetBounds(MakeRect(0, 0, 330, 30));
  CaptionText.OnSetBounds(MakeRect(10, 0, 270, 30));
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  OnSetIcon(nullptr);
  CheckBoxImage.OnSetBitmap(Art::Bitmap(Bitmaps::CheckBox));
  CheckBoxImage.OnSetBounds(MakeRect(11, 6, 28, 23));
  CheckBoxImage.OnSetAutoSize(true);
  Add(&CheckBoxImage, 0);
  AddressText.OnSetBounds(MakeRect(260, 0, 520, 30));
  AddressText.OnSetFont(Art::Font(Fonts::MediumFont));
  AddressText.OnSetColor(Art::WhiteColor);
  AddressText.OnSetAlignV(1);
  AddressText.OnSetAutoSize(false);
  Add(&AddressText, 0);
  // Goes through the setter so that the field and the visible text start out the same.
  OnSetMacAddr(NoAddress());
}

// Changes only this row's flag and picture. The list's selection is separate, and
// DoOnActivateOption updates both.
void MediaControllerListItem::OnSetIsChecked(bool value) {
  IsChecked = value;
  CheckBoxImage.OnSetBitmap(Art::Bitmap(value ? Bitmaps::CheckBoxCheck : Bitmaps::CheckBox));
}

void MediaControllerListItem::OnSetMacAddr(XString value) {
  MacAddr = value;
  AddressText.OnSetString(value);
}

XObject* MediaControllerListItem::SetData(XObject* data) {
  // The base takes the common data first. Data of another kind leaves the address and tick
  // untouched.
  ListItem::SetData(data);
  auto* courier = Ew::Cast<MediaControllerCourier>(data);
  if (!courier) return data;
  OnSetMacAddr(courier->MacAddr);
  OnSetIsChecked(courier->IsChecked);
  return data;
}

XObject* MediaControllerListItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<MediaControllerCourier>(data);
  // Data that is null or of another kind is replaced by a new courier, so callers must use the
  // returned object and not the one they passed in.
  if (!courier) courier = Ew::New<MediaControllerCourier>();
  ListItem::GetData(courier);
  courier->IsChecked = IsChecked;
  courier->MacAddr = MacAddr;
  return courier;
}

void MediaControllerListItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect box = CheckBoxImage.Bounds;
  // Centres the box in the row: with a height of 30 and a box of 17 the top is (30 - 17) / 2 = 6,
  // so it spans 6 to 23.
  int32_t top = (h - Core::RectHeight(box)) / 2;
  CheckBoxImage.OnSetBounds(MakeRect(box.Point1.X, top, box.Point2.X, top + Core::RectHeight(box)));
  // The name stops 6 pixels before the address column and the address starts 6 pixels after the
  // name, which is exactly AddressLeft. The dialog places its headings by the same constants, and
  // these bounds replace the constructor's.
  CaptionText.OnSetBounds(MakeRect(MediaControllerList::NameLeft, 0, MediaControllerList::AddressLeft - 6, h));
  AddressText.OnSetBounds(MakeRect(CaptionText.Bounds.Point2.X + 6, 0, w, h));
  FollowCaption(AddressText, CaptionText);
}

// MediaControllerSelection

namespace {

// Compares the text of the addresses, not the string objects, in a linear search.
bool HasMac(const std::vector<Ew::String>& macs, XString mac) {
  return std::any_of(macs.begin(), macs.end(), [mac](const Ew::String& kept) { return EwCompString(kept, mac) == 0; });
}

}  // namespace

bool MediaControllerSelection::Contains(XString mac) const { return HasMac(Macs, mac); }

bool MediaControllerSelection::Listed(XString mac) const { return HasMac(ListedMacs, mac); }

// Setting an address that is already kept, or clearing one that is not, changes nothing, so
// repeated calls cannot enter it twice.
void MediaControllerSelection::Set(XString mac, bool checked) {
  bool kept = Contains(mac);
  if (checked && !kept) Macs.emplace_back(mac);
  if (!checked && kept)
    std::erase_if(Macs, [mac](const Ew::String& entry) { return EwCompString(entry, mac) == 0; });
}

// MediaControllerList

MediaControllerList::MediaControllerList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 460, 240));
  MaxItemNum = RowCount;
  WrapAround = false;
  ItemClass = &MediaControllerListItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&MediaControllerList::DoOnActivateOption>(this);
  OnSetTimeOutValue(0);
  SetUpIndicators(*this, PrevIndicatorView, MakeRect(440, 0, 460, 20), NextIndicatorView, MakeRect(440, 193, 460, 213));
  // An empty selection exists from the start, before the first read.
  Selection = Ew::New<MediaControllerSelection>();
  // The getter is registered for the class and is not tied to one list, which is why it gets the
  // selection through the data source's Record.
  ListDataSource::RegisterGetter(&MediaControllerList::EwClass, &MediaControllerList::GetMediaControllerItemData);
}

int32_t MediaControllerList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  Media::MediaWrapper* bridge = ControllerBridge();
  // The request comes before the count, so that both the count and the loop below use the
  // refreshed list.
  bridge->RequestMediaControllorList();
  int32_t count = bridge->GetMediaControllorCount();
  EwTrace("%s%i", EwNewStringAnsi("Get Media Controllor Count "), count);
  // Read anew: what the user ticked and did not apply is forgotten.
  auto* selection = Ew::New<MediaControllerSelection>();
  for (int32_t i = 0; i < count; ++i) {
    Media::MediaControllor* controller = bridge->GetMediaControllor(i);
    // Every controller read is noted as listed, ticked or not. Approved ones also start ticked, so
    // Done without changes keeps them registered.
    selection->ListedMacs.emplace_back(controller->MacAddress);
    if (controller->Approved) selection->Set(controller->MacAddress, true);
  }
  Selection = selection;
  return count;
}

void MediaControllerList::InitializeItems() {
  if (DataSource) DataSource->Record = Selection.get();
}

void MediaControllerList::Refresh() {
  ListClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  for (auto [view, origin] : {std::pair{&PrevIndicatorView, XPoint{w - 20, -4}},
                              std::pair{&NextIndicatorView, XPoint{w - 20, h - 16}}}) {
    // RectMove shifts by a distance, so the present position is subtracted and repeated refreshes
    // do not drift. At 460 by 240 the next indicator belongs at (440, 224); from (440, 193) it
    // moves by (0, 31).
    XRect at = view->Bounds;
    view->OnSetBounds(Core::RectMove(at, XPoint{origin.X - at.Point1.X, origin.Y - at.Point1.Y}));
  }
}

int32_t MediaControllerList::GetCheckedNumber() const { return Selection ? Selection->Count() : 0; }

// Without a selection nothing counts as ticked or listed, and the count is 0.
bool MediaControllerList::IsChecked(XString mac) const { return Selection && Selection->Contains(mac); }

bool MediaControllerList::IsListed(XString mac) const { return Selection && Selection->Listed(mac); }

void MediaControllerList::DoOnActivateOption(XObject* sender) {
  auto* row = Ew::Cast<MediaControllerListItem>(sender);
  if (!row || !Selection) return;
  // Unticking is handled before the limit is checked, so it still works when the limit is reached.
  if (row->IsChecked) {
    row->OnSetIsChecked(false);
    Selection->Set(row->MacAddr, false);
    return;
  }
  // The count is taken before the new tick is added, so MostChecked itself is the highest total
  // reached here. A refused tick leaves both the row and the selection as they were.
  if (GetCheckedNumber() >= MostChecked) {
    EwTrace("%s", EwNewStringAnsi("Can not register, Max is 8"));
    return;
  }
  // The row shows the tick now; the selection brings it back when the row is filled again and is
  // what the owner reads.
  row->OnSetIsChecked(true);
  Selection->Set(row->MacAddr, true);
}

XObject* MediaControllerList::GetMediaControllerItemData(ListDataSource* source, int32_t row) {
  Media::MediaWrapper* bridge = ControllerBridge();
  // Rows run from 0 to the count less one. A row outside that range, or one whose controller is
  // unavailable, yields null instead of a courier.
  if (row < 0 || row >= bridge->GetMediaControllorCount()) return nullptr;
  Media::MediaControllor* controller = bridge->GetMediaControllor(row);
  if (!controller || !controller->Available) return nullptr;
  auto* courier = Ew::New<MediaControllerCourier>();
  courier->ItemIndex = row;
  courier->Disabled = false;
  courier->MacAddr = controller->MacAddress;
  courier->Text = controller->Name;
  auto* selection = Ew::Cast<MediaControllerSelection>(source ? source->Record.get() : nullptr);
  // The selection comes before Approved, so a tick that is not yet applied survives scrolling.
  // Approved decides only when the source carries no selection.
  courier->IsChecked = selection ? selection->Contains(controller->MacAddress) : controller->Approved;
  return courier;
}

}  // namespace ListForm

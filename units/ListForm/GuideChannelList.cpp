// The full guide's channel column: one row per channel of the guide channel
// table, acting once the focus has rested on a row for half a second.
#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/GuideLists.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/ChannelList.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"

// Shows the guide channel table as rows and turns a rest of the focus into a tune or a change of
// the guide's channel. Initialize loads the table held by the device interface, and the row count,
// the opening row and the couriers are all read from it; a row item unpacks its courier in
// SetData. DoFocus starts the dwell timer, whose trigger runs TuneToChannel. That sets Busy, which
// makes HandleEvent hold back the navigation keys. This class clears Busy only when SetChannel
// returns nonzero; otherwise the holder of the list has to clear it.
EW_DEFINE_CLASS(ListForm::EPGChannelCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::EPGChannelItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::EPGChannelList, ListForm::ListClass)

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr XColor kChannelDefaultColor{40, 188, 249, 255};
constexpr XColor kChannelNumberColor{255, 255, 255, 255};
constexpr int32_t kLogoFrame = 2;

SkinBin::ChannelListData* GuideTable() { return MainApp::DeviceInterface()->ChannelList; }

// A missing table or a negative count gives 0 and an oversized one gives Capacity, so a row below
// this count stays inside ChannelArray.
int32_t GuideTableCount() {
  SkinBin::ChannelListData* table = GuideTable();
  return table ? std::clamp(table->NumChannels, 0, SkinBin::ChannelListData::Capacity) : 0;
}

// Gives null for a row out of range and also for an empty slot within it, so callers check the
// result even for a valid row.
SkinBin::ChannelData* GuideTableEntry(int32_t row) {
  SkinBin::ChannelListData* table = GuideTable();
  return table && row >= 0 && row < GuideTableCount() ? table->ChannelArray[row].get() : nullptr;
}

}  // namespace

// EPGChannelItem

EPGChannelItem::EPGChannelItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 336, 34));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::EPGChannelListButtonFocus));
  Resources::Font* listFont = SkinBin::Art::Font(Fonts::EPGListFont);
  OnSetDefault_TextFont(listFont);
  OnSetFocused_TextFont(listFont);
  OnSetNonfocused_TextFont(SkinBin::Art::Font(Fonts::MediumFont));
  OnSetDefault_TextColor(kChannelDefaultColor);
  OnSetIsDefault(true);
  OnSetTextAlignH(0);
  OnSetTextGap(12);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  ChannelNumberText.OnSetFont(listFont);
  ChannelNumberText.OnSetColor(kChannelNumberColor);
  ChannelNumberText.OnSetAlignH(0);
  ChannelNumberText.OnSetAlignV(1);
  ChannelNumberText.OnSetEllipsis(true);
  ChannelNumberText.OnSetString(EwNewStringAnsi("222-222"));
  FocusArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListRightArrow));
  FocusArrow.OnSetBounds(MakeRect(316, 0, 326, 25));
  FocusArrow.OnSetAutoSize(true);
  FocusArrow.OnSetAlignV(1);
  FocusArrow.OnSetVisible(false);
  LogoImage.OnSetAlignH(1);
  LogoImage.OnSetAlignV(1);
  Add(&ChannelNumberText, 0);
  Add(&FocusArrow, 0);
  Add(&LogoImage, 0);
}

// Data of another type passes through the base only and leaves the number and logo as they were.
// The number string is built from the three fields, so they are set first.
XObject* EPGChannelItem::SetData(XObject* data) {
  ListItem::SetData(data);
  if (auto* courier = Ew::Cast<EPGChannelCourier>(data)) {
    Major = courier->Major;
    Minor = courier->Minor;
    IsDigital = courier->IsDigital != 0;
    ChannelNumberText.OnSetString(SkinBin::Wrapper::GetChannelNumberStr(IsDigital, Major, Minor));
    OnSetLogoIndex(courier->LogoIndex);
  }
  return data;
}

// Without a courier of the right type a new one is made, so the caller must use the returned
// object and not the one passed in.
XObject* EPGChannelItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<EPGChannelCourier>(data);
  if (!courier) courier = Ew::New<EPGChannelCourier>();
  ListItem::GetData(courier);
  courier->Major = Major;
  courier->Minor = Minor;
  courier->IsDigital = IsDigital ? 1 : 0;
  courier->LogoIndex = LogoIndex;
  return courier;
}

// The index counts from 1, and anything lower means no logo: 5 fetches logo 4, while 0 clears the
// image.
void EPGChannelItem::OnSetLogoIndex(int32_t index) {
  LogoIndex = index;
  if (index < 1) {
    LogoImage.OnSetBitmap(nullptr);
    return;
  }
  LogoImage.OnSetBitmap(MainApp::DeviceInterface()->GetBigChannelLogo(index - 1));
  LogoImage.OnSetFrameNumber(kLogoFrame);
}

void EPGChannelItem::Refresh() {
  ListItem::Refresh();
  int32_t h = Core::RectHeight(Bounds);
  // The order matters, as each part is placed from its neighbour: the logo ends at 52, so the
  // number runs from 57 to 134, and the caption from 144 to 6 before the arrow's left edge, 310
  // for an arrow at 316.
  LogoImage.OnSetBounds(MakeRect(16, 3, 16 + 36, 3 + 27));
  ChannelNumberText.OnSetBounds(MakeRect(LogoImage.Bounds.Point2.X + 5, 0, 134, h));
  XRect arrow = FocusArrow.Bounds;
  FocusArrow.OnSetBounds(MakeRect(arrow.Point1.X, 0, arrow.Point2.X, h));
  CaptionText.OnSetBounds(MakeRect(144, 0, FocusArrow.Bounds.Point1.X - 6, h));
  FollowCaption(ChannelNumberText, CaptionText);
}

void EPGChannelItem::HandleFocus(bool focused) {
  ListItem::HandleFocus(focused);
  FocusArrow.OnSetVisible(focused);
}

// EPGChannelList

EPGChannelList::EPGChannelList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 336, 224));
  // Six rows of 34 take 204 of the 224 in height, which leaves the bottom 20 for the scroll arrows
  // that Refresh puts at h - 14.
  MaxItemNum = 6;
  ItemClass = &EPGChannelItem::EwClass;
  WrapAround = true;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  OnFocusOption = Ew::MakeSlot<&EPGChannelList::DoFocus>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollUp, DownIndicator,
                  MakeRect(0, 0, 16, 10), Bitmaps::EPG_ListScrollDown);
  UpIndicator.OnSetVisible(true);
  DownIndicator.OnSetVisible(true);
  DwellTimer.OnSetBegin(DwellTime);
  // A period of 0 means one trigger for each activation, so resting on a row acts once.
  DwellTimer.OnSetPeriod(0);
  DwellTimer.OnSetOnTrigger(Ew::MakeSlot<&EPGChannelList::TuneToChannel>(this));
}

void EPGChannelList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // OK on a row does what the owner gave as the exit.
  OnActivateOption = OnExit;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device->ChannelList) device->ChannelList = Ew::New<SkinBin::ChannelListData>();
  // The table must be loaded before the base initialisation, because GetItemsNum and
  // GetFocusItemIndex answer from it.
  device->ChannelList->LoadGuideChannelTable(true);
  ListClass::Initialize(parameter);
}

int32_t EPGChannelList::GetItemsNum(Primitives::KeyRoutingParameter*) { return GuideTableCount(); }

// Compares the table's own minor number, not the displayed one. The first match wins; no current
// channel or no match opens on row 0.
int32_t EPGChannelList::GetFocusItemIndex() {
  Structures::VirtualChannel* current = MainApp::DeviceInterface()->GetCurrentChannel();
  if (!current) return 0;
  for (int32_t row = 0; row < GuideTableCount(); ++row)
    if (SkinBin::ChannelData* entry = GuideTableEntry(row);
        entry && entry->Major == current->Major && entry->Minor == current->Minor)
      return row;
  return 0;
}

XObject* EPGChannelList::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // While Busy, a press of a navigation key is consumed, so the cursor cannot leave the row being
  // acted on. Releases and other keys still reach the base.
  if (Busy && key && key->IsDown &&
      (key->KeyCode == DecreaseKey || key->KeyCode == IncreaseKey || key->KeyCode == PageUpKey ||
       key->KeyCode == PageDownKey)) {
    EwSignal(FocusMove, this);
    return this;
  }
  return ListClass::HandleEvent(event);
}

void EPGChannelList::Refresh() {
  ListClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  UpIndicator.OnSetBounds(Core::RectAt(UpIndicator.Bounds, XPoint{w - 40, h - 14}));
  DownIndicator.OnSetBounds(Core::RectAt(DownIndicator.Bounds, XPoint{w - 20, h - 14}));
}

void EPGChannelList::DoFocus(XObject*) { DwellTimer.Activate(); }

void EPGChannelList::TuneToChannel(XObject*) {
  auto* item = Ew::Cast<EPGChannelItem>(Focus.get());
  if (!item) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // When tuning is locked or the tuning mode is off, control falls through to the part below,
  // which changes only the guide's channel.
  if (!TuneLocked && device->OnGetEPGTuningMode()) {
    SkinBin::ChannelData* entry = GuideTableEntry(item->ItemIndex);
    if (!entry) return;
    Structures::VirtualChannel* current = device->GetCurrentChannel();
    if (current && current->Major == entry->Major && current->Minor == entry->Minor) return;
    // Busy before the tune: a tune that fails reports it while it runs, and
    // that report is what ends the waiting.
    Busy = true;
    GuideWaitingCircle(this, 1, 1);
    if (device->SetChannel(entry->Major, entry->Minor, true, false) != 0) {
      Busy = false;
      GuideWaitingCircle(this, 0, 0);
    }
    // After a successful call Busy and the waiting circle stay on, since the tune may still be
    // running.
    return;
  }
  Structures::VirtualChannel* guide = GuideChannel;
  if (!guide || (item->Major == guide->Major && item->Minor == guide->Minor)) return;
  guide->Major = item->Major;
  guide->Minor = item->Minor;
  GuideWaitingCircle(this, 1, 1);
  // Set before the signal, so that a handler which clears Busy at once is not overruled
  // afterwards.
  Busy = true;
  EwSignal(OnFocusChanged, this);
}

// The row data of the channel column.
XObject* ListDataSource::GetEPGChannelItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<EPGChannelCourier>();
  courier->ItemIndex = row;
  if (GuideTableCount() == 0) {
    courier->Major = 2;
    courier->Minor = 0;
    courier->IsDigital = 1;
    courier->Text = EwNewStringAnsi("");
    return courier;
  }
  SkinBin::ChannelData* entry = GuideTableEntry(row);
  if (!entry) return courier;
  courier->Major = entry->Major;
  // A displayed minor of 0 or more replaces the real one on the row: with DisplayMinor 1 and Minor
  // 3 the row shows 1, while the logo is looked up with 3. A negative one shows Minor itself.
  courier->Minor = entry->DisplayMinor >= 0 ? entry->DisplayMinor : entry->Minor;
  courier->IsDigital = entry->Digital ? 1 : 0;
  courier->Text = entry->Name;
  // The middleware knows the channel by its own minor number, not the one shown.
  courier->LogoIndex = MainApp::DeviceInterface()->GetChannelLogoIndex(entry->Major, entry->Minor);
  return courier;
}

}  // namespace ListForm

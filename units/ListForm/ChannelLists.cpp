/*
 * Fills two scrolling channel lists from one channel table held by the device wrapper, and tunes
 * to the focused row of the first. A list loads the table and takes its entry count; the
 * ListDataSource functions then turn one entry per row into a courier, which a row item unpacks in
 * SetData and hands back in GetData. Both lists read and load the same table, so the rows reflect
 * whichever load ran last. The table has to be loaded before rows are requested, otherwise the
 * data functions answer with a sample row.
 */
#include "units/ListForm/ChannelLists.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/ListForm/Texts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(ListForm::ChannelCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ChannelItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::MasterChannelList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::ManualChannelCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ManualChannelItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ManualChannelList, ListForm::ListClass)

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr XColor kMenuBackground{9, 10, 11, 255};
constexpr XColor kDialogInfoText{122, 145, 189, 255};
constexpr XColor kWhite{255, 255, 255, 255};
// The signal bitmap is used as images 0 to 5, the same range SignalBars returns; change the two
// together.
constexpr int32_t kSignalImages = 6;

// The cast is unchecked, so the class handed to the loader and the type cast to must agree.
Resources::Bitmap* ChannelListsBitmapOf(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&record, &Resources::Bitmap::EwClass));
}

Resources::Font* ChannelListsFontOf(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Font*>(EwLoadResource(&record, &Resources::Font::EwClass));
}

SkinBin::Wrapper* ChannelListsDevice() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

// The device's channel table, made on first use.
SkinBin::ChannelListData* ChannelTable() {
  // Creates the table but does not load it, so a caller that needs entries must call one of its
  // load methods first. TableEntry and HasChannels read the wrapper's pointer directly and
  // therefore have to cope with null.
  SkinBin::Wrapper* device = ChannelListsDevice();
  if (!device->ChannelList) device->ChannelList = Ew::New<SkinBin::ChannelListData>();
  return device->ChannelList;
}

// Entry `row` of the table, null when the table or the entry is missing.
SkinBin::ChannelData* TableEntry(int32_t row) {
  SkinBin::ChannelListData* table = ChannelListsDevice()->ChannelList;
  // The reported count is capped at Capacity because ChannelArray is indexed directly; a larger
  // count would otherwise read past its end. A row equal to the count is already out of range.
  if (!table || row < 0 || row >= std::min(table->GetNumChannels(), SkinBin::ChannelListData::Capacity)) return nullptr;
  return table->ChannelArray[row];
}

// Separates a table with nothing in it from a single missing row: the data functions return a
// sample row in the first case and a courier holding only its index in the second.
bool HasChannels() {
  SkinBin::ChannelListData* table = ChannelListsDevice()->ChannelList;
  return table && table->GetNumChannels() > 0;
}

// A negative DisplayMinor means there is none and Minor is shown instead. Zero counts as a real
// value: DisplayMinor 0 with Minor 3 shows 0, while -1 with Minor 3 shows 3.
int32_t ShownMinor(const SkinBin::ChannelData* entry) {
  return entry->DisplayMinor >= 0 ? entry->DisplayMinor : entry->Minor;
}

bool SameLook(XColor a, XColor b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha; }

// The look of a column text follows the row caption's.
void FollowCaption(Views::Text& text, const Views::Text& caption) {
  // Called from Refresh, so the setters run only when font or colour really differ, and an
  // unchanged row is not touched again.
  if (text.Font.get() != caption.Font.get()) text.OnSetFont(caption.Font);
  if (!SameLook(text.Color, caption.Color)) text.OnSetColor(caption.Color);
}

void SetUpText(Views::Text& text, XRect bounds, const char* initial, uint16_t alignH, XColor color) {
  text.OnSetBounds(bounds);
  text.OnSetFont(ChannelListsFontOf(Fonts::MediumFont));
  text.OnSetString(EwNewStringAnsi(initial));
  text.OnSetAlignH(alignH);
  text.OnSetAlignV(1);
  text.OnSetColor(color);
}

XString DecimalOf(int32_t value) { return EwNewStringInt(value, 0); }

}  // namespace

// Maps a strength to an image number from 0 to 5. Integer division makes steps of 20, and the
// added 1 gives even the weakest non-zero signal one bar: 1 to 19 give 1, 70 gives 350 / 100 + 1 =
// 4, and 80 upwards gives 5. Returning early from 100 on caps the result and also keeps 5 *
// strength from wrapping for huge values.
int32_t SignalBars(uint32_t strength) {
  if (strength >= 100) return 5;
  if (strength == 0) return 0;
  return static_cast<int32_t>(5 * strength / 100 + 1);
}

// ChannelItem

ChannelItem::ChannelItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 320, 22));
  // The focus look is a nine-part bitmap: the button draws it with its frame.
  OnSetFocused_Bitmap(ChannelListsBitmapOf(Bitmaps::ChannelListButtonFocus));
  // The list font's focused size is taller than the 22-pixel row.
  OnSetFocused_TextFont(TextFont);
  BackgroundRect.OnSetVisible(false);
  CaptionText.OnSetAlignH(1);
  CaptionText.OnSetEllipsis(true);
  IconImage.OnSetVisible(false);
  // The dividers are added before the column views. They take the menu background's colour and
  // start out hidden.
  for (Views::Rectangle& divider : Dividers) {
    divider.OnSetVisible(false);
    divider.OnSetColor(kMenuBackground);
    Add(&divider, 0);
  }
  DigitalImage.OnSetBitmap(ChannelListsBitmapOf(Bitmaps::DTV));
  DigitalImage.OnSetAlignH(1);
  DigitalImage.OnSetAlignV(1);
  DigitalImage.OnSetAutoSize(true);
  // These bounds, like those of the two texts below, only hold until the first Refresh, which lays
  // the columns out anew.
  DigitalImage.OnSetBounds(MakeRect(188, 4, 213, 16));
  SetUpText(PhysicalText, MakeRect(60, 0, 181, 28), "2", 1, kWhite);
  PhysicalText.OnSetEllipsis(true);
  PhysicalText.OnSetAutoSize(true);
  SetUpText(SkipText, MakeRect(100, 0, 129, 22), "", 1, kDialogInfoText);
  SkipText.OnSetString(EwGetVariantOfString(&Skip));
  SkipText.OnSetAutoSize(true);
  SkipText.OnSetVisible(false);
  Add(&DigitalImage, 0);
  Add(&PhysicalText, 0);
  Add(&SkipText, 0);
}

XObject* ChannelItem::SetData(XObject* data) {
  // The base runs first, so the caption ends up as the channel number set below, whatever the base
  // took from the courier. A courier of another class still reaches the base, but leaves this
  // row's own fields as they were.
  ListItem::SetData(data);
  auto* courier = Ew::Cast<ChannelCourier>(data);
  if (!courier) return data;
  Major = courier->Major;
  Minor = courier->Minor;
  OnSetText(SkinBin::Wrapper::GetChannelNumberStr(courier->IsDigital != 0, Major, Minor));
  OnSetIsSkip(courier->IsSkip != 0);
  OnSetIsDigital(courier->IsDigital != 0);
  OnSetPhysicalChNum(courier->PhysicalChNum);
  return data;
}

XObject* ChannelItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ChannelCourier>(data);
  // A courier of the right class is filled in place; anything else, null included, is replaced by
  // a new one. Callers must therefore use the returned object and not the one they passed in.
  if (!courier) courier = Ew::New<ChannelCourier>();
  ListItem::GetData(courier);
  courier->Major = Major;
  courier->Minor = Minor;
  courier->IsSkip = IsSkip ? 1 : 0;
  courier->IsDigital = IsDigital ? 1 : 0;
  courier->PhysicalChNum = PhysicalChNum;
  return courier;
}

void ChannelItem::OnSetIsSkip(bool value) {
  IsSkip = value;
  SkipText.OnSetVisible(value);
}

void ChannelItem::OnSetIsDigital(bool value) {
  IsDigital = value;
  DigitalImage.OnSetBitmap(ChannelListsBitmapOf(value ? Bitmaps::DTV : Bitmaps::ATV));
}

void ChannelItem::OnSetPhysicalChNum(int32_t value) {
  PhysicalChNum = value;
  PhysicalText.OnSetString(DecimalOf(value));
}

void ChannelItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // Left edges of the two-pixel dividers; each column starts two pixels after one. A 320-pixel row
  // gives columns 0-79, 81-159, 161-239 and 241-320.
  const int32_t edges[3] = {79, 159, 239};
  for (int i = 0; i < 3; ++i) Dividers[i].OnSetBounds(MakeRect(edges[i], 0, edges[i] + 2, h));
  CaptionText.OnSetBounds(MakeRect(0, 0, 79, h));
  SkipText.OnSetBounds(MakeRect(81, 0, 159, h));
  DigitalImage.OnSetBounds(MakeRect(161, 0, 239, h));
  // The maximum keeps the right edge from falling left of 241 when the row is narrower than that,
  // leaving an empty column instead of an inverted rectangle.
  PhysicalText.OnSetBounds(MakeRect(241, 0, std::max(241, w), h));
  FollowCaption(SkipText, CaptionText);
  FollowCaption(PhysicalText, CaptionText);
}

// MasterChannelList

MasterChannelList::MasterChannelList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 360, 176));
  // Eight rows of 22 pixels fill the height of 176, and the offset of 20 plus the row width of 320
  // ends at 340, where the indicators begin. Change these numbers together.
  MaxItemNum = 8;
  ItemXOffset = 20;
  ItemClass = &ChannelItem::EwClass;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  OnFocusOption = Ew::MakeSlot<&MasterChannelList::DoFocus>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(340, -4, 360, 16), DownIndicator, MakeRect(340, 174, 360, 194));
  DwellTimer.OnSetBegin(DwellMs);
  // A period of 0 makes the timer fire once per activation, so resting on a row tunes once and
  // does not repeat.
  DwellTimer.OnSetPeriod(0);
  DwellTimer.OnSetOnTrigger(Ew::MakeSlot<&MasterChannelList::TuneToChannel>(this));
}

void MasterChannelList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Before the rows are made, so that each carries it.
  OnActivateOption = OnExit;
  ListClass::Initialize(parameter);
}

void MasterChannelList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

int32_t MasterChannelList::GetItemsNum(Primitives::KeyRoutingParameter*) {
  SkinBin::Wrapper* device = ChannelListsDevice();
  SkinBin::ChannelListData* table = ChannelTable();
  // The table is reloaded on every count request, so the count returned belongs to the entries the
  // rows will read. The load flag is true only for tuning mode 2 combined with an AntCableIn of 0.
  table->LoadMasterChannelTable(device->OnGetChannelTuningMode() == 2 && device->OnGetAntCableIn() == 0);
  return table->GetNumChannels();
}

// Each focus change starts the dwell anew, so stepping quickly through the rows tunes only to the
// one where the focus comes to rest.
void MasterChannelList::DoFocus(XObject*) { DwellTimer.Activate(); }

void MasterChannelList::TuneToChannel(XObject*) {
  DwellTimer.OnSetEnabled(false);
  auto* item = Ew::Cast<ChannelItem>(Focus.get());
  if (!item) return;
  // Goes back to the table by row index instead of using the item's numbers, because the item's
  // Minor may be the display minor, which is not necessarily the one to tune to.
  SkinBin::ChannelData* entry = TableEntry(item->ItemIndex);
  if (!entry) return;
  SkinBin::Wrapper* device = ChannelListsDevice();
  Structures::VirtualChannel* current = device->GetCurrentChannel();
  // Resting on the channel already being watched must not tune again. With no current channel the
  // request always goes through.
  if (current && current->Major == entry->Major && current->Minor == entry->Minor) return;
  device->SetChannel(entry->Major, entry->Minor, true, false);
}

XObject* ListDataSource::GetMasterChannelItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ChannelCourier>();
  courier->ItemIndex = row;
  // With no channels loaded, every requested row becomes a digital sample channel with major 2 and
  // minor 0.
  if (!HasChannels()) {
    courier->IsDigital = 1;
    courier->PhysicalChNum = 2;
    courier->Major = 2;
    courier->Minor = 0;
    courier->IsSkip = 0;
    return courier;
  }
  SkinBin::ChannelData* entry = TableEntry(row);
  if (!entry) return courier;
  courier->Major = entry->Major;
  courier->Minor = ShownMinor(entry);
  // The courier's flag is the inverse of the entry's: a channel that is not enabled shows the skip
  // text.
  courier->IsSkip = entry->Enabled() ? 0 : 1;
  courier->IsDigital = entry->Digital ? 1 : 0;
  courier->PhysicalChNum = entry->ScanValue;
  courier->Text = entry->Name;
  return courier;
}

// ManualChannelItem

ManualChannelItem::ManualChannelItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 360, 25));
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetVisible(false);
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetEllipsis(true);
  IconImage.OnSetVisible(false);
  SetUpText(NewText, MakeRect(26, 2, 35, 24), "X", 1, kWhite);
  NewText.OnSetAutoSize(true);
  DigitalImage.OnSetBitmap(ChannelListsBitmapOf(Bitmaps::DTV));
  DigitalImage.OnSetAlignH(1);
  DigitalImage.OnSetAlignV(1);
  DigitalImage.OnSetBounds(MakeRect(271, 3, 315, 22));
  DigitalImage.OnSetAutoSize(true);
  SetUpText(NameText, MakeRect(125, 1, 265, 23), "Name", 0, kWhite);
  NameText.OnSetEllipsis(true);
  SignalImage.OnSetVisible(false);
  SignalImage.OnSetBitmap(ChannelListsBitmapOf(Bitmaps::SignalIndicator));
  SignalImage.OnSetImageSize(XPoint{32, 19});
  SignalImage.OnSetImageNumber(kSignalImages - 1);
  SignalImage.OnSetAlignH(2);
  SignalImage.OnSetAlignV(2);
  SignalImage.OnSetBounds(MakeRect(325, 3, 357, 22));
  SignalImage.OnSetAutoSize(true);
  Add(&NewText, 0);
  Add(&DigitalImage, 0);
  Add(&NameText, 0);
  Add(&SignalImage, 0);
}

XObject* ManualChannelItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<ManualChannelCourier>(data);
  if (!courier) return data;
  Major = courier->Major;
  Minor = courier->Minor;
  OnSetText(SkinBin::Wrapper::GetChannelNumberStr(courier->IsDigital != 0, Major, Minor));
  OnSetIsNew(courier->IsNew != 0);
  OnSetIsDigital(courier->IsDigital != 0);
  OnSetIsScaned(courier->IsScaned != 0);
  // Negative strengths become 0 before the cast; -1 would otherwise turn into a huge unsigned
  // value and show full bars.
  OnSetSignalStrength(static_cast<uint32_t>(std::max(courier->SignalStrength, 0)));
  OnSetChName(courier->Text);
  return data;
}

XObject* ManualChannelItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ManualChannelCourier>(data);
  if (!courier) courier = Ew::New<ManualChannelCourier>();
  ListItem::GetData(courier);
  courier->Major = Major;
  courier->Minor = Minor;
  courier->IsNew = IsNew ? 1 : 0;
  courier->IsDigital = IsDigital ? 1 : 0;
  courier->IsScaned = IsScaned ? 1 : 0;
  courier->SignalStrength = static_cast<int32_t>(std::min<uint32_t>(SignalStrength, INT32_MAX));
  // Set after the base has filled the courier, so Text carries the channel name and not the number
  // shown as caption. SetData reads the name from the same field, which lets a courier make the
  // round trip.
  courier->Text = ChName;
  return courier;
}

void ManualChannelItem::OnSetIsNew(bool value) {
  IsNew = value;
  NewText.OnSetVisible(value);
}

void ManualChannelItem::OnSetIsDigital(bool value) {
  IsDigital = value;
  DigitalImage.OnSetBitmap(ChannelListsBitmapOf(value ? Bitmaps::DTV : Bitmaps::ATV));
}

void ManualChannelItem::OnSetIsScaned(bool value) {
  IsScaned = value;
  SignalImage.OnSetVisible(value);
}

// Only picks the image; whether it is visible depends on OnSetIsScaned, so a strength can be set
// on a row whose signal image is hidden.
void ManualChannelItem::OnSetSignalStrength(uint32_t value) {
  SignalStrength = value;
  SignalImage.OnSetImageNumber(SignalBars(value));
}

void ManualChannelItem::OnSetChName(XString value) {
  ChName = value;
  NameText.OnSetString(value);
}

void ManualChannelItem::Refresh() {
  ListItem::Refresh();
  XRect caption = CaptionText.Bounds;
  // Must follow the base Refresh, since it keeps the caption's vertical edges and replaces only
  // the horizontal ones. The span 60 to 120 sits between the new mark, which starts at 26, and the
  // name, which starts at 125.
  CaptionText.OnSetBounds(MakeRect(60, caption.Point1.Y, 120, caption.Point2.Y));
}

// ManualChannelList

ManualChannelList::ManualChannelList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 400, 125));
  MaxItemNum = 5;
  ItemXOffset = 20;
  ItemClass = &ManualChannelItem::EwClass;
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  SetUpIndicators(*this, UpIndicator, MakeRect(680, -4, 700, 16), DownIndicator, MakeRect(680, 117, 700, 137));
}

void ManualChannelList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

void ManualChannelList::OnSetPhysicalChannel(int32_t channel) {
  PhysicalChannel = channel;
  SkinBin::ChannelListData* table = ChannelTable();
  table->LoadSingleChannelTable(channel);
  // ItemNum is the number of visible rows and Num the full length to scroll through: 8 channels
  // give 5 rows over a source of 8. A negative count is treated as an empty list.
  int32_t n = std::max(table->GetNumChannels(), 0);
  OnSetItemNum(std::min(MaxItemNum, n));
  if (DataSource) {
    // The new length goes in before Reload, so the rows are rebuilt against the current table and
    // not the previous count.
    DataSource->Num = n;
    Reload();
  } else {
    OnSetDataSource(Ew::New<ListDataSource>());
    DataSource->Num = n;
  }
}

void ManualChannelList::LoadScanedChannels() {
  // Shows what the table already holds without loading anything, so the entries must have been put
  // there beforehand. A missing table counts as empty and is not created, and without a data
  // source only the visible row count changes.
  SkinBin::ChannelListData* table = ChannelListsDevice()->ChannelList;
  int32_t n = table && table->GetNumChannels() >= 1 ? table->GetNumChannels() : 0;
  OnSetItemNum(std::min(MaxItemNum, n));
  if (DataSource) {
    DataSource->Num = n;
    Reload();
  }
}

XObject* ListDataSource::GetManualChannelItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ManualChannelCourier>();
  courier->ItemIndex = row;
  // The sample row is marked new and scanned so that each column has something to show; its
  // strength of 70 gives four bars.
  if (!HasChannels()) {
    courier->Major = 2;
    courier->IsDigital = 1;
    courier->IsNew = 1;
    courier->Minor = 0;
    courier->IsScaned = 1;
    courier->SignalStrength = 70;
    return courier;
  }
  SkinBin::ChannelData* entry = TableEntry(row);
  if (!entry) return courier;
  courier->Major = entry->Major;
  courier->Minor = ShownMinor(entry);
  courier->IsDigital = entry->Digital ? 1 : 0;
  courier->IsNew = entry->New ? 1 : 0;
  courier->Text = entry->Name;
  courier->IsScaned = entry->Found ? 1 : 0;
  courier->SignalStrength = entry->SignalStrength;
  return courier;
}

}  // namespace ListForm

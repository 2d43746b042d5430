/*
 * Builds the rows, lists and logo grid with which a user ticks channels into the master ring,
 * names them, locks them and gives them logos. A list's GetItemsNum loads the master table into
 * the device wrapper, the ListDataSource functions pack one row of it into a courier, and the
 * row's SetData unpacks that courier into its texts and images. ItemIndex ties a row back to its
 * table entry through SetupEntry, so the row order and the table order must stay the same. Edits
 * go to the row and on to the device, and ticks, locks and names are also written into the loaded
 * entry. Typed names and chosen logos come in as messages, which is why those lists register in
 * Initialize and unregister in Close.
 */
#include "units/ListForm/ChannelSetupLists.h"

#include <algorithm>

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(ListForm::ChannelOptionCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ChannelOptionItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ChannelOptionList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::ChannelLockCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ChannelLockItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ChannelLockList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::ChannelLogoSettingCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ChannelLogoSettingItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ChannelLogoSettingList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::ChannelLogoCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::ChannelLogoItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ChannelLogoGridView, ListForm::GridView)

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr XColor kSetupMenuBackground{9, 10, 11, 255};
constexpr XColor kSetupInfoText{122, 145, 189, 255};
constexpr XColor kSetupWhite{255, 255, 255, 255};
constexpr XColor kLogoGround{40, 188, 249, 240};
// Ring 0 is the master ring, the one the channel keys step through.
constexpr int32_t kMasterRing = 0;
// The frame's art leaves its outer pixels clear.
constexpr int32_t kLogoFrameBorder = 8;


// Loads the master table into the device's table, made on first use: every
// channel while the tuning mode is digital on the antenna.
int32_t LoadMasterTable() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device->ChannelList) device->ChannelList = Ew::New<SkinBin::ChannelListData>();
  device->ChannelList->LoadMasterChannelTable(device->OnGetChannelTuningMode() == 2 && device->OnGetAntCableIn() == 0);
  // This count is passed on as the table reports it, while SetupEntry also limits rows to
  // Capacity. Code that walks the rows must therefore be ready for a null entry.
  return device->ChannelList->GetNumChannels();
}

// Turns a row number into its table entry, or null when no table is loaded or the row lies outside
// it. With 3 channels, rows 0 to 2 give entries and row 3 gives null, which is also what ends the
// loops in EnableAllChannels and LockAllChannels.
SkinBin::ChannelData* SetupEntry(int32_t row) {
  SkinBin::ChannelListData* table = MainApp::DeviceInterface()->ChannelList;
  if (!table || row < 0 || row >= std::min(table->GetNumChannels(), SkinBin::ChannelListData::Capacity)) return nullptr;
  return table->ChannelArray[row];
}

// Tells an empty or unloaded table from a row that is merely out of range. The courier functions
// need the difference, because they fill in a placeholder in the first case and leave the courier
// bare in the second.
bool SetupHasChannels() {
  SkinBin::ChannelListData* table = MainApp::DeviceInterface()->ChannelList;
  return table && table->GetNumChannels() > 0;
}

// The minor number to show, which can differ from the one the device is addressed with. A
// DisplayMinor of 0 or more wins: DisplayMinor 1 with Minor 3 shows 1, and DisplayMinor -1 with
// Minor 3 shows 3. Calls that store or tune must use the entry's Minor instead.
int32_t SetupShownMinor(const SkinBin::ChannelData* entry) {
  return entry->DisplayMinor >= 0 ? entry->DisplayMinor : entry->Minor;
}

// Makes a new object on each call, so a caller can hand it to the device without sharing it. The
// calls for all channels at once pass -1 for both numbers.
Structures::VirtualChannel* ChannelOf(int32_t major, int32_t minor) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = major;
  channel->Minor = minor;
  return channel;
}

bool SetupSameColor(XColor a, XColor b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

// Compares before it sets, so a Refresh that finds the font and colour unchanged calls no setter
// on the text.
void SetupFollowCaption(Views::Text& text, const Views::Text& caption) {
  if (text.Font.get() != caption.Font.get()) text.OnSetFont(caption.Font);
  if (!SetupSameColor(text.Color, caption.Color)) text.OnSetColor(caption.Color);
}

void SetUpLabel(Views::Text& text, XRect bounds) {
  text.OnSetBounds(bounds);
  text.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  // The dashes stand in until SetData brings the channel's own name.
  text.OnSetString(EwNewStringAnsi("--"));
  text.OnSetAlignH(1);
  text.OnSetAlignV(1);
  text.OnSetColor(kSetupWhite);
  text.OnSetEllipsis(true);
}

void SetUpDividers(Views::Rectangle* dividers, int count, Core::Group& row) {
  for (int i = 0; i < count; ++i) {
    dividers[i].OnSetVisible(false);
    dividers[i].OnSetColor(kSetupMenuBackground);
    row.Add(&dividers[i], 0);
  }
}

// An image of the given size centred in the column from x1 to x2.
void CentreIn(Views::Image& image, int32_t x1, int32_t x2, int32_t height) {
  // The size is taken from the image's present bounds, so it is kept and just the position
  // changes. A 40 by 15 image between 76 and 130 in a row 27 high lands at x = 76 + (54 - 40) / 2
  // = 83 and y = (27 - 15) / 2 = 6. An image wider than its column sticks out on both sides.
  XPoint size = Core::RectSize(image.Bounds);
  int32_t x = x1 + (x2 - x1 - size.X) / 2, y = (height - size.Y) / 2;
  image.OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
}

void SetUpRowLook(ListItem& row, XRect bounds, const XVariant<XResourceData>& focus) {
  row.OnSetBounds(bounds);
  row.OnSetFocused_Bitmap(SkinBin::Art::Bitmap(focus));
  // The list font's focused size is taller than the row.
  row.OnSetFocused_TextFont(row.TextFont);
  // The rows bring their own images and columns, so the background rectangle and icon inherited
  // from ListItem are switched off.
  row.BackgroundRect.OnSetVisible(false);
  row.IconImage.OnSetVisible(false);
  row.CaptionText.OnSetEllipsis(true);
}

}  // namespace

// ChannelOptionItem

ChannelOptionItem::ChannelOptionItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  SetUpRowLook(*this, MakeRect(0, 0, 300, 27), Bitmaps::ChannelOptionButtonFocus);
  CaptionText.OnSetAlignH(1);
  SetUpDividers(Dividers, 3, *this);
  DigitalImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::DTV));
  DigitalImage.OnSetAlignH(1);
  DigitalImage.OnSetAlignV(1);
  DigitalImage.OnSetAutoSize(true);
  DigitalImage.OnSetBounds(MakeRect(80, 0, 158, 27));
  CheckBoxImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::CheckBox));
  CheckBoxImage.OnSetAlignH(1);
  CheckBoxImage.OnSetAlignV(1);
  CheckBoxImage.OnSetAutoSize(true);
  SetUpLabel(LabelText, MakeRect(50, 6, 171, 34));
  // Kept equal to the text SetUpLabel shows, so GetData on a row without data returns the same
  // dashes.
  ChannelLabel = EwNewStringAnsi("--");
  Add(&DigitalImage, 0);
  Add(&CheckBoxImage, 0);
  Add(&LabelText, 0);
}

// The red key toggles the tick as it goes down, and FocusMove is signalled even when the row has
// no entry and nothing was toggled. Returning the row marks the event as handled; the release of
// the key and other keys go to ListItem.
XObject* ChannelOptionItem::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && key->KeyCode == Core::Red) {
    EnableChannel();
    EwSignal(FocusMove, this);
    return this;
  }
  return ListItem::HandleEvent(event);
}

void ChannelOptionItem::EnableChannel() {
  // The box follows the middleware: without an entry behind the row there is
  // nothing a tick could be kept in.
  SkinBin::ChannelData* entry = SetupEntry(ItemIndex);
  if (!entry) return;
  OnSetIsEnabled(!IsEnabled);
  // The loaded entry is updated along with the box, so that a row filled again from the table does
  // not fall back to the old tick.
  entry->Info2 = IsEnabled ? 1 : 0;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The entry's numbers are used and not the row's, since the row's Minor may be the display
  // minor. For an entry with Minor 3 shown as 1, the ring has to be given 3.
  Structures::VirtualChannel* channel = ChannelOf(entry->Major, entry->Minor);
  if (IsEnabled)
    device->AddChannelToRing(kMasterRing, channel);
  else
    device->RemoveChannelFromRing(kMasterRing, channel);
}

// The base class takes its share first, and a courier of another type then leaves the channel
// fields as they were.
XObject* ChannelOptionItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<ChannelOptionCourier>(data);
  if (!courier) return data;
  Major = courier->Major;
  Minor = courier->Minor;
  // The courier's Text holds the channel's name, not its number. The caption is therefore set from
  // the major and minor after the base call, and the name goes to the label further down.
  OnSetText(SkinBin::Wrapper::GetChannelNumberStr(courier->IsDigital != 0, Major, Minor));
  OnSetIsEnabled(courier->IsEnabled != 0);
  OnSetIsDigital(courier->IsDigital != 0);
  OnSetChannelLabel(courier->Text);
  return data;
}

// Fills the courier passed in if it has the right type and otherwise makes a new one, so a caller
// has to use the returned object and not count on its argument being filled.
XObject* ChannelOptionItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ChannelOptionCourier>(data);
  if (!courier) courier = Ew::New<ChannelOptionCourier>();
  ListItem::GetData(courier);
  courier->Major = Major;
  courier->Minor = Minor;
  courier->IsEnabled = IsEnabled ? 1 : 0;
  courier->IsDigital = IsDigital ? 1 : 0;
  // Set after the base call, so that the courier carries the name here, as SetData expects, and
  // not the number in the caption.
  courier->Text = ChannelLabel;
  return courier;
}

void ChannelOptionItem::OnSetIsDigital(bool value) {
  IsDigital = value;
  DigitalImage.OnSetBitmap(SkinBin::Art::Bitmap(value ? Bitmaps::DTV : Bitmaps::ATV));
}

void ChannelOptionItem::OnSetIsEnabled(bool value) {
  IsEnabled = value;
  CheckBoxImage.OnSetBitmap(SkinBin::Art::Bitmap(value ? Bitmaps::CheckBoxCheck : Bitmaps::CheckBox));
}

void ChannelOptionItem::OnSetChannelLabel(XString value) {
  ChannelLabel = value;
  LabelText.OnSetString(value);
}

void ChannelOptionItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // The left edges of the dividers, each 2 wide. The columns lie between them: number 0 to 74,
  // badge 76 to 130, name 132 to 261, and the check box from 263 to the row's right edge.
  const int32_t edges[3] = {74, 130, 261};
  for (int i = 0; i < 3; ++i) Dividers[i].OnSetBounds(MakeRect(edges[i], 0, edges[i] + 2, h));
  CaptionText.OnSetBounds(MakeRect(0, 0, 74, h));
  CentreIn(DigitalImage, 76, 130, h);
  LabelText.OnSetBounds(MakeRect(132, 0, 261, h));
  // In a row 300 wide the box is centred in the 37 left over. The maximum keeps the column from
  // getting a negative width when the row is narrower than 263.
  CentreIn(CheckBoxImage, 263, std::max(263, w), h);
  // Done after the base refresh, so the label takes over the font and colour the caption has by
  // then.
  SetupFollowCaption(LabelText, CaptionText);
}

// ChannelOptionList

ChannelOptionList::ChannelOptionList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 340, 216));
  MaxItemNum = 8;
  ItemXOffset = 20;
  ItemClass = &ChannelOptionItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&ChannelOptionList::DoChangeLabel>(this);
  OnFocusOption = Ew::MakeSlot<&ChannelOptionList::DoFocus>(this);
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  SetUpIndicators(*this, UpIndicator, MakeRect(340, -4, 360, 16), DownIndicator, MakeRect(340, 174, 360, 194));
  UpIndicator.OnSetVisible(true);
  DownIndicator.OnSetVisible(true);
  DwellTimer.OnSetBegin(DwellMs);
  // With a period of 0 the timer fires once per start and does not repeat.
  DwellTimer.OnSetPeriod(0);
  DwellTimer.OnSetOnTrigger(Ew::MakeSlot<&ChannelOptionList::TuneToChannel>(this));
}

void ChannelOptionList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ListClass::Initialize(parameter);
  // From here on HandleMessage can be called, so the base list is set up first. Close has to undo
  // this registration.
  MainApp::Messages()->Register(this);
}

void ChannelOptionList::Close() {
  ListClass::Close();
  // A dwell still running is stopped here, otherwise it could change the channel after the list
  // has closed.
  DwellTimer.OnSetEnabled(false);
  MainApp::Messages()->UnRegister(this);
}

void ChannelOptionList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

// Hands the list's own FocusMove slot to each row, because a row signals it directly when the red
// key is pressed. The walk ends at the first index without a control.
void ChannelOptionList::InitializeItems() {
  for (int32_t k = 0; Forms::Ctrl* ctrl = GetCtrlAt(k); ++k)
    if (auto* item = Ew::Cast<ChannelOptionItem>(ctrl)) item->OnSetFocusMove(FocusMove);
}

int32_t ChannelOptionList::GetItemsNum(Primitives::KeyRoutingParameter*) { return LoadMasterTable(); }

// Finds the row of the channel now on, so the list opens there. The comparison uses the stored
// Minor, as the current channel is not described by a display minor. Without a current channel, a
// data source or a match, the first row is taken.
int32_t ChannelOptionList::GetFocusItemIndex() {
  Structures::VirtualChannel* current = MainApp::DeviceInterface()->GetCurrentChannel();
  if (!current || !DataSource) return 0;
  for (int32_t i = 0; i < DataSource->Num; ++i) {
    SkinBin::ChannelData* entry = SetupEntry(i);
    if (entry && entry->Major == current->Major && entry->Minor == current->Minor) return i;
  }
  return 0;
}

void ChannelOptionList::EnableAllChannels(bool enable) {
  if (!SetupHasChannels()) return;
  // The table is changed before Reload, because the rows are filled again from it. The loop stops
  // at the first null entry, which is the end of the table.
  for (int32_t i = 0; SkinBin::ChannelData* entry = SetupEntry(i); ++i) entry->Info2 = enable ? 1 : 0;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // One call with -1, -1 covers the whole ring, instead of one call for each channel.
  Structures::VirtualChannel* all = ChannelOf(-1, -1);
  if (enable)
    device->AddChannelToRing(kMasterRing, all);
  else
    device->RemoveChannelFromRing(kMasterRing, all);
  Reload();
}

void ChannelOptionList::DoChangeLabel(XObject* sender) {
  if (Ew::Cast<ChannelOptionItem>(sender)) EwSignal(OnChangeLabel, sender);
}

void ChannelOptionList::HandleMessage(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_LABEL_CHANGE) return;
  // Signalled before the text is looked at, so the host learns that typing has ended even if the
  // text is missing or unchanged.
  EwSignal(OnLabelTyped, this);
  auto* typed = Ew::Cast<Structures::RefString>(message->Object.get());
  // The message does not say which channel was meant. The name goes to the row that has the focus
  // once the signal above has returned.
  auto* item = Ew::Cast<ChannelOptionItem>(Focus.get());
  SkinBin::ChannelData* entry = item ? SetupEntry(item->ItemIndex) : nullptr;
  if (!typed || !entry) return;
  XString text = typed->Value;
  // An unchanged name ends here and causes no write to the device.
  if (EwCompString(text, entry->Name) == 0) return;
  entry->Name = text;
  item->OnSetChannelLabel(text);
  MainApp::DeviceInterface()->SetChannelName(ChannelOf(entry->Major, entry->Minor), text);
}

// Only starts the wait. Tuning is left to the timer's trigger, so a row that is passed over
// quickly does not change the channel.
void ChannelOptionList::DoFocus(XObject*) { DwellTimer.Activate(); }

void ChannelOptionList::TuneToChannel(XObject*) {
  DwellTimer.OnSetEnabled(false);
  auto* item = Ew::Cast<ChannelOptionItem>(Focus.get());
  SkinBin::ChannelData* entry = item ? SetupEntry(item->ItemIndex) : nullptr;
  if (!entry) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Structures::VirtualChannel* current = device->GetCurrentChannel();
  // A channel that is already on is not tuned again, which also covers the row GetFocusItemIndex
  // picks when the list opens.
  if (current && current->Major == entry->Major && current->Minor == entry->Minor) return;
  device->SetChannel(entry->Major, entry->Minor, true, false);
}

// Packs one table row for ChannelOptionItem::SetData. With no channels loaded, the row becomes a
// ticked digital placeholder with major 2 and minor 0. With channels loaded but none at this row,
// the courier goes out with just its index set.
XObject* ListDataSource::GetChannelOptionItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ChannelOptionCourier>();
  courier->ItemIndex = row;
  if (!SetupHasChannels()) {
    courier->Major = 2;
    courier->IsDigital = 1;
    courier->IsEnabled = 1;
    courier->Minor = 0;
    return courier;
  }
  SkinBin::ChannelData* entry = SetupEntry(row);
  if (!entry) return courier;
  courier->Major = entry->Major;
  // The courier carries the minor for display. Code that needs the stored one goes back to the
  // entry through ItemIndex.
  courier->Minor = SetupShownMinor(entry);
  courier->IsEnabled = entry->Enabled() ? 1 : 0;
  courier->IsDigital = entry->Digital ? 1 : 0;
  courier->Text = entry->Name;
  return courier;
}

// ChannelLockItem

ChannelLockItem::ChannelLockItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  SetUpRowLook(*this, MakeRect(0, 0, 250, 27), Bitmaps::ChannelOptionButtonFocus);
  CaptionText.OnSetAlignH(1);
  SetUpDividers(Dividers, 2, *this);
  LockImage.OnSetVisible(false);
  LockImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::LockImage));
  LockImage.OnSetAlignH(1);
  LockImage.OnSetAlignV(1);
  LockImage.OnSetAutoSize(true);
  SetUpLabel(LabelText, MakeRect(50, 6, 171, 34));
  ChannelLabel = EwNewStringAnsi("--");
  Add(&LockImage, 0);
  Add(&LabelText, 0);
}

XObject* ChannelLockItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<ChannelLockCourier>(data);
  if (!courier) return data;
  Major = courier->Major;
  Minor = courier->Minor;
  OnSetText(SkinBin::Wrapper::GetChannelNumberStr(courier->IsDigital != 0, Major, Minor));
  OnSetIsLocked(courier->IsLocked != 0);
  // Stored directly, since this row has no digital or analog badge to change. The flag is kept for
  // GetData.
  IsDigital = courier->IsDigital != 0;
  OnSetChannelLabel(courier->Text);
  return data;
}

XObject* ChannelLockItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ChannelLockCourier>(data);
  if (!courier) courier = Ew::New<ChannelLockCourier>();
  ListItem::GetData(courier);
  courier->Major = Major;
  courier->Minor = Minor;
  courier->IsLocked = IsLocked ? 1 : 0;
  courier->IsDigital = IsDigital ? 1 : 0;
  courier->Text = ChannelLabel;
  return courier;
}

void ChannelLockItem::OnSetIsLocked(bool value) {
  IsLocked = value;
  // The bitmap stays the same and only its visibility follows the lock, so an unlocked channel
  // shows an empty column.
  LockImage.OnSetVisible(value);
}

void ChannelLockItem::OnSetChannelLabel(XString value) {
  ChannelLabel = value;
  LabelText.OnSetString(value);
}

void ChannelLockItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Dividers[0].OnSetBounds(MakeRect(74, 0, 76, h));
  Dividers[1].OnSetBounds(MakeRect(215, 0, 217, h));
  CaptionText.OnSetBounds(MakeRect(0, 0, 74, h));
  LabelText.OnSetBounds(MakeRect(76, 0, 215, h));
  // The columns are number 0 to 74, name 76 to 215 and the lock from 217, which leaves it 33 in a
  // row 250 wide.
  CentreIn(LockImage, 217, std::max(217, w), h);
  SetupFollowCaption(LabelText, CaptionText);
}

// ChannelLockList

ChannelLockList::ChannelLockList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 290, 216));
  MaxItemNum = 8;
  ItemXOffset = 20;
  ItemClass = &ChannelLockItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&ChannelLockList::DoChannelLock>(this);
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  SetUpIndicators(*this, UpIndicator, MakeRect(340, -4, 360, 16), DownIndicator, MakeRect(340, 174, 360, 194));
  UpIndicator.OnSetVisible(true);
  DownIndicator.OnSetVisible(true);
}

void ChannelLockList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

int32_t ChannelLockList::GetItemsNum(Primitives::KeyRoutingParameter*) { return LoadMasterTable(); }

void ChannelLockList::DoChannelLock(XObject* sender) {
  auto* item = Ew::Cast<ChannelLockItem>(sender);
  SkinBin::ChannelData* entry = item ? SetupEntry(item->ItemIndex) : nullptr;
  if (entry) {
    // The row is toggled first, and the entry and the device both take the new value from it, so
    // the three cannot disagree.
    item->OnSetIsLocked(!item->IsLocked);
    entry->Info1 = item->IsLocked ? 1 : 0;
    // By the entry's own minor, which the middleware knows the channel by.
    MainApp::DeviceInterface()->SetChannelLock(ChannelOf(entry->Major, entry->Minor), item->IsLocked);
  }
  // Sent outside the check, so activating a row without an entry still signals. The sender is the
  // list here, whereas ChannelOptionItem sends the row.
  EwSignal(FocusMove, this);
}

void ChannelLockList::LockAllChannels(bool lock) {
  if (!SetupHasChannels()) return;
  // As in EnableAllChannels, the table is written first, one device call with -1, -1 follows, and
  // Reload then fills the rows from the changed table.
  for (int32_t i = 0; SkinBin::ChannelData* entry = SetupEntry(i); ++i) entry->Info1 = lock ? 1 : 0;
  MainApp::DeviceInterface()->SetChannelLock(ChannelOf(-1, -1), lock);
  Reload();
}

XObject* ListDataSource::GetChannelLockItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ChannelLockCourier>();
  courier->ItemIndex = row;
  // The placeholder for an empty table is digital, major 2, minor 0 and not locked.
  if (!SetupHasChannels()) {
    courier->Major = 2;
    courier->IsDigital = 1;
    courier->Minor = 0;
    courier->IsLocked = 0;
    return courier;
  }
  SkinBin::ChannelData* entry = SetupEntry(row);
  if (!entry) return courier;
  courier->Major = entry->Major;
  courier->Minor = SetupShownMinor(entry);
  courier->IsLocked = entry->Locked() ? 1 : 0;
  courier->IsDigital = entry->Digital ? 1 : 0;
  courier->Text = entry->Name;
  return courier;
}

// ChannelLogoSettingItem

ChannelLogoSettingItem::ChannelLogoSettingItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  SetUpRowLook(*this, MakeRect(0, 0, 300, 34), Bitmaps::ChannelLogoListButtonFocus);
  CaptionText.OnSetAlignH(0);
  SetUpDividers(Dividers, 2, *this);
  LogoImage.OnSetFrameNumber(RowLogoFrame);
  LogoImage.OnSetAlignH(1);
  LogoImage.OnSetAlignV(1);
  LogoImage.OnSetBounds(MakeRect(188, 4, 213, 16));
  NumberText.OnSetBounds(MakeRect(100, 0, 129, 22));
  NumberText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  NumberText.OnSetAlignH(0);
  NumberText.OnSetAlignV(1);
  NumberText.OnSetColor(kSetupInfoText);
  Add(&LogoImage, 0);
  Add(&NumberText, 0);
}

XObject* ChannelLogoSettingItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<ChannelLogoSettingCourier>(data);
  if (!courier) return data;
  Major = courier->Major;
  Minor = courier->Minor;
  SkinBin::ChannelData* entry = SetupEntry(courier->ItemIndex);
  // The courier's Minor is the one for display, while the device files a logo under the stored
  // one. It is fetched here so that HandleMessage can use it later; without an entry the courier's
  // number has to do.
  StoredMinor = entry ? entry->Minor : courier->Minor;
  // The number has its own text in this row, so the caption is left as the base class set it.
  NumberText.OnSetString(SkinBin::Wrapper::GetChannelNumberStr(courier->IsDigital != 0, Major, Minor));
  OnSetLogoIndex(courier->LogoIndex);
  return data;
}

XObject* ChannelLogoSettingItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ChannelLogoSettingCourier>(data);
  if (!courier) courier = Ew::New<ChannelLogoSettingCourier>();
  ListItem::GetData(courier);
  courier->Major = Major;
  courier->Minor = Minor;
  courier->LogoIndex = LogoIndex;
  return courier;
}

// Logo indices count from 1, and 0 means no logo, while the device's bitmaps count from 0. Index 5
// therefore shows bitmap 4, and an index below 1 clears the image.
void ChannelLogoSettingItem::OnSetLogoIndex(int32_t index) {
  LogoIndex = index;
  LogoImage.OnSetBitmap(index < 1 ? nullptr : MainApp::DeviceInterface()->GetBigChannelLogo(index - 1));
  LogoImage.OnSetFrameNumber(RowLogoFrame);
}

void ChannelLogoSettingItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Dividers[0].OnSetBounds(MakeRect(59, 0, 61, h));
  Dividers[1].OnSetBounds(MakeRect(149, 0, 151, h));
  LogoImage.OnSetBounds(MakeRect(16, 3, 52, 30));
  NumberText.OnSetBounds(MakeRect(71, 0, 149, h));
  // The caption takes what is left after the logo and number columns, 139 in a row 300 wide, and
  // shrinks to nothing instead of turning negative in a narrow one.
  CaptionText.OnSetBounds(MakeRect(161, 0, std::max(161, w), h));
  SetupFollowCaption(NumberText, CaptionText);
}

// ChannelLogoSettingList

ChannelLogoSettingList::ChannelLogoSettingList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 340, 204));
  MaxItemNum = 6;
  ItemXOffset = 20;
  ItemClass = &ChannelLogoSettingItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&ChannelLogoSettingList::DoChannelLogoSetting>(this);
  PageUpKey = Core::SkipBack;
  PageDownKey = Core::SkipForward;
  SetUpIndicators(*this, UpIndicator, MakeRect(340, -4, 360, 16), DownIndicator, MakeRect(340, 174, 360, 194));
  UpIndicator.OnSetVisible(true);
  DownIndicator.OnSetVisible(true);
}

void ChannelLogoSettingList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ListClass::Initialize(parameter);
  MainApp::Messages()->Register(this);
}

void ChannelLogoSettingList::Close() {
  ListClass::Close();
  MainApp::Messages()->UnRegister(this);
}

void ChannelLogoSettingList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

int32_t ChannelLogoSettingList::GetItemsNum(Primitives::KeyRoutingParameter*) { return LoadMasterTable(); }

void ChannelLogoSettingList::DoChannelLogoSetting(XObject* sender) {
  if (Ew::Cast<ChannelLogoSettingItem>(sender)) EwSignal(OnOpenPanel, sender);
}

// Handles two messages: a logo picked in the grid, and the deletion of a channel's logo. Both end
// in the same store, with deletion leaving the index at 0.
void ChannelLogoSettingList::HandleMessage(Structures::Message* message) {
  if (!message) return;
  int32_t index = 0;
  if (message->Id == Constants::MSG_SET_CHANNEL_LOGO) {
    // A choice made without a focused logo names no logo: nothing to store.
    if (message->Parameter < 0 || message->Parameter >= SkinBin::Wrapper::ChannelLogoCount) return;
    // The grid sends a position counted from 0, but the stored index keeps 0 for no logo. Position
    // 4 becomes index 5, which OnSetLogoIndex turns back into bitmap 4.
    index = message->Parameter + 1;
  } else if (message->Id != Constants::MSG_DELETE_ITEM || message->Parameter != Constants::DELETE_CHANNEL_LOGO) {
    return;
  }
  // Reached just for an accepted choice or deletion, and sent before the focus is checked, so the
  // host is told even if no row can take the logo.
  EwSignal(OnLogoMessage, this);
  auto* item = Ew::Cast<ChannelLogoSettingItem>(Focus.get());
  if (!item) return;
  item->OnSetLogoIndex(index);
  // StoredMinor and not Minor, so that the logo is found again by GetChannelLogoSettingItemData,
  // which asks with the entry's own minor.
  MainApp::DeviceInterface()->SetChannelLogoIndex(item->Major, item->StoredMinor, index);
}

XObject* ListDataSource::GetChannelLogoSettingItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ChannelLogoSettingCourier>();
  courier->ItemIndex = row;
  if (!SetupHasChannels()) {
    courier->Major = 2;
    courier->IsDigital = 1;
    courier->Minor = 0;
    courier->LogoIndex = 0;
    return courier;
  }
  SkinBin::ChannelData* entry = SetupEntry(row);
  if (!entry) return courier;
  courier->Major = entry->Major;
  courier->Minor = SetupShownMinor(entry);
  courier->IsDigital = entry->Digital ? 1 : 0;
  courier->Text = entry->Name;
  courier->LogoIndex = MainApp::DeviceInterface()->GetChannelLogoIndex(entry->Major, entry->Minor);
  return courier;
}

// ChannelLogoItem

ChannelLogoItem::ChannelLogoItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 55, 41));
  OnSetText(EwNewStringAnsi(""));
  // A cell shows just its ground and its logo, so the caption, frame, rectangle and icon of the
  // base class are hidden.
  CaptionText.OnSetVisible(false);
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetVisible(false);
  IconImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListSource0));
  IconImage.OnSetAlignH(1);
  IconImage.OnSetAlignV(1);
  IconImage.OnSetBounds(MakeRect(11, 0, 90, 30));
  IconImage.OnSetVisible(false);
  Ground.OnSetColor(kLogoGround);
  LogoImage.OnSetAlignH(1);
  LogoImage.OnSetAlignV(1);
  // Added before the logo, so that it lies behind it.
  Add(&Ground, 0);
  Add(&LogoImage, 0);
}

XObject* ChannelLogoItem::SetData(XObject* data) {
  ListItem::SetData(data);
  if (auto* courier = Ew::Cast<ChannelLogoCourier>(data)) OnSetBitmap(courier->Bitmap);
  return data;
}

XObject* ChannelLogoItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<ChannelLogoCourier>(data);
  if (!courier) courier = Ew::New<ChannelLogoCourier>();
  ListItem::GetData(courier);
  // The row keeps the bitmap pointer itself so that it can be handed back here.
  courier->Bitmap = Bitmap;
  return courier;
}

void ChannelLogoItem::OnSetBitmap(Resources::Bitmap* value) {
  Bitmap = value;
  LogoImage.OnSetBitmap(value);
}

void ChannelLogoItem::Refresh() {
  ListItem::Refresh();
  XRect cell = MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds));
  Ground.OnSetBounds(cell);
  LogoImage.OnSetBounds(cell);
}

// ChannelLogoGridView

ChannelLogoGridView::ChannelLogoGridView(XObject* link, XHandle argument) : GridView(link, argument) {
  OnSetBounds(MakeRect(0, 0, 550, 267));
  // Five rows of eight make 40 cells. At 55 by 41 each, with the gaps and offsets below, they need
  // 20 + 440 + 70 = 530 across and 15 + 205 + 32 = 252 down, which fits the bounds.
  TotalRows = 5;
  OnSetItemsPerRow(8);
  ItemXOffset = 20;
  ItemYOffset = 15;
  ItemXInterval = 10;
  ItemYInterval = 8;
  WrapAround = true;
  WrapAroundPage = false;
  OnActivateOption = Ew::MakeSlot<&ChannelLogoGridView::DoActivate>(this);
  ItemClass = &ChannelLogoItem::EwClass;
  Frame.OnSetBounds(MakeRect(19, 2, 143, 98));
  Frame.OnSetFrameBitmap(SkinBin::Art::Bitmap(Bitmaps::LogoPanelFocus));
  Frame.OnSetBorderWidth(kLogoFrameBorder);
  Frame.OnSetClientBounds(MakeRect(0, 0, 112, 84));
  Frame.OnSetVisible(false);
  Add(&Frame, 0);
  const struct {
    Forms::ImageIndicator* arrow;
    const XVariant<XResourceData>* bitmap;
  } arrows[] = {{&UpIndicator, &Bitmaps::EPG_ListScrollUp}, {&DownIndicator, &Bitmaps::EPG_ListScrollDown}};
  for (const auto& a : arrows) {
    a.arrow->OnSetBounds(MakeRect(0, 0, 16, 10));
    // Shown whatever the scroll state: both looks are the arrow.
    a.arrow->OnSetEnabledBitmap(SkinBin::Art::Bitmap(*a.bitmap));
    a.arrow->OnSetDisabledBitmap(SkinBin::Art::Bitmap(*a.bitmap));
    a.arrow->OnSetVisible(true);
    a.arrow->OnSetEnabled(true);
    Add(a.arrow, 0);
  }
}

void ChannelLogoGridView::Initialize(Primitives::KeyRoutingParameter* parameter) {
  GridView::Initialize(parameter);
  constexpr int32_t logos = SkinBin::Wrapper::ChannelLogoCount;
  // At least 1, because the next line divides by it.
  int32_t page = std::max(PoolItemNum, 1);
  // Rounds up to whole pages: with 40 cells to a page, 80 logos would give 79 / 40 + 1 = 2 pages
  // and 81 would give 3.
  PageCount = (logos - 1) / page + 1;
  OnSetItemNum(std::min(page, logos));
  if (DataSource) {
    // An existing source is kept and just its count changed, so the grid has to be told to reload.
    // A new source is handed over with its count already set.
    DataSource->Num = logos;
    Reload();
  } else {
    auto* source = Ew::New<ListDataSource>();
    source->Num = logos;
    OnSetDataSource(source);
  }
  // Runs after the number of cells is set, so that the cells exist. They all share the one frame,
  // which marks whichever has the focus.
  for (int32_t k = 0; Forms::Ctrl* ctrl = GetCtrlAt(k); ++k)
    if (auto* cell = Ew::Cast<::Button::ButtonClass>(ctrl)) cell->OnSetFocusFrame(&Frame);
  OnSetCurrentItemIndex(1);
  // Brings the frame back above the cells, which would otherwise be able to cover it.
  RestackTop(&Frame);
}

void ChannelLogoGridView::Refresh() {
  GridView::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  UpIndicator.OnSetBounds(Core::RectAt(UpIndicator.Bounds, XPoint{w - ItemXOffset, 0}));
  // The arrow is 10 high, so it ends at the grid's lower edge. In a grid of 550 by 267 it sits at
  // x = 530, y = 257.
  DownIndicator.OnSetBounds(Core::RectAt(DownIndicator.Bounds, XPoint{w - ItemXOffset, h - 10}));
}

void ChannelLogoGridView::DoActivate(XObject*) {
  auto* cell = Ew::Cast<ChannelLogoItem>(Focus.get());
  // The position goes out while the cell is still there to ask.
  int32_t position = cell ? cell->ItemIndex : -1;
  // The host hears of the choice before the message goes out, and may take the grid down in its
  // slot. What follows therefore uses the saved position and no longer the cell; -1 stands for no
  // focused cell, and ChannelLogoSettingList drops it.
  EwSignal(OnChosen, this);
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_SET_CHANNEL_LOGO;
  message->Parameter = position;
  MainApp::Messages()->Dispatch(message, nullptr);
}

XObject* ListDataSource::GetChannelLogoItemData(ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ChannelLogoCourier>();
  courier->ItemIndex = row;
  // The row is the bitmap number itself, counted from 0, without the shift by one that stored logo
  // indices have.
  courier->Bitmap = MainApp::DeviceInterface()->GetBigChannelLogo(row);
  return courier;
}

}  // namespace ListForm

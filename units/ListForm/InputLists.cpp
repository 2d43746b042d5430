/*
 * Supplies the rows, keys and device calls for three lists: inputs to switch to, CEC devices
 * behind one input, and input labels with their skip flag. Static ListDataSource functions read
 * the device wrapper and fill a courier for a row; the item's SetData copies it into fields and
 * views, and Refresh lays them out. The lists turn keys into focus moves, source switches or
 * messages to the pop-ups. A skip flag written by a labeling row comes back as a disabled row in
 * the input list. SetInputScreenClasses must run before the lists can open or reach the other
 * pop-ups.
 */
#include "units/ListForm/InputLists.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/SkinControls/SourceIcons.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Events/CecEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/Indicators.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(ListForm::InputCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::InputItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::ExternalInputList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::CecInputCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::CecInputItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::CecInputList, ListForm::ListClass)
EW_DEFINE_CLASS(ListForm::InputLabelingCourier, ListForm::ListCourier)
EW_DEFINE_CLASS(ListForm::InputLabelingItem, ListForm::ListItem)
EW_DEFINE_CLASS(ListForm::InputLabelingList, ListForm::ListClass)

namespace ListForm {

using Core::MakeRect;

namespace {

constexpr XColor kInputListDefaultText{132, 132, 132, 255};
constexpr XColor kDisabledText{88, 88, 88, 255};
constexpr XColor kLabelStandardText{170, 195, 237, 255};
constexpr XColor kLabelDefaultText{100, 120, 150, 255};
constexpr XColor kMenuBackground{9, 10, 11, 255};
// Begin time of both lists' InputTimer: the pause after the last press of the input key before the
// focused row is tuned.
constexpr int32_t kInputDelay = 500;

// A function-local static is built on first use, so the pop-up unit can store its classes here
// whatever the order of static initialisation. Until then all three classes are null, and the code
// below checks for that before it uses one.
InputScreenClasses& ScreenClasses() {
  static InputScreenClasses classes;
  return classes;
}

SkinBin::Wrapper* InputListsDevice() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

bool IsHdmi(int32_t type) {
  return type == Constants::SOURCE_TYPE_HDMI || type == Constants::SOURCE_TYPE_HDMI_OTHER;
}

bool SameColor(XColor a, XColor b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

// A null object or a class not yet entered gives false, so the callers need no check of their own
// before they act on the form.
bool IsKindOf(XObject* object, XClass kind) { return object && kind && EwCastObject(object, kind); }

// Keeps the image's size and moves it only. An image taller than the row overhangs evenly: 32
// pixels in a row of 28 give y = (28 - 32) / 2 = -2, so it runs from -2 to 30.
void CentreVertically(Views::Image& image, int32_t x, int32_t height) {
  XPoint size = Core::RectSize(image.Bounds);
  int32_t y = (height - size.Y) / 2;
  image.OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
}

// Shrinks the list by one row and gap for each row it does not fill.
void FitHeight(ListClass& list, int32_t rowHeight) {
  // With ten rows of 28, an ItemInterval of 0 and 7 items, 3 rows are missing and a height of 280
  // becomes 280 - 3 * 28 = 196. A negative item count is taken as zero, and the bottom edge never
  // rises above the top one. The lists call this after the base Initialize, because ItemNum must
  // be known by then.
  if (list.ItemNum >= list.MaxItemNum) return;
  int32_t missing = list.MaxItemNum - std::max(list.ItemNum, 0);
  XRect b = list.Bounds;
  b.Point2.Y = std::max(b.Point1.Y, b.Point2.Y - (list.ItemInterval + rowHeight) * missing);
  list.OnSetBounds(b);
}

// Gives null both for a missing parameter and for data of another class. The CEC list then opens
// with no rows and source id 0.
SkinBin::UserRefInt* OpenData(Primitives::KeyRoutingParameter* parameter) {
  return parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
}

// The icon-button settings the input and device rows share.
void SetUpRow(ListItem& row, int32_t width) {
  row.OnSetBounds(MakeRect(0, 0, width, 28));
  row.OnSetFocused_TextColor(SkinBin::Art::FocusedTextColor);
  row.OnSetNonfocused_TextColor(SkinBin::Art::StandardTextColor);
  row.OnSetDefault_TextColor(kInputListDefaultText);
  row.OnSetDisabled_TextColor(kDisabledText);
  // The icon spans the row and is the focus bar, so it lies under the rest.
  row.RestackBack(&row.BackgroundRect);
  // Sent back after BackgroundRect, so that the icon ends up lowest of the two. Swapping the calls
  // would put the rectangle beneath the focus bar.
  row.RestackBack(&row.IconImage);
  row.IconImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListSource0));
  row.IconImage.OnSetAutoSize(false);
  row.IconImage.OnSetAlignH(1);
  row.IconImage.OnSetAlignV(1);
  row.IconImage.OnSetBounds(MakeRect(11, 0, 90, 30));
  row.BackgroundFrame.OnSetVisible(false);
  row.BackgroundRect.OnSetVisible(false);
  row.OnSetTextAlignH(0);
  row.CaptionText.OnSetBounds(MakeRect(0, 0, 180, 30));
  // The larger focus font would move the label as the focus passes.
  row.OnSetFocused_TextFont(row.TextFont);
}

}  // namespace

const InputScreenClasses& GetInputScreenClasses() { return ScreenClasses(); }
void SetInputScreenClasses(const InputScreenClasses& classes) { ScreenClasses() = classes; }

// InputItem

InputItem::InputItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  SetUpRow(*this, 280);
  // Only the focused state has a bitmap, so the bar shows on the focused row and the other rows
  // draw no icon.
  OnSetFocused_Icon(SkinBin::Art::Bitmap(Bitmaps::InputDialogButtonFocus));
  OnSetNonfocused_Icon(nullptr);
  OnSetDefault_Icon(nullptr);
  OnSetDisabled_Icon(nullptr);
  CecImage.OnSetVisible(false);
  CecImage.OnSetBounds(MakeRect(240, 0, 265, 19));
  CecImage.OnSetAutoSize(true);
  CecImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListCECImage));
  RightArrow.OnSetVisible(false);
  RightArrow.OnSetBounds(MakeRect(294, 0, 326, 32));
  RightArrow.OnSetAutoSize(true);
  RightArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListRightArrow));
  SourceTypeImage.OnSetBounds(MakeRect(8, 1, 39, 24));
  SourceTypeImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BannerHDMIInput));
  Label.OnSetBounds(MakeRect(100, 35, 280, 65));
  Label.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  Label.OnSetString(EwNewStringAnsi("Label"));
  Label.OnSetAutoSize(true);
  Label.OnSetColor(kLabelStandardText);
  Label.OnSetAlignV(1);
  Add(&CecImage, 0);
  Add(&RightArrow, 0);
  Add(&SourceTypeImage, 0);
  Add(&Label, 0);
}

// The base class takes its share first, and a courier of another class stops there with the input
// fields untouched. SourceId, CecFlag and CecAddress are plain assignments that redraw nothing, so
// the closing PostRefresh is what brings the CEC image and arrow in line with the new flag.
XObject* InputItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<InputCourier>(data);
  if (!courier) return data;
  SourceId = courier->SourceId;
  CecFlag = courier->CecFlag;
  CecAddress = courier->CecAddress;
  OnSetIsDisabled(courier->Disabled);
  OnSetLabelText(courier->LabelText);
  OnSetIndexImage(courier->IndexImage);
  OnSetSourceType(courier->SourceType);
  PostRefresh();
  return data;
}

// A null or foreign object is replaced by a new courier, so the caller must use the returned
// object and not the one passed in.
XObject* InputItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<InputCourier>(data);
  if (!courier) courier = Ew::New<InputCourier>();
  ListItem::GetData(courier);
  courier->SourceId = SourceId;
  courier->CecFlag = CecFlag;
  courier->CecAddress = CecAddress;
  courier->Disabled = IsDisabled;
  courier->LabelText = LabelText;
  courier->SourceType = SourceType;
  courier->IndexImage = IndexImage;
  return courier;
}

void InputItem::OnSetSourceType(int32_t value) {
  SourceType = value;
  SourceTypeImage.OnSetBitmap(SkinBin::SourceIcon(value));
}

void InputItem::OnSetLabelText(XString value) {
  LabelText = value;
  Label.OnSetString(value);
}

void InputItem::OnSetText(XString value) {
  ListItem::OnSetText(value);
  PostRefresh();
}

// The label has its own palette and does not follow the caption's colour, so it is set here on
// each state change. States other than disabled and default, focus included, use the standard
// label colour.
void InputItem::RefreshCtrlState(int32_t state) {
  ListItem::RefreshCtrlState(state);
  switch (state) {
    case ::Button::Disabled: Label.OnSetColor(kDisabledText); break;
    case ::Button::Default: Label.OnSetColor(kLabelDefaultText); break;
    default: Label.OnSetColor(kLabelStandardText); break;
  }
}

// Lays the row out from left to right, each part starting from the measured edge of the one
// before: source icon, caption, label. The order matters, since the label's left edge is read from
// the caption after it has been sized to its text.
void InputItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  IconImage.OnSetBounds(MakeRect(0, 0, w, h));
  CentreVertically(SourceTypeImage, 8, h);
  XRect caption = CaptionText.Bounds;
  // Auto-size is off while the caption is moved, so the bounds are taken as given, and on again
  // afterwards to fit the text. With an icon spanning x 8 to 39 the caption starts at 41; if its
  // text then ends at 120, the label starts at 128.
  CaptionText.OnSetAutoSize(false);
  int32_t left = SourceTypeImage.Bounds.Point2.X + 2;
  CaptionText.OnSetBounds(MakeRect(left, caption.Point1.Y, left + Core::RectWidth(caption), caption.Point2.Y));
  CaptionText.OnSetAutoSize(true);
  Label.OnSetBounds(MakeRect(CaptionText.Bounds.Point2.X + 8, 0, w, h));
  CentreVertically(CecImage, w - 48, h);
  CentreVertically(RightArrow, w - 20, h);
  if (Label.Font.get() != CaptionText.Font.get()) Label.OnSetFont(CaptionText.Font);
  CecImage.OnSetVisible(CecFlag != 0);
  // The arrow hints that the right key opens the device list, so it needs both a CEC device on
  // this input and the focus on this row. ProcessRightKey tests the same CecFlag.
  RightArrow.OnSetVisible(CecFlag != 0 && OnFocusPath);
}

// ExternalInputList

ExternalInputList::ExternalInputList(XObject* link, XHandle argument) : ListClass(link, argument) {
  // The height is ten rows of 28, matching MaxItemNum and RowHeight. Change the three together, as
  // FitHeight takes whole rows off this height.
  OnSetBounds(MakeRect(0, 0, 280, 280));
  MaxItemNum = 10;
  ItemClass = &InputItem::EwClass;
  ListMode = false;
  OnActivateOption = Ew::MakeSlot<&ExternalInputList::TuneToSource>(this);
  InputTimer.OnSetEnabled(false);
  InputTimer.OnSetBegin(kInputDelay);
  InputTimer.OnSetPeriod(0);
  // OK and the expired delay end in the same handler, so both apply the same checks before the
  // source changes.
  InputTimer.OnSetOnTrigger(Ew::MakeSlot<&ExternalInputList::TuneToSource>(this));
}

int32_t ExternalInputList::GetItemsNum(Primitives::KeyRoutingParameter*) { return InputListsDevice()->GetValidSourceNum(); }

// Turns the current source's id back into a row number, the reverse of GetSourceId(row), so the
// list opens on the input being watched.
int32_t ExternalInputList::GetFocusItemIndex() {
  SkinBin::Wrapper* device = InputListsDevice();
  return device->GetSourceIndex(device->GetCurrentSource(0));
}

void ExternalInputList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ListClass::Initialize(parameter);
  FitHeight(*this, RowHeight);
}

// Asks the device afresh through a new courier instead of looking at a row item, because the input
// may lie outside the visible rows and have no item. A row without a courier counts as disabled.
bool ExternalInputList::IsInputDisabled(int32_t row) {
  auto* courier = Ew::Cast<InputCourier>(ListDataSource::GetInputItemData(DataSource, row));
  return !courier || courier->Disabled;
}

// The set may have more inputs than the ten rows: the cursor walks the
// inputs themselves and the rows scroll under it.
void ExternalInputList::StepToEnabledInput(int32_t direction) {
  ListDataSource* source = DataSource;
  // Needs a data source, at least one input and a focused row; otherwise the key has no effect on
  // the cursor.
  if (!source || source->Num <= 0 || FocusPosition() < 0) return;
  const int32_t count = source->Num, from = source->Cursor;
  for (int32_t step = 1; step < count; ++step) {
    // The second "+ count" is needed because % keeps the sign in C++. With 12 inputs, going back
    // from 0 gives -1 % 12 = -1, then (-1 + 12) % 12 = 11. Going on from 11 gives 12 % 12 = 0.
    int32_t row = ((from + direction * step) % count + count) % count;
    if (IsInputDisabled(row)) continue;
    // The distance is relative to the cursor and may be negative: a wrap from 11 to 0 scrolls by
    // -11. The loop ends before it reaches the starting row again, so if every other input is
    // disabled nothing moves.
    ScrollItems(row - from);
    return;
  }
}

// Handles the CEC name event and the list's own keys, and passes everything else, key releases
// included, to ListClass. Up and down never reach the base class on a press, since its stepping
// would not go through StepToEnabledInput.
XObject* ExternalInputList::HandleEvent(Core::Event* event) {
  if (Ew::Cast<Events::CEC_EVENT_NAME_UPDATED>(event)) {
    Reload();
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return ListClass::HandleEvent(event);
  uint16_t code = key->KeyCode;
  if (code == IncreaseKey || code == DecreaseKey) {
    // Moving by hand cancels a pending delayed switch, so the input is not changed while the user
    // is still browsing.
    InputTimer.OnSetEnabled(false);
    StepToEnabledInput(code == IncreaseKey ? 1 : -1);
    EwSignal(FocusMove, this);
    return this;
  }
  if (code == Core::Right) {
    ProcessRightKey();
    return this;
  }
  if (code == Core::Input) {
    // Each press stops the timer, steps one input on and starts the delay anew, so a run of quick
    // presses tunes once, to the row where it ends. The timer must be enabled after the nested
    // call, because the IncreaseKey branch switches it off.
    InputTimer.OnSetEnabled(false);
    // A new event: the caller's one keeps its code.
    HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(IncreaseKey, true));
    InputTimer.OnSetEnabled(true);
    InputTimer.Activate();
    return this;
  }
  return ListClass::HandleEvent(event);
}

void ExternalInputList::TuneToSource(XObject*) {
  // Stopped first, so that OK pressed during the delay is not followed by a second call from the
  // timer.
  InputTimer.OnSetEnabled(false);
  auto* item = Ew::Cast<InputItem>(Focus.get());
  if (!item || !item->Enabled) return;
  SkinBin::Wrapper* device = InputListsDevice();
  // Choosing the input already on screen changes nothing on the device, but OnExit is still
  // signalled. A missing or disabled row returned earlier, without that signal.
  if (item->SourceId != device->GetCurrentSource(0)) {
    // For HDMI inputs the CEC address is handed over before the source is switched, so it is in
    // place when SetSource runs.
    if (IsHdmi(device->GetSourceType(item->SourceId)))
      device->CecData.SetHdmiCecAddrEx(item->SourceId, item->CecAddress, 1);
    device->SetSource(0, item->SourceId);
  }
  EwSignal(OnExit, this);
}

// Opens the CEC device pop-up for the focused input. It does nothing if the row has no CEC device,
// the device list is empty for that source, or the pop-up classes have not been entered.
void ExternalInputList::ProcessRightKey() {
  auto* item = Ew::Cast<InputItem>(Focus.get());
  if (!item || item->CecFlag == 0) return;
  SkinBin::Wrapper* device = InputListsDevice();
  // The device list is built on the first right key only; later presses on this list object reuse
  // it. CecInputList rebuilds it itself when a CEC name event arrives.
  if (!CecListBuilt) {
    device->CecData.InitDevList();
    CecListBuilt = true;
  }
  int32_t count = device->CecData.GetDevNumBySrcId(item->SourceId);
  if (count <= 0 || !ScreenClasses().CecInputDialog || !ScreenClasses().PopupSystem) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // The two fields are an agreement with CecInputList: Value is the number of rows, read by
  // GetItemsNum, and OpenMode is the source id, read by Initialize. Both ends have to change
  // together.
  open->Value = count;
  open->OpenMode = item->SourceId;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = ScreenClasses().CecInputDialog;
  state->Parameter = open;
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CHANGE_STATE;
  message->Object = state;
  MainApp::Messages()->Dispatch(message, ScreenClasses().PopupSystem);
}

// Reads the live state of one input into a new courier. It serves the rows and also
// IsInputDisabled, so what a row shows and what the cursor skips come from the same rules.
XObject* ListDataSource::GetInputItemData(ListDataSource* source, int32_t row) {
  SkinBin::Wrapper* device = InputListsDevice();
  auto* courier = Ew::New<InputCourier>();
  courier->ItemIndex = row;
  courier->SourceId = device->GetSourceId(row);
  courier->Text = device->GetSourceName(courier->SourceId);
  courier->SourceType = device->GetSourceType(courier->SourceId);
  // A connected CEC device takes over the label: its name is shown instead of the one stored for
  // the source. Its DeviceType value travels as CecAddress and is what TuneToSource later passes
  // to SetHdmiCecAddrEx.
  if (Structures::CECDeviceInfo* cec = device->CecData.IsCecDeviceConnected(courier->SourceId)) {
    courier->CecFlag = 1;
    courier->LabelText = cec->Name;
    courier->CecAddress = cec->DeviceType;
  } else {
    courier->LabelText = device->GetSourceLabel(courier->SourceId);
  }
  bool tuner = Constants::IsTunerSourceType(courier->SourceType);
  // The order decides. The input lock disables every input that is not a tuner; a tuner under the
  // lock falls through to the later tests. In live TV state 3 only tuners stay enabled. Otherwise
  // the stored flag counts, which is the one SkipSource writes.
  if (device->OnGetInputLock() != 0 && !tuner)
    courier->Disabled = true;
  else if (device->GetLiveTVState(0) == 3)
    courier->Disabled = !tuner;
  else
    courier->Disabled = device->GetSourceDisable(courier->SourceId);
  if (row >= 0 && row < SourceBitmapCount) courier->IndexImage = source->SourceBitmaps[row];
  return courier;
}

// CecInputItem

CecInputItem::CecInputItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  SetUpRow(*this, 250);
  OnSetFocused_Icon(SkinBin::Art::Bitmap(Bitmaps::CECInputDialogButtonFocus));
  // Unlike the input rows, these show a plain button in each state without focus, so every device
  // row has a visible background.
  Resources::Bitmap* plain = SkinBin::Art::Bitmap(Bitmaps::CECInputDialogButtonNonfocus);
  OnSetNonfocused_Icon(plain);
  OnSetDefault_Icon(plain);
  OnSetDisabled_Icon(plain);
  Marker.OnSetVisible(false);
  Marker.OnSetBounds(MakeRect(3, 1, 13, 26));
  Marker.OnSetAutoSize(true);
  Marker.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListLeftArrow));
  Add(&Marker, 0);
}

XObject* CecInputItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<CecInputCourier>(data);
  if (!courier) return data;
  // Rows count from 0 but are shown from 1, so index 0 with the name "Player" becomes "1 Player".
  // GetData relies on this form of number, one blank and name.
  XString number = EwNewStringInt(courier->ItemIndex + 1, 0);
  OnSetText(EwConcatString(EwConcatStringChar(number, u' '), courier->Text));
  SourceId = courier->SourceId;
  LogicalAddress = courier->LogicalAddress;
  OnSetIsDisabled(courier->Disabled);
  OnSetIsCurrent(courier->IsCurrent != 0);
  return data;
}

XObject* CecInputItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<CecInputCourier>(data);
  if (!courier) courier = Ew::New<CecInputCourier>();
  ListItem::GetData(courier);
  // The caption carries the number: hand back the bare name.
  int32_t blank = EwStringFindChar(Text, u' ', 0);
  // Cuts at the first blank, which is the one SetData put in, so blanks inside the name survive.
  // "2 Disc player" has 13 characters and its blank at 1, so the right 13 - 1 - 1 = 11 are kept:
  // "Disc player".
  if (blank >= 0) courier->Text = EwStringRight(Text, EwGetStringLength(Text) - blank - 1);
  courier->SourceId = SourceId;
  courier->LogicalAddress = LogicalAddress;
  courier->Disabled = IsDisabled;
  courier->IsCurrent = IsCurrent ? 1 : 0;
  return courier;
}

void CecInputItem::OnSetIsCurrent(bool value) {
  IsCurrent = value;
  Marker.OnSetVisible(value);
}

void CecInputItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  IconImage.OnSetBounds(MakeRect(0, 0, w, h));
  XRect caption = CaptionText.Bounds;
  // Moves only the left edge, leaving room for the marker of the current device, which is placed
  // at x 3. The caption starts there on unmarked rows too, so the names line up.
  caption.Point1.X = 20;
  CaptionText.OnSetBounds(caption);
}

// CecInputList

CecInputList::CecInputList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 250, 168));
  MaxItemNum = 6;
  ItemClass = &CecInputItem::EwClass;
  // Without wrap-around the focus stays put at either end. HandleEvent depends on this to notice
  // that the user wants to leave the list.
  WrapAround = false;
  OnActivateOption = Ew::MakeSlot<&CecInputList::TuneToSource>(this);
  InputTimer.OnSetEnabled(false);
  InputTimer.OnSetBegin(kInputDelay);
  InputTimer.OnSetPeriod(0);
  InputTimer.OnSetOnTrigger(Ew::MakeSlot<&CecInputList::TuneToSource>(this));
}

int32_t CecInputList::GetItemsNum(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::UserRefInt* open = OpenData(parameter);
  // The count comes from the opener, so it is held between 0 and the capacity of the CEC table. No
  // parameter means no rows.
  return open ? std::clamp(open->Value, 0, SkinBin::HdmiCecData::Capacity) : 0;
}

void CecInputList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ListClass::Initialize(parameter);
  SkinBin::UserRefInt* open = OpenData(parameter);
  // The source id has no field in this list; it lives in the data source's Param, where
  // GetCecInputItemData picks it up for each row.
  DataSource->Param = open ? open->OpenMode : 0;
  FitHeight(*this, RowHeight);
}

// Searches the row items themselves, so they must have their data by now: IsCurrent is set by
// SetData. With no current device the first row gets the focus.
int32_t CecInputList::GetFocusItemIndex() {
  int32_t position = 0;
  for (Forms::Ctrl* ctrl = GetFirstCtrl(); ctrl; ctrl = GetNextCtrl(ctrl), ++position)
    if (auto* item = Ew::Cast<CecInputItem>(ctrl); item && item->IsCurrent) return position;
  return 0;
}

XObject* CecInputList::HandleEvent(Core::Event* event) {
  if (Ew::Cast<Events::CEC_EVENT_NAME_UPDATED>(event)) {
    // The device list is rebuilt before Reload, which would otherwise read the old names. The
    // event then goes on to the input dialog as well, whose rows show the same device names as
    // labels.
    InputListsDevice()->CecData.InitDevList();
    Reload();
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    Primitives::KeyRoutingForm* inputs = widgets ? widgets->FindForm(WinIDs::WIN_ID_ExternalInputDialog) : nullptr;
    if (IsKindOf(inputs, ScreenClasses().ExternalInputDialog)) inputs->DispatchEvent(event);
    return this;
  }
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return ListClass::HandleEvent(event);
  uint16_t code = key->KeyCode;
  if (code == IncreaseKey || code == DecreaseKey) {
    InputTimer.OnSetEnabled(false);
    // The focus before and after the base call tells whether the key moved it. If it did, the key
    // is finished; if not, the list was at an end and the key belongs to the input list.
    Core::View* focused = Focus;
    XObject* handled = ListClass::HandleEvent(event);
    if (Focus.get() != focused) return handled;
    // At either end the key moves on in the input list beneath.
    if (IsKindOf(Parent, ScreenClasses().CecInputDialog)) Ew::Cast<Primitives::KeyRoutingForm>(Parent.get())->Close();
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_EVENT_CACHED;
    message->Object = event;
    if (ScreenClasses().ExternalInputDialog) MainApp::Messages()->Dispatch(message, ScreenClasses().ExternalInputDialog);
    return this;
  }
  if (code == Core::Left) {
    EwSignal(OnExit, this);
    return this;
  }
  if (code == Core::Input) {
    InputTimer.OnSetEnabled(false);
    HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(IncreaseKey, true));
    InputTimer.OnSetEnabled(true);
    InputTimer.Activate();
    return this;
  }
  return ListClass::HandleEvent(event);
}

void CecInputList::TuneToSource(XObject*) {
  InputTimer.OnSetEnabled(false);
  auto* item = Ew::Cast<CecInputItem>(Focus.get());
  if (!item || !item->Enabled) return;
  SkinBin::Wrapper* device = InputListsDevice();
  // The device address is set before the source, as in the input list, so the switch already finds
  // the chosen device.
  device->CecData.SetHdmiCecAddr(item->SourceId, item->LogicalAddress);
  // Also when the input is shown already: the device may differ.
  device->SetSource(0, item->SourceId);
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CLEAR_ALL;
  MainApp::Messages()->Dispatch(message, nullptr);
}

// Fills one CEC row. An empty slot returns a courier with only the source id set, so the caller
// gets an object in either case.
XObject* ListDataSource::GetCecInputItemData(ListDataSource* source, int32_t row) {
  auto* courier = Ew::New<CecInputCourier>();
  courier->SourceId = source->Param;
  SkinBin::HdmiCecData& cec = InputListsDevice()->CecData;
  Structures::CECDeviceInfo* info = cec.GetDevInfoBySrcId(source->Param, row);
  if (!info || info->Flag == 0) return courier;
  courier->Text = info->Name;
  courier->ItemIndex = row;
  courier->LogicalAddress = info->DeviceType;
  // The device the link talks to on this input is the current one.
  Structures::CECDeviceInfo* current = cec.IsCecDeviceConnected(source->Param);
  // Two entries are the same device when their DeviceType values agree; the pointers are not
  // compared. Without a connected device no row is marked.
  courier->IsCurrent = current && current->DeviceType == info->DeviceType ? 1 : 0;
  return courier;
}

// InputLabelingItem

InputLabelingItem::InputLabelingItem(XObject* link, XHandle argument) : ListItem(link, argument) {
  OnSetBounds(MakeRect(0, 0, 320, 26));
  // Green activates the row and so leads to DoChangeLabel and the keyboard. OK has no such role
  // here; HandleEvent consumes it.
  ActivateKey = Core::Green;
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::InputLabelsListButtonFocus));
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetVisible(true);
  OnSetTextAlignH(1);
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetEllipsis(true);
  IconImage.OnSetVisible(false);
  OnSetFocused_TextFont(TextFont);
  const XVariant<XStringConst>* presets[PresetCount] = {
      &Strings::SID_LABEL_NONE,   &Strings::SID_LABEL_AIR,      &Strings::SID_LABEL_CABLE,
      &Strings::SID_LABEL_DVD,    &Strings::SID_LABEL_GAME,     &Strings::SID_LABEL_PC,
      &Strings::SID_LABEL_RECORDER, &Strings::SID_LABEL_SATELLITE, &Strings::SID_LABEL_VCR};
  // Choice 0 is no label: stored empty, shown as "--".
  Presets[0] = EwNewStringAnsi("");
  // Starts at 1 because entry 0 was set to the empty string above. SID_LABEL_NONE stays in the
  // table only to keep the other indices in step with the choices.
  for (int32_t i = 1; i < PresetCount; ++i) Presets[i] = Strings::Text(*presets[i]);
  for (Views::Rectangle* divider : {&LeftDivider, &RightDivider}) {
    divider->OnSetVisible(false);
    divider->OnSetColor(kMenuBackground);
    Add(divider, 0);
  }
  CheckBoxImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::CheckBox));
  CheckBoxImage.OnSetAlignH(1);
  CheckBoxImage.OnSetAlignV(1);
  CheckBoxImage.OnSetBounds(MakeRect(326, 11, 355, 29));
  CheckBoxImage.OnSetAutoSize(true);
  Label.OnSetBounds(MakeRect(340, 46, 461, 74));
  Label.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  Label.OnSetString(Strings::Text(Strings::SID_LABEL_NONE));
  Label.OnSetAlignH(1);
  Label.OnSetAlignV(1);
  Label.OnSetColor(SkinBin::Art::WhiteColor);
  Label.OnSetEllipsis(true);
  RightArrow.OnSetVisible(false);
  RightArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListRightArrow));
  RightArrow.OnSetBounds(MakeRect(270, 0, 280, 25));
  RightArrow.OnSetAutoSize(true);
  LeftArrow.OnSetVisible(false);
  LeftArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::InputListLeftArrow));
  LeftArrow.OnSetBounds(MakeRect(136, 0, 146, 25));
  LeftArrow.OnSetAutoSize(true);
  Add(&CheckBoxImage, 0);
  Add(&Label, 0);
  Add(&RightArrow, 0);
  Add(&LeftArrow, 0);
}

// The qualified call goes straight to the button class, so an override of HandleFocus in ListItem
// does not run for these rows.
void InputLabelingItem::HandleFocus(bool focused) {
  ::Button::ButtonClass::HandleFocus(focused);
}

// Left and right step through the labels and red toggles the skip flag. Anything but a key press
// is returned as unhandled without asking the base class. Each handled key signals FocusMove,
// since the list hands its own slot to the rows and would not learn of keys consumed here.
XObject* InputLabelingItem::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  switch (key->KeyCode) {
    case Core::Left: ChangeLabel(false); break;
    case Core::Right: ChangeLabel(true); break;
    case Core::Ok: break;
    case Core::Red: SkipSource(); break;
    default: {
      XObject* handled = ListItem::HandleEvent(event);
      if (handled) EwSignal(FocusMove, this);
      return handled;
    }
  }
  EwSignal(FocusMove, this);
  return this;
}

int32_t InputLabelingItem::Choices() const {
  // Without a typed label there is nothing at choice 9 to show.
  if (EwGetStringLength(CustomLabel) == 0) return PresetCount;
  // Held to 9 or 10, so an odd count from a courier cannot lead past the typed label.
  return std::clamp(ChoiceCount, PresetCount, PresetCount + 1);
}

void InputLabelingItem::ChangeLabel(bool next) {
  int32_t count = Choices();
  int32_t i = LabelOptionIndex;
  // Both directions wrap. With 10 choices, next from 9 gives 0 and previous from 0 gives 9. If the
  // typed label has gone and the index is still 9, the count is 9: next gives 0 and previous gives
  // min(8, 8) = 8, both valid presets.
  if (next)
    i = i + 1 >= count ? 0 : i + 1;
  else
    i = i > 0 ? std::min(i - 1, count - 1) : count - 1;
  XString text = CustomLabel;
  // The typed label is used only for choice 9 while it exists. In the other cases the index is
  // clamped to the preset table before it is read.
  if (i != CustomChoice || count <= PresetCount) text = Presets[std::clamp(i, 0, PresetCount - 1)];
  // The row shows a label only once the store has kept it.
  if (!InputListsDevice()->SetSourceLabel(SourceId, text)) return;
  LabelOptionIndex = i;
  OnSetLabelText(text);
}

// The flag is flipped first and then stored, so the value written is the new one. The input list
// reads it through GetSourceDisable and steps over the input.
void InputLabelingItem::SkipSource() {
  OnSetIsSkip(!IsSkip);
  InputListsDevice()->SetSourceDisable(SourceId, IsSkip ? 1 : 0);
}

XString InputLabelingItem::KeyPadText() const {
  // The typed label must exist and be the last choice, index 9 of 10. With a preset chosen the
  // keyboard starts empty, even though a typed label is still kept.
  if (EwGetStringLength(CustomLabel) > 0 && LabelOptionIndex == Choices() - 1 && Choices() > PresetCount)
    return CustomLabel;
  return EwNewStringAnsi("");
}

void InputLabelingItem::OnSetIsSkip(bool value) {
  IsSkip = value;
  CheckBoxImage.OnSetBitmap(SkinBin::Art::Bitmap(value ? Bitmaps::CheckBoxCheck : Bitmaps::CheckBox));
}

void InputLabelingItem::OnSetLabelText(XString value) {
  LabelText = value;
  // Only the display replaces an empty label by the "none" text. LabelText stays empty, which is
  // what the comparison with Presets[0] in SetData needs.
  Label.OnSetString(EwGetStringLength(value) == 0 ? Strings::Text(Strings::SID_LABEL_NONE) : value);
}

XObject* InputLabelingItem::SetData(XObject* data) {
  ListItem::SetData(data);
  auto* courier = Ew::Cast<InputLabelingCourier>(data);
  if (!courier) return data;
  SourceId = courier->SourceId;
  OnSetIsSkip(courier->IsSkip != 0);
  OnSetLabelText(courier->LabelText);
  ChoiceCount = courier->ChoiceCount;
  CustomLabel = courier->CustomLabel;
  // The typed label is compared before the presets, so one spelled like a preset, say the "DVD"
  // text, is taken as choice 9 and not as 3. An empty typed label is left out, or it would match a
  // row that has no label.
  if (EwGetStringLength(CustomLabel) > 0 && EwCompString(LabelText, CustomLabel) == 0) {
    LabelOptionIndex = CustomChoice;
  } else {
    for (int32_t i = 0; i < PresetCount; ++i)
      if (EwCompString(LabelText, Presets[i]) == 0) {
        LabelOptionIndex = i;
        break;
      }
  }
  return data;
}

XObject* InputLabelingItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<InputLabelingCourier>(data);
  if (!courier) courier = Ew::New<InputLabelingCourier>();
  ListItem::GetData(courier);
  courier->SourceId = SourceId;
  courier->IsSkip = IsSkip ? 1 : 0;
  courier->LabelText = LabelText;
  courier->ChoiceCount = ChoiceCount;
  courier->CustomLabel = CustomLabel;
  return courier;
}

// Splits the row into fixed columns: caption up to 128, label from 130 to 286, and the check box
// in what is left from 288, with two pixels for a divider between them.
void InputLabelingItem::Refresh() {
  ListItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  LeftDivider.OnSetBounds(MakeRect(128, 0, 130, h));
  RightDivider.OnSetBounds(MakeRect(286, 0, 288, h));
  CaptionText.OnSetBounds(MakeRect(0, 0, 128, h));
  Label.OnSetBounds(MakeRect(130, 0, 286, h));
  XPoint box = Core::RectSize(CheckBoxImage.Bounds);
  // Centres the box in the last column. In a row of 320 by 26, a box of 20 by 18 gets x = 288 +
  // (32 - 20) / 2 = 294 and y = (26 - 18) / 2 = 4.
  int32_t x = 288 + (w - 288 - box.X) / 2, y = (h - box.Y) / 2;
  CheckBoxImage.OnSetBounds(MakeRect(x, y, x + box.X, y + box.Y));
  CentreVertically(LeftArrow, LeftArrow.Bounds.Point1.X, h);
  CentreVertically(RightArrow, RightArrow.Bounds.Point1.X, h);
  LeftArrow.OnSetVisible(OnFocusPath);
  RightArrow.OnSetVisible(OnFocusPath);
  if (Label.Font.get() != CaptionText.Font.get()) Label.OnSetFont(CaptionText.Font);
  // The label copies the caption's font and colour, so it follows the row's state without a
  // palette of its own. Each is set only when it differs, which leaves an unchanged label alone.
  if (!SameColor(Label.Color, CaptionText.Color)) Label.OnSetColor(CaptionText.Color);
}

// InputLabelingList

InputLabelingList::InputLabelingList(XObject* link, XHandle argument) : ListClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 360, 208));
  MaxItemNum = 8;
  ItemXOffset = 20;
  ItemClass = &InputLabelingItem::EwClass;
  OnActivateOption = Ew::MakeSlot<&InputLabelingList::DoChangeLabel>(this);
  SetUpIndicators(*this, UpIndicator, MakeRect(340, -4, 360, 16), DownIndicator, MakeRect(340, 174, 360, 194));
  UpIndicator.OnSetVisible(true);
  DownIndicator.OnSetVisible(true);
}

void InputLabelingList::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ListClass::Initialize(parameter);
  // Registration is what brings MSG_LABEL_CHANGE to HandleMessage. Close undoes it, so the two
  // calls have to stay paired.
  MainApp::Messages()->Register(this);
}

void InputLabelingList::Close() {
  ListClass::Close();
  MainApp::Messages()->UnRegister(this);
}

void InputLabelingList::Refresh() {
  ListClass::Refresh();
  PlaceIndicators(*this, UpIndicator, DownIndicator);
}

// Gives each row the list's FocusMove slot, because the rows consume left, right, OK and red
// themselves. The walk ends at the first position without a control.
void InputLabelingList::InitializeItems() {
  for (int32_t k = 0; Forms::Ctrl* ctrl = GetCtrlAt(k); ++k)
    if (auto* item = Ew::Cast<InputLabelingItem>(ctrl)) item->OnSetFocusMove(FocusMove);
}

int32_t InputLabelingList::GetItemsNum(Primitives::KeyRoutingParameter*) { return InputListsDevice()->GetValidSourceNum(); }

void InputLabelingList::DoChangeLabel(XObject* sender) {
  // The row, not the list, is passed on as sender, so the owner can ask it for KeyPadText.
  if (Ew::Cast<InputLabelingItem>(sender)) EwSignal(OnChangeLabel, sender);
}

void InputLabelingList::HandleMessage(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_LABEL_CHANGE) return;
  // Signalled for each label message, before the text is looked at, so the owner also hears of a
  // result that is unchanged or carries no text.
  EwSignal(OnLabelTyped, this);
  auto* typed = Ew::Cast<Structures::RefString>(message->Object.get());
  auto* item = Ew::Cast<InputLabelingItem>(Focus.get());
  if (!typed || !item) return;
  XString text = typed->Value;
  // Both must match to skip the write. Typing the text of the preset now shown still goes on,
  // because the typed label has yet to be stored.
  if (EwCompString(text, item->LabelText) == 0 && EwCompString(text, item->CustomLabel) == 0) return;
  SkinBin::Wrapper* device = InputListsDevice();
  // The row shows the typed label only once the store has kept it; the
  // label shown before is written back should half of it have been kept.
  XString shown = item->LabelText, typedBefore = item->CustomLabel;
  // The label in use and the typed label are two entries in the store and both must be kept. If
  // the first is refused the second is not tried. The row's fields are still untouched here, so a
  // refusal needs no repair on the screen.
  if (!device->SetSourceLabel(item->SourceId, text) || !device->SetSourceCustomLabel(item->SourceId, text)) {
    device->SetSourceLabel(item->SourceId, shown);
    device->SetSourceCustomLabel(item->SourceId, typedBefore);
    EwSignal(OnLabelRefused, this);
    return;
  }
  if (EwGetStringLength(text) == 0) {
    // An empty typed label is no label: nothing is left at choice 9.
    item->OnSetCustomLabel(text);
    item->OnSetLabelText(text);
    item->LabelOptionIndex = 0;
    item->ChoiceCount = InputLabelingItem::PresetCount;
  } else {
    item->OnSetLabelText(text);
    item->OnSetCustomLabel(text);
    // Index 9 and count 10 go together with a non-empty CustomLabel; Choices and KeyPadText count
    // on all three agreeing. The empty case above likewise resets the index to 0 and the count to
    // 9.
    item->LabelOptionIndex = InputLabelingItem::CustomChoice;
    item->ChoiceCount = InputLabelingItem::PresetCount + 1;
  }
}

XObject* ListDataSource::GetInputLabelingItemData(ListDataSource*, int32_t row) {
  SkinBin::Wrapper* device = InputListsDevice();
  auto* courier = Ew::New<InputLabelingCourier>();
  courier->ItemIndex = row;
  courier->SourceId = device->GetSourceId(row);
  courier->Text = device->GetSourceName(courier->SourceId);
  courier->LabelText = device->GetSourceLabel(courier->SourceId);
  courier->IsSkip = device->GetSourceDisable(courier->SourceId) ? 1 : 0;
  courier->CustomLabel = device->GetSourceCustomLabel(courier->SourceId);
  // Ten choices are the nine presets plus the typed label. The count is derived from the stored
  // text each time, so reloaded rows agree with what HandleMessage set.
  courier->ChoiceCount = EwGetStringLength(courier->CustomLabel) > 0 ? 10 : 9;
  return courier;
}

}  // namespace ListForm

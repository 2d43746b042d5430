/*
 * Lets the user block levels of a downloaded rating table, either in one grid window or in a
 * dialog of dimensions that leads to a dialog of levels. The edits collect in a copy, RRTArray,
 * held by the device's rating data, and reach the television when Done is pressed in the grid or
 * when the level dialog goes back. The result is then read back, since a write can be refused. The
 * windows follow one another through ChangeState, with a State naming the class and a UserRefInt
 * carrying a number and the open mode.
 */
#include "units/ParentalLocks/DynamicRatings.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ParentalLocks/ParentalLocks.h"
#include "units/ParentalLocks/RatingLimits.h"
#include "units/ParentalLocks/Ratings.h"
#include "units/ParentalLocks/Texts.h"
#include "units/ProductWrapper/Records.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(ParentalLocks::EditDynamicRatings, NonMenuSystem::BorderWidgetClass)
EW_DEFINE_CLASS(ParentalLocks::RRTDimensionDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(ParentalLocks::RRTLevelDialog, NonMenuSystem::WyrWidgetClass)

namespace ParentalLocks {

using Core::MakeRect;

namespace {

constexpr XColor kDynamicText{0xC8, 0xC8, 0xC8, 0xFF};
constexpr XColor kDynamicPanel{0x2A, 0x29, 0x28, 0xFF};
constexpr int32_t kDimensionRow = 28;
constexpr int32_t kLevelRow = 32;

// One object shared by everything in this file. The region, dimension and level set on it stay
// selected, so code selects first and reads afterwards.
SkinBin::DynamicRatingData& RatingData() { return NonMenuSystem::Device()->RatingRegion; }

// Whether every level of the region is blocked in the television exactly
// as in the copy; a refused write leaves a difference.
bool CopyAgreesWithTelevision() {
  SkinBin::DynamicRatingData& data = RatingData();
  int32_t region = ListForm::StoredRatingRegion();
  // With no region or no copy there is nothing to compare, and that counts as agreement.
  if (region == 0 || !data.RRTArray) return true;
  data.SetRegionDimension(region, 0);
  data.GetRegionInfo();
  // The television may report more dimensions than the array holds. Those beyond its size are left
  // out of the comparison, as are surplus levels below.
  int32_t dimensions = std::min(data.DimensionCount, SkinBin::RRT_Array::Dimensions);
  for (int32_t dimension = 0; dimension < dimensions; ++dimension) {
    data.SetRegionDimension(region, dimension);
    data.GetDimensionInfo();
    int32_t levels = std::min(data.LevelCount, SkinBin::RRT_Array::Levels);
    for (int32_t level = 0; level < levels; ++level) {
      data.SetLevel(level);
      data.GetRatingLevel();
      // Any nonzero entry in the copy counts as blocked. One difference settles the answer.
      if (data.Blocked != (data.GetRRTArray(dimension, level) != 0)) return false;
    }
  }
  return true;
}

// The copy goes to the television; false when the television refused some
// of it, the copy then holding what the television keeps.
bool ApplyCopy() {
  SkinBin::DynamicRatingData& data = RatingData();
  int32_t region = ListForm::StoredRatingRegion();
  if (region == 0) return true;
  data.SetRegionDimension(region, 0);
  data.GetRegionInfo();
  data.ApplyRRTArray();
  // ApplyRRTArray's outcome is judged by reading the levels back, not by a return value.
  if (CopyAgreesWithTelevision()) return true;
  // The comparison has moved the selection: after three equal dimensions and a difference in the
  // fourth, dimension 3 is still selected. The region is therefore selected afresh before the copy
  // is reloaded, which discards the refused edits.
  data.SetRegionDimension(region, 0);
  data.GetRegionInfo();
  data.LoadRRTArray();
  return false;
}

// The framed dialogs place their list under the caption's divider.
void PlaceUnderCaption(NonMenuSystem::WyrWidgetClass& dialog, Core::Group& list) {
  int32_t top = dialog.Divider.Bounds.Point2.Y + 6;
  list.OnSetBounds(Core::RectAt(list.Bounds, XPoint{dialog.FrameWidth, top}));
}

// The dialog loses the height of the rows its list does not fill.
void ShrinkForRows(NonMenuSystem::WyrWidgetClass& dialog, const ListForm::ListClass& list, int32_t rowHeight) {
  // Example: with room for 8 rows, 3 items, an interval of 2 and a row height of 28, 5 rows are
  // missing and the bottom edge rises by 150. A negative item count is treated as 0. The reduction
  // starts from the current bounds, so a second call would shrink the dialog again.
  int32_t missing = list.MaxItemNum - std::max(list.ItemNum, 0);
  if (missing <= 0) return;
  XRect b = dialog.Bounds;
  dialog.OnSetBounds(
      MakeRect(b.Point1.X, b.Point1.Y, b.Point2.X, b.Point2.Y - (list.ItemInterval + rowHeight) * missing));
}

SkinBin::UserRefInt* OpenValue(Primitives::KeyRoutingParameter* parameter) {
  return parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
}

}  // namespace

// EditDynamicRatings

EditDynamicRatings::EditDynamicRatings(XObject* link, XHandle argument)
    : NonMenuSystem::BorderWidgetClass(link, argument) {
  OnSetCaption(EwGetVariantOfString(&TxtEditAlternateRatings));
  OnTimeOut = XSlot{};
  HelpPanel.OnSetBounds(MakeRect(7, 313, 641, 341));
  HelpPanel.OnSetColor(kDynamicPanel);
  HelpText.OnSetBounds(MakeRect(13, 313, 641, 341));
  HelpText.OnSetFont(static_cast<Resources::Font*>(EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass)));
  HelpText.OnSetColor(kDynamicText);
  HelpText.OnSetAlignV(1);
  HelpText.OnSetEllipsis(true);
  HelpText.OnSetString(EwNewStringAnsi("Help"));
  Dimensions.OnSetBounds(MakeRect(7, 27, 641, 307));
  Dimensions.OnSetOnFocusOption(Ew::MakeSlot<&EditDynamicRatings::PostUpdateRRTHelp>(this));
  Dimensions.OnSetFocusMove(Ew::MakeSlot<&EditDynamicRatings::DoFocusMove>(this));
  ResetButton.OnSetText(Strings::Text(Strings::SID_RESET));
  ResetButton.OnSetHelpString(EwNewStringAnsi(""));
  // Done spans 174 to 314 and Reset 334 to 474: both are 140 wide, 20 apart and centred in the 648
  // wide window.
  ResetButton.OnSetBounds(MakeRect(334, 346, 474, 374));
  ResetButton.OnSetOnActivate(Ew::MakeSlot<&EditDynamicRatings::DoReset>(this));
  ResetButton.OnSetOnFocus(Ew::MakeSlot<&EditDynamicRatings::UpdateRRTHelp>(this));
  DoneButton.OnSetText(Strings::Text(Strings::SID_DONE));
  DoneButton.OnSetHelpString(EwNewStringAnsi(""));
  DoneButton.OnSetBounds(MakeRect(174, 346, 314, 374));
  DoneButton.OnSetOnActivate(Ew::MakeSlot<&EditDynamicRatings::DoApplyRRT>(this));
  DoneButton.OnSetOnFocus(Ew::MakeSlot<&EditDynamicRatings::UpdateRRTHelp>(this));
  // The panel is added before the text, which has to appear in front of it.
  Add(&HelpPanel, 0);
  Add(&HelpText, 0);
  Add(&Dimensions, 0);
  Add(&ResetButton, 0);
  Add(&DoneButton, 0);
  OnSetFocus(&Dimensions);
  OnSetBounds(MakeRect(0, 0, 648, 380));
  Refresh();
}

void EditDynamicRatings::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  PrevState = &EditRatingLimits::EwClass;
  Dimensions.Initialize(nullptr);
  // An empty grid leaves the buttons to take the keys.
  if (!Dimensions.Visible) OnSetFocus(&DoneButton);
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(RatingHelpMask, RatingHelpTexts());
  // The grid has its focused level two cycles from now.
  EwIdleSignal(Ew::MakeSlot<&EditDynamicRatings::UpdateRRTHelp>(this));
}

// Tells by the sender what has the focus: the two buttons clear the help line, and any other
// sender shows the help of the grid.
void EditDynamicRatings::UpdateRRTHelp(XObject* sender) {
  if (sender == &ResetButton || sender == &DoneButton) {
    HelpText.OnSetString(EwNewStringAnsi(""));
    return;
  }
  HelpText.OnSetString(Dimensions.GetButtonHelp());
}

// Posted instead of called directly, so the help is read after the grid has finished handling the
// focus change.
void EditDynamicRatings::PostUpdateRRTHelp(XObject*) {
  EwPostSignal(Ew::MakeSlot<&EditDynamicRatings::UpdateRRTHelp>(this));
}

void EditDynamicRatings::DoFocusMove(XObject*) { ResetTimeout(this); }

// When everything was accepted, the window stays open unchanged. After a refusal, ApplyCopy has
// already reloaded the copy, so the grid is built again before the message appears.
void EditDynamicRatings::DoApplyRRT(XObject*) {
  if (ApplyCopy()) return;
  // The grid shows what the television keeps.
  Dimensions.Initialize(nullptr);
  ShowRefused(this);
}

void EditDynamicRatings::DoReset(XObject*) {
  // Fetched before Close, so that opening the next window does not depend on what Close leaves in
  // OwnerSubSystem.
  NonMenuSystem::NonMenuSystem* popups = OwnerSubSystem;
  if (!popups) return;
  Close();
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // Nothing is reset here; the confirmation dialog is told what to ask about and gets this window
  // as its previous state.
  open->Value = NonMenuSystem::ConfirmTypeResetRRT;
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &NonMenuSystem::ConfirmMultiOptionDialog::EwClass;
  state->PrevState = &EditDynamicRatings::EwClass;
  state->Parameter = open;
  popups->ChangeState(state);
}

XObject* EditDynamicRatings::HandleEvent(Core::Event* event) {
  // SelectByArrow runs for key presses alone, so releasing an arrow key does not move the focus a
  // second time. Events it does not take go on to the base class.
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || !Forms::SelectByArrow(*this, key->KeyCode))
    return NonMenuSystem::WidgetClass::HandleEvent(event);
  ResetTimeout(this);
  return this;
}

// RRTDimensionDialog

RRTDimensionDialog::RRTDimensionDialog(XObject* link, XHandle argument)
    : NonMenuSystem::WyrWidgetClass(link, argument) {
  FrameWidth = 0;
  OnSetCaption(EwNewStringAnsi("DownLoadable U.S Rating"));
  // The size, 290 by 224, is what counts here, because Refresh moves the list to FrameWidth and
  // below the divider.
  Dimensions.OnSetBounds(MakeRect(30, 80, 320, 304));
  Add(&Dimensions, 0);
  OnSetFocus(&Dimensions);
  OnSetBounds(MakeRect(0, 0, 358, 350));
  Refresh();
}

void RRTDimensionDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  PrevState = GetMenuPages().RatingsLocksMenu;
  // From the menu, Back shows the hidden menus again, as the rating dialogs do.
  IsShortcut = MenuTriggered;
  // Must precede the list's Initialize, which follows with the focus index in place. On return
  // from the levels of dimension 2, the value is 2 and that row gets the focus.
  if (SkinBin::UserRefInt* open = OpenValue(parameter)) Dimensions.InitialFocusIndex = open->Value;
  Dimensions.Initialize(Primitives::NewRoutingParameter(this));
  ShrinkForRows(*this, Dimensions, kDimensionRow);
}

void RRTDimensionDialog::Refresh() {
  // The base class goes first, since the list is placed from the divider's bounds.
  NonMenuSystem::WyrWidgetClass::Refresh();
  PlaceUnderCaption(*this, Dimensions);
}

void RRTDimensionDialog::OpenLevels(int32_t dimension) {
  NonMenuSystem::NonMenuSystem* popups = OwnerSubSystem;
  if (!popups) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = dimension;
  // Carries on how this dialog was opened, so the level dialog knows whether it came from the
  // menu.
  open->OpenMode = MenuTriggered ? Constants::MSG_FROM_MENUSYSTEM : Constants::MSG_FROM_NONMENUSYSTEM;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &RRTLevelDialog::EwClass;
  state->PrevState = &RRTDimensionDialog::EwClass;
  state->Parameter = open;
  popups->ChangeState(state);
}

// RRTLevelDialog

RRTLevelDialog::RRTLevelDialog(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {
  FrameWidth = 0;
  PrevState = &RRTDimensionDialog::EwClass;
  Add(&Levels, 0);
  OnSetFocus(&Levels);
  OnSetBounds(MakeRect(0, 0, 288, 350));
  Refresh();
}

void RRTLevelDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  if (SkinBin::UserRefInt* open = OpenValue(parameter)) Levels.Dimension = open->Value;
  Levels.Initialize(Primitives::NewRoutingParameter(this));
  ShrinkForRows(*this, Levels, kLevelRow);
  // Set here and not in the constructor, because the caption depends on the dimension received
  // above.
  OnSetCaption(ListForm::RRTDimensionCaption(Levels.Dimension));
}

void RRTLevelDialog::Refresh() {
  NonMenuSystem::WyrWidgetClass::Refresh();
  PlaceUnderCaption(*this, Levels);
}

void RRTLevelDialog::EnterPrevState(XObject*) {
  // The levels edited here are written before the dimensions come back,
  // which read them from the television again.
  bool applied = ApplyCopy();
  NonMenuSystem::NonMenuSystem* popups = OwnerSubSystem;
  // Taken before Close, like the subsystem pointer, while the dialog is still open.
  int32_t mode = NextOpenMode();
  Close();
  if (!applied) ShowRefused(this);
  if (!PrevState || !popups) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // Returns the dimension as the focus index for the dimension dialog.
  open->Value = Levels.Dimension;
  open->OpenMode = mode;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = PrevState;
  state->Parameter = open;
  popups->ChangeState(state);
}

}  // namespace ParentalLocks

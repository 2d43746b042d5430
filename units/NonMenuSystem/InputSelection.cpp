/*
 * Builds three pop-ups, one to choose an external input, one to choose a CEC device and one to
 * label inputs, each a frame around a list that does the main work. The constructors wire the
 * list's slots to the dialog; Initialize then sets up the list and cuts the dialog's height to the
 * rows it reports, and Refresh places the parts. To edit a label, OpenKeyPad starts the keypad
 * with the list as its trigger, so the typed text goes to the list, whose label-typed slot leads
 * to TakeFocus.
 */
#include "units/NonMenuSystem/InputSelection.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/KeyPad.h"
#include "units/ProductWrapper/Records.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(NonMenuSystem::ExternalInputDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::CecInputDialog, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::InputLabelingDialog, NonMenuSystem::WyrWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

constexpr int32_t kInputRowHeight = 28;
constexpr int32_t kLabelRowHeight = 26;

// The lists reach these pop-ups and the controller by class.
void EnterScreenClasses() {
  ListForm::InputScreenClasses classes;
  classes.PopupSystem = &NonMenuSystem::EwClass;
  classes.ExternalInputDialog = &ExternalInputDialog::EwClass;
  classes.CecInputDialog = &CecInputDialog::EwClass;
  ListForm::SetInputScreenClasses(classes);
}

// Shrinks the pop-up by one row and gap for each row its list does not fill;
// the top edge stays.
void FitHeight(WidgetClass& dialog, const ListForm::ListClass& list, int32_t rowHeight) {
  // Works from the current bounds, so it must run once, after the list is initialized; a second
  // call would shrink the pop-up again. With 4 of 10 rows, a gap of 2 and a row height of 28, 6
  // rows are missing and the height drops by 6 * 30 = 180.
  if (list.ItemNum >= list.MaxItemNum) return;
  int32_t missing = list.MaxItemNum - std::max(list.ItemNum, 0);
  XRect b = dialog.Bounds;
  b.Point2.Y = std::max(b.Point1.Y, b.Point2.Y - (list.ItemInterval + rowHeight) * missing);
  dialog.OnSetBounds(b);
}

template <class View>
void MoveTo(View& view, XPoint origin) {
  view.OnSetBounds(Core::RectAt(view.Bounds, origin));
}

// A framed pop-up without the frame border: the content reaches the edge.
void NoFrame(WyrWidgetClass& dialog, int32_t w, int32_t h) {
  dialog.FrameWidth = 0;
  dialog.OnSetBounds(MakeRect(0, 0, w, h));
}

}  // namespace

Primitives::KeyRoutingForm* NonMenuSystem::OpenInputSelection() {
  ClearAll(this);
  return OpenState(&ExternalInputDialog::EwClass, nullptr);
}

// ExternalInputDialog

ExternalInputDialog::ExternalInputDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  EnterScreenClasses();
  WinID = WinIDs::WIN_ID_ExternalInputDialog;
  Layer = 0x20;
  NoFrame(*this, 370, 410);
  WidgetOrigin = XPoint{60, 60};
  Background.OnSetVisible(false);
  OnSetCaption(Strings::Text(Strings::SID_INPUTS));
  List.OnSetFocusMove(Ew::MakeSlot<&ExternalInputDialog::ResetTimeout>(this));
  List.OnSetOnExit(Ew::MakeSlot<&ExternalInputDialog::Exit>(this));
  Add(&List, 0);
  OnSetFocus(&List);
  Refresh();
}

void ExternalInputDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  List.Initialize(nullptr);
  FitHeight(*this, List, ListForm::ExternalInputList::RowHeight);
  MainApp::Messages()->Register(this);
}

void ExternalInputDialog::HandleMessage(Structures::Message* message) {
  WyrWidgetClass::HandleMessage(message);
  // A cached event arrives inside a message; it is dispatched here as if it had just been sent to
  // the dialog, and other messages go no further than the base.
  if (!message || message->Id != Constants::MSG_EVENT_CACHED) return;
  if (auto* event = Ew::Cast<Core::Event>(message->Object.get())) DispatchEvent(event);
}

void ExternalInputDialog::HandleFocus(bool focused) {
  WyrWidgetClass::HandleFocus(focused);
  // The time-out follows the focus, so it does not run out while another pop-up has taken the
  // focus.
  SetTimeout(focused);
}

void ExternalInputDialog::Refresh() {
  WyrWidgetClass::Refresh();
  MoveTo(List, XPoint{FrameWidth + 11, CaptionText.Bounds.Point2.Y + 6});
}

void ExternalInputDialog::Close() {
  WyrWidgetClass::Close();
  // Undoes the registration made in Initialize; without it messages would keep reaching a closed
  // dialog.
  MainApp::Messages()->UnRegister(this);
}

// CecInputDialog

CecInputDialog::CecInputDialog(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  EnterScreenClasses();
  WinID = WinIDs::WIN_ID_CecInputDialog;
  Layer = 0x40;
  OnSetBounds(MakeRect(0, 0, 250, 181));
  WidgetOrigin = XPoint{378, 234};
  Background.OnSetVisible(false);
  for (Views::Image* frame : {&BottomFrame, &TopFrame}) {
    // The height of 10 is provisional: with auto size on, each strip takes the size of its bitmap,
    // and Refresh measures the strips from that.
    frame->OnSetBounds(MakeRect(0, 0, 250, 10));
    frame->OnSetAutoSize(true);
    Add(frame, 0);
  }
  BottomFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::CECListBottomFrame));
  TopFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::CECListTopFrame));
  List.OnSetFocusMove(Ew::MakeSlot<&CecInputDialog::ResetTimeout>(this));
  List.OnSetOnExit(Ew::MakeSlot<&CecInputDialog::Exit>(this));
  Add(&List, 0);
  OnSetFocus(&List);
  Refresh();
}

void CecInputDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  // Without a parameter there is no input to list devices of.
  if (!parameter) return;
  auto* own = Primitives::NewRoutingParameter(this, parameter->Data.get());
  List.Initialize(own);
  FitHeight(*this, List, ListForm::CecInputList::RowHeight);
}

void CecInputDialog::Refresh() {
  WidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  int32_t top = Core::RectHeight(TopFrame.Bounds), bottom = Core::RectHeight(BottomFrame.Bounds);
  MoveTo(TopFrame, XPoint{0, 0});
  MoveTo(BottomFrame, XPoint{0, h - bottom});
  // The ground fills only the space between the strips: with strips of 10 and a height of 181 it
  // runs from y 10 to 171. The list starts one pixel higher, over the last row of the top strip.
  Background.OnSetBounds(MakeRect(0, top, w, h - bottom));
  MoveTo(List, XPoint{0, top - 1});
}

// InputLabelingDialog

InputLabelingDialog::InputLabelingDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_InputLabelingDialog;
  Layer = 0x20;
  NoFrame(*this, 450, 360);
  Background.OnSetVisible(false);
  IsShortcut = true;
  OnSetCaption(Strings::Text(Strings::SID_INPUT_LABELS));
  auto* font = SkinBin::Art::Font(Fonts::MediumFont);
  const XVariant<XStringConst>* texts[] = {&Strings::SID_INPUT, &Strings::SID_LABEL, &Strings::SID_SKIP};
  Views::Text* headings[] = {&InputHeading, &LabelHeading, &SkipHeading};
  for (int32_t i = 0; i < 3; ++i) {
    headings[i]->OnSetFont(font);
    headings[i]->OnSetColor(SkinBin::Art::HeadingTextColor);
    headings[i]->OnSetAlignH(1);
    headings[i]->OnSetAlignV(1);
    headings[i]->OnSetString(Strings::Text(*texts[i]));
    Add(headings[i], 0);
  }
  List.OnSetFocusMove(Ew::MakeSlot<&InputLabelingDialog::ResetTimeout>(this));
  // Leaving this list is bound to ClearAll, where the other two dialogs use Exit.
  List.OnSetOnExit(Ew::MakeSlot<&InputLabelingDialog::ClearAll>(this));
  List.OnSetOnChangeLabel(Ew::MakeSlot<&InputLabelingDialog::OpenKeyPad>(this));
  List.OnSetOnLabelTyped(Ew::MakeSlot<&InputLabelingDialog::TakeFocus>(this));
  Add(&List, 0);
  OnSetFocus(&List);
  Refresh();
}

void InputLabelingDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  List.Initialize(Primitives::NewRoutingParameter(this));
  FitHeight(*this, List, ListForm::InputLabelingList::RowHeight);
}

void InputLabelingDialog::HandleFocus(bool focused) {
  WyrWidgetClass::HandleFocus(focused);
  if (!focused || !OwnerSubSystem) return;
  // HelpBar pairs captions with mask bits from the lowest up, so these four must keep the order
  // left/right, red, green, return. A caption with a comma in it would count as two.
  XString help = Strings::Text(Strings::SID_EDIT);
  for (const XVariant<XStringConst>* text : {&Strings::SID_SKIP, &Strings::SID_USER_INPUT, &Strings::SID_BACK})
    help = EwConcatString(EwConcatStringChar(help, u','), Strings::Text(*text));
  OwnerSubSystem->UpdateHelp(HelpLR | HelpRed | HelpGreen | HelpReturn, help);
}

void InputLabelingDialog::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t fw = FrameWidth;
  int32_t top = CaptionText.Bounds.Point2.Y + 4;
  // With FrameWidth 0 the columns run from 31 to 159, 161 to 317 and 319 to 379, 2 pixels apart,
  // and the list starts right under the 27 pixel headings.
  int32_t x = fw + 31;
  InputHeading.OnSetBounds(MakeRect(x, top, x + 128, top + 27));
  x += 128 + 2;
  LabelHeading.OnSetBounds(MakeRect(x, top, x + 156, top + 27));
  x += 156 + 2;
  SkipHeading.OnSetBounds(MakeRect(x, top, x + 60, top + 27));
  MoveTo(List, XPoint{fw + 11, top + 27});
}

void InputLabelingDialog::Close() {
  List.Close();
  WyrWidgetClass::Close();
}

void InputLabelingDialog::TakeFocus(XObject*) {
  // Focus is taken only while the subsystem still holds this dialog; a label that arrives after it
  // has been removed moves no focus.
  if (OwnerSubSystem && ParentGroup.get() == OwnerSubSystem.get()) OwnerSubSystem->OnSetFocus(this);
}

void InputLabelingDialog::OpenKeyPad(XObject* sender) {
  auto* item = Ew::Cast<ListForm::InputLabelingItem>(sender);
  // The sender has to be the list item being edited, since its text goes into the keypad's
  // parameter; without an item or a subsystem nothing opens.
  if (!item || !OwnerSubSystem) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = KeyPad::LabelLength;
  open->OpenMode = MenuTriggered ? Constants::MSG_FROM_MENUSYSTEM : Constants::MSG_FROM_NONMENUSYSTEM;
  open->Text = item->KeyPadText();
  // The typed label comes back to this list only.
  open->Trigger = &List;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &KeyPad::EwClass;
  state->PrevState = EwClassOf(this);
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

}  // namespace NonMenuSystem

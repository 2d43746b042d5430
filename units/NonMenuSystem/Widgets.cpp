/*
 * Gives the pop-up widgets their common behaviour: time-out, closing keys, moves between states,
 * and a background with optional caption, divider or border. Initialize notes from the open mode
 * where a widget was opened from, and NextOpenMode hands that on when EnterNextState or
 * EnterPrevState asks the controller for another widget. Both close this widget before requesting
 * the next. Layout lives in Refresh, which constructors call directly and later size changes
 * request through a posted signal.
 */
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Agent/MessageAgent.h"
#include "units/ProductWrapper/Records.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::WidgetClass, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(NonMenuSystem::WyrWidgetClass, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::BorderWidgetClass, NonMenuSystem::WidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {
constexpr int32_t kMenuTimeOut = 60000;
// Codes from the volume keys on are not the widgets' to handle.
constexpr uint16_t kKeysBelow = Core::VolumeUp;

// The class of the registered menu subsystem, which lies above this unit.
XClass MenuSubsystemClass(Agent::MessageAgent* agent) {
  // The agent's list counts from 1. The receiver's actual class is returned, not MenuSystemClass
  // itself, so a message can be addressed to it; null means no menu subsystem is registered.
  for (int32_t i = 1; i <= agent->Length(); ++i) {
    XObject* receiver = agent->GetNode(i)->data;
    if (Ew::Cast<SubSystem::MenuSystemClass>(receiver)) return EwClassOf(receiver);
  }
  return nullptr;
}

}  // namespace

// WidgetClass

WidgetClass::WidgetClass(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  OnSetTimeOutValue(6000);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::ClearAll>(this);
  Layer = 0x20;
  SubSystemClass = &NonMenuSystem::EwClass;
  Background.OnSetBounds(MakeRect(0, 0, 200, 150));
  Background.OnSetColor(XColor{9, 10, 11, 255});
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, 200, 150));
  BackgroundFrame.OnSetVisible(false);
  Add(&Background, 0);
  Add(&BackgroundFrame, 0);
}

NonMenuSystem* WidgetClass::OnGetNonMenuSystem() const { return OwnerSubSystem; }

void WidgetClass::OnSetNonMenuSystem(NonMenuSystem* value) { OwnerSubSystem = value; }

void WidgetClass::Initialize(Primitives::KeyRoutingParameter* parameter) {
  Primitives::KeyRoutingForm::Initialize(parameter);
  auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  // Opened without this record, a widget keeps its defaults.
  if (!open) return;
  if (open->OpenMode == Constants::MSG_FROM_MENUSYSTEM) {
    OnSetMenuTriggered(true);
  } else if (open->OpenMode == Constants::MSG_FROM_QUICKMENU) {
    FromQuickMenu = true;
    // Clearing the shortcut mark lets EnterPrevState open PrevState instead of going back to the
    // menus.
    IsShortcut = false;
  }
}

void WidgetClass::OnSetMenuTriggered(bool value) {
  MenuTriggered = value;
  // Called from the menus, the widget stays longer; clearing the flag later leaves this time-out
  // in place.
  if (value) OnSetTimeOutValue(kMenuTimeOut);
}

XObject* WidgetClass::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases and codes from VolumeUp on are left to the form.
  if (!key || !key->IsDown || key->KeyCode >= kKeysBelow) return Primitives::KeyRoutingForm::HandleEvent(event);
  uint16_t code = key->KeyCode;
  if (code == Core::Exit || code == Core::Clear) {
    EwSignal(Ew::MakeSlot<&WidgetClass::ClearAll>(this), this);
  } else if (code == Core::Return) {
    if (PrevState) EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
    else Close();
  } else if (code < Core::Up || code > Core::Right) {
    return Primitives::KeyRoutingForm::HandleEvent(event);
  }
  EwSignal(Ew::MakeSlot<&WidgetClass::ResetTimeout>(this), this);
  return this;
}

void WidgetClass::HandleFocus(bool focused) {
  Primitives::KeyRoutingForm::HandleFocus(focused);
  // A persistent widget has its time-out switched on with the focus and off when the focus goes.
  if (IsPersistent) SetTimeout(focused);
}

void WidgetClass::OnSetBounds(XRect value) {
  XPoint before = Core::RectSize(Bounds);
  Primitives::KeyRoutingForm::OnSetBounds(value);
  XPoint after = Core::RectSize(Bounds);
  // A mere move needs no new layout, so only a changed size asks for one. It is posted and so runs
  // after the current code is done, when the caller has finished its other settings.
  if (before.X != after.X || before.Y != after.Y) EwPostSignal(Ew::MakeSlot<&WidgetClass::RefreshSlot>(this));
}

void WidgetClass::Refresh() {
  XPoint size = Core::RectSize(Bounds);
  Background.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
}

void WidgetClass::ClearAll(XObject*) {
  if (OwnerSubSystem) OwnerSubSystem->ClearAll(this);
}

void WidgetClass::Exit(XObject*) { Close(); }

void WidgetClass::Cover(Core::View* lower) {
  // A view that is already hidden must not be remembered, or Close would make it appear.
  if (!lower || lower == this || !lower->ParentGroup || !lower->Visible) return;
  Covered = lower;
  lower->OnSetVisible(false);
}

void WidgetClass::Close() {
  if (Core::View* lower = Covered) {
    // Forgotten before it is shown again, so a second Close does not bring the view back once
    // more.
    Covered = nullptr;
    lower->OnSetVisible(true);
  }
  Primitives::KeyRoutingForm::Close();
}

int32_t WidgetClass::NextOpenMode() const {
  // The menu mark wins if both are set.
  if (MenuTriggered) return Constants::MSG_FROM_MENUSYSTEM;
  if (FromQuickMenu) return Constants::MSG_FROM_QUICKMENU;
  return Constants::MSG_FROM_NONMENUSYSTEM;
}

void WidgetClass::EnterNextState(XObject*) {
  // The widget closes even when there is no next state to open.
  Close();
  if (!NextState || !OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  // Naming this class as the previous state is what lets the next widget's Return key lead back
  // here.
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

void WidgetClass::EnterPrevState(XObject*) {
  Close();
  // A widget marked as a shortcut goes back to the menus whatever PrevState says.
  if (IsShortcut) {
    if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
    ReturnToMenus();
    return;
  }
  if (!PrevState || !OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = PrevState;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

void WidgetClass::ReturnToMenus() {
  // Every form hears of it, then the menu takes the focus.
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  auto* all = Ew::New<Structures::Message>();
  all->Id = Constants::MSG_CHANGE_APPEARANCE;
  all->Parameter = 1;
  agent->Dispatch(all, nullptr);
  // This has to follow the broadcast, which reaches the menu too; sent earlier, its parameter 3
  // would be overtaken by the 1.
  if (XClass menus = MenuSubsystemClass(agent)) {
    auto* menu = Ew::New<Structures::Message>();
    menu->Id = Constants::MSG_CHANGE_APPEARANCE;
    menu->Parameter = 3;
    agent->Dispatch(menu, menus);
  }
}

// WyrWidgetClass

WyrWidgetClass::WyrWidgetClass(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  // Bounds is assigned directly, so no refresh is posted; the Refresh at the end does the layout.
  Bounds = MakeRect(0, 0, 380, 250);
  OnSetTimeOutValue(15000);
  Background.OnSetVisible(false);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  BackgroundFrame.OnSetVisible(true);
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuideBackground));
  CaptionText.OnSetBounds(MakeRect(30, 30, 350, 60));
  CaptionText.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont));
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAlignV(1);
  CaptionText.OnSetColor(XColor{229, 208, 23, 255});
  Divider.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::PopUpDivider));
  Divider.OnSetBounds(MakeRect(30, 70, 350, 72));
  Add(&CaptionText, 0);
  Add(&Divider, 0);
  Refresh();
}

void WyrWidgetClass::Refresh() {
  WidgetClass::Refresh();
  int32_t fw = FrameWidth, w = Core::RectWidth(Bounds);
  // With a FrameWidth of 20 and a width of 380, the caption spans 31 to 349 across and 27 to 57
  // down, and the divider 25 to 355 just below it.
  CaptionText.OnSetBounds(MakeRect(fw + 11, fw + 7, w - fw - 11, fw + 37));
  int32_t top = CaptionText.Bounds.Point2.Y;
  Divider.OnSetBounds(MakeRect(fw + 5, top, w - fw - 5, top + 2));
  CaptionText.OnSetVisible(HasCaption);
  Divider.OnSetVisible(HasCaption);
}

void WyrWidgetClass::OnSetCaption(XString value) {
  Caption = value;
  CaptionText.OnSetString(value);
}

void WyrWidgetClass::OnSetHasCaption(bool value) {
  HasCaption = value;
  // The size does not change here, so OnSetBounds would not ask for the refresh that shows or
  // hides the caption.
  EwPostSignal(Ew::MakeSlot<&WyrWidgetClass::RefreshSlot>(this));
}

// The content area keeps its size: the border grows or shrinks on both sides.
// Taking the difference to the current width keeps a second call from
// counting the default border twice.
void WyrWidgetClass::OnSetFrameWidth(int32_t value) {
  // Going from 10 to 15 adds 5 on each side, so a 380 wide widget becomes 390; setting 15 again
  // adds 0.
  int32_t change = 2 * (value - FrameWidth);
  FrameWidth = value;
  XRect b = Bounds;
  OnSetBounds(MakeRect(b.Point1.X, b.Point1.Y, b.Point2.X + change, b.Point2.Y + change));
  EwPostSignal(Ew::MakeSlot<&WyrWidgetClass::RefreshSlot>(this));
}

// BorderWidgetClass

BorderWidgetClass::BorderWidgetClass(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  Bounds = MakeRect(0, 0, 450, 120);
  Background.OnSetColor(XColor{0, 0, 0, 255});
  BackgroundFrame.OnSetVisible(false);
  CaptionText.OnSetBounds(MakeRect(20, 0, 365, 25));
  CaptionText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAlignV(1);
  CaptionText.OnSetColor(SkinBin::Art::StandardTextColor);
  Border.OnSetWidth(1);
  Border.OnSetColor(XColor{88, 88, 88, 255});
  Border.OnSetBounds(MakeRect(20, 60, 120, 160));
  Add(&CaptionText, 0);
  Add(&Border, 0);
  Refresh();
}

void BorderWidgetClass::Refresh() {
  WidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Border.OnSetBounds(MakeRect(0, 0, w, h));
  // The caption's top is kept, so a derived widget may move it up or down; its sides and its
  // height of 30 are set anew.
  int32_t top = CaptionText.Bounds.Point1.Y;
  CaptionText.OnSetBounds(MakeRect(18, top, w - 18, top + 30));
}

void BorderWidgetClass::OnSetCaption(XString value) {
  Caption = value;
  CaptionText.OnSetString(value);
}

}  // namespace NonMenuSystem

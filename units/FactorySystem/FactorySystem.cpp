/*
 * Runs factory and service mode: it takes factory commands and front-panel keys, opens the
 * matching form and holds delayed messages until they are due. HandleEvent is the entry; command
 * events go on to HandleFactoryCommand, which opens a form, runs a command code or shows a message
 * according to the event's mode. Forms are opened through Request and ChangeState. ClearAll comes
 * before a Request, since its message closes the factory layers, a new form's included. The
 * current mode is the letter in the device's FactoryMode, written by EnterMode and LeaveMode.
 */
#include "units/FactorySystem/FactorySystem.h"

#include "FactoryTextsStrings.h"
#include "platform/factory_board.h"
#include "platform/oam.h"
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/Events.h"
#include "units/FactorySystem/FactoryScreens.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/PicturePages.h"
#include "units/MenuSystem/SetupPages.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(FactorySystem::WidgetClass, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(FactorySystem::FactorySystem, SubSystem::SubSystemClass)

namespace FactorySystem {

using Core::MakeRect;

namespace {
// Layers 0x1000 and 0x8000; the mode indicator and the status check on 0x2000 stay.
constexpr int32_t kFactoryLayers = 0x9000;
constexpr XPoint kScreenSize{960, 540};
// The OEM property that keeps native factory mode across a restart.
constexpr int kPropertyFactoryMode = 26;

// The discrete command that leaves service mode.
constexpr uint32_t kLeaveServiceModeCommand = 0x40EE1Bu;

// Modes of the factory-command event.
constexpr int32_t kModeMenu = 0, kModeValue = 1, kModeCommand = 2, kModeMessage = 3;

// A null mode, as LeaveMode sets it, matches neither letter.
bool IsMode(XString mode, const XVariant<XStringConst>& letter) {
  return mode && EwCompString(mode, Strings::Text(letter)) == 0;
}

}  // namespace

bool FactoryModeOn() { return IsMode(MainApp::DeviceInterface()->FactoryMode, FactoryTexts::MODE_FACTORY); }

bool ServiceModeOn() { return IsMode(MainApp::DeviceInterface()->FactoryMode, FactoryTexts::MODE_SERVICE); }

// WidgetClass

WidgetClass::WidgetClass(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  // Ten seconds, unless a form sets its own time.
  OnSetTimeOutValue(10000);
  Layer = 0x1000;
  // ChangeState compares this with its own class and sets up only the forms that belong to it.
  SubSystemClass = &FactorySystem::EwClass;
  Background.OnSetBounds(MakeRect(0, 0, 200, 150));
  Background.OnSetColor(XColor{11, 10, 9, 255});
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, 200, 150));
  Add(&Background, 0);
  Add(&BackgroundFrame, 0);
}

FactorySystem* WidgetClass::OnGetFactorySystem() const { return OwnerSubSystem; }

void WidgetClass::OnSetFactorySystem(FactorySystem* value) { OwnerSubSystem = value; }

// Only a change of size posts a refresh; a plain move keeps the background, whose bounds are
// relative to the form.
void WidgetClass::OnSetBounds(XRect value) {
  XPoint before = Core::RectSize(Bounds);
  Primitives::KeyRoutingForm::OnSetBounds(value);
  XPoint after = Core::RectSize(Bounds);
  if (before.X != after.X || before.Y != after.Y) EwPostSignal(Ew::MakeSlot<&WidgetClass::RefreshSlot>(this));
}

void WidgetClass::Refresh() {
  XPoint size = Core::RectSize(Bounds);
  Background.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
}

// Gives Close the signature a slot needs, so a time-out can call it.
void WidgetClass::DismissSlot(XObject*) { Close(); }

// FactorySystem

FactorySystem::FactorySystem(XObject* link, XHandle argument) : SubSystem::SubSystemClass(link, argument) {
  // Period 0 makes the timer fire once per start; StartNextPost sets the wait for each event.
  PostTimer.OnSetPeriod(0);
  PostTimer.OnSetOnTrigger(Ew::MakeSlot<&FactorySystem::HandlePostEvent>(this));
}

void FactorySystem::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::SubSystemClass::Initialize(parameter);
  OnSetBounds(MakeRect(0, 0, kScreenSize.X, kScreenSize.Y));
  // Registration lets MSG_CLEAR_ALL reach HandleMessage; Close takes it back.
  MainApp::Messages()->Register(this);
  // Native factory mode outlived the last run: the interpreter enters it
  // again and hands the GUI its factory-mode command, so the letter shows.
  int mirrored = 0;
  if (OAM_GetCustomizedProperty(kPropertyFactoryMode, &mirrored) == 0 && mirrored == 1) {
    uint32_t code = kFactoryModeCommand;
    OAM_CustomDispatchFactoryCommand(&code);
  }
}

void FactorySystem::Close() {
  SubSystem::SubSystemClass::Close();
  MainApp::Messages()->UnRegister(this);
}

void FactorySystem::HandleMessage(Structures::Message* message) {
  if (message && message->Id == Constants::MSG_CLEAR_ALL) MainApp::Widgets()->CloseLayers(kFactoryLayers);
}

// The base class creates the form, and this adds the set-up for factory widgets. Any other form,
// or null, is returned untouched. The owner is set before Initialize and the position before Open,
// so the form is complete when it appears.
Primitives::KeyRoutingForm* FactorySystem::ChangeState(SubSystem::State* state) {
  Primitives::KeyRoutingForm* form = SubSystem::SubSystemClass::ChangeState(state);
  auto* widget = Ew::Cast<WidgetClass>(form);
  if (!widget || widget->SubSystemClass != EwClassOf(this)) return form;
  auto* parameter = Primitives::NewRoutingParameter(this, state->Parameter.get());
  widget->OwnerSubSystem = this;
  widget->Initialize(parameter);
  widget->OnSetBounds(Core::RectAt(widget->Bounds, widget->WidgetOrigin));
  widget->Open();
  OnSetFocus(widget);
  return form;
}

// Goes out as a message rather than a direct call, so other registered receivers can react too;
// this object's own answer is in HandleMessage.
void FactorySystem::ClearAll(XObject*) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CLEAR_ALL;
  MainApp::Messages()->Dispatch(message, nullptr);
}

// Returns the opened form, which lets callers cast it and fill it in; the cast fails on null.
Primitives::KeyRoutingForm* FactorySystem::Request(XClass form, XObject* parameter) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = form;
  state->Parameter = parameter;
  return ChangeState(state);
}

void FactorySystem::DisplayResultMenu(XClass form, int32_t index) {
  auto* parameter = Ew::New<Structures::RefInt>();
  parameter->Value = index;
  Request(form, parameter);
}

// Queues an event for HandleEvent after the given seconds; a negative delay counts as 0.
// QueuedEvents and QueuedDue run in parallel, so each insert or removal must be made in both. With
// entries due at 5000 and 9000, one due at 7000 goes in at index 1. The signed difference keeps
// the order right when the tick counter wraps.
void FactorySystem::PostHandleEvent(Core::Event* event, int32_t seconds) {
  if (!event) return;
  uint32_t due = EwGetTicks() + static_cast<uint32_t>(seconds < 0 ? 0 : seconds) * 1000u;
  // Kept in the order they fall due; equal times in the order posted.
  size_t at = QueuedEvents.size();
  while (at > 0 && static_cast<int32_t>(QueuedDue[at - 1] - due) > 0) --at;
  QueuedEvents.insert(at, event);
  QueuedDue.insert(QueuedDue.begin() + static_cast<std::ptrdiff_t>(at), due);
  // Only a new first entry changes the next due time, so otherwise the running timer is left
  // alone.
  if (at == 0) StartNextPost();
}

void FactorySystem::StartNextPost() {
  PostTimer.OnSetEnabled(false);
  PendingEvent = QueuedEvents.empty() ? nullptr : QueuedEvents[0];
  if (!PendingEvent) return;
  // Read as signed, an overdue time becomes negative and is then raised to 0, so the event fires
  // at once instead of after a huge wait.
  int32_t wait = static_cast<int32_t>(QueuedDue.front() - EwGetTicks());
  PostTimer.OnSetBegin(wait < 0 ? 0 : wait);
  PostTimer.OnSetEnabled(true);
}

// Holds its own reference first, because StartNextPost replaces PendingEvent. The entry is removed
// and the timer restarted before the event is handled, since handling may post another event and
// must find the queue consistent.
void FactorySystem::HandlePostEvent(XObject*) {
  Ew::Ref<Core::Event> event = PendingEvent;
  if (!QueuedEvents.empty()) {
    QueuedEvents.erase(0);
    QueuedDue.pop_front();
  }
  StartNextPost();
  if (event) HandleEvent(event);
}

// Hands a key press to the status check only if that form is open and a direct child of this
// subsystem.
XObject* FactorySystem::DispatchToStatusCheck(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  auto* status = Ew::Cast<StatusCheck>(MainApp::Widgets()->FindForm(WinIDs::WIN_ID_StatusCheck));
  if (!status || status->ParentGroup.get() != this) return nullptr;
  return status->DispatchEvent(event);
}

bool FactorySystem::IsInFactoryMode() { return FactoryModeOn(); }

bool FactorySystem::IsInServiceMode() { return ServiceModeOn(); }

// Reuses an existing indicator, so changing from one mode to the other only replaces the letter.
// The same text goes to the caption and to the device, which FactoryModeOn and ServiceModeOn read.
void FactorySystem::EnterMode(const char* letter) {
  if (!Indicator) {
    Indicator = Ew::New<ModeIndicator>();
    Indicator->OwnerSubSystem = this;
    XPoint size = Core::RectSize(Indicator->Bounds);
    XPoint origin = Indicator->WidgetOrigin;
    Indicator->OnSetBounds(MakeRect(origin.X, origin.Y, origin.X + size.X, origin.Y + size.Y));
    // Added directly instead of through ChangeState, so the indicator does not take the focus.
    Add(Indicator, 0);
  }
  XString text = EwNewStringAnsi(letter);
  Indicator->OnSetCaption(text);
  MainApp::DeviceInterface()->OnSetFactoryMode(text);
}

void FactorySystem::LeaveMode() {
  if (Indicator) {
    Remove(Indicator);
    Indicator = nullptr;
  }
  MainApp::DeviceInterface()->OnSetFactoryMode(nullptr);
  ClearAll(this);
  // The status check is on layer 0x2000, which ClearAll leaves open, so it is closed by name.
  if (Primitives::KeyRoutingForm* status = MainApp::Widgets()->FindForm(WinIDs::WIN_ID_StatusCheck)) status->Close();
}

// Of the keys, it handles just the front-panel service combination; all others return nullptr and
// stay available to others.
XObject* FactorySystem::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event)) {
    if (!key->IsDown) return nullptr;
    auto* remote = Ew::Cast<Events::XPM_EVENT_KEY>(key);
    if (!remote || remote->FrontPanel != 1 || key->KeyCode != kServiceComboPressedKey) return nullptr;
    if (MainApp::DeviceInterface()->GetKeyHeld(kServiceComboHeldKey)) EnterMode("S");
    // Asked separately from the held key: once service mode is on, the pressed key alone reopens
    // the menu.
    if (IsInServiceMode()) {
      ClearAll(this);
      Request(&AdjustmentMenu::EwClass, nullptr);
    }
    return this;
  }
  if (Ew::Cast<Events::XPM_EVENT_FACTORY_COMMAND>(event)) return HandleFactoryCommand(event);
  return nullptr;
}

XObject* FactorySystem::HandleFactoryCommand(Core::Event* event) {
  auto* command = static_cast<Events::XPM_EVENT_FACTORY_COMMAND*>(event);
  EwTrace("%s%i%$%i%s", u"Factory Command handled by Factory System", command->Mode, command->Class, command->Value,
          command->Text.get());
  switch (command->Mode) {
    case kModeMenu:
      ClearAll(this);
      // The menu index is one above the command's value, so value 2 opens index 3. Without a class
      // the command merely clears the screen.
      if (command->Class) DisplayResultMenu(command->Class, command->Value + 1);
      return nullptr;
    case kModeValue:
      ClearAll(this);
      // The box is already open when name and value are set, replacing its default texts.
      if (auto* display = Ew::Cast<ValueDisplay>(Request(&ValueDisplay::EwClass, nullptr))) {
        display->OnSetFacName(command->Text);
        display->OnSetFacValue(command->Value);
      }
      return this;
    case kModeCommand:
      // Discrete codes pass a filter first; raw codes go straight to the command switch.
      if (command->Discrete) return ProcessDiscreteKey(static_cast<uint32_t>(command->Value));
      return ProcessFacRawCommand(static_cast<uint32_t>(command->Value));
    case kModeMessage:
      return HandleMessageResult(event);
    default:
      return this;
  }
}

// Bits 0-3 of the word are a delay in seconds. A word of 0x12353 is queued for 3 seconds as
// 0x12350 and comes back here through HandlePostEvent and HandleEvent, this time without a delay.
XObject* FactorySystem::HandleMessageResult(Core::Event* event) {
  auto* command = static_cast<Events::XPM_EVENT_FACTORY_COMMAND*>(event);
  int32_t word = command->Value;
  if ((word & 0xF) != 0) {
    // Without clearing the delay, the event would be queued again each time it came due.
    command->Value = word & ~0xF;
    PostHandleEvent(event, word & 0xF);
    return nullptr;
  }
  bool factoryOnly = ((word >> 16) & 0xF) == 1;
  // Tested after the delay, so what counts is the mode at the time of showing.
  if (factoryOnly && !IsInFactoryMode()) return nullptr;
  if (command->Class != &SmallMessage::EwClass && command->Class != &LargeMessage::EwClass) return nullptr;
  // A factory-only message is placed over what is open; any other replaces it.
  if (!factoryOnly) ClearAll(this);
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Text = command->Text;
  parameter->Value = word;
  Request(command->Class, parameter);
  return nullptr;
}

// Lets through discrete commands and the two codes that enter and leave service mode; other codes
// are ignored when they arrive as discrete ones.
XObject* FactorySystem::ProcessDiscreteKey(uint32_t code) {
  if (!IsDiscreteCommand(code) && code != kServiceModeCommand && code != kLeaveServiceModeCommand) return nullptr;
  return ProcessFacRawCommand(code);
}

XObject* FactorySystem::ProcessFacRawCommand(uint32_t code) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Tried first; true means the code was a discrete command, even if refused, so the rest must not
  // see it.
  if (ProcessDiscreteCommand(code)) return nullptr;
  if (code == kFactoryModeCommand) {
    EnterMode("M");
    // Factory mode turns automatic aspect off, and the 4:3 stretch with it; when it is already
    // off, the open windows and the stretch are left alone.
    if (device->OnGetAutoAspect() != 0) {
      ClearAll(this);
      device->OnSetAutoAspect(0);
      if (device->OnGetStretch43() != 0) device->OnSetStretch43(0);
    }
    return nullptr;
  }
  if (code == kServiceModeCommand) {
    EnterMode("S");
    ClearAll(this);
    Request(&AdjustmentMenu::EwClass, nullptr);
    return this;
  }
  switch (code) {
    case 0xCFA90FFFu:
      device->OnSetAutoBrightnessSensor(0);
      break;
    case 0x40BF0CF3u:
      device->ResetAudioVideoSettings();
      break;
    case 0x40BFAB54u:
      ClearAll(this);
      if (auto* status = Ew::Cast<StatusCheck>(Request(&StatusCheck::EwClass, nullptr))) status->PrintStatusResults();
      return this;
    case 0x40BFB649u:
      // The antenna or cable choice applies only on a tuner source; elsewhere the command does
      // nothing.
      if (!device->IsTunerSource()) break;
      ClearAll(this);
      device->OnSetAntCableIn(device->OnGetAntCableIn() == 0 ? 1 : 0);
      DisplayResultMenu(&MenuSystem::SetupMenu::EwClass, 3);
      break;
    case 0x40EEEC13u:
    case 0x40EEED12u: {
      int32_t medium = code == 0x40EEEC13u ? 0 : 1;
      // Unlike the toggle above, these two name the medium, so asking for the current one changes
      // nothing and closes nothing.
      if (!device->IsTunerSource() || device->OnGetAntCableIn() == medium) break;
      ClearAll(this);
      device->OnSetAntCableIn(medium);
      DisplayResultMenu(&MenuSystem::SetupMenu::EwClass, 3);
      break;
    }
    case 0x40EA42BDu:
      ClearAll(this);
      break;
    case 0x40EE00FFu:
      if (Core::Root* root = GetRoot()) root->DispatchEvent(Ew::New<Events::XPM_EVENT_FACTORY_RESET>());
      break;
    case 0x40EE03FCu:
      // Each leave command acts only in its own mode, so this one cannot end service mode.
      if (IsInFactoryMode()) LeaveMode();
      break;
    case kLeaveServiceModeCommand:
      if (IsInServiceMode()) LeaveMode();
      break;
    case 0x40EE53ACu:
      if (device->OnGetVideoPreset() == 0) break;
      ClearAll(this);
      // A value of 1 becomes 0 and anything else becomes 1; the menu then shows the result.
      device->OnSetAutoBrightnessSensor(device->OnGetAutoBrightnessSensor() == 1 ? 0 : 1);
      DisplayResultMenu(&MenuSystem::AutoBrightnessSensorMenu::EwClass, 1);
      break;
    case 0x40EE54ABu:
      ClearAll(this);
      // The sensor function is switched on before its reading is shown, and it is not switched
      // back here.
      if (device->OnGetAutoBrightnessSensor() == 0) device->OnSetAutoBrightnessSensor(1);
      Request(&DetectLightSensor::EwClass, nullptr);
      break;
    case 0x40EE9A65u:
      // Steps through 0, 1, 2 and back to 0.
      device->OnSetFactoryLocalDimming((device->OnGetFactoryLocalDimming() + 1) % 3);
      break;
    default:
      break;
  }
  return nullptr;
}

}  // namespace FactorySystem

/*
 * Runs the start of 3D as a chain of screens, with Start3DWizard deciding between them and the
 * device's settings and ThreeDState holding what must survive from one screen to the next. On
 * opening, the wizard maps its previous screen to a step, skips the steps whose conditions do not
 * hold and posts EnterNextState, which closes it and opens the screen found. The order is format
 * check, safety information, elapsed-time question, PIN, frame format, start notice.
 * ImportantInfoDialog is one of these screens and can also be opened from ThreeDMenu, so its keys
 * act differently depending on PrevState.
 */
#include "units/MenuSystem/ThreeDWizard.h"

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/MenuSystem/ThreeDMenus.h"
#include "units/MenuSystem/ThreeDPopups.h"
#include "units/ThreeD/Texts.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(ThreeD::Start3DWizard, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(ThreeD::ImportantInfoDialog, NonMenuSystem::BorderWidgetClass)

namespace ThreeD {

using Core::MakeRect;
using NonMenuSystem::Device;

namespace {

// The store keeps this key until 3D has started once.
constexpr const char* kFirstStartKey = "ThreeD_First";
constexpr XColor kInfoText{0xC8, 0xC8, 0xC8, 0xFF};
constexpr XColor kInfoPanel{0x2A, 0x29, 0x28, 0xFF};

// Tells the rest of the application, through the shared message agent, that 3D has begun. The
// wizard calls it on both ways into 3D: directly during a running viewing period, and in the step
// after the format choice.
void Announce3DStarted() {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_3D_STARTED;
  message->Parameter = 1;
  Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, nullptr);
}

// The steps, grouped by the screen the wizard comes back from.
enum class Step { Mode, Message, Info, Pin, Format, Notice, None };

// Maps the class of the previous screen to the step at which to resume; SelectFormat, for example,
// gives Step::Format. A class not listed gives None, and the wizard then closes without opening
// anything. A new screen that leads back to the wizard needs an entry here.
Step StepAfter(XClass previous) {
  if (previous == &SelectMode_Flag::EwClass || previous == &SelectMode_Button::EwClass) return Step::Mode;
  if (previous == &NonMenuSystem::DirectMessageBar::EwClass) return Step::Message;
  if (previous == &ImportantInfoDialog::EwClass) return Step::Info;
  if (previous == &NonMenuSystem::EnterPinDialog::EwClass) return Step::Pin;
  if (previous == &SelectFormat::EwClass) return Step::Format;
  if (previous == &StartMessage::EwClass) return Step::Notice;
  return Step::None;
}

// A non-empty string under the key means that 3D has not been started yet. Without a store the
// answer is no, so the callers may use the store once this returned true.
bool FirstStart(PersistentData::PersistentData* store) {
  return store && EwGetStringLength(store->GetString(EwNewStringAnsi(kFirstStartKey))) > 0;
}

}  // namespace

// Start3DWizard

Start3DWizard::Start3DWizard(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_3D_Dialog;
  Background.OnSetColor(XColor{0, 0, 0, 0});
  // Neither a time-out value nor a slot: the wizard goes away through EnterNextState, not by
  // waiting.
  OnSetTimeOutValue(0);
  OnTimeOut = XSlot{};
  OnSetBounds(MakeRect(0, 0, 1, 1));
}

void Start3DWizard::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  CheckNextState();
}

void Start3DWizard::CheckNextState() {
  SkinBin::Wrapper* device = Device();
  SkinBin::Setup3D& state = device->ThreeDState;
  // CheckFrom is set only when the wizard runs a second time without another screen in between;
  // otherwise the screen that opened it counts.
  XClass from = CheckFrom ? CheckFrom : PrevState;
  bool fromDetection = from == &SelectMode_Flag::EwClass;
  // Cleared first because this method can run twice on one object, and a step that decides nothing
  // must leave no old target behind.
  NextState = nullptr;
  NextParam = 0;
  // Within the switch, continue goes on to the step just assigned, while break leaves the switch
  // and then the loop with the decision made. From Step::Mode with a supported format, no viewing
  // period, no information due and no lock, one call runs through Message and Info to Pin.
  for (Step step = StepAfter(from);;) {
    switch (step) {
      case Step::Mode:
        if (!SkinBin::Setup3D::IsFormatSupported(state.InputFormat)) {
          // The state is marked before the message bar opens. Coming back from that bar, the
          // wizard resumes at Step::Message, so this check is not repeated.
          state.DisplayState = 5;
          NextState = &NonMenuSystem::DirectMessageBar::EwClass;
          NextParam = NonMenuSystem::DirectMsgType3DUnsupport;
          break;
        }
        step = Step::Message;
        continue;
      case Step::Message:
        if (device->OnGetRemain3DTime() > 0) {
          // A viewing period runs: no information, PIN or notice again.
          if (fromDetection || state.IsFormatSelected()) {
            // Detected 3D video takes this way even if no format has been selected; in the other
            // cases a missing format sends the viewer to SelectFormat first.
            EwIdleSignal(Ew::MakeSlot<&SkinBin::Setup3D::ApplyState>(&state));
            Announce3DStarted();
            ClearAll(this);
            NextState = &DisplayMode::EwClass;
          } else {
            NextState = &SelectFormat::EwClass;
          }
          break;
        }
        // Two reasons show the information: the viewer's setting, or the very first start. The key
        // is removed before the dialog opens, so with the setting off the dialog appears once,
        // even if the viewer then leaves it without continuing.
        if (device->OnGetThreeD_DisplayInfo() == 1 || FirstStart(device->PersistentData)) {
          if (FirstStart(device->PersistentData)) device->PersistentData->RemoveString(EwNewStringAnsi(kFirstStartKey));
          NextState = &ImportantInfoDialog::EwClass;
          break;
        }
        step = Step::Info;
        continue;
      case Step::Info:
        // The remaining time is tested again because a return from ImportantInfoDialog enters at
        // this step, without passing the test in Step::Message.
        if (device->OnGetRemain3DTime() <= 0 && device->OnGetThreeD_EnableTimer() != 0 &&
            device->OnGetRemain3DContinualTime() > 0) {
          // The count-down is used up: the question comes once.
          device->Remain3DContinualTime = -1;
          NextState = &NonMenuSystem::ConfirmMultiOptionDialog::EwClass;
          NextParam = NonMenuSystem::ConfirmType3DTimeElapsed;
          break;
        }
        // The PIN dialog leads to Step::Pin, and without a lock the loop moves there directly, so
        // both ways meet before the timer is started.
        if (device->OnGetThreeDLock() == 1) {
          NextState = &NonMenuSystem::EnterPinDialog::EwClass;
          NextParam = NonMenuSystem::PinType3DViewing;
          break;
        }
        step = Step::Pin;
        continue;
      case Step::Pin:
        // The lock timer starts only here, once the PIN step is behind, and before the viewer is
        // asked for a format.
        if (device->OnGetThreeD_EnableTimer() != 0) EwSignal(Ew::MakeSlot<&SkinBin::Wrapper::Start3DLockTimer>(device), this);
        if (state.IsFormatSelected()) {
          // The format is known: apply it, then go on as after the format choice.
          CheckFrom = &SelectFormat::EwClass;
          // This pass ends without posting EnterNextState, so the wizard stays open.
          // PostCheckState applies the state and decides again; with CheckFrom naming
          // SelectFormat, that second pass begins at Step::Format.
          EwIdleSignal(Ew::MakeSlot<&Start3DWizard::PostCheckState>(this));
          return;
        }
        NextState = &SelectFormat::EwClass;
        break;
      case Step::Format:
        // DisplayState is checked because the sequence can get here with a state that is no 3D
        // display, and then nothing is announced.
        if (SkinBin::Setup3D::Is3DDisplay(state.DisplayState)) Announce3DStarted();
        if (device->OnGetThreeDStartMessage() == 1) {
          NextState = &StartMessage::EwClass;
        } else {
          ClearAll(this);
          NextState = &DisplayMode::EwClass;
        }
        break;
      case Step::Notice:
        // NextState is still null here, so EnterNextState only closes the wizard and the sequence
        // ends.
        ClearAll(this);
        break;
      case Step::None:
        break;
    }
    break;
  }
  // Posted rather than called, because this method runs inside Initialize: the wizard must finish
  // opening before EnterNextState closes it.
  EwPostSignal(Ew::MakeSlot<&Start3DWizard::EnterNextState>(this));
}

void Start3DWizard::PostCheckState(XObject*) {
  SkinBin::Setup3D& state = Device()->ThreeDState;
  // Applied before the decision, since Step::Format reads DisplayState.
  EwSignal(Ew::MakeSlot<&SkinBin::Setup3D::ApplyState>(&state), this);
  CheckNextState();
}

void Start3DWizard::EnterNextState(XObject*) {
  Close();
  // With no next screen, or no subsystem to open it, closing is all that happens.
  if (!NextState || !OwnerSubSystem) return;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // Carries the kind of message, question or PIN to the generic dialogs; for the other screens it
  // is the 0 set in CheckNextState.
  open->Value = NextParam;
  open->OpenMode = Constants::MSG_FROM_NONMENUSYSTEM;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

// ImportantInfoDialog

XString ImportantInfoText(bool seriesTwo) {
  XString common = JoinLines({&TxtInfoReadManual, &TxtInfoSeizure, &TxtInfoIll, &TxtInfoAlcohol, &TxtInfoChildren,
                              &TxtInfoSymptoms, &TxtInfoEyes, &TxtInfoGlasses, &TxtInfoPrescription, &TxtInfoDistance,
                              &TxtInfoDizzy});
  // The series-2 panel asks the viewer to move to the centre before giving up.
  XString variant = seriesTwo ? JoinLines({&TxtInfoMoveToCentre, &TxtInfoDoubleAtCentre}) : Text3D(TxtInfoDoubleImages);
  // The damage warning also differs by series. In all, the series-2 text is made of 11 + 2 + 5 =
  // 18 texts and the other one of 11 + 1 + 5 = 17.
  XString rest = JoinLines({&TxtInfoWalking, &TxtInfoSunglasses, seriesTwo ? &TxtInfoDamage : &TxtInfoDamageHeat,
                            &TxtInfoPersonal, &TxtInfoMoreInManual});
  return EwConcatString(EwConcatString(EwConcatStringChar(common, '\n'), EwConcatStringChar(variant, '\n')), rest);
}

ImportantInfoDialog::ImportantInfoDialog(XObject* link, XHandle argument)
    : NonMenuSystem::BorderWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_3D_Dialog;
  OnSetCaption(Text3D(TxtImportantInfo));
  Resources::Font* font = SkinBin::Art::Font(Fonts::MediumFont);
  Panel.OnSetBounds(MakeRect(19, 36, 709, 316));
  Panel.OnSetColor(kInfoPanel);
  InfoText.OnSetBounds(MakeRect(30, 45, 670, 310));
  // Given relative to InfoText, whose height of 310 - 45 = 265 it fills completely.
  InfoText.TextView.OnSetBounds(MakeRect(4, 0, 636, 265));
  InfoText.OnSetPixelPerLine(XPoint{10, 22});
  InfoText.OnSetFont(font);
  InfoText.OnSetColor(kInfoText);
  InfoText.OnSetPageUpKey(Core::SkipBack);
  InfoText.OnSetPageDownKey(Core::SkipForward);
  InfoText.OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  // A first text only; Initialize sets the one that fits the set's series.
  InfoText.OnSetString(ImportantInfoText(false));
  InfoScrollBar.OnSetBounds(MakeRect(693, 36, 709, 315));
  // The bar follows the scrolled text, not the focus among controls.
  InfoText.OnSetVertScrollBar(&InfoScrollBar);
  EveryTimeButton.OnSetBounds(MakeRect(450, 337, 530, 362));
  EveryTimeButton.OnSetOptionType(SkinBin::OPTION_TYPE_3D_IMPORTANT_INFO);
  EveryTimeButton.OnSetOnActivate(Ew::MakeSlot<&ImportantInfoDialog::Continue>(this));
  EveryTimeButton.OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  EveryTimeLabel.OnSetBounds(MakeRect(130, 340, 437, 362));
  EveryTimeLabel.OnSetFont(font);
  EveryTimeLabel.OnSetColor(kInfoText);
  EveryTimeLabel.OnSetAlignH(2);
  EveryTimeLabel.OnSetAlignV(1);
  Add(&Panel, 0);
  Add(&InfoText, 0);
  Add(&InfoScrollBar, 0);
  Add(&EveryTimeButton, 0);
  Add(&EveryTimeLabel, 0);
  // The text has the focus first, so OK has no effect until the viewer has moved down to the
  // option button.
  OnSetFocus(&InfoText);
  OnSetBounds(MakeRect(0, 0, 730, 390));
}

void ImportantInfoDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::BorderWidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = Device();
  InfoText.OnSetString(ImportantInfoText(device->OnGetSeriesType() == 2));
  // The option type comes before the label, because the label copies its text from the button.
  EveryTimeButton.OnSetOptionType(SkinBin::OPTION_TYPE_3D_IMPORTANT_INFO);
  EveryTimeLabel.OnSetString(EveryTimeButton.Text);
  // Stays until a key.
  OnTimeOut = XSlot{};
  UpdateHelp();
}

// From the 3D menu this returns there. In the start sequence it opens the wizard, which finds this
// class as its previous screen and resumes at Step::Info.
void ImportantInfoDialog::Continue(XObject*) {
  if (PrevState == &ThreeDMenu::EwClass) {
    EnterPrevState(this);
    return;
  }
  NextState = &Start3DWizard::EwClass;
  EnterNextState(this);
}

void ImportantInfoDialog::UpdateHelp() {
  if (!OwnerSubSystem) return;
  if (Focus.get() == &EveryTimeButton)
    OwnerSubSystem->UpdateHelp(
        NonMenuSystem::HelpLR | NonMenuSystem::HelpUp | NonMenuSystem::HelpOk | NonMenuSystem::HelpReturn,
        MenuSystem::JoinHelpTexts({&Strings::SID_SELECT, &Strings::SID_EPG_PAGE, &Strings::SID_ENTER, &Strings::SID_BACK}));
  else
    // OK acts only on the option below the text, which Down reaches at the
    // text's end: the bar says so.
    OwnerSubSystem->UpdateHelp(
        NonMenuSystem::HelpUD | NonMenuSystem::HelpPageUD | NonMenuSystem::HelpReturn | NonMenuSystem::HelpTextOnly,
        EwConcatString(
            EwConcatStringChar(MenuSystem::JoinHelpTexts({&Strings::SID_SCROLL, &Strings::SID_EPG_PAGE, &Strings::SID_BACK}),
                               ','),
            Text3D(TxtInfoReadToEnd)));
}

// Handles the keys that the focused control has left over. PrevState decides what leaving means:
// from the menu it changes no 3D state, in the start sequence it gives 3D up.
XObject* ImportantInfoDialog::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = ::MenuSystem::PressedKey(event);
  if (!key) return NonMenuSystem::BorderWidgetClass::HandleEvent(event);
  bool fromMenu = PrevState == &ThreeDMenu::EwClass;
  switch (key->KeyCode) {
    case Core::Ok:
      // On the text page OK does nothing; the option button acts on it itself.
      return this;
    case Core::Exit:
    case Core::Clear:
      if (!fromMenu) {
        // 3D is given up.
        SkinBin::Setup3D& state = Device()->ThreeDState;
        // Set before the switch to 2D, in the same order as when SelectMode_Flag turns 3D down.
        state.DeferredFlag = 1;
        state.SwitchTo2DState(this);
      }
      EwSignal(Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(this), this);
      return this;
    case Core::Up:
    case Core::Down: {
      Forms::Ctrl* focus = Forms::AsCtrl(Focus);
      // There is no wrap at the ends, unlike Left and Right in SelectMode: with no neighbour in
      // that direction the focus stays where it is.
      Forms::Ctrl* next = focus ? (key->KeyCode == Core::Up ? GetPrevCtrl(focus) : GetNextCtrl(focus)) : nullptr;
      if (next) OnSetFocus(next);
      // The help texts depend on the focused control, so they are renewed after each move.
      UpdateHelp();
      ResetTimeout(this);
      return this;
    }
    case Core::Return:
      if (fromMenu) {
        EwSignal(Ew::MakeSlot<&NonMenuSystem::WidgetClass::EnterPrevState>(this), this);
      } else {
        // In the start sequence Return sets the 2D state directly and closes the dialog, whereas
        // Exit goes through SwitchTo2DState.
        Device()->ThreeDState.DisplayState = 2;
        EwSignal(Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(this), this);
      }
      return this;
    default:
      // In the start sequence other keys are swallowed, so they cannot trigger anything behind the
      // dialog's back; from the menu they go to the base class.
      if (fromMenu) return NonMenuSystem::BorderWidgetClass::HandleEvent(event);
      return this;
  }
}

}  // namespace ThreeD

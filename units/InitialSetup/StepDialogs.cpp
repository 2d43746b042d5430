/*
 * Runs the set-up screens for language, time zone, daylight saving time and tuner, linked to one
 * another through NextState and PrevState. A choice is written to the device or the set-up group
 * before the base class signals the next step. The constructors declare a size that includes the
 * default frame and then set the frame width to 0, which shrinks the dialog. Texts are looked up
 * in the current menu language, so the language screen reads its own again after a switch.
 */
#include "units/InitialSetup/StepDialogs.h"

#include "runtime/ewresource.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/InitialSetup/ScanDialogs.h"
#include "units/InitialSetup/Texts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(InitialSetup::LanguageDialog, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(InitialSetup::TimeZoneDialog, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(InitialSetup::DaylightSavingDialog, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(InitialSetup::TunerSelectDialog, InitialSetup::InitialSetupDialog)

namespace InitialSetup {

using Core::MakeRect;

namespace {

SkinBin::Wrapper* Device() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

// The variant is picked at the time of the call; a string fetched earlier keeps its old language.
XString Text(const XVariant<XStringConst>& record) { return EwGetVariantOfString(&record); }

// Moves the information text's right edge, keeping the rest of the base layout.
void SetInfoRight(Views::Text& info, int32_t right) {
  // Has to run after the base Refresh, which sets the right edge from the dialog's width and would
  // undo this.
  XRect bounds = info.Bounds;
  bounds.Point2.X = right;
  info.OnSetBounds(bounds);
}

}  // namespace

// LanguageDialog

LanguageDialog::LanguageDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 540, 270));
  OnSetFrameWidth(0);
  const XRect places[3] = {MakeRect(316, 66, 426, 93), MakeRect(316, 96, 426, 123), MakeRect(316, 126, 426, 153)};
  for (int i = 0; i < 3; ++i) {
    Buttons[i] = AddButton(places[i], nullptr, nullptr, HelpOkBack);
    // The slot names the base method, but the call is virtual and lands in this class's DoFocus.
    Buttons[i]->OnSetOnFocus(Ew::MakeSlot<&InitialSetupDialog::DoFocus>(this));
  }
  OnSetFocus(Buttons[0]);
  NextState = &TimeZoneDialog::EwClass;
  // Fills the captions and help strings left null above; it writes to the three buttons, so they
  // must exist by now.
  RefreshLanguage();
}

void LanguageDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  InitialSetupDialog::Initialize(parameter);
  SkinBin::Wrapper* device = Device();
  int32_t language = device->GetMenuLanguage();
  device->SetMenuLanguage(language);
  // The focus starts on the language in use, so that entering the screen
  // does not switch it.
  if (language < 0 || language > 2) language = 0;
  OnSetFocus(Buttons[language]);
  RefreshLanguage();
}

void LanguageDialog::Refresh() {
  InitialSetupDialog::Refresh();
  SetInfoRight(InfoText, 290);
}

void LanguageDialog::DoFocus(XObject* control) {
  for (int32_t language = 0; language < 3; ++language) {
    if (Buttons[language].get() != control) continue;
    // The language changes first because RefreshLanguage reads the texts in the language then in
    // force. The help comes last because it passes on the string that RefreshLanguage has just
    // replaced.
    Device()->OnSetMenuLanguage(language);
    RefreshLanguage();
    // The help bar follows the new language too.
    ShowHelp(Buttons[language]->HelpMask, Buttons[language]->HelpString);
    return;
  }
}

void LanguageDialog::RefreshLanguage() {
  OnSetTitle(Text(QuickSetup));
  OnSetInfo(Text(LanguageInfo));
  const XVariant<XStringConst>* names[3] = {&English, &Spanish, &French};
  for (int i = 0; i < 3; ++i) {
    Buttons[i]->OnSetText(Text(*names[i]));
    Buttons[i]->OnSetHelpString(EnterBackHelp());
  }
}

// TimeZoneDialog

TimeZoneDialog::TimeZoneDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 530, 320));
  OnSetFrameWidth(0);
  OnSetTitle(Text(TimeZone));
  OnSetInfo(Text(TimeZoneInfo));
  List.OnSetBounds(MakeRect(250, 90, 470, 262));
  List.OnSetOptionType(OptionDatabase::OPTION_TYPE_TIME_ZONE_WYR);
  List.OnSetWrapAround(false);
  // Choosing a zone is what moves this screen on: ValueChanged leads straight to NextStep.
  List.OnSetOnValueChanged(Ew::MakeSlot<&TimeZoneDialog::ValueChanged>(this));
  Add(&List, 0);
  OnSetFocus(&List);
  NextState = &DaylightSavingDialog::EwClass;
  PrevState = &LanguageDialog::EwClass;
}

void TimeZoneDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  InitialSetupDialog::Initialize(parameter);
  List.Initialize(parameter);
}

void TimeZoneDialog::Refresh() {
  InitialSetupDialog::Refresh();
  SetInfoRight(InfoText, 210);
  XRect list = List.Bounds;
  // Moves the list to an offset from the frame and keeps its size, so a repeated refresh changes
  // nothing. With frame 0, the declared corner (250, 90) goes to (196, 56) and the list covers x
  // 196 to 416 and y 56 to 228.
  List.OnSetBounds(Core::RectMove(list, XPoint{FrameWidth + 196 - list.Point1.X, FrameWidth + 56 - list.Point1.Y}));
}

void TimeZoneDialog::ValueChanged(XObject* sender) { NextStep(sender); }

// DaylightSavingDialog

DaylightSavingDialog::DaylightSavingDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 500, 230));
  OnSetFrameWidth(0);
  OnSetTitle(Text(DaylightSavingTime));
  OnSetInfo(Text(DaylightSavingInfo));
  NoButton = AddButton(MakeRect(286, 96, 396, 123), Text(No), EnterBackHelp(), HelpOkBack);
  YesButton = AddButton(MakeRect(286, 66, 396, 93), Text(Yes), EnterBackHelp(), HelpOkBack);
  // The focus starts on "No", although "Yes" stands above it.
  OnSetFocus(NoButton);
  NextState = &TunerSelectDialog::EwClass;
  PrevState = &TimeZoneDialog::EwClass;
}

void DaylightSavingDialog::Refresh() {
  InitialSetupDialog::Refresh();
  SetInfoRight(InfoText, 260);
}

void DaylightSavingDialog::NextStep(XObject* sender) {
  // The null test keeps a missing sender from matching an unset button. The value is stored before
  // the base call, since the signal asks the group to move on.
  Device()->OnSetDaylightSavingTime(sender && sender == YesButton.get() ? 1 : 0);
  InitialSetupDialog::NextStep(sender);
}

// TunerSelectDialog

TunerSelectDialog::TunerSelectDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 500, 250));
  OnSetFrameWidth(0);
  OnSetTitle(Text(TunerSourceSelect));
  OnSetInfo(Text(TunerSourceInfo));
  XString tuner = Text(Tuner);
  // Wider than the other screens' 110-pixel buttons: "Sintonizador1" needs 119
  // pixels in the focused font and a little room from the button's edges.
  Tuner1Button = AddButton(MakeRect(286, 66, 416, 93), EwConcatString(tuner, Text(One)), EnterBackHelp(), HelpOkBack);
  Tuner2Button = AddButton(MakeRect(286, 96, 416, 123), EwConcatString(tuner, Text(Two)), EnterBackHelp(), HelpOkBack);
  BothButton = AddButton(MakeRect(286, 126, 416, 153), Text(Both), EnterBackHelp(), HelpOkBack);
  OnSetFocus(Tuner1Button);
  // The screen for a single tuner; NextStep replaces it when "Both" is chosen.
  NextState = &WyrAntennaCableDialog::EwClass;
  PrevState = &DaylightSavingDialog::EwClass;
}

void TunerSelectDialog::Refresh() {
  InitialSetupDialog::Refresh();
  SetInfoRight(InfoText, 260);
}

void TunerSelectDialog::NextStep(XObject* sender) {
  if (sender && sender == BothButton.get()) {
    if (InitialSetup) InitialSetup->BothTuners = true;
    NextState = &BothMediumSelectDialog::EwClass;
  }
  // Position 0 or 1 stands for a single tuner. With "Both", or with the dialog itself as sender,
  // it is -1, and the source shown stays as it is.
  int32_t position = sender && sender == Tuner1Button.get() ? 0 : sender && sender == Tuner2Button.get() ? 1 : -1;
  if (position >= 0) {
    if (InitialSetup) InitialSetup->BothTuners = false;
    SkinBin::Wrapper* device = Device();
    int32_t source = device->GetSourceId(position);
    // The source is set only when it differs, so a tuner that is already shown is not switched to
    // again.
    if (device->GetCurrentSource(0) != source) device->SetSource(0, source);
  }
  InitialSetupDialog::NextStep(sender);
}

}  // namespace InitialSetup

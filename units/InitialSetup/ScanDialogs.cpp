/*
 * Provides the tuning screens of the set-up: choosing the medium, confirming, scanning, and
 * showing the found channels or a failure. The media for two tuners are kept in the InitialSetup
 * group, from which the scan screen copies them, while a single tuner's medium goes straight to
 * the device. A screen names its successor in NextState before calling NextStep, and a null
 * NextState ends the set-up. The scan and result screens wrap an embedded channel screen, hide
 * their own views and turn its slots into steps.
 */
#include "units/InitialSetup/ScanDialogs.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/Texts.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/InitialSetup/StepDialogs.h"
#include "units/InitialSetup/Texts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(InitialSetup::WyrAntennaCableDialog, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(InitialSetup::BothMediumSelectDialog, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(InitialSetup::AutoTuningConfirmDialog, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(InitialSetup::AutoTuningDialog, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(InitialSetup::AutoTuningCompleteDialog, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(InitialSetup::AutoTuningErrorDialog, InitialSetup::InitialSetupDialog)

namespace InitialSetup {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

constexpr int32_t kHelpStop = 0x80000;
constexpr int32_t kHelpWatchPageBack = 0x40A00;
constexpr int32_t kSetupComplete = 9;
constexpr int32_t kScanStep = 5;

SkinBin::Wrapper* ScanDevice() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

XString ScanText(const XVariant<XStringConst>& record) { return EwGetVariantOfString(&record); }

// Puts the select caption in front of those from EnterBackHelp, separated by a comma as the help
// bar's caption list requires.
XString SelectEnterBackHelp() {
  return EwConcatString(EwConcatStringChar(Strings::Text(Strings::SID_SELECT), ','), EnterBackHelp());
}

// The screens that show a channel screen inside show nothing of their own.
void HideOwnViews(InitialSetupDialog& dialog) {
  dialog.Background.OnSetVisible(false);
  dialog.Divider.OnSetVisible(false);
  dialog.TitleText.OnSetVisible(false);
  dialog.InfoText.OnSetVisible(false);
}

// The height of a multi-line text as wrapped in its view.
int32_t WrappedHeight(const Views::MultilineText& text) {
  Resources::Font* font = text.Font;
  XString wrapped = text.DisplayedString;
  if (!font || !wrapped || !wrapped[0]) return 0;
  int32_t lineHeight = font->Ascent + font->Descent + font->ExtLeading;
  // The first character of the wrapped string serves as the line count. With ascent 18, descent 5,
  // leading 2, shadow 1 and three lines this gives 25 * 3 + 1 - 2 = 74, as no leading follows the
  // last line.
  return lineHeight * wrapped[0] + text.Shadow - font->ExtLeading;
}

void SetInfoTop(Views::Text& info, int32_t top) {
  // Moves the view and keeps its height: 50 to 90 with a top of 62 becomes 62 to 102. A reversed
  // height counts as 0.
  XRect bounds = info.Bounds;
  info.OnSetBounds(MakeRect(bounds.Point1.X, top, bounds.Point2.X, top + std::max(0, Core::RectHeight(bounds))));
}

}  // namespace

// WyrAntennaCableDialog

WyrAntennaCableDialog::WyrAntennaCableDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 500, 230));
  OnSetFrameWidth(0);
  OnSetTitle(ScanText(TunerMediumSelect));
  OnSetInfo(ScanText(MediumInfo));
  AntennaButton = AddButton(MakeRect(286, 66, 396, 93), ScanText(Antenna), EnterBackHelp(), HelpOkBack);
  CableButton = AddButton(MakeRect(286, 96, 396, 123), ScanText(Cable), EnterBackHelp(), HelpOkBack);
  OnSetFocus(AntennaButton);
  NextState = &AutoTuningConfirmDialog::EwClass;
  PrevState = &TunerSelectDialog::EwClass;
}

void WyrAntennaCableDialog::Refresh() {
  InitialSetupDialog::Refresh();
  XRect info = InfoText.Bounds;
  // Applied after the base layout, which would otherwise decide the width. The text ends at 260,
  // clear of the buttons that start at 286.
  InfoText.OnSetBounds(MakeRect(info.Point1.X, info.Point1.Y, 260, info.Point2.Y));
}

void WyrAntennaCableDialog::NextStep(XObject* sender) {
  // Any sender other than the cable button, including null, selects the antenna.
  int32_t medium = sender && sender == CableButton.get() ? 1 : 0;
  SkinBin::Wrapper* device = ScanDevice();
  // The device is left alone when it already has this medium. The change comes before the step, so
  // the next screen finds it made.
  if (device->OnGetAntCableIn() != medium) device->OnSetAntCableIn(medium);
  InitialSetupDialog::NextStep(sender);
}

// BothMediumSelectDialog

BothMediumSelectDialog::BothMediumSelectDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 460, 290));
  OnSetFrameWidth(0);
  OnSetTitle(ScanText(TunerMediumSelect));
  OnSetInfo(ScanText(MediumInfo));
  NextButton = AddButton(MakeRect(140, 170, 250, 197), Strings::Text(Strings::SID_NEXT), EnterBackHelp(), HelpOkBack);
  const XVariant<XStringConst>* numbers[2] = {&OneColon, &TwoColon};
  // Both boxes of a row share one slot; UpdateRow tells them apart by the sender.
  const XSlot updates[2] = {Ew::MakeSlot<&BothMediumSelectDialog::UpdateTuner1Medium>(this),
                            Ew::MakeSlot<&BothMediumSelectDialog::UpdateTuner2Medium>(this)};
  for (int32_t row = 0; row < 2; ++row) {
    // The rows start at 90 and 130.
    int32_t y = 90 + 40 * row;
    Views::Text& label = RowLabels[row];
    label.OnSetFont(Art::Font(Fonts::EPGListFont));
    label.OnSetColor(XColor{0xC8, 0xC8, 0xC8, 0xFF});
    label.OnSetAlignV(1);
    // The boxes sit further right than 100 and 230: "Sintonizador1:" needs
    // 124 pixels in the list font.
    label.OnSetBounds(MakeRect(10, y, 140, y + 27));
    label.OnSetString(EwConcatString(ScanText(Tuner), ScanText(*numbers[row])));
    Add(&label, 0);
    AntennaBoxes[row].OnSetBounds(MakeRect(140, y, 262, y + 27));
    AntennaBoxes[row].OnSetText(ScanText(Antenna));
    CableBoxes[row].OnSetBounds(MakeRect(262, y, 384, y + 27));
    CableBoxes[row].OnSetText(ScanText(Cable));
    for (SkinBin::CheckBoxWithCaption* box : {&AntennaBoxes[row], &CableBoxes[row]}) {
      box->OnSetOnActivate(updates[row]);
      Add(box, 0);
    }
  }
  OnSetFocus(NextButton);
  NextState = &AutoTuningConfirmDialog::EwClass;
  PrevState = &TunerSelectDialog::EwClass;
}

void BothMediumSelectDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  InitialSetupDialog::Initialize(parameter);
  // Read here and not in the constructor, because ChangeState sets the group pointer only after
  // the dialog is created. Without a group both rows show the antenna.
  const int32_t media[2] = {InitialSetup ? InitialSetup->Tuner1Medium : 0, InitialSetup ? InitialSetup->Tuner2Medium : 0};
  for (int32_t row = 0; row < 2; ++row) {
    CableBoxes[row].OnSetIsChecked(media[row] == 1);
    AntennaBoxes[row].OnSetIsChecked(media[row] != 1);
  }
}

void BothMediumSelectDialog::Refresh() {
  InitialSetupDialog::Refresh();
  // Sets the text 12 pixels below the divider, once the base layout has placed it.
  SetInfoTop(InfoText, Divider.Bounds.Point2.Y + 12);
}

void BothMediumSelectDialog::UpdateTuner1Medium(XObject* sender) { UpdateRow(0, sender); }

void BothMediumSelectDialog::UpdateTuner2Medium(XObject* sender) { UpdateRow(1, sender); }

void BothMediumSelectDialog::UpdateRow(int32_t row, XObject* sender) {
  // The sender alone decides the row, so exactly one of its two boxes ends up checked.
  bool cable = sender == &CableBoxes[row];
  // Activating the box that is set leaves it set.
  CableBoxes[row].OnSetIsChecked(cable);
  AntennaBoxes[row].OnSetIsChecked(!cable);
  if (!InitialSetup) return;
  (row == 0 ? InitialSetup->Tuner1Medium : InitialSetup->Tuner2Medium) = cable ? 1 : 0;
}

// AutoTuningConfirmDialog

AutoTuningConfirmDialog::AutoTuningConfirmDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  SetupStep = kScanStep;
  OnSetBounds(MakeRect(0, 0, 450, 180));
  OnSetFrameWidth(0);
  OnSetTitle(ScanText(Channels::AutoTuning));
  // Created before the Refresh call below, which reads the button's bounds.
  StartButton = AddButton(MakeRect(140, 130, 300, 157), ScanText(Channels::StartScan), EnterBackHelp(), HelpOkBack);
  StartButton->OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::TimeZoneListButtonFocus));
  StartButton->OnSetOnFocus(Ew::MakeSlot<&InitialSetupDialog::DoFocus>(this));
  OnSetFocus(StartButton);
  // The text wraps in the width the layout gives it.
  Refresh();
  OnSetInfo(ScanText(Channels::ScanWarning));
  NextState = &AutoTuningDialog::EwClass;
  PrevState = &WyrAntennaCableDialog::EwClass;
}

void AutoTuningConfirmDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  InitialSetupDialog::Initialize(parameter);
  // Completion is stored when this screen opens, before any scan, so breaking off the scan doesn't
  // undo it. ChangeState then puts the step in memory back to this dialog's 5.
  if (InitialSetup) InitialSetup->OnSetSetupStep(kSetupComplete);
}

void AutoTuningConfirmDialog::OnSetInfo(XString text) {
  // Measured on both sides of the base call, because the new text is wrapped there. If the height
  // is the same, the dialog keeps its bounds.
  int32_t before = WrappedHeight(InfoText);
  InitialSetupDialog::OnSetInfo(text);
  int32_t after = WrappedHeight(InfoText);
  if (before == after) return;
  XRect bounds = Bounds;
  // Takes the taller of the two texts, so a shorter one doesn't shrink the dialog below what the
  // longer needed. With heights 24 and 74 and no frame the dialog becomes 74 + 110 = 184 high.
  bounds.Point2.Y = bounds.Point1.Y + 2 * FrameWidth + std::max(before, after) + 110;
  OnSetBounds(bounds);
}

void AutoTuningConfirmDialog::Refresh() {
  InitialSetupDialog::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds), f = FrameWidth;
  SetInfoTop(InfoText, Divider.Bounds.Point2.Y + 12);
  XPoint size = Core::RectSize(StartButton->Bounds);
  // Centres the button and starts it 50 pixels above the inner bottom edge: in a 450 x 180 dialog
  // without a frame a button 160 wide lands at (145, 130).
  int32_t x = (w - size.X) / 2, y = h - f - 50;
  StartButton->OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
}

// AutoTuningDialog

AutoTuningDialog::AutoTuningDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 596, 210));
  OnSetFrameWidth(0);
  HideOwnViews(*this);
  Scan.OnSetIsInitialSetup(true);
  Scan.OnSetOnStop(Ew::MakeSlot<&AutoTuningDialog::DoStop>(this));
  Add(&Scan, 0);
  // The embedded scan takes the focus, since the dialog's own views are hidden.
  OnSetFocus(&Scan);
}

void AutoTuningDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  InitialSetupDialog::Initialize(parameter);
  if (InitialSetup) {
    // Copied before Scan.Initialize, so that the scan has the tuner choice when it is set up.
    Scan.BothTuners = InitialSetup->BothTuners;
    Scan.Tuner1Medium = InitialSetup->Tuner1Medium;
    Scan.Tuner2Medium = InitialSetup->Tuner2Medium;
  }
  // Not opened by the pop-ups: no parent to close from, no help bar of theirs.
  Scan.Initialize(Primitives::NewRoutingParameter(nullptr));
  ShowHelp(kHelpStop, ScanText(Channels::Stop));
}

void AutoTuningDialog::Close() {
  // The scan is a member of this dialog, so it is closed here, ahead of its holder.
  Scan.Close();
  InitialSetupDialog::Close();
}

void AutoTuningDialog::DoStop(XObject*) {
  // One find on either tuner is enough: counts of 0 and 3 lead to the result list, 0 and 0 to the
  // error screen.
  bool found = Scan.Tuner1FoundCount != 0 || Scan.Tuner2FoundCount != 0;
  // Has to be set before NextStep, because StepForward reads it from the dialog.
  NextState = found ? &AutoTuningCompleteDialog::EwClass : &AutoTuningErrorDialog::EwClass;
  NextStep(this);
}

// AutoTuningCompleteDialog

AutoTuningCompleteDialog::AutoTuningCompleteDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 428, 350));
  OnSetFrameWidth(0);
  HideOwnViews(*this);
  // Returning from the list goes to the tuner choice and not to the scan, which would otherwise
  // run again.
  PrevState = &TunerSelectDialog::EwClass;
  Result.OnSetOnExit(Ew::MakeSlot<&AutoTuningCompleteDialog::Leave>(this));
  Result.OnSetOnReturn(Ew::MakeSlot<&AutoTuningCompleteDialog::Return>(this));
  Add(&Result, 0);
  OnSetFocus(&Result);
}

void AutoTuningCompleteDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  InitialSetupDialog::Initialize(parameter);
  Result.Initialize(Primitives::NewRoutingParameter(nullptr));
  // The three captions are joined into one comma-separated list in the order watch, page, back.
  ShowHelp(kHelpWatchPageBack, EwConcatString(EwConcatStringChar(ScanText(Channels::WatchTV), ','),
                                              EwConcatString(EwConcatStringChar(ScanText(Channels::Page), ','),
                                                             Strings::Text(Strings::SID_BACK))));
}

// Leaving the list ends the set-up.
void AutoTuningCompleteDialog::Leave(XObject*) { NextStep(this); }

// Leads to the tuner choice named in PrevState.
void AutoTuningCompleteDialog::Return(XObject*) { PrevStep(this); }

// AutoTuningErrorDialog

AutoTuningErrorDialog::AutoTuningErrorDialog(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  SetupStep = kScanStep;
  OnSetBounds(MakeRect(0, 0, 596, 186));
  OnSetFrameWidth(0);
  TitleText.OnSetVisible(false);
  Divider.OnSetVisible(false);
  InfoText.OnSetAlignV(1);
  OnSetInfo(ScanText(Channels::NoSignal));
  XString help = SelectEnterBackHelp();
  OkButton = AddButton(MakeRect(180, 105, 290, 132), Strings::Text(Strings::SID_OK), help, HelpSelectEnterBack);
  ExitButton = AddButton(MakeRect(310, 105, 420, 132), ScanText(Channels::Exit), help, HelpSelectEnterBack);
  // Both buttons report their focus to the dialog through the same slot.
  for (SkinBin::Button* button : {OkButton.get(), ExitButton.get()})
    button->OnSetOnFocus(Ew::MakeSlot<&InitialSetupDialog::DoFocus>(this));
  OnSetFocus(OkButton);
}

void AutoTuningErrorDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  InitialSetupDialog::Initialize(parameter);
  // Sent when the screen opens, not when it is constructed.
  ScanDevice()->DisplayNoChannel();
}

void AutoTuningErrorDialog::Refresh() {
  InitialSetupDialog::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds), f = FrameWidth;
  XPoint size = Core::RectSize(OkButton->Bounds);
  // Centres the two buttons as a pair with a gap of 20. In a 596 x 186 dialog without a frame and
  // with buttons of 110 x 27, the left one starts at (596 - 220 - 20) / 2 = 178 and the right one
  // at 308, both from 139 to 166. The text gets what remains above them, down to 135.
  int32_t left = (w - 2 * size.X - 20) / 2, bottom = h - f - 20;
  OkButton->OnSetBounds(MakeRect(left, bottom - size.Y, left + size.X, bottom));
  int32_t right = left + size.X + 20;
  ExitButton->OnSetBounds(MakeRect(right, bottom - size.Y, right + size.X, bottom));
  InfoText.OnSetBounds(MakeRect(f + 20, f + 20, w - f - 20, bottom - size.Y - 4));
}

void AutoTuningErrorDialog::NextStep(XObject* sender) {
  if (sender && sender == OkButton.get()) {
    NextState = &TunerSelectDialog::EwClass;
    // The tuner choice starts afresh, so an earlier choice of both tuners must not carry over into
    // it.
    if (InitialSetup) InitialSetup->BothTuners = false;
  } else {
    // Exit, like any other sender, ends the set-up: StepForward finds no next screen and calls
    // SetupDone.
    NextState = nullptr;
  }
  InitialSetupDialog::NextStep(sender);
}

}  // namespace InitialSetup

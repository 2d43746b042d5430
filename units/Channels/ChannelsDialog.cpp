/*
 * Gives the channel pop-ups their common base, their text and device helpers, and the layout of
 * the scan's confirmation, progress and error forms. The forms here only show: derived classes run
 * the scan and feed it in through ShowWaiting and ShowPercent. A confirmed form leaves through
 * OpenNextState, which closes it and asks the owner for the form named in NextState. Each Refresh
 * calls the base class first and then computes positions from the frame width, over the
 * constructor's start values.
 */
#include "units/Channels/ChannelsDialog.h"

#include <algorithm>

#include "units/Channels/Texts.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Channels::ChannelsDialogClass, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(Channels::ScanConfirmDialog, NonMenuSystem::ConfirmOneOptionDialog)
EW_DEFINE_CLASS(Channels::ScanDialog, Channels::ChannelsDialogClass)
EW_DEFINE_CLASS(Channels::ScanErrorDialog, Channels::ChannelsDialogClass)

namespace Channels {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

void SetUpText(Views::Text& text, XRect bounds, XString string, XColor color) {
  text.OnSetBounds(bounds);
  text.OnSetFont(Art::Font(Fonts::MediumFont));
  text.OnSetColor(color);
  text.OnSetAlignV(1);
  text.OnSetString(string);
}

// A stored switch that reads as on while it was never set.
bool StoredSwitch(const char* key) {
  SkinBin::Wrapper* device = Device();
  PersistentData::PersistentData* store = device->PersistentData;
  // Only a stored zero reads as off. With no store or no entry the switch is on, so a set with
  // nothing stored scans both kinds.
  if (!store) return true;
  XString name = EwNewStringAnsi(key);
  if (!store->IsStringExist(name)) return true;
  return store->GetInteger(name) != 0;
}

}  // namespace

SkinBin::Wrapper* Device() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

XString Text(const XVariant<XStringConst>& record) { return EwGetVariantOfString(&record); }

// The comma depends on the position, not on whether the list is still empty, so an empty first
// text keeps its place and the later texts stay in step with the help mask.
XString HelpList(std::initializer_list<XString> texts) {
  XString list = nullptr;
  bool first = true;
  for (XString text : texts) {
    if (!first) list = EwConcatStringChar(list, ',');
    list = EwConcatString(list, text);
    first = false;
  }
  return list;
}

// The pair is analog, then digital. On a digital tuner source the stored switches are not read and
// only digital is scanned; otherwise both can be off if both were stored as zero.
ChannelKinds KindsToScan() {
  SkinBin::Wrapper* device = Device();
  if (device->GetSourceType(device->GetCurrentSource(0)) == Constants::SOURCE_TYPE_DIGITAL_TUNER) return {false, true};
  return {StoredSwitch("AddAnalog"), StoredSwitch("AddDigital")};
}

// Medium 1 is cable and any other value is antenna; source 0 is the first tuner and any other
// value the second.
XString ScanCaption(int32_t medium, int32_t source) {
  XString caption = Text(medium == 1 ? AutoTuningCable : AutoTuningAntenna);
  return EwConcatString(caption, Text(source == 0 ? Tuner1Suffix : Tuner2Suffix));
}

// Resizes the text as a side effect, because the wrapping depends on the width; the caller has to
// set the final bounds afterwards.
int32_t HintHeight(Views::MultilineText& text, int32_t width, int32_t least) {
  XRect bounds = text.Bounds;
  text.OnSetBounds(MakeRect(bounds.Point1.X, bounds.Point1.Y, bounds.Point1.X + width, bounds.Point1.Y + least));
  Resources::Font* font = text.Font;
  XString lines = text.DisplayedString;
  if (!font || EwGetStringLength(lines) < 2) return least;
  int32_t lineHeight = font->Ascent + font->Descent + font->ExtLeading;
  // The first character of the wrapped string holds the number of lines, and the last line needs
  // no extra leading. With a line height of 20 including a leading of 2, and no shadow, three
  // lines give 58, while two give 38 and so the least height, for example 44.
  return std::max(least, lineHeight * lines[0] + text.Shadow - font->ExtLeading);
}

// ChannelsDialogClass

ChannelsDialogClass::ChannelsDialogClass(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 280, 220));
}

// Valid once the base Refresh has placed the divider. With no caption the content starts 10 inside
// the frame instead of 6 below the divider.
int32_t ChannelsDialogClass::ContentTop() const {
  return HasCaption ? Divider.Bounds.Point2.Y + 6 : FrameWidth + 10;
}

// NextState and the owner are read after Close, so a Close that clears either of them leaves the
// next form unopened. Without a NextState this is a plain close.
void OpenNextState(NonMenuSystem::WidgetClass& dialog) {
  dialog.Close();
  if (!dialog.NextState || !dialog.OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = dialog.NextState;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = dialog.MenuTriggered ? Constants::MSG_FROM_MENUSYSTEM : Constants::MSG_FROM_NONMENUSYSTEM;
  state->Parameter = open;
  dialog.OwnerSubSystem->ChangeState(state);
}

void ChannelsDialogClass::ShowHelp(int32_t mask, XString texts) {
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(mask, texts);
}

// ScanConfirmDialog

ScanConfirmDialog::ScanConfirmDialog(XObject* link, XHandle argument) : NonMenuSystem::ConfirmOneOptionDialog(link, argument) {
  WinID = WinIDs::WIN_ID_AutoTuningConfirmDialog;
  IsShortcut = true;
  OnSetBounds(MakeRect(0, 0, 420, 250));
  WarningText.OnSetBounds(MakeRect(53, 81, 370, 130));
}

// Only the caption differs between scans; the type is kept in ConfirmType, while the warning and
// the button's label are the same for all.
void ScanConfirmDialog::SetTexts(int32_t type, XString caption) {
  ConfirmType = type;
  OnSetCaption(caption);
  OnSetWarningInfo(Text(ScanWarning));
  OnSetYesButtonLabel(Text(StartScan));
}

void ScanConfirmDialog::EnterNextState(XObject*) { OpenNextState(*this); }

// ScanDialog

ScanDialog::ScanDialog(XObject* link, XHandle argument) : ChannelsDialogClass(link, argument) {
  WinID = WinIDs::WIN_ID_AutoTuningDialog;
  OnSetBounds(MakeRect(0, 0, 596, 210));
  OnSetFrameWidth(0);
  // Only the scan ends the dialog.
  OnTimeOut = XSlot{};
  SetUpText(ProgressLabel, MakeRect(20, 30, 78, 50), Text(Progress), LabelColor);
  ProgressLabel.OnSetAutoSize(true);
  SetUpText(CountLabel, MakeRect(470, 30, 511, 50), Text(Found), LabelColor);
  CountLabel.OnSetAlignH(2);
  SetUpText(PercentText, MakeRect(30, 60, 187, 80), EwNewStringAnsi("0%"), TextColor);
  PercentText.OnSetAlignH(1);
  ProgressBar.OnSetBounds(MakeRect(160, 70, 346, 88));
  ProgressBar.OnSetValue(0);
  // The bar is for display only: read-only and disabled, it is not something the viewer can set.
  ProgressBar.OnSetReadOnly(true);
  ProgressBar.OnSetEnabled(false);
  SetUpText(CountText, MakeRect(82, 80, 239, 100), EwNewStringAnsi("0"), TextColor);
  CountText.OnSetAlignH(1);
  SetUpText(ChannelText, MakeRect(20, 290, 508, 318), EwConcatString(Text(Channel), EwNewStringAnsi(": ")), TextColor);
  SetUpText(WaitingText, MakeRect(211, 102, 368, 122), Text(Waiting), TextColor);
  WaitingText.OnSetAlignH(1);
  // These three start hidden and draw nothing; Refresh still gives them the bounds of the two
  // bands and of the gap between the bar and the count.
  for (Views::Rectangle* anchor : {&ProgressBand, &ChannelBand, &Separator}) {
    anchor->OnSetVisible(false);
    anchor->OnSetColor(TextColor);
  }
  Add(&ProgressBand, 0);
  Add(&ChannelBand, 0);
  Add(&Separator, 0);
  Add(&ProgressLabel, 0);
  Add(&CountLabel, 0);
  Add(&PercentText, 0);
  Add(&ProgressBar, 0);
  Add(&CountText, 0);
  Add(&ChannelText, 0);
  Add(&WaitingText, 0);
  // No child holds the focus, so keys are left to the dialog itself.
  OnSetFocus(nullptr);
}

// At a width of 596 without a frame the first band runs from x 20 to 576: percent 20 to 80, bar 86
// to 502, separator 508 to 510, count 510 to 576. The bar is 12 high in a band of 28, so it starts
// 8 below the band's top. The channel band lies 33 lower.
void ScanDialog::Refresh() {
  ChannelsDialogClass::Refresh();
  int32_t m = FrameWidth, w = Core::RectWidth(Bounds), top = ContentTop();
  XRect label = ProgressLabel.Bounds;
  ProgressLabel.OnSetBounds(MakeRect(m + 20, top, m + 20 + Core::RectWidth(label), top + 26));
  int32_t right = w - m - 20;
  CountLabel.OnSetBounds(MakeRect(right - 100, top, right, top + 26));
  int32_t left = m + 20, bandTop = top + 26;
  XRect band = MakeRect(left, bandTop, right, bandTop + 28);
  XRect channelBand = Core::RectMove(band, XPoint{0, 28 + 5});
  ProgressBand.OnSetBounds(band);
  ChannelBand.OnSetBounds(channelBand);
  XRect separator = MakeRect(right - 68, bandTop, right - 66, bandTop + 28);
  Separator.OnSetBounds(separator);
  PercentText.OnSetBounds(MakeRect(left, bandTop, left + 60, bandTop + 28));
  int32_t barTop = bandTop + (28 - 12) / 2;
  ProgressBar.OnSetBounds(MakeRect(left + 60 + 6, barTop, separator.Point1.X - 6, barTop + 12));
  CountText.OnSetBounds(MakeRect(separator.Point2.X, bandTop, right, bandTop + 28));
  ChannelText.OnSetBounds(channelBand);
  // Covers the whole first band, over the percent, the bar and the count, which is why ShowWaiting
  // shows either this text or those.
  WaitingText.OnSetBounds(MakeRect(left, bandTop, right, bandTop + 28));
}

// The constructor hides neither group, so the choice rests on this call. The two labels above the
// band stay visible in both cases.
void ScanDialog::ShowWaiting(bool on) {
  WaitingText.OnSetVisible(on);
  PercentText.OnSetVisible(!on);
  ProgressBar.OnSetVisible(!on);
  CountText.OnSetVisible(!on);
  ChannelText.OnSetVisible(!on);
}

void ScanDialog::ShowPercent(int32_t percent) {
  ProgressBar.OnSetValue(percent);
  // Reads the value back from the bar, so the text agrees with the bar even if the bar limits what
  // it is given.
  PercentText.OnSetString(EwConcatStringChar(EwNewStringInt(ProgressBar.Value, 0), '%'));
}

// ScanErrorDialog

ScanErrorDialog::ScanErrorDialog(XObject* link, XHandle argument) : ChannelsDialogClass(link, argument) {
  WinID = WinIDs::WIN_ID_AutoTuningErrorDialog;
  OnSetBounds(MakeRect(0, 0, 596, 186));
  OnSetFrameWidth(0);
  OnSetHasCaption(false);
  Message.OnSetBounds(MakeRect(20, 20, 432, 40));
  Message.OnSetFont(Art::Font(Fonts::MediumFont));
  Message.OnSetColor(TextColor);
  Message.OnSetAutoSize(true);
  Message.OnSetString(Text(NoSignal));
  Add(&Message, 0);
  XString help = HelpList({Strings::Text(Strings::SID_SELECT), Strings::Text(Strings::SID_ENTER), Strings::Text(Strings::SID_BACK)});
  const struct {
    SkinBin::Button* button;
    XRect bounds;
    XString text;
  } buttons[] = {{&OkButton, MakeRect(146, 71, 256, 98), Strings::Text(Strings::SID_OK)},
                 {&ExitButton, MakeRect(276, 71, 386, 98), Text(Channels::Exit)}};
  for (const auto& b : buttons) {
    b.button->OnSetBounds(b.bounds);
    b.button->OnSetText(b.text);
    b.button->OnSetHelpString(help);
    b.button->OnSetHelpMask(HelpSelectEnterBack);
    Add(b.button, 0);
  }
  // Both slots point to virtual methods, so a derived dialog changes what a button does by
  // overriding, with no new wiring.
  OkButton.OnSetOnActivate(Ew::MakeSlot<&WidgetClass::EnterNextState>(this));
  ExitButton.OnSetOnActivate(Ew::MakeSlot<&ScanErrorDialog::ExitSlot>(this));
  OnSetFocus(&OkButton);
}

// With the focus on neither button, Left or Right goes to "OK".
XObject* ScanErrorDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Left || key->KeyCode == Core::Right)) {
    // Two buttons: either key reaches the other one, round the ends.
    OnSetFocus(Focus.get() == &OkButton ? static_cast<Core::View*>(&ExitButton) : &OkButton);
    ResetTimeout(this);
    return this;
  }
  return ChannelsDialogClass::HandleEvent(event);
}

// Stretches the message to 20 inside the frame on both sides and keeps its height. The buttons
// stay where the constructor put them.
void ScanErrorDialog::Refresh() {
  ChannelsDialogClass::Refresh();
  int32_t m = FrameWidth, w = Core::RectWidth(Bounds);
  XRect text = Message.Bounds;
  Message.OnSetBounds(MakeRect(m + 20, m + 20, w - m - 20, m + 20 + Core::RectHeight(text)));
}

void ScanErrorDialog::ExitSlot(XObject*) { ClearAll(this); }

}  // namespace Channels

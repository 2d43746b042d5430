/*
 * Builds the framed dialogs for looking at, formatting and speed-testing a USB disk. Two bases
 * carry the behaviour: a question whose buttons signal slots, and a notice whose single button
 * runs a stored action. The derived constructors fill in texts, size and the class that follows,
 * then call Refresh again to lay the frame out with the new values. The two progress dialogs start
 * the device's work in Initialize, animate a text from a timer, and take the outcome from an event
 * in HandleEvent.
 */
#include "units/Record/DiskDialogs.h"

#include <cstdio>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Events/RecordingEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/RecordDisk/DiskTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::RecordConfirmDialog, NonMenuSystem::ConfirmOptionDialog)
EW_DEFINE_CLASS(Record::RecordStatusDialog, NonMenuSystem::ConfirmOneOptionDialog)
EW_DEFINE_CLASS(Record::USBDiskStatusDialog, Record::RecordStatusDialog)
EW_DEFINE_CLASS(Record::USBDiskFormatDialog, Record::RecordConfirmDialog)
EW_DEFINE_CLASS(Record::USBSpeedCheckDialog, Record::RecordConfirmDialog)
EW_DEFINE_CLASS(Record::USBDiskErrorDialog, Record::RecordStatusDialog)
EW_DEFINE_CLASS(Record::USBDiskFormatStatusDialog, Record::RecordStatusDialog)
EW_DEFINE_CLASS(Record::USBSpeedCheckStatusDialog, Record::RecordStatusDialog)

namespace Record {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

// The texts of these screens that are the same in every language.
XString DiskAnsi(const char* text) { return EwNewStringAnsi(text); }

// The number and unit are joined without a space, so 512 and "MB" give "512MB".
XString DiskNumber(int32_t value, const char* unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%d%s", static_cast<int>(value), unit);
  return EwNewStringAnsi(text);
}

void SetUpDiskText(Views::Text& text, XRect bounds, XString string) {
  text.OnSetFont(Art::Font(Fonts::MediumFont));
  text.OnSetColor(Art::StandardTextColor);
  text.OnSetAlignV(1);
  text.OnSetBounds(bounds);
  text.OnSetAutoSize(true);
  text.OnSetString(string);
}

// The text moved to the middle of the dialog's width, on its own row.
void CentreDiskText(Views::Text& text, int32_t dialogWidth) {
  // The width is read from the text itself, so the string has to be set before this call. In a
  // 450-pixel dialog a text 100 wide gets x = (450 - 100) / 2 = 175 and ends at 275.
  XRect b = text.Bounds;
  int32_t w = Core::RectWidth(b);
  int32_t x = (dialogWidth - w) / 2;
  text.OnSetBounds(MakeRect(x, b.Point1.Y, x + w, b.Point2.Y));
}

// The animation's text: the word and 0 to 3 dots.
XString WaitingText(const char* word, int32_t step) {
  // Masking with 3 keeps the step inside the table; step 2 with "Formatting" gives "Formatting
  // ..".
  static constexpr const char* kDots[4] = {" ", " .", " ..", " ..."};
  return EwConcatString(DiskAnsi(word), DiskAnsi(kDots[step & 3]));
}

// The first tick comes after half a second and the others at the same pace, so the four dot
// patterns take two seconds.
void SetUpWaiting(Core::Timer& timer, XSlot slot) {
  timer.OnSetPeriod(500);
  timer.OnSetBegin(500);
  timer.OnSetOnTrigger(slot);
  timer.OnSetEnabled(true);
}

}  // namespace

// RecordConfirmDialog

RecordConfirmDialog::RecordConfirmDialog(XObject* link, XHandle argument) : ConfirmOptionDialog(link, argument) {
  WinID = WinIDs::WIN_ID_ConfirmMultiOptionsDialog;
  IsShortcut = true;
  WarningText.OnSetBounds(MakeRect(53, 81, 480, 120));
  WarningText.OnSetColor(Art::StandardTextColor);
  ItemWidth = 110;
  ItemHeight = 27;
  // No leaves by default; an owner can put its own slot here afterwards. OnYesSlot stays empty,
  // which DoYesMethod allows for.
  OnNoSlot = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  XSlot activate = Ew::MakeSlot<&RecordConfirmDialog::DoActivate>(this);
  NonMenuSystem::SetUpDialogButton(YesButton, MakeRect(140, 130, 250, 157), YesButtonLabel, activate,
                                   Bitmaps::DialogButtonNonfocus, Bitmaps::DialogButtonFocus);
  NonMenuSystem::SetUpDialogButton(NoButton, MakeRect(270, 130, 380, 157), NoButtonLabel, activate,
                                   Bitmaps::DialogButtonNonfocus, Bitmaps::DialogButtonFocus);
  Add(&YesButton, 0);
  Add(&NoButton, 0);
  OnSetFocus(&NoButton);
  OnSetBounds(MakeRect(0, 0, 530, 200));
  // Inside a constructor this call reaches the Refresh of this class, not of a class derived from
  // it, so derived dialogs that change the size or a label call Refresh once more.
  Refresh();
}

XObject* RecordConfirmDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return ConfirmOptionDialog::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Left: OnSetFocus(&YesButton); break;
    case Core::Right: OnSetFocus(&NoButton); break;
    case Core::Up:
    case Core::Down: break;
    default: return ConfirmOptionDialog::HandleEvent(event);
  }
  // These keys end here and the base does not see them, so the time-out has to be restarted by
  // hand.
  ResetTimeout(this);
  return this;
}

void RecordConfirmDialog::Refresh() {
  ConfirmOptionDialog::Refresh();
  NonMenuSystem::PlaceButtonPair(*this, YesButton, NoButton);
}

// The base keeps the label as a property, but the button holds its own text, given to it in the
// constructor; both have to change together.
void RecordConfirmDialog::OnSetYesButtonLabel(XString label) {
  ConfirmOptionDialog::OnSetYesButtonLabel(label);
  YesButton.OnSetText(label);
}

void RecordConfirmDialog::OnSetNoButtonLabel(XString label) {
  ConfirmOptionDialog::OnSetNoButtonLabel(label);
  NoButton.OnSetText(label);
}

void RecordConfirmDialog::DoActivate(XObject* sender) {
  if (sender == &NoButton) EwSignal(OnNoSlot, this);
  else if (sender == &YesButton) DoYesMethod();
}

// The owner's slot runs first and to its end; the change of screen is only posted, so it happens
// after the button's activation has unwound and not in the middle of it.
void RecordConfirmDialog::DoYesMethod() {
  if (OnYesSlot.Object) EwSignal(OnYesSlot, this);
  EwPostSignal(Ew::MakeSlot<&WidgetClass::EnterNextState>(this));
}

// RecordStatusDialog

RecordStatusDialog::RecordStatusDialog(XObject* link, XHandle argument) : ConfirmOneOptionDialog(link, argument) {
  ItemWidth = 110;
  NonMenuSystem::SetUpDialogButton(OkButton, OkButton.Bounds, nullptr,
                                   Ew::MakeSlot<&RecordStatusDialog::DoActivate>(this), Bitmaps::DialogButtonNonfocus,
                                   Bitmaps::DialogButtonFocus);
  SetButton(Strings::Text(Strings::SID_CANCEL), StatusAction::Back);
  OnSetBounds(MakeRect(0, 0, 450, 250));
  Refresh();
}

void RecordStatusDialog::SetButton(XString label, StatusAction action) {
  OnSetYesButtonLabel(label);
  ButtonAction = action;
}

void RecordStatusDialog::DoActivate(XObject*) {
  if (OkButton.IsDisabled) return;
  switch (ButtonAction) {
    case StatusAction::Next: EwPostSignal(Ew::MakeSlot<&WidgetClass::EnterNextState>(this)); break;
    case StatusAction::Back: EwPostSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this)); break;
    case StatusAction::None: break;
  }
}

void RecordStatusDialog::EnterNextState(XObject* sender) {
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  if (IsShortcut) {
    // NextState is not looked at on this path. Close is virtual, so the speed-test dialog also
    // aborts its test here.
    Close();
    ReturnToMenus();
    return;
  }
  ConfirmOneOptionDialog::EnterNextState(sender);
}

// USBDiskStatusDialog

USBDiskStatusDialog::USBDiskStatusDialog(XObject* link, XHandle argument) : RecordStatusDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 430, 340));
  OnSetCaption(DiskAnsi("USB Disk Status"));
  SetButton(Strings::Text(Strings::SID_OK), StatusAction::Back);
  IsShortcut = true;
  static constexpr const char* kLabels[FieldCount] = {"Total Space:", "Available Space:", "File System Type:",
                                                      "USB Qualification:"};
  for (int32_t i = 0; i < FieldCount; ++i) {
    // The rows start at 66, 106, 146 and 186. The dashes set as values stay when Initialize finds
    // no mounted disk.
    int32_t top = 66 + 40 * i;
    SetUpDiskText(Labels[i], MakeRect(36, top, 155, top + 22), DiskAnsi(kLabels[i]));
    SetUpDiskText(Values[i], MakeRect(226, top, 309, top + 22), DiskAnsi("---"));
    Add(&Labels[i], 0);
    Add(&Values[i], 0);
  }
  Refresh();
}

void USBDiskStatusDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  RecordStatusDialog::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  SkinBin::USBDiskStatus* disk = device->GetUSBDiskStatus();
  if (!disk || !disk->Mounted) return;
  Values[0].OnSetString(DiskNumber(disk->Total, "MB"));
  Values[1].OnSetString(DiskNumber(disk->Free, "MB"));
  Values[2].OnSetString(disk->FileSystem);
  // A speed of 0 means that no measured one is known; the speed-test progress stores its result in
  // the same field.
  Values[3].OnSetString(device->LastDiskSpeed ? DiskNumber(device->LastDiskSpeed, "MB/s") : DiskAnsi("---MB/s"));
}

void USBDiskStatusDialog::EnterPrevState(XObject* sender) {
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  RecordStatusDialog::EnterPrevState(sender);
}

// USBDiskFormatDialog

USBDiskFormatDialog::USBDiskFormatDialog(XObject* link, XHandle argument) : RecordConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 530, 220));
  OnSetCaption(DiskAnsi("USB Disk Format"));
  OnSetWarningInfo(DiskAnsi("Formatting will erase ALL data on this disk. To format the disk, select Start, to exit, "
                            "select Cancel."));
  OnSetYesButtonLabel(Strings::Text(RecordDisk::DiskStart));
  // The posted EnterNextState leads to this class, and formatting starts in its Initialize, so
  // this dialog itself does not touch the disk.
  NextState = &USBDiskFormatStatusDialog::EwClass;
  Refresh();
}

// USBSpeedCheckDialog

USBSpeedCheckDialog::USBSpeedCheckDialog(XObject* link, XHandle argument) : RecordConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 530, 220));
  OnSetCaption(DiskAnsi("USB Speed Test"));
  OnSetYesButtonLabel(DiskAnsi("Test"));
  OnSetFocus(&YesButton);
  NextState = &USBSpeedCheckStatusDialog::EwClass;
  Refresh();
}

// USBDiskErrorDialog

USBDiskErrorDialog::USBDiskErrorDialog(XObject* link, XHandle argument) : RecordStatusDialog(link, argument) {
  OnSetCaption(DiskAnsi("USB Disk Error"));
  OnSetWarningInfo(DiskAnsi("USB Disk is not mounted, please check if USB disk is inserted."));
  SetButton(Strings::Text(Strings::SID_OK), StatusAction::Next);
  // With this set, Next closes the notice and returns to the menus; OpenUSBDiskStatus clears it
  // and names the opener as NextState when there is one.
  IsShortcut = true;
  Refresh();
}

// USBDiskFormatStatusDialog

USBDiskFormatStatusDialog::USBDiskFormatStatusDialog(XObject* link, XHandle argument)
    : RecordStatusDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 450, 240));
  OnSetCaption(DiskAnsi("USB Disk Format Status"));
  OnSetWarningInfo(DiskAnsi("Now USB disk is formatting, maybe it will take a long time, please wait until it "
                            "finished, don't stop it and implement other operations!"));
  SetButton(Strings::Text(Strings::SID_OK), StatusAction::Back);
  // Hidden, disabled and without focus, the button cannot end the dialog while the disk is
  // working; ShowResult undoes all three.
  OkButton.OnSetVisible(false);
  OkButton.OnSetIsDisabled(true);
  OnSetFocus(nullptr);
  // It never closes by itself: the result, or the disk's silence, ends it.
  OnSetOnTimeOut(XSlot{});
  SetUpDiskText(StatusText, MakeRect(146, 126, 222, 148), DiskAnsi("Formatting"));
  Add(&StatusText, 0);
  SetUpWaiting(WaitingTimer, Ew::MakeSlot<&USBDiskFormatStatusDialog::WaitingSlot>(this));
  // A period of 0 makes this a single shot: after 300000 ms, five minutes, the format counts as
  // failed.
  FormatTimer.OnSetBegin(FormatTimeOut);
  FormatTimer.OnSetPeriod(0);
  FormatTimer.OnSetOnTrigger(Ew::MakeSlot<&USBDiskFormatStatusDialog::FormatTimeOutSlot>(this));
  FormatTimer.OnSetEnabled(true);
  Refresh();
}

void USBDiskFormatStatusDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // The base goes first, because a refused start calls ShowResult at once, and what that writes to
  // PrevState, the button and the focus must stand.
  RecordStatusDialog::Initialize(parameter);
  // A format that does not start sends no result.
  if (MainApp::DeviceInterface()->USBDiskFormat() != 0) ShowResult(false, DiskAnsi("Format is failed!"));
}

void USBDiskFormatStatusDialog::OnSetWarningInfo(XString text) {
  RecordStatusDialog::OnSetWarningInfo(text);
  XRect b = Bounds;
  OnSetBounds(MakeRect(b.Point1.X, b.Point1.Y, b.Point2.X, b.Point2.Y + 40));
}

XObject* USBDiskFormatStatusDialog::HandleEvent(Core::Event* event) {
  // Neither Exit nor Back leaves; once the result is in, OK reaches the button first.
  if (Ew::Cast<Core::KeyEvent>(event)) return this;
  // Finished lets only the first outcome count, so a result that arrives after the time-out was
  // shown does not replace it. A Status of 0 is success.
  if (auto* result = Ew::Cast<Events::PVRUSBFormatEvent>(event); result && !Finished) {
    bool success = result->Status == 0;
    ShowResult(success, DiskAnsi(success ? "Format is successful!" : "Format is failed!"));
  }
  return RecordStatusDialog::HandleEvent(event);
}

// All three endings meet here: the result event, a refused start and the time-out. The button's
// action is Back, so IsShortcut and PrevState decide where OK leads.
void USBDiskFormatStatusDialog::ShowResult(bool success, XString message) {
  Finished = true;
  // Success goes back to the menu, failure asks the format question again.
  IsShortcut = success;
  if (!success) PrevState = &USBDiskFormatDialog::EwClass;
  StatusText.OnSetString(message);
  CentreDiskText(StatusText, Core::RectWidth(Bounds));
  // A tick after this point would write the animation over the result.
  WaitingTimer.OnSetEnabled(false);
  FormatTimer.OnSetEnabled(false);
  OkButton.OnSetIsDisabled(false);
  OkButton.OnSetVisible(true);
  OnSetFocus(&OkButton);
}

void USBDiskFormatStatusDialog::WaitingSlot(XObject*) {
  // The text is set before the step advances, so the first tick shows the word without dots; after
  // step 3, (3 + 1) & 3 is 0 again.
  StatusText.OnSetString(WaitingText("Formatting", WaitingStep));
  WaitingStep = (WaitingStep + 1) & 3;
}

void USBDiskFormatStatusDialog::FormatTimeOutSlot(XObject*) {
  if (!Finished) ShowResult(false, Strings::Text(RecordDisk::DiskFormatNoAnswer));
}

// USBSpeedCheckStatusDialog

USBSpeedCheckStatusDialog::USBSpeedCheckStatusDialog(XObject* link, XHandle argument)
    : RecordStatusDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 450, 240));
  OnSetCaption(DiskAnsi("USB Speed Check Status"));
  OnSetWarningInfo(DiskAnsi("Read/Write Speed:     ---"));
  // The base's Cancel button with its Back action stays while the test runs. The result swaps it
  // for OK with Next, which this flag sends to the menus.
  IsShortcut = true;
  OnSetOnTimeOut(XSlot{});
  SetUpDiskText(StatusText, MakeRect(156, 86, 206, 108), DiskAnsi("Testing"));
  Add(&StatusText, 0);
  SetUpWaiting(WaitingTimer, Ew::MakeSlot<&USBSpeedCheckStatusDialog::WaitingSlot>(this));
  Refresh();
}

void USBSpeedCheckStatusDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  RecordStatusDialog::Initialize(parameter);
  MainApp::DeviceInterface()->USBSpeedCheck();
}

void USBSpeedCheckStatusDialog::Close() {
  RecordStatusDialog::Close();
  // No flag tells whether the test is still running, so the abort is sent after a finished test
  // too.
  MainApp::DeviceInterface()->AbortUSBSpeedCheck();
}

void USBSpeedCheckStatusDialog::OnSetWarningInfo(XString text) {
  RecordStatusDialog::OnSetWarningInfo(text);
  XRect b = Bounds;
  // The height is worked out from the top edge and not from the old height, so setting the text
  // again with the result does not make the dialog grow. With a frame of 10 it is 2 * 10 + 172 =
  // 192.
  OnSetBounds(MakeRect(b.Point1.X, b.Point1.Y, b.Point2.X, b.Point1.Y + 2 * FrameWidth + 172));
}

XObject* USBSpeedCheckStatusDialog::HandleEvent(Core::Event* event) {
  if (auto* result = Ew::Cast<Events::PVRPerfStatusEvent>(event)) {
    // A test that failed (the disk went) measured nothing: no speed is kept.
    bool measured = result->Status == 0;
    // The field belongs to the device and outlasts this dialog; the disk status shows it. After a
    // failed test an earlier speed stays.
    if (measured) MainApp::DeviceInterface()->LastDiskSpeed = result->SpeedMBs;
    OnSetWarningInfo(EwConcatString(DiskAnsi("Read/Write Speed:     "),
                                    measured ? DiskNumber(result->SpeedMBs, "MB/s") : DiskAnsi("---")));
    SetButton(Strings::Text(Strings::SID_OK), StatusAction::Next);
    // Stopped before the final text, which the next tick would otherwise replace with "Testing".
    WaitingTimer.OnSetEnabled(false);
    StatusText.OnSetString(measured ? DiskAnsi("Testing is finished.") : Strings::Text(RecordDisk::DiskTestFailed));
    CentreDiskText(StatusText, Core::RectWidth(Bounds));
  }
  return RecordStatusDialog::HandleEvent(event);
}

void USBSpeedCheckStatusDialog::WaitingSlot(XObject*) {
  StatusText.OnSetString(WaitingText("Testing", WaitingStep));
  WaitingStep = (WaitingStep + 1) & 3;
}

}  // namespace Record

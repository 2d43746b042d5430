// The USB disk screens of the record menu: the disk's status, the format
// question and its progress, the speed-test question and its progress, and
// the notice that no disk is mounted; and the two framed bases they share,
// a question with two buttons and a notice with one.
#pragma once

#include "units/Core/Timer.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/SubSystem/SubSystem.h"
#include "units/Views/Text.h"

namespace Record {

// A question with Yes and No. Yes runs the owner's action and goes on to
// the next screen, No goes back; the focus starts on No.
class RecordConfirmDialog : public NonMenuSystem::ConfirmOptionDialog {
  EW_CLASS()
 public:
  RecordConfirmDialog(XObject* link, XHandle argument);

  // Left and Right move between the buttons, Up and Down find nothing
  // above or below them; all four restart the time-out.
  XObject* HandleEvent(Core::Event* event) override;
  // The pair is centred with a 20-pixel gap, 25 pixels above the bottom.
  void Refresh() override;
  void OnSetYesButtonLabel(XString label) override;
  void OnSetNoButtonLabel(XString label) override;

  void DoActivate(XObject* sender);
  void DoYesMethod();
  XSlot OnGetOnYesSlot() const { return OnYesSlot; }
  void OnSetOnYesSlot(XSlot value) { OnYesSlot = value; }
  XSlot OnGetOnNoSlot() const { return OnNoSlot; }
  void OnSetOnNoSlot(XSlot value) { OnNoSlot = value; }

  XSlot OnYesSlot;
  XSlot OnNoSlot;
  SkinBin::Button YesButton{this, 0};
  SkinBin::Button NoButton{this, 0};
};

// What the notice's one button does. The button keeps its action whatever
// the language of its label.
enum class StatusAction { Next, Back, None };

// A notice with one button: on to the next screen (or back to the menu for
// a short-cut), back, or nothing.
class RecordStatusDialog : public NonMenuSystem::ConfirmOneOptionDialog {
  EW_CLASS()
 public:
  RecordStatusDialog(XObject* link, XHandle argument);

  // Clears the help bar and closes; then back to the menu for a short-cut,
  // else the next screen when there is one.
  void EnterNextState(XObject* sender) override;

  void DoActivate(XObject* sender);
  // The label and what the button does.
  void SetButton(XString label, StatusAction action);

  StatusAction ButtonAction = StatusAction::Back;
};

// Total and free space, file system and the last measured speed.
class USBDiskStatusDialog : public RecordStatusDialog {
  EW_CLASS()
 public:
  static constexpr int32_t FieldCount = 4;

  USBDiskStatusDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void EnterPrevState(XObject* sender) override;

  Views::Text Labels[FieldCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}};
  // Total, free, file system, speed.
  Views::Text Values[FieldCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}};
};

// Warns and asks before formatting; Cancel keeps the focus at first.
class USBDiskFormatDialog : public RecordConfirmDialog {
  EW_CLASS()
 public:
  USBDiskFormatDialog(XObject* link, XHandle argument);
};

// Asks before the speed test; Test has the focus at first.
class USBSpeedCheckDialog : public RecordConfirmDialog {
  EW_CLASS()
 public:
  USBSpeedCheckDialog(XObject* link, XHandle argument);
};

// No disk is mounted.
class USBDiskErrorDialog : public RecordStatusDialog {
  EW_CLASS()
 public:
  USBDiskErrorDialog(XObject* link, XHandle argument);
};

// Starts formatting and animates until the result. While it runs no key
// leaves; a disk that gives no result within FormatTimeOut counts as failed.
class USBDiskFormatStatusDialog : public RecordStatusDialog {
  EW_CLASS()
 public:
  static constexpr int32_t FormatTimeOut = 300000;

  USBDiskFormatStatusDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void OnSetWarningInfo(XString text) override;

  void WaitingSlot(XObject* sender);
  void FormatTimeOutSlot(XObject* sender);
  // Shows the result: 0 success, anything else failure with its message.
  void ShowResult(bool success, XString message);

  Views::Text StatusText{this, 0};
  Core::Timer WaitingTimer{this, 0};
  int32_t WaitingStep = 0;
  Core::Timer FormatTimer{this, 0};
  bool Finished = false;
};

// Starts the speed test and animates until the result; every close aborts
// the test.
class USBSpeedCheckStatusDialog : public RecordStatusDialog {
  EW_CLASS()
 public:
  USBSpeedCheckStatusDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void OnSetWarningInfo(XString text) override;

  void WaitingSlot(XObject* sender);

  Views::Text StatusText{this, 0};
  Core::Timer WaitingTimer{this, 0};
  int32_t WaitingStep = 0;
};

// Opens the USB disk status through a subsystem (the menu's or the
// pop-ups'), or the error notice while no disk is mounted. `previous` is the
// screen OK returns to (the quick menu when it opened the status); null
// returns to the menu. The opened dialog, null when nothing opened.
NonMenuSystem::WidgetClass* OpenUSBDiskStatus(SubSystem::SubSystemClass* system, int32_t openMode, XClass previous);

// Enters the time-shift bar and the format question with the pop-up subsystem.
void RegisterDiskScreens();

}  // namespace Record

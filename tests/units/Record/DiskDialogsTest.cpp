// The USB disk screens: the status with the disk's sizes and last speed,
// the format question and its progress with its results and its time-out,
// the speed test, and buttons that act the same in every language.
#include <functional>

#include "disk_fixture.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/Strings/Strings.h"

namespace RecordTests {
namespace {

using Record::RecordStatusDialog;
using Record::StatusAction;
using Record::USBDiskFormatDialog;
using Record::USBDiskFormatStatusDialog;
using Record::USBDiskStatusDialog;
using Record::USBSpeedCheckDialog;
using Record::USBSpeedCheckStatusDialog;

// Drives the disk pop-ups with key presses and simulated middleware answers, then checks the texts
// on screen, the dialog left on top and what the simulator counted. A format or speed test begins
// when its status dialog opens, and its outcome arrives later as a delivered event or as a
// time-out. The tests work on the shared popups, device and simulator state. Loops that open
// several dialogs therefore clear the pop-ups and run a cycle between rounds, or a dialog left
// open by one round would be found by the next.
class DiskDialogsTest : public DiskTest {
 protected:
  std::vector<std::string> StatusValues(USBDiskStatusDialog* status) {
    std::vector<std::string> values;
    for (Views::Text& value : status->Values) values.push_back(A(value.String));
    return values;
  }
  // The format question answered with Start.
  USBDiskFormatStatusDialog* StartFormat() {
    // The question opens with the focus on Cancel, so Left is needed to reach Start before Ok. The
    // result is null when the question did not open or the format dialog did not follow, so
    // callers assert on it.
    if (!OpenFromMenu<USBDiskFormatDialog>()) return nullptr;
    Key(Core::Left);
    Key(Core::Ok);
    return Shown<USBDiskFormatStatusDialog>();
  }
};

TEST_F(DiskDialogsTest, StatusShowsTheDisksSizesAndTheLastSpeed) {
  // The capacity is given in KB: 8 * 1024 * 1024 KB reads as 8192MB. The file below takes 3 << 30
  // bytes, which is 3072 MB, so 8192 - 3072 leaves the 5120MB shown as free.
  XPMSIM_SetDiskCapacity(8u * 1024 * 1024);
  PutOnDisk("RECORD/show.ts", 3ull << 30);
  USBDiskStatusDialog* status = OpenFromMenu<USBDiskStatusDialog>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(StatusValues(status), (std::vector<std::string>{"8192MB", "5120MB", "vfat", "---MB/s"}));
  EXPECT_EQ("OK", A(status->OkButton.Text));
  Key(Core::Ok);
  EXPECT_EQ(Shown<USBDiskStatusDialog>(), nullptr) << "OK goes back";

  // The speed is set on the device before the dialog opens again, and the fourth value turns from
  // dashes into that number.
  device->LastDiskSpeed = 23;
  status = OpenFromMenu<USBDiskStatusDialog>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(StatusValues(status)[3], "23MB/s");
}

TEST_F(DiskDialogsTest, WithoutADiskTheStatusShowsDashesAndTheOpenerTheNotice) {
  // The scratch folder is swapped for a fresh one, so the disk set up for the other tests is gone
  // before the status opens.
  scratch.Remove();
  ASSERT_TRUE(scratch.Make("tvset-disk-none"));
  scratch.Use();
  USBDiskStatusDialog* status = OpenFromMenu<USBDiskStatusDialog>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(StatusValues(status), (std::vector<std::string>(4, "---")));
  // The status dialog opened from the menu must be gone first, so that what the opener returns
  // below is judged on its own.
  popups->ClearAll(nullptr);
  Cycle();
  // The status class is asked for, but without a disk the opener returns the error notice instead.
  // The cast gives null for any other dialog, which makes it the check.
  auto* opened = Record::OpenUSBDiskStatus(popups, Constants::MSG_FROM_QUICKMENU, &Record::USBDiskStatusDialog::EwClass);
  EXPECT_NE(Ew::Cast<Record::USBDiskErrorDialog>(opened), nullptr);
}

TEST_F(DiskDialogsTest, OkAtOnceOnTheQuestionTakesCancel) {
  ASSERT_NE(OpenFromMenu<USBDiskFormatDialog>(), nullptr);
  Key(Core::Ok);
  EXPECT_EQ(Shown<USBDiskFormatDialog>(), nullptr);
  EXPECT_EQ(Shown<USBDiskFormatStatusDialog>(), nullptr);
  EXPECT_EQ(XPMSIM_GetRecorder().formats, 0);
}

TEST_F(DiskDialogsTest, AFormatSwallowsKeysUntilItsResultThenOkReturns) {
  PutOnDisk("RECORD/show.ts", 4096);
  USBDiskFormatStatusDialog* format = StartFormat();
  ASSERT_NE(format, nullptr);
  EXPECT_FALSE(format->OkButton.Visible);
  for (uint16_t key : {Core::Exit, Core::Return, Core::Ok, Core::Menu}) Key(key);
  EXPECT_EQ(Shown<USBDiskFormatStatusDialog>(), format) << "no way out while formatting";
  // Lets the simulated format run for its full time before the result is delivered, so the dialog
  // sees the two in their natural order.
  XPMSIM_Pump(XPMSIM_DISK_FORMAT_MS);
  DeliverFormatResult(0);
  EXPECT_EQ("Format is successful!", A(format->StatusText.String));
  EXPECT_TRUE(format->OkButton.Visible);
  EXPECT_EQ(&format->OkButton, format->Focus.get());
  Key(Core::Exit);
  EXPECT_EQ(Shown<USBDiskFormatStatusDialog>(), format) << "only OK leaves";
  Key(Core::Ok);
  EXPECT_EQ(Shown<USBDiskFormatStatusDialog>(), nullptr);
  EXPECT_EQ(Shown<USBDiskFormatDialog>(), nullptr) << "back to the menu";
  // One format in total: the Ok pressed while it was running did not start a second one.
  EXPECT_EQ(XPMSIM_GetRecorder().formats, 1);
}

// A failed format, a format that cannot start and a disk that never answers
// all end with OK on the format question again.
TEST_F(DiskDialogsTest, EveryFailureLeadsBackToTheQuestion) {
  // The step in "then" brings about the failure once the dialog is open. The refused start needs
  // no step, because the dialog has already failed while opening.
  struct Case {
    const char* what;
    bool refuseStart;
    std::function<void()> then;
    const char* message;
  } cases[] = {
      {"a failed result", false, [this] { DeliverFormatResult(5); }, "Format is failed!"},
      {"a format that cannot start", true, [] {}, "Format is failed!"},
      {"no answer", false, [] { Wait(USBDiskFormatStatusDialog::FormatTimeOut); },
       "The disk did not answer. Format is failed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The refusal must be set before StartFormat, since the start call is made while the dialog
    // opens. A value of 0 lets the call succeed, and it is set again right afterwards so that a
    // refusal does not reach the next round.
    XPMSIM_FailCall("XPM_USB_Format_Start", c.refuseStart ? XPM_ERR_NO_MEDIA : 0);
    USBDiskFormatStatusDialog* format = StartFormat();
    XPMSIM_FailCall("XPM_USB_Format_Start", 0);
    ASSERT_NE(format, nullptr);
    c.then();
    EXPECT_EQ(c.message, A(format->StatusText.String));
    // The waiting timer must be off once a result is shown, or its next tick could write over the
    // failure text.
    EXPECT_FALSE(format->WaitingTimer.Enabled);
    Key(Core::Ok);
    EXPECT_NE(Shown<USBDiskFormatDialog>(), nullptr);
    popups->ClearAll(nullptr);
    Cycle();
    XPMSIM_ResetRecording();
  }
}

TEST_F(DiskDialogsTest, TheWaitingTextCyclesEveryHalfSecond) {
  // Results are held back, so that none replaces the waiting text during the five steps of 500 ms,
  // 2.5 seconds in all.
  XPMSIM_HoldDiskResults(1);
  USBDiskFormatStatusDialog* format = StartFormat();
  ASSERT_NE(format, nullptr);
  EXPECT_EQ("Formatting", A(format->StatusText.String));
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    Run(500);
    seen.push_back(A(format->StatusText.String));
  }
  // The first step only adds a space, the next three add one to three dots, and the fifth is back
  // at the bare space. The text without the space is seen only before the first step.
  EXPECT_EQ(seen, (std::vector<std::string>{"Formatting ", "Formatting .", "Formatting ..", "Formatting ...",
                                            "Formatting "}));
}

TEST_F(DiskDialogsTest, TheSpeedTestShowsItsResultAndEveryCloseAbortsIt) {
  USBSpeedCheckDialog* question = OpenFromMenu<USBSpeedCheckDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(&question->YesButton, question->Focus.get()) << "Test has the focus";
  Key(Core::Ok);
  USBSpeedCheckStatusDialog* test = Shown<USBSpeedCheckStatusDialog>();
  ASSERT_NE(test, nullptr);
  // The recorder's usb_test reads 1 while a test runs and 0 once it is stopped, which the last
  // part of this test relies on.
  EXPECT_EQ(XPMSIM_GetRecorder().usb_test, 1);
  EXPECT_EQ("Read/Write Speed:     ---", A(test->WarningInfo));
  DeliverSpeed(23);
  EXPECT_EQ("Read/Write Speed:     23MB/s", A(test->WarningInfo));
  EXPECT_EQ("Testing is finished.", A(test->StatusText.String));
  EXPECT_EQ("OK", A(test->OkButton.Text));
  EXPECT_EQ(device->LastDiskSpeed, 23);
  // Recording starts here, so the count below covers only what the closing Ok causes.
  RecordCalls();
  Key(Core::Ok);
  EXPECT_EQ(Shown<USBSpeedCheckStatusDialog>(), nullptr);
  EXPECT_EQ(Calls("XPM_USB_Test_Abort").size(), 1u) << "also after the result";

  // A test that fails keeps the speed measured before.
  ASSERT_NE(OpenFromMenu<USBSpeedCheckStatusDialog>(), nullptr);
  // A failed test arrives as the same kind of event as a good one, with an error in Status.
  auto* failed = Ew::New<Events::PVRPerfStatusEvent>();
  failed->Status = XPM_ERR_NO_MEDIA;
  Deliver(failed);
  test = Shown<USBSpeedCheckStatusDialog>();
  ASSERT_NE(test, nullptr);
  EXPECT_EQ("Read/Write Speed:     ---", A(test->WarningInfo));
  EXPECT_EQ("The disk could not be tested.", A(test->StatusText.String));
  // Still the 23 from the first part: a failure shows dashes in the dialog but leaves the stored
  // speed alone.
  EXPECT_EQ(device->LastDiskSpeed, 23);
  Key(Core::Ok);

  // Exit while it runs stops the test.
  ASSERT_NE(OpenFromMenu<USBSpeedCheckStatusDialog>(), nullptr);
  EXPECT_EQ(XPMSIM_GetRecorder().usb_test, 1);
  Key(Core::Exit);
  EXPECT_EQ(XPMSIM_GetRecorder().usb_test, 0);
}

// The buttons act by what they are, whatever their labels read.
TEST_F(DiskDialogsTest, ButtonsActTheSameInEveryLanguage) {
  // Each language runs the whole path twice over: the format started and finished by position and
  // focus, then a notice whose button is given an action directly.
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    EwSetLanguage(language);
    ASSERT_NE(OpenFromMenu<USBDiskFormatDialog>(), nullptr);
    Key(Core::Left);
    Key(Core::Ok);
    USBDiskFormatStatusDialog* format = Shown<USBDiskFormatStatusDialog>();
    ASSERT_NE(format, nullptr) << "Start";
    DeliverFormatResult(0);
    Key(Core::Ok);
    EXPECT_EQ(Shown<USBDiskFormatStatusDialog>(), nullptr) << "OK";

    // A notice whose label is "Done" in the language goes on; "Cancel" goes back.
    struct Case {
      StatusAction action;
      bool closes;
    } cases[] = {{StatusAction::Next, true}, {StatusAction::Back, true}, {StatusAction::None, false}};
    for (const Case& c : cases) {
      auto* notice = OpenFromMenu<USBSpeedCheckStatusDialog>();
      ASSERT_NE(notice, nullptr);
      // The label is the same for all three actions, so a different outcome can come only from the
      // action. Next and Back close the notice, while None leaves it open.
      notice->SetButton(Strings::Text(Strings::SID_DONE), c.action);
      Key(Core::Ok);
      EXPECT_EQ(Shown<USBSpeedCheckStatusDialog>() == nullptr, c.closes);
      // Needed above all after None, whose notice is still open and would otherwise be there in
      // the next round.
      popups->ClearAll(nullptr);
      Cycle();
    }
  }
}

TEST_F(DiskDialogsTest, ANoticeWithoutShortcutOrNextStateOnlyCloses) {
  auto* notice = OpenFromMenu<Record::USBDiskErrorDialog>();
  ASSERT_NE(notice, nullptr);
  // With neither a shortcut nor a following dialog set, Ok has nowhere to lead. The empty focus of
  // the pop-up layer shows that nothing opened in the notice's place.
  notice->IsShortcut = false;
  notice->NextState = nullptr;
  Key(Core::Ok);
  EXPECT_EQ(Shown<Record::USBDiskErrorDialog>(), nullptr);
  EXPECT_EQ(popups->Focus.get(), nullptr);
}

TEST_F(DiskDialogsTest, YesWithoutAnActionStillGoesOn) {
  USBSpeedCheckDialog* question = OpenFromMenu<USBSpeedCheckDialog>();
  ASSERT_NE(question, nullptr);
  // No handler is attached to Yes, so the step to the speed test has to come from the dialog
  // itself.
  EXPECT_EQ(question->OnYesSlot.Object, nullptr);
  // Right and Left make a round trip: No can be reached, and the focus is on Yes again when Ok is
  // pressed.
  Key(Core::Right);
  EXPECT_EQ(&question->NoButton, question->Focus.get());
  Key(Core::Left);
  Key(Core::Ok);
  EXPECT_NE(Shown<USBSpeedCheckStatusDialog>(), nullptr);
}

TEST_F(DiskDialogsTest, ThePinAndTheFat32WarningLeadToTheFormatQuestion) {
  auto* pin = OpenFromMenu<NonMenuSystem::EnterPinDialog>();
  ASSERT_NE(pin, nullptr);
  // Setting the type picks the dialog that follows the PIN. Only that target is checked here; no
  // PIN is entered.
  pin->OnSetEnterPinType(NonMenuSystem::PinTypeUSBDiskFormat);
  EXPECT_EQ(pin->NextState, &USBDiskFormatDialog::EwClass);
  popups->ClearAll(nullptr);
  Cycle();
  popups->ShowConfirmDialog(NonMenuSystem::ConfirmTypeUSBDiskFAT32, Constants::MSG_FROM_NONMENUSYSTEM);
  Cycle();
  // As on the format question, Left comes before Ok to reach the button that goes on.
  Key(Core::Left);
  Key(Core::Ok);
  EXPECT_NE(Shown<USBDiskFormatDialog>(), nullptr);
}

}  // namespace
}  // namespace RecordTests

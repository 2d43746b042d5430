// The 3D start wizard's decision: from the screen that opened it and the
// set's 3D settings, the next step, what that step is told, and what the
// decision changes on the way (display state, "ThreeD_First", the
// 3D-started message, the viewing period, the applied picture).
#include "threed_fixture.h"

EW_DEFINE_CLASS(ThreeDTests::StartedLog, Primitives::KeyRoutingForm)

namespace ThreeDTests {
namespace {

using namespace ThreeD;
using NonMenuSystem::ConfirmMultiOptionDialog;
using NonMenuSystem::DirectMessageBar;
using NonMenuSystem::EnterPinDialog;

struct Settings {
  int32_t input = 1;        // the input's 3D format
  int32_t display = 1;      // the display state when the wizard opens
  int32_t remain = 0;       // minutes left of a viewing period
  int32_t displayInfo = 0;  // show the important information every time
  bool first = false;       // "ThreeD_First" is stored
  int32_t lock = 0;
  int32_t timer = 0;  // the viewing-time setting
  int32_t continual = 0;
  int32_t startMessage = 0;
};

struct Outcome {
  XClass next;               // the step opened, null for none
  int32_t param = 0;         // its open value
  int32_t display = -1;      // the display state afterwards, -1: as before
  int32_t started = 0;        // 3D-started messages
  bool periodStarts = false;  // the viewing period was started
  int32_t output = -1;       // the middleware's 3D output afterwards, -1: untouched (0)
};

struct Row {
  const char* name;
  XClass from;
  Settings set;
  Outcome expect;
};

class WizardTest : public ThreeDTest {
 protected:
  void Apply(const Settings& s) {
    device->Remain3DTime = 0;
    device->OnSetThreeD_EnableTimer(s.timer);
    SkinBin::Setup3D& state = device->ThreeDState;
    state.InputFormat = s.input;
    state.Mode = s.input >= 2 ? s.input : 1;
    state.DisplayState = s.display;
    device->Remain3DTime = s.remain;
    device->OnSetThreeD_DisplayInfo(s.displayInfo);
    if (s.first) store->PutInteger(S("ThreeD_First"), 1);
    else store->RemoveString(S("ThreeD_First"));
    device->OnSetThreeDLock(s.lock);
    device->Remain3DContinualTime = s.continual;
    device->OnSetThreeDStartMessage(s.startMessage);
  }
};

TEST_F(WizardTest, EveryRowOfTheDecision) {
  const XClass button = &SelectMode_Button::EwClass, flag = &SelectMode_Flag::EwClass,
               bar = &DirectMessageBar::EwClass, info = &ImportantInfoDialog::EwClass, pin = &EnterPinDialog::EwClass,
               format = &SelectFormat::EwClass, notice = &StartMessage::EwClass, icon = &DisplayMode::EwClass;
  const Row rows[] = {
      // From the mode choices: an unsupported input ends at once.
      {"button, unsupported format", button, {.input = -2}, {bar, NonMenuSystem::DirectMsgType3DUnsupport, 5}},
      {"flag, no picture", flag, {.input = 0}, {bar, NonMenuSystem::DirectMsgType3DUnsupport, 5}},
      {"button, supported: on to the message step", button, {.input = 1, .display = 3, .first = true},
       {info, 0, 3}},
      // The message step.
      {"period runs, from detection", flag, {.input = 2, .display = 1, .remain = 30},
       {icon, 0, 1, 1, false, 1}},
      {"period runs, format chosen (2D to 3D)", bar, {.input = 1, .display = 3, .remain = 30},
       {icon, 0, 3, 1, false, 1}},
      {"period runs, format not chosen", bar, {.input = 1, .display = 1, .remain = 30}, {format, 0, 1}},
      {"information every time", bar, {.displayInfo = 1}, {info}},
      {"first start", bar, {.first = true}, {info}},
      {"nothing to tell: on through the PIN step", bar, {.input = 1, .display = 1}, {format, 0, 1}},
      // After the information.
      {"viewing time ran out", info, {.timer = 1, .continual = 5}, {&ConfirmMultiOptionDialog::EwClass,
                                                                   NonMenuSystem::ConfirmType3DTimeElapsed}},
      {"3D lock", info, {.lock = 1}, {pin, NonMenuSystem::PinType3DViewing}},
      {"no lock, 3D input: applied, then the notice", info, {.input = 2, .display = 1, .startMessage = 1},
       {notice, 0, 1, 1, false, 1}},
      // After the PIN.
      {"timer on, format to choose", pin, {.input = 1, .display = 1, .timer = 2}, {format, 0, 1, 0, true}},
      {"2D to 3D: applied, then the icon", pin, {.input = 1, .display = 3}, {icon, 0, 3, 1, false, 1}},
      // After the format choice.
      {"3D shown, notice on", format, {.display = 1, .startMessage = 1}, {notice, 0, 1, 1}},
      {"3D shown, notice off", format, {.display = 1}, {icon, 0, 1, 1}},
      {"3D input shown in 2D", format, {.input = 2, .display = 4}, {icon, 0, 4, 0}},
      // The end, and strangers.
      {"after the notice", notice, {.display = 1}, {nullptr, 0, 1}},
      {"no previous screen", nullptr, {}, {nullptr}},
      {"another screen", icon, {}, {nullptr}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    XPMSIM_Reset3D();
    device->Stop3DLockTimer();
    popups->ClearAll(nullptr);
    Settle();
    Apply(row.set);
    log->Started.clear();
    auto* wizard = Ew::Cast<Start3DWizard>(OpenStep(&Start3DWizard::EwClass, row.from));
    ASSERT_NE(wizard, nullptr);
    // Closed once it has decided: kept for reading its decision.
    EwLockObject(wizard);
    Settle();
    Settle();
    const Outcome& expect = row.expect;
    EXPECT_EQ(StepShown(), expect.next);
    EXPECT_EQ(wizard->NextParam, expect.param);
    if (expect.next == &DirectMessageBar::EwClass) {
      EXPECT_EQ(ShownForm<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar)->MessageType, expect.param);
    }
    if (expect.next == &EnterPinDialog::EwClass) {
      EXPECT_EQ(ShownForm<EnterPinDialog>(WinIDs::WIN_ID_PinEntry)->EnterPinType, expect.param);
    }
    if (expect.next == &ConfirmMultiOptionDialog::EwClass) {
      EXPECT_EQ(ShownForm<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog)->ConfirmType, expect.param);
      EXPECT_EQ(device->Remain3DContinualTime, -1) << "the question comes once";
    }
    EXPECT_EQ(device->ThreeDState.DisplayState, expect.display == -1 ? row.set.display : expect.display);
    EXPECT_EQ(static_cast<int32_t>(log->Started.size()), expect.started);
    for (int32_t started : log->Started) EXPECT_EQ(started, 1);
    // Only the information step takes "ThreeD_First" away.
    EXPECT_EQ(FirstStartStored(), row.set.first && expect.next != info);
    EXPECT_EQ(device->GetApplicationTimer(2) > 0, expect.periodStarts);
    EXPECT_EQ(ModeAndOutput().second, expect.output == -1 ? 0 : expect.output);
    if (expect.next == nullptr) {
      EXPECT_EQ(Shown3D<Start3DWizard>(), nullptr) << "the wizard only closes";
    }
    EwUnlockObject(wizard);
  }
}

}  // namespace
}  // namespace ThreeDTests

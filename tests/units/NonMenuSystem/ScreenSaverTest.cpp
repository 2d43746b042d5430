// The screen saver: opened by the device interface's count-down through the
// message agent or by its message, its fade cycle on the manual clock, its
// stored colour, and how it ends.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "tests/support/set_root.h"
#include "popup_fixture.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/WinIDs/WinIDs.h"

namespace PopupTests {
namespace {

using NonMenuSystem::ScreenSaverWindow;

constexpr int32_t kScreenSaverSlot = 6;

class ScreenSaverTest : public PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-saver"));
    scratch_.Use();
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    device->AnimationCount = 0;
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
  }
  void TearDown() override {
    device->PersistentData = nullptr;
    EwUnlockObject(device);
    PopupTest::TearDown();
    scratch_.Remove();
  }
  // The open screen saver, as the widget manager knows it.
  ScreenSaverWindow* Saver() {
    for (int32_t i = 1; i <= widgets->Length(); ++i)
      if (auto* saver = Ew::Cast<ScreenSaverWindow>(widgets->GetNode(i)->data)) return saver;
    return nullptr;
  }
  // The screen saver the menu's "Test" entry opens.
  ScreenSaverWindow* OpenFromMenu() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &ScreenSaverWindow::EwClass;
    auto* saver = Ew::Cast<ScreenSaverWindow>(popups->ChangeState(state));
    Cycle();
    return saver;
  }

  // The fades step every 50 ms; the clock moves one step per GUI cycle.
  void Frames(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 50) Wait(50);
  }

  TestSupport::ScratchSetRoot scratch_;
  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;
};

TEST_F(ScreenSaverTest, CountDownOfTheDeviceInterfaceOpensItThroughTheMessageAgent) {
  popups->ShowMessage(NonMenuSystem::DirectMsgTypePleaseWait);
  device->SetApplicationTimer(kScreenSaverSlot, 2,
                              Ew::MakeRef<&Wrapper::Wrapper::OnGetRemainScreenSaverTime,
                                          &Wrapper::Wrapper::OnSetRemainScreenSaverTime>(device));
  Wait(60000);
  EXPECT_EQ(Saver(), nullptr);
  Wait(60000);
  ScreenSaverWindow* saver = Saver();
  ASSERT_NE(saver, nullptr);
  EXPECT_EQ(popups->ScreenSaver.get(), saver);
  EXPECT_EQ(widgets->Length(), 1) << "the other pop-ups closed";
  EXPECT_EQ(popups->Focus.get(), saver);
  EXPECT_EQ(saver->Bounds, Core::MakeRect(0, 0, 960, 540));
  EXPECT_FALSE(saver->ReturnToPrevious);
  EXPECT_FALSE(saver->IsShortcut);
  EXPECT_EQ(device->AnimationCount, 1);
}

// Without a picture the screen saver comes after its delay, again after a
// key ended it; a picture ends it and the count-down.
TEST_F(ScreenSaverTest, NoSignalStartsItAfterItsDelayAndASignalEndsIt) {
  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
  auto* events = Ew::New<SkinBin::EventAgent>();
  device->EventAgent = events;
  store->PutInteger(S("ScreenSaverActivationDelay"), 2);
  auto acquisition = [&](int32_t status) {
    auto* event = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
    event->SourceId = 15;
    event->Status = status;
    event->RetryCount = 2;
    events->InsertEvent(event);
    Send(Constants::MSG_EVENT_CACHED, -1, event);
  };
  acquisition(0x11);
  EXPECT_EQ(device->GetApplicationTimer(kScreenSaverSlot), 2);
  Wait(60000);
  EXPECT_EQ(Saver(), nullptr);
  Wait(60000);
  ScreenSaverWindow* saver = Saver();
  ASSERT_NE(saver, nullptr);
  EXPECT_FALSE(saver->ReturnToPrevious) << "a key only ends it";

  Key(Core::Ok);
  EXPECT_EQ(Saver(), nullptr);
  EXPECT_EQ(device->OnGetRemainScreenSaverTime(), 2) << "counting again from the key";
  Wait(60000);
  Wait(60000);
  ASSERT_NE(Saver(), nullptr);

  acquisition(Constants::SOURCE_OK);
  EXPECT_EQ(Saver(), nullptr);
  EXPECT_EQ(device->GetApplicationTimer(kScreenSaverSlot), 0);
  for (int minute = 0; minute < 3; ++minute) Wait(60000);
  EXPECT_EQ(Saver(), nullptr);
  device->EventAgent = nullptr;
}

TEST_F(ScreenSaverTest, EndsOnAKeyAndOpensAgainOnTheNextMessage) {
  Send(Constants::MSG_ENTER_SCREEN_SAVER);
  ScreenSaverWindow* first = Saver();
  ASSERT_NE(first, nullptr);
  EwLockObject(first);  // compared with the next one after it closed
  popups->ShowMessage(NonMenuSystem::DirectMsgTypePleaseWait);
  Cycle();
  Send(Constants::MSG_ENTER_SCREEN_SAVER);
  EXPECT_EQ(Saver(), first) << "the open screen saver stays and no second one opens";
  EXPECT_EQ(widgets->Length(), 1) << "the other pop-ups closed";
  EXPECT_EQ(device->AnimationCount, 1);

  EXPECT_EQ(Key(Core::Up), first);
  EXPECT_EQ(Saver(), nullptr);
  EXPECT_EQ(popups->ScreenSaver.get(), nullptr);
  EXPECT_EQ(device->AnimationCount, 0);

  Send(Constants::MSG_ENTER_SCREEN_SAVER);
  ScreenSaverWindow* second = Saver();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  Send(Constants::MSG_EXIT_SCREEN_SAVER);
  EXPECT_EQ(Saver(), nullptr);
  EXPECT_EQ(device->AnimationCount, 0);
  EwUnlockObject(first);
}

// However the screen saver closes, the controller forgets it, and it has no
// time-out of its own: it stays until something ends it.
TEST_F(ScreenSaverTest, StaysWithoutKeysAndIsForgottenHoweverItCloses) {
  Send(Constants::MSG_ENTER_SCREEN_SAVER);
  ScreenSaverWindow* saver = Saver();
  ASSERT_NE(saver, nullptr);
  Wait(6000);
  Wait(600000);
  EXPECT_EQ(Saver(), saver);

  popups->ClearAll(nullptr);
  Cycle();
  EXPECT_EQ(Saver(), nullptr);
  EXPECT_EQ(popups->ScreenSaver.get(), nullptr);
  EXPECT_EQ(device->AnimationCount, 0);
  Send(Constants::MSG_EXIT_SCREEN_SAVER);
  EXPECT_EQ(device->AnimationCount, 0) << "a closed screen saver stops no animation twice";

  Send(Constants::MSG_ENTER_SCREEN_SAVER);
  EXPECT_NE(Saver(), nullptr);
}

TEST_F(ScreenSaverTest, AKeyReturnsToTheMenuThatOpenedIt) {
  ScreenSaverWindow* saver = OpenFromMenu();
  ASSERT_NE(saver, nullptr);
  EXPECT_TRUE(saver->ReturnToPrevious);
  EXPECT_TRUE(saver->IsShortcut);
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  Cycle();
  EXPECT_EQ(Key(Core::Ok), saver);
  EXPECT_EQ(widgets->Length(), 0) << "the screen saver and the help bar closed for the menu";
  EXPECT_EQ(device->AnimationCount, 0);
}

TEST_F(ScreenSaverTest, BackgroundTakesTheStoredColour) {
  struct Case {
    const char* stored;
    XColor color;
  } cases[] = {
      {"06017017017", {17, 17, 17, 255}},
      {"00255000000", {255, 0, 0, 255}},
      // A coordinate written with two digits moves the components, not their value.
      {"100200100050", {200, 100, 50, 255}},
      {"00256000000", {9, 10, 11, 255}},
      {"0012a000000", {9, 10, 11, 255}},
      {"0025500", {9, 10, 11, 255}},
      {"", {9, 10, 11, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store->PutString(S("ScreenSaverColor"), S(c.stored));
    ScreenSaverWindow* saver = OpenFromMenu();
    ASSERT_NE(saver, nullptr);
    XColor color = saver->Background.Color;
    EXPECT_EQ(color.Red, c.color.Red);
    EXPECT_EQ(color.Green, c.color.Green);
    EXPECT_EQ(color.Blue, c.color.Blue);
    EXPECT_EQ(color.Alpha, 255);
    saver->Close();
  }
}

TEST_F(ScreenSaverTest, LogoFadesOutJumpsAndFadesIn) {
  store->PutString(S("ScreenSaverColor"), S("06017017017"));
  Send(Constants::MSG_ENTER_SCREEN_SAVER);
  ScreenSaverWindow* saver = Saver();
  ASSERT_NE(saver, nullptr);
  const XRect start = saver->Logo.Bounds;
  EXPECT_EQ(start.Point1, (XPoint{110, 100}));
  XPoint logo = Size(start);

  // Frame n of a fade is written at (n + 1) x 50 ms; frame 16 is half way.
  Frames(850);
  EXPECT_EQ(saver->Logo.Opacity, 128);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "screen_saver_fading_out"));

  // A fixed seed, so that the jump lands where the reference shows it.
  std::srand(7);
  Frames(800);
  EXPECT_TRUE(saver->FadeIn.Enabled);
  EXPECT_FALSE(saver->FadeOut.Enabled);
  XRect moved = saver->Logo.Bounds;
  EXPECT_NE(moved.Point1, start.Point1);
  EXPECT_EQ(Size(moved), logo);
  EXPECT_LE(moved.Point2.X, 960);
  EXPECT_LE(moved.Point2.Y, 540);

  Frames(850);
  EXPECT_EQ(saver->Logo.Opacity, 127);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "screen_saver_fading_in"));

  Frames(800);
  EXPECT_EQ(saver->Logo.Opacity, 255);
  EXPECT_TRUE(saver->FadeOut.Enabled) << "faded in: the next fade-out begins in place";
  EXPECT_EQ(saver->Logo.Bounds, moved);
}

}  // namespace
}  // namespace PopupTests

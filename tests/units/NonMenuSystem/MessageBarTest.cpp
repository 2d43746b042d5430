// The message bar's types: text, time-out and keys.
#include "popup_fixture.h"
#include "units/Constants/Messages.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/MainApp/Wrapper.h"
#include "units/SkinBin/EventAgent.h"
#include "units/SkinBin/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace PopupTests {
namespace {

using NonMenuSystem::DirectMessageBar;

TEST_F(PopupTest, PleaseWaitStaysAndSwallowsEveryKey) {
  popups->ShowMessage(NonMenuSystem::DirectMsgTypePleaseWait);
  Cycle();
  auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(A(bar->MessageText.String), "Please wait...");
  EXPECT_EQ(bar->OnTimeOut.Object, nullptr);
  EXPECT_FALSE(bar->Icon.Visible);
  EXPECT_EQ(Origin(bar).X, 270);
  EXPECT_EQ(Origin(bar).Y, 450);
  for (uint16_t key : {Core::Exit, Core::Ok, Core::Up, Core::Menu, Core::Power}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Key(key), bar);
  }
  Wait(60000);
  EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), bar);
}

TEST_F(PopupTest, ATimedBarClosesAloneAtItsTimeOut) {
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  popups->ShowMessage(NonMenuSystem::DirectMsgTypeYahooWarning);
  Cycle();
  Wait(5999);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  Wait(1);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr) << "the other pop-ups stay";
}

TEST_F(PopupTest, AudioWarningClosesOnItsOwnKeysOnly) {
  struct Case {
    uint16_t key;
    bool closes;
  } cases[] = {{Core::Ok, true}, {Core::Exit, true}, {41, true}, {45, true}, {Core::Up, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
    popups->ShowMessage(NonMenuSystem::DirectMsgTypeAudioNotSelected);
    Cycle();
    Key(c.key);
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar) == nullptr, c.closes);
    EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr) << "only the bar closes";
    popups->ClearAll(nullptr);
  }
}

TEST_F(PopupTest, ALongTextGrowsTheBarAboutItsCentre) {
  // The default bar's centre is (480, 480). A bar that, grown about it, would
  // reach below the screen rests on line 535 instead.
  struct Case {
    int32_t type;
    bool restsOnTheBottom;
  } cases[] = {{NonMenuSystem::DirectMsgTypeAudioNotSelected, false},
               {NonMenuSystem::DirectMsgTypeYahooWarning, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    popups->ShowMessage(c.type);
    Cycle();
    auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
    ASSERT_NE(bar, nullptr);
    XRect b = bar->Bounds;
    EXPECT_GT(Core::RectHeight(b), 60);
    EXPECT_GE(Core::RectHeight(b), Size(bar->MessageText.Bounds).Y) << "the whole text fits";
    EXPECT_NEAR((b.Point1.X + b.Point2.X) / 2, 480, 1) << b;
    if (c.restsOnTheBottom) {
      EXPECT_EQ(b.Point2.Y, 535) << b;
    } else {
      EXPECT_NEAR((b.Point1.Y + b.Point2.Y) / 2, 480, 1) << b;
      EXPECT_LT(b.Point2.Y, 535) << b;
    }
    EXPECT_EQ(bar->WidgetOrigin.Y, b.Point1.Y) << "the origin moved with the bar";
  }
}

TEST_F(PopupTest, SignalWarningShowsWhyThereIsNoPicture) {
  auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  EwLockObject(device);
  // Without a reason there is no warning: the bar goes before it is drawn.
  popups->ShowMessage(NonMenuSystem::DirectMsgTypeChannelSourceWarning);
  Cycle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);

  auto* events = Ew::New<SkinBin::EventAgent>();
  device->EventAgent = events;
  auto* acquired = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
  acquired->Reason = 1;
  events->InsertEvent(acquired);
  popups->ShowMessage(NonMenuSystem::DirectMsgTypeChannelSourceWarning);
  Cycle();
  auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(A(bar->MessageInfo), "No Signal");
  EXPECT_EQ(bar->OnTimeOut.Object, nullptr);
  for (uint16_t key : {uint16_t{Core::Exit}, uint16_t{41}, uint16_t{45}}) EXPECT_EQ(Key(key), bar) << key;
  EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), bar) << "those keys do not close it";
  Send(Constants::MSG_CLEAR_MESSAGE);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  device->EventAgent = nullptr;
  EwUnlockObject(device);
}

TEST_F(PopupTest, AnUnknownTypeKeepsTheDefaults) {
  popups->ShowMessage(30);
  Cycle();
  auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(A(bar->MessageText.String), "This is a message");
  EXPECT_EQ(Core::RectWidth(bar->Bounds), 420);
  EXPECT_EQ(Core::RectHeight(bar->Bounds), 60);
  EXPECT_NE(bar->OnTimeOut.Object, nullptr);
}

}  // namespace
}  // namespace PopupTests

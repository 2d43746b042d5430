// The message bar's types: text, time-out and keys.
#include "popup_fixture.h"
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

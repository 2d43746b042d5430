// What the pop-up subsystem does with the messages it receives.
#include "popup_fixture.h"
#include "units/Constants/Messages.h"
#include "units/Events/PowerEvents.h"
#include "units/ProductWrapper/Records.h"
#include "units/WinIDs/WinIDs.h"

// Defines the runtime class of the fixture's application, with Core::Group as its parent. It
// stands once, here, although the other test files include the same fixture header.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace PopupTests {
namespace {

// A centred pop-up of its own size.
class Notice : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  Notice(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    WinID = WinIDs::WIN_ID_InfoBanner;
    OnSetBounds(Core::MakeRect(0, 0, 400, 200));
  }
};

// A menu page that the pop-up subsystem opens but does not own.
class MenuPage : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  MenuPage(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {
    WinID = WinIDs::WIN_ID_MainMenu;
    Layer = 0x2;
  }
};

}  // namespace
}  // namespace PopupTests

// Written at global scope with full names; PopupTests also gives access to the members of its
// unnamed namespace. The second argument must be the base class named in the declaration.
EW_DEFINE_CLASS(PopupTests::Notice, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PopupTests::MenuPage, Primitives::KeyRoutingForm)

namespace PopupTests {
namespace {

using NonMenuSystem::ConfirmMultiOptionDialog;
using NonMenuSystem::DirectMessageBar;

TEST_F(PopupTest, ShowMessageOpensTheMessageBarOfThatNumber) {
  struct Case {
    int32_t number;
    const char* text;
    bool stays;
  } cases[] = {
      {10, "The No Signal Power Down feature will switch the TV to standby in a moment.", true},
      {33,
       "Yahoo! TV Widgets could not start normally. If powering the TV off/on does not resolve this issue, please "
       "reset Yahoo! TV Widgets from the PREFERENCES menu.",
       false},
      {27, "Please wait...", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Goes through the message instead of calling ShowMessage, so this also checks that the number
    // sent arrives as the message type.
    Send(Constants::MSG_SHOW_MESSAGE, c.number);
    auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->MessageType, c.number);
    EXPECT_EQ(A(bar->MessageInfo), c.text);
    EXPECT_EQ(A(bar->MessageText.String), c.text);
    EXPECT_EQ(bar->Layer, 0x100);
    // A bar that stays has no time-out handler, so the handler must be missing exactly when stays
    // is true.
    EXPECT_EQ(bar->OnTimeOut.Object == nullptr, c.stays);
    EXPECT_GE(Core::RectHeight(bar->Bounds), 60);
    // A long text grows the bar about its centre and keeps it on the screen.
    EXPECT_LE(bar->Bounds.Point2.Y, 535);
  }
  // Each message replaced the one before on the same layer.
  EXPECT_EQ(widgets->Length(), 1);
}

TEST_F(PopupTest, ClearMessageClosesOnlyTheWarningsThatAskForIt) {
  // Types 10 and 27 ignore the message. The bar of type 10 is still open when 27 is shown and is
  // replaced by it.
  struct Case {
    int32_t type;
    bool closes;
  } cases[] = {{14, true}, {10, false}, {27, false}};  // type 1 needs a reason; tested with one
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    popups->ShowMessage(c.type);
    Cycle();
    ASSERT_NE(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), nullptr);
    Send(Constants::MSG_CLEAR_MESSAGE);
    EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar) == nullptr, c.closes);
  }
}

TEST_F(PopupTest, RecordSleepWarningClosesThePopUpsAndAsksWithYesFocused) {
  popups->ShowMessage(10);
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  Cycle();
  // Both pop-ups must really be open first, or finding them closed afterwards would mean nothing.
  ASSERT_EQ(widgets->Length(), 2);

  Send(Constants::MSG_RECORD_SLEEP_WARNING);

  EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr);
  auto* dialog = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->ConfirmType, 65);
  EXPECT_EQ(A(dialog->Caption), "Record Sleep Warning");
  EXPECT_EQ(A(dialog->WarningInfo),
            "System will go to standby in 30 seconds. Select Yes to stop recording at once and turn system to "
            "standby. Select No to cancel this action and system continues recording.");
  EXPECT_EQ(dialog->Focus.get(), &dialog->YesButton);
  // In milliseconds, matching the 30 seconds that the text promises.
  EXPECT_EQ(dialog->TimeOutValue, 30000);
  EXPECT_FALSE(dialog->MenuTriggered) << "opened by the pop-ups, not from a menu";
  EXPECT_EQ(popups->Focus.get(), dialog);
}

TEST_F(PopupTest, RecordSleepWarningAnswers) {
  // Yes asks for standby with the sleep-timer reason; No only closes.
  Send(Constants::MSG_RECORD_SLEEP_WARNING);
  // OK goes straight to Yes, since the dialog opens with that button focused.
  Key(Core::Ok);
  auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(app->Seen.get());
  ASSERT_NE(standby, nullptr);
  EXPECT_EQ(standby->Reason, 5);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog), nullptr);

  // Forgets the first standby request, so a null at the end proves that No sent none.
  app->Seen = nullptr;
  Send(Constants::MSG_RECORD_SLEEP_WARNING);
  Key(Core::Right);
  auto* dialog = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Focus.get(), &dialog->NoButton);
  Key(Core::Ok);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog), nullptr);
  EXPECT_EQ(app->Seen.get(), nullptr);
}

TEST_F(PopupTest, ClearAllClosesThePopUpLayersOnly) {
  // A second subsystem under the same application owns the menu page. Its page is counted in the
  // same widgets list as the pop-ups, so the three forms below are menu, message bar and help bar.
  auto* menus = Ew::New<SubSystem::SubSystemClass>();
  auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
  parameter->Parent = app;
  menus->Initialize(parameter);
  menus->Open();
  auto* menu = Ew::New<MenuPage>();
  parameter = Ew::New<Primitives::KeyRoutingParameter>();
  parameter->Parent = menus;
  menu->Initialize(parameter);
  menu->Open();
  popups->ShowMessage(10);
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  Cycle();
  ASSERT_EQ(widgets->Length(), 3);

  popups->ClearAll(nullptr);

  EXPECT_EQ(widgets->Length(), 1);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_MainMenu), nullptr);
}

TEST_F(PopupTest, ChangeStateMessageFocusesTheSubsystemAndCentresTheWidget) {
  auto* other = Ew::New<Core::Group>();
  app->Add(other, 0);
  // Moves the focus away from the pop-ups first; otherwise the check that they receive it could
  // pass without any change.
  app->OnSetFocus(other);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &Notice::EwClass;

  Send(Constants::MSG_CHANGE_STATE, -1, state);

  EXPECT_EQ(app->Focus.get(), popups);
  auto* notice = Open<Notice>(WinIDs::WIN_ID_InfoBanner);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->OwnerSubSystem.get(), popups);
  // The 400 x 200 notice is centred and raised by 18, as the centred message bars are: (960 - 400)
  // / 2 = 280 and (540 - 200) / 2 - 18 = 152.
  EXPECT_EQ(Origin(notice).X, 280);
  EXPECT_EQ(Origin(notice).Y, 152);
  EXPECT_EQ(popups->Focus.get(), notice);
}

TEST_F(PopupTest, ExitAndTheTimeOutOfAPopUpCloseAllPopUps) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &Notice::EwClass;
  popups->ShowMessage(10);
  popups->ChangeState(state);
  Cycle();
  ASSERT_EQ(widgets->Length(), 2);
  auto* banner = Open<Notice>(WinIDs::WIN_ID_InfoBanner);
  EXPECT_EQ(Key(Core::Exit), banner);
  EXPECT_EQ(widgets->Length(), 0);

  state = Ew::New<SubSystem::State>();
  state->Class = &Notice::EwClass;
  // Type 10 has no time-out of its own, so when it disappears after 6000 it is the notice's
  // time-out that closed it.
  popups->ShowMessage(10);
  popups->ChangeState(state);
  Wait(5999);
  EXPECT_EQ(widgets->Length(), 2);
  Wait(1);
  EXPECT_EQ(widgets->Length(), 0);
}

TEST_F(PopupTest, APersistentPopUpCountsDownOnlyWhileFocused) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &Notice::EwClass;
  popups->ChangeState(state);
  // The bar takes the focus, which halts the notice's count. Both last 6000, so a notice that kept
  // counting would be gone when the bar closes.
  popups->ShowMessage(NonMenuSystem::DirectMsgTypeYahooWarning);
  Cycle();
  ASSERT_EQ(popups->Focus.get(), widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar));

  // The bar counts down without caring for the focus and closes alone.
  Wait(6000);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  auto* notice = Open<Notice>(WinIDs::WIN_ID_InfoBanner);
  ASSERT_NE(notice, nullptr) << "stopped while the bar had the focus";
  EXPECT_EQ(popups->Focus.get(), notice);
  // The notice gets its full 6000 from the moment it has the focus again; the time under the bar
  // does not count.
  Wait(5999);
  EXPECT_NE(Open<Notice>(WinIDs::WIN_ID_InfoBanner), nullptr);
  Wait(1);
  EXPECT_EQ(widgets->Length(), 0);
}

TEST_F(PopupTest, ScreenQueriesAnswerForThePopUps) {
  const SkinBin::ScreenQueries& q = SkinBin::GetScreenQueries();
  // The query can be unset, so it is checked before the calls below.
  ASSERT_NE(q.DirectMessageType, nullptr);
  EXPECT_EQ(q.PopupSystemClass, &NonMenuSystem::NonMenuSystem::EwClass);
  // With no message bar open the answer is -1, which is not a type number.
  EXPECT_EQ(q.DirectMessageType(widgets), -1);
  popups->ShowMessage(33);
  EXPECT_EQ(q.DirectMessageType(widgets), 33);

  // The query just builds a state and opens nothing. The state must carry the very parameter
  // object passed in, hence the comparison by pointer.
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  auto* state = Ew::Cast<SubSystem::State>(q.NewConfirmDialogState(parameter));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->Class, &ConfirmMultiOptionDialog::EwClass);
  EXPECT_EQ(state->Parameter.get(), parameter);
}

}  // namespace
}  // namespace PopupTests

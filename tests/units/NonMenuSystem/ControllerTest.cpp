// The pop-up controller's own state: the waiting circle and its record-flag
// timer, clearing all pop-ups, the standby answer timer, the quick-menu
// focus table, and the time-outs of pop-ups by where they were opened.
#include "popup_fixture.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Events/PowerEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace PopupTests {
namespace {

// A plain pop-up and a framed one, each of its own window.
class PlainPopup : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  // The window ID set here is what the tests later look the open pop-up up by.
  PlainPopup(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    WinID = WinIDs::WIN_ID_InfoBanner;
    OnSetBounds(Core::MakeRect(0, 0, 300, 100));
  }
};

class FramedPopup : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  FramedPopup(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
    WinID = WinIDs::WIN_ID_ChannelEntry;
  }
};

// A bar of the layer the adjustment bars use.
class LayerBar : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  LayerBar(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    WinID = WinIDs::WIN_ID_VolumeBar;
    // 0x80 is layer 128, apart from the layer 32 of a plain pop-up, so the two can be open
    // together. With FocusOnOpen off, the bar asks for no focus when it opens.
    Layer = 0x80;
    FocusOnOpen = false;
  }
};

class BorderPopup : public NonMenuSystem::BorderWidgetClass {
  EW_CLASS()
 public:
  BorderPopup(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
    WinID = WinIDs::WIN_ID_PinEntry;
  }
};

// A menu subsystem that notes the appearance messages it gets.
class Menus : public SubSystem::MenuSystemClass {
  EW_CLASS()
 public:
  Menus(XObject* link, XHandle argument) : MenuSystemClass(link, argument) {}
  void HandleMessage(Structures::Message* message) override {
    // Messages are noted in order of arrival and not passed on to the base class, so the test sees
    // the sequence without the menu acting on it.
    if (message->Id == Constants::MSG_CHANGE_APPEARANCE) Appearances.push_back(message->Parameter);
  }
  std::vector<int32_t> Appearances;
};

}  // namespace
}  // namespace PopupTests

// These stand outside the unnamed namespace and use full names; each second argument repeats the
// base class from the declaration above and must change along with it.
EW_DEFINE_CLASS(PopupTests::PlainPopup, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PopupTests::FramedPopup, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(PopupTests::LayerBar, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PopupTests::BorderPopup, NonMenuSystem::BorderWidgetClass)
EW_DEFINE_CLASS(PopupTests::Menus, SubSystem::MenuSystemClass)

namespace PopupTests {
namespace {

using NonMenuSystem::WaitingCircle;

class ControllerTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // The wrapper is an auto object, which the runtime may discard when nothing refers to it. The
    // lock keeps this one, with its animation count, alive until TearDown, and the count is set to
    // 0 so that each test can check absolute numbers.
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    device->AnimationCount = 0;
  }
  void TearDown() override {
    EwUnlockObject(device);
    PopupTest::TearDown();
  }
  Primitives::KeyRoutingForm* OpenPopup(XClass popup, int32_t openMode = -1) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = popup;
    // With -1 the state gets no parameter at all, which is different from passing one whose
    // OpenMode is unset.
    if (openMode != -1) {
      auto* parameter = Ew::New<SkinBin::UserRefInt>();
      parameter->OpenMode = openMode;
      state->Parameter = parameter;
    }
    Primitives::KeyRoutingForm* form = popups->ChangeState(state);
    Cycle();
    return form;
  }
  // The circle while it is in the controller's group.
  WaitingCircle* Circle() {
    WaitingCircle* circle = popups->Circle;
    // The circle may rightly be absent, so the parent is checked only when there is one. A wrong
    // parent is reported, yet the pointer is still returned so that the test can go on.
    if (circle) {
      EXPECT_EQ(circle->ParentGroup.get(), popups);
    }
    return circle;
  }
  SkinBin::Wrapper* device = nullptr;
};

TEST_F(ControllerTest, WaitingCircleShowsHidesAndClearsOneIndicator) {
  Send(Constants::MSG_SHOW_WAITING_CIRCLE, NonMenuSystem::WaitingCircleShow);
  WaitingCircle* circle = Circle();
  ASSERT_NE(circle, nullptr);
  EwLockObject(circle);  // looked at after the controller lets it go
  EXPECT_EQ(circle->Bounds, Core::MakeRect(904, 20, 940, 56)) << "top right, 36 wide";
  EXPECT_EQ(device->AnimationCount, 1);

  // A pop-up opened meanwhile lies below the circle after the next show.
  OpenPopup(&PlainPopup::EwClass);
  // Views later in the group's list are drawn over earlier ones, so the second show has to move
  // the existing circle to the end without counting another animation.
  Send(Constants::MSG_SHOW_WAITING_CIRCLE, NonMenuSystem::WaitingCircleShow);
  EXPECT_EQ(Circle(), circle) << "a second show makes no second indicator";
  EXPECT_EQ(popups->LastView.get(), circle);
  EXPECT_EQ(device->AnimationCount, 1);

  // Hiding keeps the object, unlike clearing, so the second hide finds a circle that is already
  // invisible. Counting it again would take the animation count to -1.
  for (int i = 0; i < 2; ++i) Send(Constants::MSG_SHOW_WAITING_CIRCLE, NonMenuSystem::WaitingCircleHide);
  EXPECT_FALSE(circle->Visible);
  EXPECT_EQ(device->AnimationCount, 0) << "two hides count the animation down once";
  Send(Constants::MSG_SHOW_WAITING_CIRCLE, NonMenuSystem::WaitingCircleShow);
  EXPECT_TRUE(circle->Visible);
  EXPECT_EQ(device->AnimationCount, 1);

  // Clearing releases the circle: the controller's pointer goes null and the view leaves the
  // group, while the pop-up opened earlier stays.
  Send(Constants::MSG_SHOW_WAITING_CIRCLE, NonMenuSystem::WaitingCircleClear);
  EXPECT_EQ(popups->Circle.get(), nullptr);
  EXPECT_EQ(circle->ParentGroup.get(), nullptr);
  EXPECT_EQ(device->AnimationCount, 0);
  EXPECT_NE(Open<PlainPopup>(WinIDs::WIN_ID_InfoBanner), nullptr) << "the circle is no pop-up layer";
  EwUnlockObject(circle);
}

TEST_F(ControllerTest, RecordFlagGoesAfterFiveSeconds) {
  // The second argument chooses the picture, here the record flag. The test starts the timer
  // itself, since it calls the show method directly instead of sending a message.
  popups->ShowWaitingCircle(NonMenuSystem::WaitingCircleShow, 2);
  popups->WaitingCircleTimer.OnSetEnabled(true);
  WaitingCircle* circle = Circle();
  ASSERT_NE(circle, nullptr);
  auto* flag = static_cast<Resources::Bitmap*>(EwLoadResource(&Bitmaps::RecordFlag, &Resources::Bitmap::EwClass));
  EXPECT_EQ(circle->Image.Bitmap.get(), flag);
  // The right edge stays at 940 and the top at 20 as for the 36-pixel circle, so the larger
  // picture grows to the left and downwards.
  EXPECT_EQ(circle->Bounds, Core::MakeRect(890, 20, 940, 70)) << "sized to the 50-pixel flag";
  // 4999 ms must leave the flag in place and one more must remove it, which pins the time at
  // exactly 5000 ms.
  Wait(4999);
  EXPECT_EQ(Circle(), circle);
  Wait(1);
  EXPECT_EQ(popups->Circle.get(), nullptr);
  EXPECT_FALSE(popups->WaitingCircleTimer.Enabled);
  EXPECT_EQ(device->AnimationCount, 0);
}

TEST_F(ControllerTest, ClearAllClosesEveryPopUpLayerAndTheWaitingCircle) {
  OpenPopup(&PlainPopup::EwClass);                                  // layer 32
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));            // layer 64
  popups->ShowMessage(NonMenuSystem::DirectMsgTypePleaseWait);      // layer 256
  OpenPopup(&LayerBar::EwClass);                                    // layer 128
  popups->ShowWaitingCircle(NonMenuSystem::WaitingCircleShow, 1);
  Cycle();
  // Four pop-ups on four different layers are listed. The circle is not among them, so it is
  // checked separately here and after the clearing.
  ASSERT_EQ(widgets->Length(), 4);
  ASSERT_NE(Circle(), nullptr);

  Send(Constants::MSG_CLEAR_ALL);
  // The list counts from 1. The loop does nothing when all is closed and otherwise names each
  // layer left over, which the bare length check below could not tell.
  for (int32_t i = 1; i <= widgets->Length(); ++i)
    ADD_FAILURE() << "still open: layer " << Ew::Cast<Primitives::KeyRoutingForm>(widgets->GetNode(i)->data)->Layer;

  EXPECT_EQ(widgets->Length(), 0);
  EXPECT_EQ(popups->Circle.get(), nullptr);
  EXPECT_EQ(popups->FirstView.get(), nullptr) << "nothing is left in the controller's group";
  EXPECT_EQ(device->AnimationCount, 0);
}

TEST_F(ControllerTest, UnansweredStandbyQuestionPutsTheSetToStandby) {
  // Only the timer is started, without the question on screen, so the event seen comes from the
  // time-out alone. It has to arrive at 60000 ms and not one millisecond sooner.
  popups->StandbyTimer.OnSetEnabled(true);
  Wait(59999);
  EXPECT_EQ(app->Seen.get(), nullptr);
  Wait(1);
  auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(app->Seen.get());
  ASSERT_NE(standby, nullptr);
  EXPECT_EQ(standby->Reason, 0);
}

TEST_F(ControllerTest, QuickMenuIndexTableKeepsSixteenSlots) {
  // Slots 0 and 15 are the ends of the table, and -1 and 16 lie just outside it. A write outside
  // is dropped and a read there gives 0, the same as for slot 3, which was not set, so a caller
  // cannot tell the two apart.
  for (int32_t slot : {0, 7, 15}) popups->SetQuickMenuIndex(slot, slot + 100);
  for (int32_t slot : {-1, 16}) popups->SetQuickMenuIndex(slot, 99);
  EXPECT_EQ(popups->GetQuickMenuIndex(0), 100);
  EXPECT_EQ(popups->GetQuickMenuIndex(7), 107);
  EXPECT_EQ(popups->GetQuickMenuIndex(15), 115);
  EXPECT_EQ(popups->GetQuickMenuIndex(3), 0);
  EXPECT_EQ(popups->GetQuickMenuIndex(16), 0);
  EXPECT_EQ(popups->GetQuickMenuIndex(-1), 0);
}

TEST_F(ControllerTest, TimeOutsFollowWhereThePopUpWasOpened) {
  // Opening from a menu gives 60000 ms whichever the class. Otherwise the class decides, 6000 for
  // a plain pop-up and 15000 for a framed one, and the quick menu counts as outside the menus.
  struct Case {
    const char* name;
    XClass popup;
    int32_t openMode;
    int32_t timeOut;
  } cases[] = {
      {"plain pop-up", &PlainPopup::EwClass, Constants::MSG_FROM_NONMENUSYSTEM, 6000},
      {"framed dialog", &FramedPopup::EwClass, Constants::MSG_FROM_NONMENUSYSTEM, 15000},
      {"plain pop-up from a menu", &PlainPopup::EwClass, Constants::MSG_FROM_MENUSYSTEM, 60000},
      {"framed dialog from a menu", &FramedPopup::EwClass, Constants::MSG_FROM_MENUSYSTEM, 60000},
      {"framed dialog from the quick menu", &FramedPopup::EwClass, Constants::MSG_FROM_QUICKMENU, 15000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* form = OpenPopup(c.popup, c.openMode);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(popups->Focus.get(), form);
    // Waiting to one millisecond short and then one more fixes the limit exactly; the pop-up
    // closes itself, so the next case starts with an empty list.
    Wait(c.timeOut - 1);
    EXPECT_EQ(widgets->Length(), 1);
    Wait(1);
    EXPECT_EQ(widgets->Length(), 0);
  }
}

TEST_F(ControllerTest, BackOnAShortcutReturnsToTheMenu) {
  auto* menus = Ew::New<Menus>();
  menus->Initialize(Primitives::NewRoutingParameter(app));
  menus->Open();
  // The menu has to be registered with the agent before the key press, or the appearance messages
  // would not reach it.
  agent->Register(menus);
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  auto* popup = Ew::Cast<NonMenuSystem::WidgetClass>(OpenPopup(&PlainPopup::EwClass));
  ASSERT_NE(popup, nullptr);
  popup->IsShortcut = true;
  // A previous screen is set on purpose: on a shortcut, Back must pass it over and return to the
  // menu instead.
  popup->PrevState = &Menus::EwClass;

  Key(Core::Return);

  EXPECT_EQ(widgets->Length(), 0) << "the pop-up and the help bar closed";
  EXPECT_EQ(popups->FirstView.get(), nullptr) << "no previous screen opened instead";
  // The whole list is compared, so an extra message or a changed order fails as well.
  EXPECT_EQ(menus->Appearances, (std::vector<int32_t>{1, 3}));
  agent->UnRegister(menus);
  menus->Close();
}

TEST_F(ControllerTest, FramedAndBorderedLayouts) {
  auto* framed = Ew::New<FramedPopup>();
  // This form is not opened through the controller, so nothing else holds it while the cycle runs;
  // the lock keeps it from being collected. No further cycle comes between the unlock and the
  // checks.
  EwLockObject(framed);
  framed->OnSetFrameWidth(0);
  Cycle();
  EwUnlockObject(framed);
  EXPECT_EQ(Size(framed->Bounds), (XPoint{312, 182}));
  // The caption keeps 11 pixels free on both sides of the 312 wide frame. The divider keeps 5 and
  // starts at 37, where the caption ends.
  EXPECT_EQ(framed->CaptionText.Bounds, Core::MakeRect(11, 7, 301, 37));
  EXPECT_EQ(framed->Divider.Bounds, Core::MakeRect(5, 37, 307, 39));

  auto* bordered = Ew::Cast<BorderPopup>(OpenPopup(&BorderPopup::EwClass));
  ASSERT_NE(bordered, nullptr);
  bordered->OnSetCaption(S("Caption"));
  // Half of 450 by 120 added to this corner gives a centre of 480, 252, which is 18 above the
  // middle of a 960 by 540 screen.
  EXPECT_EQ(Origin(bordered), (XPoint{255, 192})) << "centred, then 18 pixels up";
  EXPECT_EQ(bordered->Border.Bounds, Core::MakeRect(0, 0, 450, 120));
  EXPECT_EQ(bordered->CaptionText.Bounds, Core::MakeRect(18, 0, 432, 30));
  EXPECT_EQ(A(bordered->CaptionText.String), "Caption");
  EXPECT_EQ(bordered->Background.Color.Alpha, 255);
  EXPECT_FALSE(bordered->BackgroundFrame.Visible);
}

}  // namespace
}  // namespace PopupTests

// 3D from the viewer's side: the 3D key on a 2D picture and on a 3D one, the
// mode and format choices with their previews, the first start's important
// information, 3D video detected with each auto-start setting, and the 3D
// set-up pages with their PIN, lock and timer-lock rules.
#include "tests/support/call_log.h"
#include "threed_fixture.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Events/PowerEvents.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/SkinControls/SkinArt.h"

namespace ThreeDTests {
namespace {

using namespace ThreeD;

class FlowTest : public ThreeDTest {
 protected:
  // The middleware's 3D-mode report for an input that now sends `format`.
  void Detect(int32_t format) {
    XPMSIM_Set3DInput(format);
    auto* report = Ew::New<Events::XPM_EVENT_REPORT_3DMODE>();
    report->SourceId = device->GetCurrentSource(0);
    report->TransitionType = format >= 2 ? 1 : 0;
    report->Format = format;
    root->DispatchEvent(report);
    Settle();
  }
  // The calls that set the 3D mode since the last look.
  static int ModeCalls() {
    int count = static_cast<int>(TestSupport::LoggedCalls("XPM_3DTV_SetMode").size());
    XPMSIM_ClearCalls();
    return count;
  }
  Core::View* Focused3D() {
    auto* form = Shown3D<Primitives::KeyRoutingForm>();
    return form ? form->Focus.get() : nullptr;
  }
};

TEST_F(FlowTest, ThreeDKeyOnA2DPictureLeadsThroughTheFirstStartToTheFormatItShows) {
  device->OnSetThreeDStartMessage(0);
  ASSERT_EQ(Press(Core::ThreeD), popups);
  auto* choice = Shown3D<SelectMode_Button>();
  ASSERT_NE(choice, nullptr) << "a 2D picture offers the mode choice";
  EXPECT_EQ(Focused3D(), &choice->ConvertButton);
  Press(Core::Right);
  EXPECT_EQ(Focused3D(), &choice->ThreeDButton);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(device->ThreeDState.DisplayState, 1);
  EXPECT_EQ(device->ModeChoice3D, 1);
  // The first start: the important information, once.
  auto* info = Shown3D<ImportantInfoDialog>();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(FirstStartStored());
  EXPECT_EQ(info->PrevState, nullptr) << "opened by the wizard";
  Press(Core::Ok);
  EXPECT_NE(Shown3D<ImportantInfoDialog>(), nullptr) << "OK on the text does nothing";
  auto* help = ShownForm<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(TestSupport::A(help->HelpStringList), "Scroll,Page,Back,Read to the end then press OK") << "the text says where OK acts";
  // The thumb follows the text: at the top, then at the bottom of its travel.
  SkinBin::ScrollBar& bar = info->InfoScrollBar;
  auto thumbTop = [&] { return bar.Thumb.Bounds.Point1.Y; };
  const int32_t top = thumbTop();
  const int32_t bottom = Core::RectHeight(bar.Bounds) - Core::RectHeight(bar.UpArrow.Bounds) -
                         Core::RectHeight(bar.Thumb.Bounds);
  ASSERT_LT(top, bottom);
  Press(Core::SkipForward);
  Settle();
  const int32_t afterPage = thumbTop();
  EXPECT_GT(afterPage, top) << "a page down moves the thumb";
  EXPECT_LT(afterPage, bottom);
  // Down scrolls the text to its end, then moves to the option.
  for (int line = 0; line < 60 && info->Focus.get() != &info->EveryTimeButton; ++line) Press(Core::Down);
  EXPECT_EQ(info->Focus.get(), &info->EveryTimeButton);
  Settle();
  EXPECT_NEAR(thumbTop(), bottom, 1) << "at the end of the text";
  EXPECT_EQ(info->InfoText.ScrollPos.Y, info->InfoText.OnGetMaxScrollPos().Y);
  EXPECT_EQ(TestSupport::A(help->HelpStringList), "Select,Page,Enter,Back");
  Press(Core::Ok);
  Settle();
  // A 2D-coded input: the frame format, previewed at each move of the focus.
  auto* format = Shown3D<SelectFormat>();
  ASSERT_NE(format, nullptr);
  Settle();
  XPMSIM_SetCallRecording(1);
  XPMSIM_ClearCalls();
  Press(Core::Right);
  Settle();
  EXPECT_EQ(ModeCalls(), 1);
  EXPECT_EQ(ModeAndOutput(), std::make_pair(3, 1)) << "top and bottom shows at once";
  Press(Core::Left);
  Settle();
  EXPECT_EQ(ModeCalls(), 1);
  EXPECT_EQ(ModeAndOutput(), std::make_pair(2, 1));
  Press(Core::Left);  // round to the last button again
  Settle();
  EXPECT_EQ(ModeCalls(), 1);
  XPMSIM_SetCallRecording(0);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(device->FormatChoice3D, 1);
  EXPECT_NE(Shown3D<DisplayMode>(), nullptr) << "the notice is off: the mode icon ends it";
  EXPECT_EQ(log->Started, std::vector<int32_t>{1});
  EXPECT_EQ(ModeAndOutput(), std::make_pair(3, 1));

  // The 3D key on the 3D picture: back to 2D, with the 2D icon.
  popups->ClearAll(nullptr);
  Settle();
  Press(Core::ThreeD);
  Settle();
  EXPECT_EQ(ModeAndOutput().second, 0);
  EXPECT_EQ(device->ThreeDState.DisplayState, 2);
  auto* icon = Shown3D<DisplayMode>();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Icon.Bitmap.get(), SkinBin::Art::Bitmap(Bitmaps::Mode3D_2D));
  EXPECT_EQ(log->Started, (std::vector<int32_t>{1, 0}));

  // Next time the 3D choice has the focus, and the information stays away.
  popups->ClearAll(nullptr);
  Settle();
  Press(Core::ThreeD);
  choice = Shown3D<SelectMode_Button>();
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(Focused3D(), &choice->ThreeDButton);
  Press(Core::Ok);
  Settle();
  EXPECT_NE(Shown3D<SelectFormat>(), nullptr);
  EXPECT_EQ(Focused3D(), &Shown3D<SelectFormat>()->TopAndBottomButton) << "the format chosen last";
}

TEST_F(FlowTest, TwoDToThreeDGoesStraightToTheIconAndIsOfferedAgainNextTime) {
  store->RemoveString(S("ThreeD_First"));
  device->OnSetThreeDStartMessage(0);
  Press(Core::ThreeD);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(device->ThreeDState.DisplayState, 3);
  EXPECT_EQ(device->ThreeDState.Mode, 1);
  auto* icon = Shown3D<DisplayMode>();
  ASSERT_NE(icon, nullptr) << "2D to 3D needs no format";
  EXPECT_EQ(icon->Icon.Bitmap.get(), SkinBin::Art::Bitmap(Bitmaps::Mode3D_2Dto3D));
  EXPECT_EQ(ModeAndOutput(), std::make_pair(1, 1));
  Press(Core::ThreeD);
  EXPECT_EQ(ModeAndOutput().second, 1) << "the 3D key waits while the mode icon shows";
  popups->ClearAll(nullptr);
  Settle();
  Press(Core::ThreeD);
  EXPECT_EQ(ModeAndOutput().second, 0);
  popups->ClearAll(nullptr);
  Settle();
  Press(Core::ThreeD);
  auto* choice = Shown3D<SelectMode_Button>();
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(Focused3D(), &choice->ConvertButton);
  // The 3D key on the choice closes it.
  Press(Core::ThreeD);
  Settle();
  EXPECT_EQ(Shown3D<SelectMode_Button>(), nullptr);
}

TEST_F(FlowTest, ThreeDVideoDetectedAsksStartsOrStaysIn2D) {
  // Ask: Exit stays in 2D, and as 3D was not shown no icon follows.
  device->OnSetThreeDAutoStart(0);
  Detect(2);
  auto* flag = Shown3D<SelectMode_Flag>();
  ASSERT_NE(flag, nullptr);
  Wait(10000);
  EXPECT_NE(Shown3D<SelectMode_Flag>(), nullptr) << "the question waits for an answer";
  Press(Core::Exit);
  Settle();
  EXPECT_EQ(Shown3D<Primitives::KeyRoutingForm>(), nullptr);
  EXPECT_EQ(device->ThreeDState.DisplayState, 4);
  EXPECT_EQ(ModeAndOutput().second, 0);

  // Start: the notice for two seconds, then the start sequence.
  Detect(1);
  device->OnSetThreeDAutoStart(1);
  Detect(3);
  auto* bar = ShownForm<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgType3DDetected);
  EXPECT_EQ(device->ThreeDState.DisplayState, 1);
  Wait(2100);
  EXPECT_NE(Shown3D<ImportantInfoDialog>(), nullptr) << "the first start's information follows the notice";
  Press(Core::Exit);
  Settle();
  EXPECT_EQ(device->ThreeDState.DisplayState, 4) << "Exit on the information gives 3D up";

  // Stay in 2D.
  Detect(1);
  device->OnSetThreeDAutoStart(2);
  Detect(2);
  EXPECT_EQ(Shown3D<Primitives::KeyRoutingForm>(), nullptr);
  EXPECT_EQ(device->ThreeDState.DisplayState, 4);
}

TEST_F(FlowTest, AnUnsupportedFormatIsReportedAndEndsTheSequence) {
  device->OnSetThreeDAutoStart(1);
  Detect(-2);
  Settle();
  auto* bar = ShownForm<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgType3DUnsupport);
  EXPECT_EQ(device->ThreeDState.DisplayState, 5);
  EXPECT_TRUE(FirstStartStored());
}

TEST_F(FlowTest, TheSetupPageGreysWhatNeedsTheThreeDPinOrConversion) {
  auto* page = OpenPage<ThreeDMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Rows[3]->IsDisabled) << "no 3D PIN: the safety settings are greyed";
  EXPECT_EQ(page->Rows[2]->NextState, &NonMenuSystem::ChangePinDialog::EwClass) << "a first PIN is set at once";
  EXPECT_TRUE(page->Rows[0]->IsDisabled) << "the depth applies to 2D made 3D only";
  EXPECT_FALSE(page->Rows[1]->IsDisabled);
  // Changing the auto start reads the state again but cannot enable the depth.
  XPM_3DTV_SetOutput(1);
  page->OnSetCurrentItemIndex(2);
  Press(Core::Right);
  EXPECT_TRUE(page->Rows[0]->IsDisabled);
  EXPECT_EQ(device->ThreeDState.DisplayState, 3);
  page->Close();
  Settle();

  ASSERT_EQ(store->PutPin(S("PIN3D"), S("2468")), 0);
  page = OpenPage<ThreeDMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->Rows[3]->IsDisabled);
  EXPECT_FALSE(page->Rows[0]->IsDisabled) << "2D is made 3D now";
  EXPECT_EQ(page->Rows[2]->NextState, &NonMenuSystem::EnterPinDialog::EwClass);
  // "3D Safety Settings": the PIN first, then the page.
  page->OnSetCurrentItemIndex(4);
  Press(Core::Ok);
  Settle();
  auto* pin = ShownForm<NonMenuSystem::EnterPinDialog>(WinIDs::WIN_ID_PinEntry);
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->EnterPinType, NonMenuSystem::PinType3DSafety);
  for (uint16_t digit : {Core::Key2, Core::Key4, Core::Key6, Core::Key8}) Press(digit);
  Settle();
  EXPECT_NE(ShownForm<ThreeDSafetyMenu>(WinIDs::WIN_ID_ThreeDSafetyMenu), nullptr);
}

TEST_F(FlowTest, TurningTheThreeDLockOffTurnsTheTimerLockOffAndGreysIt) {
  device->OnSetThreeDLock(1);
  device->OnSetThreeDTimerLock(1);
  auto* page = OpenPage<ThreeDSafetyMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->Rows[2]->IsDisabled);
  EXPECT_EQ(device->OnGetThreeDTimerLock(), 1);
  page->OnSetCurrentItemIndex(2);
  Press(Core::Left);
  EXPECT_EQ(device->OnGetThreeDLock(), 0);
  EXPECT_EQ(device->OnGetThreeDTimerLock(), 0);
  EXPECT_TRUE(page->Rows[2]->IsDisabled);
  EXPECT_EQ(TestSupport::A(page->Rows[2]->ValueString), "Off");
  Press(Core::Right);
  EXPECT_EQ(device->OnGetThreeDLock(), 1);
  EXPECT_FALSE(page->Rows[2]->IsDisabled) << "selectable again";
  EXPECT_EQ(device->OnGetThreeDTimerLock(), 0);
}

TEST_F(FlowTest, TheSetupPageOpensFromThePreferencesAndBackReturnsThere) {
  auto* preferences = OpenPage<::MenuSystem::PreferencesMenu>();
  ASSERT_NE(preferences, nullptr);
  for (int32_t row = 0; row < 20; ++row) {
    auto* focused = Ew::Cast<::MenuSystem::SubMenuItem>(preferences->Focus.get());
    if (focused && focused->NextState == &ThreeDMenu::EwClass) break;
    Press(Core::Down);
  }
  Press(Core::Ok);
  Settle();
  ASSERT_NE(ShownForm<ThreeDMenu>(WinIDs::WIN_ID_ThreeDMenu), nullptr) << "\"3D Setup\" opens the 3D page";
  Press(Core::Return);
  Settle();
  EXPECT_EQ(ShownForm<ThreeDMenu>(WinIDs::WIN_ID_ThreeDMenu), nullptr);
  EXPECT_NE(ShownForm<::MenuSystem::PreferencesMenu>(WinIDs::WIN_ID_PreferencesMenu), nullptr)
      << "Back returns to the preferences";
}

TEST_F(FlowTest, TheImportantInformationFromTheMenuReturnsThere) {
  // 2D made 3D is on.
  ASSERT_EQ(XPM_3DTV_SetOutput(1), 0);
  auto* page = OpenPage<ThreeDMenu>();
  ASSERT_NE(page, nullptr);
  page->OnSetCurrentItemIndex(5);
  Press(Core::Ok);
  Settle();
  auto* info = Shown3D<ImportantInfoDialog>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->PrevState, &ThreeDMenu::EwClass);
  for (int line = 0; line < 60 && info->Focus.get() != &info->EveryTimeButton; ++line) Press(Core::Down);
  Press(Core::Ok);
  Settle();
  EXPECT_NE(ShownForm<ThreeDMenu>(WinIDs::WIN_ID_ThreeDMenu), nullptr) << "OK goes back to the page";
  EXPECT_EQ(device->ThreeDState.DisplayState, 3);
  // Exit only closes: 3D is not given up from the menu.
  ShownForm<ThreeDMenu>(WinIDs::WIN_ID_ThreeDMenu)->OnSetCurrentItemIndex(5);
  Press(Core::Ok);
  Settle();
  ASSERT_NE(Shown3D<ImportantInfoDialog>(), nullptr);
  Press(Core::Exit);
  Settle();
  EXPECT_EQ(Shown3D<ImportantInfoDialog>(), nullptr);
  EXPECT_EQ(device->ThreeDState.DisplayState, 3);
  EXPECT_EQ(ModeAndOutput(), std::make_pair(1, 1));
}

}  // namespace
}  // namespace ThreeDTests

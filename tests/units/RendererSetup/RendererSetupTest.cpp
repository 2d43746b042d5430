// The renderer set-up: the page and where the menus show it, the renderer
// switched on and off (also by the guided installation), the device name's
// rules with the keyboard and the invalid-name message, and what the viewer
// sees of each screen in English, French and Spanish.
#include <string>
#include <vector>

#include "renderer_fixture.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/RendererSetup/MaximumVolume.h"

namespace RendererTests {
namespace {

using MediaPlayer::MediaRenderSetupMenu;

// The set shows the page only when it is built with the renderer.
TEST_F(RendererTest, ThePreferencesShowTheRendererPageOnlyOnASetBuiltWithIt) {
  for (int configured : {0, 1}) {
    SCOPED_TRACE(configured);
    PSLSIM_SetRendererConfigured(configured);
    auto* preferences = OpenPage<MenuSystem::PreferencesMenu>();
    ASSERT_NE(preferences, nullptr);
    MenuSystem::SubMenuItem* row = preferences->Rows[MenuSystem::PreferencesMenu::MediaRendererSetup];
    EXPECT_EQ(row->ParentGroup.get() == preferences, configured == 1);
    EXPECT_EQ(row->NextState, &MediaRenderSetupMenu::EwClass);
    menus->TearDownMenus();
    Settle();
  }
}

// On through the installation's first question; Off from the page's row and
// from the question. Each choice is applied and kept for the next start.
TEST_F(RendererTest, TheRendererIsSwitchedOnAndOffAndKept) {
  MediaRenderSetupMenu* page = RendererPage();
  ASSERT_NE(page, nullptr);
  ActivateRow(page, MediaRenderSetupMenu::Installation);
  EXPECT_TRUE(device->OnGetIsMediaRenderInstallation());
  auto* question = FrontForm<MediaPlayer::MediaRendererOnOffDialog>();
  ASSERT_NE(question, nullptr) << FrontClass();
  EXPECT_EQ(question->Focus.get(), &question->NoButton);
  EXPECT_EQ(A(question->YesButton.Text), "On");
  Press(Core::Left);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(PSLSIM_DlnaValue(), 3);
  EXPECT_TRUE(bridge->dmrEnabled);
  EXPECT_EQ(store->GetInteger(MenuTests::S("MediaRenderer")), 1);
  EXPECT_EQ(store->GetInteger(MenuTests::S("EnableDlna")), 3);
  auto* name = FrontForm<MediaPlayer::DeviceNameSetupDialog>();
  ASSERT_NE(name, nullptr) << "the installation goes on to the name: " << FrontClass();
  EXPECT_EQ(name->PrevState, &MediaPlayer::MediaRendererOnOffDialog::EwClass);
  // Exit ends the installation.
  Press(Core::Exit);
  Settle();
  EXPECT_FALSE(device->OnGetIsMediaRenderInstallation());

  // Off in the question: DLNA stays on without the renderer, back to the page.
  page = RendererPage();
  ActivateRow(page, MediaRenderSetupMenu::Installation);
  ASSERT_NE(FrontForm<MediaPlayer::MediaRendererOnOffDialog>(), nullptr) << FrontClass();
  Press(Core::Ok);  // on Off, which has the focus
  Settle();
  EXPECT_EQ(PSLSIM_DlnaValue(), 1);
  EXPECT_FALSE(bridge->dmrEnabled);
  EXPECT_EQ(store->GetInteger(MenuTests::S("MediaRenderer")), 0);
  auto* back = Ew::Cast<MediaRenderSetupMenu>(menus->Focus.get());
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(device->OnGetIsMediaRenderInstallation()) << "the page ends the installation";

  // The page's own row steps the setting and applies it.
  for (int move = 0; move < 6 && back->Focus.get() != back->Rows[MediaRenderSetupMenu::MediaRenderer].get(); ++move)
    Press(Core::Down);
  Press(Core::Right);
  Settle();
  EXPECT_EQ(device->OnGetMediaRenderer(), 1);
  EXPECT_EQ(PSLSIM_DlnaValue(), 3);
  EXPECT_TRUE(bridge->dmrEnabled);
}

// The keyboard's answer is checked: a name controllers cannot show is
// refused for 2 s, then the keyboard comes back with the old name; Back
// during the message returns to the dialog instead.
TEST_F(RendererTest, TheDeviceNameFollowsItsRules) {
  const std::string letters64 = "Living Room TV 2 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLM 012345";
  ASSERT_EQ(letters64.size(), 64u);
  struct Case {
    std::string typed;
    bool accepted;
  } cases[] = {
      {std::string(65, 'a'), false}, {"Den~TV", false}, {"Den TV ", false}, {"Den#1", false},
      {"a{b}", false},               {letters64, true}, {"", true},         {"Den TV", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    MediaPlayer::DeviceNameSetupDialog* dialog = NameDialog();
    ASSERT_NE(dialog, nullptr) << FrontClass();
    EXPECT_EQ(MediaPlayer::DeviceNameAccepted(MenuTests::S(c.typed.c_str())), c.accepted);
    std::string before = A(dialog->NameButton.Text);
    TypeName(c.typed);
    if (c.accepted) {
      EXPECT_TRUE(dialog->Visible);
      EXPECT_EQ(A(dialog->NameButton.Text), c.typed);
      EXPECT_FALSE(dialog->MessageBar);
    } else {
      EXPECT_FALSE(dialog->Visible);
      ASSERT_TRUE(dialog->MessageBar);
      EXPECT_EQ(A(dialog->MessageBar->MessageInfo),
                "An invalid string was entered.\nPlease check the length and characters used.");
      Wait(1900);
      EXPECT_TRUE(dialog->MessageBar) << "shown for 2 s";
      Wait(200);
      EXPECT_FALSE(dialog->MessageBar);
      auto* pad = FrontForm<NonMenuSystem::KeyPad>();
      ASSERT_NE(pad, nullptr) << "the keyboard again: " << FrontClass();
      EXPECT_EQ(A(pad->EditField.TextString), before);
    }
    Press(Core::Exit);
    Settle();
    menus->TearDownMenus();
    Settle();
  }

  // Back while the message shows: the dialog again, not the keyboard.
  MediaPlayer::DeviceNameSetupDialog* dialog = NameDialog();
  ASSERT_NE(dialog, nullptr);
  TypeName("Den~TV");
  ASSERT_TRUE(dialog->MessageBar);
  Press(Core::Return);
  Settle();
  EXPECT_FALSE(dialog->MessageBar);
  EXPECT_TRUE(dialog->Visible);
  EXPECT_EQ(Front(), dialog);
  Wait(2500);
  EXPECT_EQ(Front(), dialog) << "no keyboard after the message's time";
}

// Done keeps the name for the controllers; Reset gives the set's own back.
TEST_F(RendererTest, DoneKeepsTheNameAndResetForgetsIt) {
  MediaPlayer::DeviceNameSetupDialog* dialog = NameDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->NameButton.Text), "KORVANE LCDTV");
  TypeName("Den TV");
  Press(Core::Down);
  EXPECT_EQ(dialog->Focus.get(), &dialog->DoneButton);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(A(bridge->GetDmrName()), "Den TV");
  EXPECT_NE(Ew::Cast<MediaRenderSetupMenu>(menus->Focus.get()), nullptr) << "back to the page";

  dialog = NameDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->NameButton.Text), "Den TV");
  Press(Core::Right);
  EXPECT_EQ(dialog->Focus.get(), &dialog->ResetButton);
  Press(Core::Ok);
  EXPECT_EQ(A(dialog->NameButton.Text), "KORVANE LCDTV");
  EXPECT_EQ(dialog->Focus.get(), &dialog->NameButton);
  EXPECT_EQ(A(bridge->GetDmrName()), "KORVANE LCDTV");
}

// The maximum volume typed or stepped in the page's row is kept in the store
// and handed to the renderer, which holds pushes at it.
TEST_F(RendererTest, TheMaximumVolumeRowTakesDigitsArrowsAndDown) {
  struct Case {
    int start;
    std::vector<uint16_t> keys;
    int kept;
  } cases[] = {
      {50, {Core::Key1, Core::Key5, Core::Key0, Core::Ok}, 100},
      {50, {Core::Key7, Core::Ok}, 7},
      {20, {Core::Key7, Core::Down}, 50},
      {20, {Core::Key7, Core::Up, Core::Ok}, 7},
      {0, {Core::Left}, 0},
      {100, {Core::Right}, 100},
      {99, {Core::Right}, 100},
      {30, {Core::Key4, Core::Return}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    device->OnSetMax_Volume_Setup(c.start);
    MediaRenderSetupMenu* page = RendererPage();
    ASSERT_NE(page, nullptr);
    for (int move = 0; move < 6 && page->Focus.get() != page->Rows[MediaRenderSetupMenu::MaximumVolume].get(); ++move)
      Press(Core::Down);
    auto* row = Ew::Cast<MediaPlayer::MaxVolSeptupItem>(page->Rows[MediaRenderSetupMenu::MaximumVolume].get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Value, c.start);
    PSLSIM_ClearCalls();
    for (uint16_t key : c.keys) Press(key);
    Settle();
    EXPECT_FALSE(row->IsNumberEdit);
    EXPECT_EQ(row->Value, c.kept);
    EXPECT_EQ(store->GetInteger(MenuTests::S("MaxVolSetupDefault")), c.kept);
    if (c.kept != c.start) {
      EXPECT_EQ(TestSupport::MediaLibraryCalls("PslMediaSetMaxDmcVolume"),
                std::vector<std::string>{"PslMediaSetMaxDmcVolume(" + std::to_string(c.kept) + ") = 0"});
    }
    menus->TearDownMenus();
    Settle();
  }
}

// Access control reads what was chosen: Off in the installation's question
// or on the controllers' page greys the controller list out.
TEST_F(RendererTest, AccessControlIsKeptAsChosen) {
  MediaRenderSetupMenu* page = RendererPage();
  ActivateRow(page, MediaRenderSetupMenu::Installation);
  Press(Core::Left);
  Press(Core::Ok);  // On
  Settle();
  ASSERT_NE(FrontForm<MediaPlayer::DeviceNameSetupDialog>(), nullptr) << FrontClass();
  Press(Core::Down);
  Press(Core::Ok);  // Done
  Settle();
  auto* question = FrontForm<MediaPlayer::AccessControlSelectDialog>();
  ASSERT_NE(question, nullptr) << FrontClass();
  Press(Core::Ok);  // Off, which has the focus
  Settle();
  EXPECT_EQ(device->OnGetDMC_AccessControl(), 0);
  EXPECT_FALSE(bridge->GetDmcAccessControl());

  auto* controllers = OpenPage<MediaPlayer::MediaControllerSetupMenu>();
  ASSERT_NE(controllers, nullptr);
  EXPECT_TRUE(controllers->Rows[MediaPlayer::MediaControllerSetupMenu::SelectController]->IsDisabled);
  Press(Core::Right);
  Settle();
  EXPECT_EQ(device->OnGetDMC_AccessControl(), 1);
  EXPECT_FALSE(controllers->Rows[MediaPlayer::MediaControllerSetupMenu::SelectController]->IsDisabled);
  EXPECT_EQ(TestSupport::MediaLibraryCalls("PslMediaSetDmcAccessControl"),
            (std::vector<std::string>{"PslMediaSetDmcAccessControl(0) = 0", "PslMediaSetDmcAccessControl(1) = 0"}));
}

class RendererScreensTest : public RendererTest {
 protected:
  Core::Group* Page() { return RendererPage(); }
  Core::Group* Question() {
    MediaRenderSetupMenu* page = RendererPage();
    if (!page) return nullptr;
    ActivateRow(page, MediaRenderSetupMenu::Installation);
    return FrontForm<MediaPlayer::MediaRendererOnOffDialog>();
  }
  Core::Group* Name() { return NameDialog(); }
  Core::Group* InvalidName() {
    MediaPlayer::DeviceNameSetupDialog* dialog = NameDialog();
    if (!dialog) return nullptr;
    TypeName("Den~TV");
    return dialog->MessageBar.get();
  }
  // The installation: the renderer on, the name kept, then the question.
  Core::Group* AccessQuestion() {
    MediaRenderSetupMenu* page = RendererPage();
    if (!page) return nullptr;
    ActivateRow(page, MediaRenderSetupMenu::Installation);
    Press(Core::Left);
    Press(Core::Ok);
    Settle();
    Press(Core::Down);
    Press(Core::Ok);
    Settle();
    return FrontForm<MediaPlayer::AccessControlSelectDialog>();
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"renderer_setup_page", [this] { return Page(); }},
        {"renderer_on_off_question", [this] { return Question(); }},
        {"renderer_device_name", [this] { return Name(); }},
        {"renderer_invalid_name", [this] { return InvalidName(); }},
        {"renderer_access_control_question", [this] { return AccessQuestion(); }},
        {"renderer_controller_page", [this] { return OpenPage<MediaPlayer::MediaControllerSetupMenu>(); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    TestSupport::ScreenTour tour;
    tour.settle = [this] { Settle(); };
    tour.close = [this](Core::Group*) {
      Press(Core::Exit);
      Press(Core::Exit);
      if (menus) menus->TearDownMenus();
      Settle();
    };
    return tour;
  }
};

TEST_F(RendererScreensTest, EachScreenAsTheViewerSeesIt) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(RendererScreensTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace RendererTests

// Approving media controllers: the list of the network's controllers with
// its ticks (at most eight in all, kept while the rows scroll), Done applying
// them to the store and the library, the keys that read the list anew, the
// installation's registration question, and what the viewer sees of both
// dialogs in English, French and Spanish.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/media_servers.h"
#include "renderer_fixture.h"
#include "units/RendererSetup/ControllerDialogs.h"
#include "units/WinIDs/WinIDs.h"

namespace RendererTests {
namespace {

using MediaPlayer::MediaControllerSetupMenu;
using MediaPlayer::MediaRenderSetupMenu;
using MediaPlayer::SelectMediaControllerConfirmDialog;
using MediaPlayer::SelectMediaControllerDialog;

std::string Mac(int i, char separator) {
  char text[32];
  std::snprintf(text, sizeof text, "00%c11%c22%c33%c44%c%02d", separator, separator, separator, separator, separator, i);
  return text;
}

class ControllerListTest : public RendererTest {
 protected:
  // Controllers "Phone 0" ... of the network, as the library finds them.
  void AddControllers(int count) {
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(platform::media::AddNetworkDevice(
                    {true, "Phone " + std::to_string(i), "192.168.1." + std::to_string(40 + i), Mac(i, ':'), ""}),
                "");
    bridge->RemoveMediaControllor();
  }
  // From the controllers' page: "Select Media Controller".
  SelectMediaControllerDialog* OpenList() {
    auto* page = OpenPage<MediaControllerSetupMenu>();
    if (!page) return nullptr;
    for (int move = 0; move < 3 && page->Focus.get() != page->Rows[MediaControllerSetupMenu::SelectController].get();
         ++move)
      Press(Core::Down);
    Press(Core::Ok);
    Settle();
    return FrontForm<SelectMediaControllerDialog>();
  }
  // What each shown row says: "name mac" and "[x]" when ticked.
  static std::vector<std::string> Shown(SelectMediaControllerDialog* dialog) {
    std::vector<std::string> rows;
    ListForm::MediaControllerList& list = dialog->ControllerList;
    for (int32_t k = 0; k < list.ItemNum; ++k)
      if (auto* row = Ew::Cast<ListForm::MediaControllerListItem>(list.GetCtrlAt(k)))
        rows.push_back(A(row->Text) + " " + A(row->AddressText.String) + (row->IsChecked ? " [x]" : ""));
    return rows;
  }
  static int32_t Cursor(SelectMediaControllerDialog* dialog) {
    return dialog->ControllerList.DataSource ? dialog->ControllerList.DataSource->Cursor : -1;
  }
  // Up or Down in the list until the data row has the focus, then OK.
  void Toggle(SelectMediaControllerDialog* dialog, int32_t row) {
    for (int move = 0; move < 20 && Cursor(dialog) != row; ++move) Press(Cursor(dialog) < row ? Core::Down : Core::Up);
    ASSERT_EQ(Cursor(dialog), row);
    Press(Core::Ok);
  }
  std::string Approved() {
    XString key = MenuTests::S("MediaRendererApproved");
    return store->IsStringExist(key) ? A(store->GetString(key)) : "none";
  }
  std::string HelpBar() {
    auto* bar = Ew::Cast<NonMenuSystem::HelpBar>(widgets->FindForm(WinIDs::WIN_ID_HelpBar));
    if (!bar) return "no help bar";
    char mask[16];
    std::snprintf(mask, sizeof mask, "%#x ", bar->HelpButtonMask);
    return mask + A(bar->HelpStringList);
  }
};

// Ticks stay with their controllers while the rows scroll, count over the
// whole list, and Done stores exactly the ticked set: two approvals on the
// second page among ten controllers, one withdrawn, a ninth refused.
TEST_F(ControllerListTest, TenControllersAcrossPagesStoreExactlyTheTickedSet) {
  AddControllers(10);
  bridge->RegisterMediaControllor(7);
  SelectMediaControllerDialog* dialog = OpenList();
  ASSERT_NE(dialog, nullptr) << FrontClass();
  std::vector<std::string> firstPage = Shown(dialog);
  ASSERT_EQ(firstPage.size(), 8u);
  EXPECT_EQ(firstPage[0], "Phone 0 " + Mac(0, '-'));
  EXPECT_EQ(firstPage[7], "Phone 7 " + Mac(7, '-') + " [x]") << "the stored approval";
  EXPECT_EQ(dialog->ControllerList.GetCheckedNumber(), 1);

  for (int row : {9, 8, 0, 1, 2, 3, 4}) Toggle(dialog, row);
  EXPECT_EQ(dialog->ControllerList.GetCheckedNumber(), 8);
  // The ninth: refused while eight are ticked, on either page.
  for (int row : {5, 6}) {
    SCOPED_TRACE(row);
    Toggle(dialog, row);
    auto* focused = Ew::Cast<ListForm::MediaControllerListItem>(dialog->ControllerList.Focus.get());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(A(focused->Text), "Phone " + std::to_string(row));
    EXPECT_FALSE(focused->IsChecked);
    EXPECT_EQ(dialog->ControllerList.GetCheckedNumber(), 8);
  }
  // The ticks of the rows scrolled away came back with them.
  Toggle(dialog, 9);  // withdrawn again
  Toggle(dialog, 0);
  Toggle(dialog, 0);
  std::vector<std::string> shown = Shown(dialog);
  ASSERT_EQ(shown.size(), 8u);
  for (int row : {0, 1, 2, 3, 4, 7}) EXPECT_NE(shown[static_cast<size_t>(row)].find("[x]"), std::string::npos) << row;
  // Unticking one lets another be ticked.
  Toggle(dialog, 7);
  Toggle(dialog, 6);
  Toggle(dialog, 5);
  EXPECT_EQ(dialog->ControllerList.GetCheckedNumber(), 8);

  PSLSIM_ClearCalls();
  Press(Core::Right);
  EXPECT_EQ(dialog->Focus.get(), &dialog->DoneButton);
  Press(Core::Ok);
  Settle();
  std::string expected;
  for (int row : {0, 1, 2, 3, 4, 5, 6, 8}) expected += (expected.empty() ? "" : ",") + Mac(row, '-');
  EXPECT_EQ(Approved(), expected);
  for (int row = 0; row < 10; ++row) {
    bool approved = row != 7 && row != 9;
    EXPECT_EQ(bridge->GetMediaControllor(row)->Approved, approved) << "the library knows: " << row;
  }
  EXPECT_NE(Ew::Cast<MediaControllerSetupMenu>(menus->Focus.get()), nullptr) << "back to the page: " << FrontClass();

  // Opened again, the list shows what was applied.
  dialog = OpenList();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->ControllerList.GetCheckedNumber(), 8);
  EXPECT_EQ(Shown(dialog)[7], "Phone 7 " + Mac(7, '-'));
}

// Left and Right move between the list and Done, each with its help; Done
// on an empty list applies nothing; red and blue read the list anew, which
// forgets ticks not applied; blue needs a row.
TEST_F(ControllerListTest, TheKeysMoveReadAnewAndLeave) {
  SelectMediaControllerDialog* dialog = OpenList();
  ASSERT_NE(dialog, nullptr) << FrontClass();
  EXPECT_EQ(A(dialog->Caption), "Select Media Controller");
  EXPECT_EQ(dialog->Focus.get(), &dialog->ControllerList);
  EXPECT_TRUE(Shown(dialog).empty());
  EXPECT_EQ(HelpBar(), "0x41a00 Select/Deselect,Page,Update,Back");
  EXPECT_EQ(Press(Core::Blue), dialog) << "blue without a row";
  EXPECT_EQ(Front(), dialog);
  Press(Core::Right);
  EXPECT_EQ(dialog->Focus.get(), &dialog->DoneButton);
  EXPECT_EQ(HelpBar(), "0x41a00 Enter,Page,Update,Back");
  Press(Core::Left);
  EXPECT_EQ(dialog->Focus.get(), &dialog->ControllerList);
  EXPECT_EQ(HelpBar(), "0x49a00 Select/Deselect,Page,Update,Delete,Back");
  Press(Core::Right);
  PSLSIM_ClearCalls();
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(TestSupport::MediaLibraryCalls("PslMediaApproveController"), std::vector<std::string>{});
  EXPECT_EQ(Approved(), "none");
  EXPECT_NE(Ew::Cast<MediaControllerSetupMenu>(menus->Focus.get()), nullptr) << FrontClass();
  menus->TearDownMenus();
  Settle();

  AddControllers(3);
  dialog = OpenList();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(Shown(dialog).size(), 3u);
  struct Case {
    uint16_t key;
    const char* gone;
  } cases[] = {{Core::Red, "Phone 2"}, {Core::Blue, "Phone 1"}};
  size_t rows = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gone);
    Toggle(dialog, 0);
    ASSERT_NE(Shown(dialog)[0].find("[x]"), std::string::npos);
    ASSERT_EQ(platform::media::RemoveNetworkDevice(c.gone), "");
    Press(c.key);
    Settle();
    std::vector<std::string> shown = Shown(dialog);
    ASSERT_EQ(shown.size(), --rows);
    for (const std::string& row : shown) {
      EXPECT_EQ(row.find(c.gone), std::string::npos);
      EXPECT_EQ(row.find("[x]"), std::string::npos) << "the tick was not applied";
    }
  }
  EXPECT_EQ(Approved(), "none");

  // Blue on a row whose controller left the list since it was read: nothing.
  ASSERT_EQ(Shown(dialog), std::vector<std::string>{"Phone 0 " + Mac(0, '-')});
  ASSERT_EQ(platform::media::RemoveNetworkDevice("Phone 0"), "");
  bridge->RemoveMediaControllor();
  Press(Core::Blue);
  Settle();
  EXPECT_EQ(Shown(dialog).size(), 1u);
  Press(Core::Red);
  Settle();
  EXPECT_TRUE(Shown(dialog).empty());
}

// Done applies the ticks to the controllers the list showed: an approved
// controller that came back to the network after the list was read keeps
// its approval.
TEST_F(ControllerListTest, DoneLeavesAControllerTheListDidNotShow) {
  AddControllers(2);
  bridge->RegisterMediaControllor(1);
  ASSERT_EQ(platform::media::RemoveNetworkDevice("Phone 1"), "");
  bridge->RemoveMediaControllor();
  SelectMediaControllerDialog* dialog = OpenList();
  ASSERT_NE(dialog, nullptr) << FrontClass();
  ASSERT_EQ(Shown(dialog), std::vector<std::string>{"Phone 0 " + Mac(0, '-')});
  ASSERT_EQ(platform::media::AddNetworkDevice({true, "Phone 1", "192.168.1.41", Mac(1, ':'), ""}), "");
  bridge->RemoveMediaControllor();
  Toggle(dialog, 0);
  Press(Core::Right);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(Approved(), Mac(1, '-') + "," + Mac(0, '-'));
  EXPECT_TRUE(bridge->GetMediaControllor(1)->Approved);
}

// The installation after access control On: the registration question; No
// goes on past the controllers, Yes through the list, whose Done applies the
// ticks and goes on.
TEST_F(ControllerListTest, TheInstallationAsksThenListsTheControllers) {
  AddControllers(2);
  for (bool register_now : {false, true}) {
    SCOPED_TRACE(register_now ? "Yes" : "No");
    MediaRenderSetupMenu* page = RendererPage();
    ASSERT_NE(page, nullptr);
    ActivateRow(page, MediaRenderSetupMenu::Installation);
    Press(Core::Left);
    Press(Core::Ok);  // renderer On
    Settle();
    Press(Core::Down);
    Press(Core::Ok);  // the name's Done
    Settle();
    ASSERT_NE(FrontForm<MediaPlayer::AccessControlSelectDialog>(), nullptr) << FrontClass();
    Press(Core::Left);
    Press(Core::Ok);  // access control On
    Settle();
    auto* question = FrontForm<SelectMediaControllerConfirmDialog>();
    ASSERT_NE(question, nullptr) << FrontClass();
    EXPECT_EQ(question->PrevState, &MediaPlayer::AccessControlSelectDialog::EwClass);
    EXPECT_EQ(device->OnGetDMC_AccessControl(), 1);
    XClass after = MediaPlayer::RendererScreens().MaximumVolume;
    std::string afterName = after ? after->Name : "none";
    if (register_now) {
      Press(Core::Left);
      Press(Core::Ok);
      Settle();
      auto* dialog = FrontForm<SelectMediaControllerDialog>();
      ASSERT_NE(dialog, nullptr) << FrontClass();
      EXPECT_TRUE(device->OnGetIsMediaRenderInstallation());
      EXPECT_EQ(dialog->PrevState, &SelectMediaControllerConfirmDialog::EwClass);
      EXPECT_EQ(dialog->NextState, after ? after : &MediaRenderSetupMenu::EwClass);
      Toggle(dialog, 1);
      Press(Core::Right);
      Press(Core::Ok);
      Settle();
      EXPECT_EQ(Approved(), Mac(1, '-'));
    } else {
      Press(Core::Ok);  // No, which has the focus
      Settle();
      EXPECT_EQ(Approved(), "none");
    }
    if (after)
      EXPECT_EQ(FrontClass(), afterName);
    else
      EXPECT_NE(Ew::Cast<MediaRenderSetupMenu>(menus->Focus.get()), nullptr) << FrontClass();
    Press(Core::Exit);
    menus->TearDownMenus();
    Settle();
  }
}

class ControllerScreensTest : public ControllerListTest {
 protected:
  Core::Group* Question() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &SelectMediaControllerConfirmDialog::EwClass;
    app->OnSetFocus(popups);
    Core::Group* shown = Ew::Cast<Core::Group>(popups->ChangeState(state));
    Settle();
    return shown;
  }
  Core::Group* List() {
    SelectMediaControllerDialog* dialog = OpenList();
    if (!dialog) return nullptr;
    Press(Core::Down);
    Press(Core::Ok);
    Settle();
    return dialog;
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"renderer_registration_question", [this] { return Question(); }},
        {"renderer_controller_list", [this] { return List(); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    TestSupport::ScreenTour tour;
    tour.settle = [this] { Settle(); };
    tour.close = [this](Core::Group*) {
      Press(Core::Exit);
      if (menus) menus->TearDownMenus();
      Settle();
    };
    tour.alsoShown = [this] {
      std::vector<Core::Group*> also;
      if (auto* bar = widgets->FindForm(WinIDs::WIN_ID_HelpBar)) also.push_back(bar);
      return also;
    };
    return tour;
  }
  void SetUp() override {
    ControllerListTest::SetUp();
    AddControllers(3);
    ASSERT_EQ(platform::media::AddNetworkDevice(
                  {true, "Kitchen Tablet", "192.168.1.60", "00:1a:2b:3c:4d:5e", ""}),
              "");
    bridge->RemoveMediaControllor();
    bridge->RegisterMediaControllor(0);
  }
};

TEST_F(ControllerScreensTest, EachScreenAsTheViewerSeesIt) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(ControllerScreensTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace RendererTests

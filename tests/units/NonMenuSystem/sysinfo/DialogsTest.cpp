// The system-information dialog with its hidden access code, the framed
// list dialog and the licence dialog: what they show of the simulated set,
// their keys and time-outs, their look and their texts in three languages.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "storage/pin.h"
#include "sysinfo_fixture.h"
#include "tests/support/text_fit.h"
#include "units/Constants/Messages.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"

namespace SysInfoTests {

// Stands for the hidden service menu, which the menu subsystem registers.
class ServiceMenu : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  ServiceMenu(XObject* link, XHandle argument) : WidgetClass(link, argument) {}
  // The dialog under test creates the menu through the registered class, so the data it hands over
  // can only be caught here. A null parameter leaves Opened null.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    WidgetClass::Initialize(parameter);
    Opened = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
    ++Openings;
  }
  Ew::Ref<SkinBin::UserRefInt> Opened;
  // Static because no test holds the menu before it opens, and a count of zero must be readable
  // when none was created. It outlives a test, so SetUp sets it back to 0.
  static int Openings;
};
int ServiceMenu::Openings = 0;

}  // namespace SysInfoTests

EW_DEFINE_CLASS(SysInfoTests::ServiceMenu, NonMenuSystem::WidgetClass)
// The pop-up fixture's application group, defined once per test program.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace SysInfoTests {
namespace {

using NonMenuSystem::SoftwareLicencesDialog;
using NonMenuSystem::SystemInfoDialog;
using NonMenuSystem::WyrSystemInfoDialog;
using PopupTests::A;
using PopupTests::S;

class DialogsTest : public SysInfoTest {
 protected:
  void SetUp() override {
    SysInfoTest::SetUp();
    ServiceMenu::Openings = 0;
    NonMenuSystem::SetServiceMenuClass(&ServiceMenu::EwClass);
  }
  void TearDown() override {
    NonMenuSystem::SetServiceMenuClass(nullptr);
    SysInfoTest::TearDown();
  }
  // Maps each character to its digit key by its distance from '0', so '8' sends Key0 + 8. Only the
  // characters 0 to 9 give digit keys; nothing checks this.
  void Type(const std::string& digits) {
    for (char digit : digits) Key(static_cast<uint16_t>(Core::Key0 + (digit - '0')));
  }
  // Walks the sibling list of the subsystem's views and returns the first ServiceMenu, or null
  // when none is open.
  ServiceMenu* MenuShown() {
    for (Core::View* view = popups->FirstView; view; view = view->NextView)
      if (auto* menu = Ew::Cast<ServiceMenu>(view)) return menu;
    return nullptr;
  }
};

TEST_F(DialogsTest, SystemInformationShowsTheSetsModelAndFirmware) {
  OAM_ModelInfo model{};
  std::snprintf(model.model_name, sizeof model.model_name, "%s", "RK825U-55");
  XPMSIM_SetModelInfo(&model);
  auto* dialog = OpenDialog<SystemInfoDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->ModelText.String), "Model Name: RK825U-55");
  EXPECT_EQ(A(dialog->VersionText.String), "Software Version: " + A(device->GetFirmwareVersion()));
  EXPECT_EQ(Origin(dialog).X, 130);
  EXPECT_EQ(Origin(dialog).Y, 39);
  EXPECT_EQ(Size(dialog->Bounds).X, 702);
  EXPECT_EQ(Size(dialog->Bounds).Y, 463);

  // A failing version call leaves the prefix alone.
  Key(Core::Exit);
  // The failure is armed only while the dialog opens, since that is when the version is read. It
  // is lifted before the check so that later calls work again.
  XPMSIM_FailCall("XPM_GetFirmwareVersion", 1);
  dialog = OpenDialog<SystemInfoDialog>();
  XPMSIM_FailCall("XPM_GetFirmwareVersion", 0);
  EXPECT_EQ(A(dialog->VersionText.String), "Software Version: ");
}

TEST_F(DialogsTest, HiddenCodeOpensTheServiceMenuOnlyOnFourRightDigits) {
  struct Case {
    const char* typed;
    bool opens;
  };
  // The digits are judged in groups of four. "12348419" gives 1234, which is dropped, then 8419,
  // which matches. "58419" gives 5841, which is dropped, and a lone 9, so the right code
  // straddling two groups does not count.
  const Case cases[] = {
      {"8419", true},
      {"1234", false},
      {"12348419", true},   // a wrong code is dropped, the next digit starts again
      {"58419", false},     // the buffer empties after every fourth digit
      {"841", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // SetUp ran once for the whole table, so the count must restart for each row.
    ServiceMenu::Openings = 0;
    // A non-zero open mode is passed so that the check on the menu's parameter below can tell a
    // forwarded mode from a default one.
    auto* dialog = OpenDialog<SystemInfoDialog>(Constants::MSG_FROM_MENUSYSTEM);
    ASSERT_NE(dialog, nullptr);
    Type(c.typed);
    EXPECT_EQ(ServiceMenu::Openings, c.opens ? 1 : 0);
    EXPECT_EQ(IsOpen(dialog), !c.opens);
    if (c.opens) {
      ServiceMenu* menu = MenuShown();
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->PrevState, &SystemInfoDialog::EwClass);
      ASSERT_NE(menu->Opened.get(), nullptr);
      EXPECT_EQ(menu->Opened->Value, 0);
      EXPECT_EQ(menu->Opened->OpenMode, Constants::MSG_FROM_MENUSYSTEM);
    }
    // Closes whatever the row left open, the dialog or the menu, so the next row starts with a new
    // dialog and no half-typed code.
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(DialogsTest, AccessCodeIsASettingInClearOrHashed) {
  // The stored code replaces 8419 instead of adding to it. The four rejected digits empty the
  // buffer, so 2468 can follow in the same dialog.
  store->PutString(S("ServiceAccessCode"), S("2468"));
  auto* dialog = OpenDialog<SystemInfoDialog>();
  Type("8419");
  EXPECT_EQ(ServiceMenu::Openings, 0);
  Type("2468");
  EXPECT_EQ(ServiceMenu::Openings, 1);
  EXPECT_FALSE(IsOpen(dialog));

  char hash[PIN_HASH_SIZE];
  // The store now holds the hash while the typed digits stay in clear. The count goes on from 1 to
  // 2 because it is not reset in between.
  ASSERT_EQ(PIN_Hash("1357", hash, sizeof hash), 0);
  store->PutString(S("ServiceAccessCode"), S(hash));
  OpenDialog<SystemInfoDialog>();
  Type("1357");
  EXPECT_EQ(ServiceMenu::Openings, 2);
}

TEST_F(DialogsTest, WithoutTheServiceMenuTheRightCodeOnlyClosesTheDialog) {
  NonMenuSystem::SetServiceMenuClass(nullptr);
  auto* dialog = OpenDialog<SystemInfoDialog>();
  Type("8419");
  EXPECT_FALSE(IsOpen(dialog));
  EXPECT_EQ(MenuShown(), nullptr);
}

TEST_F(DialogsTest, InformationDialogsCloseOnOkAndSixSecondsAfterTheirLastKey) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "system information" : "licences");
    // Both arms of the conditional need a common pointer type, so one is cast to the base form and
    // the other converts to it.
    Primitives::KeyRoutingForm* dialog = kind == 0 ? static_cast<Primitives::KeyRoutingForm*>(
                                                         OpenDialog<SystemInfoDialog>())
                                                   : OpenDialog<SoftwareLicencesDialog>();
    ASSERT_NE(dialog, nullptr);
    Wait(5000);
    // A digit, or a scroll of the licence text, restarts the count-down.
    Key(kind == 0 ? Core::Key1 : Core::Down);
    // At this point 10 seconds have passed since opening but only 5 since the key, so the dialog
    // is open only if the key restarted the count-down. The next 1100 ms bring it to 6.1 seconds.
    Wait(5000);
    EXPECT_TRUE(IsOpen(dialog));
    Wait(1100);
    EXPECT_FALSE(IsOpen(dialog));

    dialog = kind == 0 ? static_cast<Primitives::KeyRoutingForm*>(OpenDialog<SystemInfoDialog>())
                       : OpenDialog<SoftwareLicencesDialog>();
    EXPECT_EQ(Key(Core::Ok), dialog);
    EXPECT_FALSE(IsOpen(dialog));
  }
}

TEST_F(DialogsTest, FramedDialogListsTheRowsAndMovesFocusWithLeftAndRight) {
  auto* dialog = OpenDialog<WyrSystemInfoDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->InfoList.GetItemsCount(), 45);
  EXPECT_EQ(dialog->Focus.get(), &dialog->InfoList);
  // The list is the leftmost stop: Left is consumed there but moves nothing.
  EXPECT_EQ(Key(Core::Left), dialog);
  EXPECT_EQ(dialog->Focus.get(), &dialog->InfoList);
  EXPECT_EQ(Key(Core::Right), dialog);
  EXPECT_EQ(dialog->Focus.get(), &dialog->OkButton);
  Key(Core::Left);
  EXPECT_EQ(dialog->Focus.get(), &dialog->InfoList);
  // Moving through the list restarts the 15-second time-out.
  Wait(14000);
  // The waits around this key add up to 28 seconds, well past the time-out, so the dialog survives
  // only if Down restarted it.
  Key(Core::Down);
  Wait(14000);
  EXPECT_TRUE(IsOpen(dialog));
  // OK closes the dialog through its button, so focus has to leave the list first.
  Key(Core::Right);
  Key(Core::Ok);
  EXPECT_FALSE(IsOpen(dialog));
}

TEST_F(DialogsTest, LicenceDialogShowsTheSetsLicenceText) {
  auto* dialog = OpenDialog<SoftwareLicencesDialog>();
  ASSERT_NE(dialog, nullptr);
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(A(dialog->LicenceText.String).rfind("SOFTWARE LICENCES - RK825U", 0), 0u);
  XPoint top = dialog->LicenceText.ScrollPos;
  Key(Core::SkipForward);
  EXPECT_NE(dialog->LicenceText.ScrollPos.Y, top.Y);
  Key(Core::Exit);

  // Without the file the page is empty.
  char host[4096];
  // The licence path is a path on the set, so it must be mapped to the host before the file can be
  // removed. The fixture installs the licence again in each SetUp, so the removal does not reach
  // other tests.
  ASSERT_EQ(TV_MapSetPath(SoftwareLicencesDialog::LicencePath, host, sizeof host), 0);
  std::remove(host);
  dialog = OpenDialog<SoftwareLicencesDialog>();
  EXPECT_EQ(A(dialog->LicenceText.String), "");
}

// Each screen as it looks, and every text fits in each language.
TEST_F(DialogsTest, ScreensLookAsDesignedAndFitTheirTextsInEachLanguage) {
  // A disk gives the USB rows of the list real values to lay out.
  XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", "vfat", 2048000, 1024000);
  struct Shot {
    const char* name;
    int kind;
  };
  for (const Shot& shot : {Shot{"system_information", 0}, Shot{"system_information_list", 1},
                           Shot{"software_licences", 2}}) {
    SCOPED_TRACE(shot.name);
    for (XLangId language : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << "language " << language);
      // The language is set before the dialog is created so that its texts are built in it. The
      // fixture's TearDown returns to language 0.
      EwSetLanguage(language);
      Core::Group* dialog = nullptr;
      if (shot.kind == 0) dialog = OpenDialog<SystemInfoDialog>();
      else if (shot.kind == 1) dialog = OpenDialog<WyrSystemInfoDialog>();
      else dialog = OpenDialog<SoftwareLicencesDialog>();
      ASSERT_NE(dialog, nullptr);
      Cycle();
      // One reference image exists per screen, compared in language 0 only; the other languages
      // are checked for fit. The canvas has to be repainted before it is compared.
      if (language == 0) {
        root->Update();
        EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, shot.name));
      }
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(dialog), std::vector<std::string>{});
      popups->ClearAll(nullptr);
      Cycle();
    }
  }
}

}  // namespace
}  // namespace SysInfoTests

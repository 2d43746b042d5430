// Every text of the set-up screens and their help bar fits its view in
// English, French and Spanish.
#include <gtest/gtest.h>

#include "tests/support/text_fit.h"
#include "tests/units/InitialSetup/setup_fixture.h"
#include "units/InitialSetup/ScanDialogs.h"

namespace {

using SetupTest::SetupFixture;

class SetupTextFit : public SetupFixture {
 protected:
  // Every misfit of the screen and of the help bar it shows.
  std::vector<std::string> Misfits(InitialSetup::InitialSetupDialog* dialog) {
    EwLockObject(dialog);
    Cycle();
    EwUnlockObject(dialog);
    std::vector<std::string> found = TestSupport::TextsThatDoNotFit(dialog);
    if (InitialSetup::HelpBar* bar = HelpBar())
      for (std::string& line : TestSupport::TextsThatDoNotFit(bar)) found.push_back(std::move(line));
    return found;
  }
};

TEST_F(SetupTextFit, EveryScreenFitsItsTextsInEachLanguage) {
  // Menu languages: 0 English, 1 Spanish, 2 French.
  for (int32_t language : {0, 1, 2}) {
    SCOPED_TRACE("menu language " + std::to_string(language));
    device->PersistentData->PutInteger(EwNewStringAnsi("Language"), language);
    device->OnSetMenuLanguage(language);
    for (XClass type : {&InitialSetup::LanguageDialog::EwClass, &InitialSetup::DaylightSavingDialog::EwClass,
                        &InitialSetup::TunerSelectDialog::EwClass, &InitialSetup::WyrAntennaCableDialog::EwClass,
                        &InitialSetup::BothMediumSelectDialog::EwClass, &InitialSetup::AutoTuningConfirmDialog::EwClass,
                        &InitialSetup::AutoTuningDialog::EwClass, &InitialSetup::AutoTuningCompleteDialog::EwClass,
                        &InitialSetup::AutoTuningErrorDialog::EwClass}) {
      SCOPED_TRACE(type->Name);
      auto* dialog = Ew::Cast<InitialSetup::InitialSetupDialog>(EwNewObjectIndirect(type, 0));
      Show(dialog);
      EXPECT_EQ(Misfits(dialog), std::vector<std::string>{});
    }
    // The time-zone list shows six of its nine rows: once from the top, once
    // scrolled to the end.
    auto* zones = Show<InitialSetup::TimeZoneDialog>();
    EXPECT_EQ(Misfits(zones), std::vector<std::string>{});
    zones->List.OnSetCurrentItemIndex(zones->List.DataSource->Num);
    Cycle();
    ASSERT_EQ(zones->List.DataSource->Cursor, 8);
    // The last zone on the last control: the window shows the last six.
    ASSERT_EQ(zones->List.GetIndexOf(Forms::AsCtrl(zones->List.Focus)), 5);
    EXPECT_EQ(Misfits(zones), std::vector<std::string>{});
  }
}

}  // namespace

// The step screens under the set-up group's own wiring: keys walk the chain
// forwards and back, one screen open at a time, and going on from the tuner
// choice goes on to the medium, the scan and its result, which completes the
// set-up with every choice in place.
#include <iterator>
#include <string>
#include <vector>

#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_time.h"
#include "tests/support/scan_reports.h"
#include "units/InitialSetup/ScanDialogs.h"
#include "tests/units/InitialSetup/setup_fixture.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/PersistentData/PersistentData.h"

namespace SetupTest {
namespace {

class ChainTest : public SetupFixture {
 protected:
  // The host may hold other views as well. The cast gives null for those, so they add nothing to
  // the count.
  int OpenDialogs() const {
    int count = 0;
    for (Core::View* view = host->FirstView; view; view = view->NextView)
      count += Ew::Cast<InitialSetup::InitialSetupDialog>(view) != nullptr;
    return count;
  }
};

TEST_F(ChainTest, KeysWalkTheStepsAndTheTunerChoiceCompletesTheSetUp) {
  // Both values are the opposite of what the test expects at the end, zone 1 and daylight 0, so
  // the final check can't pass unless the walk changed them.
  ASSERT_EQ(0, XPM_SetTimeZone(0, 1));
  // Stored before Initialize, so the host starts from a known step and not from what an earlier
  // run left behind.
  MainApp::Store()->PutInteger(EwNewStringAnsi("SetupStep"), 0);
  host->OnSetOnCompleteSetup(Ew::MakeSlot<&Recorder::Complete>(recorder));
  auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
  parameter->Parent = root;
  host->Initialize(parameter);
  Cycle();

  using namespace InitialSetup;
  // Each entry gives a key and the screen that must be open after it. Up and Down stay on the same
  // screen and change its choice. On the language screen the title shows this at once: Down turns
  // it Spanish, Up turns it back to English.
  struct Step {
    uint16_t key;
    XClass shown;
    const char* title;
  };
  const Step steps[] = {
      {Core::Down, &LanguageDialog::EwClass, "Configuración rápida"},
      {Core::Ok, &TimeZoneDialog::EwClass, "Zona horaria"},
      {Core::Return, &LanguageDialog::EwClass, "Configuración rápida"},
      {Core::Up, &LanguageDialog::EwClass, "Quick Setup"},
      {Core::Ok, &TimeZoneDialog::EwClass, "Time Zone"},
      {Core::Down, &TimeZoneDialog::EwClass, "Time Zone"},
      {Core::Ok, &DaylightSavingDialog::EwClass, "Daylight Saving Time"},
      {Core::Return, &TimeZoneDialog::EwClass, "Time Zone"},
      {Core::Ok, &DaylightSavingDialog::EwClass, "Daylight Saving Time"},
      {Core::Up, &DaylightSavingDialog::EwClass, "Daylight Saving Time"},
      {Core::Ok, &TunerSelectDialog::EwClass, "Tuner Source Select"},
      {Core::Exit, &TunerSelectDialog::EwClass, "Tuner Source Select"},
      {Core::Return, &DaylightSavingDialog::EwClass, "Daylight Saving Time"},
      {Core::Ok, &TunerSelectDialog::EwClass, "Tuner Source Select"},
      {Core::Down, &TunerSelectDialog::EwClass, "Tuner Source Select"},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    Press(steps[i].key);
    auto* shown = Ew::Cast<InitialSetupDialog>(host->Focus);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(EwClassOf(shown), steps[i].shown);
    EXPECT_EQ(A(shown->Title), steps[i].title);
    // The screen left behind must be gone after every key, going back as well as forwards.
    EXPECT_EQ(OpenDialogs(), 1);
    // The host's step does not move during this part, whichever of the screens is open, and no
    // completion is signalled.
    EXPECT_EQ(host->SetupStep, 1);
    EXPECT_TRUE(Signals().empty());
  }

  // Tuner 2, then antenna; the confirmation stores that the set-up is done.
  const Step scan[] = {
      {Core::Ok, &WyrAntennaCableDialog::EwClass, "Tuner Medium Select"},
      {Core::Ok, &AutoTuningConfirmDialog::EwClass, "Auto Tuning"},
  };
  for (const Step& step : scan) {
    Press(step.key);
    auto* shown = Ew::Cast<InitialSetupDialog>(host->Focus);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(EwClassOf(shown), step.shown);
    EXPECT_EQ(A(shown->Title), step.title);
  }
  // The stored step and the host's own step are separate values, and they differ here. The stored
  // one is final before the scan has even started.
  EXPECT_EQ(MainApp::Store()->GetInteger(EwNewStringAnsi("SetupStep")), 9);
  EXPECT_EQ(host->SetupStep, 5);

  // Created before the key press that opens the scan screen, so it is in place when the scan
  // starts.
  TestSupport::ScanReports reports;
  Press(Core::Ok);
  auto* scanning = Ew::Cast<AutoTuningDialog>(host->Focus);
  ASSERT_NE(scanning, nullptr);
  Cycle();
  EXPECT_EQ(XPMSIM_ScanState(), 1) << "the scan runs once \"Waiting...\" was drawn";
  reports.Deliver(root, 10000);
  Cycle();
  auto* result = Ew::Cast<AutoTuningCompleteDialog>(host->Focus);
  ASSERT_NE(result, nullptr) << "channels were found";
  EXPECT_EQ(A(result->Result.Title.String), "Antenna Channels Found: 16");
  // Showing the result does not complete the set-up yet; that takes the OK below.
  EXPECT_TRUE(Signals().empty());

  // OK on the list watches television.
  Press(Core::Ok);
  // Exactly one signal, carrying the host itself as its sender.
  ASSERT_EQ(Signals().size(), 1u);
  EXPECT_EQ(Signals()[0], std::make_pair(std::string("complete"), static_cast<XObject*>(host)));
  EXPECT_EQ(MainApp::Store()->GetInteger(EwNewStringAnsi("SetupStep")), 9);
  // The language went to the second entry and back during the walk, so the first one must be
  // stored.
  EXPECT_EQ(MainApp::Store()->GetInteger(EwNewStringAnsi("Language")), 0);
  // Set to -1, a value that the zone and daylight checks below would reject if a call left them
  // unwritten.
  int zone = -1, daylight = -1, source = -1, second = -1;
  ASSERT_EQ(0, XPM_GetTimeZone(&zone, &daylight));
  EXPECT_EQ(zone, 1);
  EXPECT_EQ(daylight, 0);
  ASSERT_EQ(0, XPM_GetCurrentSource(XPM_WINDOW(0), &source));
  ASSERT_EQ(0, XPM_GetSourceID(1, &second));
  // Down on the tuner screen moved the choice to the second entry, so window 0 must now show the
  // source with index 1.
  EXPECT_EQ(source, second);
}

}  // namespace
}  // namespace SetupTest

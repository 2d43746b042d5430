// The four step screens driven with keys: the choices they write to the
// device interface, the language switch and the time-zone list.
#include <string>
#include <vector>

#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_time.h"
#include "tests/support/call_log.h"
#include "tests/units/InitialSetup/setup_fixture.h"

using Core::MakeRect;

namespace SetupTest {
namespace {

class StepsTest : public SetupFixture {
 protected:
  void PressAll(const std::vector<uint16_t>& keys) {
    for (uint16_t key : keys) Press(key);
  }
  // Exactly one "next" signal, sent by the dialog.
  void ExpectWentOn(XObject* dialog) {
    // A failed ASSERT leaves only this helper and the calling test runs on. It also guards the
    // reads of the first entry below.
    ASSERT_EQ(Signals().size(), 1u);
    EXPECT_EQ(Signals()[0].first, "next");
    EXPECT_EQ(Signals()[0].second, dialog);
  }
  int StoredLanguage() { return device->PersistentData->GetInteger(EwNewStringAnsi("Language")); }
  static int Zone() {
    int zone = -1, daylight = -1;
    EXPECT_EQ(0, XPM_GetTimeZone(&zone, &daylight));
    return zone;
  }
  static int Daylight() {
    int zone = -1, daylight = -1;
    EXPECT_EQ(0, XPM_GetTimeZone(&zone, &daylight));
    return daylight;
  }
  static int SourceAt(int position) {
    int source = -1;
    EXPECT_EQ(0, XPM_GetSourceID(position, &source));
    return source;
  }
  static int Shown() {
    int source = -1;
    EXPECT_EQ(0, XPM_GetCurrentSource(XPM_WINDOW(0), &source));
    return source;
  }
  // Counts the calls logged since the last XPMSIM_ClearCalls(). The opening bracket in the text
  // keeps out functions whose names merely start the same way.
  static int SetSourceCalls() { return static_cast<int>(TestSupport::LoggedCalls("XPM_SetSource(").size()); }
};

TEST_F(StepsTest, LanguageScreenStartsOnTheStoredLanguage) {
  struct Case {
    int32_t stored;
    int focused;
    int32_t resourceLanguage;  // 0 English, 1 French, 2 Spanish
    const char* title;
  };
  // The stored number is the button's position and differs from the resource language: stored 1 is
  // Spanish, resource 2, and stored 2 is French, resource 1. The unknown value 7 falls back to the
  // first button and English.
  const Case cases[] = {
      {0, 0, 0, "Quick Setup"},
      {1, 1, 2, "Configuración rápida"},
      {2, 2, 1, "Configuration rapide"},
      {7, 0, 0, "Quick Setup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    device->PersistentData->PutInteger(EwNewStringAnsi("Language"), c.stored);
    auto* dialog = Show<InitialSetup::LanguageDialog>();
    EXPECT_EQ(dialog->Focus.get(), dialog->Buttons[c.focused].get());
    EXPECT_EQ(EwGetLanguage(), c.resourceLanguage);
    EXPECT_EQ(A(dialog->Title), c.title);
    // Focusing the stored language on opening must not count as choosing it, or the screen would
    // be skipped.
    EXPECT_TRUE(Signals().empty());
    dialog->Close();
  }
}

TEST_F(StepsTest, MovingOverALanguageSwitchesTheInterfaceAtOnce) {
  auto* dialog = Show<InitialSetup::LanguageDialog>();
  ASSERT_EQ(dialog->Focus.get(), dialog->Buttons[0].get());
  InitialSetup::HelpBar* bar = HelpBar();
  ASSERT_NE(bar, nullptr);

  Press(Core::Down);
  // The focus alone switches the language, without OK. The second button stores 1 but selects
  // resource language 2.
  EXPECT_EQ(EwGetLanguage(), 2);
  EXPECT_EQ(StoredLanguage(), 1);
  EXPECT_EQ(A(dialog->Title), "Configuración rápida");
  EXPECT_EQ(A(dialog->Buttons[0]->Text), "Inglés");
  EXPECT_EQ(A(dialog->Buttons[1]->Text), "Español");
  // The same bar follows the new language.
  EXPECT_EQ(HelpBar(), bar);
  EXPECT_EQ(ShownHelp(), (Help{0x40200, "Entrar,Regresar"}));

  Press(Core::Down);
  EXPECT_EQ(EwGetLanguage(), 1);
  EXPECT_EQ(StoredLanguage(), 2);
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the word.
  EXPECT_EQ(A(dialog->Info).rfind("Utilisez", 0), 0u);
  // There is nothing below French.
  Press(Core::Down);
  EXPECT_EQ(dialog->Focus.get(), dialog->Buttons[2].get());

  // Up returns from French to Spanish, so OK must leave 1 stored and not the 2 written just
  // before.
  Press(Core::Up);
  Press(Core::Ok);
  EXPECT_EQ(StoredLanguage(), 1);
  ExpectWentOn(dialog);
}

TEST_F(StepsTest, TimeZoneListStartsOnTheCurrentZoneAndDoesNotWrap) {
  ASSERT_EQ(0, XPM_SetTimeZone(7, 0));
  auto* dialog = Show<InitialSetup::TimeZoneDialog>();
  ListForm::OptionList& list = dialog->List;
  // The row the control shows, for the six controls of the list.
  auto shown = [&list] {
    std::vector<std::string> rows;
    for (int32_t k = 0; k < 6; ++k) rows.push_back(A(Ew::Cast<ListForm::ListItem>(list.GetCtrlAt(k))->Text));
    return rows;
  };
  auto focused = [&list] { return list.GetIndexOf(Forms::AsCtrl(list.Focus)); };
  // Six rows show, the window full and the current zone focused.
  EXPECT_EQ(list.DataSource->Cursor, 7);
  EXPECT_EQ(focused(), 4);
  EXPECT_EQ(shown().front(), "Mountain (US, CAN)");
  EXPECT_EQ(shown().back(), "Samoa (US)");
  EXPECT_EQ(list.GetCtrlAt(4)->Bounds, MakeRect(20, 116, 240, 143));

  Press(Core::Down);
  Press(Core::Down);
  // The first Down goes from 7 to 8 and the second stays there, as the list does not wrap.
  EXPECT_EQ(list.DataSource->Cursor, 8);
  EXPECT_EQ(focused(), 5);
  // Eight steps lead from row 8 to row 0. The ninth must stay there and not jump to the end.
  for (int i = 0; i < 9; ++i) Press(Core::Up);
  EXPECT_EQ(list.DataSource->Cursor, 0);
  EXPECT_EQ(focused(), 0);
  EXPECT_EQ(shown().front(), "Alaska (US)");
  EXPECT_TRUE(Signals().empty());
  // Moving the cursor writes nothing, so the set still has zone 7 after all these keys.
  EXPECT_EQ(Zone(), 7);
}

TEST_F(StepsTest, ChoosingATimeZoneWritesItAndGoesOn) {
  struct Case {
    int startZone;
    std::vector<uint16_t> keys;
    int written;
  };
  // The cases cover both ends as well as plain moves: zone 8 is taken as it stands, Up on zone 0
  // stays at 0, and three steps up from 5 give 2.
  const Case cases[] = {
      {0, {Core::Down, Core::Down, Core::Ok}, 2},
      {8, {Core::Ok}, 8},
      {0, {Core::Up, Core::Ok}, 0},
      {5, {Core::Up, Core::Up, Core::Up, Core::Ok}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startZone);
    // Daylight saving is switched on beforehand, so the check below shows that writing a zone
    // keeps the flag.
    ASSERT_EQ(0, XPM_SetTimeZone(c.startZone, 1));
    Signals().clear();
    auto* dialog = Show<InitialSetup::TimeZoneDialog>();
    PressAll(c.keys);
    EXPECT_EQ(Zone(), c.written);
    EXPECT_EQ(Daylight(), 1);
    ExpectWentOn(dialog);
    dialog->Close();
  }
}

TEST_F(StepsTest, TimeZoneBackGoesBackWithoutWriting) {
  ASSERT_EQ(0, XPM_SetTimeZone(3, 0));
  auto* dialog = Show<InitialSetup::TimeZoneDialog>();
  Press(Core::Down);
  Press(Core::Return);
  // Down had moved the cursor to row 4, but going back drops that choice and leaves zone 3.
  EXPECT_EQ(Zone(), 3);
  ASSERT_EQ(Signals().size(), 1u);
  EXPECT_EQ(Signals()[0], std::make_pair(std::string("prev"), static_cast<XObject*>(dialog)));
}

TEST_F(StepsTest, DaylightSavingIsOnOnlyAfterYes) {
  struct Case {
    const char* name;
    int before;
    std::vector<uint16_t> keys;
    int after;
  };
  // In each case the flag starts at the opposite of what is expected, so the check can pass only
  // if the screen wrote it.
  const Case cases[] = {
      {"OK on the first button, No", 1, {Core::Ok}, 0},
      {"Yes", 0, {Core::Up, Core::Ok}, 1},
      {"Yes then back to No", 1, {Core::Up, Core::Down, Core::Ok}, 0},
      {"nothing above Yes", 0, {Core::Up, Core::Up, Core::Ok}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, XPM_SetTimeZone(4, c.before));
    Signals().clear();
    auto* dialog = Show<InitialSetup::DaylightSavingDialog>();
    // The screen opens on No even when daylight saving is on, so a plain OK in the first case
    // switches it off.
    EXPECT_EQ(dialog->Focus.get(), dialog->NoButton.get());
    PressAll(c.keys);
    EXPECT_EQ(Daylight(), c.after);
    // The zone and the flag are written by the same call, so the screen has to pass the current
    // zone along unchanged.
    EXPECT_EQ(Zone(), 4);
    ExpectWentOn(dialog);
    dialog->Close();
  }
}

TEST_F(StepsTest, ASingleTunerIsShownBeforeGoingOn) {
  struct Case {
    const char* name;
    int shownPosition;
    std::vector<uint16_t> keys;
    int expectedPosition;
    int setSourceCalls;
  };
  // Position 2 belongs to neither tuner, so a switch to 0 or 1 can be seen and "Both" can be seen
  // to leave it alone. When the chosen tuner is already shown, no call to set the source may be
  // made.
  const Case cases[] = {
      {"Tuner1", 2, {Core::Ok}, 0, 1},
      {"Tuner2", 2, {Core::Down, Core::Ok}, 1, 1},
      {"Both keeps the source", 2, {Core::Down, Core::Down, Core::Ok}, 2, 0},
      {"Tuner1 already shown", 0, {Core::Ok}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), SourceAt(c.shownPosition)));
    Signals().clear();
    auto* dialog = Show<InitialSetup::TunerSelectDialog>();
    EXPECT_EQ(A(dialog->Tuner1Button->Text), "Tuner1");
    // The log is cleared after the case's own XPM_SetSource above. That call would otherwise be
    // counted, and the cases expecting 0 would see 1.
    XPMSIM_ClearCalls();
    PressAll(c.keys);
    EXPECT_EQ(Shown(), SourceAt(c.expectedPosition));
    EXPECT_EQ(SetSourceCalls(), c.setSourceCalls);
    ExpectWentOn(dialog);
    dialog->Close();
  }
}

// Centred by the set-up group, above its help bar.
TEST_F(StepsTest, LanguageScreenLooksAsDesigned) {
  Show<InitialSetup::LanguageDialog>();
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "setup_language"));
}

// The zone list opened on the set's current zone, near the end of the list.
TEST_F(StepsTest, TimeZoneScreenLooksAsDesigned) {
  // With zone 7 current, the picture shows the window pushed to the end of the list and the focus
  // on its fifth row.
  ASSERT_EQ(0, XPM_SetTimeZone(7, 0));
  Show<InitialSetup::TimeZoneDialog>();
  Cycle();
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "setup_time_zone"));
}

}  // namespace
}  // namespace SetupTest

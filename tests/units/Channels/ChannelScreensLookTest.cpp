// Every channel screen as the viewer sees it: its reference picture, and its
// texts fitting their views in English, French and Spanish.
#include "platform/xpm_guide.h"
#include "platform/xpm_product.h"
#include "platform/xpm_rating.h"
#include "tests/support/screen_checks.h"
#include "tests/units/Channels/channels_fixture.h"
#include "units/Channels/ChannelSettings.h"
#include "units/Channels/EPGSetup.h"

namespace ChannelsTest {
namespace {

class ChannelScreensLook : public ChannelsFixture {
 protected:
  // Each screen, opened as the viewer gets to it.
  std::vector<TestSupport::ScreenCase> Screens() {
    using namespace Channels;
    // Each entry pairs a name with a function that opens the screen and returns it. Nothing is
    // opened while the list is built; a function runs when it is called, so it has to set up by
    // itself whatever its screen needs.
    return {
        {"channels_scan_confirm",
         [this]() -> Core::Group* { return Open<AutoTuningConfirmDialog>(Constants::MSG_FROM_MENUSYSTEM); }},
        {"channels_scan_waiting", [this]() -> Core::Group* { return Open<AutoTuningDialog>(); }},
        {"channels_scan_progress",
         [this]() -> Core::Group* {
           auto* scan = Open<AutoTuningDialog>();
           // The cycle starts the scan, without which nothing would be delivered. 2800 stops it at
           // 80%, well before it would give way to the result list.
           Cycle();
           Deliver(2800);
           return scan;
         }},
        {"channels_scan_result",
         [this]() -> Core::Group* {
           // The scan dialog's pointer is not used: by the end of the scan the result list has
           // taken its place, and that is the screen to look at.
           Open<AutoTuningDialog>();
           Cycle();
           Deliver(10000);
           return Shown<AutoTuningCompleteDialog>(WinIDs::WIN_ID_AutoTuningCompleteDialog);
         }},
        {"channels_scan_error", [this]() -> Core::Group* { return Open<AutoTuningErrorDialog>(); }},
        {"channels_guide_scan_confirm",
         [this]() -> Core::Group* { return Open<FullEPGScanConfirmDialog>(Constants::MSG_FROM_MENUSYSTEM); }},
        {"channels_guide_scan_progress",
         [this]() -> Core::Group* {
           auto* scan = Open<FullEPGScanDialog>();
           Cycle();
           Deliver(600);
           return scan;
         }},
        {"channels_guide_scan_error", [this]() -> Core::Group* { return Open<FullEPGScanErrorDialog>(); }},
        {"channels_manual_tuning",
         [this]() -> Core::Group* {
           auto* manual = Open<ManualTuningDialog>(Constants::MSG_FROM_MENUSYSTEM);
           // Enters 27, a physical channel that carries a station in the line-up, and confirms.
           // The wait afterwards gives the search time to report.
           for (uint16_t key : {Core::Key2, Core::Key7, Core::Ok, Core::Ok}) Press(key);
           Deliver(1000);
           return manual;
         }},
        {"channels_tuner_choice", [this]() -> Core::Group* { return Open<TunerSelectDialog>(); }},
        {"channels_options", [this]() -> Core::Group* { return Open<ChannelOptionDialog>(Constants::MSG_FROM_MENUSYSTEM); }},
        {"channels_locks",
         [this]() -> Core::Group* {
           // Locked before the dialog opens, so that the list is built with a locked row beside
           // unlocked ones and the picture shows both.
           XPM_SetChannelLock(2, 2, 1);
           return Open<ChannelLockDialog>(Constants::MSG_FROM_MENUSYSTEM);
         }},
        {"channels_logo_setting",
         [this]() -> Core::Group* {
           // One logo from the first page of the logo grid and the last of the 58, on two rows;
           // the other rows show none.
           XPM_SetChannelLogoIndex(2, 1, 5);
           XPM_SetChannelLogoIndex(4, 1, 58);
           return Open<ChannelLogoSettingDialog>(Constants::MSG_FROM_MENUSYSTEM);
         }},
        {"channels_logo_panel",
         [this]() -> Core::Group* {
           Open<ChannelLogoSettingDialog>(Constants::MSG_FROM_MENUSYSTEM);
           // The panel is reached through the setting dialog, since it is opened for the channel
           // focused there. The panel is what is returned.
           Press(Core::Ok);
           return Shown<ChannelLogoPanel>(WinIDs::WIN_ID_ChannelLogoPanel);
         }},
        {"channels_logo_panel_page2",
         [this]() -> Core::Group* {
           Open<ChannelLogoSettingDialog>(Constants::MSG_FROM_MENUSYSTEM);
           Press(Core::Ok);
           // Up on the first cell, where the grid opens, turns to the second page.
           Press(Core::Up);
           return Shown<ChannelLogoPanel>(WinIDs::WIN_ID_ChannelLogoPanel);
         }},
        {"channels_epg_login", [this]() -> Core::Group* { return Open<EPGLoginAccountDialog>(Constants::MSG_FROM_MENUSYSTEM); }},
        {"channels_epg_login_error",
         [this]() -> Core::Group* {
           auto* login = Open<EPGLoginAccountDialog>(Constants::MSG_FROM_MENUSYSTEM);
           login->Name = EwNewStringAnsi("viewer");
           // The name is put in directly, without the keyboard, so the button's text has to be set
           // along with it to show the same.
           login->NameButton.OnSetText(login->Name);
           login->DoNext(login);
           // Waits 100 past the time the account check takes, so the answer is on the screen and
           // not the waiting state.
           Deliver(XPM_TMS_CHECK_MS + 100);
           return login;
         }},
        {"channels_epg_country", [this]() -> Core::Group* { return Open<EPGCountrySelectDialog>(); }},
        {"channels_epg_result",
         [this]() -> Core::Group* {
           // No login runs here, so the code that the result shows is given to the device by hand.
           device->LineupCode = EwNewStringAnsi("10001");
           return Open<EPGSetupResultDialog>();
         }},
    };
  }
  // Undoes what an opener left behind: first the pop-ups, then the line-up, which is loaded anew
  // because some openers scan or change channels.
  void Close() {
    popups->ClearAll(nullptr);
    Cycle();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
  }
  // A screen settles in one cycle; the help bar beside it must fit its texts too.
  TestSupport::ScreenTour Tour() {
    // The three functions are, in order, how a screen settles, how it is closed, and which forms
    // beside it are checked with it. The last gives an empty list when no help bar shows.
    return {[] { Cycle(); }, [this](Core::Group*) { Close(); },
            [this] {
              std::vector<Core::Group*> beside;
              if (auto* bar = Shown<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar)) beside.push_back(bar);
              return beside;
            }};
  }
};

TEST_F(ChannelScreensLook, EveryTextFitsInEachLanguage) {
  // Screens() and Tour() are built anew for each test, so the two tests share no screen state
  // through them.
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(ChannelScreensLook, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

}  // namespace
}  // namespace ChannelsTest

// Every text of the pop-ups built so far fits its view in English, French
// and Spanish: every message-bar type, the recording warning and the help
// bar.
#include <vector>

#include "popup_fixture.h"
#include "runtime/ewresource.h"
#include "tests/support/text_fit.h"
#include "units/Constants/Messages.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace PopupTests {
namespace {

using NonMenuSystem::ConfirmMultiOptionDialog;
using NonMenuSystem::DirectMessageBar;
using NonMenuSystem::HelpBar;

class PopupTextFit : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    events = Ew::New<SkinBin::EventAgent>();
    device->EventAgent = events;
  }
  void TearDown() override {
    EwSetLanguage(0);
    device->RemainGameTime = 0;
    device->EventAgent = nullptr;
    EwUnlockObject(device);
    PopupTest::TearDown();
  }
  SkinBin::Wrapper* device = nullptr;
  SkinBin::EventAgent* events = nullptr;
};

TEST_F(PopupTextFit, EveryPopUpFitsItsTextsInEachLanguage) {
  // Resource languages: 0 English, 1 French, 2 Spanish.
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    device->RemainGameTime = 10;
    for (int32_t type = 2; type <= 51; ++type) {
      if (type == 30) continue;
      SCOPED_TRACE("message " + std::to_string(type));
      Send(Constants::MSG_SHOW_MESSAGE, type);
      auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(bar), std::vector<std::string>{});
    }

    // The signal warning, for each reason that has a text of its own.
    for (int32_t reason : {1, 2, 3, 4, 5, 18, 23, 48}) {
      SCOPED_TRACE("signal warning " + std::to_string(reason));
      auto* acquired = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
      acquired->Reason = reason;
      events->InsertEvent(acquired);
      Send(Constants::MSG_SHOW_MESSAGE, NonMenuSystem::DirectMsgTypeChannelSourceWarning);
      auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(bar), std::vector<std::string>{});
    }

    Send(Constants::MSG_RECORD_SLEEP_WARNING);
    auto* warning = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(warning), std::vector<std::string>{});
    Key(Core::Right);
    Key(Core::Ok);

    // The help bar with the most captions the screens built so far show.
    popups->UpdateHelp(0x40A00, S("Watch TV,Page,Back"));
    Cycle();
    auto* help = Open<HelpBar>(WinIDs::WIN_ID_HelpBar);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(help), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace PopupTests

// What the viewer sees of the network set-up screens: a reference picture of
// each, and every text of each fits in English, French and Spanish.
#include "network_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/Network/NetworkDialogs.h"

namespace NetworkScreens {
namespace {

// The helpers that open a screen return null when its first page does not come up, and press no
// further keys in that case.
class NetworkScreensTest : public NetworkScreenTest {
 protected:
  // A page that scans, asking before it is cancelled.
  Core::Group* OpenCancelQuestion() {
    auto* page = OpenPopup<Network::NetworkWidgetClass>();
    if (!page) return nullptr;
    page->OnSetCaption(Network::Load(Network::TextEasySetupPBC));
    // The question needs both settings: a busy page without the prompt cancels at once on Return,
    // and an idle one has no work to ask about.
    page->OnSetPromptCancel(true);
    page->OnSetShowWaiting(Network::WaitingBusy);
    Press(Core::Return);
    return Ew::Cast<Network::CancelDialog>(popups->Focus.get());
  }
  Core::Group* OpenEditor() {
    // Takes the same Ok, Down, Ok path as OpenRefusal, so a change in the order of the rows
    // affects both.
    if (!OpenSetup()) return nullptr;
    Press(Core::Ok);
    Press(Core::Down);
    Press(Core::Ok);
    Press(Core::Right);
    return Editor();
  }
  Core::Group* OpenRefusal() {
    Network::NetworkSetupDialog* page = OpenSetup();
    if (!page) return nullptr;
    Press(Core::Ok);
    Press(Core::Down);
    Press(Core::Ok);
    TypeAddress({"0", "0", "0", "0"});
    Press(Core::Ok);
    return page;
  }
  Core::Group* OpenEditingRow() {
    auto* page = OpenPage<Network::IPAddressSetupMenu>();
    if (!page) return nullptr;
    // These keys count on the page's first focus and on the order of its rows. If either changes,
    // the picture would show another row or no editing at all.
    Press(Core::Left);
    Press(Core::Down);
    Press(Core::Right);
    Press(Core::Right);
    Press(Core::Down);
    return page;
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"network_setup", [this] { return OpenSetup(); }},
        {"network_setup_octets", [this] { return OpenEditor(); }},
        {"network_setup_refused", [this] { return OpenRefusal(); }},
        {"network_cancel_question", [this] { return OpenCancelQuestion(); }},
        {"network_confirm", [this] { return OpenPopup<Network::NetworkConfirmDialog>(); }},
        {"network_status", [this] { return OpenPopup<Network::NetworkStatusDialog>(); }},
        {"advanced_network_page", [this] { return OpenPage<Network::AdvancedNetworkSetupMenu>(); }},
        {"ip_address_page", [this] { return OpenPage<Network::IPAddressSetupMenu>(); }},
        {"ip_address_page_editing", [this] { return OpenEditingRow(); }},
        {"dns_page", [this] { return OpenPage<Network::DNSSetupMenu>(); }},
        {"mac_address_page", [this] { return OpenPage<Network::MACAddressMenu>(); }},
    };
  }
  // The reset goes along with the exit, so that what one screen changed in the simulated network
  // need not show on the next.
  TestSupport::ScreenTour Tour() { return ExitTour([] { XPMSIM_ResetNetwork(); }); }
};

TEST_F(NetworkScreensTest, EachScreenAsTheViewerSeesIt) {
  // Has to come before the checks, because the functions in Screens open pages and press keys on
  // the running fixture.
  Start();
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(NetworkScreensTest, EveryTextFitsInEachLanguage) {
  Start();
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace NetworkScreens

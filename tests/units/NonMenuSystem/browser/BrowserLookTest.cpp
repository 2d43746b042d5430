// How the channel browser looks on two strips, and that its texts fit on
// every list in English, French and Spanish.
#include "browser_fixture.h"
#include "tests/support/text_fit.h"

namespace BrowserTests {
namespace {

class BrowserLook : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    device->OnSetEnableUlmar(1);
    device->SetSourceLabel(kHdmi, S("Blu-ray"));
  }
  std::vector<std::string> Misfits() {
    std::vector<std::string> found = TestSupport::TextsThatDoNotFit(Browser());
    std::vector<std::string> help = TestSupport::TextsThatDoNotFit(Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar));
    found.insert(found.end(), help.begin(), help.end());
    return found;
  }
};

TEST_F(BrowserLook, ChannelStripOnTheTunerAndInputStripOnAnHdmiInputInSpanish) {
  device->SetChannel(4, 1, true, true);
  store->PutInteger(S("CB_CurrentList"), 1);
  ASSERT_NE(OpenBrowser(Core::Favorites), nullptr);
  Key(Core::Right);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "browser_channels"));

  // In Spanish the long caption moves the list's name right.
  Browser()->Close();
  EwSetLanguage(2);
  Watch(kHdmi);
  store->PutInteger(S("CB_CurrentList"), 2);
  ASSERT_NE(OpenBrowser(Core::Favorites), nullptr);
  Key(Core::Right);
  Key(Core::Right);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "browser_inputs"));
}

// An empty favourites ring: the strip says "No Channel" in the menu
// language.
TEST_F(BrowserLook, EmptyFavoritesStripSaysSoInEachLanguage) {
  device->SetChannel(4, 1, true, true);
  store->PutInteger(S("CB_CurrentList"), 6);
  const char* texts[] = {"No Channel", "Aucun Canal", "Sin Canal Disponible"};
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    ASSERT_NE(OpenBrowser(Core::Favorites), nullptr);
    ListForm::CBListClass* strip = Browser()->CurrentList;
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->EmptyText.Visible);
    EXPECT_EQ(PopupTests::Utf8(strip->EmptyText.String), texts[language]);
    EXPECT_EQ(Misfits(), std::vector<std::string>{});
    if (language == 0) {
      root->Update();
      EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "browser_favorites_empty"));
    }
    Browser()->Close();
    Cycle();
  }
}

TEST_F(BrowserLook, TextsFitOnEveryListInEachLanguage) {
  store->PutInteger(S("CBListMask"), 127);
  // Resource languages: 0 English, 1 French, 2 Spanish.
  for (XLangId language : {0, 1, 2}) {
    EwSetLanguage(language);
    for (int32_t source : {0, kHdmi}) {
      Watch(source);
      for (int32_t list = 0; list < NonMenuSystem::ChBrowserDialog::ListTypeCount; ++list) {
        SCOPED_TRACE("language " + std::to_string(language) + ", source " + std::to_string(source) + ", list " +
                     std::to_string(list));
        store->PutInteger(S("CB_CurrentList"), list);
        ASSERT_NE(OpenBrowser(Core::Favorites), nullptr);
        EXPECT_EQ(Misfits(), std::vector<std::string>{});
        Key(Core::Right);
        EXPECT_EQ(Misfits(), std::vector<std::string>{});
        Browser()->Close();
      }
    }
  }
}

// A device without a name of its own shows its kind and number in the menu
// language: every such label fits the device list.
TEST_F(BrowserLook, EveryDefaultDeviceLabelFitsInEachLanguage) {
  store->PutInteger(S("CBListMask"), 127);
  XPMSIM_ClearCecDevices();
  for (int address = 1; address <= 14; ++address)
    ASSERT_EQ(XPMSIM_SetCecDevice(address, 15 + address % 3, "", 1), 0);
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    Watch(kHdmi);
    store->PutInteger(S("CB_CurrentList"), 4);
    ASSERT_NE(OpenBrowser(Core::Favorites), nullptr);
    for (int step = 0; step < 15; ++step) {
      EXPECT_EQ(Misfits(), std::vector<std::string>{}) << step;
      Key(Core::Right);
    }
    Browser()->Close();
  }
}

}  // namespace
}  // namespace BrowserTests

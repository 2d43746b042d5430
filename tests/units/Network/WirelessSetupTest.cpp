// The wireless set-up over the simulated radio: the access-point list, the
// details of a network with its key rules and security methods, the assisted
// and manual joins with their outcome pages, and what the viewer sees of
// each page in English, French and Spanish.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "radio_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/Events/NetworkEvents.h"
#include "units/ListForm/AccessPointList.h"
#include "units/NetworkMenus/AccessPointDetails.h"
#include "units/NetworkMenus/AccessPointInformation.h"
#include "units/NetworkMenus/AccessPointScan.h"
#include "units/NetworkMenus/WirelessInformation.h"
#include "units/NetworkMenus/WirelessSetup.h"
#include "units/NonMenuSystem/KeyPad.h"

namespace WirelessTests {
namespace {

using NetworkScreens::A;
using NetworkScreens::S;

// Fixture shared by the tests in this document. A test drives the pages through key presses, moves
// time on with Run, and reads the outcome from the front page, the network table or the log of
// middleware calls. The order is list, scan, details, key, join: Choose needs a finished scan, and
// EnterKeyAndJoin needs the details page that Choose returns.
class WirelessSetupTest : public NetworkScreens::RadioScreenTest {
 protected:
  void TearDown() override {
    for (const std::string& file : files) std::remove(file.c_str());
    RadioScreenTest::TearDown();
  }
  // A description file of access points, as the services file writes them.
  void LoadAccessPoints(const std::vector<std::string>& lines) {
    // The number of files written so far keeps the names apart within a test: the first load
    // writes aps-0.txt and the second aps-1.txt.
    std::string path = std::string(::testing::TempDir()) + "aps-" + std::to_string(files.size()) + ".txt";
    std::ofstream out(path);
    for (const std::string& line : lines) out << "ap " << line << "\n";
    // Closing flushes the stream, so the simulator reads the whole file and not a partly written
    // one.
    out.close();
    // Recorded before the load is checked, so that TearDown removes the file even when the load
    // fails.
    files.push_back(path);
    char error[160] = "";
    // A fatal assertion returns only from this helper. The calling test runs on, so its own checks
    // must notice a missing set of networks.
    ASSERT_EQ(XPMSIM_LoadAccessPoints(path.c_str(), error, sizeof error), 0) << error;
  }
  // As from a menu row: the pop-ups hold the application's focus.
  template <class Form>
  Form* Open() {
    app->OnSetFocus(popups);
    return OpenPopup<Form>();
  }
  Network::AssistedSetup_ApList* OpenList() { return Open<Network::AssistedSetup_ApList>(); }
  // The list after its scan, with the named networks found.
  Network::AssistedSetup_ApList* ScannedList() {
    Network::AssistedSetup_ApList* page = OpenList();
    // Three simulated seconds are enough for the radio to complete the scan; straight after
    // OpenList the page is still waiting.
    Run(3000);
    return page;
  }
  // Down to the row of that network, then OK: the details page.
  template <class Details = Network::AssistedSetup_ApInfo>
  Details* Choose(const std::string& name) {
    // The row in the table doubles as the number of Down presses, so this holds only for a list
    // that still has its focus on the first row and shows the table's order. HomeNet at row 0
    // needs no press, CafeGuest at row 2 needs two.
    for (int32_t row = 0; row < table->AccessPointCount; ++row) {
      if (A(table->AccessPoints[row]->NetworkName) == name) {
        for (int32_t down = 0; down < row; ++down) Press(Core::Down);
        Press(Core::Ok);
        Settle();
        // Null if the page in front is not a Details page, so callers check the result before
        // using it.
        return FrontPage<Details>();
      }
    }
    // The name is not among the results; no key has been pressed and the list is still in front.
    return nullptr;
  }
  NonMenuSystem::KeyPad* Keyboard() { return FrontPage<NonMenuSystem::KeyPad>(); }
  // OK on the focused row opens the keyboard; the text is confirmed with blue.
  void TypeOnKeyboard(const std::string& text) {
    Press(Core::Ok);
    Settle();
    NonMenuSystem::KeyPad* pad = Keyboard();
    ASSERT_NE(pad, nullptr) << FrontClass();
    // The text is put in directly instead of key by key, so a test can enter any length, such as a
    // 33-character name. ATypedKeyReachesNoTraceLogOrCallLog presses the real keys.
    pad->OnSetLabelString(S(text));
    // Blue hands the text to the page that opened the keyboard. A rejected text brings up an error
    // page here, so the details page need not be in front afterwards.
    Press(Core::Blue);
    Settle();
  }
  // The key typed and Done: the page joins.
  void EnterKeyAndJoin(Network::AssistedSetup_ApInfo* page, const std::string& key) {
    // The focus is set at two levels: first on the key row inside the details form, so that OK
    // opens the keyboard, then on the page's Done button, so that OK starts the join.
    page->Details.OnSetFocus(&page->Details.KeyRow);
    TypeOnKeyboard(key);
    page->OnSetFocus(&page->DoneButton);
    // No Settle follows, so the caller can look at the waiting state first and then run the clock
    // from the moment of the join.
    Press(Core::Ok);
  }
  // Reads the list's data source and not the rows on screen, so entries scrolled out of view count
  // too. A list without a source gives no names.
  std::vector<std::string> ListedNames(Network::AssistedSetup_ApList* page) {
    std::vector<std::string> names;
    ListForm::ListDataSource* source = page->List.DataSource;
    for (int32_t row = 0; source && row < source->Num; ++row) {
      auto* courier = Ew::Cast<ListForm::ApCourier>(ListForm::AccessPointList::GetApItemData(source, row));
      // An item of another class becomes "?", which keeps the count right and fails a comparison
      // of names.
      names.push_back(courier ? A(courier->NetworkName) : "?");
    }
    return names;
  }

  std::vector<std::string> files;
};

// Builds one line for LoadAccessPoints, with "-" in place of a missing name. Index 12 named gives
// "Net12 02:00:00:00:01:12 2 60 3 0 1 key-of-12", as 1 + 12 % 11 is 2; index 7 without a name
// starts "- 02:00:00:00:01:07 8". The index fills two digits of the address, so it must stay below
// 100 to keep the address well formed.
std::string NamedPoint(int index, bool named) {
  char line[96];
  std::snprintf(line, sizeof line, "%s 02:00:00:00:01:%02d %d 60 3 0 1 key-of-%02d", named ? "" : "-", index,
                1 + index % 11, index);
  std::string text = line;
  if (named) text = "Net" + std::to_string(index) + text;
  return text;
}

// The method numbers are those the next test spells out: 0 open, 1 WEP, 2 and 3 WPA-PSK with AES
// and TKIP, 4 and 5 WPA2-PSK with AES and TKIP, 6 an unsupported pair.
TEST_F(WirelessSetupTest, KeysAreCheckedByTheSecurityMethod) {
  struct Case {
    int8_t method;
    std::string key;
    bool accepted;
  };
  const std::string hex64(64, 'a'), upperHex64(64, 'F');
  // The cases sit on the edges of the rules. WEP takes 5 or 13 characters of any kind, or 10 or 26
  // hex digits, so "012345678g" fails on its last character and "abcdef" on its length. WPA and
  // WPA2 take 8 to 63 characters, or exactly 64 hex digits in either case, so 7 and 65 fail and so
  // does a 64th character "g". Methods 0 and 6 put no rule on the key.
  const Case cases[] = {
      {1, "abcde", true},
      {1, "thirteen-char", true},
      {1, "0123456789", true},
      {1, "01234567AB", true},
      {1, "012345678g", false},
      {1, "abcdef", false},
      {1, std::string(26, 'c'), true},
      {1, std::string(25, 'c') + "x", false},
      {2, "1234567", false},
      {3, "12345678", true},
      {4, std::string(63, 'z'), true},
      {5, hex64, true},
      {4, upperHex64, true},
      {4, std::string(63, 'a') + "g", false},
      {4, std::string(65, 'a'), false},
      {0, "", true},
      {6, "x", true},
  };
  auto* form = Ew::New<Network::ApInfo>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.method) + " \"" + c.key + "\"");
    // One form serves all the cases, so the method must be set before each check; otherwise the
    // rule of the previous case would apply.
    form->OnSetSecurityMethod(c.method);
    EXPECT_EQ(form->CheckKey(S(c.key)), c.accepted);
  }
  EXPECT_FALSE(Network::ApInfo::IsKeyHex(S("")));
}

// The simulated radio's networks, each shown by the method it reports.
TEST_F(WirelessSetupTest, EachSecurityMethodShowsItsAuthenticationAndEncryption) {
  // The digit that ends each name is the method expected for it and also its place in the results.
  // The security field gives 0 open, 1 WEP, 2 WPA and 3 WPA2; AES is the cipher unless the line
  // says tkip.
  LoadAccessPoints({"Open0 02:00:00:00:02:00 1 90 0 0 1 -", "Wep1 02:00:00:00:02:01 2 90 1 0 1 abcde",
                    "WpaAes2 02:00:00:00:02:02 3 90 2 0 1 12345678",
                    "WpaTkip3 02:00:00:00:02:03 4 90 2 0 1 12345678 cipher=tkip",
                    "Wpa2Aes4 02:00:00:00:02:04 5 90 3 0 1 12345678",
                    "Wpa2Tkip5 02:00:00:00:02:05 6 90 3 0 1 12345678 cipher=tkip"});
  // The scan has to complete before its results can be loaded into the table, hence the run
  // between the two calls. The load returns the number of records.
  table->WLAN_ScanAccessPoint(S(""));
  Run(3000);
  ASSERT_EQ(table->WLAN_LoadAccessPoints(), 6);
  struct Row {
    const char* authentication;
    const char* encryption;
  };
  // Indexed by the method number, so the order of the rows matters.
  const Row expected[] = {{"Open/Shared", "None"}, {"Open/Shared", "WEP"}, {"WPA-PSK", "AES"},
                          {"WPA-PSK", "TKIP"},     {"WPA2-PSK", "AES"},    {"WPA2-PSK", "TKIP"},
                          {"Unsupported", "Unsupported"}};
  auto* form = Ew::New<Network::ApInfo>();
  for (int8_t method = 0; method < 7; ++method) {
    SCOPED_TRACE(method);
    // The six networks cover methods 0 to 5. The seventh record is made by hand, since none of the
    // loaded networks has an unsupported pair.
    Structures::WLAN_Info* record = method < 6 ? table->AccessPoints[method].get() : Ew::New<Structures::WLAN_Info>();
    if (method == 6) record->SecurityMethod = 6;
    EXPECT_EQ(record->SecurityMethod, method) << "as the radio reports it";
    // The same form is initialised for every record, so a value left from the one before would
    // show. The key row, for instance, has to become enabled again between method 0 and method 1.
    form->Initialize(Primitives::NewRoutingParameter(root, record));
    EXPECT_EQ(A(form->AuthenticationRow.ValueString), expected[method].authentication);
    EXPECT_EQ(A(form->EncryptionRow.ValueString), expected[method].encryption);
    EXPECT_EQ(form->OnGetSecurityMethod(), method);
    EXPECT_EQ(form->KeyRow.Enabled, method != 0) << "an open network takes no key";
  }
  // A pair outside the table is method 6; a new authentication brings its
  // encryption.
  form->OnSetSecurityMethod(2);
  // Encryption 1 is WEP. Method 2 had set WPA-PSK with AES, and changing only the encryption
  // leaves a pair that no supported method has.
  form->OnSetEncryption(1);
  EXPECT_EQ(form->OnGetSecurityMethod(), 6) << "WPA-PSK with WEP";
  form->OnSetAuthentication(0);
  EXPECT_EQ(A(form->EncryptionRow.ValueString), "WEP");
  // Authentication 2 is WPA2-PSK. It replaces the WEP left from the step before with AES, which
  // makes the pair method 4.
  form->OnSetAuthentication(2);
  EXPECT_EQ(A(form->EncryptionRow.ValueString), "AES");
  EXPECT_EQ(form->OnGetSecurityMethod(), 4);
}

// Only the first twenty results are fetched; those without a name are
// dropped from them.
TEST_F(WirelessSetupTest, TwentyFiveNetworksListTheNamedOnesOfTheFirstTwenty) {
  struct Case {
    const char* what;
    std::vector<int> nameless;
    size_t rows;
  };
  // Entries 22 to 24 lie beyond the first twenty, so all 20 fetched rows have names. Entries 0, 7
  // and 19 lie within them, which leaves 20 - 3 = 17: the named entries from 20 on do not move up
  // to fill the gaps.
  const Case cases[] = {{"the nameless last", {22, 23, 24}, 20}, {"the nameless among the first", {0, 7, 19}, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines;
    for (int i = 0; i < 25; ++i)
      lines.push_back(NamedPoint(i, std::find(c.nameless.begin(), c.nameless.end(), i) == c.nameless.end()));
    // Loading a file replaces the networks in range, so the second case does not see those of the
    // first.
    LoadAccessPoints(lines);
    Network::AssistedSetup_ApList* page = ScannedList();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> names = ListedNames(page);
    EXPECT_EQ(names.size(), c.rows);
    EXPECT_TRUE(page->List.Enabled);
    EXPECT_EQ(page->NoApBox.get(), nullptr);
    // A match at position 0 means that the name starts with "Net"; a "?" from ListedNames would
    // fail here as well.
    for (const std::string& name : names) EXPECT_EQ(name.rfind("Net", 0), 0u) << name;
    // The page is closed so that the next case opens a new one, with a scan of its own.
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(WirelessSetupTest, NothingFoundOrNoAnswerShowsNoAPsFoundAndRedScansAgain) {
  LoadAccessPoints({});
  Network::AssistedSetup_ApList* page = ScannedList();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->NoApBox.get(), nullptr) << "an empty scan";
  EXPECT_EQ(A(page->NoApBox->Message.String), "No APs found.");
  EXPECT_EQ(page->ShowWaiting, Network::WaitingIdle);

  // Red scans again; this time the radio never answers: the first scan of a
  // page waits 120 s, a later one 60 s.
  XPMSIM_SetRadioAnswers(0);
  // Drops the page's first scan from the log, so the counts below cover only what the red key
  // causes.
  XPMSIM_ClearCalls();
  Press(Core::Red);
  EXPECT_EQ(page->NoApBox.get(), nullptr);
  EXPECT_EQ(page->ShowWaiting, Network::WaitingBusy);
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_Scan"), std::vector<std::string>{"XPM_WLAN_Scan((all))"});
  Press(Core::Red);
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_Scan").size(), 1u) << "red while scanning does nothing";
  // The checks stand on both sides of the 60 s limit: no box after 59.0 s, a box after 60.1 s.
  Run(59000);
  EXPECT_EQ(page->NoApBox.get(), nullptr);
  Run(1100);
  ASSERT_NE(page->NoApBox.get(), nullptr) << "no answer within the scan time";
  EXPECT_EQ(Front(), page) << "the page stays open";

  // A late completion fills the list; one box stays at most.
  XPMSIM_ClearAccessPoints();
  // The box from the time-out is already up when this completion arrives with no network in range.
  // A page that added a box for each empty result would now hold two.
  Inject(kScanComplete, 0);
  Cycle();
  int boxes = 0;
  // Walks the page's child views; the cast gives null for a view of another class, so only the
  // boxes are counted.
  for (Core::View* view = page->FirstView; view; view = view->NextView) boxes += Ew::Cast<Network::NoApFound>(view) ? 1 : 0;
  EXPECT_EQ(boxes, 1);

  // The first scan of a new page has its own 120 s.
  Press(Core::Exit);
  // The radio is still silent, so this page too ends by time-out. The checks at 119.0 s and 120.1
  // s show that the shorter limit of the page before does not carry over.
  OpenList();
  page = FrontPage<Network::AssistedSetup_ApList>();
  ASSERT_NE(page, nullptr);
  Run(119000);
  EXPECT_EQ(page->NoApBox.get(), nullptr);
  Run(1100);
  EXPECT_NE(page->NoApBox.get(), nullptr);
}

TEST_F(WirelessSetupTest, BackFromTheDetailsShowsTheSameResultsWithoutANewScan) {
  Network::AssistedSetup_ApList* page = ScannedList();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(Choose("CafeGuest"), nullptr);
  // The selection is the index in the table, counted from 0: CafeGuest is the third network.
  EXPECT_EQ(table->SelectedAccessPoint, 2);
  XPMSIM_ClearCalls();
  Press(Core::Return);
  Settle();
  // Fetched again, because the list in front after Return need not be the object that was opened
  // first.
  page = FrontPage<Network::AssistedSetup_ApList>();
  ASSERT_NE(page, nullptr) << FrontClass();
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_Scan"), std::vector<std::string>{});
  EXPECT_EQ(page->ShowWaiting, Network::WaitingIdle);
  EXPECT_EQ(ListedNames(page), (std::vector<std::string>{"HomeNet", "Neighbour5G", "CafeGuest"}));
  // The flag that keeps the results is down again once they are shown, so it covers a single
  // return.
  EXPECT_FALSE(table->KeepScanResults);
  // Back while the next scan runs stops it and leaves.
  Press(Core::Red);
  // No time has run since the red key, so the scan is still under way when the page is left.
  Press(Core::Return);
  Settle();
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_StopScan"), std::vector<std::string>{"XPM_WLAN_StopScan()"});
}

// Each case starts from the same simulated network and differs in the key or in whether the
// network is still there at the join. The outcome page is compared by class name, because several
// error pages derive from AssistedSetupSecureError and a cast would accept those as well.
TEST_F(WirelessSetupTest, AnAssistedJoinEndsOnThePageItsOutcomeNames) {
  struct Case {
    const char* what;
    const char* key;
    bool outOfRange;
    const char* page;
  };
  const Case cases[] = {
      {"the right key", "tulip-garden-42", false, "Network::AssistedSetup_ApConnected"},
      {"a wrong key (status 3)", "tulip-garden-00", false, "Network::AssistedSetupSecureError"},
      {"the network gone (status 0)", "tulip-garden-42", true, "Network::AssistedSetupNoApFound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XPMSIM_ResetNetwork();
    device->OnSetNetworkType(1);
    ASSERT_NE(ScannedList(), nullptr);
    Network::AssistedSetup_ApInfo* details = Choose("HomeNet");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(A(details->Details.NameRow.ValueString), "HomeNet");
    EXPECT_EQ(A(details->Details.EncryptionRow.ValueString), "AES");
    if (c.outOfRange) {
      // Removed only after the details page is open: the network must be in the scan results to be
      // chosen, and be gone when the join looks for it.
      ASSERT_EQ(XPMSIM_RemoveAccessPoint("HomeNet"), 0);
    }
    XPMSIM_ClearCalls();
    EnterKeyAndJoin(details, c.key);
    // Checked before any time runs; the answer comes within the 2.1 s below.
    EXPECT_EQ(details->ShowWaiting, Network::WaitingBusy);
    EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork"), std::vector<std::string>{"XPM_WLAN_JoinNetwork(HomeNet)"});
    Run(2100);
    EXPECT_EQ(FrontClass(), c.page);
    // Null for the two failing cases, so these checks apply only to the successful join.
    if (auto* done = FrontPage<Network::AssistedSetup_ApConnected>()) {
      EXPECT_EQ(A(done->Details.NameRow.ValueString), "HomeNet");
      // Six asterisks stand for a key of 15 characters, so the row does not give away the length
      // either.
      EXPECT_EQ(A(done->Details.KeyRow.ValueString), "******");
      EXPECT_EQ(A(done->Details.AuthenticationRow.ValueString), "WPA2-PSK");
      EXPECT_EQ(A(done->Caption), "Assisted Setup");
    }
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(WirelessSetupTest, AtThirtySixSecondsTheJoinIsQuitAndALateAnswerChangesNothing) {
  ASSERT_NE(ScannedList(), nullptr);
  Network::AssistedSetup_ApInfo* details = Choose("HomeNet");
  ASSERT_NE(details, nullptr);
  // Switched off only now, as the scan above needed an answer. The join that follows can end only
  // by its time-out or by an injected event.
  XPMSIM_SetRadioAnswers(0);
  XPMSIM_ClearCalls();
  EnterKeyAndJoin(details, "tulip-garden-42");
  ASSERT_EQ(details->ShowWaiting, Network::WaitingBusy);
  // The wait began at the OK on Done, so 35.9 s is just short of the limit and the further 200 ms
  // passes it at 36.1 s.
  Run(35900);
  EXPECT_EQ(Front(), details) << "still waiting";
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_QuitNetwork").size(), 1u) << "only the one before the join";
  Run(200);
  EXPECT_EQ(FrontClass(), "Network::AssistedSetupNoApFound");
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_QuitNetwork").size(), 2u) << "the join is quit";
  // The object is kept, not just its class, so that replacing the page by another of the same kind
  // would also be noticed.
  XObject* shown = Front();
  Inject(kConnectComplete, 2);
  Settle();
  EXPECT_EQ(Front(), shown);

  // Back to a fresh details page: an answer that nobody asked for moves it
  // nowhere either; Back during a wait quits that join too.
  Press(Core::Ok);
  Settle();
  details = FrontPage<Network::AssistedSetup_ApInfo>();
  ASSERT_NE(details, nullptr) << FrontClass();
  Inject(kConnectComplete, 0);
  Settle();
  EXPECT_EQ(Front(), details);
  XPMSIM_ClearCalls();
  EnterKeyAndJoin(details, "tulip-garden-42");
  Press(Core::Return);
  Settle();
  EXPECT_EQ(FrontClass(), "Network::AssistedSetup_ApList");
  // One quit comes before the join, as in the first wait, and the second is the one Back causes.
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_QuitNetwork").size(), 2u);
}

TEST_F(WirelessSetupTest, RejectedNamesAndKeysOpenTheirPagesAndLeadBackToAFreshPage) {
  struct Case {
    const char* what;
    bool manual;
    int8_t method;  // -1: keep the page's
    bool nameRow;
    std::string text;
    const char* page;
    const char* info;
  };
  // Each text just misses its rule: 33 characters where 32 are allowed, 6 for WEP, which is none
  // of 5, 10, 13 or 26, and 7 for WPA, where 8 is the least. The last case keeps the method
  // HomeNet reported.
  const Case cases[] = {
      {"a 33-character name", true, -1, true, std::string(33, 'n'), "Network::AssistedSetupInvalidName",
       "Please enter 32 characters or fewer."},
      {"a 6-character WEP key", true, 1, false, "abcdef", "Network::AssistedSetupInvalidWEPKey",
       "The Security Key entered is invalid."},
      {"a 7-character WPA key", false, -1, false, "1234567", "Network::AssistedSetupInvalidWPAKey",
       "The Security Key entered is invalid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network::AssistedSetup_ApInfo* page = nullptr;
    if (c.manual) {
      // The manual page derives from the assisted one, so a single pointer serves both branches.
      page = Open<Network::ManualSetup_ApInfo>();
    } else {
      ASSERT_NE(ScannedList(), nullptr);
      page = Choose("HomeNet");
    }
    ASSERT_NE(page, nullptr);
    if (c.manual) {
      EXPECT_EQ(page->Details.Focus.get(), &page->Details.NameRow) << "the name first";
    }
    if (c.method >= 0) page->Details.OnSetSecurityMethod(c.method);
    // The cast gives both arms of the conditional one pointer type.
    page->Details.OnSetFocus(c.nameRow ? static_cast<Core::View*>(&page->Details.NameRow) : &page->Details.KeyRow);
    TypeOnKeyboard(c.text);
    // The error page comes as soon as the keyboard is confirmed; Done is not pressed in this test.
    // A failure here must stop the test, as the page is dereferenced below.
    ASSERT_EQ(FrontClass(), c.page);
    auto* result = FrontPage<Network::AssistedSetupSecureError>();
    // Only the beginning is compared, so the message may go on after this sentence.
    EXPECT_EQ(A(result->Info).rfind(c.info, 0), 0u) << A(result->Info);
    Press(Core::Ok);
    Settle();
    auto* fresh = FrontPage<Network::AssistedSetup_ApInfo>();
    ASSERT_NE(fresh, nullptr) << FrontClass();
    // The way back leads to the same kind of page as before; the cast is null for a plain assisted
    // page.
    EXPECT_EQ(c.manual, Ew::Cast<Network::ManualSetup_ApInfo>(fresh) != nullptr);
    EXPECT_EQ(A(fresh->Details.KeyRow.ValueString), "");
    // The assisted page takes its name from the chosen network again, while the manual page starts
    // empty. The rejected text survives on neither.
    EXPECT_EQ(A(fresh->Details.NameRow.ValueString), c.manual ? "" : "HomeNet");
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(WirelessSetupTest, AManualJoinAsksBeforeAnOpenNetworkAndRefusesAnUnsupportedPair) {
  Network::AssistedSetup_ApInfo* page = Open<Network::ManualSetup_ApInfo>();
  ASSERT_NE(page, nullptr);
  // The manual page starts with its focus on the name row, so the keyboard opens without setting
  // it first.
  TypeOnKeyboard("CafeGuest");
  EXPECT_EQ(A(page->Details.NameRow.ValueString), "CafeGuest");
  ASSERT_NE(table->ManualAccessPoint.get(), nullptr);

  // WPA-PSK with WEP: the security error, and nothing joined.
  page->Details.OnSetSecurityMethod(2);
  // Has to follow the method, which sets authentication and encryption together and would
  // overwrite this value.
  page->Details.OnSetEncryption(1);
  XPMSIM_ClearCalls();
  page->OnSetFocus(&page->DoneButton);
  Press(Core::Ok);
  EXPECT_EQ(FrontClass(), "Network::AssistedSetupSecureError");
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork"), std::vector<std::string>{});
  Press(Core::Return);
  Settle();

  // Open: the question starts on "No"; OK returns with nothing joined, then
  // "Yes" joins.
  page = FrontPage<Network::ManualSetup_ApInfo>();
  ASSERT_NE(page, nullptr) << FrontClass();
  // Typed once more, because the page behind the error is a fresh one with an empty name.
  TypeOnKeyboard("CafeGuest");
  page->Details.OnSetSecurityMethod(0);
  EXPECT_FALSE(page->Details.KeyRow.Enabled);
  page->OnSetFocus(&page->DoneButton);
  Press(Core::Ok);
  auto* question = FrontPage<Network::CheckNoEncryption>();
  ASSERT_NE(question, nullptr) << FrontClass();
  EXPECT_EQ(A(question->Caption), "Manual Setup");
  EXPECT_FALSE(page->Visible);
  Press(Core::Ok);
  Settle();
  // Unlike an error page, the question returns to the very page that asked, so the name and method
  // typed there still stand and Done can be pressed again at once.
  EXPECT_EQ(Front(), page);
  EXPECT_TRUE(page->Visible);
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork"), std::vector<std::string>{});
  page->OnSetFocus(&page->DoneButton);
  Press(Core::Ok);
  // Moves from "No", where the question starts each time, to "Yes".
  Press(Core::Left);
  Press(Core::Ok);
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork"), std::vector<std::string>{"XPM_WLAN_JoinNetwork(CafeGuest)"});
  // The join works on the table's manual record, so that record has to hold what was entered on
  // the page.
  EXPECT_EQ(A(table->ManualAccessPoint->NetworkName), "CafeGuest");
  EXPECT_EQ(table->ManualAccessPoint->SecurityMethod, 0);
  Run(2100);
  EXPECT_EQ(FrontClass(), "Network::ManualSetup_ApConnected");
  // OK on the completion page goes back to the wireless set-up menu.
  Press(Core::Ok);
  Settle();
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu), nullptr);
}

// The keyboard's text reaches the page that opened it, not every form the
// message agent knows.
TEST_F(WirelessSetupTest, TheTypedTextReachesOnlyTheFormThatOpenedTheKeyboard) {
  // A second form of the same class that is never opened: it would take the text as well if the
  // agent passed it to every registered form.
  auto* other = Ew::New<Network::ManualSetup_ApInfo>();
  other->Initialize(Primitives::NewRoutingParameter(root));
  agent->Register(other);
  // Registered a second time on purpose; the count below shows that the agent keeps one entry.
  agent->Register(other);
  Network::AssistedSetup_ApInfo* page = Open<Network::ManualSetup_ApInfo>();
  ASSERT_NE(page, nullptr);
  TypeOnKeyboard("Attic");
  EXPECT_EQ(A(page->Details.NameRow.ValueString), "Attic");
  EXPECT_EQ(A(other->Details.NameRow.ValueString), "") << "registered, but not the opener";
  int registered = 0;
  // The agent numbers its nodes from 1, so the last one is at Length().
  for (int32_t i = 1; i <= agent->Length(); ++i) registered += agent->GetNode(i)->data == other ? 1 : 0;
  EXPECT_EQ(registered, 1) << "a form is registered once";
  // Takes the form out by hand, as it was never a page that closing could remove from the agent.
  agent->UnRegister(other);
}

TEST_F(WirelessSetupTest, ATypedKeyReachesNoTraceLogOrCallLog) {
  // Eight times the letter that the keyboard's first key gives, so OK alone can type it; eight is
  // also the shortest length WPA2 accepts.
  const std::string key = "AAAAAAAA";
  ASSERT_EQ(XPMSIM_AddAccessPointLine(("Attic 02:00:00:00:00:09 6 70 3 0 1 " + key).c_str(), nullptr, 0), 0);
  // From here to the end of the capture no fatal assertion is used, since an early return would
  // leave the output redirected. The steps are guarded with if, and their results are asserted
  // afterwards.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ScannedList();
  Network::AssistedSetup_ApInfo* details = Choose("Attic");
  std::string typed;
  if (details) {
    Press(Core::Ok);
    Settle();
    if (NonMenuSystem::KeyPad* pad = Keyboard()) {
      // The focus stays on the first key, so each press adds one more letter.
      for (size_t i = 0; i < key.size(); ++i) Press(Core::Ok);
      typed = A(pad->OnGetLabelString());
      Press(Core::Blue);
      details->OnSetFocus(&details->DoneButton);
      Press(Core::Ok);
      Run(2100);
    }
  }
  std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(typed, key) << "typed on the keyboard's first key";
  // Shows that the key really went into a join; without that, its absence from the logs would
  // prove nothing.
  ASSERT_EQ(FrontClass(), "Network::AssistedSetup_ApConnected") << "the key was used";
  std::string logs;
  for (const std::string& line : TestSupport::LoggedCalls()) logs += line + "\n";
  // Shows in the same way that the call log was recording while the join took place.
  ASSERT_NE(logs.find("XPM_WLAN_JoinNetwork(Attic)"), std::string::npos);
  EXPECT_EQ(output.find(key), std::string::npos) << output;
  EXPECT_EQ(logs.find(key), std::string::npos) << logs;
}

// The wireless information page's red key: the networks around with their
// modes, and the chosen one read only; back to the same results.
class WirelessInformationListTest : public WirelessSetupTest {
 protected:
  Network::WirelessInformationMenu* OpenInformation() {
    // The information page is a menu page, so the focus goes to the menus here and not to the
    // pop-ups as in Open.
    app->OnSetFocus(menus);
    return OpenPage<Network::WirelessInformationMenu>();
  }
  // The rows the list shows: name and the mode column.
  static std::vector<std::string> ShownRows(Network::AssistedSetup_ApList* page) {
    // Each text is paired with its vertical position, because the order of the child views need
    // not be their order on screen. Sorting the pairs puts the rows from top to bottom.
    std::vector<std::pair<int32_t, std::string>> rows;
    for (Core::View* view = page->List.FirstView; view; view = view->NextView) {
      auto* row = Ew::Cast<ListForm::ApItem_Protocol>(view);
      // Leaves out hidden rows and those without a name, which show no network.
      if (row && row->Visible && row->NetworkName && EwGetStringLength(row->NetworkName) > 0)
        rows.emplace_back(row->Bounds.Point1.Y, A(row->NetworkName) + " " + A(row->AddressText.String));
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> shown;
    for (const auto& row : rows) shown.push_back(row.second);
    return shown;
  }
  static std::vector<std::string> DetailRows(Network::WInfo_ApInfo& form) {
    std::vector<std::string> rows;
    for (Network::ApInfoItem* row : {&form.StatusRow, &form.SignalRow, &form.SpeedRow, &form.ModeRow, &form.ChannelRow,
                                     &form.NetworkNameRow})
      rows.push_back(A(row->Text) + ": " + A(row->ValueString));
    return rows;
  }
};

TEST_F(WirelessInformationListTest, RedListsTheNetworksWithTheirModesAndOkShowsTheChosenOneReadOnly) {
  ASSERT_NE(OpenInformation(), nullptr);
  // Cleared before the red key, so the single scan found near the end of the test is the one that
  // key started.
  XPMSIM_ClearCalls();
  Press(Core::Red);
  Settle();
  auto* list = FrontPage<Network::WirelessInformation_ApList>();
  ASSERT_NE(list, nullptr) << FrontClass();
  EXPECT_EQ(A(list->Caption), "Wireless Information");
  EXPECT_EQ(list->ShowWaiting, Network::WaitingBusy);
  Run(3000);
  EXPECT_EQ(list->ShowWaiting, Network::WaitingIdle);
  EXPECT_EQ(A(list->List.Headings[1].String), "Mode");
  EXPECT_EQ(ShownRows(list), (std::vector<std::string>{"HomeNet 11b/g/n", "Neighbour5G 11a/n", "CafeGuest 11b/g/n"}));

  auto* details = Choose<Network::WirelessInformation_ApInfo>("Neighbour5G");
  ASSERT_NE(details, nullptr) << FrontClass();
  EXPECT_EQ(DetailRows(details->Details),
            (std::vector<std::string>{"Status: Disconnected", "Signal: MEDIUM", "Speed: 300 Mbps", "Mode: 11a/n",
                                      "Channel: 36", "Network Name: Neighbour5G"}));
  EXPECT_FALSE(details->Details.Enabled) << "no row takes the focus";
  EXPECT_EQ(details->Details.Focus.get(), nullptr);
  // OK changes nothing; the page has no time-out of its own.
  Press(Core::Ok);
  // Two simulated minutes, to show that neither the key nor the passing time closes the page or
  // changes the selection.
  Run(120000);
  EXPECT_EQ(Front(), details);
  EXPECT_EQ(table->SelectedAccessPoint, 1);

  // Back: the same networks at once, without a new scan; Back again: the
  // information page.
  Press(Core::Return);
  Settle();
  list = FrontPage<Network::WirelessInformation_ApList>();
  ASSERT_NE(list, nullptr) << FrontClass();
  EXPECT_EQ(list->ShowWaiting, Network::WaitingIdle);
  EXPECT_EQ(ShownRows(list).size(), 3u);
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_Scan"), std::vector<std::string>{"XPM_WLAN_Scan((all))"});
  EXPECT_FALSE(table->KeepScanResults);
  Press(Core::Return);
  Settle();
  // No network page is left in front, so the check after it looks at the focus of the menus.
  EXPECT_EQ(FrontPage<Network::NetworkWidgetClass>(), nullptr) << FrontClass();
  EXPECT_NE(Ew::Cast<Network::WirelessInformationMenu>(menus->Focus.get()), nullptr)
      << (menus->Focus ? EwClassOf(menus->Focus.get())->Name : "no menu page");
}

// What the details form shows of a record: the joined network, and nothing
// chosen or values out of range.
TEST_F(WirelessInformationListTest, TheDetailsShowARecordOrTheEmptyOne) {
  struct Case {
    const char* what;
    int32_t selected;
    std::vector<std::string> rows;
  };
  // Fills the table that the pages below read through the selection; the records stay there after
  // the list is closed.
  ScannedList();
  ASSERT_EQ(table->AccessPointCount, 3);
  // With three results the valid selections are 0 to 2, so 3 is the first index past the end and
  // -1 the first below. Both have to show the empty record instead of reading outside the array.
  const Case cases[] = {
      {"HomeNet", 0,
       {"Status: Disconnected", "Signal: STRONG", "Speed: 144 Mbps", "Mode: 11b/g/n", "Channel: 6",
        "Network Name: HomeNet"}},
      {"a selection past the results", 3,
       {"Status: Disconnected", "Signal: WEAK", "Speed: 0 Mbps", "Mode: None", "Channel: 0", "Network Name: "}},
      {"a selection below 0", -1,
       {"Status: Disconnected", "Signal: WEAK", "Speed: 0 Mbps", "Mode: None", "Channel: 0", "Network Name: "}},
  };
  Press(Core::Exit);
  Settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table->SelectedAccessPoint = c.selected;
    auto* page = Open<Network::WirelessInformation_ApInfo>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(DetailRows(page->Details), c.rows);
    Press(Core::Exit);
    Settle();
  }
  // A joined network, and values the radio cannot report.
  auto* form = Ew::New<Network::WInfo_ApInfo>();
  auto* record = Ew::New<Structures::WLAN_Info>();
  // These values test the limits of the display: a signal of 9 still shows as STRONG, a rate of 1
  // as 0 Mbps and a protocol of 10 as Unsupported. The record is passed in directly, so the
  // table's selection plays no part.
  record->State = 1;
  record->Signal = 9;
  record->Protocol = 10;
  record->Rate = 1;
  record->Channel = 11;
  record->NetworkName = S("Attic");
  form->Initialize(Primitives::NewRoutingParameter(root, record));
  EXPECT_EQ(DetailRows(*form), (std::vector<std::string>{"Status: Connected", "Signal: STRONG", "Speed: 0 Mbps",
                                                         "Mode: Unsupported", "Channel: 11", "Network Name: Attic"}));
  // Loaded into the form already in use, so the mode has to change from "Unsupported" to "None".
  record->Protocol = 16;
  form->LoadWlanInfo(record);
  EXPECT_EQ(A(form->ModeRow.ValueString), "None");
}

// What the viewer sees of each wireless page, in each language.
class WirelessScreensTest : public WirelessSetupTest {
 protected:
  Core::Group* ListWithResults() { return ScannedList(); }
  Core::Group* ListScanning() { return OpenList(); }
  // Leaves the radio without networks; the reset in the tour's close brings them back for the next
  // screen.
  Core::Group* ListEmpty() {
    LoadAccessPoints({});
    return ScannedList();
  }
  Core::Group* Details() {
    if (!ScannedList()) return nullptr;
    return Choose("HomeNet");
  }
  Core::Group* ManualPage() { return Open<Network::ManualSetup_ApInfo>(); }
  // Reaches the question as a viewer does: method 0 makes the network open, and Done then asks
  // before joining.
  Core::Group* Question() {
    Network::AssistedSetup_ApInfo* page = Open<Network::ManualSetup_ApInfo>();
    if (!page) return nullptr;
    page->Details.OnSetSecurityMethod(0);
    page->OnSetFocus(&page->DoneButton);
    Press(Core::Ok);
    return FrontPage<Network::CheckNoEncryption>();
  }
  template <class Page>
  Core::Group* Result() {
    // The outcome pages open on their own, without a join before them.
    return Open<Page>();
  }
  Core::Group* Connected() {
    if (!ScannedList()) return nullptr;
    Network::AssistedSetup_ApInfo* details = Choose("HomeNet");
    if (!details) return nullptr;
    EnterKeyAndJoin(details, "tulip-garden-42");
    Run(2100);
    return FrontPage<Network::AssistedSetup_ApConnected>();
  }
  Core::Group* InformationList() {
    Core::Group* page = Open<Network::WirelessInformation_ApList>();
    Run(3000);
    return page;
  }
  Core::Group* InformationDetails() {
    if (!InformationList()) return nullptr;
    return Choose<Network::WirelessInformation_ApInfo>("HomeNet");
  }
  Core::Group* Menu() {
    app->OnSetFocus(menus);
    return OpenPage<Network::WirelessSetupMenu>();
  }
  // Each entry pairs a screen's name with a function that opens it only when called. An opener
  // that gives null did not reach its page.
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"wireless_setup_menu", [this] { return Menu(); }},
        {"ap_list_scanning", [this] { return ListScanning(); }},
        {"ap_list", [this] { return ListWithResults(); }},
        {"ap_list_none_found", [this] { return ListEmpty(); }},
        {"ap_details_assisted", [this] { return Details(); }},
        {"ap_details_manual", [this] { return ManualPage(); }},
        {"ap_no_encryption_question", [this] { return Question(); }},
        {"ap_error_security", [this] { return Result<Network::AssistedSetupSecureError>(); }},
        {"ap_error_name", [this] { return Result<Network::AssistedSetupInvalidName>(); }},
        {"ap_error_wep_key", [this] { return Result<Network::AssistedSetupInvalidWEPKey>(); }},
        {"ap_error_wpa_key", [this] { return Result<Network::AssistedSetupInvalidWPAKey>(); }},
        {"ap_error_no_aps", [this] { return Result<Network::AssistedSetupNoApFound>(); }},
        {"ap_connected_assisted", [this] { return Connected(); }},
        {"wireless_information_ap_list", [this] { return InformationList(); }},
        {"wireless_information_ap_details", [this] { return InformationDetails(); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    TestSupport::ScreenTour tour;
    tour.settle = [this] { Settle(); };
    // Undoes whatever a screen left behind. Exit is pressed twice because a screen can have
    // another page under it, as the question does; the menus are then torn down, and the network
    // is reset because some openers change it. The network type is set after the reset, as in the
    // join test.
    tour.close = [this](Core::Group*) {
      Press(Core::Exit);
      Press(Core::Exit);
      if (menus) menus->TearDownMenus();
      Settle();
      XPMSIM_ResetNetwork();
      device->OnSetNetworkType(1);
    };
    return tour;
  }
};

TEST_F(WirelessScreensTest, EachScreenAsTheViewerSeesIt) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(WirelessScreensTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace WirelessTests

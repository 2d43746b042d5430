/*
 * Checks a wrapper's time-zone, language, country, on-timer, guide and saved-option calls against
 * a simulated platform. A test builds a wrapper through the fixture, drives its setters and
 * getters, and then looks at the answer, the saved integers, the recorded platform calls or the
 * register-table requests. The recordings and simulated settings are shared state outside the
 * wrapper, so the fixture resets them before a test starts. Wrappers made with true are used
 * together with their saved integers, and one made with false shows how the on-timer behaves
 * without them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/control.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_status.h"
#include "platform/xpm_time.h"

namespace {

using namespace SkinBinTests;

class TimeLanguageGuideTest : public SkinBinTest {
 protected:
  // The base set-up runs first, then the simulated settings go back to their start. Clearing both
  // logs comes last, so counts and searches in a test body begin from empty logs.
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_ResetStatus();
    XPMSIM_ResetGuide();
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
    TVCTL_ClearRequests();
  }
  // Recording stops and the guide is reset before the base class takes down the rest, the reverse
  // of the order in SetUp.
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    XPMSIM_ResetGuide();
    SkinBinTest::TearDown();
  }
  // Counts the requests that equal the command plus the key as a whole line, so COUNTRY_2 is not
  // mistaken for a longer key. The log grows through a test; a caller that wants the effect of one
  // step takes the difference of two counts.
  static int PutsOf(const char* key) {
    std::string expected = std::string("TVSM_RegisterTablePutString ") + key;
    int count = 0;
    char line[256];
    for (int i = 0; TVCTL_GetRequest(i, line, sizeof line); ++i) count += expected == line;
    return count;
  }
  // Joins the recorded calls with line breaks into one string, so that a single find can prove a
  // text present or absent in the whole recording.
  static std::string AllCalls() {
    std::string all;
    char line[1024];
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) all += std::string(line) + "\n";
    return all;
  }
};

TEST_F(TimeLanguageGuideTest, TimeZoneAbbreviations) {
  auto* wrapper = NewWrapper(false);
  struct Case {
    int zone, daylight;
    const char* text;  // null: none
  };
  // The name depends on both numbers: zone 5 gives EDT with daylight 1 and EST with 0. Zones 9 and
  // -1 lie outside the named range and must give null, not an empty string.
  const Case cases[] = {{5, 1, "EDT"}, {5, 0, "EST"}, {0, 0, "AKST"}, {1, 1, "HADT"},
                        {8, 2, "SST"}, {9, 0, nullptr}, {-1, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << "/" << c.daylight);
    wrapper->TimeZone = c.zone;
    wrapper->DaylightSavingTime = c.daylight;
    XString text = wrapper->GetTimeZoneAbbrev();
    if (c.text) EXPECT_EQ(c.text, A(text));
    else EXPECT_EQ(nullptr, text);
  }
}

TEST_F(TimeLanguageGuideTest, LanguageNamesOfThreeLetterCodes) {
  auto* wrapper = NewWrapper(false);
  struct Case {
    const char* code;
    const char* shown;  // LanguageFromXPM; null: none
    const char* full;   // GetFullLangName; null: none
  };
  // Codes match in either letter case. LanguageFromXPM names English, Spanish and French here and
  // hands other letter codes back as they came, so "ger" stays "ger" while GetFullLangName gives
  // "German". Digits and an empty code give null from both.
  const Case cases[] = {{"ENG", "English", "English"}, {"spa", "Spanish", "Spanish"}, {"Fre", "French", "French"},
                        {"ger", "ger", "German"},     {"DUT", "DUT", "Dutch"},        {"ita", "ita", "Italian"},
                        {"xyz", "xyz", nullptr},      {"123", nullptr, nullptr},      {"", nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    XString shown = wrapper->LanguageFromXPM(S(c.code));
    if (c.shown) EXPECT_EQ(c.shown, A(shown));
    else EXPECT_EQ(nullptr, shown);
    XString full = SkinBin::Wrapper::GetFullLangName(S(c.code));
    if (c.full) EXPECT_EQ(c.full, A(full));
    else EXPECT_EQ(nullptr, full);
  }
  EXPECT_EQ(nullptr, wrapper->LanguageFromXPM(nullptr));
  // SetLanguage has its own numbering: 2 selects French and 1 Spanish, the other way round from
  // the runtime ids that EwSetLanguage takes.
  wrapper->SetLanguage(2);
  EXPECT_EQ("Anglais", A(wrapper->LanguageFromXPM(S("eng"))));
  // Full names follow the menu language too.
  EXPECT_EQ("Anglais", A(SkinBin::Wrapper::GetFullLangName(S("eng"))));
  EXPECT_EQ("Allemand", A(SkinBin::Wrapper::GetFullLangName(S("ger"))));
  wrapper->SetLanguage(1);
  EXPECT_EQ("Frances", A(wrapper->LanguageFromXPM(S("fre"))));
  EXPECT_EQ("Italiano", A(SkinBin::Wrapper::GetFullLangName(S("ita"))));
  // The static GetFullLangName follows this setting too, so it is not tied to one wrapper and is
  // put back to English for later code.
  wrapper->SetLanguage(0);
}

TEST_F(TimeLanguageGuideTest, CountryWritesTheRegisterTableOnlyWhereItDiffers) {
  auto* wrapper = NewWrapper(false);
  struct Case {
    int country;
    const char* two;
    const char* three;
    int read;  // OnGetCountry afterwards
  };
  // Country 7 is unknown: the property keeps 7, but the table gets the US codes and OnGetCountry
  // reads 0. As the case before it already left USA in the table, this one must cause no new write
  // of COUNTRY_3.
  const Case cases[] = {{1, "CA", "CAN", 1}, {2, "MX", "MEX", 2}, {0, "US", "USA", 0}, {7, "US", "USA", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    int before2 = PutsOf("COUNTRY_2"), before3 = PutsOf("COUNTRY_3");
    // Has to be read before SetCountry, which may change the very entry that is compared.
    bool differs = A(wrapper->GetStringFromRegisterTable(S("COUNTRY_3"))) != c.three;
    int32_t result = wrapper->SetCountry(c.country);
    EXPECT_EQ(c.country, wrapper->Country);
    EXPECT_EQ(c.two, A(wrapper->GetStringFromRegisterTable(S("COUNTRY_2"))));
    EXPECT_EQ(c.three, A(wrapper->GetStringFromRegisterTable(S("COUNTRY_3"))));
    EXPECT_EQ(differs ? 1 : 0, PutsOf("COUNTRY_3") - before3);
    EXPECT_LE(PutsOf("COUNTRY_2") - before2, 1);
    EXPECT_EQ(0, result);
    EXPECT_EQ(c.read, wrapper->OnGetCountry());
  }
  // The option records bind the property.
  XRef country = Ew::MakeRef<&SkinBin::Wrapper::OnGetCountry, &SkinBin::Wrapper::OnSetCountry>(wrapper);
  EwOnSetInt32(country, 1);
  EXPECT_EQ(1, EwOnGetInt32(country));
}

TEST_F(TimeLanguageGuideTest, OnTimerReadsAsMinutesFromNow) {
  auto* wrapper = NewWrapper(true);
  auto* store = wrapper->PersistentData.get();
  // Taken once, so that the stored starts and the expected values below share one reference time.
  int64_t now = wrapper->NetworkSecondsOf(wrapper->GetCurrentTime());
  struct Case {
    int64_t ahead;  // seconds from now to the stored start
    int32_t minutes;
    bool stillOn;
  };
  // Seconds are rounded up to minutes: 90 reads as 2, and -30 as 0 with the timer still on. The
  // window ends at 720 minutes; one second more, or a start 120 seconds past, switches the timer
  // off and gives the default of 10.
  const Case cases[] = {{720 * 60, 720, true}, {720 * 60 + 1, 10, false}, {90, 2, true},
                        {60, 1, true},         {-30, 0, true},           {-120, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ahead);
    // Switched on again for each case, because reading an out-of-window start turns the timer off.
    wrapper->OnSetEnableTimer(1);
    store->PutInteger(S("OnTimer_Time"), static_cast<int32_t>(now + c.ahead));
    EXPECT_EQ(c.minutes, wrapper->OnGetOnTimerTime());
    EXPECT_EQ(c.stillOn ? 1 : 0, wrapper->OnGetEnableTimer());
  }
  wrapper->OnSetEnableTimer(0);
  EXPECT_EQ(10, wrapper->OnGetOnTimerTime()) << "an on-timer that is off";

  // The hour and minute are a time of day, 9:30, not the 90 minutes split into 1:30. The store
  // receives the start as now plus 90 * 60 = 5400 seconds.
  wrapper->OnSetOnTimerTime(90);
  EXPECT_EQ(9, wrapper->OnGetTimerHour());
  EXPECT_EQ(30, wrapper->OnGetTimerMin());
  EXPECT_EQ(now + 5400, store->GetInteger(S("OnTimer_Time")));
  wrapper->OnSetOnTimerTime(0);
  EXPECT_EQ(0, wrapper->OnTimerTime);
  EXPECT_EQ(now + 5400, store->GetInteger(S("OnTimer_Time"))) << "0 minutes only stores the property";

  // Without a store there is no start time to read, so the timer gives the default of 10 and ends
  // up off even though it was just enabled.
  auto* storeless = NewWrapper(false);
  storeless->OnSetEnableTimer(1);
  EXPECT_EQ(10, storeless->OnGetOnTimerTime());
  EXPECT_EQ(0, storeless->OnGetEnableTimer());
}

TEST_F(TimeLanguageGuideTest, GuideSelectionAndLineup) {
  auto* wrapper = NewWrapper(false);
  // Starts from 0, so the 2 and the 1 read below can only come from the guide selection.
  ASSERT_EQ(0, XPM_SetAutoTimeUpdate(0));
  wrapper->OnSetEPGSelection(1);
  EXPECT_EQ(std::vector<std::string>{"XPM_Set_EPG_Selection(1)"}, CallsOf("XPM_Set_EPG_Selection"));
  // A guide service sets the clock from the network; the broadcast guide
  // from the channel.
  int on = 0;
  ASSERT_EQ(0, XPM_GetAutoTimeUpdate(&on));
  EXPECT_EQ(2, on);
  wrapper->OnSetEPGSelection(0);
  ASSERT_EQ(0, XPM_GetAutoTimeUpdate(&on));
  EXPECT_EQ(1, on);
  wrapper->OnSetEPGSelection(1);
  // Overwriting the property does not change the answer: the getter asks the platform, which still
  // holds 1. When that call fails, the getter returns 0.
  wrapper->EPGSelection = 0;
  EXPECT_EQ(1, wrapper->OnGetEPGSelection());
  XPMSIM_FailCall("XPM_Get_EPG_Selection", 3);
  EXPECT_EQ(0, wrapper->OnGetEPGSelection());
  XPMSIM_FailCall("XPM_Get_EPG_Selection", 0);

  std::string longLineup(80, 'L');
  wrapper->SetCountryLineup(S("USA"), S(longLineup));
  EXPECT_EQ(std::string(63, 'L'), A(wrapper->GetCountryLineup())) << "cut to 63 characters";
  EXPECT_NE(std::string::npos, AllCalls().find("XPM_Set_TMS_Country_SysType_Lineup(\"USA\", \"LocalBroadcast\""));
  XPMSIM_FailCall("XPM_Get_TMS_Lineup", 2);
  EXPECT_EQ(nullptr, wrapper->GetCountryLineup());
}

TEST_F(TimeLanguageGuideTest, GuideAccountPasswordStaysOutOfEveryLog) {
  auto* wrapper = NewWrapper(false);
  const std::string secret = "Pa55-w0rd-secret";
  std::string user(70, 'u');
  // The service knows the name with 63 letters while the test passes 70, so the first account is
  // accepted only if the wrapper cuts the name before sending it.
  XPMSIM_SetTMSServiceAccount(std::string(63, 'u').c_str(), secret.c_str());
  std::vector<int32_t> answers;
  // A lambda without captures converts to the plain function pointer a C interface takes, so the
  // answers travel through the context pointer. The length is checked before the copy, so a short
  // payload is not read past its end.
  XPMSIM_SetReportSink(
      [](void* context, uint32_t kind, const void* data, uint32_t length) {
        int32_t status = 0;
        if (kind == XPM_KIND_CHECK_TMS_ACCOUNT && data && length >= sizeof status) {
          std::memcpy(&status, data, sizeof status);
          static_cast<std::vector<int32_t>*>(context)->push_back(status);
        }
      },
      &answers);
  // Google Test prints failures to standard output, where they would be captured too. Results are
  // therefore kept in locals and checked once both captures have ended.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Both accounts go to the service, which answers each a while later.
  int32_t first = wrapper->SetUsernamePassword(S(user), S(secret));
  // Lets the service answer the first account before the second is set, which fixes the order of
  // the two answers.
  XPMSIM_Pump(XPM_TMS_CHECK_MS);
  auto* account = wrapper->GetUserAccount();
  int32_t second = wrapper->SetUsernamePassword(S("someone"), S("wrong"));
  XPMSIM_Pump(XPM_TMS_CHECK_MS);
  XPMSIM_FailCall("XPM_Setup_TMS_Account", 6);
  XPMSIM_ClearCalls();
  int32_t refused = wrapper->SetUsernamePassword(S("viewer"), S(secret));
  std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  // The sink holds the address of a local vector, so it must be removed before this function
  // returns.
  XPMSIM_SetReportSink(nullptr, nullptr);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(answers, (std::vector<int32_t>{0, XPM_TMS_WRONG_ACCOUNT})) << "the name is cut to 63 characters";
  EXPECT_EQ(std::string(63, 'u'), A(account->UserName));
  EXPECT_EQ(secret, A(account->Password));
  EXPECT_NE(std::string::npos, out.find("the account is ok"));
  EXPECT_NE(std::string::npos, out.find("autherization is failed"));
  EXPECT_EQ(std::string::npos, out.find(secret));
  EXPECT_EQ(std::string::npos, out.find("wrong"));
  EXPECT_EQ(refused, 6);
  EXPECT_TRUE(CallsOf("XPM_Check_TMS_Account").empty()) << "no check of an account that was not set";
  XPMSIM_FailCall("XPM_Setup_TMS_Account", 0);
  std::string calls = AllCalls();
  EXPECT_EQ(std::string::npos, calls.find(secret));
  // The name is still that of the first account: neither "someone", turned down by the service,
  // nor the refused "viewer" has replaced it.
  EXPECT_EQ(std::string(63, 'u'), A(wrapper->GetUserAccount()->UserName)) << "a refused account changes nothing";
}

TEST_F(TimeLanguageGuideTest, SetUpKeysAndScanOptionsArePersistentInts) {
  auto* wrapper = NewWrapper(true);
  using Get = int32_t (SkinBin::Wrapper::*)();
  using Set = void (SkinBin::Wrapper::*)(int32_t);
  struct Case {
    const char* key;
    Get get;
    Set set;
  };
  const Case cases[] = {
      {"IsEPGZIPCodeSetup", &SkinBin::Wrapper::OnGetIsEPGZIPCodeSetup, &SkinBin::Wrapper::OnSetIsEPGZIPCodeSetup},
      {"IsEPGAccountSetup", &SkinBin::Wrapper::OnGetIsEPGAccountSetup, &SkinBin::Wrapper::OnSetIsEPGAccountSetup},
      {"EPGDataService", &SkinBin::Wrapper::OnGetEPGDataService, &SkinBin::Wrapper::OnSetEPGDataService},
      {"EPGTuningMode", &SkinBin::Wrapper::OnGetEPGTuningMode, &SkinBin::Wrapper::OnSetEPGTuningMode},
      {"EPGMedium", &SkinBin::Wrapper::OnGetEPGMedium, &SkinBin::Wrapper::OnSetEPGMedium},
      {"EPGCountry", &SkinBin::Wrapper::OnGetEPGCountry, &SkinBin::Wrapper::OnSetEPGCountry},
      {"USBSDAutoStart", &SkinBin::Wrapper::OnGetUSBSDAutoStart, &SkinBin::Wrapper::OnSetUSBSDAutoStart},
      {"AddDigital", &SkinBin::Wrapper::OnGetAddDigital, &SkinBin::Wrapper::OnSetAddDigital},
      {"AddAnalog", &SkinBin::Wrapper::OnGetAddAnalog, &SkinBin::Wrapper::OnSetAddAnalog},
      {"AdditiveScan", &SkinBin::Wrapper::OnGetAdditiveScan, &SkinBin::Wrapper::OnSetAdditiveScan},
      {"ChannelTuningMode", &SkinBin::Wrapper::OnGetChannelTuningMode, &SkinBin::Wrapper::OnSetChannelTuningMode},
  };
  // The three steps tie getter and setter to the same key: a removed key reads as 0, the 2 from
  // the setter shows up in the store, and a 1 written straight into the store is what the getter
  // returns next. A getter that answered from a remembered value would still give 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    wrapper->PersistentData->RemoveString(S(c.key));
    EXPECT_EQ(0, (wrapper->*c.get)()) << "absent";
    (wrapper->*c.set)(2);
    EXPECT_EQ(2, wrapper->PersistentData->GetInteger(S(c.key)));
    wrapper->PersistentData->PutInteger(S(c.key), 1);
    EXPECT_EQ(1, (wrapper->*c.get)());
  }
}

}  // namespace

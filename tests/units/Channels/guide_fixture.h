// The pop-up subsystem with the guides entered, over the simulated set's
// default line-up and recording database, with the middleware's call log.
#pragma once

#include "platform/xpm_oem.h"

#include <fstream>
#include <string>
#include <vector>

#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/guide_listing.h"
#include "platform/xpm_time.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_status.h"
#include "platform/xpm_tvstate.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/Channels/GuideDialog.h"
#include "units/Channels/MiniGuide.h"
#include "units/ListForm/GuideLists.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/GuideScreens.h"
#include "units/NonMenuSystem/InfoBanner.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace GuideTests {

using PopupTests::A;
using PopupTests::S;
using PopupTests::Utf8;

class GuideTest : public PopupTests::PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-guide"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    XPMSIM_ResetTVState();
    XPMSIM_ResetStatus();
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    DBSIM_ResetSchedule();
    PopupTest::SetUp();
    Channels::RegisterGuideScreens();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    device->Initialize();
    device->EPGProgramList = nullptr;
    device->ChannelList = nullptr;
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
    device->OnSetEPGTuningMode(0);
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    EwSetLanguage(0);
    device->Root = nullptr;
    device->EPGProgramList = nullptr;
    device->ChannelList = nullptr;
    device->PersistentData = nullptr;
    NonMenuSystem::SetGuideScreenClasses({});
    ListForm::SetGuideHostHooks({});
    EwUnlockObject(device);
    PopupTest::TearDown();
    scratch_.Remove();
  }

  // The guide as the Guide key opens it, after one GUI cycle.
  Channels::FullEPGDialog* OpenGuide() {
    Key(Core::Guide);
    return Guide();
  }
  Channels::FullEPGDialog* Guide() { return Open<Channels::FullEPGDialog>(WinIDs::WIN_ID_FullEPGDialog); }
  Channels::MiniGuideDialog* MiniGuide() { return Open<Channels::MiniGuideDialog>(WinIDs::WIN_ID_InfoBanner); }
  // Middleware calls logged since the last look whose text starts with the prefix.
  std::vector<std::string> Calls(const std::string& prefix) { return TestSupport::LoggedCalls(prefix); }
  std::string Tuned() {
    Structures::VirtualChannel* current = device->GetCurrentChannel();
    return std::to_string(current->Major) + "-" + std::to_string(current->Minor);
  }
  // The titles of the shown rows of a list, from its first control.
  static std::vector<std::string> Rows(ListForm::ListClass& list) {
    std::vector<std::string> titles;
    for (int32_t k = 0; Forms::Ctrl* ctrl = list.GetCtrlAt(k); ++k)
      if (auto* item = Ew::Cast<ListForm::ListItem>(ctrl); item && item->Visible) titles.push_back(A(item->Text));
    return titles;
  }
  // The guide service offers themes and is the set's guide, for the test.
  struct ThemesOffered {
    explicit ThemesOffered(SkinBin::Wrapper* wrapper) : device(wrapper) {
      XPM_SetExtOemProperty(XPM_OEM_PROPERTY_GUIDE_THEMES, 1);
      device->OnSetEPGSelection(1);
    }
    ~ThemesOffered() {
      device->OnSetEPGSelection(0);
      XPM_SetExtOemProperty(XPM_OEM_PROPERTY_GUIDE_THEMES, 0);
    }
    SkinBin::Wrapper* device;
  };
  // Replaces the guide with a listing written for the test. Its stations
  // keep Eastern time, and so does the set from then on, its clock showing
  // the time it showed.
  void UseListing(const std::string& xml) {
    XPM_LocalTime now{};
    ASSERT_EQ(0, XPM_GetLocalTime(&now));
    ASSERT_EQ(0, XPM_SetTimeZone(5, 0));
    ASSERT_EQ(0, XPM_SetLocalTime(now));
    std::string path = scratch_.path() + "/listing.xml";
    std::ofstream(path) << xml;
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadGuide(path.c_str(), error, sizeof error)) << error;
  }

  TestSupport::ScratchSetRoot scratch_;
  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;
};

}  // namespace GuideTests

// The pop-up subsystem over the simulated set's default line-up, with a
// settings store, the option database and the call log of the middleware:
// what the channel browser and its strips need.
#pragma once

#include <string>
#include <vector>

#include "platform/xpm_cec.h"
#include "platform/xpm_sim.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ChBrowserDialog.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace BrowserTests {

using PopupTests::A;
using PopupTests::S;

// Sources of the simulated set used by the browser tests.
constexpr int32_t kTuner = 0;
constexpr int32_t kComposite = 5;
constexpr int32_t kComponent = 12;
constexpr int32_t kHdmi = 15;

class BrowserTest : public PopupTests::PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-browser"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    device->Initialize();
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
    // The lists a new set offers: all but the HDMI-CEC list.
    store->PutInteger(S("CBListMask"), 111);
    options = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB);
    EwLockObject(options);
    XPMSIM_SetCallRecording(1);
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    EwSetLanguage(0);
    device->ChannelList = nullptr;
    device->History.DeleteAllHistory();
    device->PersistentData = nullptr;
    EwUnlockObject(options);
    EwUnlockObject(device);
    PopupTest::TearDown();
    scratch_.Remove();
  }

  // The browser as the key table opens it, after one GUI cycle.
  NonMenuSystem::ChBrowserDialog* OpenBrowser(int32_t key = Core::ChannelList) {
    popups->OpenChannelBrowser(key);
    Cycle();
    return Browser();
  }
  NonMenuSystem::ChBrowserDialog* Browser() {
    return Open<NonMenuSystem::ChBrowserDialog>(WinIDs::WIN_ID_ChBrowserDialog);
  }
  ListForm::CBListClass* Strip() {
    NonMenuSystem::ChBrowserDialog* browser = Browser();
    return browser ? browser->CurrentList.get() : nullptr;
  }
  // The entries the strip shows, by caption and label, from its first.
  std::vector<std::string> Entries() {
    std::vector<std::string> shown;
    ListForm::CBListClass* strip = Strip();
    if (!strip) return shown;
    for (int32_t k = 0; Forms::Ctrl* ctrl = strip->GetCtrlAt(k); ++k) {
      auto* item = Ew::Cast<ListForm::CBListItem>(ctrl);
      if (item && item->Visible) shown.push_back(A(item->Text) + "|" + A(item->LabelText));
    }
    return shown;
  }
  // The focused entry's caption and label.
  std::string FocusedEntry() {
    ListForm::CBListClass* strip = Strip();
    auto* item = strip ? Ew::Cast<ListForm::CBListItem>(strip->Focus.get()) : nullptr;
    return item ? A(item->Text) + "|" + A(item->LabelText) : std::string("none");
  }
  // Middleware calls logged since the last look whose text starts with the prefix.
  std::vector<std::string> Calls(const std::string& prefix) { return TestSupport::LoggedCalls(prefix); }
  void Watch(int32_t source) { device->SetSource(0, source); }

  TestSupport::ScratchSetRoot scratch_;
  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;
  SkinBin::OptionDatabaseClass* options = nullptr;
};

}  // namespace BrowserTests

// The pop-up subsystem on the simulated set with a scratch set root and a
// settings store: what the input pop-ups and the keyboard need.
#pragma once

#include <fstream>
#include <string>

#include "platform/xpm_cec.h"
#include "platform/xpm_sim.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/popup_fixture.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Wrapper.h"

namespace InputsTests {

using PopupTests::A;
using PopupTests::S;

class InputsTest : public PopupTests::PopupTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-inputs"));
    scratch_.Use();
    ASSERT_EQ(XPMSIM_LoadLineup(nullptr, nullptr, 0), 0);
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
    device->CecData.SetHdmiCecStatus(1);
    XPMSIM_SetCallRecording(1);
  }
  void TearDown() override {
    XPMSIM_SetCallRecording(0);
    device->PersistentData = nullptr;
    EwUnlockObject(device);
    PopupTest::TearDown();
    XPMSIM_LoadLineup(nullptr, nullptr, 0);
    scratch_.Remove();
  }
  // Replaces the line-up by the given lines.
  void UseLineup(const std::string& lines) {
    std::string path = scratch_.path() + "/lineup.txt";
    std::ofstream(path) << lines;
    char error[200] = {};
    ASSERT_EQ(XPMSIM_LoadLineup(path.c_str(), error, sizeof error), 0) << error;
  }
  // Calls to the set whose line starts with the prefix.
  std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> found;
    char line[300];
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i)
      if (std::string(line).rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
  std::string Stored(const std::string& key) { return A(store->GetString(S(key.c_str()))); }

  TestSupport::ScratchSetRoot scratch_;
  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;
};

}  // namespace InputsTests

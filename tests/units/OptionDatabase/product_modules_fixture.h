// The product option database over the device interface on the simulated
// set, with a persistent store in a scratch set root.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/db_records.h"
#include "platform/paths.h"
#include "tests/support/set_root.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "tests/support/runtime_fixture.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Wrapper.h"
#include "tests/support/xstring.h"

namespace ProductOptionsTests {

using OptionDatabase::MakeOptionId;
using OptionDatabase::OptionCourier;
using OptionDatabase::OptionDataClass;
using OptionDatabase::OptionModuleClass;
using OptionDatabase::Property;
using OptionDatabase::SliderCourier;
using SkinBin::OptionDatabaseClass;

using TestSupport::A;

// Every option of every module, base and product.
inline std::vector<int32_t> AllIds(OptionDatabaseClass* db) {
  std::vector<int32_t> ids;
  // A null module entry is skipped, and so is a slot below the module's capacity for which the
  // database returns no data. The ids come out module by module, base modules first, in slot
  // order.
  auto add = [&](OptionModuleClass* module) {
    if (!module) return;
    for (int32_t i = 0; i < module->OnGetCapacity(); ++i)
      if (db->GetOptionData(MakeOptionId(module->OnGetModuleNumber(), i))) ids.push_back(MakeOptionId(module->OnGetModuleNumber(), i));
  };
  for (auto& module : db->Modules) add(module);
  for (auto& module : db->ProductModules) add(module);
  return ids;
}

// The middleware calls of the log that change something.
inline int Writes() {
  int writes = 0;
  for (int i = 0; i < XPMSIM_CallCount(); ++i) {
    char line[256] = "";
    XPMSIM_GetCall(i, line, sizeof line);
    // What stands before the parenthesis is kept, so an argument that happens to contain "Set" is
    // not taken for a write. "XPM_SetRatingLevel(5, 1, 1, 1, 0)" is judged as
    // "XPM_SetRatingLevel".
    std::string name(line, std::string(line).find('('));
    // The HDMI-CEC switches are written as Enable..., read as ...IsEnabled.
    const bool enables = name.find("Enable") != std::string::npos && name.find("IsEnabled") == std::string::npos;
    if (name.find("Set") != std::string::npos || name.find("Put") != std::string::npos || enables) ++writes;
  }
  return writes;
}

// Holds the device, its store and the option database for one test. The helpers drive an option
// through the same calls a menu would make, so a test can compare texts, values and writes by
// option id.
class ProductModulesTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(scratch_.Make("tvset-productoptions"));
    scratch_.Use();
    // The whole set at its factory state, whatever a test before left in it.
    TVCTL_ResetPlatform();
    LoadLineup(nullptr);
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    device_ = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    // The raw pointer in the fixture does not keep the object from the collector; the lock does,
    // until TearDown releases it.
    EwLockObject(device_);
    device_->Initialize();
    store_ = Ew::New<PersistentData::PersistentData>();
    store_->Initialize(EwNewStringAnsi("/mnt/nvram/APP_NVRAM.dat"));
    // The store gets no lock of its own. It stays alive through this reference from the locked
    // device.
    device_->PersistentData = store_;
    db_ = Ew::New<OptionDatabaseClass>();
    EwLockObject(db_);
    // This comes last, when the store already hangs from the locked device and the database has
    // its own lock.
    EwSetCollectorStress(1);
  }
  void TearDown() override {
    // Call recording and the forced failure live in the simulator and would outlast the fixture,
    // so they are put back for the next test.
    XPMSIM_SetCallRecording(0);
    XPMSIM_FailCall("XPM_GetCaptionServiceInfo", 0);
    // The device lets go of this test's store before its own lock is released, so a device object
    // that lives on does not keep the old store.
    device_->PersistentData = nullptr;
    EwUnlockObject(db_);
    EwUnlockObject(device_);
    EwSetLanguage(0);
    RuntimeTest::TearDown();
    scratch_.Remove();
  }

  // A line-up of the test's own, or the default one.
  void LoadLineup(const char* text) {
    char error[256] = "";
    if (!text) {
      ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
      return;
    }
    std::string path = scratch_.path() + "/lineup.txt";
    // The stream is a temporary, closed at the end of this statement. The text is therefore on
    // disk before the simulator opens the file.
    std::ofstream(path) << text;
    ASSERT_EQ(0, XPMSIM_LoadLineup(path.c_str(), error, sizeof error)) << error;
  }

  OptionDataClass* Option(int32_t id) {
    OptionDataClass* option = db_->GetOptionData(id);
    // A missing id fails the test but still returns null, so callers check the pointer before they
    // use it.
    EXPECT_NE(option, nullptr) << std::hex << id;
    return option;
  }
  // The choices a menu shows after preparing the option.
  std::vector<std::string> Texts(int32_t id) {
    std::vector<std::string> texts;
    OptionDataClass* option = Option(id);
    if (!option) return texts;
    // Num is read after Initialize, since preparing the option may change how many choices it has.
    // The walk leaves the option on its last choice.
    option->Initialize();
    for (int32_t i = 0; i < option->Num; ++i) {
      option->Id = i;
      option->GetData();
      auto* courier = Ew::Cast<OptionCourier>(option->Data);
      texts.push_back(courier ? A(courier->Text) : "?");
    }
    return texts;
  }
  // Takes the same walk as Texts, so entry i of both lists belongs to the same choice. A choice
  // whose data is no OptionCourier gives -99 here and "?" there.
  std::vector<int32_t> Values(int32_t id) {
    std::vector<int32_t> values;
    OptionDataClass* option = Option(id);
    if (!option) return values;
    option->Initialize();
    for (int32_t i = 0; i < option->Num; ++i) {
      option->Id = i;
      option->GetData();
      auto* courier = Ew::Cast<OptionCourier>(option->Data);
      values.push_back(courier ? courier->Value : -99);
    }
    return values;
  }
  struct Shown {
    int32_t index;
    std::string text;
    int32_t value;  // the courier's
  };
  // The protocol of a menu showing a list option.
  Shown Show(int32_t id, int32_t previous = -7) {
    // The bound property is read into Value, Val2Id turns that into an index, and GetData fetches
    // the courier for it. The default previous index of -7 is no valid choice, so a Val2Id that
    // finds no match and leaves Id alone shows as index -7.
    OptionDataClass* option = Option(id);
    if (!option) return {-99, "", 0};
    option->Initialize();
    option->Id = previous;
    if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
    option->Val2Id();
    option->GetData();
    auto* courier = Ew::Cast<OptionCourier>(option->Data);
    return {option->Id, courier ? A(courier->Text) : "?", courier ? courier->Value : -99};
  }
  // The protocol of a menu changing it: the value written.
  int32_t Choose(int32_t id, int32_t index) {
    // Runs the opposite way to Show: index to value, then value to the bound property. The result
    // is the option's own Value, not a second read of the property, so a test of the write has to
    // look at the device too.
    OptionDataClass* option = Option(id);
    if (!option) return -99;
    option->Initialize();
    option->Id = index;
    option->Id2Value();
    if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
    return option->Value;
  }
  bool BoundTo(int32_t id, Property property) {
    // Compares the target object and the getter; the setter is not compared. The option must
    // exist, as the pointer is used unchecked.
    XRef expected = OptionDatabaseClass::ProductDevice.Bind(property);
    XRef bound = Option(id)->RefValue;
    return bound.Object == expected.Object && bound.OnGet == expected.OnGet;
  }
  void Tune(int32_t major, int32_t minor) {
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 0));
    ASSERT_EQ(0, XPM_SetChannel(0, major, minor)) << major << "-" << minor;
  }
  void Video(int32_t width, int32_t lines, bool pcSignal) {
    // Width, lines and the PC flag at index 8 vary; the other words are the same in each call.
    int32_t words[12] = {width, lines, 2, 0, 0, 0, 7, 0, pcSignal ? 1 : 0, 0, 0, 0};
    ASSERT_EQ(0, XPMSIM_SetVideoContent(0, words));
  }
  // Hands the store's changes to its writer, so a later change shows.
  void SettleStore() { store_->WriteChanges(nullptr); }

  TestSupport::ScratchSetRoot scratch_;
  SkinBin::Wrapper* device_ = nullptr;
  PersistentData::PersistentData* store_ = nullptr;
  OptionDatabaseClass* db_ = nullptr;
};


}  // namespace ProductOptionsTests

// The product device interface over the default line-up and recording data,
// with a persistent store in a scratch set root.
#pragma once

#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_sim.h"
#include "tests/support/call_log.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/set_root.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBinTests {

// Seconds since the epoch of a local date and time, as the set keeps them:
// counted as if its local time were UTC.
inline int64_t LocalSeconds(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return static_cast<int64_t>(timegm(&tm));
}

// The guide's network seconds (an instant) of a local date and time of the
// set's zone.
inline int64_t NetworkSeconds(int year, int month, int day, int hour, int minute) {
  return SkinBin::Wrapper::NetworkSecondsOf(SkinBin::LocalTimeOfSeconds(LocalSeconds(year, month, day, hour, minute)));
}

inline XString S(const std::string& text) { return EwNewStringAnsi(text.c_str()); }

inline std::string A(XString text) {
  if (!text) return "";
  std::string out;
  for (const XChar* c = text; *c; ++c) out += static_cast<char>(*c);
  return out;
}

class SkinBinTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(setFolder_.Make("tvset-skinbin"));
    setFolder_.Use();
    root_ = setFolder_.path();
    // Each test starts from the set at its factory state: a factory reset
    // or a tune in the test before changes settings the next one reads.
    TVCTL_ResetPlatform();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    ASSERT_EQ(0, DBSIM_LoadRecords(nullptr, error, sizeof error)) << error;
    XPMSIM_Reset3D();
    XPMSIM_SetReportSink(nullptr, nullptr);
    EwSetCollectorStress(1);
  }
  void TearDown() override {
    for (XObject* object : locked_) EwUnlockObject(object);
    RuntimeTest::TearDown();
    setFolder_.Remove();
  }
  template <class T>
  T* Keep(T* object) {
    EwLockObject(object);
    locked_.push_back(object);
    return object;
  }
  SkinBin::Wrapper* NewWrapper(bool withStore) {
    auto* wrapper = Keep(Ew::New<SkinBin::Wrapper>());
    wrapper->Initialize();
    if (withStore) {
      auto* store = Ew::New<PersistentData::PersistentData>();
      store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
      wrapper->PersistentData = store;
    }
    return wrapper;
  }
  static std::vector<std::string> CallsOf(const std::string& function) {
    return TestSupport::MiddlewareCalls(function + "(");
  }

 private:
  TestSupport::ScratchSetRoot setFolder_;
  std::string root_;
  std::vector<XObject*> locked_;
};

}  // namespace SkinBinTests

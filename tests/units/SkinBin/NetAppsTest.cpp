#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/control.h"

namespace {

using namespace SkinBinTests;

struct App {
  int type;
  std::string name;
  int status;
};

class NetAppsTest : public SkinBinTest {
 protected:
  void TearDown() override {
    TVCTL_ClearActiveApps();
    SkinBinTest::TearDown();
  }
  SkinBin::Wrapper* Refreshed(const std::vector<App>& apps) {
    TVCTL_ClearActiveApps();
    for (const App& app : apps) TVCTL_AddActiveApp(app.type, app.name.c_str(), app.status);
    wrapper_->RefreshActiveAppStatus();
    return wrapper_;
  }
  void SetUp() override {
    SkinBinTest::SetUp();
    wrapper_ = NewWrapper(false);
  }
  SkinBin::Wrapper* wrapper_ = nullptr;
};

TEST_F(NetAppsTest, FrontApplicationDecidesWidgetAndDock) {
  struct Case {
    std::vector<App> apps;
    int frontType;  // 0: none
    bool yahoo, dock;
  } cases[] = {
      {{}, 0, false, false},
      {{{1, "tv", 0}}, 0, false, false},
      {{{1, "tv", 0}, {2, "widgets", 0}}, 2, true, false},
      {{{2, "widgets", 0x20}, {6, "dock", 0}}, 6, false, true},
      {{{6, "dock", 0x21}, {2, "widgets", 0x01}}, 2, true, false},
      {{{2, "widgets", 0x20}, {6, "dock", 0x20}, {1, "tv", 0}}, 0, false, false},
  };
  for (const Case& c : cases) {
    SkinBin::Wrapper* wrapper = Refreshed(c.apps);
    EwReclaimMemory();  // entries are held by the device interface
    Structures::ActiveAppStatus* front = wrapper->GetActiveNetAppStatus();
    EXPECT_EQ(c.frontType, front ? front->AppType : 0) << c.apps.size();
    EXPECT_EQ(c.yahoo, wrapper->IsYahoo());
    EXPECT_EQ(c.dock, wrapper->IsVuduDock());
  }
}

TEST_F(NetAppsTest, AtMostEightEntriesAreKeptAndLaterOnesIgnored) {
  std::vector<App> apps;
  for (int i = 0; i < 11; ++i) apps.push_back({10 + i, "app" + std::to_string(i), 0x20});
  SkinBin::Wrapper* wrapper = Refreshed(apps);
  EXPECT_EQ(8, wrapper->ActiveApps.Count);
  ASSERT_NE(nullptr, wrapper->GetNetAppStatusById(17));
  EXPECT_EQ("app7", A(wrapper->GetNetAppStatusById(17)->Name));
  EXPECT_EQ(nullptr, wrapper->GetNetAppStatusById(18)) << "the ninth entry";

  // A shorter list clears the slots after its last entry.
  wrapper = Refreshed({{12, "again", 3}});
  EXPECT_EQ(1, wrapper->ActiveApps.Count);
  ASSERT_NE(nullptr, wrapper->ActiveApps.Apps[0].get());
  EXPECT_EQ(3, wrapper->ActiveApps.Apps[0]->Status);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(nullptr, wrapper->ActiveApps.Apps[i].get()) << i;
  EXPECT_EQ(nullptr, wrapper->GetNetAppStatusById(11));

  wrapper = Refreshed({});
  EXPECT_EQ(0, wrapper->ActiveApps.Count);
  EXPECT_EQ(nullptr, wrapper->ActiveApps.Apps[0].get());
}

TEST_F(NetAppsTest, NamesAreCutAtTheFieldSize) {
  const std::string exact(511, 'a');
  const std::string full(512, 'b');
  const std::string longer(700, 'c');
  SkinBin::Wrapper* wrapper = Refreshed({{3, exact, 0}, {4, full, 0}, {5, longer, 0}, {6, "", 0}});
  ASSERT_EQ(4, wrapper->ActiveApps.Count);
  EXPECT_EQ(exact, A(wrapper->GetNetAppStatusById(3)->Name));
  EXPECT_EQ(full, A(wrapper->GetNetAppStatusById(4)->Name));
  EXPECT_EQ(std::string(512, 'c'), A(wrapper->GetNetAppStatusById(5)->Name));
  EXPECT_EQ("", A(wrapper->GetNetAppStatusById(6)->Name));
}

TEST_F(NetAppsTest, FirstEntryOfAnIdWins) {
  SkinBin::Wrapper* wrapper = Refreshed({{9, "first", 0}, {9, "second", 0}});
  EXPECT_EQ("first", A(wrapper->GetNetAppStatusById(9)->Name));
  EXPECT_EQ(nullptr, wrapper->GetNetAppStatusById(1));
  EXPECT_EQ("", A(wrapper->GetYahooWidgetName()));
}

}  // namespace

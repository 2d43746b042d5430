// The scan result lists: the rows their getters build from the device's
// channel table, the rows handing their contents on, and the shown minor
// number against the one tuned.
#include "tests/units/Channels/channels_fixture.h"

namespace ChannelsTest {
namespace {

using ListForm::ChannelCourier;
using ListForm::ChannelItem;
using ListForm::ListDataSource;
using ListForm::ManualChannelCourier;
using ListForm::ManualChannelItem;

class ChannelListsTest : public ChannelsFixture {};

TEST_F(ChannelListsTest, SignalStrengthPicksTheBar) {
  struct Case {
    uint32_t strength;
    int32_t bar;
  };
  // The pairs agree with 1 + strength / 20, with 0 giving no bar and 5 as the ceiling: 59 gives 1
  // + 2 = 3, 60 gives 1 + 3 = 4, and 100 would give 6 but stays at 5. The last strength does not
  // fit a signed 32-bit number; treated as signed it would turn negative.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{19, 1}, Case{20, 2}, Case{59, 3}, Case{60, 4}, Case{99, 5},
                        Case{100, 5}, Case{4000000000u, 5}}) {
    SCOPED_TRACE(c.strength);
    EXPECT_EQ(ListForm::SignalBars(c.strength), c.bar);
  }
}

TEST_F(ChannelListsTest, WithoutChannelsTheGettersGiveTheirPlaceholders) {
  // A missing table and a table without entries are different states of the device; both must give
  // the same placeholder and never null, so a list always gets a row to draw.
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "an empty table" : "no table");
    device->ChannelList = empty ? Ew::New<SkinBin::ChannelListData>() : nullptr;
    auto* master = Ew::Cast<ChannelCourier>(ListDataSource::GetMasterChannelItemData(nullptr, 3));
    ASSERT_NE(master, nullptr);
    // The index asked for is kept in the placeholder; the other values checked here do not depend
    // on it.
    EXPECT_EQ(master->ItemIndex, 3);
    EXPECT_EQ(master->Major, 2);
    EXPECT_EQ(master->Minor, 0);
    EXPECT_EQ(master->IsDigital, 1);
    EXPECT_EQ(master->PhysicalChNum, 2);
    EXPECT_EQ(master->IsSkip, 0);
    auto* manual = Ew::Cast<ManualChannelCourier>(ListDataSource::GetManualChannelItemData(nullptr, 1));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->Major, 2);
    EXPECT_EQ(manual->IsNew, 1);
    EXPECT_EQ(manual->IsScaned, 1);
    EXPECT_EQ(manual->SignalStrength, 70);
  }
}

TEST_F(ChannelListsTest, RowsHandOnEverythingTheyShow) {
  auto* channel = Ew::New<ChannelCourier>();
  channel->Text = S("KIDS");
  channel->ItemIndex = 5;
  channel->Major = 13;
  channel->Minor = 2;
  channel->IsSkip = 1;
  channel->IsDigital = 0;
  channel->PhysicalChNum = 31;
  auto* row = Ew::New<ChannelItem>();
  row->SetData(channel);
  EXPECT_EQ(A(row->Text), "13-2");
  EXPECT_TRUE(row->SkipText.Visible);
  EXPECT_EQ(A(row->PhysicalText.String), "31");
  // The contents are read back out of one row and put into a second. A field that GetData()
  // forgets would show up in the second row with its default.
  auto* copy = Ew::Cast<ChannelCourier>(row->GetData(nullptr));
  ASSERT_NE(copy, nullptr);
  auto* next = Ew::New<ChannelItem>();
  next->SetData(copy);
  EXPECT_EQ(A(next->Text), "13-2");
  EXPECT_EQ(next->ItemIndex, 5);
  EXPECT_EQ(next->IsSkip, true);
  EXPECT_EQ(next->IsDigital, false);
  EXPECT_EQ(next->PhysicalChNum, 31);

  auto* found = Ew::New<ManualChannelCourier>();
  found->Text = S("Buzzr");
  found->Major = 9;
  found->Minor = 2;
  found->IsNew = 1;
  found->IsDigital = 1;
  found->IsScaned = 1;
  found->SignalStrength = 57;
  auto* manual = Ew::New<ManualChannelItem>();
  manual->SetData(found);
  EXPECT_EQ(A(manual->Text), "9-2");
  EXPECT_TRUE(manual->NewText.Visible);
  EXPECT_TRUE(manual->SignalImage.Visible);
  // Strength 57 gives 1 + 57 / 20 = 3, the same bar that SignalBars() picks.
  EXPECT_EQ(manual->SignalImage.ImageNumber, 3);
  auto* manualNext = Ew::New<ManualChannelItem>();
  manualNext->SetData(manual->GetData(nullptr));
  EXPECT_EQ(A(manualNext->ChName), "Buzzr");
  EXPECT_EQ(A(manualNext->Text), "9-2");
  EXPECT_EQ(manualNext->SignalStrength, 57u);
  EXPECT_TRUE(manualNext->IsNew);
}

// A channel listed by its alternative minor number is tuned by its own.
TEST_F(ChannelListsTest, TheShownMinorIsNotTheOneTuned) {
  auto* result = Open<Channels::AutoTuningCompleteDialog>();
  ASSERT_NE(result, nullptr);
  SkinBin::ChannelListData* table = device->ChannelList;
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->ChannelArray[1]->Minor, 2);
  // Entry 1 is channel 2-2. Only the number shown changes, to 7; Minor stays 2.
  table->ChannelArray[1]->DisplayMinor = 7;
  // The rows were built when the dialog opened, so the changed entry is not seen until the list is
  // reloaded.
  result->List.Reload();
  Cycle();
  auto* row = Ew::Cast<ChannelItem>(result->List.GetCtrlAt(1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(A(row->Text), "2-7");
  XPMSIM_ClearCalls();
  // Focuses the row of the changed entry and lets it rest for the whole delay, after which the
  // list tunes it. The call must carry Minor, 2, although the row reads "2-7".
  Press(Core::Down);
  Wait(ListForm::MasterChannelList::DwellMs);
  EXPECT_EQ(Calls("XPM_SetChannel("), std::vector<std::string>{"XPM_SetChannel(0, 2, 2)"});
}

}  // namespace
}  // namespace ChannelsTest

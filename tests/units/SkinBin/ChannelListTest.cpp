/*
 * Loads the channel table from the simulated line-up in its different ways, as master, guide,
 * single physical channel, favourites and favourite sources, and checks order, count and the
 * details of the entries. One table object serves a whole test, so a later load also shows that
 * nothing of the earlier one remains. Failures armed with XPMSIM_FailCall show which fallback an
 * entry gets when one query cannot be answered. Further tests feed scan events into a loaded table
 * and fill it beyond its capacity.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "SkinBinFixture.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/ScanEvents.h"
#include "units/ProductWrapper/ChannelList.h"
#include "platform/xpm_product.h"

namespace {

using namespace SkinBinTests;
using SkinBin::ChannelListData;

class ChannelListTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    table = Keep(Ew::New<ChannelListData>());
  }
  std::vector<std::string> Numbers() const {
    // Each slot below GetNumChannels is dereferenced without a check, so a load must leave no null
    // among them. An entry with major 13 and minor 3 reads "13-3".
    std::vector<std::string> numbers;
    for (int32_t i = 0; i < table->GetNumChannels(); ++i)
      numbers.push_back(std::to_string(table->ChannelArray[i]->Major) + "-" +
                        std::to_string(table->ChannelArray[i]->Minor));
    return numbers;
  }
  ChannelListData* table = nullptr;
};

TEST_F(ChannelListTest, MasterTableListsTheMasterRingWithDetails) {
  table->LoadMasterChannelTable(false);
  EXPECT_EQ(1, table->GetTableType());
  EXPECT_EQ((std::vector<std::string>{"2-1", "2-2", "3-0", "4-1", "4-2", "4-3", "7-1", "7-2", "8-0", "11-1", "13-1",
                                      "13-2", "13-3", "25-0"}),
            Numbers());
  // The lookup gives -1 for a channel that is not listed, and slot -1 reads as null, so this line
  // relies on 13-3 being in the list above, at index 12.
  SkinBin::ChannelData* world = table->ChannelArray[table->GetChannelIndexInTable(13, 3)];
  EXPECT_EQ("WORLD", A(world->Name));
  EXPECT_TRUE(world->Locked());
  EXPECT_TRUE(world->Enabled());
  EXPECT_TRUE(world->Digital);
  EXPECT_EQ(13, world->Number());
  EXPECT_EQ(-1, world->DisplayMinor);
  // Index 2 is 3-0, an analogue channel in the list above.
  EXPECT_FALSE(table->ChannelArray[2]->Digital);
  EXPECT_EQ(-1, table->GetChannelIndexInTable(9, 1));
}

// The table reads as 4096 slots; a collection between loads keeps what the
// slots hold; a load after a longer one leaves no entry of it behind.
TEST_F(ChannelListTest, SlotsReadAsTheWholeTableAndKeepTheirEntriesThroughACollection) {
  EXPECT_EQ(table->ChannelArray[0], nullptr);
  EXPECT_EQ(table->ChannelArray[ChannelListData::Capacity - 1], nullptr);
  EXPECT_EQ(table->ChannelArray[-1], nullptr);
  table->LoadMasterChannelTable(false);
  // The count of the long load is kept to bound the check of leftover slots after the shorter load
  // at the end.
  const int32_t master = table->GetNumChannels();
  EwReclaimMemory();
  EXPECT_EQ(Numbers().front(), "2-1");
  EXPECT_EQ(table->ChannelArray[master], nullptr) << "past the last channel";
  // A slot far out is written and read back, as the channel options' page does with slot 0.
  table->ChannelArray[ChannelListData::Capacity - 1] = Ew::New<SkinBin::ChannelData>();
  table->ChannelArray[ChannelListData::Capacity - 1]->Major = 99;
  EwReclaimMemory();
  EXPECT_EQ(table->ChannelArray[ChannelListData::Capacity - 1]->Major, 99);
  // The far slot is emptied by hand, so the load that follows starts with the entries of the
  // master load alone.
  table->ChannelArray[ChannelListData::Capacity - 1] = nullptr;
  table->LoadSingleChannelTable(13);
  // The loop below proves something only if the new table is shorter; it then checks the slots
  // from the new count up to the old one.
  ASSERT_LT(table->GetNumChannels(), master);
  for (int32_t i = table->GetNumChannels(); i < master; ++i) EXPECT_EQ(table->ChannelArray[i], nullptr) << i;
}

TEST_F(ChannelListTest, UnreadableEntriesGetThePlaceholder) {
  XPMSIM_FailCall("XPM_GetChannelLock", 1);
  table->LoadGuideChannelTable(false);
  ASSERT_GT(table->GetNumChannels(), 0);
  EXPECT_TRUE(table->ChannelArray[0]->Locked()) << "a lock that cannot be read counts as locked";
  EXPECT_EQ("WCBS-HD", A(table->ChannelArray[0]->Name));

  // The lock query armed above still fails here too. With the channel information missing as well,
  // entries are kept with placeholder values rather than dropped, which is why the count must stay
  // above 0.
  XPMSIM_FailCall("XPM_GetChannelInfo", 2);
  table->LoadMasterChannelTable(true);
  ASSERT_GT(table->GetNumChannels(), 0);
  for (int32_t i = 0; i < table->GetNumChannels(); ++i) {
    SkinBin::ChannelData* entry = table->ChannelArray[i];
    EXPECT_EQ("XxXx", A(entry->Name));
    EXPECT_TRUE(entry->Locked());
    EXPECT_TRUE(entry->Digital);
    EXPECT_FALSE(entry->Enabled());
    EXPECT_EQ(0, entry->Number());
  }
}

TEST_F(ChannelListTest, SinglePhysicalChannelSkipsHiddenServices) {
  EXPECT_EQ(1, table->LoadSingleChannelTable(28));
  EXPECT_EQ((std::vector<std::string>{"4-1", "4-2"}), Numbers());
  // A physical channel that yields no entries still replaces the table: the two entries of channel
  // 28 are gone and the count is 0.
  table->LoadSingleChannelTable(99);
  EXPECT_EQ(0, table->GetNumChannels());
}

TEST_F(ChannelListTest, FavouriteRings) {
  auto* wrapper = NewWrapper(false);
  table->LoadFavoritesChannels(1, wrapper);
  EXPECT_EQ(2, table->GetTableType());
  EXPECT_EQ((std::vector<std::string>{"2-1", "4-1", "7-1", "13-1"}), Numbers());
  EXPECT_EQ(0, table->ChannelArray[0]->SourceId);
  EXPECT_FALSE(table->ChannelArray[0]->CableChannel);
  EXPECT_EQ("WCBS-HD", A(table->ChannelArray[0]->Name));
  table->LoadFavoritesChannels(3, wrapper);
  EXPECT_EQ(0, table->GetNumChannels()) << "an empty ring loads nothing";
}

TEST_F(ChannelListTest, FavouriteSourceRingListsInputsAndTunerChannels) {
  SkinBin::Wrapper* wrapper = NewWrapper(true);
  // The label is set on the wrapper before loading, and the entry for input 15 must carry it in
  // Label while Name stays "HDMI".
  wrapper->SetSourceLabel(15, S("Game"));
  table->LoadFavoritesChannels0(2, wrapper);
  EXPECT_EQ(0, table->GetNumChannels()) << "an empty ring loads nothing";
  EXPECT_EQ(2, table->GetTableType());

  // The entries come back in the order they were added: input 15, the tuner on 7-1, then input 5.
  // The checks by index below depend on it.
  ASSERT_EQ(0, XPM_AddSourceToRing(2, 15, 0, 0, 0));
  ASSERT_EQ(0, XPM_AddSourceToRing(2, 0, 0, 7, 1));
  ASSERT_EQ(0, XPM_AddSourceToRing(2, 5, 0, 0, 0));
  table->LoadFavoritesChannels0(2, wrapper);
  ASSERT_EQ(3, table->GetNumChannels());
  SkinBin::ChannelData* hdmi = table->ChannelArray[0];
  EXPECT_EQ(15, hdmi->SourceId);
  EXPECT_EQ(5, hdmi->SourceType);
  EXPECT_EQ("HDMI", A(hdmi->Name));
  EXPECT_EQ("Game", A(hdmi->Label));
  EXPECT_TRUE(hdmi->Enabled());
  SkinBin::ChannelData* tuned = table->ChannelArray[1];
  EXPECT_EQ(0, tuned->SourceId);
  EXPECT_EQ(1, tuned->SourceType);
  EXPECT_EQ(7, tuned->Major);
  EXPECT_EQ(1, tuned->Minor);
  EXPECT_FALSE(tuned->CableChannel);
  EXPECT_TRUE(tuned->Digital);
  EXPECT_FALSE(A(tuned->Name).empty());
  EXPECT_EQ(5, table->ChannelArray[2]->SourceId);
  EXPECT_EQ(-1, table->ChannelArray[2]->DisplayMinor);

  // Without its type the second entry no longer counts as a tuner, so the same ring that gave a
  // digital 7-1 now gives a plain input with type -1.
  XPMSIM_FailCall("XPM_GetSourceType", 3);
  table->LoadFavoritesChannels0(2, wrapper);
  ASSERT_EQ(3, table->GetNumChannels());
  EXPECT_EQ(-1, table->ChannelArray[1]->SourceType);
  EXPECT_FALSE(table->ChannelArray[1]->Digital) << "channel information only for a tuner";
  EXPECT_EQ("Tuner 1", A(table->ChannelArray[1]->Name)) << "named as an input";
}

TEST_F(ChannelListTest, ScanEventsMarkChannelsAlreadyListed) {
  // The two channels of physical channel 36 are loaded first so that the scan has something to
  // recognise; a found channel counts as new only if it was not listed before.
  table->LoadSingleChannelTable(36);
  ASSERT_EQ(2, table->GetNumChannels());
  auto* scan = Ew::New<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>();
  scan->PhysicalChannel = 36;
  scan->Value = 605000;
  scan->Percent = 40;
  const std::pair<int, int> found[] = {{2, 1}, {2, 2}};
  for (const auto& [major, minor] : found) {
    auto* channel = Ew::New<Structures::VirtualChannel>();
    channel->Major = major;
    channel->Minor = minor;
    // Count is both the next free slot and the number of channels found, so it ends at 2.
    scan->FoundChannels[scan->Count++] = channel;
  }
  // This event empties the table but not the memory of what it held: the count drops to 0, yet the
  // scan event after it still finds both channels known.
  table->HandleSingleScanEvent(Ew::New<Events::USER_EVENT_LAST_CHANNEL>());
  EXPECT_EQ(0, table->GetNumChannels());
  table->HandleSingleScanEvent(scan);
  EXPECT_EQ(40, table->ScanPercent);
  EXPECT_EQ(2, table->DigitalCount);
  EXPECT_EQ(0, table->NewCount) << "both were in the table before";
  EXPECT_FALSE(table->ChannelArray[0]->New);
  EXPECT_TRUE(table->ChannelArray[0]->Found);
  // The entry takes the event's Value, 605000, and not its PhysicalChannel of 36.
  EXPECT_EQ(605000.0, table->ChannelArray[0]->PhysicalChannel);
}

TEST_F(ChannelListTest, TableStopsAt4096Channels) {
  std::string path = std::string(TV_GetSetRoot()) + "/big_lineup.txt";
  {
    // The inner block closes the stream, which flushes the file before XPMSIM_LoadLineup reads it.
    std::ofstream out(path);
    out << "source 0 1 1 Tuner 1\nrange ant 2 69\n";
    // 4100 channels are four more than the table holds. Major 100 + i / 100 with minor 1 + i % 100
    // gives each its own number: the last, i = 4099, is 140-100 on physical channel 21, inside the
    // 2 to 69 range declared above.
    for (int i = 0; i < 4100; ++i)
      out << "channel ant " << (2 + i % 60) << " " << (100 + i / 100) << "-" << (1 + i % 100) << " atsc 80 - 0 S"
          << i << "\n";
    out << "start medium ant\n";
  }
  char error[256] = "";
  ASSERT_EQ(0, XPMSIM_LoadLineup(path.c_str(), error, sizeof error)) << error;
  table->LoadMasterChannelTable(false);
  EXPECT_EQ(ChannelListData::Capacity, table->GetNumChannels());
}

}  // namespace

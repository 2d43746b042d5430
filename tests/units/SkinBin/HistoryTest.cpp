/*
 * Checks the viewing history agent: which entries count as equal, how the list orders and limits
 * itself, how a deferred entry becomes permanent, and what each deletion removes. The helper
 * functions build entries that fill in just the detail object belonging to their kind. The fixture
 * creates a new agent per test and flattens its list into numbers, so an expected history can be
 * written as a short vector, oldest entry first. Timing cases advance the fixture's clock with Run
 * between calls to the agent.
 */
#include <gtest/gtest.h>

#include "SkinBinFixture.h"
#include "units/ProductWrapper/HistoryAgent.h"

namespace {

using namespace SkinBinTests;
using SkinBin::HistoryAgent;
using Structures::HistoryInfo;

// Both tuner kinds that the tests use, 0 and 5, carry their details in the same Channel object, so
// the kind is a parameter here while Input and Cec fix theirs.
HistoryInfo* Channel(int32_t kind, bool cable, int32_t source, int32_t major, int32_t minor) {
  auto* entry = Ew::New<HistoryInfo>();
  entry->Kind = kind;
  entry->Channel = Ew::New<Structures::HistoryChannelInfo>();
  entry->Channel->Cable = cable;
  entry->Channel->SourceId = source;
  entry->Channel->Channel = Ew::New<Structures::VirtualChannel>();
  entry->Channel->Channel->Major = major;
  entry->Channel->Channel->Minor = minor;
  return entry;
}

HistoryInfo* Input(int32_t source) {
  auto* entry = Ew::New<HistoryInfo>();
  entry->Kind = SkinBin::HISTORY_ITEM_TYPE_NONRF;
  entry->Source = Ew::New<Structures::HistorySourceInfo>();
  entry->Source->SourceId = source;
  return entry;
}

// A photo's details go into the Photo field; with any other kind they go into Music, so callers
// should pass just those two kinds.
HistoryInfo* Media(int32_t kind, const char* path, int32_t number) {
  auto* entry = Ew::New<HistoryInfo>();
  entry->Kind = kind;
  auto* media = Ew::New<Structures::HistoryMediaInfo>();
  media->Path = S(path);
  media->Number = number;
  (kind == SkinBin::HISTORY_ITEM_TYPE_PHOTO ? entry->Photo : entry->Music) = media;
  return entry;
}

// Device type and source are separate arguments because matching looks at the first and ignores
// the second, while deletion by source and the Sources helper need the second.
HistoryInfo* Cec(uint8_t deviceType, int32_t source) {
  auto* entry = Ew::New<HistoryInfo>();
  entry->Kind = SkinBin::HISTORY_ITEM_TYPE_CEC;
  entry->Cec = Ew::New<Structures::HistoryCECInfo>();
  entry->Cec->DeviceType = deviceType;
  entry->Cec->SourceId = source;
  return entry;
}

class HistoryTest : public SkinBinTest {
 protected:
  // The base set-up runs before the agent is created, and a new agent for each test means that no
  // history carries over.
  void SetUp() override {
    SkinBinTest::SetUp();
    history = Keep(Ew::New<HistoryAgent>());
  }
  // Reduces the list to one number per entry: the source of an input, 1000 plus the source of a
  // CEC device (17 gives 1017), or the major number of a channel. Photo and music entries have no
  // Channel object and would be dereferenced through null in the last branch, so keep them out of
  // lists read this way.
  std::vector<int32_t> Sources() {
    std::vector<int32_t> sources;
    // History positions count from 1 up to and including GetHistoryNum.
    for (int32_t i = 1; i <= history->GetHistoryNum(); ++i) {
      HistoryInfo* entry = history->GetHistory(i);
      if (entry->Source) sources.push_back(entry->Source->SourceId);
      else if (entry->Cec) sources.push_back(1000 + entry->Cec->SourceId);
      else sources.push_back(entry->Channel->Channel->Major);
    }
    return sources;
  }
  HistoryAgent* history = nullptr;
};

TEST_F(HistoryTest, MatchingFollowsKindAndDetail) {
  struct Case {
    const char* name;
    HistoryInfo* a;
    HistoryInfo* b;
    bool match;
  };
  // Each row changes one detail against a matching pair, so a failure points at the field
  // concerned. The CEC rows show that source 15 against 17 still matches for device type 4, while
  // type 4 against 5 does not.
  const Case cases[] = {
      {"same channel", Channel(0, false, 0, 7, 1), Channel(0, false, 0, 7, 1), true},
      {"antenna and cable", Channel(0, false, 0, 7, 1), Channel(0, true, 0, 7, 1), false},
      {"first and second tuner kinds", Channel(0, false, 0, 7, 1), Channel(5, false, 0, 7, 1), false},
      {"other minor", Channel(5, false, 29, 7, 1), Channel(5, false, 29, 7, 2), false},
      {"same input", Input(15), Input(15), true},
      {"other input", Input(15), Input(16), false},
      {"photo, other number", Media(2, "/a.jpg", 1), Media(2, "/a.jpg", 2), false},
      {"music, same path and number", Media(3, "/a.mp3", 4), Media(3, "/a.mp3", 4), true},
      {"CEC device on other inputs", Cec(4, 15), Cec(4, 17), true},
      {"CEC other device", Cec(4, 15), Cec(5, 15), false},
      {"unknown kind", Input(1), Input(1), true},
      {"null and entry", nullptr, Input(1), false},
      {"both null", nullptr, nullptr, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.match, history->MatchCriteria(c.a, c.b)) << c.name;
  // Kind 9 has no comparison rule, so even the same object does not match itself. Matching
  // therefore cannot be shortened to a pointer comparison, although two nulls do match.
  HistoryInfo* odd = Input(1);
  odd->Kind = 9;
  EXPECT_FALSE(history->MatchCriteria(odd, odd));
}

TEST_F(HistoryTest, ReaddingMovesToTheEndAndTheOldestGivesWay) {
  for (int32_t source = 1; source <= 3; ++source) history->InsertHistory(Input(source));
  // Input 1 is already first in 1, 2, 3. Adding it again removes the old position and appends it,
  // which gives 2, 3, 1 with no duplicate.
  history->InsertHistory(Input(1));
  EXPECT_EQ((std::vector<int32_t>{2, 3, 1}), Sources());

  // The 29 new inputs join the three present and fill the list to exactly 32, with input 2 now the
  // oldest.
  for (int32_t source = 4; source <= 32; ++source) history->InsertHistory(Input(source));
  ASSERT_EQ(32, history->GetHistoryNum());
  history->InsertHistory(Input(100));
  EXPECT_EQ(32, history->GetHistoryNum());
  EXPECT_EQ(3, Sources().front()) << "the oldest entry, input 2, gave way";
  EXPECT_EQ(100, Sources().back());
  // A null entry is refused through the return value and does not reach the list.
  EXPECT_FALSE(history->InsertHistory(nullptr));
}

TEST_F(HistoryTest, DeferredEntryWaitsFiveSecondsAndIsReplacedByANewerOne) {
  history->AddHistory(Input(15), true);
  Run(3000, 100);
  history->AddHistory(Input(16), true);
  // By now 7.9 seconds have passed since input 15 but just 4.9 since input 16. An empty list shows
  // both that 15 was dropped and that the wait began anew.
  Run(4900, 100);
  EXPECT_EQ(0, history->GetHistoryNum()) << "the second switch restarted the wait";
  // This brings the wait for input 16 to 5.1 seconds, past the limit.
  Run(200, 100);
  EXPECT_EQ((std::vector<int32_t>{16}), Sources());

  history->AddHistory(Input(17), true);
  history->AddHistory(Channel(0, false, 0, 7, 1), false);
  // Running beyond five seconds proves that input 17 was cancelled and not merely late.
  Run(6000, 100);
  EXPECT_EQ((std::vector<int32_t>{16, 7}), Sources()) << "an immediate entry drops the waiting one";
}

TEST_F(HistoryTest, DeletionsByMediumKindAndSource) {
  // The three channels cover antenna with kind 0 and cable with kinds 5 and 0, so the cable
  // deletion must go by the Cable flag and not by the kind.
  history->InsertHistory(Channel(0, false, 0, 2, 1));
  history->InsertHistory(Channel(5, true, 29, 79, 1));
  history->InsertHistory(Channel(0, true, 0, 3, 0));
  history->InsertHistory(Input(15));
  history->InsertHistory(Cec(4, 17));
  history->InsertHistory(Input(21));

  history->DeleteRFChannelHistory(true);
  EXPECT_EQ((std::vector<int32_t>{2, 15, 1017, 21}), Sources()) << "cable channels gone, the rest stays";

  // Deleting by source removes input 15, and deleting by kind then removes the CEC entry, leaving
  // channel 2 and input 21.
  history->DeleteSourceHistory(15);
  history->DeleteSourceHistoryByType(SkinBin::HISTORY_ITEM_TYPE_CEC);
  EXPECT_EQ((std::vector<int32_t>{2, 21}), Sources());

  // Position 2 is now input 21. The entry passed in is the agent's own object, obtained from the
  // list.
  history->DeleteHistory(history->GetHistory(2));
  EXPECT_EQ((std::vector<int32_t>{2}), Sources());
  history->DeleteAllHistory();
  EXPECT_EQ(0, history->GetHistoryNum());
}

}  // namespace

// The player base's keys, state and speed cycles, and the playback record's
// time text and progress.
#include <string>
#include <vector>

#include "tests/support/runtime_fixture.h"
#include "tests/support/xstring.h"
#include "units/Media/OverlayPlayer.h"

namespace OverlayTests {

// Records what the keys ask of a player.
class RecordingPlayer : public Overlay::Player {
  // Goes with the EW_DEFINE_CLASS line after the namespace closes, which names Overlay::Player as
  // the base class.
  EW_CLASS()
 public:
  RecordingPlayer(XObject* link, XHandle argument) : Overlay::Player(link, argument) {}
  void Next() override { Asked.push_back("next"); }
  void Prev() override { Asked.push_back("prev"); }
  // Recorded first and then passed to the base, so that the player still acts on the new state.
  // Next and Prev stop at the record, so keys 39 and 40 leave the state at 7.
  void OnSetState(uint16_t state) override {
    Asked.push_back("state " + std::to_string(state));
    Overlay::Player::OnSetState(state);
  }
  std::vector<std::string> Asked;
};

}  // namespace OverlayTests

EW_DEFINE_CLASS(OverlayTests::RecordingPlayer, Overlay::Player)

namespace OverlayTests {
namespace {

class OverlayPlayerTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    player = Ew::New<RecordingPlayer>();
    // The lock keeps the garbage collector from reclaiming the player while only this raw pointer
    // refers to it. TearDown gives it back before the runtime goes down.
    EwLockObject(player);
  }
  void TearDown() override {
    EwUnlockObject(player);
    RuntimeTest::TearDown();
  }
  // Makes a new key event for each call and returns the answer of HandleEvent: the player itself
  // when the key was handled, null when it was not.
  XObject* Press(uint16_t key, bool down = true) {
    return player->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(key, down));
  }
  RecordingPlayer* player = nullptr;
};

TEST_F(OverlayPlayerTest, KeysChangeTheStateAndSayWhetherTheyWereHandled) {
  // Handling and acting are listed apart because they differ: key 1 is handled and asks for
  // nothing, while key 80 stops the player and is still reported as unhandled.
  struct Case {
    uint16_t key;
    bool handled;
    std::vector<std::string> asked;
    uint16_t state;  // after the key, from stopped
  } cases[] = {
      {1, true, {}, 7},           {3, true, {}, 7},         {5, true, {}, 7},
      {60, true, {}, 7},          {103, true, {}, 7},       {2, true, {"state 7"}, 7},
      {53, true, {"state 7"}, 7}, {80, false, {"state 7"}, 7},  // power stops and goes on
      {39, true, {"prev"}, 7},    {40, true, {"next"}, 7},  {50, true, {"state 1"}, 1},
      {51, true, {"state 2"}, 2}, {57, true, {"state 1"}, 1}, {41, false, {}, 7},
      {104, false, {}, 7},        {200, false, {}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    player->Asked.clear();
    // Written straight to the field, so it adds no "state 7" to the record cleared just before.
    player->State = 7;
    player->Speed = 3;
    EXPECT_EQ(Press(c.key) == player, c.handled);
    EXPECT_EQ(player->Asked, c.asked);
    EXPECT_EQ(player->State, c.state);
    if (c.key == 50) {
      EXPECT_EQ(player->Speed, 0) << "play resets the speed";
    }
    // Forgets what the press recorded, so that anything found after the release came from the
    // release.
    player->Asked.clear();
    EXPECT_EQ(Press(c.key, false), nullptr) << "a release is never handled";
    EXPECT_TRUE(player->Asked.empty());
  }
  // An event that is not a key event is answered with null as well.
  EXPECT_EQ(player->HandleEvent(Ew::New<Core::Event>()), nullptr);
}

TEST_F(OverlayPlayerTest, TrickKeysStepThroughTheirSpeedCycles) {
  struct Case {
    uint16_t key;
    int32_t from;
    // The speed after each press in turn. Key 57 from 2 reads 0 and then 4, because 2 is not on
    // its cycle of 4, 5, 6 and 0.
    std::vector<int32_t> speeds;
  } cases[] = {
      {57, 0, {4, 5, 6, 0}}, {56, 0, {-4, -5, -6, 0}}, {55, 0, {1, 2, 3, 0}},
      {54, 0, {-1, -2, -3, 0}}, {55, -2, {0, 1}},  // off its cycle: back to normal first
      {57, 2, {0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " from " << c.from);
    player->Speed = c.from;
    // The speed is not reset between presses, so each one goes on from the last.
    for (int32_t speed : c.speeds) {
      EXPECT_EQ(Press(c.key), player);
      EXPECT_EQ(player->OnGetSpeed(), speed);
      EXPECT_EQ(player->State, Overlay::Player::Playing);
    }
  }
}

TEST_F(OverlayPlayerTest, TimesAreWrittenAsHoursMinutesAndSeconds) {
  // Hours are not wrapped at a day or cut to two digits: 4294967295 is 1193046 hours with 1695
  // seconds left, which is 28:15.
  struct Case {
    uint32_t seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"},         {59, "00:00:59"},          {3725, "01:02:05"},
               {359999, "99:59:59"},    {363599, "100:59:59"},     {4294967295u, "1193046:28:15"}};
  for (const Case& c : cases) EXPECT_EQ(TestSupport::A(Overlay::PlaybackInfo::FormatTime(c.seconds)), c.text);
}

TEST_F(OverlayPlayerTest, ProgressIsThePartPlayedAndAFullEntryReadsAHundred) {
  // Percentages round down, so 199 of 200 is 99. A total of 0 or a time past the total reads 0,
  // and 3000000000 of 4000000000 must give 75 although a hundredfold of it does not fit in 32
  // bits.
  struct Case {
    uint32_t current, total;
    int32_t percent;
  } cases[] = {{0, 200, 0},     {50, 200, 25},  {199, 200, 99},         {200, 200, 100},
               {201, 200, 0},   {10, 0, 0},     {0, 0, 0},              {1, 3, 33},
               {4000000000u, 4000000000u, 100}, {3000000000u, 4000000000u, 75}};
  auto* info = Ew::New<Overlay::PlaybackInfo>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " of " << c.total);
    info->CurrentTime = c.current;
    info->TotalTime = c.total;
    EXPECT_EQ(info->GetProgress(), c.percent);
  }
  EXPECT_EQ(info->RepeatMode, 1);
}

}  // namespace
}  // namespace OverlayTests

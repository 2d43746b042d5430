// Keys of live television on the manual clock: a typed channel number, the
// surf timing of channel up and down, the volume and mute bars, and the
// option pop-ups of the caption, audio, picture and sleep keys.
#include <cstring>
#include <string>
#include <vector>

#include "live_fixture.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/NonMenuSystem/ChannelEntry.h"
#include "units/NonMenuSystem/OptionPopups.h"
#include "units/NonMenuSystem/VolumeBars.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/ScreenQueries.h"

namespace LiveTests {
namespace {

using NonMenuSystem::ChannelEntry;
using NonMenuSystem::CommonMuteBar;
using NonMenuSystem::CommonVolumeBar;
using NonMenuSystem::OptionDialogWithCaption;
using NonMenuSystem::SleepTimerDialog;

// Helpers that read the result of a key from two sides: the channel the device is on, and the
// number the entry pop-up shows. The two differ while a number is being typed or surfed.
class LiveKeysTest : public LiveTest {
 protected:
  // Always writes the minor number, so an analog channel reads 3-0 here, and gives "none" when the
  // device has no channel.
  std::string CurrentChannel() {
    Structures::VirtualChannel* channel = device->GetCurrentChannel();
    return channel ? std::to_string(channel->Major) + "-" + std::to_string(channel->Minor) : "none";
  }
  // Looks the pop-up up anew on each call and gives null once it has closed, so tests use it to
  // check for closing as well.
  ChannelEntry* Entry() { return Open<ChannelEntry>(WinIDs::WIN_ID_ChannelEntry); }
  // The text as the viewer sees it, without a zero minor number: channel 234-0 is shown as 234. A
  // closed entry gives "closed", so that a comparison fails with a readable text instead of
  // reading through null.
  std::string Shown() {
    ChannelEntry* entry = Entry();
    return entry ? A(entry->ChannelNumber.TextString) : "closed";
  }
  bool Typing() { return SkinBin::GetScreenQueries().IsChannelEntryTyping(widgets); }
  // Keys in a row, the first handed to the controller, the rest along the focus path.
  void Type(const std::string& keys) {
    // The first key has to go through the controller because no entry is open yet to receive it;
    // the rest reach the entry through the focus. Tests close the entry between numbers for the
    // same reason.
    for (size_t i = 0; i < keys.size(); ++i) {
      // Accepts digits and dots only. A digit becomes an offset from Key0, which relies on the
      // digit keys having consecutive codes.
      uint16_t code = keys[i] == '.' ? uint16_t{Core::Dot} : static_cast<uint16_t>(Core::Key0 + (keys[i] - '0'));
      if (i == 0) Press(code);
      else Key(code);
    }
  }
};

TEST_F(LiveKeysTest, DigitsTuneTheTypedNumberAfterTheTimeOut) {
  ASSERT_EQ(CurrentChannel(), "2-1");
  Type("234");
  EXPECT_EQ(Shown(), "234");
  EXPECT_TRUE(Typing());
  // The clock is manual, so the limit can be checked to the millisecond: nothing at 5999 ms after
  // the last digit, the tuning at 6000.
  Wait(5999);
  EXPECT_EQ(CurrentChannel(), "2-1") << "nothing tuned while typing";
  Wait(1);
  EXPECT_EQ(CurrentChannel(), "234-0");
  ASSERT_NE(Entry(), nullptr) << "the tuned number stays for one more time-out";
  // This flag separates the two phases of the entry: the number is still on screen, but it is now
  // a tuned one and no longer counts as typing.
  EXPECT_TRUE(Entry()->ChannelTuned);
  EXPECT_FALSE(Typing());
  Wait(6000);
  EXPECT_EQ(Entry(), nullptr);
}

TEST_F(LiveKeysTest, OkTunesAtOnceAndADigitWhileRecordingIsRefused) {
  Type("3");
  Key(Core::Ok);
  EXPECT_EQ(CurrentChannel(), "3-0") << "3 on the antenna: the analog channel";
  // After OK the entry stays up with the tuned number. It is closed here so that the next digit
  // meets the controller and not the open entry.
  popups->ClearAll(popups);
  Cycle();

  // State 3 is recording. The digit must be refused before an entry opens, hence the check for
  // null below.
  XPMSIM_SetTVState(0, 3);
  Press(Core::Key5);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeRecordForbidInputChange);
  EXPECT_EQ(Entry(), nullptr);
}

// The major and minor parts are each limited to three digits and lose leading zeros. A fourth
// digit pushes out the first, so 1234 gives 234, but 4000 stays at 400 rather than turning into
// 000. After a dot the same holds for the minor part: 11.1234 gives 11-234.
TEST_F(LiveKeysTest, TheEntryFormatsWhatIsTyped) {
  struct {
    const char* keys;
    const char* shown;
  } const cases[] = {{"1234", "234"}, {"4000", "400"}, {"05", "5"},        {"0", "0"},
                     {"11.05", "11-5"}, {"11.1234", "11-234"}, {"11.00", "11-0"}, {"1.", "1-"},
                     {"1..", "-"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Type(c.keys);
    EXPECT_EQ(Shown(), c.shown);
    popups->ClearAll(popups);
    Cycle();
  }
}

// A typed major number on the antenna, by tuning mode, over the default
// line-up (2-1, 2-2, 3-0, 4-1, 4-2, 4-3 hidden, 7-1, 7-2, 8-0, 11-1, 13-1
// to 13-3, 25-0; 9-1 and 9-2 on the air only): modes 1 and 2 take the first
// digital channel of that number; without one, mode 1 tunes the analog
// channel or searches the physical channel, mode 2 tunes nothing.
TEST_F(LiveKeysTest, TuningModesTakeTheFirstDigitalChannelOfATypedNumber) {
  // Every row starts on 2-1, so "2-1" in the tuned column means that the typed number changed
  // nothing. In mode 0 a typed 7 does not take 7-1; it starts a search and leaves the channel
  // alone.
  struct Case {
    int32_t mode;
    const char* typed;
    const char* tuned;  // the channel afterwards
    int scan;           // the scan state afterwards: 2 one physical channel searched
  } const cases[] = {
      {1, "7", "7-1", 0},   {1, "4", "4-1", 0},   {1, "13", "13-1", 0}, {1, "3", "3-0", 0},
      {1, "25", "25-0", 0}, {1, "9", "2-1", 2},   {2, "7", "7-1", 0},   {2, "11", "11-1", 0},
      {2, "3", "2-1", 0},   {2, "25", "2-1", 0},  {2, "9", "2-1", 0},   {0, "7", "2-1", 2},
      {0, "3", "3-0", 0},
  };
  device->OnSetAddAnalog(1);
  device->OnSetAddDigital(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", typed " << c.typed);
    device->OnSetChannelTuningMode(c.mode);
    // Back to the known start; without it, a row that should tune nothing would show the channel
    // of the row before.
    ASSERT_EQ(0, device->SetChannel(2, 1, true, false));
    Type(c.typed);
    // OK tunes at once and spares the six-second time-out.
    Key(Core::Ok);
    EXPECT_EQ(CurrentChannel(), c.tuned);
    EXPECT_EQ(XPMSIM_ScanState(), c.scan);
    // A search left running would keep the scan state at 2 and spoil the next row, which may
    // expect 0.
    if (c.scan) device->AbortSingleChannelScan();
    popups->ClearAll(popups);
    Cycle();
  }
  // A number outside the antenna's channels searches nothing.
  device->OnSetChannelTuningMode(1);
  // Mode 1 searches when the number has no channel, as 9 did in the table, so here it is the
  // number itself that prevents the search.
  Type("70");
  Key(Core::Ok);
  EXPECT_EQ(XPMSIM_ScanState(), 0) << "70 is no antenna channel";
  EXPECT_FALSE(Entry()->ChannelTuned);
}

// Channel up and down in mode 2 on the antenna step over analog channels,
// with the mode as stored, before anything has read it.
TEST_F(LiveKeysTest, ChannelUpAndDownInModeTwoSkipAnalogChannels) {
  auto* store = Ew::New<PersistentData::PersistentData>();
  // Only a local pointer and the device refer to the store, so it is locked against being
  // reclaimed by the runtime until the end of the test.
  EwLockObject(store);
  store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
  device->PersistentData = store;
  store->PutInteger(S("ChannelTuningMode"), 2);
  // The device's own field says 0 while the store says 2, so the skipping below can only come from
  // the stored value.
  device->ChannelTuningMode = 0;
  auto number = [](Structures::VirtualChannel* channel) {
    return std::to_string(channel->Major) + "-" + std::to_string(channel->Minor);
  };
  // The last two arguments are the channel to start from: after 2-2 the line-up has 3-0 and then
  // 4-1.
  EXPECT_EQ(number(device->GetNextChannel(0, 2, 2)), "4-1") << "3-0 is skipped";
  EXPECT_EQ(number(device->GetPrevChannel(0, 11, 1)), "7-2") << "8-0 is skipped";
  // The same step once more through the key, to show that channel up follows the mode too.
  Tune(2, 2);
  Press(Core::ChannelUp);
  EXPECT_EQ(CurrentChannel(), "4-1");
  // Written straight to the store without telling the device; the next lookup is expected to
  // follow the new mode at once.
  store->PutInteger(S("ChannelTuningMode"), 1);
  EXPECT_EQ(number(device->GetNextChannel(0, 2, 2)), "3-0") << "other modes step through every channel";
  // The device lets go of the store before the lock is released, so that it does not keep a
  // pointer to an object that may be reclaimed.
  device->PersistentData = nullptr;
  EwUnlockObject(store);
}

TEST_F(LiveKeysTest, ChannelUpTunesAtOnceThenSurfsAfterTheGuardTime) {
  Press(Core::ChannelUp);
  EXPECT_EQ(CurrentChannel(), "2-2") << "the first press tunes at once";
  EXPECT_EQ(Shown(), "2-2");
  Wait(500);
  Key(Core::ChannelUp);
  EXPECT_EQ(CurrentChannel(), "2-2") << "a press within 1500 ms is ignored";
  // 500 and 1000 make the 1500 ms guard time, counted from the first press: the ignored press in
  // between has not restarted it.
  Wait(1000);
  EXPECT_TRUE(Entry()->InSurfMode);
  Key(Core::ChannelUp);
  Key(Core::ChannelUp);
  EXPECT_EQ(CurrentChannel(), "2-2") << "surfing only moves the number shown";
  EXPECT_EQ(Shown(), "4-1") << "3-0, then 4-1";
  // In surf mode the wait runs from the last press, and only its end tunes the number shown.
  Wait(1499);
  EXPECT_EQ(CurrentChannel(), "2-2");
  Wait(1);
  EXPECT_EQ(CurrentChannel(), "4-1") << "1500 ms after the last press";
  EXPECT_FALSE(Entry()->InSurfMode);
}

// Without a second press the entry goes through the 1500 ms guard time and then another 1500 ms of
// waiting for a key, three seconds in all.
TEST_F(LiveKeysTest, ASinglePressClosesAfterThreeSecondsAndChannelDownWraps) {
  Press(Core::ChannelDown);
  EXPECT_EQ(CurrentChannel(), "234-0") << "down from the first channel wraps to the last";
  EXPECT_EQ(Shown(), "234");
  Wait(1500);
  Wait(1499);
  EXPECT_NE(Entry(), nullptr);
  Wait(1);
  EXPECT_EQ(Entry(), nullptr);
}

// The entry still shows the tuned number when the key arrives. Press gives a non-null result
// although the channel stays, so the key is taken up without a step.
TEST_F(LiveKeysTest, ChannelUpAfterATunedNumberIsSwallowed) {
  Type("3");
  Key(Core::Ok);
  ASSERT_EQ(CurrentChannel(), "3-0");
  EXPECT_NE(Press(Core::ChannelUp), nullptr);
  EXPECT_EQ(CurrentChannel(), "3-0");
}

TEST_F(LiveKeysTest, TheVolumeBarStepsAndClosesTwoSecondsAfterTheLastKey) {
  device->SetVolume(30);
  Press(Core::VolumeUp);
  auto* bar = Open<CommonVolumeBar>(WinIDs::WIN_ID_VolumeBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Slider.Value, 31);
  EXPECT_EQ(A(bar->ValueText.String), "31");
  EXPECT_EQ(device->GetVolume(), 31);
  // Less than the two seconds the bar stays open. Had the keys below not restarted its timer, the
  // bar would close 500 ms later instead of lasting another 1999.
  Wait(1500);
  Key(Core::VolumeDown);
  Key(Core::VolumeDown);
  EXPECT_EQ(device->GetVolume(), 29);
  Wait(1999);
  EXPECT_NE(Open<CommonVolumeBar>(WinIDs::WIN_ID_VolumeBar), nullptr);
  Wait(1);
  EXPECT_EQ(Open<CommonVolumeBar>(WinIDs::WIN_ID_VolumeBar), nullptr);

  device->SetVolume(100);
  Press(Core::VolumeUp);
  EXPECT_EQ(device->GetVolume(), 100) << "at the top the value stays";
  // Exit closes the bar without waiting for the time-out.
  Key(Core::Exit);
  EXPECT_EQ(Open<CommonVolumeBar>(WinIDs::WIN_ID_VolumeBar), nullptr);
}

TEST_F(LiveKeysTest, MuteCyclesItsChoicesAndSwapsWithTheVolumeBar) {
  ASSERT_EQ(device->OnGetMute(), 0);
  Press(Core::Mute);
  auto* bar = Open<CommonMuteBar>(WinIDs::WIN_ID_MuteBar);
  ASSERT_NE(bar, nullptr);
  // With two choices the index steps through 0 and 1. The first press already moves from 0 to 1
  // and mutes, rather than just showing the present state.
  EXPECT_EQ(bar->MuteCount, 2);
  EXPECT_EQ(bar->MuteIndex, 1);
  EXPECT_EQ(device->OnGetMute(), 1);
  // Index 0 closes the bar: keep it until its index has been read.
  EwLockObject(bar);
  Key(Core::Mute);
  EXPECT_EQ(bar->MuteIndex, 0);
  EwUnlockObject(bar);
  EXPECT_EQ(device->OnGetMute(), 0);
  EXPECT_EQ(Open<CommonMuteBar>(WinIDs::WIN_ID_MuteBar), nullptr) << "index 0 closes the bar";

  Press(Core::Mute);
  ASSERT_NE(Open<CommonMuteBar>(WinIDs::WIN_ID_MuteBar), nullptr);
  Key(Core::VolumeUp);
  EXPECT_EQ(Open<CommonMuteBar>(WinIDs::WIN_ID_MuteBar), nullptr) << "volume replaces the mute bar";
  EXPECT_NE(Open<CommonVolumeBar>(WinIDs::WIN_ID_VolumeBar), nullptr);
  Key(Core::Mute);
  EXPECT_EQ(Open<CommonVolumeBar>(WinIDs::WIN_ID_VolumeBar), nullptr) << "and mute the volume bar";
}

// The bar is created directly, without the mute key, because the key would also step the choice.
// Index and icon must then come from the device's mute state when the option type is set.
TEST_F(LiveKeysTest, ABarOpenedWhileMutedShowsTheCurrentIcon) {
  device->OnSetMute(1);
  auto* bar = Ew::New<CommonMuteBar>();
  bar->OnSetOptionType(OptionDatabase::OPTION_TYPE_MUTE);
  EXPECT_EQ(bar->MuteIndex, 1);
  EXPECT_EQ(bar->Icon.Bitmap.get(), bar->MuteIcons[1].get());
}

// With an amplifier taking the sound the bar only shows the direction.
TEST_F(LiveKeysTest, TheAmplifierBarShowsTheKeysWithoutChangingTheSet) {
  // The bar is opened by its class instead of by a key. The cast gives null if the controller
  // opened a different form.
  device->SetVolume(40);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &NonMenuSystem::AmplifierVolumeBar::EwClass;
  auto* bar = Ew::Cast<NonMenuSystem::AmplifierVolumeBar>(popups->ChangeState(state));
  ASSERT_NE(bar, nullptr);
  Cycle();
  // The icons are compared by address, which works because loading the same resource again yields
  // the same shared object.
  auto* minus = static_cast<Resources::Bitmap*>(
      EwLoadResource(&Bitmaps::AmplifierVolumeMinus, &Resources::Bitmap::EwClass));
  Key(Core::VolumeDown);
  EXPECT_EQ(bar->Direction.Bitmap.get(), minus);
  EXPECT_EQ(device->GetVolume(), 40);
  Key(Core::VolumeUp);
  EXPECT_NE(bar->Direction.Bitmap.get(), minus);
  EXPECT_EQ(device->GetVolume(), 40);
}

// The caption key opens its pop-up on the current choice without writing;
// the same key steps to the next choice with one write.
TEST_F(LiveKeysTest, CaptionAndAudioKeysOpenAndStepTheirOptions) {
  auto* option = database->GetOptionData(SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE);
  ASSERT_NE(option, nullptr);
  device->OnSetClosedCaptionState(2);
  // Read back through the option's reference rather than assumed to be the 2 set above, so the
  // later comparisons hold whatever form the option keeps the value in.
  int32_t before = EwOnGetInt32(option->RefValue);
  // Recording makes the platform calls countable; it is switched off again at the end.
  XPMSIM_SetCallRecording(1);
  XPMSIM_ClearCalls();
  Press(Core::ClosedCaption);
  auto* popup = Open<OptionDialogWithCaption>(WinIDs::WIN_ID_OptionDialogWithCaption);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->OptionType, SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE);
  EXPECT_EQ(Open<OptionDialogWithCaption>(WinIDs::WIN_ID_PictureSizeDialog), nullptr);
  // With a single choice, a step would wrap round to the same one and the checks below could not
  // tell that anything had moved.
  ASSERT_GT(popup->ChoiceCount, 1);
  option->Value = before;
  // Translates the stored value into the index of its choice, so the expected focus is worked out
  // from the option and not fixed in the test.
  option->Val2Id(option);
  int32_t first = option->Id;
  EXPECT_EQ(popup->GetIndexOf(Ew::Cast<Forms::Ctrl>(popup->Focus.get())), first);
  // Counts the recorded calls whose line starts with XPM_Set; rfind with position 0 matches only
  // at the beginning. The loop ends when there is no further call to fetch.
  auto writes = [] {
    int count = 0;
    char line[256];
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i)
      if (std::string(line).rfind("XPM_Set", 0) == 0) ++count;
    return count;
  };
  EXPECT_EQ(writes(), 0) << "opening writes nothing";

  // Forgets the calls made so far, so that the count covers this one step.
  XPMSIM_ClearCalls();
  Key(Core::ClosedCaption);
  EXPECT_EQ(popup->GetIndexOf(Ew::Cast<Forms::Ctrl>(popup->Focus.get())), (first + 1) % popup->ChoiceCount);
  EXPECT_NE(EwOnGetInt32(option->RefValue), before);
  EXPECT_GE(writes(), 1);
  Key(Core::Up);
  EXPECT_EQ(EwOnGetInt32(option->RefValue), before) << "up steps back and applies at once";

  Key(Core::Audio);
  auto* audio = Open<OptionDialogWithCaption>(WinIDs::WIN_ID_OptionDialogWithCaption);
  ASSERT_NE(audio, nullptr);
  // The two pop-ups share a window id, so only a different object shows that the old one was
  // replaced and not reused.
  EXPECT_NE(audio, popup) << "the audio key replaces the caption pop-up";
  EXPECT_EQ(audio->OptionType, SkinBin::OPTION_TYPE_MTS_KEY);
  Key(Core::Ok);
  EXPECT_EQ(Open<OptionDialogWithCaption>(WinIDs::WIN_ID_OptionDialogWithCaption), nullptr);
  XPMSIM_SetCallRecording(0);
}

// The source is neither of the tuners, and the test sets up no device to answer, so the refusal is
// the expected result.
TEST_F(LiveKeysTest, AudioOffTheTunerIsRefusedUnlessACecDeviceAnswers) {
  device->SetSource(0, 16);
  Press(Core::Audio);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeNotAvailable);
}

TEST_F(LiveKeysTest, PictureKeysKeepThePictureSizeIdForThePictureSizePopUpAlone) {
  Press(Core::PictureMode);
  auto* mode = Open<OptionDialogWithCaption>(WinIDs::WIN_ID_OptionDialogWithCaption);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->OptionType, SkinBin::OPTION_TYPE_PICTURE_MODE);
  // The second pop-up takes the place of the first although their ids differ, which the last check
  // confirms by looking for the old id.
  Press(Core::PictureSize);
  auto* size = Open<OptionDialogWithCaption>(WinIDs::WIN_ID_PictureSizeDialog);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->OptionType, SkinBin::OPTION_TYPE_PICTURE_SIZE);
  EXPECT_EQ(Open<OptionDialogWithCaption>(WinIDs::WIN_ID_OptionDialogWithCaption), nullptr);
}

// The option pop-ups have window ids of their own, but the service manager
// still hears of them as it did under the picture-size dialog's id.
TEST_F(LiveKeysTest, TheOptionPopUpsAreReportedAsBefore) {
  // Returns the first two words of the latest report of event 8. If there was none the result is
  // empty, so a missing report fails the comparison instead of passing unnoticed.
  auto lastInputReport = [] {
    std::vector<int32_t> words;
    for (int i = 0; i < TVCTL_AsyncEventCount(); ++i) {
      TVCTL_AsyncEvent report{};
      if (TVCTL_GetAsyncEvent(i, &report) && report.event == 8 && report.stored >= 8) {
        words.assign(2, 0);
        // The report carries raw bytes, so the words are copied out; the size check above makes
        // sure that all eight are there.
        std::memcpy(words.data(), report.block, 8);
      }
    }
    return words;
  };
  for (uint16_t key : {Core::ClosedCaption, Core::Sleep, Core::PictureSize}) {
    SCOPED_TRACE(key);
    Press(key);
    Cycle();
    EXPECT_EQ(lastInputReport(), (std::vector<int32_t>{1, 9})) << "shown, as a menu";
    popups->ClearAll(popups);
    Cycle();
  }
}

TEST_F(LiveKeysTest, SleepSetsTheChosenTimeOnOk) {
  Press(Core::Sleep);
  auto* sleep = Open<SleepTimerDialog>(WinIDs::WIN_ID_SleepTimerDialog);
  ASSERT_NE(sleep, nullptr);
  // The narrow form, used when no sleep time is running; with time left the pop-up is 450 wide to
  // hold the longer caption.
  EXPECT_EQ(Size(sleep->Bounds), (XPoint{232, 292}));
  Key(Core::Up);
  EXPECT_EQ(sleep->Focus.get(), &sleep->Buttons[6]) << "up from the first wraps to the last";
  // From the last button, one step down wraps to the first and the next reaches the second, which
  // is 15 minutes.
  Key(Core::Down);
  Key(Core::Down);
  Key(Core::Ok);
  EXPECT_EQ(device->GetSleepTimer(), 15);
  EXPECT_EQ(Open<SleepTimerDialog>(WinIDs::WIN_ID_SleepTimerDialog), nullptr);

  device->SetSleepTimer(25);
  Press(Core::Sleep);
  sleep = Open<SleepTimerDialog>(WinIDs::WIN_ID_SleepTimerDialog);
  ASSERT_NE(sleep, nullptr);
  EXPECT_EQ(Size(sleep->Bounds).X, 450);
  EXPECT_EQ(A(sleep->Caption), "Sleep: STB will turn off in 25 minutes");
  // No arrow key was pressed: the pop-up opens on its first choice, which is the one that cancels
  // the timer.
  Key(Core::Ok);
  EXPECT_EQ(device->GetSleepTimer(), 0) << "Leave STB On switches the sleep timer off";
  EXPECT_EQ(device->OnGetRemainSleepTime(), 0);

  // The next pop-up announces no time left.
  Press(Core::Sleep);
  sleep = Open<SleepTimerDialog>(WinIDs::WIN_ID_SleepTimerDialog);
  ASSERT_NE(sleep, nullptr);
  EXPECT_EQ(Size(sleep->Bounds).X, 232);
  EXPECT_EQ(A(sleep->Caption), "Sleep");
}

// TV toggles the tuners on live television and takes the first from an
// input; from the media player's source, or an application's that the
// source list does not hold, it goes back to the tuner watched before.
TEST_F(LiveKeysTest, TvGoesBackToTheTunerWatchedBeforeTheMediaPlayer) {
  // 0 and 29 are the two tuners; 40 is the application source missing from the source list.
  constexpr int32_t kTuner1 = 0, kTuner2 = 29, kHdmi = 15, kMediaPlayer = 22, kApplication = 40;
  struct Case {
    const char* name;
    std::vector<int32_t> watched;  // the sources the main window shows in turn
    int32_t after;
  };
  const Case cases[] = {
      {"the other tuner from the first", {kTuner1}, kTuner2},
      {"the other tuner from the second", {kTuner2}, kTuner1},
      {"the first tuner from an input", {kHdmi}, kTuner1},
      {"back to the second tuner from the media player", {kTuner2, kMediaPlayer}, kTuner2},
      {"back to the first tuner from the media player", {kTuner1, kMediaPlayer}, kTuner1},
      {"not the second by an unlisted source's type", {kTuner1, kApplication}, kTuner1},
      {"the first tuner from the media player entered from an input", {kHdmi, kMediaPlayer}, kTuner1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an input, so the tuner the previous row ended on is not the current
    // source when its own sequence begins.
    device->SetSource(0, kHdmi);
    for (int32_t source : c.watched) ASSERT_EQ(device->SetSource(0, source), 0);
    Cycle();
    Press(Core::Tv);
    EXPECT_EQ(device->GetCurrentSource(0), c.after);
  }
}

}  // namespace
}  // namespace LiveTests

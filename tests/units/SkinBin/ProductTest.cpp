/*
 * Checks the device calls that pass through to the simulated middleware: timers, channels, logos,
 * audio information, source rings, picture-in-picture and options set by id. A typical test
 * prepares the middleware, calls the device, and then looks at the returned value, the stored
 * value or the recorded middleware calls. Failures are forced by call name to see which fallback
 * the device gives. SetUp resets the settings and turns call recording on, which the call counts
 * rely on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SkinBinFixture.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_product.h"
#include "platform/xpm_sources.h"
#include "units/ProductOptions/OptionDatabase.h"

namespace ProductFakes {

// One option bound to the white-balance red value, mapping choices through
// a table, and one without a value.
class WhiteBalanceModule : public OptionDatabase::OptionModuleClass {
  EW_CLASS()
 public:
  WhiteBalanceModule(XObject* link, XHandle argument) : OptionModuleClass(link, argument) {}
  OptionDatabase::OptionDataClass* GetOptionData(int32_t index) override {
    // Index 0 gives the option that a test binds to a value, index 1 the one left unbound, and
    // other indexes give null like an unknown option.
    if (index == 0) return &Red;
    if (index == 1) return &Unbound;
    return nullptr;
  }
  void Prepare(XObject* sender) {
    // Num serves as a counter here: it tells how many times the option was initialised.
    if (auto* option = Ew::Cast<OptionDatabase::OptionDataClass>(sender)) ++option->Num;
  }
  void Id2Val(XObject* sender) {
    // The mask keeps the lookup inside the four entries; choice 3 gives 40 and choice 0 gives -20.
    if (auto* option = Ew::Cast<OptionDatabase::OptionDataClass>(sender)) option->Value = Values[option->Id & 3];
  }
  OptionDatabase::OptionDataClass Red{this, 0};
  OptionDatabase::OptionDataClass Unbound{this, 0};
  int32_t Values[4] = {-20, 0, 20, 40};
};

}  // namespace ProductFakes

EW_DEFINE_CLASS(ProductFakes::WhiteBalanceModule, OptionDatabase::OptionModuleClass)

namespace {

using namespace SkinBinTests;

class ProductTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetSettings();
    XPMSIM_SetCallRecording(1);
  }
  // The middleware knows a timer once it has been written.
  static void CreateTimer(SkinBin::Wrapper* wrapper, int32_t id) {
    auto* timer = Ew::New<Structures::TimerData>();
    timer->TimerId = id;
    // The record needs a StartTime object of its own before it is handed to SetTimer.
    timer->StartTime = Ew::New<Structures::LocalTime>();
    ASSERT_EQ(0, wrapper->SetTimer(timer));
    // Dropping the call made here lets a test count only the XPM_SetTimer calls that it causes
    // itself.
    XPMSIM_ClearCalls();
  }
};

// The volume has two homes: timer 0 together with the store, or Aux1 of the record being edited.
// TimerEditing and EditedTimer decide between them, and both must be set for the record to be
// used.
TEST_F(ProductTest, OnTimerVolumeGoesThroughTimerZeroUnlessARecordIsBeingEdited) {
  SkinBin::Wrapper* wrapper = NewWrapper(true);
  auto* store = wrapper->PersistentData.get();
  CreateTimer(wrapper, 0);

  // Not editing: timer 0 is read, changed and written back.
  wrapper->TimerEditing = false;
  wrapper->OnSetOnTimerVolume(45);
  EXPECT_EQ(45, store->GetInteger(S("OnTimer_Volume")));
  EXPECT_EQ(1u, CallsOf("XPM_SetTimer").size());
  // Writing the store behind the device's back shows that the getter reads the store, and that it
  // refreshes the OnTimerVolume field on the way.
  store->PutInteger(S("OnTimer_Volume"), 33);
  EXPECT_EQ(33, wrapper->OnGetOnTimerVolume());
  EXPECT_EQ(33, wrapper->OnTimerVolume);

  // A record being edited: only the record changes; its dialog stores it.
  wrapper->TimerEditing = true;
  auto* edited = Ew::New<Structures::TimerData>();
  edited->Aux1 = 12;
  wrapper->EditedTimer = edited;
  // The record must now be kept alive by the device's EditedTimer.
  EwReclaimMemory();
  EXPECT_EQ(12, wrapper->OnGetOnTimerVolume());
  wrapper->OnSetOnTimerVolume(20);
  EXPECT_EQ(20, edited->Aux1);
  // The store still has 33 and the call count is still one, so the edit touched neither the store
  // nor timer 0.
  EXPECT_EQ(33, store->GetInteger(S("OnTimer_Volume")));
  EXPECT_EQ(1u, CallsOf("XPM_SetTimer").size());

  // Editing but no record held: timer 0 again.
  wrapper->EditedTimer = nullptr;
  EXPECT_EQ(33, wrapper->OnGetOnTimerVolume());
}

// With no store and an unreadable timer 0, the field is the only place left for the 17, and no
// timer is written from a record that could not be read.
TEST_F(ProductTest, OnTimerVolumeKeepsTheCacheWhenTimerZeroCannotBeRead) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  XPMSIM_FailCall("XPM_GetTimer", 3);
  wrapper->OnSetOnTimerVolume(17);
  EXPECT_EQ(17, wrapper->OnGetOnTimerVolume());
  EXPECT_TRUE(CallsOf("XPM_SetTimer").empty());
}

TEST_F(ProductTest, ResetTimerRewritesTheOffFieldsAndKeepsTheRest) {
  SkinBin::Wrapper* wrapper = NewWrapper(true);
  CreateTimer(wrapper, 2);
  Structures::TimerData* timer = wrapper->GetTimer(2);
  ASSERT_NE(nullptr, timer);
  // Each field gets a value that differs from its reset value, so a field that the reset skipped
  // would show.
  timer->Enable = true;
  timer->DaysOfWeek = 0x7F;
  timer->Duration = 60;
  timer->Source = 0;
  timer->Major = 7;
  timer->Minor = 1;
  timer->TimesType = 5;
  timer->StartTime->Hour = 21;
  ASSERT_EQ(0, wrapper->SetTimer(timer));

  wrapper->ResetTimer(2);
  // Fetched again from the middleware, so the checks see what ResetTimer wrote and not the record
  // filled above.
  Structures::TimerData* reset = wrapper->GetTimer(2);
  ASSERT_NE(nullptr, reset);
  EXPECT_FALSE(reset->Enable);
  EXPECT_EQ(0, reset->DaysOfWeek);
  // The duration goes back to 3600 from the 60 written above.
  EXPECT_EQ(3600, reset->Duration);
  EXPECT_EQ(-1, reset->Source);
  EXPECT_EQ(-2, reset->Major);
  EXPECT_EQ(-2, reset->Minor);
  EXPECT_EQ(2, reset->MapId);
  EXPECT_EQ(0, reset->StartEarly);
  EXPECT_EQ(0, reset->EndDelay);
  EXPECT_EQ(30, reset->Aux1);
  // The kind of repetition and the start time are the fields that have to survive: still 5 and 21.
  EXPECT_EQ(5, reset->TimesType);
  EXPECT_EQ(21, reset->StartTime->Hour);
}

// Mode 0 changes nothing. Otherwise statuses 0 and 16 set the aging mode to 0, while 17 and 48
// start the given mode if none is running: before 0 with mode 2 and status 48 gives 2, but before
// 3 with mode 5 and status 17 stays 3.
TEST_F(ProductTest, AgingModeFollowsAcquisitionFailures) {
  struct Case {
    int32_t before, mode, status, after;
  } cases[] = {
      {0, 0, 17, 0},   // mode 0: nothing
      {3, 0, 16, 3},   // mode 0 does not clear either
      {0, 3, 17, 3},   // failure starts aging
      {0, 3, 16, 0},   {0, 3, 0, 0},  // acquisitions leave it off
      {3, 5, 17, 3},   // a further failure keeps the running mode
      {3, 5, 16, 0},   {3, 5, 0, 0},  // acquired source or channel ends it
      {0, 2, 48, 2},
  };
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  for (const Case& c : cases) {
    // The field is set directly for each row, so the rows do not depend on one another.
    wrapper->TVAgingMode = c.before;
    wrapper->ProcessAgingMode(c.mode, c.status);
    EXPECT_EQ(c.after, wrapper->TVAgingMode) << c.before << " " << c.mode << " " << c.status;
  }
}

TEST_F(ProductTest, BigChannelLogosCoverIndexesZeroToFiftySeven) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  EwReclaimMemory();  // the logos are held by the device interface
  // The values next to the valid range, -1 and 58, and far outside it must give null and not some
  // neighbouring logo.
  for (int32_t index : {-1, 58, 1000, INT32_MIN}) EXPECT_EQ(nullptr, wrapper->GetBigChannelLogo(index)) << index;
  Resources::Bitmap* first = wrapper->GetBigChannelLogo(0);
  Resources::Bitmap* last = wrapper->GetBigChannelLogo(57);
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, last);
  EXPECT_NE(first, last);
  // Asks for every index, so one missing bitmap, or one with another frame size or count, is
  // reported with its number.
  for (int32_t index = 0; index < 58; ++index) {
    Resources::Bitmap* logo = wrapper->GetBigChannelLogo(index);
    ASSERT_NE(nullptr, logo) << index;
    EXPECT_EQ((XPoint{55, 41}), logo->OnGetFrameSize()) << index;
    EXPECT_EQ(3, logo->OnGetNoOfFrames()) << index;
  }
}

TEST_F(ProductTest, ChannelLogoIndexIsKeptWithTheChannel) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  Structures::VirtualChannel* current = wrapper->GetCurrentChannel();
  // The index is stored with a channel the middleware knows, so the test needs a real current
  // channel first.
  ASSERT_GT(current->Major, 0);
  EXPECT_EQ(0, wrapper->GetChannelLogoIndex(current->Major, current->Minor));
  EXPECT_EQ(0, wrapper->SetChannelLogoIndex(current->Major, current->Minor, 9));
  EXPECT_EQ(9, wrapper->GetChannelLogoIndex(current->Major, current->Minor));
  // Storing for an unknown channel returns an error, and reading it gives 0, the same as a known
  // channel without a logo.
  EXPECT_NE(0, wrapper->SetChannelLogoIndex(999, 9, 4));
  EXPECT_EQ(0, wrapper->GetChannelLogoIndex(999, 9)) << "unknown channel";
}

// A timer channel of -2 or 0 means that none is set, and the getter then puts in the current
// channel. It also writes that channel into timer 0, so reading the property can change the timer.
TEST_F(ProductTest, TimerChannelFallsBackOnTheChannelTheTimerWouldStartFrom) {
  SkinBin::Wrapper* wrapper = NewWrapper(true);
  wrapper->TimerEditing = false;
  CreateTimer(wrapper, 0);
  Structures::VirtualChannel* current = wrapper->GetCurrentChannel();
  ASSERT_GT(current->Major, 0);
  const int32_t currentPacked = wrapper->UniteChannelNum(current->Major, current->Minor);

  struct Case {
    int32_t major, minor;
    int32_t expected;  // packed
  } cases[] = {
      {-2, -2, currentPacked},
      {0, 0, currentPacked},
      {current->Major, current->Minor, currentPacked},
      {9, 1, wrapper->UniteChannelNum(9, 1)},  // a set channel is kept as it is
  };
  for (const Case& c : cases) {
    // Timer 0 is read anew in each round because the getter in the round before may have rewritten
    // it.
    Structures::TimerData* timer = wrapper->GetTimer(0);
    ASSERT_NE(nullptr, timer);
    timer->Source = 0;
    // The timer is put on the tuner and on the map in use, so the current channel is the one it
    // would start from.
    timer->MapId = wrapper->OnGetAntCableIn();
    timer->Major = c.major;
    timer->Minor = c.minor;
    wrapper->SetTimer(timer);
    EXPECT_EQ(c.expected, wrapper->OnGetTimerChannel()) << c.major << "-" << c.minor;
    // Reads the timer back to show that the channel was stored and not just returned.
    EXPECT_EQ(c.expected, wrapper->UniteChannelNum(wrapper->GetTimer(0)->Major, wrapper->GetTimer(0)->Minor));
  }

  // Nothing to start from: the timer is not written with a made-up channel.
  Structures::TimerData* timer = wrapper->GetTimer(0);
  timer->Major = -2;
  timer->Minor = -2;
  wrapper->SetTimer(timer);
  XPMSIM_FailCall("XPM_GetTempCurrentChannel", 2);
  // Cleared after the SetTimer above, so a recorded XPM_SetTimer can only come from the getter.
  XPMSIM_ClearCalls();
  EXPECT_EQ(-2, wrapper->SplitChannelNum(wrapper->OnGetTimerChannel(), true));
  EXPECT_TRUE(CallsOf("XPM_SetTimer").empty());
}

TEST_F(ProductTest, TempCurrentChannelOfTheOtherMapIsItsFirstChannel) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  int32_t medium = wrapper->OnGetAntCableIn();
  // The second argument picks the map, true for medium 1. Asking for the map in use must give the
  // current channel.
  Structures::VirtualChannel* same = wrapper->GetTempCurrentChannel(false, medium == 1);
  EXPECT_TRUE(wrapper->IsSameChannelWithCurrent(same));
  Structures::VirtualChannel* other = wrapper->GetTempCurrentChannel(false, medium != 1);
  // Switches the middleware only after the other channel was fetched, so the device had to find it
  // while its own map was active. The first channel of that map is then asked for directly, for
  // comparison.
  ASSERT_EQ(0, XPM_SetMedium(medium == 1 ? 0 : 1));
  XPM_VirtualChannel first{};
  ASSERT_EQ(0, XPM_GetNextChannel(-1, -1, 0, -1, -1, &first, 0, 0, 0));
  EXPECT_EQ(first.major, other->Major);
  EXPECT_EQ(first.minor, other->Minor);
  XPMSIM_FailCall("XPM_GetTempCurrentChannel", 2);
  Structures::VirtualChannel* none = wrapper->GetTempCurrentChannel(true, false);
  // A failed lookup still returns a channel object, with -2 in both parts to say there is none.
  EXPECT_EQ(-2, none->Major);
  EXPECT_EQ(-2, none->Minor);
}

TEST_F(ProductTest, AudioServiceInfoIsFilledOnlyForADigitalProgramme) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  SkinBin::CurrentAudioServiceInfo* kept = wrapper->GetCurrentAudioServiceInfo(-1);
  EXPECT_EQ("WBC", A(kept->Name));
  EXPECT_EQ("WBC", A(kept->Language));
  EXPECT_TRUE(CallsOf("XPM_GetCurrentAudioServiceInfo").empty()) << "a negative window is not asked";

  Structures::VirtualChannel* current = wrapper->GetCurrentChannel();
  // The programme must be digital for the information to be filled in, so this is checked before
  // anything is read from it.
  ASSERT_TRUE(wrapper->IsDigitalChannel(current->Major, current->Minor));
  ASSERT_EQ(0, XPMSIM_SetAudioServices(0, "spa,eng"));
  SkinBin::CurrentAudioServiceInfo* info = wrapper->GetCurrentAudioServiceInfo(0);
  EXPECT_EQ("Dolby Digital", A(info->Name));
  // Of the two services set up, the first one is reported.
  EXPECT_EQ("spa", A(info->Language));
  EXPECT_EQ(3, info->AudioFormat);

  XPMSIM_FailCall("XPM_GetCurrentAudioServiceInfo", 4);
  SkinBin::CurrentAudioServiceInfo* failed = wrapper->GetCurrentAudioServiceInfo(0);
  // After a failure the starting texts are back and the format is 0, not the 3 from the successful
  // call.
  EXPECT_EQ("WBC", A(failed->Name));
  EXPECT_EQ(0, failed->AudioFormat);
}

TEST_F(ProductTest, TextFilesAreReadFromTheSetsFileSystem) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  char host[4096];
  // Turns a path on the set into the path on the host where the simulated file system keeps it.
  ASSERT_EQ(0, TV_PrepareSetPath("/ZELK/eula-RK825U.txt", host, sizeof host));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the device reads it.
  std::ofstream(host) << "Licence\nterms";
  EXPECT_EQ("Licence\nterms", A(wrapper->ReadFromFile(S("/ZELK/eula-RK825U.txt"))));
  // A missing file and an empty path both give an empty string, so a caller cannot tell them from
  // an empty file.
  EXPECT_EQ("", A(wrapper->ReadFromFile(S("/ZELK/missing.txt"))));
  EXPECT_EQ("", A(wrapper->ReadFromFile(S(""))));
  EXPECT_EQ("", A(wrapper->ReadFromFile(S("/ZELK/../../etc/hostname")))) << "no way out of the set";
}

TEST_F(ProductTest, PowerOnTimeIsTheMiddlewaresCounterOrZero) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  XPMSIM_SetPowerOnTime(1234);
  EXPECT_EQ(1234, wrapper->GetPowerOnTime());
  // The counter still stands at 1234, so the 0 comes from the failed call.
  XPMSIM_FailCall("XPM_GetPowerOnTime", 1);
  EXPECT_EQ(0, wrapper->GetPowerOnTime());
}

// Builds ring 1 from an input and the current tuner channel, then walks it through the middleware
// to see what was stored and in which order.
TEST_F(ProductTest, FavouriteSourceRingsKeepInputsAndTunerChannels) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  Structures::VirtualChannel* current = wrapper->GetCurrentChannel();
  bool cable = wrapper->OnGetAntCableIn() == 1;
  EXPECT_EQ(0, wrapper->AddSourceToRing(1, 15, false, nullptr));
  EXPECT_EQ(0, wrapper->AddSourceToRing(1, 0, cable, current));
  EXPECT_EQ(0, wrapper->AddSourceToRing(1, 15, false, nullptr)) << "listed once";
  EXPECT_NE(0, wrapper->AddSourceToRing(1, 3, false, nullptr)) << "no such input";
  EXPECT_NE(0, wrapper->AddSourceToRing(0, 15, false, nullptr)) << "the master ring holds channels only";
  int count = 0;
  ASSERT_EQ(0, XPM_GetNumSourcesInRing(1, &count));
  // Three additions succeeded, but the repeated one added nothing.
  EXPECT_EQ(2, count);

  int source = 0, flag = 0;
  XPM_VirtualChannel channel{};
  // Source -1 starts the walk at the first entry; each later call passes the entry just received
  // to get the one after it.
  ASSERT_EQ(0, XPM_GetNextSource(1, -1, 0, 0, 0, &source, &flag, &channel, 0));
  EXPECT_EQ(15, source);
  ASSERT_EQ(0, XPM_GetNextSource(1, source, flag, channel.major, channel.minor, &source, &flag, &channel, 0));
  EXPECT_EQ(0, source);
  // For a tuner entry the flag tells cable from antenna, and the channel is stored along with it.
  EXPECT_EQ(cable ? 1 : 0, flag);
  EXPECT_EQ(current->Major, channel.major);
  EXPECT_EQ(current->Minor, channel.minor);
  EXPECT_EQ(XPM_ERR_END_OF_RING,
            XPM_GetNextSource(1, source, flag, channel.major, channel.minor, &source, &flag, &channel, 0));
  // The last argument decides what happens at the end: 0 gives the end-of-ring error as above, 1
  // continues with the first entry.
  ASSERT_EQ(0, XPM_GetNextSource(1, source, flag, channel.major, channel.minor, &source, &flag, &channel, 1));
  EXPECT_EQ(15, source) << "round to the first";

  EXPECT_EQ(0, wrapper->RemoveSourceFromRing(1, 15, false, nullptr));
  // A second removal fails, unlike a second addition, which succeeds without effect.
  EXPECT_NE(0, wrapper->RemoveSourceFromRing(1, 15, false, nullptr));
  ASSERT_EQ(0, XPM_GetNumSourcesInRing(1, &count));
  EXPECT_EQ(1, count);
}

TEST_F(ProductTest, TunerIdSignalAndPictureInPictureSettings) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  ASSERT_TRUE(wrapper->IsTunerSource());
  Structures::VirtualChannel* current = wrapper->GetCurrentChannel();
  // The limit is 20: a signal of 19 counts as low, 20 does not.
  for (int signal : {0, 19, 20, 90}) {
    ASSERT_EQ(0, XPMSIM_SetChannelSignal(current->Major, current->Minor, signal));
    EXPECT_EQ(signal < 20, wrapper->IsCHLowSignal()) << signal;
  }
  EXPECT_EQ(0, wrapper->GetCurrentTunerId());
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 15));
  EXPECT_EQ(2, wrapper->GetCurrentTunerId()) << "no tuner in the main window";

  wrapper->OnSetPipMode(1);
  EXPECT_EQ(1, wrapper->OnGetPipMode());
  wrapper->OnSetPipSize(2);
  EXPECT_EQ(2, wrapper->OnGetPipSize());
  wrapper->OnSetPipSource(5);
  EXPECT_EQ(5, wrapper->OnGetPipSource());
  wrapper->OnSetPipAudio(7);
  // Writing 7 reads back as 1, so this setting does not keep the number it was given.
  EXPECT_EQ(1, wrapper->OnGetPipAudio());
  wrapper->OnSetPipMode(0);
  EXPECT_EQ(0, wrapper->OnGetPipMode());
  // The source was 5 while the mode was on; switching the mode off makes it read 0.
  EXPECT_EQ(0, wrapper->OnGetPipSource()) << "the sub window shows nothing while off";
}

// Covers the path from an option id to a value on the device: the database finds the option,
// DoInitialize prepares it, its Id is set, SetId2Val turns the Id into a Value, and RefValue
// writes that to the device.
TEST_F(ProductTest, RefValueFromIndexRunsTheOptionProtocolWithoutAScreen) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  const int32_t redId = OptionDatabase::MakeOptionId(0x87, 0);
  const int32_t unboundId = OptionDatabase::MakeOptionId(0x87, 1);
  wrapper->WB_Red = 5;
  wrapper->SetRefValueFromIndex(redId, 2);  // no database linked yet
  EXPECT_EQ(5, wrapper->WB_Red);

  auto* db = Ew::New<SkinBin::OptionDatabaseClass>();
  auto* module = Ew::New<ProductFakes::WhiteBalanceModule>();
  // Entry 7 of the product table answers module number 0x87, which both ids above use.
  db->ProductModules[7] = module;
  wrapper->OptionDB = db;
  module->Red.RefValue =
      Ew::MakeRef<&SkinBin::Wrapper::OnGetWB_Red, &SkinBin::Wrapper::OnSetWB_Red>(wrapper);
  module->Red.DoInitialize = Ew::MakeSlot<&ProductFakes::WhiteBalanceModule::Prepare>(module);
  module->Red.SetId2Val = Ew::MakeSlot<&ProductFakes::WhiteBalanceModule::Id2Val>(module);
  // The module must now stay alive through the device's OptionDB link.
  EwReclaimMemory();

  wrapper->SetRefValueFromIndex(redId, 3);
  // Choice 3 is looked up as Values[3], and the resulting 40 reaches WB_Red through the reference.
  EXPECT_EQ(40, wrapper->WB_Red);
  EXPECT_EQ(1, module->Red.Num) << "initialised first";
  EXPECT_EQ(3, module->Red.Id);
  wrapper->SetRefValueFromIndex(redId, 0);
  EXPECT_EQ(-20, wrapper->WB_Red);

  // Default mapping and no value reference: the option changes, nothing is written.
  module->Unbound.Offset = 10;
  wrapper->SetRefValueFromIndex(unboundId, 4);
  // Without a SetId2Val slot the value is the choice plus the offset: 4 + 10 = 14.
  EXPECT_EQ(14, module->Unbound.Value);
  EXPECT_EQ(-20, wrapper->WB_Red);

  // Ids the database does not answer change nothing.
  for (int32_t id : {OptionDatabase::MakeOptionId(0x87, 2), OptionDatabase::MakeOptionId(0x86, 0),
                     OptionDatabase::MakeOptionId(1, 0)})
    wrapper->SetRefValueFromIndex(id, 1);
  EXPECT_EQ(-20, wrapper->WB_Red);
  // Two initialisations belong to the two earlier calls for Red, so none of the unanswered ids
  // reached it.
  EXPECT_EQ(2, module->Red.Num);
}

}  // namespace

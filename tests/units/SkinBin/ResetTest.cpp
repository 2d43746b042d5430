/*
 * Checks the wrapper's full reset against the persistent store, and the copying and storing of
 * timers. The reset tests fill the store with known keys, call ResetAll, and then look at which
 * keys are left, which defaults were written and whether saving was held back meanwhile. A fake
 * default-data slot takes part in the reset and records what it saw, so the test can look inside a
 * call that has already returned. The timer test needs no reset and works on timer objects
 * directly.
 */
#include <gtest/gtest.h>

#include "SkinBinFixture.h"

namespace ResetFakes {

// Writes the default keys the way the root's default-data slot does, and
// notes whether saving was off while it ran.
class Defaults : public XObject {
  EW_CLASS()
 public:
  Defaults(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Load(XObject*) {
    ++calls;
    // Sampled inside the callback because the flag is true again once ResetAll has returned, so
    // the test could not see it from outside.
    autoSyncSeen = store->AutoSyncData;
    store->PutInteger(EwNewStringAnsi("AutomaticPowerDown"), 1);
  }
  // Must be set before the slot can fire, since Load uses it without a check.
  PersistentData::PersistentData* store = nullptr;
  int calls = 0;
  // Starts as true, the value the test rejects, so the check passes only if Load ran and found
  // saving off.
  bool autoSyncSeen = true;
};

}  // namespace ResetFakes

EW_DEFINE_CLASS(ResetFakes::Defaults, XObject)

namespace {

using namespace SkinBinTests;

class ResetTest : public SkinBinTest {};

// "Language" goes too, and comes back as English (0) from the language reset.
const char* const RemovedKeys[] = {"Password",        "Source15Disable", "SourceLabel3",  "OSDLockStatus",
                                   "RRTRegion",       "RetailMode",    "Lorvex",
                                   "NetworkType",     "InputLock",       "PallixActivated", "EnableAutoInput",
                                   "PIN3D",           "AutomaticPowerDown_User",          "MainMenuIndex",
                                   "HDMIInformationDisplay", "ThreeD_EnableTimer", "CB_Favorites",
                                   "ResetMark_Picture", "OnTimer_Volume"};
// These must survive, which shows that the reset works from a list of keys and does not empty the
// whole store.
const char* const KeptKeys[] = {"CBListMask", "ScreenSaverColor", "MyKey"};

TEST_F(ResetTest, RemovesTheKeyListWritesDefaultsAndSavesOnce) {
  SkinBin::Wrapper* wrapper = NewWrapper(true);
  PersistentData::PersistentData* store = wrapper->PersistentData;
  // The keys are given a value first, so that a key missing afterwards was removed and not merely
  // never there.
  for (const char* key : RemovedKeys) store->PutString(S(key), S("7"));
  for (const char* key : KeptKeys) store->PutString(S(key), S("7"));
  store->PutString(S("Language"), S("7"));
  auto* defaults = Keep(Ew::New<ResetFakes::Defaults>());
  defaults->store = store;
  store->OnLoadDefaultData = Ew::MakeSlot<&ResetFakes::Defaults::Load>(defaults);
  wrapper->OnSetPallixIndex(2);
  // Language 2 differs from the 0 expected after the reset, so the later checks cannot pass on an
  // unchanged value.
  wrapper->OnSetMenuLanguage(2);

  wrapper->ResetAll();

  for (const char* key : RemovedKeys) EXPECT_FALSE(store->IsStringExist(S(key))) << key;
  for (const char* key : KeptKeys) EXPECT_TRUE(store->IsStringExist(S(key))) << key;
  EXPECT_EQ(1, defaults->calls);
  EXPECT_FALSE(defaults->autoSyncSeen) << "no save while the keys go";
  EXPECT_TRUE(store->AutoSyncData);
  EXPECT_EQ(1, store->GetInteger(S("AutomaticPowerDown")));
  EXPECT_EQ(0, wrapper->GetApplicationTimer(1)) << "game time off";
  EXPECT_TRUE(store->GetBool(S("TVForceOn")));
  EXPECT_EQ(0, wrapper->GetMenuLanguage()) << "menus back in English";
  EXPECT_EQ(0, EwGetLanguage());

  // What the reset saved is what a fresh store reads back.
  auto* reread = Ew::New<PersistentData::PersistentData>();
  // A second store object reads the file, so a reset that changed only the first object's memory
  // would fail here.
  reread->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
  EXPECT_FALSE(reread->IsStringExist(S("Password")));
  EXPECT_EQ(1, reread->GetInteger(S("AutomaticPowerDown")));
}

TEST_F(ResetTest, RefusedAsAWholeUnderTheOsdLock) {
  SkinBin::Wrapper* wrapper = NewWrapper(true);
  PersistentData::PersistentData* store = wrapper->PersistentData;
  for (const char* key : RemovedKeys) store->PutString(S(key), S("7"));
  wrapper->SetOSDLock(true);
  // Clears the log after the lock is set, so that only calls made by ResetAll itself are looked at
  // below.
  XPMSIM_ClearCalls();
  wrapper->ResetAll();
  for (const char* key : RemovedKeys) EXPECT_TRUE(store->IsStringExist(S(key))) << key;
  EXPECT_TRUE(CallsOf("XPM_Reset").empty());
}

TEST_F(ResetTest, TimerVolumeIsStoredAndCopiesKeepEveryField) {
  SkinBin::Wrapper* wrapper = NewWrapper(true);
  auto* timer = Ew::New<Structures::TimerData>();
  timer->StartTime = Ew::New<Structures::LocalTime>();
  // Aux1 carries the volume: setting the timer also stores 42 under OnTimer_Volume. No TimerId is
  // given, and the timer is read back under id 0.
  timer->Aux1 = 42;
  EXPECT_EQ(0, wrapper->SetTimer(timer));
  EXPECT_EQ(42, wrapper->PersistentData->GetInteger(S("OnTimer_Volume")));
  EXPECT_EQ(42, wrapper->GetTimer(0)->Aux1);

  auto* source = Ew::New<Structures::TimerData>();
  // The values set here are not zero, so a field that the copy leaves at zero shows up as a
  // mismatch.
  source->Enable = true;
  source->TimerId = 3;
  source->DaysOfWeek = 0x41;
  source->Duration = 1800;
  source->Source = 15;
  source->Major = 7;
  source->Minor = 2;
  source->Aux1 = 25;
  source->TimesType = 5;
  source->Aux2 = 9;
  source->Aux3 = 11;
  source->SourceType = 12;
  source->MapId = 1;
  source->StartEarly = 60;
  source->EndDelay = 120;
  auto* start = Ew::New<Structures::LocalTime>();
  start->Hour = 20;
  start->Minute = 30;
  start->Year = 112;
  start->DaylightSaving = 1;
  source->StartTime = start;
  auto* copy = Ew::New<Structures::TimerData>();
  SkinBin::Wrapper::CopyTimerData(copy, source);
  EXPECT_FALSE(copy->Difference(source));
  // Checked one by one as well, so that the result does not rest on Difference comparing these
  // fields.
  EXPECT_EQ(25, copy->Aux1);
  EXPECT_EQ(11, copy->Aux3);
  EXPECT_EQ(1, copy->MapId);
  EXPECT_EQ(60, copy->StartEarly);
  EXPECT_EQ(120, copy->EndDelay);
  EXPECT_EQ(3, copy->TimerId);
  // The copy needs its own time object; with a shared one, editing the start of one timer would
  // move the other.
  ASSERT_NE(nullptr, copy->StartTime.get());
  EXPECT_NE(start, copy->StartTime.get()) << "a time of its own";
  EXPECT_EQ(20, copy->StartTime->Hour);
  EXPECT_EQ(1, copy->StartTime->DaylightSaving);
  // Null on either side must be tolerated. No check follows, so reaching the end of the test is
  // the result.
  SkinBin::Wrapper::CopyTimerData(nullptr, source);
  SkinBin::Wrapper::CopyTimerData(copy, nullptr);
}

}  // namespace

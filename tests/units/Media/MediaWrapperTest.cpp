// The media-services bridge: starting the library, DLNA, the event hand-off,
// and the device interface's DLNA and renderer settings that reach it.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/psl.h"
#include "platform/media_servers.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/PersistentData/PersistentData.h"
#include "tests/support/xstring.h"
#include "ge/GenFont.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/set_root.h"
#include "units/Core/Geometry.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/Media/MediaWrapper.h"
#include "units/ProductWrapper/Wrapper.h"

namespace MediaTests {

// Stands for the GUI root: keeps the events forwarded to it.
class Root : public Core::Group {
  EW_CLASS()
 public:
  Root(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  // Returns itself to mark the event as consumed, and stores the plain pointer. That does not keep
  // the event alive, so a test that compares entries of Seen has to hold the event itself.
  XObject* HandleEvent(Core::Event* event) override {
    Seen.push_back(event);
    return this;
  }
  std::vector<Core::Event*> Seen;
};

}  // namespace MediaTests

EW_DEFINE_CLASS(MediaTests::Root, Core::Group)

namespace MediaTests {
namespace {

XString S(const char* text) { return EwNewStringAnsi(text); }

std::vector<std::string> Calls() {
  std::vector<std::string> calls;
  char line[256];
  for (int i = 0; PSLSIM_GetCall(i, line, sizeof line); ++i) calls.push_back(line);
  return calls;
}

// Gives a test a running runtime, a bridge that is not started and a recording root. The two are
// not joined: a test calls Initialize(root) where it needs that.
class MediaWrapperTest : public TestSupport::RuntimeTest {
 protected:
  // The environment variable is set before the runtime comes up, and the final 0 leaves a value
  // that is already there. The simulator is reset before the bridge is made, so the log starts out
  // empty.
  void SetUp() override {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    RuntimeTest::SetUp();
    GenInitGlyphCache(20000);
    PSLSIM_Reset();
    // Puts the collector under stress, so an object that nothing holds may soon be gone; hence the
    // Keep calls right below.
    EwSetCollectorStress(1);
    media = Keep(Ew::New<Media::MediaWrapper>());
    root = Keep(Ew::New<Root>());
  }
  // The locks are given back while the runtime still exists, since unlocking works on its objects.
  // The glyph cache goes after the runtime, in reverse of SetUp.
  void TearDown() override {
    for (XObject* object : kept_) EwUnlockObject(object);
    RuntimeTest::TearDown();
    GenDoneGlyphCache();
    PSLSIM_Reset();
  }
  // Locks the object until TearDown and hands it back with its own type, so it can be wrapped
  // round Ew::New. An object kept twice is locked twice and unlocked twice.
  template <class T>
  T* Keep(T* object) {
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }

  // A bridge of the test's own, apart from the shared one that Ew::GetAutoObject returns and that
  // the device settings reach.
  Media::MediaWrapper* media = nullptr;
  Root* root = nullptr;

 private:
  std::vector<XObject*> kept_;
};

// The DLNA value is made of two bits: 1 for start and 2 for the renderer, the latter only along
// with start. Both together give 3, while the renderer without start gives 0.
TEST_F(MediaWrapperTest, PslInitializeStartsTheLibraryWithTheDlnaValueOfTheFlags) {
  struct Case {
    bool start, renderer, accessControl;
    int32_t dlna;
  } cases[] = {
      {false, false, false, 0}, {false, true, true, 0}, {true, false, false, 1},
      {true, false, true, 1},   {true, true, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << c.renderer << c.accessControl);
    PSLSIM_Reset();
    // A bridge starts the library only once, so each row needs a new one.
    auto* fresh = Ew::New<Media::MediaWrapper>();
    fresh->PslInitialize(c.start, c.renderer, c.accessControl);
    EXPECT_TRUE(fresh->pslInitialized);
    // The library must be started before it is configured, so the order counts. Access control is
    // 1 in all rows, even where the argument is false, so the argument does not decide this call.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PslInit() = 0",
                                                 "PslMediaEnableDLNA(" + std::to_string(c.dlna) + ") = 0",
                                                 "PslMediaSetDmcAccessControl(1) = 0"}));
    EXPECT_EQ(PSLSIM_DlnaValue(), c.dlna);
    EXPECT_EQ(fresh->dlnaEnabled, (c.dlna & 1) != 0);
    EXPECT_EQ(fresh->dmrEnabled, (c.dlna & 2) != 0);
  }
}

TEST_F(MediaWrapperTest, PslInitializeRunsOnceAndRetriesAfterAFailure) {
  // Makes PslInit return 7 until told otherwise; the same call with 0 further down lets it succeed
  // again.
  PSLSIM_FailCall("PslInit", 7);
  media->PslInitialize(true, false, false);
  EXPECT_FALSE(media->pslInitialized);
  EXPECT_EQ(Calls(), std::vector<std::string>{"PslInit() = 7"}) << "no DLNA on a library that did not start";

  PSLSIM_FailCall("PslInit", 0);
  PSLSIM_ClearCalls();
  // The second try gets through because the failed one left pslInitialized false.
  media->PslInitialize(true, false, false);
  EXPECT_TRUE(media->pslInitialized);
  EXPECT_EQ(PSLSIM_DlnaValue(), 1);

  PSLSIM_ClearCalls();
  // These arguments would give a DLNA value of 3, so the 1 still found afterwards shows that they
  // were not applied.
  media->PslInitialize(true, true, true);
  EXPECT_TRUE(Calls().empty()) << "a started library is left alone";
  EXPECT_EQ(PSLSIM_DlnaValue(), 1);
}

TEST_F(MediaWrapperTest, InitializeNeedsARoot) {
  EXPECT_EQ(TestSupport::PanicText([&] { media->Initialize(nullptr); }), "Initialize root should not be null");
  media->Initialize(root);
  EXPECT_EQ(media->Root.get(), root);
  // Initialize makes this picture as well as storing the root. The check is an ASSERT because the
  // next lines read through the pointer.
  ASSERT_NE(media->decodedPicture.get(), nullptr);
  EXPECT_EQ(media->decodedPicture->Size.X, 960);
  EXPECT_EQ(media->decodedPicture->Size.Y, 540);
}

// Consuming and forwarding are separate: a renderer event with the renderer disabled is taken by
// the bridge but kept from the root, and a key event is not taken at all.
TEST_F(MediaWrapperTest, MediaEventsAreConsumedAndForwardedToTheRoot) {
  media->Initialize(root);
  struct Case {
    const char* name;
    // A function rather than a ready event, so that the object is made in its own turn and goes
    // straight into Keep.
    Core::Event* (*make)();
    bool dmrEnabled;
    bool consumed;
    bool forwarded;
  } cases[] = {
      {"picture", []() -> Core::Event* { return Ew::New<Media::PictureEvent>(); }, true, true, true},
      {"status", []() -> Core::Event* { return Ew::New<Events::StatusEvent>()->Initialize(18, 4, 0, 0, 0); }, true,
       true, true},
      {"renderer", []() -> Core::Event* { return Ew::New<Events::DMRStatusEvent>(); }, true, true, true},
      {"renderer while disabled", []() -> Core::Event* { return Ew::New<Events::DMRStatusEvent>(); }, false, true,
       false},
      {"key", []() -> Core::Event* { return Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, true); }, true, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Core::Event* event = Keep(c.make());
    root->Seen.clear();
    media->dmrEnabled = c.dmrEnabled;
    // Set back by hand because one bridge serves all rows; a mode left on by an earlier renderer
    // event would make the check below meaningless.
    media->dmrMode = false;
    EXPECT_EQ(media->HandleEvent(event) == media, c.consumed);
    EXPECT_EQ(root->Seen.size(), c.forwarded ? 1u : 0u);
    if (c.forwarded && !root->Seen.empty()) {
      EXPECT_EQ(root->Seen[0], event);
    }
    if (Ew::Cast<Events::DMRStatusEvent>(event)) {
      // A renderer event turns the mode on only where it is passed on, so the forwarded column
      // doubles as the expected mode.
      EXPECT_EQ(media->dmrMode, c.forwarded);
    }
  }
}

// Initialize is not called here, so the bridge has no root and HandleEvent falls back on the
// device's. With neither set there is nowhere to send the event, and it panics.
TEST_F(MediaWrapperTest, WithoutARootTheDeviceInterfaceRootIsTaken) {
  auto* device = Keep(Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper));
  device->Root = nullptr;
  EXPECT_EQ(TestSupport::PanicText([&] { media->HandleEvent(Ew::New<Media::PictureEvent>()); }),
            "Still Got Null Root");
  device->Root = root;
  auto* picture = Ew::New<Media::PictureEvent>();
  EXPECT_EQ(media->HandleEvent(picture), media);
  // The root found this way is stored in the bridge, not just used for the one event.
  EXPECT_EQ(media->Root.get(), root);
  ASSERT_EQ(root->Seen.size(), 1u);
  // The device is a shared object; clearing the field stops it from pointing at this test's root.
  device->Root = nullptr;
}

class DeviceSettingsTest : public MediaWrapperTest {
 protected:
  // The scratch folder is put in use before the store is given its file. The bridge is started
  // last and the log cleared after it, so tests see only the calls that their own settings cause.
  void SetUp() override {
    MediaWrapperTest::SetUp();
    ASSERT_TRUE(setFolder_.Make("tvset-media"));
    setFolder_.Use();
    setRoot_ = setFolder_.path();
    device = Keep(Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper));
    // The store every unit reaches by name, so that the bridge keeps its
    // renderer settings in the same one.
    store = Keep(Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData));
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    device->PersistentData = store;
    // This is the shared bridge, not media: the device's setters work through this one.
    Keep(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper))->PslInitialize(true, false, false);
    PSLSIM_ClearCalls();
  }
  // The device lets go of the store before the base class unlocks it, and the folder is removed
  // only after the runtime is down.
  void TearDown() override {
    device->PersistentData = nullptr;
    MediaWrapperTest::TearDown();
    setFolder_.Remove();
  }

  SkinBin::Wrapper* device = nullptr;
  PersistentData::PersistentData* store = nullptr;

 private:
  TestSupport::ScratchSetRoot setFolder_;
  std::string setRoot_;
};

// A write goes two ways, into the store under its key and to the library as a call. Turning DLNA
// off sends a 0 rather than nothing.
TEST_F(DeviceSettingsTest, EnableDlnaIsStoredAndAppliedToTheMediaServices) {
  EXPECT_EQ(device->OnGetEnableDlna(), 0) << "absent key";
  device->OnSetEnableDlna(1);
  EXPECT_EQ(store->GetInteger(S("EnableDlna")), 1);
  EXPECT_EQ(device->OnGetEnableDlna(), 1);
  EXPECT_EQ(PSLSIM_DlnaValue(), 1);
  device->OnSetEnableDlna(0);
  EXPECT_EQ(PSLSIM_DlnaValue(), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"PslMediaEnableDLNA(1) = 0", "PslMediaEnableDLNA(0) = 0"}));
  // Applying the setting leaves the bridge's own flags as they were.
  EXPECT_TRUE(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->dlnaEnabled);
}

// With nothing stored the two settings differ: the renderer reads 0 and access control 1. Each is
// then written with the opposite value, so a read that returned the default would fail.
TEST_F(DeviceSettingsTest, RendererAndAccessControlSettings) {
  EXPECT_EQ(device->OnGetMediaRenderer(), 0);
  device->OnSetMediaRenderer(1);
  EXPECT_EQ(store->GetInteger(S("MediaRenderer")), 1);
  EXPECT_EQ(device->OnGetMediaRenderer(), 1);
  EXPECT_EQ(device->OnGetDMC_AccessControl(), 1);
  device->OnSetDMC_AccessControl(0);
  EXPECT_EQ(device->DMC_AccessControl, 0);
  EXPECT_EQ(device->OnGetDMC_AccessControl(), 0) << "reads what was written";
}

// Approvals, access control, the volume cap and the renderer's name live in
// the store; the library is told each change and, at its next start, all of
// them again.
TEST_F(DeviceSettingsTest, ControllerApprovalsAndRendererLimitsAreKeptAndHandedToTheLibrary) {
  auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  // Used for 0 to 9 only; the number is padded to two digits, so 9 ends the address in 09.
  auto mac = [](int i) {
    char text[32];
    std::snprintf(text, sizeof text, "00:11:22:33:44:%02d", i);
    return std::string(text);
  };
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(platform::media::AddNetworkDevice({true, "Phone " + std::to_string(i), "192.168.1." + std::to_string(40 + i),
                                                 mac(i), ""}),
              "");
  bridge->RemoveMediaControllor();
  ASSERT_EQ(bridge->GetMediaControllorCount(), 10);
  Media::MediaControllor* tenth = bridge->GetMediaControllor(9);
  EXPECT_EQ(TestSupport::A(tenth->Name), "Phone 9");
  // The bridge lists addresses with dashes, while the library uses colons. The store entries below
  // follow the first form and the library calls the second, so the bridge converts between them.
  EXPECT_EQ(TestSupport::A(tenth->MacAddress), "00-11-22-33-44-09");
  EXPECT_FALSE(tenth->Approved);

  PSLSIM_ClearCalls();
  bridge->RegisterMediaControllor(8);
  bridge->RegisterMediaControllor(9);
  // Approving 9 again and withdrawing 2, which was not approved, change nothing: neither shows in
  // the store nor among the library calls below.
  bridge->RegisterMediaControllor(9);
  bridge->UnRegisterMediaControllor(2);
  EXPECT_EQ(TestSupport::A(store->GetString(S("MediaRendererApproved"))), "00-11-22-33-44-08,00-11-22-33-44-09");
  EXPECT_TRUE(bridge->GetMediaControllor(9)->Approved) << "read again from the library";
  // Takes out the first of two addresses joined by a comma, so the one that remains must not keep
  // the comma.
  bridge->UnRegisterMediaControllor(8);
  EXPECT_EQ(TestSupport::A(store->GetString(S("MediaRendererApproved"))), "00-11-22-33-44-09");
  device->OnSetDMC_AccessControl(0);
  device->OnSetMax_Volume_Setup(40);
  EXPECT_EQ(store->GetInteger(S("MaxVolSetupDefault")), 40);
  std::vector<std::string> settings;
  for (const std::string& call : Calls())
    if (!call.starts_with("PslMediaControllerCount") && !call.starts_with("PslMediaGetController"))
      settings.push_back(call);
  EXPECT_EQ(settings, (std::vector<std::string>{
                         "PslMediaApproveController(00:11:22:33:44:08, 1) = 0",
                         "PslMediaApproveController(00:11:22:33:44:09, 1) = 0",
                         "PslMediaApproveController(00:11:22:33:44:08, 0) = 0",
                         "PslMediaSetDmcAccessControl(0) = 0",
                         "PslMediaSetMaxDmcVolume(40) = 0",
                     }))
      << "the reads of the list are left out";

  bridge->SetDmrName(S("Den TV"));
  EXPECT_EQ(TestSupport::A(bridge->GetDmrName()), "Den TV");

  // The next start hands the library what the store keeps.
  bool accessControl = device->OnGetDMC_AccessControl() != 0;
  // Clears the simulator, so the approval and the volume that reach it next can only come from the
  // store.
  PSLSIM_Reset();
  auto* fresh = Keep(Ew::New<Media::MediaWrapper>());
  // Called on a bridge that is not started: nothing reaches the library yet, and the value is held
  // until PslInitialize sends it after PslInit.
  fresh->SetDmcAccessControl(accessControl);
  fresh->PslInitialize(true, true, false);
  // A start with nothing stored makes the first three calls only; the approval and the volume cap
  // are added by the store. Phone 8 is missing because its approval was withdrawn.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"PslInit() = 0", "PslMediaEnableDLNA(3) = 0",
                                               "PslMediaSetDmcAccessControl(0) = 0",
                                               "PslMediaApproveController(00:11:22:33:44:09, 1) = 0",
                                               "PslMediaSetMaxDmcVolume(40) = 0"}));
  EXPECT_EQ(TestSupport::A(fresh->GetDmrName()), "Den TV");

  // The media reset forgets them all.
  device->ResetMMSettings();
  // The reset removes the key itself instead of emptying it. The name and access control fall back
  // to their defaults, so the 0 written above reads 1 again.
  EXPECT_FALSE(store->IsStringExist(S("MediaRendererApproved")));
  EXPECT_EQ(TestSupport::A(bridge->GetDmrName()), "KORVANE LCDTV");
  EXPECT_EQ(device->OnGetDMC_AccessControl(), 1);
}

}  // namespace
}  // namespace MediaTests


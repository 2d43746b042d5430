// The quick menu: which items it offers in each quick type and state of the
// set, where it stands, the keys of its items and of its pop-ups, the
// remembered focus, and the background music and scale window on the
// simulated set's media side.
#include <functional>

#include "quick_fixture.h"
#include "units/MenuSystem/PicturePages.h"
#include "units/MenuSystem/SoundPages.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/QuickMenuScreen.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/Record/DiskDialogs.h"
#include "units/Record/TimeshiftStatusDialog.h"

// Drives the quick menu with key presses on a simulated set and checks what opens, what it offers
// and what reaches the device. Most tests choose a source, TV state or active application, press
// the quick key and read the result through Menu() and Captions(). Others hand popups->ChangeState
// a State naming a pop-up's class and so skip the menu. The device, media, popups and simulators
// are shared by the cases inside one test, so loops clear what a case left before the next one
// runs.
EW_DEFINE_CLASS(QuickTests::ViewStandIn, NonMenuSystem::WidgetClass)

namespace QuickTests {
namespace {

using Captions_t = std::vector<std::string>;

// One row of a table-driven test: set brings the simulated set into the state, and the other
// fields hold what the quick key should then give. A quickType of -1 with no items stands for a
// state that opens no menu.
struct TypeCase {
  const char* what;
  std::function<void()> set;
  int32_t quickType;
  Captions_t items;
};

TEST_F(QuickTest, EachQuickTypeAndStateOffersItsItemsAtTheLowerLeft) {
  const TypeCase cases[] = {
      {"live television", [] { Source(kTuner); }, 1,
       {"PICTURE", "SOUND", "Output Resolution", "Scale Window", "System Info", "Timeshift Duration"}},
      {"live television paused, a USB disk",
       [] {
         Source(kTuner);
         // Pausing swaps Timeshift Duration for Timeshift Status, and together with the disk it
         // brings USB Disk Status and the two skip times, nine items instead of six.
         XPMSIM_SetTVState(0, 2);
         MountDisk();
       },
       1,
       {"PICTURE", "SOUND", "Output Resolution", "Scale Window", "System Info", "Timeshift Status", "USB Disk Status",
        "Forward Skip Time", "Backward Skip Time"}},
      {"HDMI, a USB disk",
       [] {
         Source(kHdmi);
         MountDisk();
       },
       1, {"PICTURE", "SOUND", "Output Resolution", "Scale Window", "System Info", "USB Disk Status"}},
      {"HDMI, time-shift state left from the tuner",
       [] {
         Source(kHdmi);
         // The same paused state as on the tuner, but the HDMI source must win: no time-shift item
         // may show up in the list.
         XPMSIM_SetTVState(0, 2);
       },
       1, {"PICTURE", "SOUND", "Output Resolution", "Scale Window", "System Info"}},
      {"a video net application playing, wireless",
       [this] {
         // The same application type 3 gives quick type 7 while playing and 11 in the idle case
         // below. The wireless network type adds Wireless Information.
         TVCTL_AddActiveApp(3, "YouTube", 1);
         device->OnSetNetworkType(1);
       },
       7, {"PICTURE", "SOUND", "Wireless Information", "Scale Window", "Output Resolution"}},
      {"a video net application idle, wired",
       [] { TVCTL_AddActiveApp(3, "netflix_player", 0); }, 11,
       {"PICTURE", "SOUND", "Scale Window", "Output Resolution"}},
      {"the video-store dock", [] { TVCTL_AddActiveApp(6, "dock", 0); }, 11,
       {"PICTURE", "SOUND", "Scale Window", "Output Resolution"}},
      {"pandora", [] { TVCTL_AddActiveApp(4, "Pandora", 0); }, 10,
       {"SOUND", "Scale Window", "Output Resolution"}},
      {"the retail demo on live television",
       [] {
         Source(kTuner);
         // This application is also of type 3, yet with the tuner as source the menu must stay
         // that of live television, type 1, with its six usual items.
         TVCTL_AddActiveApp(3, "ZELK demo", 0);
       },
       1, {"PICTURE", "SOUND", "Output Resolution", "Scale Window", "System Info", "Timeshift Duration"}},
      {"widgets over TV101, wireless",
       [this] {
         TVCTL_AddActiveApp(2, "widgets", 0);
         // TV101Active decides between the two widget cases: quick type 12 without picture and
         // sound when it is set, type 11 with them when it is not.
         device->TV101Active = true;
         device->OnSetNetworkType(1);
       },
       12, {"Wireless Information", "Scale Window", "Output Resolution"}},
      {"widgets without TV101",
       [this] {
         TVCTL_AddActiveApp(2, "widgets", 0);
         device->TV101Active = false;
       },
       11, {"PICTURE", "SOUND", "Scale Window", "Output Resolution"}},
      {"the recording playback list", [this] {
         Source(kMediaPlayer);
         MountDisk();
         OpenView(WinIDs::WIN_ID_RecordPlaybackDialog);
       },
       13, {"Sort", "Forward Skip Time", "Backward Skip Time", "Scale Window", "USB Disk Status", "Output Resolution"}},
      {"full-screen playback over its list",
       [this] {
         Source(kMediaPlayer);
         OpenView(WinIDs::WIN_ID_RecordPlaybackDialog);
         // Both views are open now, and the one on top decides: type 14 here, against 13 when the
         // list stands alone.
         OpenView(WinIDs::WIN_ID_RecordPlaybackFullscreenDialog);
       },
       14, {"PICTURE", "SOUND", "Repeat", "Forward Skip Time", "Backward Skip Time", "Scale Window",
            "Output Resolution"}},
      {"photo thumbnails from a USB stick",
       [this] {
         Source(kMediaPlayer);
         // Both thumbnail cases are wireless and of type 2, so the medium alone makes the
         // difference: Device Information and Wireless Information appear for the media server and
         // not for the stick.
         media->SetCurMediumType(0);
         device->OnSetNetworkType(1);
         OpenView(WinIDs::WIN_ID_PhotoMultiView);
       },
       2, {"Interval Time", "Repeat", "Scale Window", "Browse Mode", "Output Resolution"}},
      {"photo thumbnails from a media server",
       [this] {
         Source(kMediaPlayer);
         media->SetCurMediumType(2);
         device->OnSetNetworkType(1);
         OpenView(WinIDs::WIN_ID_PhotoMultiView);
       },
       2, {"Interval Time", "Repeat", "Device Information", "Wireless Information", "Scale Window", "Browse Mode",
           "Output Resolution"}},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    Cycle();
    Press(Core::Quick);
    QuickMenu::QuickMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->QuickType, c.quickType);
    EXPECT_EQ(Captions(menu), c.items);
    // The menu grows upwards from a fixed lower edge at 530, by 26 for each item on top of 60. Six
    // items give 6 * 26 + 60 = 216 and a top at 314; nine give 294 and a top at 236.
    int32_t height = static_cast<int32_t>(c.items.size()) * 26 + 60;
    EXPECT_EQ(menu->Bounds, Core::MakeRect(10, 530 - height, 376, 530));
    EXPECT_EQ(popups->Focus.get(), menu);
    // Each case must begin from the same set. A disk left mounted, for example, would add USB Disk
    // Status to the next HDMI case, and a leftover application would change the quick type. The
    // popups go first and the set is stopped while the simulators are put back.
    popups->ClearAll(nullptr);
    Stop();
    TVCTL_ClearActiveApps();
    XPMSIM_ResetTVState();
    device->OnSetNetworkType(0);
    device->TV101Active = true;
    media->SetCurMediumType(3);
    UnmountDisk();
    Start();
  }
}

TEST_F(QuickTest, NothingToOfferOpensNoQuickMenu) {
  const TypeCase cases[] = {
      {"an unknown Flash application", [] { TVCTL_AddActiveApp(3, "chess", 0); }, -1, {}},
      {"an application of another type", [] { TVCTL_AddActiveApp(9, "player", 0); }, -1, {}},
      {"the photo frame", [this] {
         Source(kMediaPlayer);
         OpenView(WinIDs::WIN_ID_PhotoFrame);
       },
       -1, {}},
  };
  // Only the absence of a menu is checked here; the -1 and the empty list merely fill the row.
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    Cycle();
    Press(Core::Quick);
    EXPECT_EQ(Menu(), nullptr);
    TVCTL_ClearActiveApps();
    Source(kTuner);
  }
}

TEST_F(QuickTest, ItemLookupStaysInsideTheTable) {
  auto* data = Keep(Ew::GetAutoObject<QuickMenu::ItemDataSource>(QuickMenu::QuickItemData));
  EXPECT_EQ(A(data->GetItemData(1, 0)->Caption), "PICTURE");
  EXPECT_EQ(A(data->GetItemData(1, 9)->Caption), "Backward Skip Time");
  EXPECT_EQ(data->GetItemData(2, 9), nullptr) << "an empty slot";
  // The pairs lie just outside the table, at -1 and 16 for the type and at -1 and 10 for the slot,
  // while slot 9 above still gives an item. The extreme pair would overflow an index worked out
  // before the range check.
  for (auto [type, slot] : {std::pair{-1, 0}, {16, 0}, {1, -1}, {1, 10}, {INT32_MIN, INT32_MAX}})
    EXPECT_EQ(data->GetItemData(type, slot), nullptr) << type << ", " << slot;
}

TEST_F(QuickTest, TheFilterGivesTheSameItemsInEachLanguage) {
  Source(kTuner);
  XPMSIM_SetTVState(0, 2);
  MountDisk();
  // Items told apart by what they do, not by their texts.
  using Identity = std::pair<int32_t, XClass>;
  std::vector<Identity> english;
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE(language);
    EwSetLanguage(language);
    Cycle();
    Press(Core::Quick);
    QuickMenu::QuickMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    std::vector<Identity> options;
    // GetCtrlAt gives null past the last item, which ends the walk without a separate count.
    for (int32_t i = 0; menu->GetCtrlAt(i); ++i) {
      auto* item = Ew::Cast<QuickMenu::QuickMenuItem>(menu->GetCtrlAt(i));
      options.emplace_back(item->OptionType, item->NextState);
    }
    // The first pass runs in language 0 and becomes the reference, so it compares with itself. The
    // fixed count of nine keeps three equally empty lists from passing.
    if (language == 0) english = options;
    EXPECT_EQ(options, english);
    EXPECT_EQ(options.size(), 9u);
    if (language == 1) {
      EXPECT_EQ(Captions(menu)[0], "IMAGE") << "the table is built in the current language";
    }
    popups->ClearAll(nullptr);
    Cycle();
  }
  // The language is global to the process, so it goes back to 0 for the tests that follow.
  EwSetLanguage(0);
}

TEST_F(QuickTest, SteppingAnOptionWritesItOnceAndMarksNoPictureChange) {
  Source(kTuner);
  Press(Core::Quick);
  QuickMenu::QuickMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  DownTo(menu, "Output Resolution");
  auto* item = Ew::Cast<QuickMenu::QuickOptionItemSelect>(menu->Focus.get());
  ASSERT_NE(item, nullptr);
  // With a single choice the step would land where it began and the checks below would prove
  // nothing.
  ASSERT_GE(item->ChoiceCount, 2);
  int32_t before = item->ChoiceIndex;
  // Recording starts only after the menu is open and the item is focused, so the calls counted are
  // those of the one Right key.
  XPMSIM_SetCallRecording(1);
  XPMSIM_ClearCalls();
  Press(Core::Right);
  int writes = 0;
  char line[256];
  // XPMSIM_GetCall ends the loop when there is no further call. Searching backwards from position
  // 0 makes rfind a test of the line's beginning, so the text inside a later argument does not
  // count.
  for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i)
    if (std::string(line).rfind("XPM_SetExtOemProperty(107,", 0) == 0) ++writes;
  XPMSIM_SetCallRecording(0);
  EXPECT_EQ(writes, 1);
  // The step wraps at the end: with three choices, index 2 goes to (2 + 1) % 3 = 0.
  EXPECT_EQ(item->ChoiceIndex, (before + 1) % item->ChoiceCount);
  EXPECT_EQ(device->OnGetHDMIOutput(), item->Value);
  // Left steps back and wraps below the first choice.
  Press(Core::Left);
  EXPECT_EQ(item->ChoiceIndex, before);
  // The wrap below the first choice can be tried only when the index is back at 0; then one more
  // Left must reach the last choice.
  if (before == 0) {
    Press(Core::Left);
    EXPECT_EQ(item->ChoiceIndex, item->ChoiceCount - 1);
  }
  EXPECT_EQ(Menu(), menu) << "stepping keeps the menu open";
}

TEST_F(QuickTest, SteppersLeaveThePresetMarksAndSlidersSetThem) {
  auto* open = Ew::New<SubSystem::State>();
  open->Class = &QuickMenu::PictureMenu::EwClass;
  open->PrevState = &QuickMenu::QuickMenu::EwClass;
  auto* picture = Ew::Cast<QuickMenu::PictureMenu>(popups->ChangeState(open));
  ASSERT_NE(picture, nullptr);
  // The popup is read once more after its time-out has closed it, so it is held beyond its removal
  // from the manager.
  Keep(picture);
  Cycle();
  ASSERT_EQ(FocusedCaption(picture), "Brightness");
  DownTo(picture, "Color Enhancement");
  Press(Core::Right);
  // Read before any slider has moved, so a mark found here could only come from the stepper.
  EXPECT_EQ(store->GetInteger(S("ResetMark_AdvancedPicture")), 0) << "a stepper reports no change";

  DownTo(picture, "Brightness");
  auto* brightness = Ew::Cast<QuickMenu::QuickSliderItemSelect>(picture->GetCtrlAt(0));
  // The bar and the device may count from different starting points, so each is compared with its
  // own earlier reading; both must move by one Step.
  int32_t value = brightness->Value, before = device->OnGetBrightness();
  // The waits are chosen around the 15 s limit. Five seconds before the key and eleven after make
  // 16 s, which would have closed the popup had the key not restarted the time. Five more make 16
  // s since the key, and it must be gone.
  Wait(5000);
  Press(Core::Right);
  EXPECT_EQ(brightness->Value, value + brightness->Step);
  EXPECT_EQ(A(brightness->ValueText.String), std::to_string(value + brightness->Step));
  EXPECT_EQ(device->OnGetBrightness(), before + brightness->Step);
  EXPECT_NE(store->GetInteger(S("ResetMark_CommonPicture")), 0) << "a slider reports its change";
  Wait(11000);
  EXPECT_NE(picture->ParentGroup.get(), nullptr) << "the change restarted the 15 s time-out";
  Wait(5000);
  EXPECT_EQ(picture->ParentGroup.get(), nullptr) << "15 s without a key close it";
}

TEST_F(QuickTest, ReopeningInTheSameTypeFocusesTheLastItem) {
  Source(kTuner);
  Press(Core::Quick);
  DownTo(Menu(), "System Info");
  // Exit closes the menu, but the focused item is remembered for its quick type, which the next
  // press relies on.
  Press(Core::Exit);
  EXPECT_EQ(Menu(), nullptr);
  Press(Core::Quick);
  EXPECT_EQ(FocusedCaption(Menu()), "System Info");
  // Up from the first item wraps to the last, Down from the last to the first.
  DownTo(Menu(), "PICTURE");
  Press(Core::Up);
  EXPECT_EQ(FocusedCaption(Menu()), "Timeshift Duration");
  Press(Core::Down);
  EXPECT_EQ(FocusedCaption(Menu()), "PICTURE");
  // The quick key on the open menu closes it and remembers.
  Press(Core::Down);
  Press(Core::Quick);
  EXPECT_EQ(Menu(), nullptr);
  // The argument is the quick type of live television, and the result counts items from zero:
  // SOUND, one step below PICTURE, is 1.
  EXPECT_EQ(popups->GetQuickMenuIndex(1), 1);
  // A remembered index beyond the items of this state focuses the first one.
  popups->SetQuickMenuIndex(1, 9);
  Press(Core::Quick);
  EXPECT_EQ(FocusedCaption(Menu()), "PICTURE");
  // Its 15 s time-out closes the quick menu alone.
  Wait(15100);
  EXPECT_EQ(Menu(), nullptr);
}

TEST_F(QuickTest, BackFromASubPopupReopensTheQuickMenuOnItsItem) {
  struct Case {
    const char* item;
    XClass popup;
    Captions_t items;
  } cases[] = {
      {"PICTURE", &QuickMenu::PictureMenu::EwClass,
       {"Brightness", "Contrast", "Saturation", "Hue", "Color Temperature", "Dynamic Contrast", "Color Enhancement",
        "Reset"}},
      {"SOUND", &QuickMenu::AudioMenu::EwClass,
       {"Treble", "Bass", "Balance", "Equalizer", "Optical Out (SPDIF)", "Reset"}},
      {"Scale Window", &QuickMenu::ScaleWindowMenu::EwClass, {"H-Position", "V-Position", "H-Size", "V-Size", "Reset"}},
  };
  Source(kTuner);
  for (const Case& c : cases) {
    // Return and the quick key must do the same inside a pop-up: go back to the menu, not close
    // everything as the quick key does on the menu itself.
    for (uint16_t back : {Core::Return, Core::Quick}) {
      SCOPED_TRACE(std::string(c.item) + (back == Core::Quick ? " with the quick key" : " with Back"));
      Press(Core::Quick);
      DownTo(Menu(), c.item);
      Press(Core::Ok);
      EXPECT_EQ(Menu(), nullptr) << "the quick menu closes for its pop-up";
      auto* popup = Ew::Cast<QuickMenu::QuickMenuClass>(popups->Focus.get());
      ASSERT_NE(popup, nullptr);
      // The cast above accepts any class derived from QuickMenuClass, so the exact class is
      // compared separately.
      EXPECT_EQ(EwClassOf(popup), c.popup);
      EXPECT_EQ(Captions(popup), c.items);
      XRect frame = popup->Bounds;
      EXPECT_TRUE(frame.Point1.Y >= 0 && frame.Point2.Y <= 530 && frame.Point2.X <= 960) << "the frame stays on screen";
      EXPECT_EQ(frame.Point2.Y, 530);
      EXPECT_EQ(frame.Point1.X, 10);
      // From the left edge at 10 this puts the right edge at 444, well inside the 960 of the
      // screen.
      EXPECT_EQ(Core::RectWidth(frame), 434) << "wider than the quick menu, whose width is 366";
      Press(back);
      ASSERT_NE(Menu(), nullptr);
      EXPECT_EQ(FocusedCaption(Menu()), c.item);
      // The way back has left the quick menu open, and the next round's quick key would close it
      // instead of opening it.
      popups->ClearAll(nullptr);
      Cycle();
    }
  }
}

TEST_F(QuickTest, ResetAsksItsConfirmationAndSystemInfoReturns) {
  struct Case {
    XClass popup;
    int32_t confirmType;
  } cases[] = {{&QuickMenu::PictureMenu::EwClass, NonMenuSystem::ConfirmTypeResetAllPicture},
               {&QuickMenu::AudioMenu::EwClass, NonMenuSystem::ConfirmTypeResetAudio},
               {&QuickMenu::ScaleWindowMenu::EwClass, NonMenuSystem::ConfirmTypeResetScaleWindow}};
  for (const Case& c : cases) {
    auto* open = Ew::New<SubSystem::State>();
    // The pop-up is opened straight from its class, without the quick menu before it, so PrevState
    // stays unset; the confirmation must still know that it came from a quick pop-up.
    open->Class = c.popup;
    auto* popup = Ew::Cast<QuickMenu::QuickMenuClass>(popups->ChangeState(open));
    ASSERT_NE(popup, nullptr);
    Cycle();
    DownTo(popup, "Reset");
    Press(Core::Ok);
    // The confirmation is looked up by its window ID among the widgets, not taken from the focus
    // of the popups.
    auto* confirm = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(
        widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->ConfirmType, c.confirmType);
    EXPECT_TRUE(confirm->FromQuickMenu);
    popups->ClearAll(nullptr);
    Cycle();
  }
  // System information opened from the quick menu goes back to it on OK.
  Source(kTuner);
  Press(Core::Quick);
  DownTo(Menu(), "System Info");
  Press(Core::Ok);
  auto* info = Ew::Cast<NonMenuSystem::WyrSystemInfoDialog>(popups->Focus.get());
  ASSERT_NE(info, nullptr);
  // PrevState is what leads back: it names the class to open when the dialog closes, and the
  // Return key below depends on it.
  EXPECT_EQ(info->PrevState, &QuickMenu::QuickMenu::EwClass);
  Press(Core::Return);
  EXPECT_NE(Menu(), nullptr);
}

// The recorder's screens open over the paused channel and give the quick
// menu back on its item.
TEST_F(QuickTest, TheRecorderItemsOpenTheirScreensAndComeBack) {
  struct Case {
    const char* caption;
    XClass screen;
  } cases[] = {
      {"Timeshift Status", &Record::TimeshiftStatusDialog::EwClass},
      {"USB Disk Status", &Record::USBDiskStatusDialog::EwClass},
  };
  Source(kTuner);
  // Both captions exist only in this state: Timeshift Status needs the paused channel and USB Disk
  // Status the mounted disk. Without them DownTo would have no item to reach.
  XPMSIM_SetTVState(0, 2);
  MountDisk();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Press(Core::Quick);
    DownTo(Menu(), c.caption);
    Press(Core::Ok);
    EXPECT_EQ(Menu(), nullptr) << "the quick menu closes for the screen";
    auto* screen = popups->Focus.get();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(EwClassOf(screen), c.screen);
    Press(Core::Return);
    ASSERT_NE(Menu(), nullptr) << "Back gives the quick menu back";
    EXPECT_EQ(FocusedCaption(Menu()), c.caption);
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(QuickTest, TheReplayedKeyActsOnTheNewQuickMenu) {
  Source(kTuner);
  auto* key = Ew::New<Core::KeyEvent>()->Initialize(Core::Down, true);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // The key event travels as the Trigger of the state's parameter. The new menu starts on PICTURE
  // and then handles the Down itself, so SOUND is focused without a real key press.
  open->Trigger = key;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &QuickMenu::QuickMenu::EwClass;
  state->Parameter = open;
  popups->ChangeState(state);
  Cycle();
  EXPECT_EQ(FocusedCaption(Menu()), "SOUND");
}

TEST_F(QuickTest, ADisabledStepperChangesNothingButRestartsTheTimeOut) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &QuickMenu::AudioMenu::EwClass;
  auto* audio = Ew::Cast<QuickMenu::AudioMenu>(popups->ChangeState(state));
  ASSERT_NE(audio, nullptr);
  Keep(audio);
  Cycle();
  DownTo(audio, "Equalizer");
  auto* equalizer = Ew::Cast<QuickMenu::QuickOptionItemSelect>(audio->Focus.get());
  ASSERT_NE(equalizer, nullptr);
  equalizer->OnSetIsDisabled(true);
  Cycle();
  int32_t index = equalizer->ChoiceIndex, preset = device->OnGetEqualizerPreset();
  // Ten seconds on each side of the key make 20 s in all, beyond the 15 s limit, so the popup can
  // still be open only if the disabled item's key restarted the time.
  Wait(10000);
  Press(Core::Right);
  EXPECT_EQ(equalizer->ChoiceIndex, index);
  EXPECT_EQ(device->OnGetEqualizerPreset(), preset);
  Wait(10000);
  EXPECT_NE(audio->ParentGroup.get(), nullptr) << "the key restarted the time-out";

  // Without an option record the stepper moves its index alone.
  equalizer->OnSetIsDisabled(false);
  equalizer->OptionType = 0x02000077;
  equalizer->ChoiceCount = 3;
  // The last of three choices, so one Right must wrap to 0. With no option record behind the id,
  // neither the shown text nor the device's preset may change.
  equalizer->ChoiceIndex = 2;
  XString shown = equalizer->ValueString;
  Press(Core::Right);
  EXPECT_EQ(equalizer->ChoiceIndex, 0);
  EXPECT_EQ(A(equalizer->ValueString), A(shown));
  EXPECT_EQ(device->OnGetEqualizerPreset(), preset);
}

TEST_F(QuickTest, BackgroundMusicFollowsItsSwitchOverASlideShow) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &QuickMenu::BgMusicMenu::EwClass;
  auto* music = Ew::Cast<QuickMenu::BgMusicMenu>(popups->ChangeState(state));
  ASSERT_NE(music, nullptr);
  Cycle();
  EXPECT_EQ(Captions(music), (Captions_t{"Background Music", "Select Music"}));
  EXPECT_EQ(music->Bounds.Point2.Y, 530);
  device->OnSetIsSlideshow(true);
  device->OnSetBackgroundMusicOnOff(0);
  // The pop-up was opened before the switch was set behind its back, so it has to read the
  // settings again; otherwise the next Right would start from an old value.
  music->LoadSettings();
  // Switched on without a chosen folder: nothing plays.
  Press(Core::Right);
  EXPECT_EQ(device->OnGetBackgroundMusicOnOff(), 1);
  EXPECT_FALSE(media->OnGetIsBgmPlaying());
  // With chosen music it plays, repeating; off stops it and forgets the choice.
  Press(Core::Right);
  media->BgmCurrentPlaylist = Ew::New<Media::MusicPlaylistDataSource>();
  // Clearing the record just before the key ties the calls found below to this one press.
  PSLSIM_ClearCalls();
  Press(Core::Right);
  EXPECT_TRUE(media->OnGetIsBgmPlaying());
  EXPECT_TRUE(Called("PslExternalSendNavCommand(3, 0, 0)"));
  EXPECT_TRUE(Called("PslGuiSetRepeatMode(2)"));
  PSLSIM_ClearCalls();
  Press(Core::Right);
  EXPECT_FALSE(media->OnGetIsBgmPlaying());
  EXPECT_FALSE(media->IsBgmSelected());
  EXPECT_TRUE(Called("PslExternalSendNavCommand(5, 0, 0)"));
  // Without a slide show, switching on starts nothing.
  media->BgmCurrentPlaylist = Ew::New<Media::MusicPlaylistDataSource>();
  device->OnSetIsSlideshow(false);
  PSLSIM_ClearCalls();
  Press(Core::Right);
  EXPECT_FALSE(media->OnGetIsBgmPlaying());
  EXPECT_FALSE(Called("PslExternalSendNavCommand(3, 0, 0)"));
}

// The sizes run from -100 to 0, the full picture: a full bar reads 100, and
// each step down takes one from it.
TEST_F(QuickTest, TheScaleWindowShowsItsSizesAsPercentagesOfTheFullPicture) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &QuickMenu::ScaleWindowMenu::EwClass;
  auto* scale = Ew::Cast<QuickMenu::ScaleWindowMenu>(popups->ChangeState(state));
  ASSERT_NE(scale, nullptr);
  Keep(scale);
  Cycle();
  struct Row {
    const char* caption;
    const char* shown;
    // Tells whether the bar stands at its upper end. Sizes do so at their starting value, while
    // positions can go either way from 0 and so do not.
    bool full;
  } rows[] = {{"H-Position", "0", false}, {"V-Position", "0", false}, {"H-Size", "100", true}, {"V-Size", "100", true}};
  // The index is both the row of the table and the place of the control in the pop-up, so the rows
  // must keep the pop-up's order.
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].caption);
    auto* slider = Ew::Cast<QuickMenu::QuickSliderItemSelect>(scale->GetCtrlAt(i));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(A(slider->Text), rows[i].caption);
    EXPECT_EQ(A(slider->ValueText.String), rows[i].shown);
    EXPECT_EQ(slider->Value == slider->Max, rows[i].full);
  }
  DownTo(scale, "H-Size");
  Press(Core::Left);
  auto* size = Ew::Cast<QuickMenu::QuickSliderItemSelect>(scale->GetCtrlAt(2));
  // The device keeps the raw value and only the display is shifted: -1 + 100 reads 99.
  EXPECT_EQ(device->OnGetWindowHSize(), -1);
  EXPECT_EQ(A(size->ValueText.String), "99");
}

TEST_F(QuickTest, TheScaleWindowMovesTheMovieListPreviewAtOnce) {
  OpenView(WinIDs::WIN_ID_MovieListView);
  media->SetVideoPreviewWindow(300, 60, 320, 180);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &QuickMenu::ScaleWindowMenu::EwClass;
  auto* scale = Ew::Cast<QuickMenu::ScaleWindowMenu>(popups->ChangeState(state));
  ASSERT_NE(scale, nullptr);
  Cycle();
  EXPECT_EQ(scale->WinID, WinIDs::WIN_ID_BGM_SETUP_MENU);
  // The display window is deliberately set to the full screen after the preview was defined.
  // Finding 300 and 180 again after the key shows that the pop-up applied the preview's rectangle
  // once more, rather than that it had never changed.
  ASSERT_EQ(0, XPM_SetDisplayWindow(0, 0, 0, 960, 540));
  int window[4] = {};
  int32_t before = device->OnGetWindowHPos();
  // The first item, H-Position, has the focus, so Right changes the horizontal position.
  Press(Core::Right);
  EXPECT_NE(device->OnGetWindowHPos(), before);
  ASSERT_EQ(0, XPM_GetDisplayWindow(0, &window[0], &window[1], &window[2], &window[3]));
  EXPECT_EQ(window[0], 300);
  EXPECT_EQ(window[3], 180);
  // A slide show behind the pop-up keeps getting its pictures.
  ViewStandIn* photo = OpenView(WinIDs::WIN_ID_PhotoSingleView);
  // The view was opened after the pop-up, so the focus is handed back before the event is sent to
  // the pop-up.
  popups->OnSetFocus(scale);
  // HandleEvent returns the object that took the event. The pop-up claims it, and the view behind
  // must still have seen it exactly once.
  EXPECT_EQ(scale->HandleEvent(Ew::New<Media::PictureEvent>()), scale);
  EXPECT_EQ(photo->EventsSeen, 1);
}

}  // namespace
}  // namespace QuickTests

namespace QuickTests {
namespace {

// The picture and sound option pages, opened from the quick menu, go back to it.
TEST_F(QuickTest, TheOptionPagesOpenedFromTheQuickMenuGoBackToIt) {
  Source(kTuner);
  for (XClass page : {&MenuSystem::PictureMenu::EwClass, &MenuSystem::SoundMenu::EwClass}) {
    SCOPED_TRACE(page->Name);
    auto* open = Ew::New<SkinBin::UserRefInt>();
    // The state carries no PrevState of its own. The page has to derive it from this open mode,
    // which is what the check of PrevState below is about.
    open->OpenMode = Constants::MSG_FROM_QUICKMENU;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = page;
    state->Parameter = open;
    Primitives::KeyRoutingForm* shown = menus->ChangeState(state);
    ASSERT_NE(shown, nullptr);
    // The page's WinID is read after Back has closed it, so the object must be held until then.
    Keep(shown);
    Settle();
    EXPECT_EQ(shown->PrevState, &QuickMenu::QuickMenu::EwClass);
    Press(Core::Return);
    Settle();
    EXPECT_EQ(widgets->FindForm(shown->WinID), nullptr) << "the page closed";
    EXPECT_NE(Menu(), nullptr) << "Back opens the quick menu";
    popups->ClearAll(nullptr);
    Settle();
  }
}

}  // namespace
}  // namespace QuickTests

namespace QuickTests {
namespace {

// The items alone, in a group of their own: wrapping, clamping and the look
// of a focused disabled item.
TEST_F(QuickTest, ItemsWrapClampAndGreyOut) {
  auto* group = Keep(Ew::New<Core::Group>());
  group->OnSetBounds(Core::MakeRect(0, 0, 400, 100));
  root->Add(group, 0);

  auto* stepper = Ew::New<QuickMenu::QuickOptionItemSelect>();
  stepper->OptionType = 0x02000077;  // no option of that id
  group->Add(stepper, 0);
  // Three choices, both directions: 2 up wraps to 0, 0 down wraps to 2, and the steps from 1 go to
  // their neighbours.
  struct Case {
    int32_t from;
    bool increase;
    int32_t to;
  } steps[] = {{2, true, 0}, {0, false, 2}, {1, true, 2}, {1, false, 0}};
  for (const Case& c : steps) {
    // Count and index are set anew for each step, so no case builds on where the one before ended.
    stepper->ChoiceCount = 3;
    stepper->ChoiceIndex = c.from;
    stepper->ToggleOption(c.increase);
    EXPECT_EQ(stepper->ChoiceIndex, c.to) << c.from << (c.increase ? " up" : " down");
  }
  EXPECT_EQ(A(stepper->ValueString), "Value") << "without an option the text stays";

  auto* slider = Ew::New<QuickMenu::QuickSliderItem>();
  group->Add(slider, 0);
  // The value is clamped to 0 to 100 before it is shown: 150 becomes 100 and -5 becomes 0, while
  // 42 passes unchanged. The text and the bar must agree.
  for (auto [value, shown] : {std::pair{150, "100"}, {-5, "0"}, {42, "42"}}) {
    slider->OnSetValue(value);
    EXPECT_EQ(A(slider->ValueText.String), shown);
    EXPECT_EQ(slider->Slider.Value, std::stoi(shown));
  }

  // A focused disabled option item: the greyed caption and no arrows.
  auto* option = Ew::New<QuickMenu::QuickOptionItem>();
  group->Add(option, 0);
  option->OnSetIsDisabled(true);
  // An item looks focused only when the whole path from the root leads to it, so both the group
  // and the root need their focus set.
  group->OnSetFocus(option);
  root->OnSetFocus(group);
  Cycle();
  EXPECT_EQ(option->CaptionText.Color, (XColor{0x78, 0x78, 0x78, 0xFF}));
  EXPECT_FALSE(option->LeftArrow.Visible);
  EXPECT_FALSE(option->RightArrow.Visible);
  // The focus stays where it is, so the changed colour and the returning arrows come from the
  // enabled state alone.
  option->OnSetIsDisabled(false);
  Cycle();
  EXPECT_EQ(option->CaptionText.Color, (XColor{0xF9, 0xBC, 0x28, 0xFF}));
  EXPECT_TRUE(option->LeftArrow.Visible && option->RightArrow.Visible);
  // The group was added to the fixture's root, so it is taken out again before the test ends.
  root->Remove(group);
}

}  // namespace
}  // namespace QuickTests

namespace QuickTests {
namespace {

// Back from a pop-up when the set has left every quick type: no empty quick menu stays.
TEST_F(QuickTest, BackToAQuickMenuWithNothingToOfferClosesIt) {
  Source(kTuner);
  Press(Core::Quick);
  DownTo(Menu(), "SOUND");
  Press(Core::Ok);
  ASSERT_NE(Ew::Cast<QuickMenu::AudioMenu>(popups->Focus.get()), nullptr);
  // The set changes while the sound pop-up is open. This application opens no quick menu by
  // itself, so the way back leads to a menu without items.
  TVCTL_AddActiveApp(3, "chess", 0);
  Press(Core::Return);
  // One more cycle lets a menu that was opened by Back find itself empty and close.
  Cycle();
  EXPECT_EQ(Menu(), nullptr);
}

}  // namespace
}  // namespace QuickTests

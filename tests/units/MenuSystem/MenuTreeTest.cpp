// The leaf menus of the tree below the main menu: the rows each builds and
// shows under the set's state, the PIN pages in front of the locks menu and
// the lock-out they share with the PIN dialogs, the audio menu that follows
// the programme and the sound effect, and the screens the rows open.
#include "menu_fixture.h"
#include "menu_support.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_rrt.h"
#include "platform/xpm_sources.h"
#include "runtime/ewresource.h"
#include "runtime/ewtimer.h"
#include "storage/pin.h"
#include "units/Channels/ChannelSettings.h"
#include "units/MenuSystem/DornAudioMenu.h"
#include "units/MenuSystem/DornLocksMenu.h"
#include "units/MenuSystem/PinMenus.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ParentalLocks/DynamicRatings.h"
#include "units/ParentalLocks/RatingDialogs.h"
#include "units/ProductOptions/OptionIds.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;
namespace Opt = OptionDatabase;
using Strings = std::vector<std::string>;

// What a row is, in one word and its target: "page:<class>", "choice:<option>",
// "bar:<option>", "slider:<option>", "dialog:<class>:<value>", "inert".
std::string Kind(MenuSystem::DornSubMenuItem* row) {
  // The order of the tests below matters, since a row can carry several of these marks at once.
  // The class name falls back to "none", so a row without a next state still gives a readable
  // string.
  auto name = [](XClass c) { return std::string(c ? c->Name : "none"); };
  std::string option = std::to_string(row->OptionType);
  // A question mark is added when the row breaks the pattern of its kind: here a choice that does
  // not lead to the option menu, below a bar that does not hide the menus. The comparison with the
  // expected text then fails and shows which row it was.
  if (row->IsItemValue) return "choice:" + option + (row->NextState == &MenuSystem::DornOptionMenu::EwClass ? "" : "?");
  // A slider that is also selectable is changed inside the menu itself. The prefix "timed-" tells
  // that its reset-timeout slot is connected, which keeps the menu open while the value is being
  // changed.
  if (row->IsSlider && row->IsSelect) return (row->OnResetTimeout.Object ? "timed-slider:" : "slider:") + option;
  if (row->IsSlider) return "bar:" + option + (row->NeedHideMenu ? "" : "?") + ":" + name(row->NextState);
  // Has to come before the plain NextState test, because a dialog row has a next state too and
  // would otherwise be reported as a page.
  if (row->NeedHideMenu) return "dialog:" + name(row->NextState) + ":" + option;
  if (row->NextState) return "page:" + name(row->NextState) + ":" + option;
  return "inert";
}

std::string Id(int32_t option) { return std::to_string(option); }

class MenuTreeTest : public LocksMenuTest {
 protected:
  // A page opened by the controller, as a page row opens it.
  MenuSystem::DornSubMenu* OpenLeaf(XClass page) {
    // The focus goes to the controller first and then to the new page by hand, because apart from
    // the locks menu the leaf pages do not take it on opening. The result is null when the opened
    // form is no sub menu.
    auto* state = Ew::New<SubSystem::State>();
    state->Class = page;
    app->OnSetFocus(menus);
    auto* opened = Ew::Cast<MenuSystem::DornSubMenu>(menus->ChangeState(state));
    if (opened) menus->OnSetFocus(opened);
    Settle();
    return opened;
  }
  // The rows still in the rolling column, in their order.
  static Strings Shown(MenuSystem::DornSubMenu* page) {
    // Walks the column, from which rows that do not suit the set's state are missing, so positions
    // here differ from those in TableRows. A null page gives an empty list instead of a crash.
    Strings rows;
    for (int32_t i = 0; page && i < page->ItemsNum; ++i)
      if (auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->GetCtrlAt(i))) rows.push_back(TestSupport::A(row->Text));
    return rows;
  }
  static Strings Kinds(MenuSystem::DornSubMenu* page) {
    // Walks the whole table, including rows that are not offered. There is no null check as in
    // Shown, so the page must be asserted first.
    Strings kinds;
    for (size_t i = 0; i < page->TableRows.size(); ++i) kinds.push_back(Kind(page->TableRows[i]));
    return kinds;
  }
  // MENU, down to the entry (1-based) and into its page.
  MenuSystem::DornSubMenu* EnterEntry(int32_t entry) {
    // Returns the page that is open after OK, which for the Locks entry is a PIN page and not the
    // locks menu.
    MenuToEntry(entry);
    Press(Core::Ok);
    Settle();
    return OpenPage();
  }
  MenuSystem::DornSubMenu* FocusRow(MenuSystem::DornSubMenu* page, const std::string& caption) {
    DownToRow(page, caption);
    return page;
  }
  std::string StoredPin() { return TestSupport::A(store->GetString(S("Password"))); }
};

struct LeafCase {
  // The expected state of one page. kinds and shown are kept apart because they differ: the
  // picture page builds eight rows and offers six, the advanced page builds nine and offers one.
  XClass page;
  XClass previous;
  int32_t level;
  const char* title;
  Strings kinds;  // every row built, in table order
  Strings shown;  // the rows offered, in order
};

TEST_F(MenuTreeTest, EachLeafMenuBuildsItsRowsAndOffersThoseOfThisSet) {
  using namespace MenuSystem;
  const std::string bar = "AdjustmentBarWyr";
  // Builds the text that Kind gives for a bar row, with the option number and the adjustment bar
  // as the screen it opens. There is no question mark, so the row must also hide the menus.
  auto barOf = [&](int32_t option) { return "bar:" + Id(option) + ":NonMenuSystem::" + bar; };
  const std::string confirm = "dialog:NonMenuSystem::ConfirmMultiOptionDialog:";
  const LeafCase cases[] = {
      {&DornPictureMenu::EwClass, &DornMainMenu::EwClass, 2, "Picture",
       {"page:MenuSystem::DornPictureSettingsMenu:0", "page:MenuSystem::DornAdvancedSettingsMenu:0", "inert",
        "choice:" + Id(Opt::OPTION_TYPE_AUTO_ASPECT), "choice:" + Id(SkinBin::OPTION_TYPE_PICTURE_SIZE),
        "page:MenuSystem::DornHVsizeMenu:0", confirm + "17", "choice:" + Id(SkinBin::OPTION_TYPE_HDMI_OUTPUT)},
       {"Picture Settings", "Advanced Settings", "Auto Aspect", "View Mode", "RESET PICTURE",
        "HDMI Output Resolution"}},
      {&DornPictureSettingsMenu::EwClass, &DornPictureMenu::EwClass, 3, "Picture - Picture Settings",
       {barOf(Opt::OPTION_TYPE_BRIGHTNESS), barOf(Opt::OPTION_TYPE_CONTRAST), barOf(Opt::OPTION_TYPE_COLOR),
        barOf(Opt::OPTION_TYPE_TINT), barOf(Opt::OPTION_TYPE_SHARPNESS), "choice:" + Id(SkinBin::OPTION_TYPE_PICTURE_MODE),
        barOf(SkinBin::OPTION_TYPE_COLOR_TEMPERATURE)},
       {"Brightness", "Contrast", "Saturation", "Hue", "Sharpness", "Preset", "Color Temperature"}},
      {&DornAdvancedSettingsMenu::EwClass, &DornPictureMenu::EwClass, 3, "Picture - Advanced Settings",
       {barOf(Opt::OPTION_TYPE_DYNAMIC_CONTRAST), "choice:" + Id(Opt::OPTION_TYPE_GAME_MODE),
        "choice:" + Id(Opt::OPTION_TYPE_COLOR_MANAGER), "choice:" + Id(SkinBin::OPTION_TYPE_KVN_CINEMA_MODE),
        "choice:" + Id(Opt::OPTION_TYPE_FRC_MODE), barOf(Opt::OPTION_TYPE_FRC_FILM), barOf(Opt::OPTION_TYPE_FRC_VIDEO),
        "choice:" + Id(Opt::OPTION_TYPE_DIGITAL_NR), "choice:" + Id(SkinBin::OPTION_TYPE_DNR)},
       {"Dynamic Contrast"}},
      {&DornHVsizeMenu::EwClass, &DornPictureMenu::EwClass, 3, "Picture - HV-Size",
       {barOf(Opt::OPTION_TYPE_HORIZONTAL_SIZE), barOf(Opt::OPTION_TYPE_VERTICAL_SIZE)},
       {"H-Size", "V-Size"}},
      {&DornAudioMenu::EwClass, &DornMainMenu::EwClass, 2, "Audio",
       {"choice:" + Id(Opt::OPTION_TYPE_AUDIO_EFFECT), "choice:" + Id(Opt::OPTION_TYPE_HDMI_AUDIO_OUTPUT),
        "page:MenuSystem::DornTrebleBassMenu:0", "choice:" + Id(Opt::OPTION_TYPE_EQUALIZER),
        "choice:" + Id(Opt::OPTION_TYPE_SPDIF_FORMAT), "choice:" + Id(Opt::OPTION_TYPE_MTS),
        "choice:" + Id(Opt::OPTION_TYPE_DIGITAL_PREFERENCE), "choice:" + Id(Opt::OPTION_TYPE_MUTE_PREFERENCE),
        "choice:" + Id(SkinBin::OPTION_TYPE_DYNAMIC_RANGE_CONTROL), "choice:" + Id(Opt::OPTION_TYPE_AUTO_VOLUME_LEVEL),
        "timed-slider:" + Id(Opt::OPTION_TYPE_LIP_SYNC), "timed-slider:" + Id(Opt::OPTION_TYPE_BALANCE),
        confirm + "51"},
       {"HDMI Output", "Treble & Bass", "Equalizer", "Optical Out (SPDIF)", "Digital Perference", "Balance",
        "RESET AUDIO"}},
      {&DornTrebleBassMenu::EwClass, &DornAudioMenu::EwClass, 3, "Audio - Treble & Bass",
       {"timed-slider:" + Id(Opt::OPTION_TYPE_TREBLE), "timed-slider:" + Id(Opt::OPTION_TYPE_BASS)},
       {"Treble", "Bass"}},
      {&DornLocksMenu::EwClass, &DornMainMenu::EwClass, 2, "Locks",
       {"page:MenuSystem::DornRatingsLocksMenu:0", "dialog:Channels::ChannelLockDialog:0",
        "choice:" + Id(Opt::OPTION_TYPE_PANEL_LOCK), "page:MenuSystem::ChangePinMenu:3", confirm + "53"},
       {"Ratings Locks", "Channel Locks", "Front Panel Lock", "Change PIN", "RESET LOCKS"}},
      {&DornRatingsLocksMenu::EwClass, &DornLocksMenu::EwClass, 3, "Locks - Ratings Locks",
       {"choice:" + Id(Opt::OPTION_TYPE_BLOCK_UNRATED_CONTENT), "dialog:ParentalLocks::USTVRatingsDialog:0",
        "dialog:ParentalLocks::USMovieRatingsDialog:0", "dialog:ParentalLocks::CANEnglishRatingsDialog:0",
        "dialog:ParentalLocks::CANFrenchRatingsDialog:0", "dialog:ParentalLocks::RRTDimensionDialog:0"},
       {"Block Unrated Shows", "USA - TV", "USA - Movie", "CAN - English", "CAN - French"}},
  };
  Start();
  for (const LeafCase& leaf : cases) {
    SCOPED_TRACE(leaf.page->Name);
    ::MenuSystem::DornSubMenu* page = OpenLeaf(leaf.page);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PrevState, leaf.previous);
    EXPECT_EQ(page->MenuLevel, leaf.level);
    EXPECT_EQ(TestSupport::A(page->Title.String), leaf.title);
    EXPECT_EQ(Kinds(page), leaf.kinds);
    EXPECT_EQ(Shown(page), leaf.shown);
    // The item count follows the rows offered and not the table. The audio page has 13 rows in its
    // table and counts 7 items.
    EXPECT_EQ(page->ItemsNum, static_cast<int32_t>(leaf.shown.size()));
    EXPECT_EQ(FocusedRow(page), leaf.shown.front()) << "a page opens on its first row";
    // The locks menu is reached from a PIN page, and by taking the focus itself it leaves the user
    // inside it when that page has gone.
    EXPECT_EQ(page->FocusOnOpen, leaf.page == &DornLocksMenu::EwClass);
    // Also forgets the remembered items of the deeper levels, so the next page is bound to start
    // on its first row again.
    menus->TearDownMenus();
    Settle();
  }
}

TEST_F(MenuTreeTest, TheAudioMenuFollowsTheProgrammeAndTheSoundEffect) {
  // The tuner or source is switched before the page is built. Of the seven captions just the
  // preference row follows it: digital for a digital channel, analog for an analog channel and for
  // HDMI.
  struct Watched {
    const char* what;
    std::function<void()> tune;
    const char* preference;
  } watched[] = {
      {"a digital channel", [] { XPM_SetChannel(0, 2, 1); }, "Digital Perference"},
      {"an analog channel", [] { XPM_SetChannel(0, 3, 0); }, "Analog Perference"},
      {"an HDMI input", [] { XPM_SetSource(XPM_WINDOW(0), 15); }, "Analog Perference"},
  };
  // The effect decides what the third and fourth table rows are called and what they open. Value 9
  // stands for an effect without rows of its own and must give the same pair as effect 0.
  struct Effect {
    int32_t effect;
    const char* third;
    std::string thirdKind;
    const char* fourth;
    std::string fourthKind;
  } effects[] = {
      {0, "Treble & Bass", "page:MenuSystem::DornTrebleBassMenu:0", "Equalizer", "choice:" + Id(Opt::OPTION_TYPE_EQUALIZER)},
      {1, "Dynamic Volume", "choice:" + Id(Opt::OPTION_TYPE_DYNAMIC_VOLUME), "AEQ", "choice:" + Id(Opt::OPTION_TYPE_AUDYSSEY_EQ)},
      {2, "SRS TruVolume", "choice:" + Id(Opt::OPTION_TYPE_SRS_TRUVOLUME), "SRS TruSurround",
       "choice:" + Id(Opt::OPTION_TYPE_SRS_TRUSURROUND)},
      {3, "SS TruVolume", "choice:" + Id(Opt::OPTION_TYPE_SS_TRUVOLUME), "SS TruSurround HD",
       "choice:" + Id(Opt::OPTION_TYPE_SS_TRUSURROUND)},
      {9, "Treble & Bass", "page:MenuSystem::DornTrebleBassMenu:0", "Equalizer", "choice:" + Id(Opt::OPTION_TYPE_EQUALIZER)},
  };
  Start();
  for (const Watched& w : watched) {
    SCOPED_TRACE(w.what);
    w.tune();
    Settle();
    MenuSystem::DornSubMenu* page = OpenLeaf(&MenuSystem::DornAudioMenu::EwClass);
    EXPECT_EQ(Shown(page), (Strings{"HDMI Output", "Treble & Bass", "Equalizer", "Optical Out (SPDIF)", w.preference,
                                    "Balance", "RESET AUDIO"}));
    menus->TearDownMenus();
    Settle();
  }
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.effect);
    device->OnSetAudioEffect(e.effect);
    auto* page = Ew::Cast<MenuSystem::DornAudioMenu>(OpenLeaf(&MenuSystem::DornAudioMenu::EwClass));
    // Rows are picked by their table constants, because the position on the screen shifts when a
    // row is left out. The audio effect row, first in the table, is such a row here.
    MenuSystem::DornSubMenuItem* third = page->TableRow(MenuSystem::DornAudioMenu::EffectFirst);
    MenuSystem::DornSubMenuItem* fourth = page->TableRow(MenuSystem::DornAudioMenu::EffectSecond);
    EXPECT_EQ(TestSupport::A(third->Text), e.third);
    EXPECT_EQ(Kind(third), e.thirdKind);
    EXPECT_EQ(TestSupport::A(fourth->Text), e.fourth);
    EXPECT_EQ(Kind(fourth), e.fourthKind);
    menus->TearDownMenus();
    Settle();
  }
  // The loop ends with effect 9 in the device, so the plain effect is put back.
  device->OnSetAudioEffect(0);
}

TEST_F(MenuTreeTest, ALanguageSwitchKeepsTheSoundEffectsOwnCaptionsOnTheRowsThatOpenIt) {
  // Set before the page is built, so the two rows come up with the captions of effect 2 in place
  // of the usual ones.
  device->OnSetAudioEffect(2);
  Start();
  auto* page = Ew::Cast<MenuSystem::DornAudioMenu>(OpenLeaf(&MenuSystem::DornAudioMenu::EwClass));
  EwSetLanguage(1);
  Cycle();
  EXPECT_EQ(TestSupport::A(page->TableRow(MenuSystem::DornAudioMenu::EffectFirst)->Text), "SRS TruVolume");
  EXPECT_EQ(TestSupport::A(page->TableRow(MenuSystem::DornAudioMenu::EffectSecond)->Text), "SRS TruSurround");
  // The proof that the switch took place. Without a caption that does change, the two checks above
  // would also pass if the open page had ignored the new language.
  EXPECT_EQ(TestSupport::A(page->TableRow(MenuSystem::DornAudioMenu::OpticalOut)->Text), "Sortie Optique (SPDIF)");
  device->OnSetAudioEffect(0);
}

TEST_F(MenuTreeTest, TheRatingsLocksMenuOffersTheDownloadableRatingsOnlyForARegionTheSetKnows) {
  // The sixth row needs both conditions: the stored region must be the one the set holds, and that
  // region must have dimensions. Stored 5 with 0 dimensions fails on the second, stored 7 with 3
  // dimensions on the first.
  struct Region {
    const char* what;
    int32_t stored;
    int32_t dimensions;
    int32_t rows;
  } regions[] = {
      {"no region stored", 0, 3, 5},
      {"a region the set does not hold", 5, 0, 5},
      {"another region", 7, 3, 5},
      {"the region the set holds", 5, 3, 6},
  };
  Start();
  for (const Region& region : regions) {
    SCOPED_TRACE(region.what);
    store->PutInteger(S("RRTRegion"), region.stored);
    XPMSIM_SetRatingRegion(region.dimensions, 4);
    // The remembered row of a level can lie past a shorter page: it opens on its first row.
    menus->SetMenuIndex(3, 6);
    MenuSystem::DornSubMenu* page = OpenLeaf(&MenuSystem::DornRatingsLocksMenu::EwClass);
    EXPECT_EQ(page->ItemsNum, region.rows);
    // The remembered item is 6 in every round. A page of five rows has no such item and falls back
    // to its first, while a page of six opens on the downloadable ratings at its end.
    EXPECT_EQ(FocusedRow(page), region.rows == 6 ? "DownLoadable U.S Rating" : "Block Unrated Shows");
    menus->TearDownMenus();
    Settle();
  }
}

// The PIN pages on the way to the locks menu, from a store without a PIN.
TEST_F(MenuTreeTest, LocksCreatesThePinFirstThenAsksForItAndARightPinOpensTheLocksMenu) {
  Start();
  ASSERT_FALSE(device->IsPinExisting());
  // Entry 5 is Locks. What opens behind it depends on whether the store holds a PIN, and the
  // assertion above makes sure that it holds none.
  MenuSystem::DornSubMenu* page = EnterEntry(5);
  auto* create = Ew::Cast<MenuSystem::ChangePinMenu>(page);
  ASSERT_NE(create, nullptr) << "without a PIN, Locks sets one";
  EXPECT_EQ(create->ChangePinType, MenuSystem::ChangePinFromMainMenu);
  EXPECT_EQ(TestSupport::A(create->Title.String), "Locks");
  EXPECT_EQ(menus->Focus.get(), create);

  // The reserved PIN is refused and nothing is stored.
  TypeDigits("29582958");
  // Eight digits fill both fields, four for the new PIN and four for its confirmation, and the
  // eighth triggers the check. No OK is pressed.
  EXPECT_EQ(TestSupport::A(create->Message.String), "Please enter a PIN other than \"2958\".");
  EXPECT_FALSE(store->IsPinSet(S("Password")));
  // After a refusal both fields are empty and the first one has the focus, so the next eight
  // digits can be typed straight away. The attempts below rely on this.
  EXPECT_EQ(create->NewPinEntry.NumDigits, 0);
  EXPECT_EQ(create->ConfirmPinEntry.NumDigits, 0);
  EXPECT_EQ(create->Focus.get(), &create->NewPinEntry);
  // Two that differ are refused too.
  TypeDigits("12341235");
  EXPECT_EQ(TestSupport::A(create->Message.String), "Incorrect PIN code, please try again!");
  EXPECT_FALSE(store->IsPinSet(S("Password")));

  TypeDigits("12341234");
  ASSERT_TRUE(store->IsPinSet(S("Password")));
  // Two separate checks: the stored text has the form of a hash, and the digits typed do not
  // appear in it.
  EXPECT_TRUE(PIN_IsHash(StoredPin().c_str())) << "the store holds the PIN's hash";
  EXPECT_EQ(StoredPin().find("1234"), std::string::npos);
  auto* locks = Ew::Cast<MenuSystem::DornLocksMenu>(FocusedPage());
  ASSERT_NE(locks, nullptr) << "a new PIN opens the locks menu";
  EXPECT_EQ(OpenPage(), locks);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_PinEntry), nullptr) << "the PIN page closed";

  // Back on the Locks entry the locks menu stays; elsewhere and back, the PIN is asked.
  Press(Core::Return);
  // Return moves the focus back to the main menu and leaves the page beside it open, so OpenPage
  // and FocusedPage can differ from here on.
  EXPECT_EQ(menus->Focus.get(), MainMenu());
  EXPECT_EQ(OpenPage(), locks);
  // From entry 5 to entry 4 and back. Coming to rest on Locks again opens its page anew, and as a
  // PIN now exists, this is the page that asks for it.
  Press(Core::Up);
  FinishMove();
  Press(Core::Down);
  FinishMove();
  Settle();
  auto* ask = Ew::Cast<MenuSystem::EnterPinMenu>(OpenPage());
  ASSERT_NE(ask, nullptr) << "with a PIN, Locks asks for it";
  // The focus is still on the main menu, so OK is needed to step into the page before digits can
  // reach it.
  Press(Core::Ok);
  ASSERT_EQ(menus->Focus.get(), ask);
  TypeDigits("9999");
  EXPECT_EQ(TestSupport::A(ask->Message.String), "Incorrect PIN code, please try again!");
  EXPECT_EQ(ask->PinField.NumDigits, 0) << "a wrong PIN clears the entry";
  EXPECT_EQ(menus->Focus.get(), ask);
  TypeDigits("1234");
  EXPECT_NE(Ew::Cast<MenuSystem::DornLocksMenu>(FocusedPage()), nullptr);
}

TEST_F(MenuTreeTest, ArrowsDoNothingOnAPinPageAndLeftOnAnEmptyEntryGoesBack) {
  ASSERT_EQ(0, store->PutPin(S("Password"), S("1234")));
  Start();
  auto* ask = Ew::Cast<MenuSystem::EnterPinMenu>(EnterEntry(5));
  ASSERT_NE(ask, nullptr);
  TypeDigits("12");
  for (uint16_t key : {Core::Up, Core::Down, Core::Right}) {
    // The page itself is the consumer, so the arrows are swallowed and do not move the main menu
    // behind it.
    EXPECT_EQ(Press(key), ask);
    EXPECT_EQ(menus->Focus.get(), ask);
  }
  // Two digits were typed, so the first Left leaves 1 and the second leaves 0. The third finds the
  // entry empty and gives the focus back to the main menu, with the page still open.
  Press(Core::Left);
  EXPECT_EQ(ask->PinField.NumDigits, 1) << "Left deletes a digit";
  Press(Core::Left);
  Press(Core::Left);
  EXPECT_EQ(menus->Focus.get(), MainMenu()) << "Left on an empty entry goes back";
  EXPECT_EQ(OpenPage(), ask);
}

TEST_F(MenuTreeTest, WrongPinsInTheMenuAndTheDialogsShareOneLockOut) {
  ASSERT_EQ(0, store->PutPin(S("Password"), S("1234")));
  Start();
  auto* ask = Ew::Cast<MenuSystem::EnterPinMenu>(EnterEntry(5));
  ASSERT_NE(ask, nullptr);
  // Four wrong ones typed in a PIN dialog, one more here.
  popups->RestorePinLock();
  // Sets the shared counter one short of the limit instead of typing the wrong PINs, so the single
  // wrong PIN that follows starts the lock-out.
  popups->WrongPinCount = NonMenuSystem::PinTriesBeforeLock - 1;
  TypeDigits("0000");
  EXPECT_EQ(popups->WrongPinCount, NonMenuSystem::PinTriesBeforeLock);
  std::string locked = TestSupport::A(ask->Message.String);
  EXPECT_NE(locked.find("one minute"), std::string::npos) << locked;
  // Locked: even the right PIN is refused, in the menu as in the dialogs.
  TypeDigits("1234");
  EXPECT_EQ(menus->Focus.get(), ask);
  EXPECT_EQ(TestSupport::A(ask->Message.String), locked);
  // TryPin is asked directly and reports the same lock, although it was the menu page that brought
  // it about.
  EXPECT_EQ(NonMenuSystem::TryPin(S("1234"), S("Password")), NonMenuSystem::PinTry::Locked);
  // The two waits add up to half a second more than PinLockTime. The attempt made in between is
  // refused but does not start the minute again, or the last one would fail as well.
  Wait(NonMenuSystem::PinLockTime - 1000);
  TypeDigits("1234");
  EXPECT_EQ(menus->Focus.get(), ask) << "a minute has not passed";
  Wait(1500);
  TypeDigits("1234");
  EXPECT_NE(Ew::Cast<MenuSystem::DornLocksMenu>(FocusedPage()), nullptr);
  // The right PIN also clears the counter, so earlier mistakes do not add to later ones.
  EXPECT_EQ(popups->WrongPinCount, 0);
}

TEST_F(MenuTreeTest, ChangePinFromTheLocksMenuReplacesItAndLeadsBackToIt) {
  ASSERT_EQ(0, store->PutPin(S("Password"), S("1234")));
  Start();
  EnterEntry(5);
  TypeDigits("1234");
  // FocusedPage is read again here, because the page that EnterEntry returned was the PIN page and
  // the locks menu has taken over since.
  MenuSystem::DornSubMenu* locks = FocusRow(FocusedPage(), "Change PIN");
  Press(Core::Ok);
  auto* change = Ew::Cast<MenuSystem::ChangePinMenu>(FocusedPage());
  ASSERT_NE(change, nullptr);
  // The change page uses the same window id as the other PIN pages, so the lookup finds it under
  // PinEntry.
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_PinEntry), change) << "it took the locks menu's place";
  EXPECT_EQ(change->ChangePinType, MenuSystem::ChangePinFromLocksMenu);
  EXPECT_EQ(change->MenuLevel, 3);
  EXPECT_EQ(TestSupport::A(change->Title.String), "Locks - Change PIN");
  // Back without a change returns to the locks menu.
  Press(Core::Return);
  // The earlier pointer belongs to the page that the PIN page replaced, so the locks menu is
  // fetched anew before its rows are used.
  locks = Ew::Cast<MenuSystem::DornLocksMenu>(FocusedPage());
  ASSERT_NE(locks, nullptr);
  EXPECT_TRUE(store->CheckPin(S("Password"), S("1234")));
  FocusRow(locks, "Change PIN");
  Press(Core::Ok);
  // New PIN and confirmation in one go. The old PIN is not asked for again, since it was already
  // given to get into the locks menu.
  TypeDigits("56785678");
  EXPECT_NE(Ew::Cast<MenuSystem::DornLocksMenu>(FocusedPage()), nullptr);
  EXPECT_TRUE(store->CheckPin(S("Password"), S("5678")));
}

// What the rows of the leaf menus open, and where Back leads from there.
TEST_F(MenuTreeTest, TheRowsOpenTheirScreensAndBackLeadsToTheirMenu) {
  // Both values go into the store before the first case: with a PIN the Locks entry asks for it,
  // and region 5 makes the ratings menu offer the row that the last case opens.
  ASSERT_EQ(0, store->PutPin(S("Password"), S("1234")));
  store->PutInteger(S("RRTRegion"), 5);
  // The last element of path opens the screen and those before it open pages on the way. A window
  // of 0 means that the id is not compared and the class alone identifies the screen.
  struct Opens {
    int32_t entry;
    std::vector<std::string> path;  // rows to activate, the last opens the screen
    XClass screen;
    int32_t window;
    XClass back;  // the page Back returns to
  } cases[] = {
      {1, {"Picture Settings", "Brightness"}, &NonMenuSystem::AdjustmentBarWyr::EwClass, WinIDs::WIN_ID_AdjustmentBar,
       &MenuSystem::DornPictureSettingsMenu::EwClass},
      {1, {"Advanced Settings", "Dynamic Contrast"}, &NonMenuSystem::AdjustmentBarWyr::EwClass,
       WinIDs::WIN_ID_AdjustmentBar, &MenuSystem::DornAdvancedSettingsMenu::EwClass},
      {2, {"RESET AUDIO"}, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
       WinIDs::WIN_ID_ConfirmMultiOptionsDialog, &MenuSystem::DornAudioMenu::EwClass},
      {5, {"Channel Locks"}, &Channels::ChannelLockDialog::EwClass, 0, &MenuSystem::DornLocksMenu::EwClass},
      {5, {"RESET LOCKS"}, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass, WinIDs::WIN_ID_ConfirmMultiOptionsDialog,
       &MenuSystem::DornLocksMenu::EwClass},
      {5, {"Ratings Locks", "USA - TV"}, &ParentalLocks::USTVRatingsDialog::EwClass, 0,
       &MenuSystem::DornRatingsLocksMenu::EwClass},
      {5, {"Ratings Locks", "CAN - French"}, &ParentalLocks::CANFrenchRatingsDialog::EwClass, 0,
       &MenuSystem::DornRatingsLocksMenu::EwClass},
      {5, {"Ratings Locks", "DownLoadable U.S Rating"}, &ParentalLocks::RRTDimensionDialog::EwClass, 0,
       &MenuSystem::DornRatingsLocksMenu::EwClass},
  };
  Start();
  for (const Opens& c : cases) {
    SCOPED_TRACE(c.path.back());
    MenuSystem::DornSubMenu* page = EnterEntry(c.entry);
    // Needed for each case behind Locks and not just the first, because EXIT at the end of a round
    // closes the menus and with them the way in. The other entries skip this step.
    if (Ew::Cast<MenuSystem::EnterPinMenu>(page)) TypeDigits("1234");
    for (const std::string& row : c.path) {
      // The focused page is fetched in each round, since OK on a page row has moved the focus one
      // level deeper by the time the next caption is looked for.
      page = FocusRow(FocusedPage(), row);
      // Must hold before OK is pressed. On the wrong row the key would open another screen, and
      // the checks below would blame that one.
      ASSERT_EQ(FocusedRow(page), row);
      Press(Core::Ok);
      Settle();
    }
    auto* screen = Ew::Cast<Primitives::KeyRoutingForm>(popups->Focus.get());
    ASSERT_NE(screen, nullptr);
    // Compares the exact class. A cast would also accept a class derived from the expected one.
    EXPECT_EQ(EwClassOf(screen), c.screen);
    if (c.window) {
      EXPECT_EQ(screen->WinID, c.window);
    }
    // Hidden is not closed: the main menu still exists and keeps its place, which lets Return lead
    // back to the page whose row opened the screen.
    EXPECT_FALSE(MainMenu()->Visible) << "the menus hide while it is open";
    EXPECT_EQ(app->Focus.get(), popups);
    Press(Core::Return);
    Settle();
    ASSERT_NE(FocusedPage(), nullptr);
    EXPECT_EQ(EwClassOf(FocusedPage()), c.back);
    EXPECT_TRUE(MainMenu()->Visible);
    // Closes the whole tree, so the next case again starts with MENU from live television.
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(MenuTreeTest, SlidersChangeInTheMenuAndEachStepRestartsItsTimeOut) {
  // Created before the menus start and tied to the balance option, so it counts the writes caused
  // by the slider steps below.
  OptionWriteCounter balance(Opt::OPTION_TYPE_BALANCE);
  Start();
  MenuSystem::DornSubMenu* page = FocusRow(EnterEntry(2), "Balance");
  ASSERT_EQ(FocusedRow(page), "Balance");
  auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->Focus.get());
  int32_t before = row->Slider.Value;
  // 50 s before the step and 50 s after it make 100 s, well over a minute. The menu survives
  // because neither stretch reaches 60 s by itself.
  Wait(50000);
  Press(Core::Right);
  EXPECT_EQ(row->Slider.Value, before + 1);
  EXPECT_EQ(balance.Writes(), 1);
  Wait(50000);
  EXPECT_EQ(FocusedPage(), page) << "the step restarted the minute";
  Press(Core::Left);
  EXPECT_EQ(row->Slider.Value, before);
  // Each step is written at once, and the step back to the starting value is no exception: two
  // steps give two writes even though the value ends where it began.
  EXPECT_EQ(balance.Writes(), 2);
  Wait(61000);
  EXPECT_EQ(MainMenu(), nullptr) << "a minute untouched closes the menus";
}

}  // namespace
}  // namespace MenuFlowTests

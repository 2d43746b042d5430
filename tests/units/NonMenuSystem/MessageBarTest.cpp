// The message bar's types: text, time-out and keys.
#include <algorithm>
#include <string>

#include "popup_fixture.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Events/MediaEvents.h"
#include "units/Constants/Messages.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace PopupTests {
namespace {

using NonMenuSystem::DirectMessageBar;


// What the icon view shows: NoBitmap is a visible view without a bitmap, Alert a visible one with
// the large alert bitmap, Hidden an invisible view.
enum class Icon { NoBitmap, Alert, Hidden };

// The expected look of one message type. Zeros and empty braces mean the bar's defaults, so a row
// spells out just what differs from them.
struct TypeCase {
  int32_t type;
  const char* text;
  int32_t timeOut;  // 0: stays
  Icon icon;
  XPoint size;    // {0, 0}: 420 x 60 unless the text grows the bar
  XPoint origin;  // {0, 0}: (270, 450); {-1, -1}: centred
};

// Type 30 has no row; it serves as the unknown type in a test of its own. Types 1 and 5 get their
// texts from the state that SetUp puts into the device. Leading blanks belong to the expected text
// and are compared as well.
const TypeCase kTypes[] = {
    {1, "No Signal", 0, Icon::NoBitmap, {}, {}},
    {2, "      Incorrect PIN code, please try again!", 6000, Icon::Alert, {330, 46}, {}},
    {3, "Please enter a PIN other than \"2958\".", 6000, Icon::NoBitmap, {320, 46}, {}},
    {4, "      NOT AVAILABLE", 2000, Icon::Alert, {}, {}},
    {5, "Pallix:   3 minutes remaining.", 6000, Icon::Hidden, {}, {}},
    {6, "This timer will start in one minute: Sleep Timer", 0, Icon::Hidden, {}, {}},
    {7, "No devices are connected.", 6000, Icon::NoBitmap, {}, {}},
    {8, "3D video has been detected.", 2000, Icon::Hidden, {}, {}},
    {9, "Unsupported Signal Format", 0, Icon::NoBitmap, {}, {}},
    {10, "The No Signal Power Down feature will switch the TV to standby in a moment.", 0, Icon::NoBitmap, {}, {}},
    {11, "The Automatic Power Down feature will switch the TV to standby in a moment.", 0, Icon::NoBitmap, {}, {}},
    {12, "Due to inactivity the TV will momentarily switch to standby to conserve energy.  Press EXIT to cancel.", 0,
     Icon::NoBitmap, {}, {}},
    {13, "Panel Lock", 6000, Icon::NoBitmap, {}, {}},
    {14, "Audio is not correctly configured for this input. Please check the Shared Audio settings in the AV "
         "Connection item of the PREFERENCES menu.",
     0, Icon::NoBitmap, {}, {}},
    {15, "There is no upgrade available at this time.", 6000, Icon::NoBitmap, {}, {}},
    {16, "The software upgrade was unsuccessful. To find the nearest authorized service station, see the Warranty "
         "section of your owner's manual or visit www.vemt.com. Please remove any media and press OK. The TV system "
         "will reboot, after which normal viewing resumes.",
     6000, Icon::NoBitmap, {}, {}},
    {17, "Upgrading ERROR! Your television's software has not been updated. Please try again later.", 0, Icon::Alert,
     {}, {}},
    {18, "The software upgrade is complete!  Your TV system will be turned off.", 8000, Icon::Hidden, {}, {}},
    {19, "The software upgrade is complete!  Please remove upgrade media.  Your TV system will be turned off.", 8000,
     Icon::Hidden, {}, {}},
    {20, "Warning, a PIN is not set!", 6000, Icon::NoBitmap, {320, 46}, {}},
    {21, "Device is removed", 6000, Icon::NoBitmap, {}, {}},
    {22, "Locked", 2000, Icon::Hidden, {360, 40}, {550, 370}},
    {23, "Input Lock", 2000, Icon::Hidden, {360, 40}, {550, 370}},
    {24, "Program Exceeds Ratings", 2000, Icon::Hidden, {360, 40}, {550, 370}},
    {25, "Low Signal Strength", 6000, Icon::Hidden, {}, {}},
    {26, "Low Signal Strength", 2000, Icon::Hidden, {360, 40}, {550, 370}},
    {27, "Please wait...", 0, Icon::Hidden, {}, {}},
    {28, "CAUTION: The fan used to cool the TV has stopped. Please unplug the TV power cord from the wall and contact "
         "a Korvane Authorized Service Center. Failure to do so may result in damage to the TV.",
     0, Icon::NoBitmap, {}, {}},
    {29, "Network unavailable, download could not start. Please check your network connection.", 0, Icon::NoBitmap,
     {}, {}},
    {31, "USB over current status detected. Please remove the USB and unplug your TV.", 2000, Icon::Hidden, {},
     {-1, -1}},
    {32, "Not available from current video mode.", 2000, Icon::NoBitmap, {}, {}},
    {33, "Yahoo! TV Widgets could not start normally. If powering the TV off/on does not resolve this issue, please "
         "reset Yahoo! TV Widgets from the PREFERENCES menu.",
     6000, Icon::NoBitmap, {}, {}},
    {34, "This channel is not RF digital, record function is not available.", 6000, Icon::NoBitmap, {}, {}},
    {35, "No RF signal, record function is not available.", 6000, Icon::NoBitmap, {}, {}},
    {36, "No USB Disk is detected, this function is not available.", 6000, Icon::NoBitmap, {}, {}},
    {37, "USB Disk does not have enough space (less than 600MB), record function is not available.", 6000,
     Icon::NoBitmap, {}, {}},
    {38, "Current tuner is in use, record function is not available.", 6000, Icon::NoBitmap, {}, {}},
    {39, "Record function has failed.", 6000, Icon::NoBitmap, {}, {}},
    {40, "Recording is stopped.", 6000, Icon::Hidden, {}, {}},
    {41, "The current channel is in recording. If you want to change channel, please stop recording first.", 5000,
     Icon::Alert, {}, {}},
    {42, "Timeshift is stopped.", 6000, Icon::Hidden, {}, {}},
    {43, "Not available when you are on an analog channel", 2000, Icon::Alert, {}, {}},
    {44, "There are 31 scheduled timers already, if you set a new one, please delete some old timers.", 4000,
     Icon::Hidden, {}, {-1, -1}},
    {45, "Timer duration setting is invalid, please check timer settings again.", 4000, Icon::Hidden, {}, {-1, -1}},
    {46, "Timer setting is overlapped, please check timer settings again.", 4000, Icon::Hidden, {}, {-1, -1}},
    {47, "The current input is not RF source. Timer setting is disabled.", 2000, Icon::Alert, {}, {}},
    {48, "Start time of the timer with ONCE type must be later than the current time, please check timer settings "
         "again.",
     5000, Icon::Hidden, {}, {-1, -1}},
    {49, "Channel setting is invalid, please check timer settings again.", 4000, Icon::Hidden, {}, {-1, -1}},
    {50, "This schedule is in recording. If you want to delete it, please stop it first.", 4000, Icon::Hidden, {},
     {-1, -1}},
    {51, "This timer has been used to record the current program. If you are sure to modify it, please stop the "
         "recording first.",
     4000, Icon::Hidden, {}, {-1, -1}},
};

// The message bar with the set's state that types 1 and 5 read.
class MessageBarTest : public PopupTest {
 protected:
  // The base class goes first. The device is then locked, because a plain C++ pointer does not
  // keep an object from the runtime's garbage collector.
  void SetUp() override {
    PopupTest::SetUp();
    device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    EwLockObject(device);
    events = Ew::New<SkinBin::EventAgent>();
    device->EventAgent = events;
    auto* acquired = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    // Reason 1 is what makes type 1 read "No Signal". Without an acquisition in the agent that bar
    // closes before it is drawn.
    acquired->Reason = 1;
    events->InsertEvent(acquired);
    // Type 5 has a text for just some values; 3 is one of them and gives "3 minutes remaining".
    device->RemainGameTime = 3;
  }
  // The language and the device outlive a test, so whatever was changed is put back here.
  // GoogleTest runs TearDown after a failed ASSERT too, so a test that stops halfway does not pass
  // its language on. The device is unlocked after its last use, and the base class goes last.
  void TearDown() override {
    EwSetLanguage(0);
    device->RemainGameTime = 0;
    device->EventAgent = nullptr;
    EwUnlockObject(device);
    PopupTest::TearDown();
  }
  // Returns null if the bar is gone after the first cycle, as happens for a type that finds
  // nothing to report. Callers therefore check the result before they read from it.
  DirectMessageBar* Show(int32_t type) {
    popups->ShowMessage(type);
    Cycle();
    return Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  }
  SkinBin::Wrapper* device = nullptr;
  // Tests insert further acquisitions here; the signal warning takes its reason from this agent.
  SkinBin::EventAgent* events = nullptr;
};

TEST_F(MessageBarTest, EveryTypeOpensWithItsTextPlaceAndTimeOut) {
  auto* alert = static_cast<Resources::Bitmap*>(EwLoadResource(&Bitmaps::Alert_Large, &Resources::Bitmap::EwClass));
  // The bitmap is compared by pointer in many rows, with cycles run in between. The lock keeps
  // that one object alive for the whole loop.
  EwLockObject(alert);
  for (const TypeCase& c : kTypes) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    DirectMessageBar* bar = Show(c.type);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->MessageType, c.type);
    EXPECT_EQ(A(bar->MessageText.String), c.text);
    EXPECT_EQ(bar->Layer, 0x100);

    XRect b = bar->Bounds;
    XPoint size = Size(b);
    // -1 in the origin is a marker, not a coordinate: the place is then worked out from the bar's
    // actual size.
    bool centred = c.origin.X == -1;
    // The table does not say which texts grow the bar; its height decides. Rows with a size must
    // match it exactly, a bar 60 high must have the default width of 420, and any other height
    // must be a grown bar.
    if (c.size.X) {
      EXPECT_EQ(size, c.size) << b;
    } else if (size.Y == 60) {
      EXPECT_EQ(size.X, 420) << b;
    } else {
      // A long text grows the bar about its centre, inside the screen.
      EXPECT_GT(size.Y, 60) << b;
      EXPECT_GE(size.Y, Size(bar->MessageText.Bounds).Y) << b;
      EXPECT_LE(b.Point2.Y, 535) << b;
      if (!centred) {
        // The default bar spans 270 to 690, so its centre is 480. A tolerance of 1 absorbs the
        // halving of an odd width.
        EXPECT_NEAR((b.Point1.X + b.Point2.X) / 2, 480, 1) << b;
      }
    }
    XPoint origin = c.origin.X || c.origin.Y ? c.origin : XPoint{270, 450};
    // Centred means centred on the 960 x 540 screen and then raised by 18. A 420 x 100 bar would
    // start at x = 540 / 2 = 270 and y = 440 / 2 - 18 = 202.
    if (centred) origin = XPoint{(960 - size.X) / 2, (540 - size.Y) / 2 - 18};
    // A grown bar that is not centred has no fixed corner, as it depends on the text's size; the
    // range checks above cover it.
    if (centred || c.size.X || size.Y == 60) {
      EXPECT_EQ(b.Point1, origin) << b;
    }

    switch (c.icon) {
      case Icon::NoBitmap:
        EXPECT_TRUE(bar->Icon.Visible);
        EXPECT_EQ(bar->Icon.Bitmap.get(), nullptr);
        break;
      case Icon::Alert:
        EXPECT_TRUE(bar->Icon.Visible);
        EXPECT_EQ(bar->Icon.Bitmap.get(), alert);
        // The text keeps clear of the icon, the update error's too.
        EXPECT_GE(bar->MessageText.Bounds.Point1.X, bar->Icon.Bounds.Point2.X + 10);
        break;
      case Icon::Hidden:
        EXPECT_FALSE(bar->Icon.Visible);
        break;
    }

    if (c.timeOut == 0) {
      // Far longer than the longest time-out in the table, 8000, so a bar that wrongly had one
      // would be gone by now.
      Wait(60000);
      EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), bar) << "stays";
      // A bar without a time-out has to be removed by hand, or it would still be open when the
      // next row starts.
      popups->ClearAll(nullptr);
      Cycle();
    } else {
      // Stops one millisecond short and then adds the last one, so a time-out that is too short
      // fails as surely as one that is too long.
      Wait(c.timeOut - 1);
      EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), bar);
      Wait(1);
      EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), nullptr);
    }
  }
  EwUnlockObject(alert);
}

TEST_F(MessageBarTest, FixedTextsStayEnglishInEveryLanguage) {
  // Types 22 and 4 are translated, while 39 and 51 keep their English text in French (1) and
  // Spanish (2). The language is set before the bar opens, and TearDown sets it back to 0.
  struct Case {
    int32_t type;
    XLangId language;
    const char* text;
  } cases[] = {
      {22, 1, "Verrouillé"},
      {22, 2, "Bloqueado"},
      {4, 2, "      NO DISPONIBLE"},
      {39, 1, "Record function has failed."},
      {51, 2,
       "This timer has been used to record the current program. If you are sure to modify it, please stop the "
       "recording first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " in language " + std::to_string(c.language));
    EwSetLanguage(c.language);
    DirectMessageBar* bar = Show(c.type);
    ASSERT_NE(bar, nullptr);
    // Compared as UTF-8 because "Verrouillé" has a letter outside ASCII.
    EXPECT_EQ(Utf8(bar->MessageText.String), c.text);
  }
}

TEST_F(MessageBarTest, GameTimeNoteOnlyForTheMinutesItKnows) {
  // The number is padded so that it ends in the same column: three blanks before 1, two before 10.
  // Zero has a text of its own and 1 takes the singular. 2 and -1 have no text, so Show returns
  // null for them.
  struct Case {
    int32_t minutes;
    const char* text;  // null: the bar closes at once
  } cases[] = {{0, "Pallix done"},
               {1, "Pallix:   1 minute remaining."},
               {10, "Pallix:  10 minutes remaining."},
               {2, nullptr},
               {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    // Set before Show, because the bar reads the minutes while it opens.
    device->RemainGameTime = c.minutes;
    DirectMessageBar* bar = Show(NonMenuSystem::DirectMsgTypePallix);
    if (!c.text) {
      EXPECT_EQ(bar, nullptr);
      continue;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(A(bar->MessageText.String), c.text);
  }
}

TEST_F(MessageBarTest, KeysWhileATypeIsShown) {
  // BarCloses removes the message bar alone, AllClose the help bar with it. Type and key decide
  // together: Exit closes everything on type 17 but does nothing on type 18.
  enum Outcome { Stays, BarCloses, AllClose };
  struct Case {
    int32_t type;
    uint16_t key;
    Outcome outcome;
  } cases[] = {
      {2, Core::Up, BarCloses},       {44, Core::Ok, BarCloses},       {20, Core::Menu, BarCloses},
      {8, Core::Exit, Stays},         {18, Core::Exit, Stays},         {28, Core::Clear, Stays},
      {17, Core::Ok, Stays},          {17, Core::Exit, AllClose},      {29, Core::Up, Stays},
      {29, Core::Ok, AllClose},       {31, Core::Clear, AllClose},     {22, Core::Exit, AllClose},
      {22, Core::Up, Stays},          {48, Core::Return, BarCloses},   {12, Core::Exit, AllClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " key " + std::to_string(c.key));
    // The help bar is opened as a witness: whether it survives tells BarCloses from AllClose.
    popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
    DirectMessageBar* bar = Show(c.type);
    ASSERT_NE(bar, nullptr);
    // A key that changes nothing must still end at the bar. The pointer is just compared here,
    // which is fine even if the key has closed the bar.
    EXPECT_EQ(Key(c.key), bar) << "the bar consumes the key";
    bool barOpen = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar) != nullptr;
    bool helpOpen = widgets->FindForm(WinIDs::WIN_ID_HelpBar) != nullptr;
    EXPECT_EQ(barOpen, c.outcome == Stays);
    EXPECT_EQ(helpOpen, c.outcome != AllClose);
    // Rows that stay or lose just the message bar leave something open; it must go, or the next
    // row would count it.
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(MessageBarTest, ExitOnTheShutdownNoticeStopsTheCountDown) {
  device->StartOnTimerShutdownTimer();
  int32_t minutes = device->OnGetOnTimerShutdownTimer();
  // The wait below lasts a minute. A start value above 1 means a count-down still running could
  // not finish in that time; it would show a lower number instead.
  ASSERT_GT(minutes, 1);
  Show(NonMenuSystem::DirectMsgTypeOnTimerShutdown);
  Key(Core::Exit);
  Wait(60000);
  EXPECT_EQ(device->OnGetOnTimerShutdownTimer(), minutes) << "the count-down stopped";
}

TEST_F(MessageBarTest, RemovingTheMediumClosesTheUpdateDoneNotice) {
  DirectMessageBar* bar = Show(NonMenuSystem::DirectMsgTypeUSBUpdateDone);
  ASSERT_NE(bar, nullptr);
  // Hands the event straight to the bar instead of sending it through the application. The bar
  // returning itself means it handled the event, and the lookup that follows needs no cycle in
  // between.
  EXPECT_EQ(bar->HandleEvent(Ew::New<Events::MediaRemovedEvent>()), bar);
  EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), nullptr);
}

// Every type on one sheet, each under its number, for a person to look over.
TEST_F(MessageBarTest, ContactSheetOfEveryType) {
  std::vector<std::pair<std::string, Core::Group*>> cells;
  for (const TypeCase& c : kTypes) {
    // The bars are built directly and never opened. Opened through the pop-ups they would replace
    // one another on their layer and could not be shown together.
    auto* bar = Ew::New<DirectMessageBar>();
    bar->OnSetMessageType(c.type);
    cells.push_back({"type " + std::to_string(c.type), bar});
  }
  EXPECT_TRUE(MatchesContactSheet(cells, 4, 440, "message_bar_types"));
}

TEST_F(PopupTest, PleaseWaitStaysAndSwallowsEveryKey) {
  popups->ShowMessage(NonMenuSystem::DirectMsgTypePleaseWait);
  Cycle();
  auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(A(bar->MessageText.String), "Please wait...");
  // No object behind OnTimeOut means that nothing is called on a time-out, which is how a bar that
  // stays is set up. The long wait at the end checks the effect.
  EXPECT_EQ(bar->OnTimeOut.Object, nullptr);
  EXPECT_FALSE(bar->Icon.Visible);
  EXPECT_EQ(Origin(bar).X, 270);
  EXPECT_EQ(Origin(bar).Y, 450);
  // Even Power ends at this bar, so while it is open none of these keys has an effect elsewhere.
  for (uint16_t key : {Core::Exit, Core::Ok, Core::Up, Core::Menu, Core::Power}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Key(key), bar);
  }
  Wait(60000);
  EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), bar);
}

TEST_F(PopupTest, ATimedBarClosesAloneAtItsTimeOut) {
  // The help bar must outlive the message bar. A time-out that cleared all pop-ups would remove
  // both and fail the last check.
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  popups->ShowMessage(NonMenuSystem::DirectMsgTypeYahooWarning);
  Cycle();
  Wait(5999);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  Wait(1);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr) << "the other pop-ups stay";
}

TEST_F(PopupTest, AudioWarningClosesOnItsOwnKeysOnly) {
  // Keys 41 and 45 close this warning, while the signal warning consumes the same two and stays
  // open.
  struct Case {
    uint16_t key;
    bool closes;
  } cases[] = {{Core::Ok, true}, {Core::Exit, true}, {41, true}, {45, true}, {Core::Up, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
    popups->ShowMessage(NonMenuSystem::DirectMsgTypeAudioNotSelected);
    Cycle();
    Key(c.key);
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar) == nullptr, c.closes);
    EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr) << "only the bar closes";
    // Closes the help bar, and the message bar too after Up, so that the next key meets a fresh
    // pair.
    popups->ClearAll(nullptr);
  }
}

TEST_F(PopupTest, ALongTextGrowsTheBarAboutItsCentre) {
  // The default bar's centre is (480, 480). A bar that, grown about it, would
  // reach below the screen rests on line 535 instead.
  struct Case {
    // The default bar spans 450 to 510. Grown to a height of 100 it would span 430 to 530 and keep
    // its centre. At 130 it would reach 545, so it moves up to 405 to 535. The turning point is a
    // height of 110.
    int32_t type;
    bool restsOnTheBottom;
  } cases[] = {{NonMenuSystem::DirectMsgTypeAudioNotSelected, false},
               {NonMenuSystem::DirectMsgTypeYahooWarning, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    popups->ShowMessage(c.type);
    Cycle();
    auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
    ASSERT_NE(bar, nullptr);
    XRect b = bar->Bounds;
    EXPECT_GT(Core::RectHeight(b), 60);
    EXPECT_GE(Core::RectHeight(b), Size(bar->MessageText.Bounds).Y) << "the whole text fits";
    EXPECT_NEAR((b.Point1.X + b.Point2.X) / 2, 480, 1) << b;
    if (c.restsOnTheBottom) {
      EXPECT_EQ(b.Point2.Y, 535) << b;
    } else {
      EXPECT_NEAR((b.Point1.Y + b.Point2.Y) / 2, 480, 1) << b;
      EXPECT_LT(b.Point2.Y, 535) << b;
    }
    EXPECT_EQ(bar->WidgetOrigin.Y, b.Point1.Y) << "the origin moved with the bar";
  }
}

TEST_F(PopupTest, SignalWarningShowsWhyThereIsNoPicture) {
  // The first half needs a device without an acquisition. The device is shared between tests,
  // which is why the tests that set an EventAgent take it away again when they finish.
  auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  EwLockObject(device);
  // Without a reason there is no warning: the bar goes before it is drawn.
  popups->ShowMessage(NonMenuSystem::DirectMsgTypeChannelSourceWarning);
  Cycle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);

  auto* events = Ew::New<SkinBin::EventAgent>();
  device->EventAgent = events;
  auto* acquired = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
  acquired->Reason = 1;
  events->InsertEvent(acquired);
  popups->ShowMessage(NonMenuSystem::DirectMsgTypeChannelSourceWarning);
  Cycle();
  auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(A(bar->MessageInfo), "No Signal");
  EXPECT_EQ(bar->OnTimeOut.Object, nullptr);
  // The casts give all elements one type, without which the type of the braced list could not be
  // deduced.
  for (uint16_t key : {uint16_t{Core::Exit}, uint16_t{41}, uint16_t{45}}) EXPECT_EQ(Key(key), bar) << key;
  EXPECT_EQ(Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar), bar) << "those keys do not close it";
  // Keys do not close this warning; the clear message does.
  Send(Constants::MSG_CLEAR_MESSAGE);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  // Detaches the agent while the device is still locked, so later tests find no reason left over.
  device->EventAgent = nullptr;
  EwUnlockObject(device);
}

TEST_F(PopupTest, AnUnknownTypeKeepsTheDefaults) {
  // 30 is the number that the table of types leaves out. The bar still opens, with the default
  // text, size and a time-out.
  popups->ShowMessage(30);
  Cycle();
  auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(A(bar->MessageText.String), "This is a message");
  EXPECT_EQ(Core::RectWidth(bar->Bounds), 420);
  EXPECT_EQ(Core::RectHeight(bar->Bounds), 60);
  EXPECT_NE(bar->OnTimeOut.Object, nullptr);
}

}  // namespace
}  // namespace PopupTests

namespace PopupTests {
namespace {

// A cached acquisition on a channel: failures show from their second pass,
// a good picture removes the warning, the update-done notice is left alone.
TEST_F(MessageBarTest, CachedAcquisitionsShowAndClearTheSignalWarning) {
  // Reason 2 shows nothing at a count of 0 or 1, and reason 1 shows its text at 2. Reason 48 does
  // not wait for a second pass. Reason 0 is the good picture, and reason 4 the lock, which opens
  // no message bar even at a count of 2.
  struct Case {
    const char* name;
    int32_t barBefore;  // 0: none
    int32_t reason;
    int32_t count;
    int32_t aging;
    int32_t barAfter;  // 0: none
    const char* text;
  } cases[] = {
      {"first pass of a failure", 0, 2, 1, 0, 0, nullptr},
      {"unoffered failure", 0, 2, 0, 0, 0, nullptr},
      {"second pass of a failure", 0, 1, 2, 0, 1, "No Signal"},
      {"empty ring at once", 0, 48, 0, 0, 1, "Please re-tune using the menu."},
      {"aging mode shows nothing", 0, 2, 2, 1, 0, nullptr},
      {"a lock asks for the PIN, not a warning", 0, 4, 2, 0, 0, nullptr},
      {"good picture closes the warning", 1, 0, 0, 0, 0, nullptr},
      {"good picture closes an update message", 15, 0, 0, 0, 0, nullptr},
      {"the update-done notice stays", 18, 2, 2, 0, 18, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.barBefore) {
      ASSERT_NE(Show(c.barBefore), nullptr);
    }
    // Set after the earlier bar has opened, so it affects just the handling of the acquisition; it
    // is reset at the end of each row.
    device->TVAgingMode = c.aging;
    auto* acquired = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    acquired->Channel.Major = 7;
    acquired->Channel.Minor = 1;
    acquired->Reason = c.reason;
    acquired->RetryCount = c.count;
    // Inserted before the message is sent, because a warning opened by that message looks up its
    // reason in the agent.
    events->InsertEvent(acquired);
    Send(Constants::MSG_EVENT_CACHED, -1, acquired);
    auto* bar = Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
    if (!c.barAfter) {
      EXPECT_EQ(bar, nullptr);
    } else {
      ASSERT_NE(bar, nullptr);
      // The type tells the bars apart. In the last row the same failure would otherwise put
      // warning 1 in place of notice 18, so finding some bar open would prove nothing.
      EXPECT_EQ(bar->MessageType, c.barAfter);
      if (c.text) {
        EXPECT_EQ(A(bar->MessageInfo), c.text);
      }
    }
    device->TVAgingMode = 0;
    popups->ClearAll(nullptr);
    Cycle();
  }
}

}  // namespace
}  // namespace PopupTests

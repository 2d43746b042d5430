// The controller's key filter, row by row: a scripted state of the set and
// the open screens, and whether the key passes, is rejected silently, or is
// refused with "NOT AVAILABLE" (with or without closing the pop-ups first).
#include <vector>

#include "live_fixture.h"
#include "units/Core/Event.h"

namespace LiveTests {
namespace {

using namespace WinIDs;

// The test works these out from three observations: the filter's return value, the message on
// screen, and whether a scripted screen has gone. Refuse and RefuseAfterClearAll differ only in
// the last, so a row with an empty open list can never come out as RefuseAfterClearAll.
enum class Outcome { Pass, Reject, Refuse, RefuseAfterClearAll };
// Script turns each value into the id, name and state of a running application. Flash and Demo
// share id 3 and state, so the name alone tells them apart; the Skype values use id 3 as well,
// with state 1 or 4.
enum class App { None, Widgets, Flash, Demo, Dock, SkypeSignedIn, SkypeBusy };

// Source ids of the line-up: 0 tuner, 15 HDMI, 23 the external source (type 9).
constexpr int32_t kTuner = 0, kHdmi = 15, kExternal = 23;
// Stands for a form that is neither a menu nor a media view. Every RefuseAfterClearAll row opens
// it, so there is a screen whose disappearance can be seen.
constexpr int32_t kSomeForm = WIN_ID_ChannelLogoSettingDialog;

// Rows fill this aggregate by position and stop after the last value they need. To reach channel
// 3-0, the analog guide row has to spell out an empty open list, state 1 and series 0 first. A new
// member belongs at the end: the trailing members are all plain integers, so one inserted among
// them would shift the rows' values without a compile error.
struct FilterCase {
  const char* name;
  int key;
  Outcome expected;
  int32_t source = kTuner;
  App app = App::None;
  // Opened in list order, each on a layer of its own. The test also uses this list afterwards to
  // find out whether the filter closed anything.
  std::vector<int32_t> open = {};
  // Handed to the simulator as it is; 3 is the state the recording row asks for.
  int tvState = 1;
  // Matters to the 3D rows: 1 is a set without 3D, where the key is rejected silently, while 2 and
  // 3 are used for sets that have it.
  int series = 0;
  // Applied only when the source is the tuner. The default 2-1 is a digital channel, which the
  // guide key needs in order to pass.
  int channelMajor = 2, channelMinor = 1;
};

// The numbers in the group comments are key codes. All rows run in one test on one set, so a row
// must not count on what the row before it left behind; Script sets the source, state, series and
// application anew each time.
const FilterCase kCases[] = {
    // Steps before the table.
    {"volume passes past the 3D dialog", Core::VolumeUp, Outcome::Pass, kTuner, App::None, {WIN_ID_3D_Dialog}},
    {"mute passes on a media view", Core::Mute, Outcome::Pass, kTuner, App::None, {WIN_ID_MoviePlayer}},
    {"the 3D dialog keeps channel up", Core::ChannelUp, Outcome::Reject, kTuner, App::None, {WIN_ID_3D_Dialog}},
    {"the 3D dialog keeps sleep", Core::Sleep, Outcome::Reject, kTuner, App::None, {WIN_ID_3D_Dialog}},
    {"sleep passes on a media view", Core::Sleep, Outcome::Pass, kTuner, App::None, {WIN_ID_MoviePlayer}},
    {"key 94 passes on a media view", Core::OutputMode, Outcome::Pass, kTuner, App::None, {WIN_ID_MoviePlayer}},
    // 1, 2, 4-7, 41.
    {"OK with nothing open", Core::Ok, Outcome::Reject},
    {"OK with a form open", Core::Ok, Outcome::Pass, kTuner, App::None, {kSomeForm}},
    {"back with the volume bar open", Core::Return, Outcome::Reject, kTuner, App::None, {kSomeForm, WIN_ID_VolumeBar}},
    {"left with an option pop-up open", Core::Left, Outcome::Reject, kTuner, App::None,
     {kSomeForm, WIN_ID_OptionDialogWithCaption}},
    {"up with the picture-size dialog open", Core::Up, Outcome::Reject, kTuner, App::None,
     {WIN_ID_PictureSizeDialog}},
    // 8, 9.
    {"key 8", 8, Outcome::Reject},
    {"key 9 with a form open", 9, Outcome::Reject, kTuner, App::None, {kSomeForm}},
    // Digits, 99, 100.
    {"digit", Core::Key5, Outcome::Pass},
    {"digit under a menu", Core::Key5, Outcome::Reject, kTuner, App::None, {WIN_ID_PictureMenu}},
    {"digit under the quick menu", Core::Key5, Outcome::Reject, kTuner, App::None, {WIN_ID_QuickMenu}},
    {"digit while a Flash application runs", Core::Key5, Outcome::Reject, kTuner, App::Flash},
    {"digit while the store demo runs", Core::Key5, Outcome::Pass, kTuner, App::Demo},
    {"channel list under a menu", Core::ChannelList, Outcome::Reject, kTuner, App::None, {WIN_ID_SetupMenu}},
    // 20-23.
    {"red", Core::Red, Outcome::Pass},
    {"yellow on a media view", Core::Yellow, Outcome::Reject, kTuner, App::None, {WIN_ID_MovieListView}},
    // 36, 37.
    {"channel up on the tuner", Core::ChannelUp, Outcome::Pass},
    {"channel down on HDMI", Core::ChannelDown, Outcome::Refuse, kHdmi, App::None, {kSomeForm}},
    {"channel up under the full guide", Core::ChannelUp, Outcome::Reject, kTuner, App::None, {WIN_ID_FullEPGDialog}},
    {"channel up while the dock runs", Core::ChannelUp, Outcome::Reject, kTuner, App::Dock},
    {"channel up with widgets on the external source", Core::ChannelUp, Outcome::Reject, kExternal, App::Widgets},
    {"channel up with widgets on the tuner", Core::ChannelUp, Outcome::Pass, kTuner, App::Widgets},
    // 39, 40, 50-53, 58, 59.
    {"play on the tuner", Core::Play, Outcome::Pass},
    {"record on HDMI", Core::Record, Outcome::Refuse, kHdmi},
    {"stop on HDMI with a form open", Core::Stop, Outcome::RefuseAfterClearAll, kHdmi, App::None, {kSomeForm}},
    {"pause while a Flash application runs", Core::Pause, Outcome::Reject, kTuner, App::Flash},
    {"rewind on a media view", Core::Rewind, Outcome::Reject, kTuner, App::None, {WIN_ID_MoviePlayer}},
    // 44.
    {"dot with nothing open", Core::Dot, Outcome::Refuse},
    {"dot with nothing open while an application runs", Core::Dot, Outcome::Reject, kTuner, App::Flash},
    {"dot with the info banner open", Core::Dot, Outcome::RefuseAfterClearAll, kTuner, App::None,
     {kSomeForm, WIN_ID_InfoBanner}},
    {"dot with the sleep pop-up open", Core::Dot, Outcome::RefuseAfterClearAll, kTuner, App::None,
     {kSomeForm, WIN_ID_SleepTimerDialog}},
    {"dot with another form open", Core::Dot, Outcome::Reject, kTuner, App::None, {kSomeForm}},
    // 54.
    {"last channel", Core::Last, Outcome::Pass},
    {"last channel with widgets on the external source", Core::Last, Outcome::Reject, kExternal, App::Widgets},
    {"last channel with widgets on the tuner", Core::Last, Outcome::Pass, kTuner, App::Widgets},
    {"last channel while a Flash application runs", Core::Last, Outcome::Reject, kTuner, App::Flash},
    // 63, 90-92.
    {"TV with widgets", Core::Tv, Outcome::Pass, kTuner, App::Widgets},
    {"TV on a media view", Core::Tv, Outcome::Pass, kTuner, App::None, {WIN_ID_RecordPlaybackDialog}},
    {"key 91 while the dock runs", 91, Outcome::Reject, kTuner, App::Dock},
    // 66.
    {"guide on a digital channel", Core::Guide, Outcome::Pass},
    {"guide on an analog channel", Core::Guide, Outcome::Refuse, kTuner, App::None, {}, 1, 0, 3, 0},
    {"guide on HDMI with a form open", Core::Guide, Outcome::RefuseAfterClearAll, kHdmi, App::None, {kSomeForm}},
    {"guide with widgets", Core::Guide, Outcome::Refuse, kTuner, App::Widgets},
    {"guide on a media view", Core::Guide, Outcome::Reject, kTuner, App::None, {WIN_ID_PhotoMultiView}},
    // 70, 76.
    {"audio on HDMI", Core::Audio, Outcome::Pass, kHdmi},
    {"audio while a Flash application runs", Core::Audio, Outcome::Reject, kTuner, App::Flash},
    {"captions on the tuner", Core::ClosedCaption, Outcome::Pass},
    {"captions on HDMI", Core::ClosedCaption, Outcome::Refuse, kHdmi, App::None, {kSomeForm}},
    {"captions with widgets on the external source", Core::ClosedCaption, Outcome::Reject, kExternal, App::Widgets},
    {"captions in recorded playback", Core::ClosedCaption, Outcome::Pass, kHdmi, App::None,
     {WIN_ID_RecordPlaybackFullscreenDialog}},
    {"captions on a photo frame", Core::ClosedCaption, Outcome::Reject, kTuner, App::None, {WIN_ID_PhotoFrame}},
    {"audio on a media view", Core::Audio, Outcome::Refuse, kTuner, App::None, {WIN_ID_MusicPlayer}},
    // 77.
    {"picture size", Core::PictureSize, Outcome::Pass},
    {"picture size with widgets", Core::PictureSize, Outcome::Reject, kTuner, App::Widgets},
    {"picture size in the movie player", Core::PictureSize, Outcome::Pass, kTuner, App::None, {WIN_ID_MoviePlayer}},
    {"picture size in the music player", Core::PictureSize, Outcome::Reject, kTuner, App::None,
     {WIN_ID_MusicPlayer}},
    // 79.
    {"info", Core::Info, Outcome::Pass},
    {"info with widgets", Core::Info, Outcome::Reject, kTuner, App::Widgets},
    // 83.
    {"input with widgets", Core::Input, Outcome::Pass, kTuner, App::Widgets},
    {"input while a Flash application runs", Core::Input, Outcome::Reject, kTuner, App::Flash},
    // 89.
    {"freeze with widgets", Core::Freeze, Outcome::RefuseAfterClearAll, kTuner, App::Widgets, {kSomeForm}},
    {"freeze while the dock runs", Core::Freeze, Outcome::Reject, kTuner, App::Dock},
    {"freeze", Core::Freeze, Outcome::Pass},
    // 95.
    {"3D on a set without 3D", Core::ThreeD, Outcome::Reject, kTuner, App::None, {}, 1, 1},
    {"3D on a 3D set", Core::ThreeD, Outcome::Pass, kTuner, App::None, {}, 1, 2},
    {"3D in the music list", Core::ThreeD, Outcome::Refuse, kTuner, App::None, {WIN_ID_MusicListView}, 1, 3},
    {"3D with busy widgets", Core::ThreeD, Outcome::Refuse, kTuner, App::Widgets, {}, 1, 2},
    // 101-103.
    {"net key", Core::NetApp, Outcome::Pass},
    {"net key while recording", Core::NetApp, Outcome::RefuseAfterClearAll, kTuner, App::None, {kSomeForm}, 3},
    {"net key with Skype signed in", Core::Widgets, Outcome::Refuse, kTuner, App::SkypeSignedIn},
    {"net key with Skype busy", 101, Outcome::Reject, kTuner, App::SkypeBusy},
    // Every other key, and the media-view check.
    {"quick menu", Core::Quick, Outcome::Pass},
    {"quick menu on a media view", Core::Quick, Outcome::Pass, kTuner, App::None, {WIN_ID_MovieListView}},
    {"digit on a media view", Core::Key1, Outcome::Reject, kTuner, App::None, {WIN_ID_MovieListView}},
};

class KeyFilterTest : public LiveTest {
 protected:
  // Brings the set into the row's state before the key is sent. Values are set even when they
  // equal the defaults, because the previous row may have changed them.
  void Script(const FilterCase& c) {
    device->SetSource(0, c.source);
    // With HDMI or the external source no channel is tuned, so the channel numbers of such a row
    // have no effect.
    if (c.source == kTuner) Tune(c.channelMajor, c.channelMinor);
    XPMSIM_SetTVState(0, c.tvState);
    device->OnSetSeriesType(static_cast<uint16_t>(c.series));
    switch (c.app) {
      // A running application outlives the row that started it, so a row without one has to empty
      // the list and refresh the device's view of it. Otherwise the row after a Flash row would
      // still be filtered as if Flash were running.
      case App::None: TVCTL_ClearActiveApps(); device->RefreshActiveAppStatus(); break;
      // The state depends on the key: 2 for the 3D key, whose row is about busy widgets, and 0 for
      // the others. A further 3D row with widgets would therefore get the busy state too.
      case App::Widgets: RunApp(2, "widgets", c.key == Core::ThreeD ? 2 : 0); break;
      case App::Flash: RunApp(3, "netflix"); break;
      case App::Demo: RunApp(3, "/ZELK/RK744_en.swf"); break;
      case App::Dock: RunApp(6, "vudu"); break;
      case App::SkypeSignedIn: RunApp(3, "Skype", 1); break;
      case App::SkypeBusy: RunApp(3, "skype", 4); break;
    }
    // Each id on a layer of its own (one open form per layer); media views
    // and menus above the pop-up layers, so that closing all pop-ups keeps them.
    int32_t popupLayer = 0x20, otherLayer = 0x200;
    // The pop-up counter has room for four forms, 0x20 to 0x100, before it reaches the 0x200 where
    // the other counter starts. That one has room for five, up to 0x2000, the highest bit the
    // clean-up mask 0x3FFF covers.
    for (int32_t id : c.open) {
      // The top byte of a window id is its group, which decides the layer range.
      int32_t group = id >> 24;
      bool outside = group == 0x12 || group == 0x01 || group == 0x05;
      // A reference, so that the shift below advances only the counter that was used. Two pop-ups
      // take 0x20 and 0x40, and a media view listed after them still gets 0x200.
      int32_t& layer = outside ? otherLayer : popupLayer;
      OpenProbe(id, layer);
      layer <<= 1;
    }
  }
};

// A wrong outcome is recorded and the table goes on, but a screen that fails to open ends the
// whole test at that row.
TEST_F(KeyFilterTest, EachRowPassesRejectsOrRefuses) {
  for (const FilterCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Script(c);
    size_t openBefore = 0;
    // Counted before the key is sent: a form that never opened would later look like one the
    // filter had closed and turn Refuse into RefuseAfterClearAll.
    for (int32_t id : c.open) openBefore += widgets->FindForm(id) != nullptr;
    ASSERT_EQ(openBefore, c.open.size()) << "scripted screens";
    bool passed = popups->KeyEventNeedHandled(c.key);
    // The message and the forms are read only after a cycle, so that what the filter has set going
    // can take effect first.
    Cycle();
    bool refused = MessageShown() == NonMenuSystem::DirectMsgTypeNotAvailable;
    bool cleared = false;
    // One missing form is enough to count as cleared. A menu or media view in the list stays open
    // through a clear, so it cannot show one.
    for (int32_t id : c.open)
      if (!widgets->FindForm(id)) cleared = true;
    // The return value decides first, then the message. Whether forms were closed matters only for
    // a refusal; a silent rejection is Reject either way.
    Outcome got = passed ? Outcome::Pass
                  : refused ? (cleared ? Outcome::RefuseAfterClearAll : Outcome::Refuse)
                            : Outcome::Reject;
    // Compared as integers so that a failure prints a readable number: 0 Pass, 1 Reject, 2 Refuse,
    // 3 RefuseAfterClearAll.
    EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.expected));
    // Needs a check of its own, because a key that passes and still brings up the message would be
    // reported above as plain Pass.
    EXPECT_FALSE(passed && refused);
    popups->ClearAll(popups);
    // ClearAll leaves the menus and media views open. The mask covers layer bits 0 to 13 and so
    // takes in both ranges Script uses; a form left open would influence the next row.
    widgets->CloseLayers(0x3FFF);
    Cycle();
  }
}

// Some rows ask the service manager on their own: the widget engine gives
// way to the television on channel keys from the external source, and input
// ends the widgets.
TEST_F(KeyFilterTest, WidgetRowsAskTheServiceManager) {
  // The event is the number expected in the report to the service manager. TV is expected to send
  // 20 from the tuner as well, while the two channel keys are tried on the external source.
  struct {
    int key;
    int32_t source;
    int event;
  } const rows[] = {{Core::ChannelUp, kExternal, 20}, {Core::Last, kExternal, 20}, {Core::Tv, kTuner, 20},
                    {Core::Input, kTuner, 31}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    device->SetSource(0, row.source);
    RunApp(2, "widgets");
    // Taken after the source and the widgets are set up, so that reports caused by the set-up
    // cannot satisfy the check.
    int before = TVCTL_AsyncEventCount();
    // The result is ignored on purpose: by the table above, channel up and last channel are
    // rejected here while TV and input pass, yet all four must send their request.
    popups->KeyEventNeedHandled(row.key);
    bool asked = false;
    // Looks only at reports added since the count was taken. Others may arrive with the expected
    // one, so a match anywhere among them is enough.
    for (int i = before; i < TVCTL_AsyncEventCount(); ++i) {
      TVCTL_AsyncEvent report{};
      if (TVCTL_GetAsyncEvent(i, &report) && report.event == row.event) asked = true;
    }
    EXPECT_TRUE(asked);
  }
}

}  // namespace
}  // namespace LiveTests

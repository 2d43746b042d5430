/*
 * Runs a table of event classes through one shared cycle: create an object from its class
 * descriptor, check its name and base class, compare its starting fields as text, fill it, collect
 * garbage, and compare again. Each table row hides its concrete type behind closures that take a
 * plain object pointer, so one loop can serve unrelated classes. Further tests check which casts
 * between event classes succeed, and drive the exported functions that fill the two media status
 * events. The fixture turns collector stress on around each test. Fields are compared as text, so
 * the expected strings depend on the exact output format of the two text helpers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "runtime/ewrt.h"
#include "units/Events/Events.h"

namespace {

// A null string becomes the visible word "<null>", so the expected texts can tell that a field was
// never set. The buffer is bounded by the size passed along, which limits this helper to short
// test strings, and the returned std::string is a copy made before the buffer goes out of scope.
std::string Text(XString s) {
  if (!s) return "<null>";
  char buffer[256];
  EwStringToAnsi(s, buffer, sizeof buffer, '?');
  return buffer;
}

XString NewText(const char* s) { return EwNewStringAnsi(s); }

// One event class: how to fill it and how to read back what it holds.
struct Row {
  // Serves as the trace label and, with "Events::" put in front, as the runtime class name the
  // loop expects, so it has to match the class exactly.
  const char* name;
  // Address of the class descriptor. It is also the identity by which the loop notices a class
  // listed twice.
  XClass eventClass;
  // Empty for rows without fields. The loop tests only this member before calling both closures,
  // so a row that sets it must set the reader too.
  std::function<void(XObject*)> fill;
  std::function<std::string(XObject*)> read;
  // What the reader must give straight after creation, before the fill. Each value is followed by
  // a space, the last one included.
  std::string defaults;
  std::string filled;
};

// T cannot be deduced from the lambdas, so each row names it. Once T is known, generic lambdas
// written with auto* convert to the typed std::function parameters, and the row bodies need no
// casts.
template <class T>
Row Fields(const char* name, std::function<void(T*)> fill, std::function<std::string(T*)> read,
           std::string defaults, std::string filled) {
  // The wrappers capture the typed callbacks by value because the row outlives this call's
  // parameters. Each one casts the plain object pointer back to T before passing it on.
  return Row{name, &T::EwClass, [fill](XObject* o) { fill(Ew::Cast<T>(o)); },
             [read](XObject* o) { return read(Ew::Cast<T>(o)); }, std::move(defaults), std::move(filled)};
}

// For events that carry nothing to compare. The null callbacks make the loop stop after the name
// and base class checks.
template <class T>
Row Plain(const char* name) {
  return Row{name, &T::EwClass, nullptr, nullptr, "", ""};
}

// The fold runs left to right and writes a space after each value, so Join(0, 5) gives "0 5 " and
// the expected texts need that trailing space. Booleans print as 0 or 1. A character-sized integer
// would print as a character, which is why some readers apply unary plus: it promotes the value to
// int.
template <class... A>
std::string Join(const A&... values) {
  std::ostringstream out;
  ((out << values << ' '), ...);
  return out.str();
}

using namespace Events;

// The filled text of each row with fields differs from its default text, so a fill that had no
// effect fails the comparison. A new event class needs one row here; the order of rows does not
// matter.
std::vector<Row> AllEvents() {
  return {
      Fields<XPM_EVENT_WAKEUP>("XPM_EVENT_WAKEUP", [](auto* e) { e->Reason = 2; },
                               [](auto* e) { return Join(e->Reason); }, "0 ", "2 "),
      Fields<XPM_EVENT_STANDBY>("XPM_EVENT_STANDBY", [](auto* e) { e->Reason = 7; },
                                [](auto* e) { return Join(e->Reason); }, "0 ", "7 "),
      Fields<XPM_EVENT_TV101_STATE>("XPM_EVENT_TV101_STATE", [](auto* e) { e->State = 1; },
                                    [](auto* e) { return Join(e->State); }, "0 ", "1 "),
      Fields<XPM_EVENT_DPMS>("XPM_EVENT_DPMS", [](auto* e) { e->Code = 840; },
                             [](auto* e) { return Join(e->Code); }, "0 ", "840 "),
      Fields<XPM_EVENT_SET_AGINGMODE>("XPM_EVENT_SET_AGINGMODE", [](auto* e) { e->Mode = 3; },
                                      [](auto* e) { return Join(e->Mode); }, "0 ", "3 "),
      Plain<XPM_EVENT_FACTORY_RESET>("XPM_EVENT_FACTORY_RESET"),
      Fields<XPM_EVENT_FAN_ERROR>("XPM_EVENT_FAN_ERROR", [](auto* e) { e->Shutdown = 1; e->Warning = 1; },
                                  [](auto* e) { return Join(+e->Shutdown, +e->Warning); }, "0 0 ", "1 1 "),
      Plain<XPM_EVENT_USB_OVERCURRENT>("XPM_EVENT_USB_OVERCURRENT"),
      Fields<USER_EVENT_TIMER_WAKEUP>("USER_EVENT_TIMER_WAKEUP", [](auto* e) { e->AppRunning = true; e->Handled = true; },
                                      [](auto* e) { return Join(e->AppRunning, e->Handled); }, "0 0 ", "1 1 "),
      Fields<TimerStandbyEvent>("TimerStandbyEvent", [](auto* e) { e->TimerId = 4; },
                                [](auto* e) { return Join(e->TimerId); }, "0 ", "4 "),
      Plain<XPM_EVENT_TIMER_NOTIFY>("XPM_EVENT_TIMER_NOTIFY"),
      Fields<XPM_EVENT_EMERGENCY_ALERT>("XPM_EVENT_EMERGENCY_ALERT", [](auto* e) { e->Active = true; },
                                        [](auto* e) { return Join(e->Active); }, "0 ", "1 "),
      Fields<XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE>(
          "XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE", [](auto* e) { e->Key = NewText("LANGUAGE_1"); },
          [](auto* e) { return Join(Text(e->Key)); }, "<null> ", "LANGUAGE_1 "),
      Fields<VideoResolutionChangedEvent>("VideoResolutionChangedEvent", [](auto* e) { e->Resolution = 6; },
                                          [](auto* e) { return Join(e->Resolution); }, "0 ", "6 "),
      Fields<XPM_EVENT_REPORT_3DMODE>(
          "XPM_EVENT_REPORT_3DMODE",
          [](auto* e) { e->TransitionType = 1; e->SourceId = 5; e->PresWindow = 1; e->Format = 3; },
          [](auto* e) { return Join(e->TransitionType, e->SourceId, e->PresWindow, e->Format); }, "0 0 0 0 ",
          "1 5 1 3 "),
      Fields<XPM_EVENT_SOURCE_ACQUIRED>(
          "XPM_EVENT_SOURCE_ACQUIRED",
          [](auto* e) { e->Handled = true; e->SourceId = 5; e->Window = 1; e->Status = 0x11; e->RetryCount = 2; },
          [](auto* e) { return Join(e->Handled, e->SourceId, e->Window, e->Status, e->RetryCount); },
          "0 0 0 0 0 ", "1 5 1 17 2 "),
      Fields<XPM_EVENT_CHANNEL_ACQUIRED>(
          "XPM_EVENT_CHANNEL_ACQUIRED",
          [](auto* e) {
            // Channel is a structure inside the event here, so its parts are written without
            // allocating anything, unlike the scan progress events that point to separate channel
            // objects. The negative numbers show that the sign survives.
            e->Handled = true; e->Channel.Major = -2; e->Channel.Minor = -2; e->Window = 1; e->Reason = 7;
            e->RetryCount = 100;
          },
          [](auto* e) {
            return Join(e->Handled, e->Channel.Major, e->Channel.Minor, e->Window, e->Reason, e->RetryCount);
          },
          "0 0 0 0 0 0 ", "1 -2 -2 1 7 100 "),
      Fields<XPM_EVENT_RATING_REGION_UPDATED>("XPM_EVENT_RATING_REGION_UPDATED",
                                              [](auto* e) { e->Handled = true; e->Region = 5; },
                                              [](auto* e) { return Join(e->Handled, e->Region); }, "0 0 ", "1 5 "),
      Fields<USER_EVENT_CABLE_ON_OFF>("USER_EVENT_CABLE_ON_OFF", [](auto* e) { e->Handled = true; e->Medium = 1; },
                                      [](auto* e) { return Join(e->Handled, e->Medium); }, "0 0 ", "1 1 "),
      Fields<USER_EVENT_LAST_CHANNEL>("USER_EVENT_LAST_CHANNEL", [](auto* e) { e->Handled = true; },
                                      [](auto* e) { return Join(e->Handled); }, "0 ", "1 "),
      Fields<USER_EVENT_CACHED_MESSAGE>(
          "USER_EVENT_CACHED_MESSAGE",
          [](auto* e) {
            // Builds a chain below the event: the message, the object it refers to, and that
            // object's string. Reading "warning" back after the collection works only if each link
            // is kept alive by the one above it.
            e->Message = Ew::New<Structures::Message>();
            // The reader prints this in decimal: 0x1F000E is 31 * 65536 + 14 = 2031630, the number
            // in the expected text.
            e->Message->Id = 0x1F000E;
            e->Message->Parameter = 10;
            e->Message->Object = Ew::New<Structures::RefString>();
            Ew::Cast<Structures::RefString>(e->Message->Object)->Value = NewText("warning");
          },
          [](auto* e) {
            // A new event has no message, so this test must come before the dereferences below.
            // Going through Join gives "<null>" the same trailing space as other values.
            if (!e->Message) return Join("<null>");
            return Join(e->Message->Id, e->Message->Parameter,
                        Text(Ew::Cast<Structures::RefString>(e->Message->Object)->Value));
          },
          "<null> ", "2031630 10 warning "),
      Plain<USER_EVENT_OSD_UPDATE>("USER_EVENT_OSD_UPDATE"),
      Plain<USER_EVENT_OSD_RESTART>("USER_EVENT_OSD_RESTART"),
      Fields<XPM_EVENT_CHANNEL_SCAN_PROGRESS>(
          "XPM_EVENT_CHANNEL_SCAN_PROGRESS",
          [](auto* e) {
            // Count is stored independently of the array, so the reader reports both the stored
            // number and the number of slots it finds occupied.
            e->PhysicalChannel = 33; e->Value = 9; e->Percent = 100; e->ScanType = 1;
            e->Count = 99;
            // Each new channel goes straight into the event, which the test has locked, so it is
            // reachable before the next one is allocated. Minor runs from 1 to 99, giving the
            // reader a known sum.
            for (int i = 0; i < 99; ++i) {
              e->FoundChannels[i] = Ew::New<Structures::VirtualChannel>();
              e->FoundChannels[i]->Major = 33;
              e->FoundChannels[i]->Minor = i + 1;
            }
          },
          [](auto* e) {
            // The loop covers the whole array, so an occupied slot beyond the filled ones would
            // raise the count as well. After the fill the sum is 99 * 100 / 2 = 4950; on a new
            // event the slots are empty and both numbers stay 0.
            int set = 0, minorSum = 0;
            for (auto& c : e->FoundChannels)
              if (c) ++set, minorSum += c->Minor;
            // The two 99s in the expected text are different things: the first is the stored
            // Count, the second the occupied slots. ScanType comes last, although the fill sets it
            // earlier.
            return Join(e->PhysicalChannel, e->Value, e->Percent, e->Count, set, minorSum, e->ScanType);
          },
          "0 0 0 0 0 0 0 ", "33 9 100 99 99 4950 1 "),
      Plain<XPM_EVENT_FULL_SCAN_COMPLETE>("XPM_EVENT_FULL_SCAN_COMPLETE"),
      Plain<XPM_EVENT_FULL_SCAN_ABORTED>("XPM_EVENT_FULL_SCAN_ABORTED"),
      Plain<XPM_EVENT_SINGLE_SCAN_ABORTED>("XPM_EVENT_SINGLE_SCAN_ABORTED"),
      Plain<XPM_EVENT_CHANNEL_MAP_FULL>("XPM_EVENT_CHANNEL_MAP_FULL"),
      Fields<XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS>(
          "XPM_EVENT_EPG_CHANNEL_SCAN_PROGRESS",
          [](auto* e) {
            // 65535 is the largest unsigned 16-bit number, so it would come back negative from a
            // signed field of that width.
            e->Scanned = 3; e->Total = 65535;
            // The reader prints -99 while there is no channel, which keeps a null pointer apart
            // from a channel whose Major is 0.
            e->Channel = Ew::New<Structures::VirtualChannel>();
            e->Channel->Major = 7;
          },
          [](auto* e) { return Join(e->Scanned, e->Total, e->Channel ? e->Channel->Major : -99); }, "0 0 -99 ",
          "3 65535 7 "),
      Plain<XPM_EVENT_EPG_FULL_SCAN_COMPLETE>("XPM_EVENT_EPG_FULL_SCAN_COMPLETE"),
      Plain<XPM_EVENT_EPG_FULL_SCAN_ABORTED>("XPM_EVENT_EPG_FULL_SCAN_ABORTED"),
      Plain<XPM_EVENT_EPG_INFO_UPDATED>("XPM_EVENT_EPG_INFO_UPDATED"),
      Fields<TMSCheckEvent>("TMSCheckEvent", [](auto* e) { e->Status = 2; },
                            [](auto* e) { return Join(e->Status); }, "0 ", "2 "),
      Fields<CEC_EVENT_NAME_UPDATED>("CEC_EVENT_NAME_UPDATED",
                                     [](auto* e) { e->SourceId = 5; e->Name = NewText("Player"); },
                                     [](auto* e) { return Join(e->SourceId, Text(e->Name)); }, "0 <null> ",
                                     "5 Player "),
      Fields<CEC_EVENT_SOURCE_DETECTED>("CEC_EVENT_SOURCE_DETECTED",
                                        [](auto* e) { e->LogicalAddress = 4; e->SourceId = 6; },
                                        [](auto* e) { return Join(+e->LogicalAddress, e->SourceId); }, "0 0 ",
                                        "4 6 "),
      Fields<CEC_EVENT_UPDATE_STRING>("CEC_EVENT_UPDATE_STRING", [](auto* e) { e->Id = 2; e->Text = NewText("Hi"); },
                                      [](auto* e) { return Join(e->Id, Text(e->Text)); }, "0 <null> ", "2 Hi "),
      Fields<CEC_EVENT_UPDATE_DECK_STATUS>("CEC_EVENT_UPDATE_DECK_STATUS", [](auto* e) { e->Status = 17; },
                                           [](auto* e) { return Join(e->Status); }, "0 ", "17 "),
      Plain<CEC_EVENT_UPDATE_FEATURES_STATUS>("CEC_EVENT_UPDATE_FEATURES_STATUS"),
      Fields<CEC_EVENT_UPDATE_AUDIO_STATUS>("CEC_EVENT_UPDATE_AUDIO_STATUS", [](auto* e) { e->Status = 1; },
                                            [](auto* e) { return Join(e->Status); }, "0 ", "1 "),
      Fields<WlanScanCompleteEvent>("WlanScanCompleteEvent", [](auto* e) { e->Status = 1; },
                                    [](auto* e) { return Join(e->Status); }, "0 ", "1 "),
      Fields<WlanConnectCompleteEvent>("WlanConnectCompleteEvent", [](auto* e) { e->Status = 2; },
                                       [](auto* e) { return Join(e->Status); }, "0 ", "2 "),
      Fields<NetworkTestResultsEvent>(
          "NetworkTestResultsEvent", [](auto* e) { e->SpeedKbps = 20480; e->FirstResult = 1; e->SecondResult = 0; },
          [](auto* e) { return Join(e->SpeedKbps, e->FirstResult, e->SecondResult); }, "0 0 0 ", "20480 1 0 "),
      Fields<NetworkInterfaceUpEvent>("NetworkInterfaceUpEvent", [](auto* e) { e->Secondary = 1; },
                                      [](auto* e) { return Join(e->Secondary); }, "0 ", "1 "),
      Fields<NetworkInterfaceDownEvent>("NetworkInterfaceDownEvent", [](auto* e) { e->Secondary = 1; },
                                        [](auto* e) { return Join(e->Secondary); }, "0 ", "1 "),
      Fields<YahooNotifyEvent>("YahooNotifyEvent", [](auto* e) { e->State = 1; },
                               [](auto* e) { return Join(e->State); }, "0 ", "1 "),
      Plain<XPM_EVENT_UPDATE_EXTERNAL_APP_STATUS>("XPM_EVENT_UPDATE_EXTERNAL_APP_STATUS"),
      Fields<PVRPerfStatusEvent>(
          "PVRPerfStatusEvent",
          [](auto* e) {
            // The string is allocated by the fill and held by the event alone, so "vfat" in the
            // text read after the collection shows that the event keeps its strings alive.
            e->TestId = 1; e->Status = 2; e->FileSystem = NewText("vfat"); e->TotalMB = 7600; e->FreeMB = 512;
            e->SpeedMBs = 12;
          },
          [](auto* e) { return Join(e->TestId, e->Status, Text(e->FileSystem), e->TotalMB, e->FreeMB, e->SpeedMBs); },
          "0 0 <null> 0 0 0 ", "1 2 vfat 7600 512 12 "),
      Fields<PVRRecordStatusEvent>("PVRRecordStatusEvent", [](auto* e) { e->TunerId = 1; e->Status = 19; },
                                   [](auto* e) { return Join(e->TunerId, e->Status); }, "0 0 ", "1 19 "),
      Fields<PVRUSBFormatEvent>("PVRUSBFormatEvent", [](auto* e) { e->Status = -1; },
                                [](auto* e) { return Join(e->Status); }, "0 ", "-1 "),
      Fields<TimerRecordWarningEvent>("TimerRecordWarningEvent", [](auto* e) { e->TimerId = 3; },
                                      [](auto* e) { return Join(e->TimerId); }, "0 ", "3 "),
      Fields<RecordPlaybackStatusEvent>(
          "RecordPlaybackStatusEvent", [](auto* e) { e->DeviceRemoved = true; e->Value = 4; e->PlayStatus = 5; },
          [](auto* e) { return Join(e->DeviceRemoved, e->Value, e->PlayStatus); }, "0 0 0 ", "1 4 5 "),
      Fields<XPM_EVENT_UBN_UPDATE_REMIND>("XPM_EVENT_UBN_UPDATE_REMIND", [](auto* e) { e->Handled = true; },
                                          [](auto* e) { return Join(e->Handled); }, "0 ", "1 "),
      Fields<XPM_EVENT_UBN_RESULT>("XPM_EVENT_UBN_RESULT", [](auto* e) { e->Result = 3; e->Text = NewText("bad"); },
                                   [](auto* e) { return Join(e->Result, Text(e->Text)); }, "0 <null> ", "3 bad "),
      Fields<XPM_EVENT_UBN_MEDIA_INSERTED>(
          "XPM_EVENT_UBN_MEDIA_INSERTED", [](auto* e) { e->Handled = true; e->Path = NewText("/usb/fw.bin"); },
          [](auto* e) { return Join(e->Handled, Text(e->Path)); }, "0 <null> ", "1 /usb/fw.bin "),
      Fields<StatusEvent>(
          "StatusEvent", [](auto* e) { e->Initialize(18, 4, 0, 2, 0); },
          [](auto* e) {
            // Reads the sub-codes through their getters, while the exported interface test below
            // reads the fields directly. Code starts at 1 on a new event, not 0.
            return Join(e->Code, e->OnGetSubCode0(), e->OnGetSubCode1(), e->OnGetSubCode2(), e->OnGetSubCode3());
          },
          "1 0 0 0 0 ", "18 4 0 2 0 "),
      Fields<DMRStatusEvent>(
          "DMRStatusEvent",
          [](auto* e) {
            // The URL is passed as a runtime string but the title as 8-bit text, which Initialize
            // turns into a runtime string. Renderer is not among its arguments and is set
            // separately; the reader reports just whether it is there.
            e->Initialize(10, 3, NewText("http://server/a.jpg"), "Holiday");
            e->Renderer = Ew::New<Structures::RefInt>();
          },
          [](auto* e) { return Join(e->Code, e->SubCode, e->Renderer ? "renderer" : "-", Text(e->Url), Text(e->Title)); },
          "0 1 - <null> <null> ", "10 3 renderer http://server/a.jpg Holiday "),
      Plain<MediaRemovedEvent>("MediaRemovedEvent"),
      Plain<MediaInsertedEvent>("MediaInsertedEvent"),
      Plain<MediaScanProgressEvent>("MediaScanProgressEvent"),
      Plain<MediaScanDoneEvent>("MediaScanDoneEvent"),
      Plain<MediaScanFailedEvent>("MediaScanFailedEvent"),
      Plain<MultipleMediaDetectedEvent>("MultipleMediaDetectedEvent"),
      Plain<PhotoListFullEvent>("PhotoListFullEvent"),
      Plain<PhotoUpdateEvent>("PhotoUpdateEvent"),
      Plain<PhotoRenderedEvent>("PhotoRenderedEvent"),
      Plain<MP3ListFullEvent>("MP3ListFullEvent"),
      Plain<MP3PlaybackDoneEvent>("MP3PlaybackDoneEvent"),
      Plain<MediaPlayDoneEvent>("MediaPlayDoneEvent"),
      Plain<MediaNotSupport>("MediaNotSupport"),
      Plain<TuneToMediaEvent>("TuneToMediaEvent"),
      Fields<XPM_EVENT_KEY>(
          "XPM_EVENT_KEY", [](auto* e) { e->Initialize(36, true); e->FrontPanel = 1; },
          [](auto* e) { return Join(e->KeyCode, e->IsDown, e->FrontPanel); }, "0 0 0 ", "36 1 1 "),
      Fields<XPM_EVENT_FACTORY_COMMAND>(
          "XPM_EVENT_FACTORY_COMMAND",
          [](auto* e) { e->Mode = 3; e->Class = &Core::Event::EwClass; e->Value = 0x10005; e->Text = NewText("AC ON"); },
          [](auto* e) { return Join(e->Mode, e->Class ? e->Class->Name : "-", e->Value, Text(e->Text)); },
          "0 - 0 <null> ", "3 Core::Event 65541 AC ON "),
  };
}

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override { EwSetCollectorStress(1); }
  // Stress goes off first, then one explicit collection clears out what the test left behind, so
  // the next test does not start with these objects.
  void TearDown() override {
    EwSetCollectorStress(0);
    EwReclaimMemory();
  }
};

// Every class is created through its descriptor, as the event bridge does,
// filled, and read back after a collection that only the event survives.
TEST_F(EventsTest, EveryClassCreatedAndFilled) {
  std::vector<Row> rows = AllEvents();
  // Collects descriptor addresses. A repeated class adds no element, which the size comparison
  // after the loop picks up.
  std::set<XClass> distinct;
  for (const Row& row : rows) {
    // Adds the class name to failures inside the loop, which would otherwise all point at the same
    // few lines.
    SCOPED_TRACE(row.name);
    distinct.insert(row.eventClass);
    XObject* event = EwNewObjectIndirect(row.eventClass, 0);
    // An assertion rather than an expectation, because the following lines use the object. A
    // failure here ends the whole test, including the remaining rows.
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(std::string(EwClassOf(event)->Name), std::string("Events::") + row.name);
    EXPECT_NE(EwCastObject(event, &Core::Event::EwClass), nullptr);
    // Rows without fields also have no reader, and calling an empty std::function throws.
    if (!row.fill) continue;
    EXPECT_EQ(row.read(event), row.defaults);
    // The event is otherwise held just by a local pointer. The lock has to come before the fill,
    // which allocates, and stay until the filled fields have been read.
    EwLockObject(event);
    row.fill(event);
    // Frees what the event does not keep reachable. A field the class fails to report to the
    // collector would show up as a wrong text in the next comparison.
    EwReclaimMemory();
    EXPECT_EQ(row.read(event), row.filled);
    // Pairs with the lock above, so that the event can be reclaimed later.
    EwUnlockObject(event);
  }
  EXPECT_EQ(distinct.size(), rows.size()) << "a class is listed twice";
}

TEST_F(EventsTest, KeyEventIsAKeyEventAndOthersAreNot) {
  XObject* key = EwNewObjectIndirect(&XPM_EVENT_KEY::EwClass, 0);
  EXPECT_NE(EwCastObject(key, &Core::KeyEvent::EwClass), nullptr);
  XObject* standby = EwNewObjectIndirect(&XPM_EVENT_STANDBY::EwClass, 0);
  EXPECT_EQ(EwCastObject(standby, &Core::KeyEvent::EwClass), nullptr);
  // Both classes have a Reason field, yet a cast goes by the class descriptor and not by the
  // layout, so one is not accepted as the other.
  EXPECT_EQ(EwCastObject(standby, &XPM_EVENT_WAKEUP::EwClass), nullptr);
}

TEST_F(EventsTest, ExportedMediaEventInterface) {
  // The exported names must be the same descriptors as the C++ ones, not copies, because class
  // identity is compared by address.
  EXPECT_EQ(&__vmt_EventsStatusEvent, &StatusEvent::EwClass);
  EXPECT_EQ(&__vmt_EventsDMRStatusEvent, &DMRStatusEvent::EwClass);

  XObject* status = EwNewObjectIndirect(&__vmt_EventsStatusEvent, 0);
  EXPECT_EQ(Ew::Cast<StatusEvent>(status)->Code, 1);
  // Initialize returns the object it was given on success and null when it refuses, so a caller
  // can test the result.
  EXPECT_EQ(EventsStatusEvent__Initialize(status, 18, 5, 0, 3, 0), status);
  auto* s = Ew::Cast<StatusEvent>(status);
  EXPECT_EQ(Join(s->Code, s->SubCode0, s->SubCode1, s->SubCode2, s->SubCode3), "18 5 0 3 0 ");

  XObject* dmr = EwNewObjectIndirect(&__vmt_EventsDMRStatusEvent, 0);
  // A null title is accepted and leaves the title null.
  EXPECT_EQ(EventsDMRStatusEvent__Initialize(dmr, 7, 3, NewText("http://x/song.mp3"), nullptr), dmr);
  auto* d = Ew::Cast<DMRStatusEvent>(dmr);
  EXPECT_EQ(Join(d->Code, d->SubCode, Text(d->Url), Text(d->Title)), "7 3 http://x/song.mp3 <null> ");
  // 8-bit title text is the controller's UTF-8; a byte that is no UTF-8
  // shows as the replacement character.
  EventsDMRStatusEvent__Initialize(dmr, 7, 3, nullptr, "Caf\xC3\xA9");
  // The bytes C3 A9 form one character, so five bytes give a length of 4. The assertion protects
  // the index 3 used next.
  ASSERT_EQ(EwGetStringLength(d->Title), 4);
  EXPECT_EQ(d->Title.get()[3], u'\u00E9');
  // E9 opens a three-byte UTF-8 sequence but nothing follows it. That one byte becomes one U+FFFD,
  // so the length is 4 again.
  EventsDMRStatusEvent__Initialize(dmr, 7, 3, nullptr, "Caf\xE9");
  ASSERT_EQ(EwGetStringLength(d->Title), 4);
  EXPECT_EQ(d->Title.get()[3], u'\uFFFD');
  // The earlier song address is gone: a null URL overwrites the old value instead of leaving it in
  // place.
  EXPECT_EQ(d->Url.get(), nullptr);

  // An object of another class is refused, not written into.
  EXPECT_EQ(EventsStatusEvent__Initialize(dmr, 18, 1, 1, 1, 1), nullptr);
  EXPECT_EQ(EventsDMRStatusEvent__Initialize(status, 1, 1, nullptr, "x"), nullptr);
  EXPECT_EQ(EventsStatusEvent__Initialize(nullptr, 18, 1, 1, 1, 1), nullptr);
  // The refused calls carried the codes 18 and 1. Finding the earlier 7 and 18 still in place
  // shows that neither object was touched.
  EXPECT_EQ(d->Code, 7);
  EXPECT_EQ(s->Code, 18);
}

}  // namespace

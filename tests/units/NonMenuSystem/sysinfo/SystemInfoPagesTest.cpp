// The system-information pages over the simulated set: their rows, what
// each loader writes, the placeholders of failing calls, and the list that
// shows them reading the set once per opening.
#include <string>
#include <vector>

#include "platform/xpm_network.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_product.h"
#include "platform/xpm_sources.h"
#include "sysinfo_fixture.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"

namespace SysInfoTests {
namespace {

using PopupTests::A;
using Item = SkinBin::SystemInfo::Item;

class PagesTest : public SysInfoTest {
 protected:
  void SetUp() override {
    SysInfoTest::SetUp();
    // The pages are a member of the device, so this pointer is good only while the fixture keeps
    // the device locked.
    pages = &device->SystemInfoPages;
    pages->Initialize();
  }
  std::string Value(Item item) { return A(pages->GetItem(item)->Value); }
  std::string Caption(Item item) { return A(pages->GetItem(item)->Caption); }
  // A fresh agent that holds only this acquisition.
  void Hold(Core::Event* event) {
    // Replacing the agent drops the events of earlier calls, so a loader cannot pick up an
    // acquisition left by a previous step of the same test.
    events = Ew::New<SkinBin::EventAgent>();
    device->EventAgent = events;
    events->InsertEvent(event);
  }
  // Stands for a tuner acquisition, whose code travels in Reason. Sources such as HDMI use another
  // event class that carries it in Status.
  void Acquired(int32_t reason) {
    auto* channel = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    channel->Reason = reason;
    Hold(channel);
  }
  SkinBin::SystemInfo* pages = nullptr;
};

TEST_F(PagesTest, InitializeListsFortyFiveRowsWithPrefixedCaptionsOnce) {
  ASSERT_EQ(pages->OnGetCount(), 45);
  struct Row {
    int32_t position;
    const char* caption;
    int32_t type;
  };
  // Samples of the list by position. Headings and blank rows have type 0 and no indent; value rows
  // have type 1 and a caption indented by two spaces.
  const Row rows[] = {{0, "Miscellaneous Info", 0},    {1, "  Build Version: ", 1}, {4, "", 0},
                      {6, "  Source Id: ", 1},         {16, "", 0},                 {26, "  Video Resolution: ", 1},
                      {29, "  Video Format: ", 1},     {31, "Network", 0},          {38, "  RJ45 MAC: ", 1},
                      {44, "  Free Space: ", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.position);
    SkinBin::SystemInfoRow* listed = pages->GetRow(row.position);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(A(listed->Caption), row.caption);
    EXPECT_EQ(listed->Type, row.type);
  }
  // Positions run from 0 to 44, so 45 is the first one past the end and gives null.
  EXPECT_EQ(pages->GetRow(45), nullptr);
  // The blank row is one item, listed five times.
  EXPECT_EQ(pages->GetRow(4), pages->GetRow(40));
  // The hidden rows are loaded but never listed.
  for (int32_t position = 0; position < 45; ++position)
    EXPECT_NE(pages->GetRow(position), pages->GetItem(Item::PowerOnTime));

  // A second call must neither append the rows again, which would give 90, nor indent the captions
  // twice.
  pages->Initialize();
  EXPECT_EQ(pages->OnGetCount(), 45);
  EXPECT_EQ(A(pages->GetRow(6)->Caption), "  Source Id: ");
}

TEST_F(PagesTest, RefreshShowsTheSetOnItsTuner) {
  // The acquisition has to be held before Refresh, because the status and stream rows are derived
  // from it.
  Acquired(0);
  pages->Refresh();
  // The device counts sources from 0 and the row from 1.
  EXPECT_EQ(Value(Item::SourceId), std::to_string(device->GetCurrentSource(0) + 1));
  EXPECT_EQ(Value(Item::SourceType), "RF");
  EXPECT_EQ(Value(Item::SourceChannelStatus), "Channel Acquired");
  EXPECT_EQ(Value(Item::RFBand), "Antenna");
  EXPECT_EQ(Value(Item::BuildVersion), A(device->GetFirmwareVersion()));
  EXPECT_EQ(Value(Item::TVMicroVersion), "M2.11");
  EXPECT_EQ(Value(Item::FRCVersion), "3.17.55");
  EXPECT_EQ(Value(Item::StreamResolution), "1920 x 1080");
  EXPECT_EQ(Value(Item::StreamScanType), "Progressive");
  EXPECT_EQ(Value(Item::AudioType), "AC3");
  EXPECT_EQ(Value(Item::AudioSampleRate), "48k");
  EXPECT_EQ(Value(Item::OutputResolution), "1920 x 1080");
  EXPECT_EQ(Value(Item::OutputScanRate), "60");
  EXPECT_EQ(Value(Item::OutputScanType), "Progressive");
  EXPECT_EQ(Value(Item::OutputVideoFormat), "Digital RGB 24-bit");
  EXPECT_EQ(Value(Item::ConnectionType), "Wired");
  // The connection is wired here, so the address of that interface is listed in the network block.
  EXPECT_EQ(Value(Item::RJ45MAC), "00:1a:7d:21:0c:4e");
  // The set's clock starts at 2012-01-01 08:00:00.
  EXPECT_EQ(Value(Item::SystemTime).substr(0, 11), "01/01/2012 ");
  // Every channel answer value is a number; the PIDs follow the channel type.
  for (Item item : {Item::RFChannel, Item::SignalQuality, Item::VideoPID, Item::AudioPID, Item::PCRPID})
    EXPECT_FALSE(Value(item).empty()) << Caption(item);
}

TEST_F(PagesTest, AcquisitionStatusTexts) {
  struct Case {
    int32_t status;
    const char* text;
  };
  // The table covers codes below 0x10 for channels, codes from 0x10 for sources, and codes without
  // a text. The source codes arrive in a channel event here too, so the text follows the number
  // and not the event's class.
  const Case cases[] = {{0, "Channel Acquired"}, {1, "Tuner not Locked"},  {5, "Channel Rating Lock"},
                        {6, "No Such Channel"},  {0x10, "Source Acquired"}, {0x11, "No Source Signal"},
                        {0x14, "Source Rating Lock"}, {0x20, "Unknown"},   {0x80, "Unknown"},
                        {0x0C, "Unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Acquired(c.status);
    pages->LoadChannelInfo();
    EXPECT_EQ(Value(Item::SourceChannelStatus), c.text);
  }
  // Without an acquisition of a readable kind the stream block shows "-".
  Acquired(2);
  pages->LoadAVStream();
  for (Item item : {Item::StreamResolution, Item::StreamScanRate, Item::AudioType, Item::Video3DFormat})
    EXPECT_EQ(Value(item), "-") << Caption(item);
}

TEST_F(PagesTest, FailingOutputCallShowsDashesAndLeavesTheStreamBlock) {
  Acquired(0);
  // A good reading first fills both blocks. The dashes that follow then prove that the failing
  // call overwrites old values, and the stream resolution that it touches its own block only.
  pages->Refresh();
  XPMSIM_FailCall("XPM_GetVideoOutputProps", 1);
  pages->Refresh();
  for (Item item : {Item::OutputResolution, Item::OutputScanRate, Item::OutputScanType, Item::OutputVideoFormat})
    EXPECT_EQ(Value(item), "-") << Caption(item);
  EXPECT_EQ(Value(Item::StreamResolution), "1920 x 1080");
  // Codes outside the tables leave the row as it was.
  XPMSIM_FailCall("XPM_GetVideoOutputProps", 0);
  // Width and height are plain numbers and are printed as given. The rate and format codes match
  // no table entry, so those rows still show the "-" written by the failing call.
  XPM_VideoOutputProps odd{1366, 768, 7, 40, 12};
  XPMSIM_SetVideoOutputProps(&odd);
  pages->LoadOutput();
  EXPECT_EQ(Value(Item::OutputResolution), "1366 x 768");
  EXPECT_EQ(Value(Item::OutputScanRate), "-");
  EXPECT_EQ(Value(Item::OutputVideoFormat), "-");
}

TEST_F(PagesTest, HdmiSourceShowsAtMost1080LinesAndItsPcTimingRate) {
  ASSERT_EQ(XPM_SetSource(XPM_WINDOW(0), 15), 0);
  // Width, 1125 lines, interlaced, 3D over/under, PC rate 50, video rate 30,
  // YUV 4:2:2 in 24 bits.
  const int32_t words[12] = {1920, 1125, 1, 3, 3, 6, 5, 0, 0, 0, 2, 4};
  ASSERT_EQ(XPMSIM_SetVideoContent(0, words), 0);
  // A source other than the tuner reports through this event, and the stream block needs it:
  // without an acquisition it can read, its rows would show "-".
  auto* source = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
  source->Status = 0x10;
  Hold(source);
  pages->Refresh();
  EXPECT_EQ(Value(Item::SourceType), "HDMI");
  // An HDMI input has no tuner data, yet the two rows differ: the band falls to "0" while the
  // frequency shows the placeholder.
  EXPECT_EQ(Value(Item::RFBand), "0");
  EXPECT_EQ(Value(Item::Frequency), "-");
  // The content has 1125 lines, which the row cuts to 1080; the width passes unchanged.
  EXPECT_EQ(Value(Item::StreamResolution), "1920 x 1080");
  EXPECT_EQ(Value(Item::StreamScanType), "Interlaced");
  // The content carries both a PC rate of 50 and a video rate of 30, and the PC rate wins.
  EXPECT_EQ(Value(Item::StreamScanRate), "50");
  EXPECT_EQ(Value(Item::Video3DFormat), "Over/Under 3D");
  // The input's device sends PCM.
  EXPECT_EQ(Value(Item::AudioType), "PCM");
}

TEST_F(PagesTest, BothNetworkDevicesDownAsksTheWirelessInterface) {
  XPM_Eth_Enable(0);
  XPM_WLAN_Enable(0);
  // Switching the devices off may itself be logged, so the log is emptied to leave only the
  // loader's calls.
  XPMSIM_ClearCalls();
  pages->LoadNetworkInfo();
  EXPECT_EQ(Value(Item::ConnectionType), "Not Connected");
  std::vector<std::string> asked = Calls("XPM_LAN_GetIFState");
  // Stops the test here if the count is wrong, since the next line reads the first entry.
  ASSERT_EQ(asked.size(), 1u);
  // The first 21 characters are the function name and its first argument, 1 for the wireless
  // interface. The rest of the logged line is not compared.
  EXPECT_EQ(asked[0].substr(0, 21), "XPM_LAN_GetIFState(1)");
}

TEST_F(PagesTest, UsbRowsWithAndWithoutADisk) {
  XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", "vfat", 2048000, 1024000);
  pages->LoadUSBInfo();
  EXPECT_EQ(Value(Item::FileSystem), "vfat");
  // The simulated sizes are divided by 1024: 2048000 gives 2000MB, and the 1024000 free give
  // 1000MB.
  EXPECT_EQ(Value(Item::TotalSpace), "2000MB");
  EXPECT_EQ(Value(Item::FreeSpace), "1000MB");

  XPMSIM_SetUSBDisk(0, "", "", 0, 0);
  for (XLangId language : {0, 1, 2}) {
    EwSetLanguage(language);
    // The placeholder is written as text when the rows are loaded, so they are loaded again after
    // each change of language.
    pages->LoadUSBInfo();
    EXPECT_EQ(Value(Item::TotalSpace), "0MB");
    EXPECT_EQ(Value(Item::FreeSpace), "0MB");
    // Indexed by the language id, so the order must stay English, French, Spanish.
    const char* unknown[] = {"Unknown", "Inconnu", "Desconocido"};
    EXPECT_EQ(Value(Item::FileSystem), unknown[language]);
  }
}

TEST_F(PagesTest, TextsAreWrittenCorrectlyInEachLanguage) {
  // The external source, shown as "MultiMedia" in every language.
  ASSERT_EQ(XPM_SetSource(XPM_WINDOW(0), 23), 0);
  struct Case {
    XLangId language;
    const char* buildCaption;
    const char* timeCaption;
  };
  const Case cases[] = {{0, "  Build Version: ", "  System Time: "},
                        {1, "  Firmware Version: ", "  System Time: "},
                        {2, "  Firmware Version: ", "  Hora del sistema: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EwSetLanguage(c.language);
    // Initialize ran in language 0, so Refresh has to rebuild the captions as well as the values,
    // and put the two-space indent back.
    pages->Refresh();
    EXPECT_EQ(Caption(Item::BuildVersion), c.buildCaption);
    EXPECT_EQ(Caption(Item::SystemTime), c.timeCaption);
    EXPECT_EQ(Value(Item::SourceType), "MultiMedia");
    // This caption is expected without the indent that the listed value rows carry.
    EXPECT_EQ(Caption(Item::BlueTooth), "Bluetooth");
  }
}

TEST_F(PagesTest, HiddenRowsAndDynamicItems) {
  XPMSIM_SetPowerOnTime(1234);
  pages->Refresh();
  EXPECT_EQ(Value(Item::PowerOnTime), "1234");
  pages->LoadBlueTooth();
  EXPECT_EQ(Value(Item::BDAddress), "FF:FF:FF:FF:FF:FF");
  // The counts below must cover the dynamic refresh alone, not the full Refresh before it.
  XPMSIM_ClearCalls();
  pages->RefreshDynamicItems();
  // The dynamic refresh polls the signal but leaves out the channel and output queries, whose
  // counts must stay at 0.
  EXPECT_EQ(CallCount("XPM_GetSignalQuality"), 1);
  EXPECT_EQ(CallCount("XPM_GetCurrentChannelInfo"), 0);
  EXPECT_EQ(CallCount("XPM_GetVideoOutputProps"), 0);
}

// The dialog's list reads the set once when it opens, however far the rows
// are scrolled, and again at the next opening.
TEST_F(PagesTest, TheListReadsTheSetOncePerOpening) {
  XPMSIM_ClearCalls();
  auto* dialog = OpenDialog<NonMenuSystem::WyrSystemInfoDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->InfoList.GetItemsCount(), 45);
  // Jumping down and then stepping back up brings rows into view repeatedly. If drawing a row read
  // the set, the counts below would exceed 1.
  for (int k = 0; k < 5; ++k) Key(Core::SkipForward);
  for (int k = 0; k < 12; ++k) Key(Core::Up);
  EXPECT_EQ(CallCount("XPM_GetVideoOutputProps"), 1);
  EXPECT_EQ(CallCount("XPM_GetCurrentChannelInfo"), 1);
  EXPECT_EQ(CallCount("XPM_GetFirmwareVersion"), 1);
  Key(Core::Exit);
  EXPECT_FALSE(IsOpen(dialog));
  OpenDialog<NonMenuSystem::WyrSystemInfoDialog>();
  // The log was not cleared between the openings, so 2 means one more reading for the second.
  EXPECT_EQ(CallCount("XPM_GetVideoOutputProps"), 2);
}

}  // namespace
}  // namespace SysInfoTests

// The way into the media player: the device selection for each kind of
// media, skipped for a single medium both ways, its list of media and what
// makes it read them again, the USB media-player menu and the device
// information of the medium being browsed.
#include "entry_fixture.h"

#include "units/Events/MediaEvents.h"
#include "units/Record/PlaybackDialog.h"

EW_DEFINE_CLASS(PopupTests::Application, Core::Group)
EW_DEFINE_CLASS(PlayerTests::BridgeGate, Core::Group)
EW_DEFINE_CLASS(PlayerTests::ListProbe, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PlayerTests::DeviceProbe, NonMenuSystem::WidgetClass)

namespace EntryTests {
namespace {

using MediaPlayer::MediaDeviceSelectDialog;

TEST(MediumText, NamesEachKindOfMedium) {
  struct Case {
    uint16_t type;
    const char* name;
    const char* text;
  } cases[] = {
      {0, "usba", "USB:usba"}, {1, "CARD", "SD Memory Card"}, {2, "Den NAS", "LAN-S:Den NAS"}, {4, "Phone", "Phone"}};
  for (const Case& c : cases)
    EXPECT_EQ(c.text, A(ListForm::MediumDeviceList::MediumText(c.type, EwNewStringAnsi(c.name)))) << c.type;
}

// One disk: each kind opens its browse screen on the disk without showing
// the selection; Back at the top folder skips it again, back to the menu
// that opened it.
TEST_F(EntryTest, TheOnlyDiskIsSkippedForwardsAndBackwards) {
  struct Case {
    int32_t kind;
    int32_t screen;
  } cases[] = {{MediaPlayer::MUSIC, WinIDs::WIN_ID_MusicListView},
               {MediaPlayer::PHOTO, WinIDs::WIN_ID_PhotoMultiView},
               {MediaPlayer::MOVIE, WinIDs::WIN_ID_MovieListView}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(nullptr, MediaPlayer::OpenUSBMediaPlayerMenu(popups, 0));
    Play(20);
    OpenSelection(c.kind, &MediaPlayer::USBMediaPlayerMenu::EwClass);
    EXPECT_EQ(nullptr, Selection());
    auto* screen = Open<MediaPlayer::MediaPlayerTemplate>(c.screen);
    ASSERT_NE(nullptr, screen);
    Play(200);
    EXPECT_EQ("usba", Browsed());
    Key(Core::Return);
    Play(20);
    EXPECT_EQ(nullptr, Open<MediaPlayer::MediaPlayerTemplate>(c.screen));
    EXPECT_EQ(nullptr, Selection());
    EXPECT_NE(nullptr, Shown<MediaPlayer::USBMediaPlayerMenu>()) << "back where the selection was opened";
    Key(Core::Exit);
    Play(20);
  }
}

// Two disks and a server: the list shows them with its help, and each row
// opens its own medium.
TEST_F(EntryTest, WithSeveralMediaEachRowOpensItsOwn) {
  Plug("usbb");
  AddServer();
  struct Case {
    int row;
    const char* medium;
  } cases[] = {{0, "usba"}, {1, "usbb"}, {2, "Den NAS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medium);
    OpenSelection(MediaPlayer::MOVIE);
    ASSERT_NE(nullptr, Selection());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbb", "LAN-S:Den NAS"}));
    EXPECT_EQ("0x41200 Enter,Update,Back", Help());
    for (int i = 0; i < c.row; ++i) Key(Core::Down);
    Key(Core::Ok);
    Play(200);
    EXPECT_EQ(nullptr, Selection());
    ASSERT_NE(nullptr, Open<MediaPlayer::MovieListView>(WinIDs::WIN_ID_MovieListView));
    EXPECT_EQ(c.medium, Browsed());
    Key(Core::Exit);
    Play(20);
  }
}

// Nothing to browse: the selection closes at once, the message bar says
// so and a set left on the media source gets its last source back; the USB
// menu offers recordings only.
TEST_F(EntryTest, WithoutAnyMediumTheSelectionSaysSoAndTheMenuOffersRecordingsOnly) {
  ASSERT_EQ(0, XPMSIM_UnplugDisk("usba"));
  Play(20);
  ASSERT_EQ(0, bridge->GetMediumCount());
  device->SetSource(0, SkinBin::Wrapper::GetExtSourceId());
  OpenSelection(MediaPlayer::PHOTO);
  EXPECT_EQ(nullptr, Selection());
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeNoMediaDevice, MessageShown());
  EXPECT_NE(SkinBin::Wrapper::GetExtSourceId(), device->GetCurrentSource(0));
  Key(Core::Exit);

  auto* menu = Ew::Cast<MediaPlayer::USBMediaPlayerMenu>(MediaPlayer::OpenUSBMediaPlayerMenu(popups, 0));
  ASSERT_NE(nullptr, menu);
  std::vector<std::string> enabled;
  for (SkinBin::Button* button : {&menu->RecordingsButton, &menu->VideoButton, &menu->PhotoButton, &menu->MusicButton})
    if (!button->IsDisabled) enabled.push_back(A(button->Text));
  EXPECT_EQ(enabled, std::vector<std::string>{"Recordings"});
  Key(Core::Down);
  Key(Core::Ok);
  EXPECT_EQ(menu, Shown<MediaPlayer::USBMediaPlayerMenu>()) << "a greyed kind opens nothing";
  ASSERT_EQ(0, XPMSIM_PlugDisk("usba"));
}

// The list reads the media again on red, on a disk coming or going and on
// a server coming; other set reports change nothing.
TEST_F(EntryTest, TheListFollowsTheMedia) {
  Plug("usbb");
  OpenSelection(MediaPlayer::MUSIC);
  ASSERT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbb"}));
  // A disk the screens do not hear of: only red shows it.
  Ew::Ref<Core::Group> screens = gate->Target;
  gate->Target = nullptr;
  Plug("usbc");
  gate->Target = screens;
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbb"}));
  auto* other = Ew::New<Events::StatusEvent>()->Initialize(5, 0, 0, 0, 0);
  EXPECT_EQ(Selection(), Selection()->HandleEvent(other)) << "another report is taken and ignored";
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbb"}));
  Key(Core::Red);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbb", "USB:usbc"}));
  // Reported: the list follows by itself.
  ASSERT_EQ(0, XPMSIM_UnplugDisk("usbb"));
  Play(20);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbc"}));
  AddServer();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbc", "LAN-S:Den NAS"}));
  ASSERT_NE(nullptr, Selection());
}

// Five media: four rows at a time, the arrow below says there is more.
TEST_F(EntryTest, FiveMediaShowFourRowsAndTheArrowBelow) {
  for (const char* disk : {"usbb", "usbc", "usbd"}) Plug(disk);
  AddServer();
  ASSERT_EQ(5, bridge->GetMediumCount());
  OpenSelection(MediaPlayer::MOVIE);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbb", "USB:usbc", "USB:usbd"}));
  EXPECT_TRUE(Selection()->DeviceList.NextIndicatorView.Enabled);
  EXPECT_FALSE(Selection()->DeviceList.PrevIndicatorView.Enabled);
  for (int i = 0; i < 4; ++i) Key(Core::Down);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usbb", "USB:usbc", "USB:usbd", "LAN-S:Den NAS"}));
  EXPECT_FALSE(Selection()->DeviceList.NextIndicatorView.Enabled);
  Key(Core::Ok);
  Play(200);
  EXPECT_EQ("Den NAS", Browsed());
}

// For recordings every medium but a USB disk is greyed, even an available
// server; OK on it leaves the selection as it is.
TEST_F(EntryTest, RecordingsOfferUsbDisksOnly) {
  Plug("usbb");
  AddServer();
  OpenSelection(MediaPlayer::MOVIE);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbb", "LAN-S:Den NAS"}));
  Key(Core::Exit);
  Play(20);
  OpenSelection(MediaPlayer::RECORD);
  ASSERT_NE(nullptr, Selection());
  EXPECT_TRUE(Selection()->IsRecording);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"USB:usba", "USB:usbb", "(LAN-S:Den NAS)"}));
  Key(Core::Down);
  Key(Core::Down);
  Key(Core::Ok);
  Play(20);
  EXPECT_NE(nullptr, Selection()) << "the server cannot be opened for recordings";
  EXPECT_EQ(nullptr, Open<Record::RecordPlaybackDialog>(WinIDs::WIN_ID_RecordPlaybackDialog));
}

// The USB menu: its four kinds, Up and Down going round, and each kind
// opening the selection for it, whose Back returns to the menu.
TEST_F(EntryTest, TheUsbMenuOpensTheSelectionForEachKind) {
  Plug("usbb");
  auto* menu = Ew::Cast<MediaPlayer::USBMediaPlayerMenu>(MediaPlayer::OpenUSBMediaPlayerMenu(popups, 0));
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ("Media Player", A(menu->Caption));
  EXPECT_EQ(&menu->RecordingsButton, menu->Focus.get());
  Key(Core::Up);
  EXPECT_EQ(&menu->MusicButton, menu->Focus.get()) << "Up from the first goes to the last";
  Key(Core::Down);
  EXPECT_EQ(&menu->RecordingsButton, menu->Focus.get()) << "Down from the last goes to the first";
  struct Case {
    int downs;
    int32_t kind;
  } cases[] = {{0, MediaPlayer::RECORD}, {1, MediaPlayer::MOVIE}, {2, MediaPlayer::PHOTO}, {3, MediaPlayer::MUSIC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    menu = Shown<MediaPlayer::USBMediaPlayerMenu>();
    ASSERT_NE(nullptr, menu);
    menu->OnSetFocus(&menu->RecordingsButton);
    for (int i = 0; i < c.downs; ++i) Key(Core::Down);
    Key(Core::Ok);
    Play(20);
    EXPECT_EQ(nullptr, Shown<MediaPlayer::USBMediaPlayerMenu>());
    MediaDeviceSelectDialog* selection = Selection();
    ASSERT_NE(nullptr, selection);
    EXPECT_EQ(c.kind == MediaPlayer::RECORD, selection->IsRecording);
    EXPECT_EQ(&MediaPlayer::USBMediaPlayerMenu::EwClass, selection->PrevState);
    Key(Core::Return);
    Play(20);
    EXPECT_EQ(nullptr, Selection());
  }
  EXPECT_NE(nullptr, Shown<MediaPlayer::USBMediaPlayerMenu>());
}

// The device information: a disk shows its name alone, a server its name
// and address; it closes itself after a minute without a key.
TEST_F(EntryTest, TheDeviceInformationNamesTheBrowsedMedium) {
  AddServer();
  struct Case {
    const char* medium;
    const char* address;  // null: no address line
  } cases[] = {{"usba", nullptr}, {"Den NAS", "192.168.1.20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medium);
    int32_t index = -1;
    for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
      if (A(bridge->GetMedium(i)->Name) == c.medium) index = i;
    ASSERT_GE(index, 0);
    bridge->RequestBrowseMedium(index, MediaPlayer::MOVIE);
    Play(100);
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::DmsDeviceInfo::EwClass;
    auto* info = Ew::Cast<MediaPlayer::DmsDeviceInfo>(popups->ChangeState(state));
    ASSERT_NE(nullptr, info);
    Play(20);
    EXPECT_EQ(c.medium, A(info->NameValue.Text));
    EXPECT_EQ("Device Name:", A(info->NameLabel.Text));
    EXPECT_EQ(c.address != nullptr, info->AddressLabel.Visible);
    EXPECT_EQ(c.address != nullptr, info->AddressValue.Visible);
    if (c.address) {
      EXPECT_EQ(c.address, A(info->AddressValue.Text));
    }
    EXPECT_EQ("0x40000 Back", Help());
    Play(59000);
    EXPECT_NE(nullptr, Open<MediaPlayer::DmsDeviceInfo>(WinIDs::WIN_ID_DEVICE_INFO));
    Play(1100);
    EXPECT_EQ(nullptr, Open<MediaPlayer::DmsDeviceInfo>(WinIDs::WIN_ID_DEVICE_INFO)) << "a minute without a key";
    bridge->RequestBrowseMedium(-1, MediaPlayer::MOVIE);
  }
}

}  // namespace
}  // namespace EntryTests

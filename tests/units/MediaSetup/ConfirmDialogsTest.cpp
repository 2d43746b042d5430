// The question after a USB medium is plugged in, and the media player's
// confirm dialogs: who opens them, where their buttons lead, what closes
// them.
#include "setup_fixture.h"

#include "units/Events/KeyEvents.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "platform/xpm.h"
#include "platform/xpm_status.h"

EW_DEFINE_CLASS(PopupTests::Application, Core::Group)
EW_DEFINE_CLASS(PlayerTests::BridgeGate, Core::Group)
EW_DEFINE_CLASS(PlayerTests::ListProbe, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PlayerTests::DeviceProbe, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(SetupTests::UsbMenuProbe, NonMenuSystem::WidgetClass)

namespace SetupTests {
namespace {

class ConfirmDialogsTest : public SetupTest {
 protected:
  // A disk of the set goes in or out, and the library's report reaches the
  // screens.
  void Plug(const char* disk, bool in) {
    ASSERT_EQ(0, in ? XPMSIM_PlugDisk(disk) : XPMSIM_UnplugDisk(disk));
    Play(50);
  }
  void AnswerTheQuestionFor(const char* disk) {
    XPMSIM_UnplugDisk(disk);
    Play(50);
    device->OnSetUSBSDAutoStart(1);
    Plug(disk, true);
  }
  void SetUp() override {
    SetupTest::SetUp();
    // A disk the set can record on: a FAT disk is offered for formatting instead.
    XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", "ext3", 8u * 1024 * 1024, 4u * 1024 * 1024);
    // The set's pop-up messages are on, as after its start.
    XPM_EnableUSBPopupMsg();
    device->OnSetEnablePopMessage(1);
  }
  void TearDown() override {
    XPMSIM_ResetStatus();
    SetupTest::TearDown();
  }
};

TEST_F(ConfirmDialogsTest, APluggedDiskIsOfferedWithYesFocusedAndYesOpensTheUsbMenu) {
  AnswerTheQuestionFor("usba");
  MediaPlayer::MediaPlayerOpenConfirmDialog* question = Question();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->RemovableCode, 242);
  EXPECT_EQ(question->Focus.get(), &question->YesButton);
  EXPECT_EQ(A(question->WarningText.String), "USB device was connected to TV. Do you want to open Media Player?");
  // Left and Right only move between the two buttons.
  Key(Core::Left);
  EXPECT_EQ(question->Focus.get(), &question->YesButton);
  Key(Core::Right);
  EXPECT_EQ(question->Focus.get(), &question->NoButton);
  Key(Core::Right);
  EXPECT_EQ(question->Focus.get(), &question->NoButton);
  Key(Core::Left);
  EXPECT_EQ(question->Focus.get(), &question->YesButton);
  Key(Core::Ok);
  EXPECT_EQ(Question(), nullptr);
  EXPECT_NE(Open<UsbMenuProbe>(UsbMenuProbe::WindowId), nullptr);
}

TEST_F(ConfirmDialogsTest, NoOnlyClosesTheQuestion) {
  AnswerTheQuestionFor("usba");
  ASSERT_NE(Question(), nullptr);
  Key(Core::Right);
  Key(Core::Ok);
  EXPECT_EQ(Question(), nullptr);
  EXPECT_EQ(Open<UsbMenuProbe>(UsbMenuProbe::WindowId), nullptr);
}

// A FAT disk is offered to the media player first; declining it brings the
// offer to format it, which a disk the set can record on never gets.
TEST_F(ConfirmDialogsTest, NoOnAFatDiskOffersToFormatIt) {
  struct Case {
    const char* fileSystem;
    bool formatOffered;
  } cases[] = {{"vfat", true}, {"ext3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileSystem);
    XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", c.fileSystem, 8u * 1024 * 1024, 4u * 1024 * 1024);
    AnswerTheQuestionFor("usba");
    ASSERT_NE(Question(), nullptr);
    Key(Core::Right);
    Key(Core::Ok);
    Play(20);
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Open<UsbMenuProbe>(UsbMenuProbe::WindowId), nullptr);
    auto* format = Open<NonMenuSystem::ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
    EXPECT_EQ(format != nullptr && format->ConfirmType == NonMenuSystem::ConfirmTypeUSBDiskFAT32, c.formatOffered);
    popups->ClearAll(nullptr);
    Play(20);
  }
}

TEST_F(ConfirmDialogsTest, OnlyPullingTheOfferedDiskClosesTheQuestion) {
  AnswerTheQuestionFor("usba");
  ASSERT_NE(Question(), nullptr);
  // The media services report a second disk (usbb) pulled: the question
  // stays for usba.
  gate->Broadcast(Ew::New<Events::StatusEvent>()->Initialize(18, 5, 0, 243, 0));
  Play(50);
  ASSERT_NE(Question(), nullptr);
  EXPECT_EQ(Question()->RemovableCode, 242);
  Plug("usba", false);
  EXPECT_EQ(Question(), nullptr);
}

TEST_F(ConfirmDialogsTest, WithAutoStartOffNoQuestionShows) {
  XPMSIM_UnplugDisk("usba");
  Play(50);
  device->OnSetUSBSDAutoStart(0);
  Plug("usba", true);
  EXPECT_EQ(Question(), nullptr);
}

TEST_F(ConfirmDialogsTest, ExitAndClearLeaveTheRendererSetupAndCloseEveryPopup) {
  for (uint16_t key : {uint16_t{Core::Exit}, uint16_t{Core::Clear}}) {
    SCOPED_TRACE(key);
    AnswerTheQuestionFor("usba");
    ASSERT_NE(Question(), nullptr);
    device->OnSetIsMediaRenderInstallation(true);
    Key(key);
    EXPECT_FALSE(device->OnGetIsMediaRenderInstallation());
    EXPECT_EQ(Question(), nullptr);
  }
}

TEST_F(ConfirmDialogsTest, TheQuestionWaitsForAnAnswer) {
  AnswerTheQuestionFor("usba");
  ASSERT_NE(Question(), nullptr);
  Play(61000);
  EXPECT_NE(Question(), nullptr);
}

// A framed message dialog passes on only the keys that move, choose or leave.
TEST_F(ConfirmDialogsTest, TheMessageDialogSwallowsVolumeAndDigits) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &MediaPlayer::MediaPlayerConfirmDialogTemplate::EwClass;
  auto* dialog = Ew::Cast<MediaPlayer::MediaPlayerConfirmDialogTemplate>(popups->ChangeState(state));
  ASSERT_NE(dialog, nullptr);
  // Held while the test looks at it after it closed.
  EwLockObject(dialog);
  int32_t volume = device->OnGetVolume();
  for (uint16_t key : {uint16_t{Core::VolumeUp}, uint16_t{Core::VolumeDown}, uint16_t{12}, uint16_t{Core::ChannelUp}})
    EXPECT_EQ(Key(key), dialog) << key;
  EXPECT_EQ(device->OnGetVolume(), volume);
  EXPECT_EQ(dialog->ParentGroup.get() != nullptr, true);
  Key(Core::Exit);
  EXPECT_EQ(dialog->ParentGroup.get(), nullptr);
  EwUnlockObject(dialog);
}

}  // namespace
}  // namespace SetupTests

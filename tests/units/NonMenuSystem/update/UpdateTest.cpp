// The software-update pop-ups over the simulated update service: every check
// result to its next pop-up, the update's progress and outcome, signatures,
// lost results, the reboot.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/control.h"
#include "platform/xpm_power.h"
#include "platform/xpm_update.h"
#include "tests/support/text_fit.h"
#include "tests/units/NonMenuSystem/update/update_fixture.h"
#include "tests/units/NonMenuSystem/update/update_image.h"
#include "units/Events/MediaEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/UpdateDialogs.h"
#include "units/ProductWrapper/MediaViews.h"
#include "platform/xpm.h"
#include "platform/xpm_status.h"
#include "units/Constants/Messages.h"
#include "units/WinIDs/WinIDs.h"

// The test application group of the pop-up fixture, once in this program.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace UpdateTests {
// The media player's offer to browse a medium, as the media player would
// register it: it keeps the medium it was opened for.
class MediumOffer : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  // The window id is what lets the test find this view with Open once the pop-ups have shown it.
  MediumOffer(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    WinID = WinIDs::WIN_ID_OpenConfirmDialog;
  }
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    WidgetClass::Initialize(parameter);
    // The medium arrives boxed in the parameter's Data. A missing parameter or one of another type
    // leaves Medium at -1, which no case takes for the expected 2.
    if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr) Medium = open->Value;
  }
  int32_t Medium = -1;
};
}  // namespace UpdateTests
EW_DEFINE_CLASS(UpdateTests::MediumOffer, NonMenuSystem::WidgetClass)

namespace UpdateTests {
namespace {

using NonMenuSystem::ConfirmMultiOptionDialog;
using NonMenuSystem::DirectMessageBar;
using PopupTests::A;
using PopupTests::S;
using Update::CheckingMessage;
using Update::UpdatingDialog;

// The set's firmware is "T1.2.3-ul".
constexpr const char* kNewer = "T1.2.4-ul";

// Two ways to drive the service run through these tests. XPMSIM_Pump works the service directly
// and its answers are read from results; Run takes them on through the set to its pop-ups, and
// they are read from delivered.
class UpdateTest : public UpdateFixture {
 protected:
  // Opens the screen by its class but looks it up by window id, so T and winId must belong
  // together. The result is null when the screen did not open.
  template <class T>
  T* OpenDialog(int32_t winId) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    popups->ChangeState(state);
    Cycle();
    return Open<T>(winId);
  }
  CheckingMessage* Checking() { return OpenDialog<CheckingMessage>(WinIDs::WIN_ID_UBN_Message); }
  UpdatingDialog* Updating() { return OpenDialog<UpdatingDialog>(WinIDs::WIN_ID_UBN_Updating); }
  DirectMessageBar* Bar() { return Open<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar); }
  // Returns -1 when no bar is open, so a comparison with an expected type fails cleanly instead of
  // reading through null.
  int32_t BarType() {
    DirectMessageBar* bar = Bar();
    return bar ? bar->MessageType : -1;
  }
  void PutOnServer(std::vector<unsigned char> file) { ASSERT_TRUE(WriteSetFile(XPM_UBN_SERVER_PATH, file)); }
  // A newer image on the server, found by a check, confirmed and staged.
  void StageFromServer() {
    XPMSIM_SetWiredLink(1);
    PutOnServer(UpdateFile(kNewer, "new software"));
    // Tests call this once per case; without the clearing, the two results expected at the end
    // would be preceded by those of earlier cases.
    results.clear();
    // A 1 asks the server and needs no path; the USB tests pass 0 with the path of the image file.
    ASSERT_EQ(XPM_UBN_StartCheck(1, ""), 0);
    XPMSIM_Pump(3000);
    ASSERT_EQ(XPM_UBN_ConfirmUpdate(), 0);
    XPMSIM_Pump(10000);
    // The first 0 is the check's answer, the second that of the confirmed update. Since the
    // assertions return only from this helper, callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(results, (std::vector<int32_t>{0, 0}));
  }
  std::string Setting(const char* key) { return A(store->GetString(S(key))); }
  static bool Contains(XRect outer, XRect inner) {
    return inner.Point1.X >= outer.Point1.X && inner.Point1.Y >= outer.Point1.Y && inner.Point2.X <= outer.Point2.X &&
           inner.Point2.Y <= outer.Point2.Y;
  }
};

struct CheckCase {
  int32_t code;
  bool confirmation;
  int32_t type;  // the confirmation type or the message-bar type
};

TEST_F(UpdateTest, EachCheckResultOpensItsNextPopUp) {
  // Codes are matched exactly, not by range: 5000 gives type 15, but 5999 gives 29, and 7001 gets
  // 29 although 7000 gives 16. Any code in the table without a message of its own ends in 29.
  const CheckCase cases[] = {
      {0, true, 50},  {5000, false, 15}, {5999, false, 29}, {7000, false, 16}, {8000, false, 16},
      {9000, false, 16}, {7001, false, 29}, {1001, false, 29}, {-1, false, 29},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE("result " + std::to_string(c.code));
    // Planted anew on each pass, so finding it empty shows that this check cleared it.
    store->PutString(S("ConfirmedVersion"), S("T1.2.4"));
    CheckingMessage* checking = Checking();
    ASSERT_NE(checking, nullptr);
    EXPECT_EQ(Setting("ConfirmedVersion"), "") << "a new check forgets the confirmed version";
    // Copied while the message is open, because the result closes it and the bar's place is worked
    // out from this area.
    XRect area = checking->Bounds;
    EXPECT_EQ(area.Point1, (XPoint{230, 230})) << "centred on the screen";
    Result(c.code);
    EXPECT_EQ(Open<CheckingMessage>(WinIDs::WIN_ID_UBN_Message), nullptr);
    if (c.confirmation) {
      auto* confirm = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
      ASSERT_NE(confirm, nullptr);
      EXPECT_EQ(confirm->ConfirmType, c.type);
    } else {
      DirectMessageBar* bar = Bar();
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->MessageType, c.type);
      XPoint size = Size(bar->Bounds);
      // Half the difference in size is added to the area's corner. The difference may be negative:
      // a bar 40 px wider than the message starts 20 px further left.
      XPoint centre{area.Point1.X + (Size(area).X - size.X) / 2, area.Point1.Y + (Size(area).Y - size.Y) / 2};
      EXPECT_EQ(bar->Bounds.Point1, centre) << "centred over the checking message";
    }
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(UpdateTest, TheCheckAsksTheServiceWhoseAnswerChoosesTheNextPopUp) {
  struct ServiceCase {
    const char* name;
    bool network;
    const char* version;  // null: no image on the server
    Signature signature;
    int32_t code;
    int32_t type;  // message-bar type, 0 for the update confirmation
  };
  // Versions compare by number, part by part: "T1.10.0-ul" counts as newer than 1.2.3 because 10
  // is greater than 2, where a comparison of the texts would put it first. An image of the same
  // version is refused like an older one.
  const ServiceCase cases[] = {
      {"network down", false, kNewer, Signature::Valid, XPM_UBN_ERR_NETWORK, 29},
      {"nothing on the server", true, nullptr, Signature::Valid, XPM_UBN_ERR_NO_UPDATE, 15},
      {"the same version", true, "T1.2.3-ul", Signature::Valid, XPM_UBN_ERR_NO_UPDATE, 15},
      {"an older version", true, "T1.1.9-ul", Signature::Valid, XPM_UBN_ERR_NO_UPDATE, 15},
      {"unsigned", true, kNewer, Signature::Missing, XPM_UBN_ERR_NO_SIGNATURE, 16},
      {"signature damaged", true, kNewer, Signature::Corrupted, XPM_UBN_ERR_BAD_SIGNATURE, 16},
      {"signed with another key", true, kNewer, Signature::OtherKey, XPM_UBN_ERR_BAD_SIGNATURE, 16},
      {"a newer version", true, "T1.10.0-ul", Signature::Valid, XPM_UBN_OK, 0},
  };
  for (const ServiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_SetWiredLink(c.network ? 1 : 0);
    char host[4096];
    ASSERT_EQ(TV_MapSetPath(XPM_UBN_SERVER_PATH, host, sizeof host), 0);
    // Clears away the image of the case before, so a row with no version really finds an empty
    // server. The call simply fails when there is no file.
    std::remove(host);
    if (c.version) PutOnServer(UpdateFile(c.version, "image bytes", c.signature));
    // The list is compared whole, so answers of earlier cases must be out of it before the check
    // starts.
    delivered.clear();
    ASSERT_NE(Checking(), nullptr);
    Run(3000);
    ASSERT_EQ(delivered, std::vector<int32_t>{c.code});
    if (c.type == 0) {
      auto* confirm = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
      ASSERT_NE(confirm, nullptr);
      EXPECT_EQ(confirm->ConfirmType, 50);
    } else {
      EXPECT_EQ(BarType(), c.type);
    }
    popups->ClearAll(nullptr);
    Cycle();
  }
}

TEST_F(UpdateTest, KeysNeitherLeaveTheCheckNorTheUpdate) {
  CheckingMessage* checking = Checking();
  ASSERT_NE(checking, nullptr);
  for (uint16_t code : {Core::Exit, Core::Return, Core::Ok, Core::Left}) {
    // Key returns the view that took the key. Getting the message itself back shows that it
    // consumed the key and let nothing behind it react.
    EXPECT_EQ(Key(code), checking);
    EXPECT_EQ(Open<CheckingMessage>(WinIDs::WIN_ID_UBN_Message), checking);
  }
  Wait(30000);
  EXPECT_EQ(Open<CheckingMessage>(WinIDs::WIN_ID_UBN_Message), checking) << "no auto-close while checking";
  popups->ClearAll(nullptr);
  Cycle();

  UpdatingDialog* updating = Updating();
  ASSERT_NE(updating, nullptr);
  for (uint16_t code : {Core::Exit, Core::Return, Core::Left, Core::Right}) {
    EXPECT_EQ(Key(code), updating);
    EXPECT_EQ(updating->ProgressBar.Value, 0) << "the bar takes no key";
  }
  // The event goes in at the root as the application would send it. The dialog returning itself
  // means nobody else gets to act on it and switch the set off in mid-update.
  EXPECT_EQ(root->DispatchEvent(Ew::New<Events::XPM_EVENT_STANDBY>()), updating) << "standby is swallowed";
  EXPECT_EQ(Open<UpdatingDialog>(WinIDs::WIN_ID_UBN_Updating), updating);
}

TEST_F(UpdateTest, ACheckWithoutAnswerEndsInTheNetworkMessage) {
  XPMSIM_SetWiredLink(1);
  ASSERT_NE(Checking(), nullptr);
  // The service's answer is lost: nothing of the set runs.
  Wait(Update::CheckAnswerTime - 1000);
  // Only the set's time moves here, so the service never gets to answer. One second before the
  // limit the message must still be there, and at the limit it must be gone.
  EXPECT_NE(Open<CheckingMessage>(WinIDs::WIN_ID_UBN_Message), nullptr);
  Wait(1000);
  EXPECT_EQ(Open<CheckingMessage>(WinIDs::WIN_ID_UBN_Message), nullptr);
  EXPECT_EQ(BarType(), NonMenuSystem::DirectMsgTypeUpdateNetworkError);
  // A late answer starts nothing.
  results.clear();
  XPMSIM_Pump(5000);
  // A check elsewhere in these tests answers within 3 s, so silence over 5 s shows that the
  // time-out also gave up the check itself.
  EXPECT_TRUE(results.empty());
}

TEST_F(UpdateTest, ServerUpdateShowsProgressThenTheDoneNoticeThenReboots) {
  XPMSIM_SetWiredLink(1);
  PutOnServer(UpdateFile(kNewer, std::string(1000, 'x')));
  ASSERT_NE(Checking(), nullptr);
  Run(3000);
  ASSERT_EQ(delivered, std::vector<int32_t>{0});
  // Drops the confirmation that the result opened; the test takes the place of its Yes below.
  popups->ClearAll(nullptr);
  Cycle();

  // The confirmation's Yes: the update starts and its dialog opens.
  device->ConfirmUpdate();
  UpdatingDialog* dialog = Updating();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(device->InCriticalSection);
  EXPECT_FALSE(PowerKeyEnabled());
  EXPECT_FALSE(dialog->ProgressBar.Visible) << "hidden until the first progress";
  EXPECT_FALSE(dialog->ProgressBlock.Visible);
  EXPECT_TRUE(dialog->MessageText.Visible);

  delivered.clear();
  // The service advances by a tenth each second, so second 4 reads 40. Nine steps reach 90, and
  // the tenth brings the result that closes the dialog rather than another reading.
  for (int32_t step = 1; step <= 9; ++step) {
    Run(1000);
    SCOPED_TRACE("second " + std::to_string(step));
    EXPECT_EQ(dialog->ProgressBar.Value, step * 10);
    EXPECT_TRUE(dialog->ProgressBar.Visible);
    EXPECT_TRUE(dialog->ProgressBlock.Visible);
  }
  EXPECT_TRUE(delivered.empty());
  Run(1000);
  ASSERT_EQ(delivered, std::vector<int32_t>{0});
  EXPECT_EQ(Open<UpdatingDialog>(WinIDs::WIN_ID_UBN_Updating), nullptr);
  EXPECT_FALSE(device->InCriticalSection);
  EXPECT_EQ(BarType(), NonMenuSystem::DirectMsgTypeUpdateDone);
  EXPECT_FALSE(PowerKeyEnabled()) << "the done notice gives it back as it reboots";
  // The staged file is compared with the complete image, header included, not just with its
  // contents.
  std::vector<unsigned char> verified = UpdateFile(kNewer, std::string(1000, 'x'));
  EXPECT_EQ(ReadSetFile(XPM_UBN_STAGING_PATH), std::string(verified.begin(), verified.end()));
  char staged[32];
  EXPECT_EQ(XPMSIM_UpdateStaged(staged, sizeof staged), 1);
  EXPECT_STREQ(staged, kNewer);

  // The notice's 8 seconds end in the reboot request.
  Wait(8000);
  // The notice closes itself, gives the power key back and sends the standby event. The
  // application keeps the last event it saw, which is where the reason can be read.
  EXPECT_EQ(Bar(), nullptr);
  EXPECT_TRUE(PowerKeyEnabled());
  auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(app->Seen.get());
  ASSERT_NE(standby, nullptr);
  EXPECT_EQ(standby->Reason, 7);
}

TEST_F(UpdateTest, TheRebootStandbyInstallsTheImageAndWakesTheSet) {
  // A fatal failure in the helper would otherwise end only the helper and let the test go on
  // without a staged image.
  ASSERT_NO_FATAL_FAILURE(StageFromServer());

  // The application's power-down passes no reason: the standby after the
  // update, whatever it says, restarts the set into the new image.
  char version[XPM_FIRMWARE_VERSION_SIZE];
  ASSERT_EQ(XPM_StandbyMode(0, 0), 0);
  // The set does go off first; it is the service's own time, pumped next, that installs the image
  // and brings it back.
  EXPECT_EQ(TVCTL_IsSetOn(), 0);
  XPMSIM_Pump(3000);
  EXPECT_EQ(TVCTL_IsSetOn(), 1) << "the set comes back on";
  ASSERT_EQ(XPM_GetFirmwareVersion(version), 0);
  EXPECT_STREQ(version, kNewer);
  // Installing uses the image up, both the service's record and the file. Otherwise each later
  // standby would restart the set again.
  EXPECT_EQ(XPMSIM_UpdateStaged(nullptr, 0), 0);
  EXPECT_EQ(ReadSetFile(XPM_UBN_STAGING_PATH), "");
  // Without a staged image a standby is only a standby.
  ASSERT_EQ(XPM_StandbyMode(0, 7), 0);
  // Longer than the 3 s in which the restart came above, so a set that stays off is not merely
  // late.
  XPMSIM_Pump(5000);
  EXPECT_EQ(TVCTL_IsSetOn(), 0);
}

// ReadSetFile returns a string, so image bytes are turned into one before they are compared.
std::string Text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// An older image swapped in on the server after the check is refused when
// the confirmation reads it again; a staged file changed before the reboot
// is not installed.
TEST_F(UpdateTest, AnImageSwappedAfterItsCheckIsNeitherWrittenNorInstalled) {
  XPMSIM_SetWiredLink(1);
  PutOnServer(UpdateFile(kNewer, "new software"));
  ASSERT_EQ(XPM_UBN_StartCheck(1, ""), 0);
  XPMSIM_Pump(3000);
  // The replacement is correctly signed, so it can only be refused for its version: 1.2.0 is older
  // than the 1.2.3 on the set. The confirmation must therefore judge the file afresh and not rely
  // on the check's answer.
  PutOnServer(UpdateFile("T1.2.0-ul", "old software"));
  ASSERT_EQ(XPM_UBN_ConfirmUpdate(), 0);
  XPMSIM_Pump(10000);
  EXPECT_EQ(results, (std::vector<int32_t>{0, XPM_UBN_ERR_NO_UPDATE}));
  EXPECT_EQ(XPMSIM_UpdateStaged(nullptr, 0), 0);
  EXPECT_EQ(ReadSetFile(XPM_UBN_STAGING_PATH), "");

  std::vector<unsigned char> damaged = UpdateFile("T1.2.9-ul", "new software");
  // Flips one bit in the first byte after the header. Header and size stay as they were, and only
  // the contents no longer agree with the signature.
  damaged[XPM_UBN_HEADER_SIZE] ^= 1;
  struct SwapCase {
    const char* name;
    std::vector<unsigned char> staged;
  };
  // The second case is signed and newer than the set's firmware, yet must be refused, because it
  // is not the image that was staged. A valid signature alone is not enough at installation.
  const SwapCase cases[] = {
      {"an older signed image", UpdateFile("T1.2.0-ul", "old software")},
      {"another newer signed image", UpdateFile("T1.2.9-ul", "other software")},
      {"the image changed", damaged},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(StageFromServer());
    // Writes over the staging file behind the service's back, after it has accepted the image it
    // put there.
    ASSERT_TRUE(WriteSetFile(XPM_UBN_STAGING_PATH, c.staged));
    // The capture has to start before the standby, as the refusal is reported on stderr.
    // GetCapturedStderr ends it again, since only one capture may be active at a time.
    testing::internal::CaptureStderr();
    ASSERT_EQ(XPM_StandbyMode(0, 7), 0);
    XPMSIM_Pump(3000);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not installed"), std::string::npos);
    EXPECT_EQ(TVCTL_IsSetOn(), 1) << "the set comes back on all the same";
    char version[XPM_FIRMWARE_VERSION_SIZE];
    ASSERT_EQ(XPM_GetFirmwareVersion(version), 0);
    // The firmware stays at its old version and the refused image is dropped, so the next pass has
    // to stage one again.
    EXPECT_STREQ(version, "T1.2.3-ul");
    EXPECT_EQ(XPMSIM_UpdateStaged(nullptr, 0), 0);
  }
}

// Only the key built into the program is trusted: an image signed with the
// tests' key is refused once the test stops trusting it, and no key file
// written on the set makes it trusted.
TEST_F(UpdateTest, NoFileOnTheSetMakesAnotherKeyTrusted) {
  // Passing null withdraws the tests' key, which leaves the image below signed by a key the
  // service does not know.
  XPMSIM_TrustUpdateKey(nullptr);
  std::string hex;
  for (unsigned char byte : TestPublicKey()) {
    char digits[3];
    // Two digits per byte with a leading zero, so 10 becomes "0a"; the third character of the
    // buffer is the terminator.
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  ASSERT_TRUE(WriteSetFile("/mnt/persistent/update_key", std::vector<unsigned char>(hex.begin(), hex.end())));
  const char* path = "/mnt/removable/usba/update.tvu";
  ASSERT_TRUE(WriteSetFile(path, UpdateFile(kNewer, "usb image")));
  ASSERT_EQ(XPM_UBN_StartCheck(0, path), 0);
  XPMSIM_Pump(11000);
  // An unknown key gives the same answer as a damaged signature, and nothing is staged.
  EXPECT_EQ(results, std::vector<int32_t>{XPM_UBN_ERR_BAD_SIGNATURE});
  EXPECT_EQ(XPMSIM_UpdateStaged(nullptr, 0), 0);
}

// The update service reads no image through a link (one on the USB disk
// could point anywhere on the host), waits on no FIFO while it holds the
// middleware's lock, and writes through no link at its staging file.
TEST_F(UpdateTest, LinksAndFifosAreNeitherFollowedNorWaitedOn) {
  // A second scratch directory stands for the rest of the host, outside the tree that the set's
  // paths map to.
  TestSupport::ScratchSetRoot elsewhere;
  ASSERT_TRUE(elsewhere.Make("outside"));
  const std::vector<unsigned char> image = UpdateFile(kNewer, "usb image");
  const std::string outside = elsewhere.path() + "/image.tvu";
  // The file behind the link is a valid, newer image, so the refusal can only come from the link.
  std::ofstream(outside, std::ios::binary) << Text(image);
  const char* path = "/mnt/removable/usba/update.tvu";
  char host[4096];
  ASSERT_EQ(TV_PrepareSetPath(path, host, sizeof host), 0);
  ASSERT_EQ(symlink(outside.c_str(), host), 0);
  ASSERT_EQ(XPM_UBN_StartCheck(0, path), 0);
  // Removes the link itself, not the file it points to, and frees the name for the FIFO.
  std::remove(host);
  // No one ever writes to this FIFO. An ordinary open for reading would block, and the test would
  // hang instead of failing.
  ASSERT_EQ(mkfifo(host, 0600), 0);
  ASSERT_EQ(XPM_UBN_StartCheck(0, path), 0);
  XPMSIM_Pump(11000);
  // Both checks were accepted when started; the refusals arrive later as results, one for the link
  // and one for the FIFO, in that order.
  EXPECT_EQ(results, (std::vector<int32_t>{XPM_UBN_ERR_BAD_FILE, XPM_UBN_ERR_BAD_FILE}));
  EXPECT_EQ(XPMSIM_UpdateStaged(nullptr, 0), 0);

  // Links planted at the staging file and at its temporary file.
  std::remove(host);
  ASSERT_TRUE(WriteSetFile(path, image));
  const std::string kept = elsewhere.path() + "/kept";
  std::ofstream(kept) << "kept";
  char staging[4096];
  ASSERT_EQ(TV_PrepareSetPath(XPM_UBN_STAGING_PATH, staging, sizeof staging), 0);
  ASSERT_EQ(symlink(kept.c_str(), staging), 0);
  // The staging file is also written by way of a ".tmp" name beside it, so that name gets a link
  // as well. Either one, if followed, would overwrite the kept file outside the set.
  ASSERT_EQ(symlink(kept.c_str(), (std::string(staging) + ".tmp").c_str()), 0);
  results.clear();
  ASSERT_EQ(XPM_UBN_StartCheck(0, path), 0);
  XPMSIM_Pump(11000);
  // The planted links must not stop the update either: it succeeds and leaves the outside file as
  // it was.
  EXPECT_EQ(results, std::vector<int32_t>{XPM_UBN_OK});
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "kept");
  // symlink_status looks at the name itself without following it, so a link left in place would be
  // reported as a link and fail here.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(staging)));
  EXPECT_EQ(ReadSetFile(XPM_UBN_STAGING_PATH), Text(image));
}

struct UsbCase {
  const char* name;
  const char* version;
  Signature signature;
  bool present;
  int32_t code;
  int32_t type;
};

TEST_F(UpdateTest, UsbUpdateEndsInItsNoticeOrTheErrorWithThePowerKeyBack) {
  // Only the first row succeeds. A USB image must be newer than the firmware just like one from
  // the server, and a file that has gone by the time of the Yes gives the same code as one that is
  // too old.
  const UsbCase cases[] = {
      {"signed", kNewer, Signature::Valid, true, XPM_UBN_OK, NonMenuSystem::DirectMsgTypeUSBUpdateDone},
      {"signed but older", "T1.2.2-ul", Signature::Valid, true, XPM_UBN_ERR_NO_UPDATE,
       NonMenuSystem::DirectMsgTypeUpdateError},
      {"signed, the same version", "T1.2.3-ul", Signature::Valid, true, XPM_UBN_ERR_NO_UPDATE,
       NonMenuSystem::DirectMsgTypeUpdateError},
      {"unsigned", kNewer, Signature::Missing, true, XPM_UBN_ERR_NO_SIGNATURE, NonMenuSystem::DirectMsgTypeUpdateError},
      {"bad signature", kNewer, Signature::Corrupted, true, XPM_UBN_ERR_BAD_SIGNATURE,
       NonMenuSystem::DirectMsgTypeUpdateError},
      {"file gone", kNewer, Signature::Valid, false, XPM_UBN_ERR_NO_UPDATE, NonMenuSystem::DirectMsgTypeUpdateError},
  };
  const char* path = "/mnt/removable/usba/update.tvu";
  for (const UsbCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves an image staged, and the later ones expect none. The service starts
    // afresh for each case, and the test key is trusted anew after the reset.
    XPMSIM_ResetUpdateService();
    TrustTestKey();
    char host[4096];
    ASSERT_EQ(TV_MapSetPath(path, host, sizeof host), 0);
    std::remove(host);
    if (c.present) {
      ASSERT_TRUE(WriteSetFile(path, UpdateFile(c.version, "usb image", c.signature)));
    }
    // The update medium's event keeps its path; the confirmation's Yes
    // starts the update from it.
    auto* medium = Ew::New<Events::XPM_EVENT_UBN_MEDIA_INSERTED>();
    medium->Path = S(path);
    // The event opens the question and stores the path under USBUpdate, and the update reads it
    // from there. That setting has to outlive the question, which is closed before the update
    // starts.
    popups->HandleUBNEvent(medium);
    Cycle();
    auto* confirm = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->ConfirmType, 6);
    EXPECT_EQ(Setting("USBUpdate"), path);
    popups->ClearAll(nullptr);
    Cycle();
    // Planted so that the empty setting below shows the update's end clearing it, whether it
    // succeeded or failed.
    store->PutString(S("ConfirmedVersion"), S("T1.2.2"));
    device->StartUpdateCheck(0, store->GetString(S("USBUpdate")));
    ASSERT_NE(Updating(), nullptr);
    delivered.clear();
    Run(11000);
    ASSERT_EQ(delivered, std::vector<int32_t>{c.code});
    EXPECT_EQ(BarType(), c.type);
    // After a failure the power key works again at once. After a success it stays off, because the
    // set is about to reboot into the staged image.
    EXPECT_EQ(PowerKeyEnabled(), c.code != 0);
    EXPECT_FALSE(device->InCriticalSection);
    EXPECT_EQ(Setting("USBUpdate"), "");
    EXPECT_EQ(Setting("ConfirmedVersion"), "");
    EXPECT_EQ(XPMSIM_UpdateStaged(nullptr, 0), c.code == 0 ? 1 : 0);
    if (c.code == 0) {
      // Taking the medium out reboots at once.
      root->DispatchEvent(Ew::New<Events::MediaRemovedEvent>());
      Cycle();
      EXPECT_EQ(Bar(), nullptr);
      auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(app->Seen.get());
      ASSERT_NE(standby, nullptr);
      EXPECT_EQ(standby->Reason, 7);
    } else {
      // The done notice of a server update goes after 8 s; 30 s is well past that, so an error bar
      // with a time-out of that kind would have gone.
      Wait(30000);
      EXPECT_EQ(BarType(), c.type) << "the error stays until the user closes it";
    }
    popups->ClearAll(nullptr);
    Cycle();
  }
}

// The update questions lead on: the reminder's Yes to the check, the long
// question's Yes to the last one, its Yes to the updating dialog.
TEST_F(UpdateTest, EachUpdateQuestionsYesOpensTheNextScreen) {
  popups->ShowConfirmDialog(NonMenuSystem::ConfirmTypeUpgradeReminder, Constants::MSG_FROM_NONMENUSYSTEM);
  Cycle();
  // Left moves the focus to Yes, and OK then takes it; the same two keys answer each of the three
  // questions.
  Key(Core::Left);
  Key(Core::Ok);
  ASSERT_NE(Open<CheckingMessage>(WinIDs::WIN_ID_UBN_Message), nullptr);
  // Hands the result straight to the set without the service, so the test covers only how the
  // screens follow one another.
  Result(0);
  auto* longer = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
  ASSERT_NE(longer, nullptr);
  // The long question and the last one share a class and a window id, so only ConfirmType tells
  // which of them is open.
  ASSERT_EQ(longer->ConfirmType, NonMenuSystem::ConfirmTypeLongUpgrade);
  Key(Core::Left);
  Key(Core::Ok);
  auto* last = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->ConfirmType, NonMenuSystem::ConfirmTypeUSBUpgrade);
  Key(Core::Left);
  Key(Core::Ok);
  EXPECT_EQ(Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog), nullptr);
  ASSERT_NE(Open<UpdatingDialog>(WinIDs::WIN_ID_UBN_Updating), nullptr);
  EXPECT_TRUE(device->InCriticalSection);
  EXPECT_FALSE(PowerKeyEnabled());
}

// A medium plugged in: a FAT disk is offered for formatting whatever the
// pop-up setting says; otherwise the media player's offer, when wanted; and
// nothing while the set is busy.
TEST_F(UpdateTest, APluggedMediumIsOfferedOrAskedToBeFormatted) {
  SkinBin::MediaViews media;
  media.OpenConfirmDialog = &MediumOffer::EwClass;
  media.NewSelectedParam = [](int32_t medium) -> XObject* {
    auto* parameter = Ew::New<SkinBin::UserRefInt>();
    parameter->Value = medium;
    return parameter;
  };
  SkinBin::SetMediaViews(media);
  enum Shown { None, Format, Offer };
  // Nothing opens unless automatic start is on, the status is 18 with event 4 and no update is
  // running. After that the pop-up setting decides first: with it on, the offer comes up even for
  // a FAT disk or no disk; with it off, only a FAT disk brings a question.
  struct Case {
    const char* name;
    int32_t autoStart;
    bool popUps;
    const char* fileSystem;  // null: no disk
    uint16_t code;
    int32_t event;
    bool busy;
    Shown shown;
  } cases[] = {
      {"automatic start off", 0, true, "vfat", 18, 4, false, None},
      {"another status", 1, true, "vfat", 17, 4, false, None},
      {"another event", 1, true, "vfat", 18, 3, false, None},
      {"FAT disk, pop-ups off", 1, false, "vfat", 18, 4, false, Format},
      {"other disk, pop-ups off", 1, false, "ext3", 18, 4, false, None},
      {"other disk, pop-ups on", 1, true, "ext3", 18, 4, false, Offer},
      {"FAT disk, pop-ups on: the offer before the format", 1, true, "vfat", 18, 4, false, Offer},
      {"no disk, pop-ups on", 1, true, nullptr, 18, 4, false, Offer},
      {"FAT disk while an update runs", 1, true, "vfat", 18, 4, true, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->PutInteger(S("USBSDAutoStart"), c.autoStart);
    store->PutInteger(S("EnablePopMessage"), c.popUps ? 1 : 0);
    TVCTL_ClearRequests();
    if (c.popUps) XPM_EnableUSBPopupMsg();
    // Takes away the disk of the case before, which matters most for the row without a disk.
    XPMSIM_ResetStatus();
    if (c.fileSystem) XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", c.fileSystem, 8192, 4096);
    device->InCriticalSection = c.busy;
    // The 2 is the medium, the number the offer must end up holding after it has passed through
    // the registered parameter function.
    auto* status = Ew::New<Events::StatusEvent>()->Initialize(c.code, c.event, 0, 2, 0);
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_MM_STATUS_INFO;
    message->Parameter = c.code;
    message->Object = status;
    agent->Dispatch(message, nullptr);
    Cycle();
    auto* confirm = Open<ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
    auto* offer = Open<MediumOffer>(WinIDs::WIN_ID_OpenConfirmDialog);
    // Comparing the two truth values checks both directions in one line: the question must be open
    // in the Format rows and must not be open in the others.
    EXPECT_EQ(c.shown == Format, confirm && confirm->ConfirmType == NonMenuSystem::ConfirmTypeUSBDiskFAT32);
    EXPECT_EQ(c.shown == Offer, offer != nullptr);
    if (offer) {
      EXPECT_EQ(offer->Medium, 2) << "the medium of the event";
    }
    // The flag was set by hand with no update dialog behind it to clear it, so it is put back
    // before the next pass.
    device->InCriticalSection = false;
    popups->ClearAll(nullptr);
    Cycle();
  }
  // The registration belongs to the whole program, not to this fixture, so it is emptied for the
  // tests that follow.
  SkinBin::SetMediaViews({});
}

TEST_F(UpdateTest, AnUpdateThatFallsSilentEndsInTheErrorWithThePowerKeyBack) {
  UpdatingDialog* dialog = Updating();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(PowerKeyEnabled());
  // No update runs: no progress, no result.
  Run(Update::UpdateSilenceTime - 1000);
  // The service runs along here but has no update to report on, so the dialog's own timer is all
  // that can end it. It must hold until one second before the limit.
  EXPECT_EQ(Open<UpdatingDialog>(WinIDs::WIN_ID_UBN_Updating), dialog);
  EXPECT_FALSE(PowerKeyEnabled());
  Run(1000);
  EXPECT_EQ(Open<UpdatingDialog>(WinIDs::WIN_ID_UBN_Updating), nullptr);
  // The time-out ends like a failed update: error bar, power key back, critical section left.
  EXPECT_EQ(BarType(), NonMenuSystem::DirectMsgTypeUpdateError);
  EXPECT_TRUE(PowerKeyEnabled());
  EXPECT_FALSE(device->InCriticalSection);
}

TEST_F(UpdateTest, ProgressKeepsTheSilenceTimerAwayAndAClearGivesThePowerKeyBack) {
  XPMSIM_SetWiredLink(1);
  PutOnServer(UpdateFile(kNewer, std::string(100, 'y')));
  ASSERT_EQ(XPM_UBN_StartCheck(1, ""), 0);
  XPMSIM_Pump(3000);
  results.clear();
  UpdatingDialog* dialog = Updating();
  ASSERT_NE(dialog, nullptr);
  // The silence has nearly run out when the writing starts; progress
  // restarts it.
  Run(Update::UpdateSilenceTime - 2000);
  // The writing starts 2 s before the silence would run out. Five seconds later the old limit is 3
  // s past, so the dialog can only still be open because progress restarted the timer; at 10 a
  // second the bar reads 50.
  device->ConfirmUpdate();
  Run(5000);
  EXPECT_EQ(Open<UpdatingDialog>(WinIDs::WIN_ID_UBN_Updating), dialog);
  EXPECT_EQ(dialog->ProgressBar.Value, 50);

  // Clears the dialog halfway through, before any result has come. Closing must itself release the
  // power key and the critical section, since no outcome will do it.
  popups->ClearAll(nullptr);
  Cycle();
  EXPECT_EQ(Open<UpdatingDialog>(WinIDs::WIN_ID_UBN_Updating), nullptr);
  EXPECT_TRUE(PowerKeyEnabled());
  EXPECT_FALSE(device->InCriticalSection);
}

TEST_F(UpdateTest, TheProgressDialogMatchesItsReferenceAndBothFitTheirTexts) {
  UpdatingDialog* dialog = Updating();
  ASSERT_NE(dialog, nullptr);
  // The English warning takes four lines, 88 px: the dialog grows from 135
  // to 142 px and keeps the block 11 px above its foot.
  EXPECT_EQ(dialog->Bounds, Core::MakeRect(209, 181, 750, 323));
  EXPECT_EQ(dialog->ProgressBlock.Bounds, Core::MakeRect(20, 103, 521, 131));
  // 88 px of text from 10 to 98 leave 5 px before the block at 103.
  EXPECT_EQ(dialog->MessageText.Bounds, Core::MakeRect(15, 10, 526, 98));
  // The bar lies 9 px below the block's top and 9 px above its bottom: 112 - 103 and 131 - 122.
  EXPECT_EQ(dialog->ProgressBar.Bounds, Core::MakeRect(86, 112, 434, 122));
  // Value and waiting state are set by hand, as no update is running to supply them; the picture
  // then does not depend on the service's timing.
  dialog->ProgressBar.OnSetValue(40);
  dialog->ShowWaiting(true);
  Cycle();
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "update_progress"));
  popups->ClearAll(nullptr);
  Cycle();

  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    // Set while neither dialog is open, so both are laid out in this language when they are
    // created.
    EwSetLanguage(language);
    CheckingMessage* checking = Checking();
    ASSERT_NE(checking, nullptr);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(checking), std::vector<std::string>{});
    popups->ClearAll(nullptr);
    Cycle();
    UpdatingDialog* updating = Updating();
    ASSERT_NE(updating, nullptr);
    // Brings up the progress part too, so that its texts are measured along with the warning.
    updating->ShowWaiting(true);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(updating), std::vector<std::string>{});
    popups->ClearAll(nullptr);
    Cycle();
  }
}

}  // namespace
}  // namespace UpdateTests

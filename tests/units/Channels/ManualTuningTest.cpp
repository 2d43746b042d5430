// Manual tuning: the physical-channel selector with its wrap-around and
// number entry, the search with its new and total channel counts, and the
// small tuner choice.
#include "platform/xpm_audio.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_sources.h"
#include "tests/units/Channels/channels_fixture.h"

namespace ChannelsTest {

class TunerChoice : public XObject {
  EW_CLASS()
 public:
  TunerChoice(XObject* link, XHandle argument) : XObject(link, argument) {}
  // Counts instead of setting a flag, so a choice signalled twice would show.
  void Selected(XObject*) { ++count; }
  int count = 0;
};

}  // namespace ChannelsTest

// Stands at global scope and names the class with its namespace, which is why the namespace is
// closed before it and opened again after it.
EW_DEFINE_CLASS(ChannelsTest::TunerChoice, XObject)

namespace ChannelsTest {
namespace {

using Channels::ManualTuningDialog;
using Channels::TunerSelectDialog;

class ManualTuningTest : public ChannelsFixture {
 protected:
  ManualTuningDialog* Manual() { return Shown<ManualTuningDialog>(WinIDs::WIN_ID_ManualTuningDialog); }
  // The list's rows as "number name", new ones marked with a star.
  static std::vector<std::string> Rows(ManualTuningDialog* dialog) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < dialog->List.ItemNum; ++i) {
      auto* row = Ew::Cast<ListForm::ManualChannelItem>(dialog->List.GetCtrlAt(i));
      // The cast gives null for a control of another class. Such a row is left out, so the result
      // can be shorter than ItemNum.
      if (!row) continue;
      rows.push_back(A(row->Text) + " " + A(row->ChName) + (row->IsNew ? "*" : ""));
    }
    return rows;
  }
  void Type(std::initializer_list<uint16_t> keys) {
    // Press sends the key down and up and runs a GUI cycle, so each digit is handled before the
    // next one arrives.
    for (uint16_t key : keys) Press(key);
  }
};

TEST_F(ManualTuningTest, OpensOnThePhysicalChannelTunedWithItsChannels) {
  ManualTuningDialog* dialog = Open<ManualTuningDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Caption), "Manual Tuning");
  EXPECT_EQ(dialog->Selector.ChNum, 36) << "2-1 is on physical channel 36";
  EXPECT_EQ(dialog->Selector.Min, 2);
  EXPECT_EQ(dialog->Selector.Max, 69);
  EXPECT_EQ(dialog->PhysicalChannel, 36);
  // The total counts more than the two rows listed for channel 36: it is 14 here and becomes 16
  // once a search has stored two more. The label has two spaces before the number.
  EXPECT_EQ(A(dialog->CountText.String), "0 New Channels - Total  14");
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"2-1 WCBS-HD", "2-2 StartTV"}));
  EXPECT_EQ(dialog->Focus.get(), &dialog->Selector);
}

TEST_F(ManualTuningTest, LeftAndRightStepRoundTheEnds) {
  ManualTuningDialog* dialog = Open<ManualTuningDialog>();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    int32_t from;
    uint16_t key;
    int32_t to;
  };
  // The first two cases go round the ends, 69 to 2 and 2 to 69. The plain step has to come last:
  // it leaves the selector on 28, whose channels the row check after the loop expects.
  for (const Case& c : {Case{69, Core::Right, 2}, Case{2, Core::Left, 69}, Case{27, Core::Right, 28}}) {
    SCOPED_TRACE(c.from);
    dialog->Selector.OnSetChNum(c.from);
    EXPECT_EQ(Press(c.key), &dialog->Selector);
    EXPECT_EQ(dialog->Selector.ChNum, c.to);
    EXPECT_EQ(A(dialog->Selector.Text), std::to_string(c.to));
    EXPECT_EQ(dialog->PhysicalChannel, c.to) << "the list follows";
  }
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"4-1 WNBC-HD", "4-2 COZI"})) << "the hidden service is left out";
}

TEST_F(ManualTuningTest, DigitsEnterANumberThatIsTakenOnlyInRange) {
  ManualTuningDialog* dialog = Open<ManualTuningDialog>();
  ASSERT_NE(dialog, nullptr);
  Type({Core::Key3});
  EXPECT_TRUE(dialog->Selector.IsChannelEdit);
  EXPECT_TRUE(dialog->Selector.NumberInput.Visible);
  // Had this key stepped the selector or closed the entry, the 1 typed next would not complete 31.
  EXPECT_EQ(Press(Core::Right), &dialog->Selector) << "swallowed while the entry is open";
  Type({Core::Key1, Core::Ok});
  EXPECT_FALSE(dialog->Selector.IsChannelEdit);
  EXPECT_EQ(dialog->Selector.ChNum, 31);
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"13-1 WNET-HD", "13-2 KIDS", "13-3 WORLD"}));

  struct Case {
    const char* name;
    std::initializer_list<uint16_t> keys;
  };
  // Each entry has to leave 31 in place: 80 is above the maximum of 69, 1 is below the minimum of
  // 2, 31 is no change, and 27 would be taken if Return did not drop it.
  const Case dropped[] = {{"above the range", {Core::Key8, Core::Key0, Core::Ok}},
                          {"below the range", {Core::Key1, Core::Ok}},
                          {"the same number", {Core::Key3, Core::Key1, Core::Ok}},
                          {"cancelled", {Core::Key2, Core::Key7, Core::Return}}};
  for (const Case& c : dropped) {
    SCOPED_TRACE(c.name);
    Type(c.keys);
    EXPECT_FALSE(dialog->Selector.IsChannelEdit);
    EXPECT_EQ(dialog->Selector.ChNum, 31);
    // Return ends the number entry only; the dialog itself stays open.
    EXPECT_NE(Manual(), nullptr);
  }
}

TEST_F(ManualTuningTest, ASearchListsWhatItFoundAndCountsTheNewChannels) {
  ManualTuningDialog* dialog = Open<ManualTuningDialog>();
  ASSERT_NE(dialog, nullptr);
  Type({Core::Key2, Core::Key7, Core::Ok});
  ASSERT_EQ(dialog->Selector.ChNum, 27);
  EXPECT_TRUE(Rows(dialog).empty()) << "nothing stored on 27 yet";
  // Drops the calls made while opening and typing, so that the search's own call is the only one
  // compared. Its first argument is the physical channel, 27.
  XPMSIM_ClearCalls();
  Press(Core::Ok);
  // While the search runs the waiting text takes the place of the count; the results swap them
  // back.
  EXPECT_TRUE(dialog->WaitingText.Visible);
  EXPECT_FALSE(dialog->CountText.Visible);
  EXPECT_EQ(Calls("XPM_StartChannelDiscovery"), std::vector<std::string>{"XPM_StartChannelDiscovery(27, 1, 1, 1, 0, 1)"});
  Deliver(1000);
  EXPECT_FALSE(dialog->WaitingText.Visible);
  // The 14 channels stored before and the 2 found make 16. The second search finds the same two,
  // so its new count is 0, the total stays at 16 and the stars go.
  EXPECT_EQ(A(dialog->CountText.String), "2 New Channels - Total  16");
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"9-1 WWOR-HD*", "9-2 Buzzr*"}));

  // Again: the same channels, none of them new, each listed once.
  Press(Core::Ok);
  Deliver(1000);
  EXPECT_EQ(A(dialog->CountText.String), "0 New Channels - Total  16");
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"9-1 WWOR-HD", "9-2 Buzzr"}));

  // A new number puts the count back.
  Press(Core::Right);
  EXPECT_EQ(A(dialog->CountText.String), "0 New Channels - Total  16");
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"4-1 WNBC-HD", "4-2 COZI"}));
}

TEST_F(ManualTuningTest, ASearchThatCannotStartSaysSo) {
  ManualTuningDialog* dialog = Open<ManualTuningDialog>();
  ASSERT_NE(dialog, nullptr);
  // Armed before Ok, so that the start itself fails. The message then appears in the count's
  // label, and the waiting text must not stay up for results that will not come.
  XPMSIM_FailCall("XPM_StartChannelDiscovery", 4);
  Press(Core::Ok);
  EXPECT_FALSE(dialog->WaitingText.Visible);
  EXPECT_TRUE(dialog->CountText.Visible);
  EXPECT_EQ(A(dialog->CountText.String), "The search could not start.");
}

TEST_F(ManualTuningTest, AResultUnmutesTheSound) {
  ManualTuningDialog* dialog = Open<ManualTuningDialog>();
  ASSERT_NE(dialog, nullptr);
  device->OnSetMute(1);
  // Makes sure the sound is muted first; otherwise the 0 checked at the end would prove nothing.
  ASSERT_EQ(device->OnGetMute(), 1);
  Press(Core::Ok);
  Deliver(1000);
  EXPECT_EQ(device->OnGetMute(), 0);
}

TEST_F(ManualTuningTest, HelpFollowsTheNumberEntry) {
  Open<ManualTuningDialog>();
  auto* bar = Shown<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->HelpButtonMask, 0x40006);
  EXPECT_EQ(A(bar->HelpStringList), "Input,Edit,Back");
  Press(Core::Key5);
  // The first digit opens the number entry, which changes the mask and the middle text from Edit
  // to Enter. Return ends the entry, not the dialog, so the first mask comes back.
  EXPECT_EQ(bar->HelpButtonMask, 0x40202);
  EXPECT_EQ(A(bar->HelpStringList), "Input,Enter,Back");
  Press(Core::Return);
  EXPECT_EQ(bar->HelpButtonMask, 0x40006);
}

TEST_F(ManualTuningTest, ExitClosesEveryPopUp) {
  ASSERT_NE(Open<ManualTuningDialog>(), nullptr);
  Press(Core::Exit);
  EXPECT_EQ(Manual(), nullptr);
}

TEST_F(ManualTuningTest, TheTunerChoiceStartsOnTheTunerShownAndTellsTheGuide) {
  auto* choice = Ew::New<TunerChoice>();
  // A plain C++ pointer does not keep an object from being reclaimed, and Open and Press run GUI
  // cycles. The lock holds it until the matching unlock at the end.
  EwLockObject(choice);
  int second = -1;
  ASSERT_EQ(0, XPM_GetSourceID(1, &second));
  // Set before the dialog opens, because the button focused at the start follows the source of the
  // main window.
  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), second));
  auto* dialog = Open<TunerSelectDialog>();
  ASSERT_NE(dialog, nullptr);
  // Read after it has closed.
  EwLockObject(dialog);
  EXPECT_EQ(dialog->Layer, 256);
  EXPECT_EQ(dialog->Focus.get(), &dialog->Tuner2Button);
  Press(Core::Down);
  EXPECT_EQ(dialog->Focus.get(), &dialog->Tuner1Button) << "round the last button";
  Press(Core::Up);
  EXPECT_EQ(dialog->Focus.get(), &dialog->Tuner2Button) << "round the first button";
  dialog->Guide = choice;
  // Connected before Ok is pressed, since the choice is signalled by that key and the dialog then
  // closes.
  dialog->OnTunerSelected = Ew::MakeSlot<&TunerChoice::Selected>(choice);
  Press(Core::Ok);
  EXPECT_EQ(choice->count, 1);
  EXPECT_EQ(dialog->SelectedSource, second);
  EXPECT_EQ(dialog->ParentGroup.get(), nullptr) << "closed";
  EwUnlockObject(dialog);

  ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), 0));
  dialog = Open<TunerSelectDialog>();
  ASSERT_NE(dialog, nullptr);
  EwLockObject(dialog);
  EXPECT_EQ(dialog->Focus.get(), &dialog->Tuner1Button);
  Press(Core::Return);
  EXPECT_EQ(dialog->ParentGroup.get(), nullptr);
  EwUnlockObject(dialog);
  EwUnlockObject(choice);
}

}  // namespace
}  // namespace ChannelsTest

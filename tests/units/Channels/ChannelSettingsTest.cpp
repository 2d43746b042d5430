// Channel options, channel locks and channel logos: the rows against the
// middleware's channel map and rings, the calls each action makes, the
// keyboard's label coming back to its list only, and the logo grid's choice
// stored for the focused channel.
#include <fstream>
#include <sstream>

#include "platform/control.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_product.h"
#include "platform/xpm_rating.h"
#include "tests/units/Channels/channels_fixture.h"
#include "units/Channels/ChannelSettings.h"
#include "units/ListForm/GuideLists.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/KeyPad.h"

namespace ChannelsTest {
namespace {

using Channels::ChannelLockDialog;
using Channels::ChannelLogoPanel;
using Channels::ChannelLogoSettingDialog;
using Channels::ChannelOptionDialog;
using ListForm::ChannelLockItem;
using ListForm::ChannelLogoItem;
using ListForm::ChannelLogoSettingItem;
using ListForm::ChannelOptionItem;

// The out value starts at -1, so a call that writes nothing reads as "not in the ring" and not as
// membership. Ring 0 is the one the option rows tick and clear.
bool InMasterRing(int major, int minor) {
  int in = -1;
  XPM_IsChannelInRing(0, major, minor, &in);
  return in == 1;
}

int RingSize() {
  // Starts at -1, which cannot be mistaken for the 0 of an emptied ring. StoredLogo() does the
  // same, where 0 means that the channel has no logo.
  int count = -1;
  XPM_GetNumChannelsInRing(0, &count);
  return count;
}

int StoredLogo(int major, int minor) {
  int index = -1;
  XPM_GetChannelLogoIndex(major, minor, &index);
  return index;
}

std::string ChannelName(int major, int minor) {
  XPM_ChannelInfo info{};
  // A channel that the map does not know gives "?", so a comparison with the expected name fails
  // visibly.
  if (XPM_GetChannelInfo(major, minor, &info) != 0) return "?";
  return info.name;
}

class ChannelSettingsTest : public ChannelsFixture {
 protected:
  // The position counts the rows the list has built, below ItemNum, not the channels in its data
  // source. The callers check for null, since the row may be missing or of another class.
  template <class Item, class List>
  static Item* Row(List& list, int32_t position) {
    return Ew::Cast<Item>(list.GetCtrlAt(position));
  }
  // Asks the list anew for its focus. After a move the earlier pointer still names the row that
  // was left, so the tests fetch it again.
  template <class Item, class List>
  static Item* Focused(List& list) {
    return Ew::Cast<Item>(list.Focus.get());
  }
  NonMenuSystem::KeyPad* Keyboard() { return Shown<NonMenuSystem::KeyPad>(WinIDs::WIN_ID_KeyPad); }
  // Types into the open keyboard and confirms (Blue) or leaves it (Back).
  void Type(const char* text, bool confirm = true) {
    NonMenuSystem::KeyPad* keyboard = Keyboard();
    ASSERT_NE(keyboard, nullptr);
    // Sets the whole text at once instead of pressing letter keys, so any character can be
    // entered, even ones without a key. Only the closing key goes through the normal key handling.
    keyboard->OnSetLabelString(S(text));
    Press(confirm ? Core::Blue : Core::Return);
  }
};

TEST_F(ChannelSettingsTest, OptionRowsShowTheMapAndOpenOnTheChannelWatched) {
  // Both steps come before opening: 4-2 has to be out of the ring when the rows are built, and 4-1
  // has to be the channel on for the list to open there. The skipped channel is then one step
  // below the focus.
  ASSERT_EQ(0, XPM_RemoveChannelFromRing(0, 4, 2));
  ASSERT_EQ(0, XPM_SetChannel(0, 4, 1));
  ChannelOptionDialog* dialog = Open<ChannelOptionDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Caption), "Channel Options");
  EXPECT_EQ(dialog->WinID, WinIDs::WIN_ID_ChannelOptionDialog);
  auto* row = Focused<ChannelOptionItem>(dialog->OptionList);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(A(row->Text), "4-1");
  EXPECT_EQ(A(row->ChannelLabel), "WNBC-HD");
  EXPECT_TRUE(row->IsEnabled);
  EXPECT_TRUE(row->IsDigital);
  Press(Core::Down);
  row = Focused<ChannelOptionItem>(dialog->OptionList);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(A(row->Text), "4-2") << "a skipped channel is still listed";
  EXPECT_FALSE(row->IsEnabled) << "with an empty box";
}

TEST_F(ChannelSettingsTest, RedTakesAChannelOutOfTheRingAndPutsItBack) {
  ChannelOptionDialog* dialog = Open<ChannelOptionDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* row = Focused<ChannelOptionItem>(dialog->OptionList);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(A(row->Text), "2-1");
  // Clears the calls that opening made, so the lists below hold just what the two key presses did:
  // one removal, then one addition, both for 2-1.
  XPMSIM_ClearCalls();
  Press(Core::Red);
  EXPECT_FALSE(row->IsEnabled);
  EXPECT_FALSE(InMasterRing(2, 1));
  Press(Core::Red);
  EXPECT_TRUE(row->IsEnabled);
  EXPECT_TRUE(InMasterRing(2, 1));
  EXPECT_EQ(Calls("XPM_AddChannelToRing"), std::vector<std::string>{"XPM_AddChannelToRing(0, 2, 1)"});
  EXPECT_EQ(Calls("XPM_RemoveChannelFromRing"), std::vector<std::string>{"XPM_RemoveChannelFromRing(0, 2, 1)"});
}

TEST_F(ChannelSettingsTest, WithoutAChannelTableRedChangesNothing) {
  ChannelOptionDialog* dialog = Open<ChannelOptionDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* row = Focused<ChannelOptionItem>(dialog->OptionList);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->IsEnabled);
  // The table is taken away after the rows were built. The focused row therefore still shows its
  // tick, but there is no entry left to change.
  device->ChannelList = nullptr;
  XPMSIM_ClearCalls();
  // The key is consumed even though nothing can be done, so it does not reach another object with
  // a meaning of its own.
  EXPECT_EQ(Press(Core::Red), row) << "the key is still the row's";
  EXPECT_TRUE(row->IsEnabled) << "no tick that could not be kept";
  EXPECT_TRUE(Calls("XPM_AddChannelToRing").empty());
  EXPECT_TRUE(Calls("XPM_RemoveChannelFromRing").empty());
  EXPECT_TRUE(InMasterRing(2, 1));
}

TEST_F(ChannelSettingsTest, ClearEmptiesTheRingAndAllRestoresItInOneCallEach) {
  ChannelOptionDialog* dialog = Open<ChannelOptionDialog>();
  ASSERT_NE(dialog, nullptr);
  int32_t channels = dialog->OptionList.DataSource->Num;
  // A page has eight rows. With more channels than that, the ring counts below also prove the
  // change for channels that no row shows.
  ASSERT_GT(channels, 8);
  ASSERT_EQ(RingSize(), channels);
  // To "All" (the button left of the list), then down to "Clear".
  Press(Core::Left);
  ASSERT_EQ(dialog->Focus.get(), &dialog->AllButton);
  Press(Core::Down);
  ASSERT_EQ(dialog->Focus.get(), &dialog->ClearButton);
  XPMSIM_ClearCalls();
  Press(Core::Ok);
  // The pair -1, -1 stands for every channel, so the ring is emptied by one call and not by one
  // for each channel.
  EXPECT_EQ(Calls("XPM_RemoveChannelFromRing"), std::vector<std::string>{"XPM_RemoveChannelFromRing(0, -1, -1)"});
  EXPECT_EQ(RingSize(), 0);
  // Goes through the rows on the screen; the ring size above covers the channels outside them.
  for (int32_t i = 0; i < dialog->OptionList.ItemNum; ++i) {
    SCOPED_TRACE(i);
    auto* row = Row<ChannelOptionItem>(dialog->OptionList, i);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->IsEnabled) << "the rows were reloaded";
  }
  // From "Clear" back to "All"; Ok there adds every channel again with the same -1, -1.
  Press(Core::Up);
  XPMSIM_ClearCalls();
  Press(Core::Ok);
  EXPECT_EQ(Calls("XPM_AddChannelToRing"), std::vector<std::string>{"XPM_AddChannelToRing(0, -1, -1)"});
  EXPECT_EQ(RingSize(), channels);
  EXPECT_TRUE(Row<ChannelOptionItem>(dialog->OptionList, 0)->IsEnabled);
}

TEST_F(ChannelSettingsTest, ArrowsMoveBetweenTheListAndTheButtons) {
  ChannelOptionDialog* dialog = Open<ChannelOptionDialog>();
  ASSERT_NE(dialog, nullptr);
  // One key and the view that must hold the focus after it. The steps build on each other: the
  // last Left reaches "Clear" and not "All" only because "Clear" was the button used before Right
  // went to the list.
  struct Step {
    uint16_t key;
    Core::View* focus;
  };
  // Left from the list goes to the button used last; Up on "All", Down on
  // "Clear" and Left on a button stay.
  for (const Step& step : {Step{Core::Left, &dialog->AllButton}, Step{Core::Up, &dialog->AllButton},
                           Step{Core::Down, &dialog->ClearButton}, Step{Core::Down, &dialog->ClearButton},
                           Step{Core::Left, &dialog->ClearButton}, Step{Core::Right, &dialog->OptionList},
                           Step{Core::Left, &dialog->ClearButton}}) {
    SCOPED_TRACE(step.key);
    // Ten seconds pass before each of the seven keys, 70 in all, while the dialog closes after 15
    // without a key. It survives only if each key restarts the time, even one that leaves the
    // focus where it is.
    Run(10000);
    EXPECT_EQ(Press(step.key), dialog) << "the dialog consumes the key";
    EXPECT_EQ(dialog->Focus.get(), step.focus);
  }
  EXPECT_NE(Shown<ChannelOptionDialog>(WinIDs::WIN_ID_ChannelOptionDialog), nullptr)
      << "each key restarted the 15-second time-out";
  // One second past the time-out with no key pressed, so now the dialog has to close by itself.
  Run(16000);
  EXPECT_EQ(Shown<ChannelOptionDialog>(WinIDs::WIN_ID_ChannelOptionDialog), nullptr);
}

TEST_F(ChannelSettingsTest, TheKeyboardRenamesTheFocusedChannelOnce) {
  ChannelOptionDialog* dialog = Open<ChannelOptionDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  auto* row = Focused<ChannelOptionItem>(dialog->OptionList);
  ASSERT_NE(row, nullptr);
  Press(Core::Ok);
  NonMenuSystem::KeyPad* keyboard = Keyboard();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(A(keyboard->OnGetLabelString()), "WCBS-HD") << "it starts with the label";
  // The keyboard takes its limit from the list, so a label cannot be typed longer than the list
  // accepts.
  EXPECT_EQ(keyboard->MaxLabelLength, ListForm::ChannelLabelLength);
  XPMSIM_ClearCalls();
  Type("NEWS 2");
  EXPECT_EQ(Keyboard(), nullptr);
  EXPECT_EQ(popups->Focus.get(), dialog) << "the dialog has the focus back";
  EXPECT_EQ(A(row->ChannelLabel), "NEWS 2");
  // Exactly one call: the label that comes back is stored once, under the major and minor number
  // of the focused row.
  EXPECT_EQ(Calls("XPM_SetChannelName"), std::vector<std::string>{"XPM_SetChannelName(2, 1, \"NEWS 2\")"});
  EXPECT_EQ(ChannelName(2, 1), "NEWS 2");

  // Two ways to end with nothing to store: confirming the label unchanged, and typing another text
  // but leaving with Back. Neither may call the middleware or touch the row.
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "the same text" : "the keyboard left with Back");
    Press(Core::Ok);
    XPMSIM_ClearCalls();
    Type(confirm ? "NEWS 2" : "OTHER", confirm);
    EXPECT_TRUE(Calls("XPM_SetChannelName").empty());
    EXPECT_EQ(A(row->ChannelLabel), "NEWS 2");
    EXPECT_EQ(popups->Focus.get(), dialog);
  }
}

TEST_F(ChannelSettingsTest, ATypedLabelReachesOnlyTheListThatAskedForIt) {
  ChannelOptionDialog* dialog = Open<ChannelOptionDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* row = Focused<ChannelOptionItem>(dialog->OptionList);
  ASSERT_NE(row, nullptr);
  // Another form that listens to every message.
  auto* other = Ew::New<ListForm::ChannelLogoSettingList>();
  // The second list is added and initialised by hand, as no dialog owns it, so that it is alive
  // when the keyboard sends its label.
  root->Add(other, 0);
  other->Initialize(nullptr);
  Press(Core::Ok);
  XPMSIM_ClearCalls();
  Type("MINE");
  EXPECT_EQ(A(row->ChannelLabel), "MINE");
  // The logo list also waits for a choice to come back by message. If it took the label for its
  // own, it would store a logo for its focused channel.
  EXPECT_TRUE(Calls("XPM_SetChannelLogoIndex").empty());
  // Closed before it is removed, so the extra list is gone when the test ends.
  other->Close();
  root->Remove(other);
}

TEST_F(ChannelSettingsTest, ANameWithTheStateFileDelimitersStaysOneName) {
  // The call gives 1 when there is no state file and 0 when one was read back, as the second use
  // below shows.
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "no state file yet";
  ChannelOptionDialog* dialog = Open<ChannelOptionDialog>();
  ASSERT_NE(dialog, nullptr);
  // Saved once before the rename, so the number of lines can be compared with a file that differs
  // only by the new name.
  ASSERT_EQ(0, XPMSIM_SaveState());
  auto lines = [] {
    std::ifstream file(XPMSIM_StateFile());
    std::string line;
    std::vector<std::string> all;
    while (std::getline(file, line)) all.push_back(line);
    return all;
  };
  size_t before = lines().size();
  // The name holds what could break a file of "key = value" lines: the separator, a line break, a
  // percent sign and a carriage return. Written as it is, it would split in two and the second
  // half would read as a volume setting.
  const std::string name = "A = B\nvolume = 99%\r";
  Press(Core::Ok);
  Type(name.c_str());
  EXPECT_EQ(ChannelName(2, 1), name);
  ASSERT_EQ(0, XPMSIM_SaveState());
  std::vector<std::string> after = lines();
  EXPECT_EQ(after.size(), before) << "no line added";
  // The line count alone could hide a lost line replaced by a false one, so each line is also
  // checked for the start that the second half of the name would give.
  for (const std::string& line : after) EXPECT_NE(line.rfind("volume = 99", 0), 0u) << line;
  // Resets the platform in memory, so the name found afterwards can only have come from the file.
  TVCTL_ResetPlatform();
  ASSERT_EQ(XPMSIM_KeepState(1), 0) << "the file is read back whole";
  EXPECT_EQ(ChannelName(2, 1), name);
  // Turns the state file off again, so it does not reach into the tests that follow.
  XPMSIM_KeepState(0);
}

TEST_F(ChannelSettingsTest, OkLocksOneChannelAndAllLocksEveryChannel) {
  ChannelLockDialog* dialog = Open<ChannelLockDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Caption), "Channel Locks");
  auto* row = Focused<ChannelLockItem>(dialog->LockList);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(A(row->Text), "2-1");
  EXPECT_FALSE(row->LockImage.Visible);
  XPMSIM_ClearCalls();
  Press(Core::Ok);
  EXPECT_TRUE(row->IsLocked);
  EXPECT_TRUE(row->LockImage.Visible);
  EXPECT_EQ(Calls("XPM_SetChannelLock"), std::vector<std::string>{"XPM_SetChannelLock(2, 1, 1)"});

  Press(Core::Left);
  ASSERT_EQ(dialog->Focus.get(), &dialog->AllButton);
  XPMSIM_ClearCalls();
  Press(Core::Ok);
  // As with the ring, -1, -1 addresses every channel in one call; the last argument is 1 to lock
  // and 0 to unlock.
  EXPECT_EQ(Calls("XPM_SetChannelLock"), std::vector<std::string>{"XPM_SetChannelLock(-1, -1, 1)"});
  for (int32_t i = 0; i < dialog->LockList.ItemNum; ++i) {
    SCOPED_TRACE(i);
    auto* locked = Row<ChannelLockItem>(dialog->LockList, i);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->LockImage.Visible);
    int value = 0;
    // The picture on the row could be right by itself, so the middleware is asked as well, with
    // the row's own numbers.
    ASSERT_EQ(0, XPM_GetChannelLock(locked->Major, locked->Minor, &value));
    EXPECT_EQ(value, 1);
  }
  Press(Core::Down);
  XPMSIM_ClearCalls();
  Press(Core::Ok);
  EXPECT_EQ(Calls("XPM_SetChannelLock"), std::vector<std::string>{"XPM_SetChannelLock(-1, -1, 0)"});
  EXPECT_FALSE(Row<ChannelLockItem>(dialog->LockList, 0)->IsLocked);
}

TEST_F(ChannelSettingsTest, WithoutAChannelTableOkOnALockRowChangesNothing) {
  ChannelLockDialog* dialog = Open<ChannelLockDialog>();
  ASSERT_NE(dialog, nullptr);
  auto* row = Focused<ChannelLockItem>(dialog->LockList);
  ASSERT_NE(row, nullptr);
  device->ChannelList = nullptr;
  XPMSIM_ClearCalls();
  // Ten seconds before the key and ten after it make 20, more than the 15 of the time-out. The
  // dialog is still there only if Ok restarted the time, although it locked nothing.
  Run(10000);
  Press(Core::Ok);
  EXPECT_FALSE(row->IsLocked);
  EXPECT_TRUE(Calls("XPM_SetChannelLock").empty());
  Run(10000);
  // The lock dialog is looked up under WIN_ID_ChannelOptionDialog, the same id the option dialog
  // carries.
  EXPECT_NE(Shown<ChannelLockDialog>(WinIDs::WIN_ID_ChannelOptionDialog), nullptr) << "the time-out restarted all the same";
  // Calls the list directly, past the buttons, to show that locking all channels needs a table
  // too.
  dialog->LockList.LockAllChannels(true);
  EXPECT_TRUE(Calls("XPM_SetChannelLock").empty()) << "nothing to lock all of";
}

TEST_F(ChannelSettingsTest, TheLogoGridStoresTheChosenLogoForTheFocusedChannel) {
  ChannelLogoSettingDialog* dialog = Open<ChannelLogoSettingDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Caption), "Channel Logo Setting");
  auto* row = Focused<ChannelLogoSettingItem>(dialog->LogoList);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->LogoIndex, 0);
  EXPECT_EQ(row->LogoImage.Bitmap.get(), nullptr) << "no logo shows no image";
  Press(Core::Down);
  row = Focused<ChannelLogoSettingItem>(dialog->LogoList);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(A(row->NumberText.String), "2-2");

  struct Case {
    const char* name;
    // The keys are pressed in the open grid before Ok. The stored number counts from 1, while the
    // cells count from 0: no key means cell 0, stored as 1, and one Down means cell 8, stored as
    // 9.
    std::vector<uint16_t> keys;
    int32_t stored;
  };
  // 58 logos, 40 a page of 5 rows of 8: past the fifth row lies the second
  // page, whose third row ends with the last logo.
  std::vector<uint16_t> toLast(7, Core::Down);
  // Seven Downs of 8 cells each lead from cell 0 to cell 56, and Right to cell 57, the last one,
  // which is stored as 58.
  toLast.push_back(Core::Right);
  for (const Case& c : {Case{"the first logo", {}, 1}, Case{"the ninth", {Core::Down}, 9},
                        Case{"the last, on the second page", toLast, 58}}) {
    SCOPED_TRACE(c.name);
    Press(Core::Ok);
    auto* panel = Shown<ChannelLogoPanel>(WinIDs::WIN_ID_ChannelLogoPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Grid.PageCount, 2);
    EXPECT_EQ(panel->Grid.ItemNum, 40);
    ASSERT_NE(Focused<ChannelLogoItem>(panel->Grid), nullptr);
    // Holds in the later rounds too, when the channel already has a logo: the grid does not open
    // on the stored one. The key sequences rely on this.
    EXPECT_EQ(Focused<ChannelLogoItem>(panel->Grid)->ItemIndex, 0) << "the grid opens on its first cell";
    EXPECT_FALSE(dialog->Visible) << "the setting dialog's texts would show through the panel's frame";
    for (uint16_t key : c.keys) Press(key);
    XPMSIM_ClearCalls();
    Press(Core::Ok);
    EXPECT_EQ(Shown<ChannelLogoPanel>(WinIDs::WIN_ID_ChannelLogoPanel), nullptr);
    EXPECT_EQ(popups->Focus.get(), dialog);
    EXPECT_TRUE(dialog->Visible);
    EXPECT_EQ(row->LogoIndex, c.stored);
    // The stored number counts from 1 because 0 means no logo, and the device's images count from
    // 0, so logo 58 is image 57.
    EXPECT_EQ(row->LogoImage.Bitmap.get(), device->GetBigChannelLogo(c.stored - 1));
    EXPECT_EQ(Calls("XPM_SetChannelLogoIndex"),
              std::vector<std::string>{"XPM_SetChannelLogoIndex(2, 2, " + std::to_string(c.stored) + ")"});
    EXPECT_EQ(StoredLogo(2, 2), c.stored);
  }
}

TEST_F(ChannelSettingsTest, AChoiceWithoutAFocusedLogoStoresNothing) {
  ChannelLogoSettingDialog* dialog = Open<ChannelLogoSettingDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(0, XPM_SetChannelLogoIndex(2, 1, 7));
  // The logo was stored behind the list's back; the reload makes the row show 7, so a row wrongly
  // cleared later would be noticed.
  dialog->LogoList.Reload();
  Press(Core::Ok);
  auto* panel = Shown<ChannelLogoPanel>(WinIDs::WIN_ID_ChannelLogoPanel);
  ASSERT_NE(panel, nullptr);
  panel->Grid.OnSetFocus(nullptr);
  XPMSIM_ClearCalls();
  // With no focused cell there is none to take the Ok key, so the grid's activation is called
  // directly.
  panel->Grid.DoActivate(&panel->Grid);
  Cycle();
  EXPECT_TRUE(Calls("XPM_SetChannelLogoIndex").empty());
  EXPECT_EQ(StoredLogo(2, 1), 7) << "the channel keeps its logo";
  EXPECT_EQ(Focused<ChannelLogoSettingItem>(dialog->LogoList)->LogoIndex, 7);
}

TEST_F(ChannelSettingsTest, RedDeletesALogoOnlyAfterTheConfirmation) {
  ASSERT_EQ(0, XPM_SetChannelLogoIndex(2, 1, 12));
  ChannelLogoSettingDialog* dialog = Open<ChannelLogoSettingDialog>();
  ASSERT_NE(dialog, nullptr);
  auto confirmation = [this] {
    return Shown<NonMenuSystem::ConfirmMultiOptionDialog>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
  };
  Press(Core::Down);
  Press(Core::Red);
  EXPECT_EQ(confirmation(), nullptr) << "2-2 has no logo to delete";
  Press(Core::Up);
  Press(Core::Red);
  NonMenuSystem::ConfirmMultiOptionDialog* ask = confirmation();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->ConfirmType, NonMenuSystem::ConfirmTypeDeleteChannelLogo);
  // The focus is set by hand, so the test does not depend on which button the confirmation opens
  // with.
  ask->OnSetFocus(&ask->NoButton);
  Press(Core::Ok);
  EXPECT_EQ(StoredLogo(2, 1), 12) << "cancelled";
  EXPECT_EQ(popups->Focus.get(), dialog) << "the dialog has the focus back";
  Press(Core::Red);
  ask = confirmation();
  ASSERT_NE(ask, nullptr);
  ask->OnSetFocus(&ask->YesButton);
  Press(Core::Ok);
  // Deleting stores 0, the value for a channel without a logo, and the row follows.
  EXPECT_EQ(StoredLogo(2, 1), 0);
  EXPECT_EQ(Focused<ChannelLogoSettingItem>(dialog->LogoList)->LogoIndex, 0);

  // A delete request of another kind is not the list's.
  ASSERT_EQ(0, XPM_SetChannelLogoIndex(2, 1, 3));
  auto* other = Ew::New<Structures::Message>();
  // The message has the same id that a confirmed logo deletion uses; only its parameter names
  // another kind of item. The list has to look at both, or deleting a recorded show would also
  // delete the focused channel's logo.
  other->Id = Constants::MSG_DELETE_ITEM;
  other->Parameter = NonMenuSystem::DeleteItemRecordedShow;
  agent->Dispatch(other, nullptr);
  // Gives a late delivery its chance before the logo is checked.
  Cycle();
  EXPECT_EQ(StoredLogo(2, 1), 3);
}

TEST_F(ChannelSettingsTest, ALogoIsKeptForAChannelShownWithAnotherMinorNumber) {
  ChannelLogoSettingDialog* dialog = Open<ChannelLogoSettingDialog>();
  ASSERT_NE(dialog, nullptr);
  // The entry of 2-2 shown as 2-5: the middleware still knows it as 2-2.
  SkinBin::ChannelData* entry = device->ChannelList->ChannelArray[1];
  ASSERT_EQ(entry->Minor, 2);
  entry->DisplayMinor = 5;
  dialog->LogoList.Reload();
  Press(Core::Down);
  auto* row = Focused<ChannelLogoSettingItem>(dialog->LogoList);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(A(row->NumberText.String), "2-5");
  Press(Core::Ok);
  // Moves to the second cell, whose logo is stored as 2.
  Press(Core::Right);
  Press(Core::Ok);
  // The logo is stored under the real minor number 2, although the row reads "2-5". Stored under
  // 5, it would belong to a channel the middleware does not know.
  EXPECT_EQ(StoredLogo(2, 2), 2);
  EXPECT_EQ(row->LogoIndex, 2);
  // The guide's channel column shows the same logo beside the shown number.
  auto* guideRow = Ew::Cast<ListForm::EPGChannelCourier>(ListForm::ListDataSource::GetEPGChannelItemData(nullptr, 1));
  ASSERT_NE(guideRow, nullptr);
  // The guide's row carries the shown number, 5, but has to look the logo up by the real one, 2;
  // with the shown number it would not find the logo.
  EXPECT_EQ(guideRow->Minor, 5);
  EXPECT_EQ(guideRow->LogoIndex, 2);
}

}  // namespace
}  // namespace ChannelsTest

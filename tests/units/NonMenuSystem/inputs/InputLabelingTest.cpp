// The input labels dialog: label choices stepped with Left and Right and
// stored at once, the skip mark, a label typed on the keyboard, and an empty
// typed label.
#include <string>

#include "inputs_fixture.h"
#include "keypad_support.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/WinIDs/WinIDs.h"

namespace InputsTests {
namespace {

using NonMenuSystem::InputLabelingDialog;
using NonMenuSystem::KeyPad;

class InputLabelingTest : public InputsTest {
 protected:
  InputLabelingDialog* OpenLabels() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &InputLabelingDialog::EwClass;
    popups->ChangeState(state);
    Cycle();
    return Open<InputLabelingDialog>(WinIDs::WIN_ID_InputLabelingDialog);
  }
  ListForm::InputLabelingItem* Focused(InputLabelingDialog* dialog) {
    return Ew::Cast<ListForm::InputLabelingItem>(dialog->List.Focus.get());
  }
  std::string Shown(InputLabelingDialog* dialog) { return A(Focused(dialog)->Label.String); }
  // Types letters of the upper-case layout on the open keyboard.
  void TypeLetters(KeyPad* pad, const std::string& letters) {
    for (char c : letters) {
      int32_t index = c - 'A';
      pad->Keyboard.OnSetFocus(pad->Keyboard.KeyAt(index));
      Key(Core::Ok);
    }
  }
};

TEST_F(InputLabelingTest, LeftAndRightStepThroughTheLabelsAndStoreEachOne) {
  InputLabelingDialog* dialog = OpenLabels();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->List.ItemNum, 8);
  EXPECT_EQ(A(dialog->CaptionText.String), "Input Labels");
  ASSERT_NE(Focused(dialog), nullptr);
  EXPECT_EQ(Focused(dialog)->SourceId, 0);
  EXPECT_EQ(Shown(dialog), "--");
  struct Step {
    uint16_t key;
    const char* shown;
    const char* stored;
  } steps[] = {
      {Core::Left, "VCR", "VCR"},  {Core::Right, "--", ""},     {Core::Right, "Air", "Air"},
      {Core::Right, "Cable", "Cable"}, {Core::Left, "Air", "Air"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown);
    Key(step.key);
    EXPECT_EQ(Shown(dialog), step.shown);
    EXPECT_EQ(Stored("Source0Label"), step.stored);
  }
  Key(Core::Red);
  EXPECT_EQ(store->GetInteger(S("Source0Disable")), 1);
  EXPECT_TRUE(Focused(dialog)->IsSkip);
  Key(Core::Red);
  EXPECT_EQ(store->GetInteger(S("Source0Disable")), 0);

  // The labels stay: a dialog opened anew shows them.
  popups->ClearAll(nullptr);
  Cycle();
  dialog = OpenLabels();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Shown(dialog), "Air");
  Key(Core::Right);
  EXPECT_EQ(Shown(dialog), "Cable");
}

TEST_F(InputLabelingTest, ATypedLabelBecomesTheTenthChoice) {
  InputLabelingDialog* dialog = OpenLabels();
  ASSERT_NE(dialog, nullptr);
  Key(Core::Green);
  auto* pad = Open<KeyPad>(WinIDs::WIN_ID_KeyPad);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(A(pad->OnGetLabelString()), "") << "no typed label yet";
  EXPECT_EQ(pad->OnGetMaxLabelLength(), 10);
  TypeLetters(pad, "TV");
  Key(Core::Blue);
  EXPECT_EQ(Open<KeyPad>(WinIDs::WIN_ID_KeyPad), nullptr);
  EXPECT_EQ(popups->Focus.get(), dialog) << "the labels take the focus back";
  EXPECT_EQ(Shown(dialog), "TV");
  EXPECT_EQ(Stored("Source0Label"), "TV");
  EXPECT_EQ(Stored("Source0CustomLabel"), "TV");
  Key(Core::Right);
  EXPECT_EQ(Shown(dialog), "--");
  Key(Core::Left);
  EXPECT_EQ(Shown(dialog), "TV");
  Key(Core::Left);
  EXPECT_EQ(Shown(dialog), "VCR");

  // Green on a row whose choice is not the typed label starts empty; on the
  // typed label it starts with it.
  Key(Core::Green);
  pad = Open<KeyPad>(WinIDs::WIN_ID_KeyPad);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(A(pad->OnGetLabelString()), "");
  Key(Core::Return);
  EXPECT_EQ(Shown(dialog), "VCR") << "cancelled: nothing changes";
  Key(Core::Right);
  Key(Core::Green);
  pad = Open<KeyPad>(WinIDs::WIN_ID_KeyPad);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(A(pad->OnGetLabelString()), "TV");
  // The same text again changes nothing.
  Key(Core::Blue);
  EXPECT_EQ(Stored("Source0Label"), "TV");
}

// An empty typed label leaves no tenth choice: stepping left of "--" reaches
// "VCR" and no choice outside the table.
TEST_F(InputLabelingTest, AnEmptyTypedLabelLeavesOnlyThePresetChoices) {
  device->SetSourceLabel(0, S("TV"));
  device->SetSourceCustomLabel(0, S("TV"));
  InputLabelingDialog* dialog = OpenLabels();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(Shown(dialog), "TV");
  Key(Core::Green);
  auto* pad = Open<KeyPad>(WinIDs::WIN_ID_KeyPad);
  ASSERT_NE(pad, nullptr);
  Key(Core::Red);
  Key(Core::Red);
  EXPECT_EQ(A(pad->OnGetLabelString()), "");
  Key(Core::Blue);
  EXPECT_EQ(Shown(dialog), "--");
  EXPECT_EQ(Stored("Source0Label"), "");
  EXPECT_EQ(Stored("Source0CustomLabel"), "");
  Key(Core::Left);
  EXPECT_EQ(Shown(dialog), "VCR");
  Key(Core::Right);
  EXPECT_EQ(Shown(dialog), "--");
  for (int i = 0; i < 12; ++i) Key(Core::Left);
  EXPECT_EQ(Shown(dialog), "Recorder") << "twelve steps left round nine choices";

  // A stored choice count of ten without a typed label (from an older store)
  // reads nothing past the table either.
  popups->ClearAll(nullptr);
  Cycle();
  dialog = OpenLabels();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(Shown(dialog), "Recorder");
  for (int i = 0; i < 3; ++i) Key(Core::Right);
  ASSERT_EQ(Shown(dialog), "--");
  Focused(dialog)->ChoiceCount = 10;
  Key(Core::Left);
  EXPECT_EQ(Focused(dialog)->LabelOptionIndex, 8);
  EXPECT_EQ(Shown(dialog), "VCR");
}

// What the keyboard types is kept whole, ">" and letters above 255 included,
// and survives a reload; a label the store does not keep is never shown.
TEST_F(InputLabelingTest, ATypedLabelIsKeptWholeOrNotShownAtAll) {
  const std::u16string typed = u"PS4>\u011f\u0153";
  auto same = [](XString text, const std::u16string& expected) {
    return text && std::u16string(reinterpret_cast<const char16_t*>(text)) == expected;
  };
  InputLabelingDialog* dialog = OpenLabels();
  ASSERT_NE(dialog, nullptr);
  Key(Core::Green);
  auto* pad = Open<KeyPad>(WinIDs::WIN_ID_KeyPad);
  ASSERT_NE(pad, nullptr);
  pad->OnSetLabelString(EwNewString(reinterpret_cast<const XChar*>(typed.c_str())));
  Key(Core::Blue);
  EXPECT_TRUE(same(Focused(dialog)->Label.String, typed));
  store->SyncData();
  PersistentData::PersistentData::WaitForAllSaves();
  auto* again = Ew::New<PersistentData::PersistentData>();
  again->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
  EXPECT_TRUE(same(again->GetString(S("Source0Label")), typed)) << "after a reload";
  EXPECT_TRUE(same(again->GetString(S("Source0CustomLabel")), typed));

  // Without a store nothing is kept: the row keeps its label and says so.
  EwLockObject(store);
  device->PersistentData = nullptr;
  Key(Core::Green);
  pad = Open<KeyPad>(WinIDs::WIN_ID_KeyPad);
  ASSERT_NE(pad, nullptr);
  pad->OnSetLabelString(S("GAME"));
  Key(Core::Blue);
  device->PersistentData = store;
  EXPECT_TRUE(same(Focused(dialog)->Label.String, typed));
  auto* note = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->MessageType, NonMenuSystem::DirectMsgTypeNotAvailable);
  EXPECT_EQ(popups->Focus.get(), dialog) << "the labels keep the keys";
  // Nor does a preset chosen with Left or Right show.
  device->PersistentData = nullptr;
  Key(Core::Left);
  device->PersistentData = store;
  EXPECT_TRUE(same(Focused(dialog)->Label.String, typed));
  EXPECT_TRUE(same(store->GetString(S("Source0Label")), typed));
  EwUnlockObject(store);
}

TEST_F(InputLabelingTest, ASkippedInputIsDisabledInTheInputSelection) {
  InputLabelingDialog* dialog = OpenLabels();
  ASSERT_NE(dialog, nullptr);
  const int32_t row = device->GetSourceIndex(5);
  for (int32_t k = 0; k < row; ++k) Key(Core::Down);
  ASSERT_EQ(Focused(dialog)->SourceId, 5);
  Key(Core::Red);
  popups->OpenInputSelection();
  Cycle();
  auto* inputs = Open<NonMenuSystem::ExternalInputDialog>(WinIDs::WIN_ID_ExternalInputDialog);
  ASSERT_NE(inputs, nullptr);
  EXPECT_EQ(Open<InputLabelingDialog>(WinIDs::WIN_ID_InputLabelingDialog), nullptr) << "INPUT closed the rest";
  auto* input = Ew::Cast<ListForm::InputItem>(inputs->List.GetCtrlAt(row));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->SourceId, 5);
  EXPECT_TRUE(input->IsDisabled);
}

TEST_F(InputLabelingTest, ItsExitActionClosesEveryPopUp) {
  popups->ShowMessage(NonMenuSystem::DirectMsgTypePleaseWait);
  InputLabelingDialog* dialog = OpenLabels();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(widgets->Length(), 3) << "message bar, labels, help bar";
  EwSignal(dialog->List.OnExit, &dialog->List);
  Cycle();
  EXPECT_EQ(widgets->Length(), 0);
}

}  // namespace
}  // namespace InputsTests

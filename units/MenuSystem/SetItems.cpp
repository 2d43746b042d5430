/*
 * Lets three settings rows take typed digits besides arrow steps and stores the result through the
 * option database. Each row owns a hidden entry control; a digit on the row opens it through the
 * row's edit setter, which records the flag and has SwitchEditMode show the entry, move the focus
 * and swap the help. The entry answers through slots: a confirmed value closes it, is checked or
 * limited, and is put into the option record before that record is written. Losing the focus
 * closes an open entry without storing anything.
 */
#include "units/MenuSystem/SetItems.h"

#include <algorithm>

#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(MenuSystem::TimerSetItem, MenuSystem::SubMenuItemValueSelect)
EW_DEFINE_CLASS(MenuSystem::ChannelSetItem, MenuSystem::SubMenuItemValueSelect)
EW_DEFINE_CLASS(MenuSystem::VolumeSetItem, MenuSystem::AdjustItemArrowSelect)

namespace MenuSystem {

using Core::MakeRect;

namespace {

// Shared by the constructors and by SwitchEditMode on leaving, so a row returns to exactly the
// help it started with.
void ShowRestingHelp(SubMenuItem& row) {
  row.HelpMask = SetItemHelpMask;
  row.HelpString = JoinHelpTexts({&Strings::SID_INPUT, &Strings::SID_EDIT, &Strings::SID_BACK});
}

// Enters or leaves the typing mode of a set row. Rows whose entry does not
// cover the right half hide their value and arrows under it.
template <class Row>
void SwitchEditMode(Row& row, Forms::Ctrl& entry, bool on, bool hideValue, const XSlot& changed) {
  // Row is a template parameter because the value text and arrows are reached by member name, on
  // rows derived from SubMenuItemValueSelect as well as from AdjustItemArrowSelect.
  entry.OnSetEnabled(on);
  entry.OnSetVisible(on);
  if (hideValue) {
    row.ValueText.OnSetVisible(!on);
    row.LeftArrow.OnSetVisible(!on);
    row.RightArrow.OnSetVisible(!on);
  }
  row.OnSetFocus(on ? &entry : nullptr);
  if (on) {
    row.HelpMask = SetItemEditHelpMask;
    row.HelpString = JoinHelpTexts({&Strings::SID_INPUT, &Strings::SID_ENTER, &Strings::SID_BACK});
  } else {
    ShowRestingHelp(row);
  }
  // Sent last, so a listener finds the focus and both help members already switched. It fires on
  // each call, even if the mode stays the same, which is why HandleFocus tests the flag before
  // closing.
  EwSignal(changed, &row);
}

// A disabled set row swallows the keys that would open its entry.
XObject* RefuseOnDisabled(SubMenuItem& row, const XSlot& resetTimeout) {
  EwSignal(resetTimeout, &row);
  return &row;
}

}  // namespace

// TimerSetItem

TimerSetItem::TimerSetItem(XObject* link, XHandle argument) : SubMenuItemValueSelect(link, argument) {
  ShowRestingHelp(*this);
  Entry.OnSetBounds(MakeRect(245, 0, 490, 25));
  Entry.OnSetVisible(false);
  Entry.OnSetEnabled(false);
  Entry.OnSetOnResetTimeout(Ew::MakeSlot<&TimerSetItem::DoResetTimeout>(this));
  Entry.OnSetOnTimeChanged(Ew::MakeSlot<&TimerSetItem::DoTimeChanged>(this));
  Entry.OnSetOnCancelChange(Ew::MakeSlot<&TimerSetItem::DoCancelChange>(this));
  Add(&Entry, 0);
}

void TimerSetItem::OnSetIsTimeEdit(bool value) {
  // Set before SwitchEditMode signals, so that a listener asking the row reads the new state.
  IsTimeEdit = value;
  SwitchEditMode(*this, Entry, value, false, OnIsEditChanged);
}

XObject* TimerSetItem::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (!key || (key->KeyCode != Core::Ok && !IsDigitKey(key->KeyCode)))
    return SubMenuItemValueSelect::HandleEvent(event);
  // Tested before anything opens, so a disabled row never enters typing mode from a key.
  if (IsDisabled) return RefuseOnDisabled(*this, OnResetTimeout);
  OnSetIsTimeEdit(true);
  // Typing starts afresh each time; digits left from an earlier, abandoned entry must not count.
  Entry.DigitCount = 0;
  Entry.RefreshButtons();
  // The digit that opened the entry is also its first digit, so it is passed on. OK only opens the
  // entry and is used up here.
  if (key->KeyCode != Core::Ok) return Entry.HandleEvent(event);
  EwSignal(OnResetTimeout, this);
  return this;
}

void TimerSetItem::HandleFocus(bool focused) {
  SubMenuItemValueSelect::HandleFocus(focused);
  if (!focused && IsTimeEdit) OnSetIsTimeEdit(false);
}

void TimerSetItem::ToggleOption(bool increase) {
  // With at least two choices, last is 1 or more, which also keeps the bounds of the clamp below
  // in order.
  if (ChoiceCount < 2) return;
  int32_t last = ChoiceCount - 1;
  int32_t first = std::clamp(MinIndex, 0, last);
  // A step of 0 would divide by zero: it counts as single minutes.
  int32_t step = IndexStep > 0 ? IndexStep : 1;
  int32_t i = ChoiceIndex;
  // Distance above the multiple of step at or below i. Adding step and reducing again keeps it in
  // 0..step-1 for a negative index too: for -3 and step 10 it gives 7, not -3.
  int32_t rest = ((i % step) + step) % step;
  if (increase) {
    // Lands on the next multiple: with step 10, 125 has rest 5 and goes to 130, while 120 has rest
    // 0 and goes to 130 as well. Past the last choice it wraps to first, so with 1440 choices 1435
    // would reach 1440 and becomes first.
    i += step - rest;
    if (i > last) i = first;
  } else {
    // Downwards an uneven index only drops to its own multiple, 125 to 120, and an even one moves
    // a full step, 120 to 110. Below first it wraps to the very last choice, 1439 of 1440, which
    // need not be a multiple.
    i -= rest != 0 ? rest : step;
    if (i < first) i = last;
  }
  ChoiceIndex = i;
  OptionDatabase::OptionDataClass* option = RowOption(OptionType);
  // Without a record the row moves alone: nothing is written or reported.
  if (!option) return;
  // Id goes in first because Id2Value derives the record's Value from it, and the row then copies
  // that Value.
  option->Id = i;
  option->Id2Value(this);
  Value = option->Value;
  // With ApplyValue off the record still carries the new Id and Value; only the write is skipped.
  if (ApplyValue) WriteRowOption(option);
  OnSetValueString(RowChoiceText(option));
  EwSignal(OnValueChanged, this);
}

void TimerSetItem::DoResetTimeout(XObject*) { EwSignal(OnResetTimeout, this); }

void TimerSetItem::DoCancelChange(XObject*) { OnSetIsTimeEdit(false); }

void TimerSetItem::DoTimeChanged(XObject*) {
  OnSetIsTimeEdit(false);
  OptionDatabase::OptionDataClass* option = RowOption(OptionType);
  if (!option) return;
  // The lower limit is applied first and the upper one after it, so the last choice wins if
  // MinIndex lies beyond it.
  int32_t index = std::max(MinIndex, Entry.Time);
  // The entry goes up to 12:00; an option with fewer choices keeps its last.
  if (ChoiceCount > 0) index = std::min(index, ChoiceCount - 1);
  ChoiceIndex = index;
  option->Id = index;
  option->Id2Value(this);
  Value = option->Value;
  if (ApplyValue) WriteRowOption(option);
  OnSetValueString(RowChoiceText(option));
}

// ChannelSetItem

ChannelSetItem::ChannelSetItem(XObject* link, XHandle argument) : SubMenuItemValueSelect(link, argument) {
  ShowRestingHelp(*this);
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  Entry.OnSetBounds(MakeRect(313, -2, 423, 28));
  Entry.OnSetVisible(false);
  Entry.OnSetTextColor(MenuColors::White);
  Entry.OnSetNonfocused_TextColor(MenuColors::StandardTextColor);
  Entry.OnSetFocused_TextColor(MenuColors::HighlightTextColor);
  Entry.OnSetNonfocused_TextFont(medium);
  Entry.OnSetFocused_TextFont(medium);
  Entry.OnSetMaxLength(7);
  Entry.OnSetSupportDot(true);
  Entry.OnSetDotString(EwNewStringAnsi("-"));
  Entry.OnSetEditModeEnabled(true);
  Entry.OnSetCursorString(nullptr);
  Entry.OnSetTextString(nullptr);
  Entry.OnSetOnActivate(Ew::MakeSlot<&ChannelSetItem::DoChannelNumChanged>(this));
  Entry.OnSetTextChanged(Ew::MakeSlot<&ChannelSetItem::DoResetTimeout>(this));
  Add(&Entry, 0);
}

void ChannelSetItem::OnSetIsChannelEdit(bool value) {
  IsChannelEdit = value;
  SwitchEditMode(*this, Entry, value, true, OnChannelEditChanged);
}

XObject* ChannelSetItem::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (key && IsDigitKey(key->KeyCode)) {
    if (IsDisabled) return RefuseOnDisabled(*this, OnResetTimeout);
    OnSetIsChannelEdit(true);
    Entry.ClearText();
    // ClearText has emptied the entry, so this digit becomes the first character of the new
    // number.
    return Entry.HandleEvent(event);
  }
  // This entry has no cancel slot like those of the other two rows, so the row handles Return
  // itself: it closes the entry and drops the typed text. At rest Return goes to the base class.
  if (key && key->KeyCode == Core::Return && IsChannelEdit) {
    OnSetIsChannelEdit(false);
    EwSignal(OnResetTimeout, this);
    return this;
  }
  return SubMenuItemValueSelect::HandleEvent(event);
}

void ChannelSetItem::HandleFocus(bool focused) {
  if (!focused && IsChannelEdit) OnSetIsChannelEdit(false);
  SubMenuItemValueSelect::HandleFocus(focused);
}

void ChannelSetItem::DoResetTimeout(XObject*) { EwSignal(OnResetTimeout, this); }

void ChannelSetItem::DoChannelNumChanged(XObject*) {
  // Closed before the checks, so each early return below leaves the row at rest with its old value
  // on show.
  OnSetIsChannelEdit(false);
  XString typed = Entry.TextString;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  Structures::VirtualChannel* channel = device->GetVirtualChannelByString(typed, Entry.DotString);
  // A channel the set does not have is dropped: the row keeps its old one.
  if (!channel || !device->IsChannelExist(channel->Major, channel->Minor)) return;
  OptionDatabase::OptionDataClass* option = RowOption(OptionType);
  if (!option) return;
  // The reverse of the time row: the record gets its Value first, built from major and minor, and
  // Val2Id then finds the Id that ChoiceIndex follows.
  option->Value = device->UniteChannelNum(channel->Major, channel->Minor);
  WriteRowOption(option);
  option->Val2Id(this);
  ChoiceIndex = option->Id;
  OnSetValueString(typed);
}

// VolumeSetItem

VolumeSetItem::VolumeSetItem(XObject* link, XHandle argument) : AdjustItemArrowSelect(link, argument) {
  ShowRestingHelp(*this);
  Entry.OnSetBounds(MakeRect(245, 0, 490, 25));
  Entry.OnSetVisible(false);
  Entry.OnSetEnabled(false);
  Entry.OnSetOnResetTimeout(Ew::MakeSlot<&VolumeSetItem::DoResetTimeout>(this));
  Entry.OnSetOnNumChanged(Ew::MakeSlot<&VolumeSetItem::DoNumberChanged>(this));
  Entry.OnSetOnCancelChange(Ew::MakeSlot<&VolumeSetItem::DoCancelChange>(this));
  Add(&Entry, 0);
}

void VolumeSetItem::OnSetIsNumberEdit(bool value) {
  IsNumberEdit = value;
  SwitchEditMode(*this, Entry, value, true, OnIsEditChanged);
}

XObject* VolumeSetItem::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (!key || !IsDigitKey(key->KeyCode)) return AdjustItemArrowSelect::HandleEvent(event);
  if (IsDisabled) return RefuseOnDisabled(*this, OnResetTimeout);
  OnSetIsNumberEdit(true);
  Entry.DigitCount = 0;
  Entry.RefreshButtons();
  return Entry.HandleEvent(event);
}

void VolumeSetItem::HandleFocus(bool focused) {
  if (!focused && IsNumberEdit) OnSetIsNumberEdit(false);
  AdjustItemArrowSelect::HandleFocus(focused);
}

void VolumeSetItem::DoResetTimeout(XObject*) { EwSignal(OnResetTimeout, this); }

void VolumeSetItem::DoCancelChange(XObject*) { OnSetIsNumberEdit(false); }

void VolumeSetItem::DoNumberChanged(XObject*) {
  OnSetIsNumberEdit(false);
  int32_t typed = Entry.Num;
  // Confirming the level already set ends here, with no write and no OnValueChanged.
  if (typed == Value) return;
  OnSetValue(typed);
  OptionDatabase::OptionDataClass* option = RowOption(OptionType);
  if (!option) return;
  // Taken from Value and not from typed, since the level is clamped: with a Max of 100, typing 150
  // must store 100.
  option->Id = Value;
  option->Id2Value(this);
  WriteRowOption(option);
  EwSignal(OnValueChanged, this);
}

}  // namespace MenuSystem

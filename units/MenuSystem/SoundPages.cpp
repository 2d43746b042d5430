/*
 * Three linked option pages for sound are built from rows bound to option ids, which the base page
 * loads from the option database. Each constructor adds its rows in display order and sets
 * ItemsNum to match. A changed value comes back to its page through a slot; the first page settles
 * its two dynamic settings against each other there, and every page then ends a mute. No row leads
 * to the third page: the second opens it when a key combination reaches DispatchEvent.
 */
#include "units/MenuSystem/SoundPages.h"

#include "runtime/ewresource.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/MenuSystem/Texts.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::SoundMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AdvancedSoundSettingsMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AudysseyEQMenu, MenuSystem::ThirdMenu)

namespace MenuSystem {

namespace {

XString SoundPageText(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

constexpr int32_t kDolbyDigital = 3;
constexpr int32_t kDolbyDigitalPlus = 4;

// Unmutes so that a change made on a sound page is heard.
void EndMute() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The setter is called only while muted, so an ordinary change sends the device no mute command.
  if (device->OnGetMute()) device->OnSetMute(0);
}

// Whether dynamic range control has anything to act on: a Dolby service of
// a digital channel, HDMI, DVI or the media player.
bool DynamicRangeControlApplies() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  int32_t type = device->GetSourceType(device->GetCurrentSource(0));
  // Types 1 and 12 pass only with a current channel that the device reports as digital. Types 5, 9
  // and 10 skip that test, and any other type ends here with false.
  if (type == 1 || type == 12) {
    Structures::VirtualChannel* channel = device->GetCurrentChannel();
    if (!channel || !device->IsDigitalChannel(channel->Major, channel->Minor)) return false;
  } else if (type != 5 && type != 10 && type != 9) {
    return false;
  }
  // A fitting source is not enough: the current audio service must also be in one of the two Dolby
  // formats. A null record counts as not applicable.
  SkinBin::CurrentAudioServiceInfo* audio = device->GetCurrentAudioServiceInfo(0);
  return audio && (audio->AudioFormat == kDolbyDigital || audio->AudioFormat == kDolbyDigitalPlus);
}

}  // namespace

// SoundMenu

SoundMenu::SoundMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_SoundMenu);
  MenuLevel = 3;
  OnSetCaption(SoundPageText(OptSoundCaption));
  // One slot serves every value row, and UpdateSoundSettings tells the rows apart by comparing the
  // sender with Rows. A row with side effects of its own must therefore be stored there.
  XSlot update = Ew::MakeSlot<&SoundMenu::UpdateSoundSettings>(this);
  auto choice = [this, update](const XVariant<XStringConst>& text, int32_t option) {
    auto* row = AddRow<SubMenuItemValueSelect>(SoundPageText(text), option);
    row->OnSetOnValueChanged(update);
    return row;
  };
  auto slider = [this, update](const XVariant<XStringConst>& text, int32_t option) {
    auto* row = AddRow<AdjustItemSliderSelect>(SoundPageText(text), option);
    row->OnSetOnValueChanged(update);
    return row;
  };
  Rows[kMTS] = choice(OptMTS, OptionDatabase::OPTION_TYPE_MTS);
  Rows[kBalance] = slider(OptBalance, OptionDatabase::OPTION_TYPE_BALANCE);
  Rows[kBass] = slider(OptBass, OptionDatabase::OPTION_TYPE_BASS);
  Rows[kTreble] = slider(OptTreble, OptionDatabase::OPTION_TYPE_TREBLE);
  // This row has option id 0 and a target class, so it holds no value, needs no change slot and
  // only opens the next page.
  Rows[kAdvanced] = AddRow<SubMenuItem>(SoundPageText(OptAdvancedSound), 0, &AdvancedSoundSettingsMenu::EwClass);
  Rows[kDynamicVolume] = choice(OptDynamicVolume, OptionDatabase::OPTION_TYPE_DYNAMIC_VOLUME);
  Rows[kDynamicRangeControl] = choice(OptDynamicRangeControl, SkinBin::OPTION_TYPE_DYNAMIC_RANGE_CONTROL);
  // LoadSettings visits the indexes below ItemsNum, so a smaller number would leave rows unfilled.
  // Seven rows are one short of FullRowCount, which makes the page 26 lower: 258 becomes 232.
  ItemsNum = kRowCount;
}

void SoundMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  // Opened from the quick menu, Back goes back to it.
  if (FromQuickMenu) PrevState = &QuickMenu::QuickMenu::EwClass;
  // The test runs once per opening, after the base page has loaded the rows.
  if (!DynamicRangeControlApplies()) Rows[kDynamicRangeControl]->OnSetIsDisabled(true);
}

void SoundMenu::UpdateSoundSettings(XObject* sender) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (sender == Rows[kDynamicVolume].get()) {
    // The other setting is cleared only when the changed one is now on, so switching one off
    // leaves the other alone. The reload then makes the cleared row show its new value.
    if (device->OnGetDynamicVolume()) device->OnSetDynamicRangeControl(0);
    LoadSettings();
  } else if (sender == Rows[kDynamicRangeControl].get()) {
    if (device->OnGetDynamicRangeControl()) device->OnSetDynamicVolume(0);
    LoadSettings();
  }
  EndMute();
}

// AdvancedSoundSettingsMenu

AdvancedSoundSettingsMenu::AdvancedSoundSettingsMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_AdvancedSoundSettingsMenu);
  PrevState = &SoundMenu::EwClass;
  MenuLevel = 4;
  OnSetCaption(SoundPageText(OptAdvancedSound));
  XSlot unmute = Ew::MakeSlot<&AdvancedSoundSettingsMenu::ExitMuteState>(this);
  AddRow<SubMenuItemValueSelect>(SoundPageText(OptVoiceEnhancement), SkinBin::OPTION_TYPE_VOICE_ENHANCEMENT)
      ->OnSetOnValueChanged(unmute);
  AddRow<SubMenuItemValueSelect>(SoundPageText(OptDynamicBassBoost), SkinBin::OPTION_TYPE_DYNAMIC_BASS_BOOST)
      ->OnSetOnValueChanged(unmute);
  ItemsNum = 2;
}

void AdvancedSoundSettingsMenu::ExitMuteState(XObject*) { EndMute(); }

XObject* AdvancedSoundSettingsMenu::DispatchEvent(Core::Event* event) {
  // The combination is tested before the base dispatch, because its pressed key is Right, which
  // the focused row would otherwise take as a change of its value.
  if (IsPanelCombination(event, kComboPressedKey, kComboHeldKey)) {
    ShowAudEQMenu();
    return this;
  }
  return ThirdMenu::DispatchEvent(event);
}

void AdvancedSoundSettingsMenu::ShowAudEQMenu() { ReplaceWithPage(&AudysseyEQMenu::EwClass); }

// AudysseyEQMenu

AudysseyEQMenu::AudysseyEQMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_AudEQMenu);
  PrevState = &AdvancedSoundSettingsMenu::EwClass;
  MenuLevel = 5;
  OnSetCaption(SoundPageText(OptAudysseyEQ));
  auto* row = AddRow<SubMenuItemValueSelect>(SoundPageText(OptAudysseyEQ), OptionDatabase::OPTION_TYPE_AUDYSSEY_EQ);
  row->OnSetOnValueChanged(Ew::MakeSlot<&AudysseyEQMenu::ExitMuteState>(this));
  row->OnSetBounds(Core::MakeRect(20, 70, 510, 95));
  ItemsNum = 1;
}

void AudysseyEQMenu::ExitMuteState(XObject*) { EndMute(); }

}  // namespace MenuSystem

/*
 * Runs the audio page and its treble-and-bass page from tables of rows. The constructors build the
 * rows, Initialize drops those that do not suit the product or the current source, and
 * LoadSettings settles what the third and fourth rows open before the base class loads the
 * settings. The selected sound effect is read from the device; afterwards the first effect row's
 * option tells which pair is in place, and EwReInit relies on that to restore the captions.
 */
#include "units/MenuSystem/DornAudioMenu.h"

#include "units/Constants/SourceTypes.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Structures/Records.h"

EW_DEFINE_CLASS(MenuSystem::DornAudioMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornTrebleBassMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

namespace AudioOptions = OptionDatabase;

// The entries must stay in the order of the Row enum, since the code finds rows by these
// positions. The last column is an option for a choice or slider, but a confirmation type for the
// reset dialog. The third entry is inert only until SetEffectRows gives it a purpose.
const RowSpec kAudioRows[DornAudioMenu::RowCount] = {
    {&AudioEffect, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_AUDIO_EFFECT},
    {&HDMIOutput, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_HDMI_AUDIO_OUTPUT},
    {&TrebleBass, RowKind::Inert, nullptr, 0},
    {&Equalizer, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_EQUALIZER},
    {&OpticalOut, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_SPDIF_FORMAT},
    {&AnalogPreference, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_MTS},
    {&DigitalPreference, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_DIGITAL_PREFERENCE},
    {&MutePreference, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_MUTE_PREFERENCE},
    {&DolbyDRC, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_DYNAMIC_RANGE_CONTROL},
    {&AutoVolumeLevel, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_AUTO_VOLUME_LEVEL},
    {&LipSync, RowKind::TimedSlider, nullptr, AudioOptions::OPTION_TYPE_LIP_SYNC},
    {&Balance, RowKind::TimedSlider, nullptr, AudioOptions::OPTION_TYPE_BALANCE},
    {&ResetAudio, RowKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetAudio},
};

const RowSpec kTrebleBassRows[DornTrebleBassMenu::RowCount] = {
    {&Treble, RowKind::TimedSlider, nullptr, AudioOptions::OPTION_TYPE_TREBLE},
    {&Bass, RowKind::TimedSlider, nullptr, AudioOptions::OPTION_TYPE_BASS},
};

// What the third and fourth rows are for a sound effect; the captions of the
// effects' own options read the same in every language.
struct EffectRows {
  // Compared with the device's audio effect; a value without an entry selects treble and bass with
  // the equaliser.
  int32_t effect;
  const XVariant<XStringConst>* firstCaption;
  int32_t firstOption;
  const XVariant<XStringConst>* secondCaption;
  int32_t secondOption;
};

const EffectRows kEffectRows[] = {
    {1, &DynamicVolume, AudioOptions::OPTION_TYPE_DYNAMIC_VOLUME, &AEQ, AudioOptions::OPTION_TYPE_AUDYSSEY_EQ},
    {2, &SRSTruVolume, AudioOptions::OPTION_TYPE_SRS_TRUVOLUME, &SRSTruSurround,
     AudioOptions::OPTION_TYPE_SRS_TRUSURROUND},
    {3, &SSTruVolume, AudioOptions::OPTION_TYPE_SS_TRUVOLUME, &SSTruSurroundHD,
     AudioOptions::OPTION_TYPE_SS_TRUSURROUND},
};

}  // namespace

DornAudioMenu::DornAudioMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kAudioRows, RowCount);
  PrevState = &DornMainMenu::EwClass;
  SetTitle(&EntryAudio);
}

void DornAudioMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // These five rows are dropped whatever the product or source; they keep their table entries, so
  // the Row values of the others do not shift.
  for (Row row : {AudioEffectRow, MutePreferenceRow, DolbyDRCRow, AutoVolumeLevelRow, LipSyncRow}) DropTableRow(row);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device->IsWyrVuq2()) DropTableRow(HdmiOutput);
  bool tuner = Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0)));
  // The channel is asked for only on a tuner; on other sources it stays null and counts as not
  // digital.
  Structures::ChannelData* channel = tuner ? device->GetCurrentChannelInfo() : nullptr;
  // Exactly one of the two preferences goes. A digital channel loses the analogue one; an analogue
  // channel, a tuner without channel information and a source such as HDMI lose the digital one.
  DropTableRow(channel && channel->Digital ? AnalogPreferenceRow : DigitalPreferenceRow);
  DornSubMenu::Initialize(parameter);
}

void DornAudioMenu::EwReInit() {
  DornSubMenu::EwReInit();
  // The pair is recognised by the option the row holds, not by asking the device again, so the
  // captions fit what the rows open even if the effect has changed since the last load.
  int32_t option = TableRow(EffectFirst)->OptionType;
  for (const EffectRows& rows : kEffectRows) {
    if (rows.firstOption != option) continue;
    TableRow(EffectFirst)->OnSetText(EwGetVariantOfString(rows.firstCaption));
    TableRow(EffectSecond)->OnSetText(EwGetVariantOfString(rows.secondCaption));
  }
}

void DornAudioMenu::LoadSettings() {
  // Has to come first: the base class then loads values for the options the rows have now, not for
  // those of the previous effect.
  SetEffectRows();
  DornSubMenu::LoadSettings();
}

void DornAudioMenu::SetEffectRows() {
  // Effect 2, for example, takes the second entry of kEffectRows, so both rows become choices with
  // that entry's captions and options. Effect 0 matches none, so the third row leads to the
  // treble-and-bass page.
  int32_t effect = MainApp::DeviceInterface()->OnGetAudioEffect();
  DornSubMenuItem* first = TableRow(EffectFirst);
  DornSubMenuItem* second = TableRow(EffectSecond);
  const EffectRows* rows = nullptr;
  for (const EffectRows& candidate : kEffectRows)
    if (candidate.effect == effect) rows = &candidate;
  if (rows) {
    first->OnSetText(EwGetVariantOfString(rows->firstCaption));
    MakeRow(first, RowKind::Choice, nullptr, rows->firstOption);
    second->OnSetText(EwGetVariantOfString(rows->secondCaption));
    MakeRow(second, RowKind::Choice, nullptr, rows->secondOption);
  } else {
    // Both captions and both kinds are set here too, because the same row objects are reused and
    // would otherwise keep the previous effect's.
    first->OnSetText(EwGetVariantOfString(&TrebleBass));
    MakeRow(first, RowKind::Page, &DornTrebleBassMenu::EwClass, 0);
    second->OnSetText(EwGetVariantOfString(&Equalizer));
    MakeRow(second, RowKind::Choice, nullptr, AudioOptions::OPTION_TYPE_EQUALIZER);
  }
}

DornTrebleBassMenu::DornTrebleBassMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kTrebleBassRows, RowCount);
  PrevState = &DornAudioMenu::EwClass;
  // One level below the audio page, which PrevState names as its parent.
  MenuLevel = 3;
  SetTitle(&EntryAudio, &TrebleBass);
}

}  // namespace MenuSystem

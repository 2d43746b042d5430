// The audio branch of the menu tree: the audio page beside the main menu's
// "Audio" entry, which follows the product, the programme watched and the
// selected sound effect, and the treble-and-bass page below it.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornAudioMenu : public DornSubMenu {
  EW_CLASS()
 public:
  // Table order. The third and fourth rows are the treble-and-bass page and
  // the equaliser, or the two options of the selected sound processing.
  enum Row { AudioEffectRow, HdmiOutput, EffectFirst, EffectSecond, OpticalOut, AnalogPreferenceRow,
             DigitalPreferenceRow, MutePreferenceRow, DolbyDRCRow, AutoVolumeLevelRow, LipSyncRow, BalanceRow,
             ResetAudioRow, RowCount };

  DornAudioMenu(XObject* link, XHandle argument);
  // The effect's own rows keep their captions: a row is never named after
  // an option it does not open.
  void EwReInit() override;

  // Drops what the product and the programme watched do not offer.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Gives the third and fourth rows to the selected sound effect first.
  void LoadSettings() override;

 private:
  void SetEffectRows();
};

// Treble and bass, changed in the menu with Left and Right.
class DornTrebleBassMenu : public DornSubMenu {
  EW_CLASS()
 public:
  enum Row { TrebleRow, BassRow, RowCount };

  DornTrebleBassMenu(XObject* link, XHandle argument);
};

}  // namespace MenuSystem

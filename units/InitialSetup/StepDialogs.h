// The screens of set-up steps 1 to 4: menu language, time zone, daylight
// saving time and the tuner(s) to scan.
#pragma once

#include "units/Forms/Form.h"
#include "units/InitialSetup/SetupDialog.h"
#include "units/ListForm/OptionList.h"

namespace InitialSetup {

class LanguageDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  LanguageDialog(XObject* link, XHandle argument);

  // Applies the stored menu language again and focuses its button.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // Focusing a language button switches the whole interface to it.
  void DoFocus(XObject* control) override;
  // Reads the texts again in the current language.
  void RefreshLanguage();

  // In menu-language order: English, Spanish, French.
  Ew::Ref<SkinBin::Button> Buttons[3];
};

class TimeZoneDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  TimeZoneDialog(XObject* link, XHandle argument);

  // The list opens on the device's current zone.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;

  // The zones of the set-up's own time-zone option; the ends do not wrap.
  ListForm::OptionList List{this, 0};

 private:
  void ValueChanged(XObject* sender);
};

class DaylightSavingDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  DaylightSavingDialog(XObject* link, XHandle argument);

  void Refresh() override;
  // "Yes" switches daylight saving time on; anything else switches it off.
  void NextStep(XObject* sender) override;

  Ew::Ref<SkinBin::Button> NoButton;
  Ew::Ref<SkinBin::Button> YesButton;
};

class TunerSelectDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  TunerSelectDialog(XObject* link, XHandle argument);

  void Refresh() override;
  // A single tuner is shown in the main window before the set-up goes on;
  // "Both" asks for the medium of each tuner.
  void NextStep(XObject* sender) override;

  Ew::Ref<SkinBin::Button> Tuner1Button;
  Ew::Ref<SkinBin::Button> Tuner2Button;
  Ew::Ref<SkinBin::Button> BothButton;
};

}  // namespace InitialSetup

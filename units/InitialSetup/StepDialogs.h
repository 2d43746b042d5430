// The screens of set-up steps 1 to 4: menu language, time zone, daylight
// saving time and the tuner(s) to scan.
#pragma once

#include "units/Forms/Form.h"
#include "units/InitialSetup/SetupDialog.h"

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

// The nine time zones of the set-up as a vertical list that shows six rows
// at a time and does not wrap; activating a row writes its zone. The rows
// are as wide as the list.
class TimeZoneList : public Forms::Form {
  EW_CLASS()
 public:
  static constexpr int32_t ZoneCount = 9;
  static constexpr int32_t RowHeight = 27;
  static constexpr int32_t VisibleRows = 6;

  TimeZoneList(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetFocus(Core::View* view) override;
  void OnSetBounds(XRect value) override;

  // Focuses the row of the device's current zone.
  void ShowCurrentZone();
  int32_t OnGetTopRow() const { return TopRow; }
  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }

  Ew::Ref<SkinBin::Button> Rows[ZoneCount];
  int32_t TopRow = 0;
  XSlot OnValueChanged;

 private:
  void RowActivated(XObject* sender);
  // Places the rows so that the focused one lies within the visible six.
  void Arrange();
};

class TimeZoneDialog : public InitialSetupDialog {
  EW_CLASS()
 public:
  TimeZoneDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;

  TimeZoneList List{this, 0};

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
  // A single tuner is shown in the main window before the set-up goes on.
  void NextStep(XObject* sender) override;

  Ew::Ref<SkinBin::Button> Tuner1Button;
  Ew::Ref<SkinBin::Button> Tuner2Button;
  Ew::Ref<SkinBin::Button> BothButton;
};

}  // namespace InitialSetup

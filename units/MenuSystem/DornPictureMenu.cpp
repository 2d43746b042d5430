#include "units/MenuSystem/DornPictureMenu.h"

#include "runtime/ewresource.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornOptionMenu.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"

EW_DEFINE_CLASS(MenuSystem::DornPictureMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

enum PictureRow {
  kPictureSettings,
  kAdvancedSettings,
  kColorTemperature,
  kAutoAspect,
  kViewMode,
  kHVSize,
  kReset,
  kHdmiOutput
};

const XVariant<XStringConst>* const kPictureCaptions[DornPictureMenu::RowCount] = {
    &PictureSettings, &AdvancedSettings, &ColorTemperatureSettings, &AutoAspect,
    &ViewMode,        &HVSize,           &ResetPicture,             &HDMIOutputResolution};

XString PictureText(const XVariant<XStringConst>& record) { return EwGetVariantOfString(&record); }

void MakeChoiceRow(DornSubMenuItem* row, int32_t option) {
  row->OnSetIsItemValue(true);
  row->OnSetNextState(&DornOptionMenu::EwClass);
  row->OnSetOptionType(option);
}

}  // namespace

DornPictureMenu::DornPictureMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  for (int32_t i = 0; i < RowCount; ++i) Rows[i] = AddRow(PictureText(*kPictureCaptions[i]));
  ItemsNum = RowCount;
  PrevState = &DornMainMenu::EwClass;
  SetTexts();
  // The picture-settings, advanced-settings and HV-size pages are not built
  // yet: their rows open nothing.
  MakeChoiceRow(Rows[kAutoAspect], OptionDatabase::OPTION_TYPE_AUTO_ASPECT);
  MakeChoiceRow(Rows[kViewMode], SkinBin::OPTION_TYPE_PICTURE_SIZE);
  Rows[kReset]->OnSetNeedHideMenu(true);
  Rows[kReset]->OnSetNextState(&NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
  Rows[kReset]->OnSetOptionType(NonMenuSystem::ConfirmTypeResetAllPicture);
  MakeChoiceRow(Rows[kHdmiOutput], SkinBin::OPTION_TYPE_HDMI_OUTPUT);
}

void DornPictureMenu::SetTexts() {
  OnSetLabelstring(PictureText(EntryPicture));
  for (int32_t i = 0; i < RowCount; ++i) Rows[i]->OnSetText(PictureText(*kPictureCaptions[i]));
}

void DornPictureMenu::EwReInit() {
  DornSubMenu::EwReInit();
  SetTexts();
}

void DornPictureMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  DropRow(Rows[kHVSize]);
  DropRow(Rows[kColorTemperature]);
  DornSubMenu::Initialize(parameter);
}

}  // namespace MenuSystem

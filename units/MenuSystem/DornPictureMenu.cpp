/*
 * Describes the picture branch as constant row tables and builds four pages from them. Each
 * constructor passes its table to BuildRows and sets the page behind it and the title; the three
 * lower pages return to DornPictureMenu and sit on level 3. Two pages then remove rows by table
 * index in Initialize before the base class runs, so their tables list more than they show.
 */
#include "units/MenuSystem/DornPictureMenu.h"

#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"

EW_DEFINE_CLASS(MenuSystem::DornPictureMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornPictureSettingsMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornAdvancedSettingsMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornHVsizeMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

namespace Options = OptionDatabase;
// Bar rows share this class and differ in text and option id. It stands before the tables because
// they copy its value.
const XClass kPictureBar = &NonMenuSystem::AdjustmentBarWyr::EwClass;

// At namespace scope the first column names the text objects; inside the page classes the same
// names, such as HVSize, can mean Row enumerators. Rows must follow the order of
// DornPictureMenu::Row, since that enum indexes them.
const RowSpec kPictureRows[DornPictureMenu::RowCount] = {
    {&PictureSettings, RowKind::Page, &DornPictureSettingsMenu::EwClass, 0},
    {&AdvancedSettings, RowKind::Page, &DornAdvancedSettingsMenu::EwClass, 0},
    {&ColorTemperatureSettings, RowKind::Inert, nullptr, 0},
    {&AutoAspect, RowKind::Choice, nullptr, Options::OPTION_TYPE_AUTO_ASPECT},
    {&ViewMode, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_PICTURE_SIZE},
    {&HVSize, RowKind::Page, &DornHVsizeMenu::EwClass, 0},
    {&ResetPicture, RowKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetAllPicture},
    {&HDMIOutputResolution, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_HDMI_OUTPUT},
};

// Color temperature is adjusted by the bar in this table; the row ColorTemperatureSettings of the
// picture page is inert and gets dropped.
const RowSpec kPictureSettingsRows[DornPictureSettingsMenu::RowCount] = {
    {&Brightness, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_BRIGHTNESS},
    {&Contrast, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_CONTRAST},
    {&Saturation, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_COLOR},
    {&Hue, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_TINT},
    {&Sharpness, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_SHARPNESS},
    {&Preset, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_PICTURE_MODE},
    {&ColorTemperature, RowKind::Bar, kPictureBar, SkinBin::OPTION_TYPE_COLOR_TEMPERATURE},
};

const RowSpec kAdvancedSettingsRows[DornAdvancedSettingsMenu::RowCount] = {
    {&DynamicContrast, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_DYNAMIC_CONTRAST},
    {&GameMode, RowKind::Choice, nullptr, Options::OPTION_TYPE_GAME_MODE},
    {&ColorEnhancement, RowKind::Choice, nullptr, Options::OPTION_TYPE_COLOR_MANAGER},
    {&CinemaMode, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_KVN_CINEMA_MODE},
    {&FRCSettings, RowKind::Choice, nullptr, Options::OPTION_TYPE_FRC_MODE},
    {&FRCFilm, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_FRC_FILM},
    {&FRCVideo, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_FRC_VIDEO},
    {&DigitalNoiseReduction, RowKind::Choice, nullptr, Options::OPTION_TYPE_DIGITAL_NR},
    {&AnalogNoiseReduction, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_DNR},
};

const RowSpec kHVsizeRows[DornHVsizeMenu::RowCount] = {
    {&HSize, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_HORIZONTAL_SIZE},
    {&VSize, RowKind::Bar, kPictureBar, Options::OPTION_TYPE_VERTICAL_SIZE},
};

}  // namespace

DornPictureMenu::DornPictureMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kPictureRows, RowCount);
  PrevState = &DornMainMenu::EwClass;
  SetTitle(&Picture);
}

void DornPictureMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // HVSize is here the class's enumerator 5, not the text. Dropping it first does not shift row 2,
  // because rows go by table index; six of the eight remain.
  DropTableRow(HVSize);
  DropTableRow(ColorTemperatureSettings);
  DornSubMenu::Initialize(parameter);
}

DornPictureSettingsMenu::DornPictureSettingsMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kPictureSettingsRows, RowCount);
  PrevState = &DornPictureMenu::EwClass;
  MenuLevel = 3;
  SetTitle(&Picture, &PictureSettings);
}

DornAdvancedSettingsMenu::DornAdvancedSettingsMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kAdvancedSettingsRows, RowCount);
  PrevState = &DornPictureMenu::EwClass;
  MenuLevel = 3;
  SetTitle(&Picture, &AdvancedSettings);
}

void DornAdvancedSettingsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Eight of the nine rows go, leaving DynamicContrast. A row added to the enum shows up unless it
  // is listed here too.
  for (Row row : {FRCSettings, FRCFilm, FRCVideo, GameMode, ColorEnhancement, CinemaMode, DigitalNoiseReduction,
                  AnalogNoiseReduction})
    DropTableRow(row);
  DornSubMenu::Initialize(parameter);
}

DornHVsizeMenu::DornHVsizeMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kHVsizeRows, RowCount);
  PrevState = &DornPictureMenu::EwClass;
  MenuLevel = 3;
  // HVSize is the text here: this class's own enum has HSize and VSize but no HVSize, so the name
  // resolves outside the class.
  SetTitle(&Picture, &HVSize);
}

}  // namespace MenuSystem

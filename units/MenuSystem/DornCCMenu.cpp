/*
 * Defines the pages for captions, caption style, picture-in-picture, the screen saver and the date
 * and time, mostly as tables that bind a caption to an option, a page or a dialog. A constructor
 * hands its table to BuildRows and then sets the page's parent, level and title. Two pages add
 * work when their settings load: picture-in-picture limits the reachable rows by its mode, and the
 * screen saver copies a stored colour to its swatch. Rows that code must reach are addressed by
 * their table position.
 */
#include "units/MenuSystem/DornCCMenu.h"

#include "units/MenuSystem/DornSettingsMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ColorPad.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/DateTimeDialog.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductOptions/OptionIds.h"

EW_DEFINE_CLASS(MenuSystem::DornCCMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornDTVCCStyleMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornPIPMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornScreenSaverMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornDateTimeMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

// The array is sized by the RowCount in the header: an extra entry does not compile, while a
// missing one leaves a zeroed entry without a caption. Change both together.
const RowSpec kCCRows[DornCCMenu::RowCount] = {
    {&CCRendering, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE},
    {&CCBasicSelection, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_BASIC_CC_MODE},
    {&CCAdvancedSelection, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_ADVANCED_CC_MODE},
    {&CCAdvancedAppearance, RowKind::Page, &DornDTVCCStyleMenu::EwClass, 0},
    {&CCPreference, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_PREFERENCE},
    {&CCReset, RowKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass, NonMenuSystem::ConfirmTypeResetCC},
};

// Every row is a plain choice bound to an option, so this page needs no loading code of its own.
const RowSpec kCCStyleRows[DornDTVCCStyleMenu::RowCount] = {
    {&CCFontStyle, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_FONT_STYLE},
    {&CCTextSize, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_FONT_SIZE},
    {&CCTextColor, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_FG_COLOR},
    {&CCTextOpacity, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_FG_OPACITY},
    {&CCBackgroundColor, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_BG_COLOR},
    {&CCBGOpacity, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_BG_OPACITY},
    {&CCEdgeStyle, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_EDGE_TYPE},
    {&CCEdgeColor, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_EDGE_COLOR},
};

// Positions in kPIPRows; a row moved in the table must move here too, or the code would act on the
// wrong one.
enum PIPRow { kPIPMode, kPIPSource, kPIPSwap, kPIPPosition, kPIPSize, kPIPAudio };

const RowSpec kPIPRows[DornPIPMenu::RowCount] = {
    {&PIPMode, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_PIP_MODE},
    {&PIPSource, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_PIP_INPUT},
    {&PIPSwap, RowKind::Inert, nullptr, 0},
    {&PIPPosition, RowKind::Inert, nullptr, 0},
    {&PIPSize, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_PIP_SIZE},
    {&PIPAudio, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_PIP_AUDIO},
};

// Positions in kSaverRows, to be kept in step with it; LoadSettings finds the swatch row through
// them.
enum SaverRow { kSaverDelay, kSaverColor, kSaverTest, kSaverReset };

const RowSpec kSaverRows[DornScreenSaverMenu::RowCount] = {
    {&SaverActivationDelay, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_SCREEN_SAVER_DELAY},
    {&SaverBackgroundColor, RowKind::Colour, &NonMenuSystem::ColorPad::EwClass, 0},
    {&SaverTest, RowKind::Dialog, &NonMenuSystem::ScreenSaverWindow::EwClass, 0},
    {&SaverReset, RowKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetScreenSaver},
};

const RowSpec kDateTimeRows[DornDateTimeMenu::RowCount] = {
    {&DateTimeTimeZone, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_TIME_ZONE_WYR},
    {&DateTimeDaylightSaving, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_DAYLIGHT_SAVING_TIME},
    {&DateTimeManualSetting, RowKind::Dialog, &NonMenuSystem::DateTimeDialog::EwClass, 0},
};

// The pages below the settings page share their place in the tree.
void BelowSettings(DornSubMenu& page) {
  // The caption style page does not use this helper, as it hangs below the captions page and so
  // sits at level 4.
  page.PrevState = &DornSettingsMenu::EwClass;
  page.MenuLevel = 3;
}

}  // namespace

// DornCCMenu

DornCCMenu::DornCCMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kCCRows, RowCount);
  BelowSettings(*this);
  SetTitle(&EntrySettings, &CCTitle);
}

// DornDTVCCStyleMenu

DornDTVCCStyleMenu::DornDTVCCStyleMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kCCStyleRows, RowCount);
  PrevState = &DornCCMenu::EwClass;
  MenuLevel = 4;
  SetTitle(&CCTitle, &CCAdvancedAppearance);
}

// DornPIPMenu

DornPIPMenu::DornPIPMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kPIPRows, RowCount);
  BelowSettings(*this);
  SetTitle(&PIPTitle);
  // A table entry has no place for a slot, so the swap row is inert in the table and gets its
  // action here.
  TableRow(kPIPSwap)->OnSetOnActivate(Ew::MakeSlot<&DornPIPMenu::SwapSource>(this));
}

void DornPIPMenu::LoadSettings() {
  // With the mode at 0, rows 1 to 5 are disabled and ItemsNum becomes 1. The loop starts after the
  // mode row, which has to stay usable to turn the picture on again.
  bool on = MainApp::DeviceInterface()->OnGetPipMode() != 0;
  for (int32_t i = kPIPSource; i < RowCount; ++i) TableRow(i)->OnSetIsDisabled(!on);
  // Set in both cases, so that a later load with the picture turned on brings back all six rows.
  ItemsNum = on ? RowCount : 1;
  DornSubMenu::LoadSettings();
}

void DornPIPMenu::SwapSource(XObject*) {
  TearDownFrom(this);
  // The device comes from the application's services, so nothing of this page is used once the
  // menus have been torn down.
  MainApp::DeviceInterface()->SwapSource();
}

// DornScreenSaverMenu

DornScreenSaverMenu::DornScreenSaverMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kSaverRows, RowCount);
  BelowSettings(*this);
  SetTitle(&EntrySettings, &SettingsScreenSaver);
}

void DornScreenSaverMenu::LoadSettings() {
  // Runs before the colour is read, so the early returns below still leave the other rows loaded.
  DornSubMenu::LoadSettings();
  PersistentData::PersistentData* store = MainApp::DeviceInterface()->PersistentData.get();
  // No store and no stored colour both end as an empty string, and the swatch then keeps the
  // colour it has.
  XString stored = store ? store->GetString(EwNewStringAnsi("ScreenSaverColor")) : nullptr;
  if (EwGetStringLength(stored) == 0) return;
  NonMenuSystem::ScreenSaverColorTexts texts = NonMenuSystem::SplitScreenSaverColor(stored);
  EwTrace("%s%s%s%s", u"get Color", texts.Red, texts.Green, texts.Blue);
  int32_t red = NonMenuSystem::ScreenSaverColorComponent(texts.Red);
  int32_t green = NonMenuSystem::ScreenSaverColorComponent(texts.Green);
  int32_t blue = NonMenuSystem::ScreenSaverColorComponent(texts.Blue);
  // Checked before anything is changed, so one bad component leaves the whole swatch as it was.
  // Without this, 300 would be cut to 44 by the cast to a byte.
  if (red > 255 || green > 255 || blue > 255) return;
  DornSubMenuItem* swatch = TableRow(kSaverColor);
  // Starts from the swatch's present colour, so its alpha is kept while red, green and blue are
  // replaced.
  XColor colour = swatch->Color;
  colour.Red = static_cast<uint8_t>(red);
  colour.Green = static_cast<uint8_t>(green);
  colour.Blue = static_cast<uint8_t>(blue);
  swatch->OnSetColor(colour);
}

// DornDateTimeMenu

DornDateTimeMenu::DornDateTimeMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  // The table does all the work here: two choices and a dialog, with loading left to the base
  // class.
  BuildRows(kDateTimeRows, RowCount);
  BelowSettings(*this);
  SetTitle(&EntrySettings, &SettingsDateTime);
}

}  // namespace MenuSystem

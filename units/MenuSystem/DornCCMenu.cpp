#include "units/MenuSystem/DornCCMenu.h"

#include "units/MenuSystem/DornLeafRows.h"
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

const LeafRow kCCRows[DornCCMenu::RowCount] = {
    {&CCRendering, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE},
    {&CCBasicSelection, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_BASIC_CC_MODE},
    {&CCAdvancedSelection, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_ADVANCED_CC_MODE},
    {&CCAdvancedAppearance, LeafKind::Page, &DornDTVCCStyleMenu::EwClass, 0},
    {&CCPreference, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_PREFERENCE},
    {&CCReset, LeafKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass, NonMenuSystem::ConfirmTypeResetCC},
};

const LeafRow kCCStyleRows[DornDTVCCStyleMenu::RowCount] = {
    {&CCFontStyle, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_FONT_STYLE},
    {&CCTextSize, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_FONT_SIZE},
    {&CCTextColor, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_FG_COLOR},
    {&CCTextOpacity, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_FG_OPACITY},
    {&CCBackgroundColor, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_BG_COLOR},
    {&CCBGOpacity, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_BG_OPACITY},
    {&CCEdgeStyle, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_EDGE_TYPE},
    {&CCEdgeColor, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_CC_EDGE_COLOR},
};

enum PIPRow { kPIPMode, kPIPSource, kPIPSwap, kPIPPosition, kPIPSize, kPIPAudio };

const LeafRow kPIPRows[DornPIPMenu::RowCount] = {
    {&PIPMode, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_PIP_MODE},
    {&PIPSource, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_PIP_INPUT},
    {&PIPSwap, LeafKind::Action, nullptr, 0},
    {&PIPPosition, LeafKind::Inert, nullptr, 0},
    {&PIPSize, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_PIP_SIZE},
    {&PIPAudio, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_PIP_AUDIO},
};

enum SaverRow { kSaverDelay, kSaverColor, kSaverTest, kSaverReset };

const LeafRow kSaverRows[DornScreenSaverMenu::RowCount] = {
    {&SaverActivationDelay, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_SCREEN_SAVER_DELAY},
    {&SaverBackgroundColor, LeafKind::Colour, nullptr, 0},
    {&SaverTest, LeafKind::Dialog, &NonMenuSystem::ScreenSaverWindow::EwClass, 0},
    {&SaverReset, LeafKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetScreenSaver},
};

const LeafRow kDateTimeRows[DornDateTimeMenu::RowCount] = {
    {&DateTimeTimeZone, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_TIME_ZONE_WYR},
    {&DateTimeDaylightSaving, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_DAYLIGHT_SAVING_TIME},
    {&DateTimeManualSetting, LeafKind::Dialog, &NonMenuSystem::DateTimeDialog::EwClass, 0},
};

XString CCMenuTitle() { return JoinedTitle(EntrySettings, CCTitle); }
XString CCStyleTitle() { return JoinedTitle(CCTitle, CCAdvancedAppearance); }
XString SaverTitle() { return JoinedTitle(EntrySettings, SettingsScreenSaver); }
XString DateTimeTitle() { return JoinedTitle(EntrySettings, SettingsDateTime); }

// The pages below the settings page share their place in the tree.
void BelowSettings(DornSubMenu& page) {
  page.PrevState = &DornSettingsMenu::EwClass;
  page.MenuLevel = 3;
}

}  // namespace

// DornCCMenu

DornCCMenu::DornCCMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kCCRows, RowCount, Rows);
  ItemsNum = RowCount;
  BelowSettings(*this);
  OnSetLabelstring(CCMenuTitle());
}

void DornCCMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(CCMenuTitle());
  RecaptionLeafRows(kCCRows, RowCount, Rows);
}

// DornDTVCCStyleMenu

DornDTVCCStyleMenu::DornDTVCCStyleMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kCCStyleRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornCCMenu::EwClass;
  MenuLevel = 4;
  OnSetLabelstring(CCStyleTitle());
}

void DornDTVCCStyleMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(CCStyleTitle());
  RecaptionLeafRows(kCCStyleRows, RowCount, Rows);
}

// DornPIPMenu

DornPIPMenu::DornPIPMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kPIPRows, RowCount, Rows);
  ItemsNum = RowCount;
  BelowSettings(*this);
  OnSetLabelstring(LeafText(PIPTitle));
  Rows[kPIPSwap]->OnSetOnActivate(Ew::MakeSlot<&DornPIPMenu::SwapSource>(this));
}

void DornPIPMenu::EwReInit() {
  DornSubMenu::EwReInit();
  RecaptionLeafRows(kPIPRows, RowCount, Rows);
}

void DornPIPMenu::LoadSettings() {
  bool on = MainApp::DeviceInterface()->OnGetPipMode() != 0;
  for (int32_t i = kPIPSource; i < RowCount; ++i) Rows[i]->OnSetIsDisabled(!on);
  ItemsNum = on ? RowCount : 1;
  DornSubMenu::LoadSettings();
}

void DornPIPMenu::SwapSource(XObject*) {
  TearDownFrom(this);
  MainApp::DeviceInterface()->SwapSource();
}

// DornScreenSaverMenu

DornScreenSaverMenu::DornScreenSaverMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kSaverRows, RowCount, Rows);
  ItemsNum = RowCount;
  BelowSettings(*this);
  OnSetLabelstring(SaverTitle());
}

void DornScreenSaverMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(SaverTitle());
  RecaptionLeafRows(kSaverRows, RowCount, Rows);
}

void DornScreenSaverMenu::LoadSettings() {
  DornSubMenu::LoadSettings();
  PersistentData::PersistentData* store = MainApp::DeviceInterface()->PersistentData.get();
  XString stored = store ? store->GetString(EwNewStringAnsi("ScreenSaverColor")) : nullptr;
  if (EwGetStringLength(stored) == 0) return;
  NonMenuSystem::ScreenSaverColorTexts texts = NonMenuSystem::SplitScreenSaverColor(stored);
  EwTrace("%s%s%s%s", u"get Color", texts.Red, texts.Green, texts.Blue);
  int32_t red = NonMenuSystem::ScreenSaverColorComponent(texts.Red);
  int32_t green = NonMenuSystem::ScreenSaverColorComponent(texts.Green);
  int32_t blue = NonMenuSystem::ScreenSaverColorComponent(texts.Blue);
  if (red > 255 || green > 255 || blue > 255) return;
  DornSubMenuItem* swatch = Rows[kSaverColor];
  XColor colour = swatch->Color;
  colour.Red = static_cast<uint8_t>(red);
  colour.Green = static_cast<uint8_t>(green);
  colour.Blue = static_cast<uint8_t>(blue);
  swatch->OnSetColor(colour);
}

// DornDateTimeMenu

DornDateTimeMenu::DornDateTimeMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kDateTimeRows, RowCount, Rows);
  ItemsNum = RowCount;
  BelowSettings(*this);
  OnSetLabelstring(DateTimeTitle());
}

void DornDateTimeMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(DateTimeTitle());
  RecaptionLeafRows(kDateTimeRows, RowCount, Rows);
}

}  // namespace MenuSystem

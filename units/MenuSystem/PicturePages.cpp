/*
 * Builds the picture settings pages, levels 3 to 6 of the menu tree, and fits them to the source,
 * preset, product series and open viewers. A constructor adds a page's full set of rows;
 * Initialize then swaps options or removes rows before the ThirdMenu start-up, and greys rows out
 * mostly after it. Pages are linked by the class a row opens and by PrevState for the way back.
 * The device wrapper holds the settings, so the pages ask it afresh at each refresh. Pages that
 * switch on a picture test aid switch it off again when Return leaves them.
 */
#include "units/MenuSystem/PicturePages.h"

#include "runtime/ewresource.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/NonMenuSystem/BacklightAdjustment.h"
#include "units/NonMenuSystem/BaseColorAdjustment.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WidgetManager/WidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::PictureMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AdvancedPictureMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::ExpertPictureMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::WhiteBalanceMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::WhiteBalance2PMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::WhiteBalance10PMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::RGBFilterMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::BaseColorAdjustmentMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::ColorSensorSettingsMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AutoBrightnessSensorMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::NoiseReductionMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AmbrelMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::PCSettingsMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::PicturePositionMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::ZorvikMenu, MenuSystem::ThirdMenu)

namespace MenuSystem {

using Core::MakeRect;
namespace Opt = OptionDatabase;
namespace Product = SkinBin;

namespace {

XString OptionPageText(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

// Red has no constant because the red rows keep the colour their row class starts with.
constexpr XColor kSwatchGreen{0, 255, 0, 255};
constexpr XColor kSwatchBlue{0, 0, 255, 255};
constexpr XColor kSwatchYellow{255, 255, 0, 255};
constexpr XColor kSwatchMagenta{255, 0, 255, 255};
constexpr XColor kSwatchCyan{0, 255, 255, 255};

// Source types the picture pages tell apart.
constexpr int32_t kSourceHdmi = 5;
// These values are compared with the result of MainSourceType, which is the device's own
// numbering.
constexpr int32_t kSourcePc = 6;
constexpr int32_t kSourceExternal = 7;
constexpr int32_t kSourceMedia = 9;
constexpr int32_t kSourceDvi = 10;
// Under this preset several rows work on separate automatic options, and others are greyed.
constexpr int32_t kPresetAuto = 0;
constexpr int32_t kScanProgressive = 2;

SkinBin::Wrapper* PictureDevice() { return MainApp::DeviceInterface(); }

// Takes two steps: the current source for index 0, then that source's type.
int32_t MainSourceType() {
  SkinBin::Wrapper* device = PictureDevice();
  return device->GetSourceType(device->GetCurrentSource(0));
}

// The photo views and the photo frame of the media player.
bool PlayerFormsOpen() {
  SkinBin::WidgetManager* widgets = MainApp::Widgets();
  return widgets && widgets->HasWidget(SkinBin::NewIdList({WinIDs::WIN_ID_PhotoMultiView, WinIDs::WIN_ID_PhotoSingleView,
                                                           WinIDs::WIN_ID_PhotoSingleViewDMR, WinIDs::WIN_ID_PhotoFrame}));
}

bool MediaPlayerFormOpen() {
  SkinBin::WidgetManager* widgets = MainApp::Widgets();
  return widgets && widgets->HasWidgetInGroup(WinIDs::WIN_GROUP_MediaPlayer);
}

// Tells whether an option of the named group was changed. The reset rows use it, so that a reset
// is offered when there is something to undo.
bool GroupChanged(const char* group) { return PictureDevice()->IsOptionChanged(EwNewStringAnsi(group)); }

// A net application other than the retail demo is in front.
bool ForeignNetAppInFront() {
  SkinBin::Wrapper* device = PictureDevice();
  return device->GetActiveNetAppStatus() && !device->IsDemoFlash();
}

// Can only grey a row, not bring it back; code that needs both directions calls OnSetIsDisabled
// with a computed value. A null row is skipped.
void Disable(SubMenuItem* row) {
  if (row) row->OnSetIsDisabled(true);
}

// The row opens ToggleOptionOverlay for its option instead of changing the value in place.
template <class Row>
Row* ToggleRow(ThirdMenu* page, const XVariant<XStringConst>& text, int32_t option) {
  return page->AddRow<Row>(OptionPageText(text), option, &NonMenuSystem::ToggleOptionOverlay::EwClass);
}

SubMenuItem* ToggleValueRow(ThirdMenu* page, const XVariant<XStringConst>& text, int32_t option) {
  return ToggleRow<SubMenuItemValue>(page, text, option);
}

// Most sliders have a marked middle point and the plain adjustment bar. Callers pass false for a
// scale without a middle, such as contrast, or another bar class, as for tint.
AdjustItemSlider* SliderRow(ThirdMenu* page, const XVariant<XStringConst>& text, int32_t option,
                            bool middlePoint = true, XClass bar = &NonMenuSystem::AdjustmentBar::EwClass) {
  auto* row = page->AddRow<AdjustItemSlider>(OptionPageText(text), option, bar);
  row->OnSetSliderMiddlePoint(middlePoint);
  return row;
}

// The option is 0 because such a row edits nothing itself; it leads to the page given as next.
SubMenuItem* EntryRow(ThirdMenu* page, const XVariant<XStringConst>& text, XClass next) {
  return page->AddRow<SubMenuItem>(OptionPageText(text), 0, next);
}

// The option slot carries the confirm type here, not an option id, so one dialog class can serve
// the resets of different pages.
SubMenuItem* ConfirmRow(ThirdMenu* page, int32_t confirmType) {
  return page->AddRow<SubMenuItem>(OptionPageText(OptReset), confirmType,
                                   &NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
}

// No next class is passed, since the value is changed in the row. The default empty slot means
// that the page is not told of a change.
template <class Row>
Row* ChoiceRow(ThirdMenu* page, const XVariant<XStringConst>& text, int32_t option, XSlot changed = XSlot{}) {
  auto* row = page->AddRow<Row>(OptionPageText(text), option);
  row->OnSetOnValueChanged(changed);
  return row;
}

// Which motion rows each product series keeps.
struct SeriesMotionRows {
  // MotionRowsOf fills these by position, so the order of the fields must not change without its
  // table.
  bool ostrel480, ostrel240, mirvane, film240, film, cinema;
};

// Series 3, for example, keeps ostrel480 and film240, and an unknown series keeps film alone. No
// line sets both film240 and film, which matters because the two rows carry the same label.
SeriesMotionRows MotionRowsOf(int32_t series) {
  switch (series) {
    case 0: return {false, false, false, false, false, true};
    case 1: return {false, false, true, false, true, false};
    case 2: return {false, true, false, false, true, false};
    case 3: return {true, false, false, true, false, false};
    default: return {false, false, false, false, true, false};
  }
}

}  // namespace

// PictureMenu

PictureMenu::PictureMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_PictureMenu);
  MenuLevel = 3;
  OnSetCaption(OptionPageText(OptPictureCaption));
  // Rows is indexed by the enumerators, while the order of these calls is the order in which rows
  // are added to the page.
  Rows[kPictureMode] = ToggleValueRow(this, OptPictureMode, Product::OPTION_TYPE_PICTURE_MODE);
  Rows[kReset] = ConfirmRow(this, NonMenuSystem::ConfirmTypeResetAllPicture);
  Rows[kBacklight] = SliderRow(this, OptBacklight, Opt::OPTION_TYPE_BACKLIGHT, false);
  Rows[kContrast] = SliderRow(this, OptContrast, Opt::OPTION_TYPE_CONTRAST, false);
  Rows[kBrightness] = SliderRow(this, OptBrightness, Opt::OPTION_TYPE_BRIGHTNESS);
  Rows[kColor] = SliderRow(this, OptColor, Opt::OPTION_TYPE_COLOR);
  Rows[kTint] = SliderRow(this, OptTint, Opt::OPTION_TYPE_TINT, true, &NonMenuSystem::AdjustmentBarTint::EwClass);
  Rows[kSharpness] = SliderRow(this, OptSharpness, Opt::OPTION_TYPE_SHARPNESS);
  Rows[kAdvanced] = EntryRow(this, OptAdvancedPicture, &AdvancedPictureMenu::EwClass);
  Rows[kExpert] = EntryRow(this, OptExpertPicture, &ExpertPictureMenu::EwClass);
  // A change of this row calls RefreshGrayout, which locks or frees the rows around it.
  Rows[kLorvex] = ChoiceRow<SubMenuItemValueSelect>(this, OptLorvex, Product::OPTION_TYPE_LORVEX,
                                                    Ew::MakeSlot<&PictureMenu::RefreshGrayout>(this));
  ItemsNum = kRowCount;
}

// The backlight option is exchanged before ThirdMenu::Initialize, so the base start-up already
// works with the right one. The greying and the contrast text follow after it.
void PictureMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = PictureDevice();
  auto* backlight = Ew::Cast<AdjustItemSlider>(Rows[kBacklight].get());
  // With the light sensor on, the backlight is an offset around the sensor's choice.
  if (device->OnGetAutoBrightnessSensor() == 1) {
    backlight->OptionType = Product::OPTION_TYPE_BACKLIGHT_AUTO;
    backlight->OnSetSliderMiddlePoint(true);
  }
  ThirdMenu::Initialize(parameter);
  RefreshGrayout();
  // RefreshGrayout has left the contrast row disabled under this preset, so the row shows a word
  // in place of a slider.
  if (device->OnGetVideoPreset() == kPresetAuto) {
    auto* contrast = Ew::Cast<AdjustItemSlider>(Rows[kContrast].get());
    contrast->OnSetSliderVisible(false);
    contrast->OnSetValueString(OptionPageText(OptAuto));
  }
  // Opened from the quick menu, Back goes back to it.
  if (FromQuickMenu) PrevState = &QuickMenu::QuickMenu::EwClass;
}

// Works in two passes: the loop first sets the rows to the common lock state, which also
// re-enables them, then the special cases narrow that down. The picture mode and Lorvex rows are
// left out of the loop, so the viewer can still undo the lock.
void PictureMenu::RefreshGrayout(XObject*) {
  SkinBin::Wrapper* device = PictureDevice();
  int32_t preset = device->OnGetVideoPreset();
  bool locked = device->OnGetLorvex() != 0;
  for (Row row : {kReset, kBacklight, kContrast, kBrightness, kColor, kTint, kSharpness, kAdvanced, kExpert})
    Rows[row]->OnSetIsDisabled(locked);
  // While locked, this block must not run: a changed group would otherwise enable the reset row
  // again.
  if (!locked) {
    // This page's reset covers the three groups, so a change in any one of them is enough to
    // enable it.
    bool changed = GroupChanged("CommonPicture") || GroupChanged("AdvancedPicture") || GroupChanged("ExpertPicture");
    Rows[kReset]->OnSetIsDisabled(!changed);
    Rows[kContrast]->OnSetIsDisabled(preset == kPresetAuto);
  }
  // Expert settings belong to presets 2 to 4. With preset 3 the row stays as it was, with preset 5
  // it is greyed; a media player form or the quick menu greys it with any preset.
  if ((preset < 2 || preset > 4) || MediaPlayerFormOpen() || FromQuickMenu) Disable(Rows[kExpert]);
  if (PlayerFormsOpen()) Disable(Rows[kSharpness]);
}

// Return leaves the page, so the test pattern goes off before the base class acts on the key.
// TearDownMenus covers the case where the whole tree closes.
XObject* PictureMenu::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (key && key->KeyCode == Core::Return) {
    SkinBin::Wrapper* device = PictureDevice();
    if (device->OnGetTestPattern() != 0) device->OnSetTestPattern(0);
  }
  return ThirdMenu::HandleEvent(event);
}

// AdvancedPictureMenu

AdvancedPictureMenu::AdvancedPictureMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_AdvancedPictureMenu);
  PrevState = &PictureMenu::EwClass;
  MenuLevel = 4;
  OnSetCaption(OptionPageText(OptAdvancedPicture));
  Rows[kVantrel] = ToggleValueRow(this, OptVantrel, Opt::OPTION_TYPE_COLOR_MANAGER);
  Rows[kBaseColor] = EntryRow(this, OptBaseColorAdjustment, &BaseColorAdjustmentMenu::EwClass);
  // Kept in a local of its concrete type first, because the setters below are called on the arrow
  // row and Rows holds it as a general row.
  auto* temperature = AddRow<AdjustItemArrow>(OptionPageText(OptColorTemperature), Product::OPTION_TYPE_COLOR_TEMPERATURE,
                                               &NonMenuSystem::NoSliderAdjustmentBar::EwClass);
  // Left and Right open the bar; OK has nothing to do here.
  temperature->OnSetActivateKey(0);
  // Step and value are 0 and a fixed text is shown, so the row itself displays no number; the
  // adjusting happens in the bar it opens.
  temperature->OnSetStep(0);
  temperature->OnSetValue(0);
  temperature->OnSetValueString(OptionPageText(OptValue));
  Rows[kColorTemperature] = temperature;
  Rows[kAutoBrightness] = EntryRow(this, OptAutoBrightnessSensorSettings, &AutoBrightnessSensorMenu::EwClass);
  Rows[kColorSensor] = EntryRow(this, OptColorSensorSettings, &ColorSensorSettingsMenu::EwClass);
  Rows[kBrevix] = ToggleValueRow(this, OptBrevix, Product::OPTION_TYPE_BREVIX);
  Rows[kDynamicContrast] = SliderRow(this, OptDynamicContrast, Opt::OPTION_TYPE_DYNAMIC_CONTRAST, false);
  Rows[kStaticGamma] = SliderRow(this, OptStaticGamma, Product::OPTION_TYPE_STATIC_GAMMA);
  Rows[kNoiseReduction] = EntryRow(this, OptNoiseReduction, &NoiseReductionMenu::EwClass);
  Rows[kEdgeEnhancer] = EntryRow(this, OptEdgeEnhancer, &AmbrelMenu::EwClass);
  Rows[kOstrel480] = ToggleValueRow(this, OptOstrel480, Product::OPTION_TYPE_MIRVANE_240);
  Rows[kOstrel240] = ToggleValueRow(this, OptOstrel240, Product::OPTION_TYPE_OSTREL_240);
  Rows[kMirvane] = ToggleValueRow(this, OptMirvane, Product::OPTION_TYPE_MIRVANE);
  // This row and the next have the same label but different options. CheckSeries leaves at most
  // one of them on the page.
  Rows[kFilmStabilization240] =
      ToggleValueRow(this, OptFilmStabilization, Product::OPTION_TYPE_FILM_STABILIZATION_240);
  Rows[kFilmStabilization] = ToggleValueRow(this, OptFilmStabilization, Product::OPTION_TYPE_FILM_STABILIZATION);
  Rows[kCinemaMode] = ToggleValueRow(this, OptCinemaMode, Product::OPTION_TYPE_KVN_CINEMA_MODE);
  Rows[kReset] = ConfirmRow(this, NonMenuSystem::ConfirmTypeResetAdvancedPicture);
  // Counts the rows of every series; Drop lowers it as rows go.
  ItemsNum = kRowCount;
}

// Rows keeps its reference after a row is removed, so the parent group, not the pointer, tells
// whether the row is still on the page.
bool AdvancedPictureMenu::Has(Row row) const { return Rows[row] && Rows[row]->ParentGroup.get() == this; }

// Safe to repeat for the same row: the second call finds it gone and leaves ItemsNum alone. The
// focus is cleared before removal so that it cannot stay on a row outside the page.
void AdvancedPictureMenu::Drop(Row row) {
  if (!Has(row)) return;
  if (Focus.get() == Rows[row].get()) OnSetFocus(nullptr);
  RemoveItem(Rows[row]);
  --ItemsNum;
}

void AdvancedPictureMenu::CheckSeries(int32_t series) {
  // The colour sensor is not fitted to any series.
  Drop(kColorSensor);
  // With series 3 four of the six motion rows go as well as the colour sensor, so ItemsNum ends
  // five below kRowCount.
  SeriesMotionRows keep = MotionRowsOf(series);
  if (!keep.ostrel480) Drop(kOstrel480);
  if (!keep.ostrel240) Drop(kOstrel240);
  if (!keep.mirvane) Drop(kMirvane);
  if (!keep.film240) Drop(kFilmStabilization240);
  if (!keep.film) Drop(kFilmStabilization);
  if (!keep.cinema) Drop(kCinemaMode);
}

// The order matters: options are exchanged and rows dropped before the base start-up, and the
// greying comes last, on the final set of rows.
void AdvancedPictureMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = PictureDevice();
  int32_t series = device->OnGetSeriesType();
  if (device->OnGetVideoPreset() == kPresetAuto) {
    Rows[kColorTemperature]->OptionType = Product::OPTION_TYPE_COLOR_TEMPERATURE_AUTO;
    auto* contrast = Ew::Cast<AdjustItemSlider>(Rows[kDynamicContrast].get());
    // The automatic preset has its own dynamic contrast option, and its slider gets a middle point
    // that the normal one lacks.
    contrast->OptionType = Product::OPTION_TYPE_DYNAMIC_CONTRAST_AUTO;
    contrast->OnSetSliderMiddlePoint(true);
  }
  CheckSeries(series);
  // Drop may have cleared the focus, so the first remaining control takes it.
  if (!Focus) OnSetFocus(GetFirstCtrl());
  ThirdMenu::Initialize(parameter);
  RefreshGrayout();
}

// The rules add up: each can grey further rows and none lifts what another has set. Rows dropped
// for the series may be named too, because Rows still refers to them. The reset row alone is set
// both ways, at the end.
void AdvancedPictureMenu::RefreshGrayout() {
  SkinBin::Wrapper* device = PictureDevice();
  int32_t source = MainSourceType();
  int32_t preset = device->OnGetVideoPreset();
  bool players = PlayerFormsOpen();
  auto off = [this](std::initializer_list<Row> rows) {
    for (Row row : rows) Disable(Rows[row]);
  };
  if (source == kSourcePc || source == kSourceExternal)
    off({kVantrel, kBaseColor, kNoiseReduction, kEdgeEnhancer, kFilmStabilization240, kFilmStabilization});
  // For media the two groups depend on different forms: any media player form greys the colour
  // rows, while the photo forms grey the rows for noise, edges and film.
  if (source == kSourceMedia) {
    if (MediaPlayerFormOpen()) off({kVantrel, kBaseColor});
    if (players) off({kNoiseReduction, kEdgeEnhancer, kFilmStabilization240, kFilmStabilization});
  }
  if (source == kSourceExternal || (source == kSourceMedia && players))
    off({kBrevix, kDynamicContrast, kOstrel480, kMirvane, kCinemaMode});
  // The base colour page depends on the colour manager, so its entry is greyed while that is off.
  if (device->OnGetColorManager() == 0) off({kBaseColor});
  // Preset 7 loses these three rows; preset 6 also loses the five motion rows named further down.
  if (preset == 6 || preset == 7) off({kNoiseReduction, kEdgeEnhancer, kCinemaMode});
  Structures::VideoContentInfo* video = device->GetVideoContentInfo(0);
  // Without content information the signal checks are skipped and the rows stay as the source and
  // preset left them.
  if (video) {
    // An HDMI signal of 640 x 480 with PCSignal set keeps both rows, while 800 x 600 with PCSignal
    // set loses them.
    bool hdmiVga = (source == kSourceHdmi || source == kSourceDvi) && video->Width == 640 && video->Lines == 480;
    // A PC signal has nothing for these to work on; HDMI's 640 x 480 is video.
    if (!hdmiVga && video->PCSignal != 0) off({kNoiseReduction, kEdgeEnhancer});
    if (video->ScanType == kScanProgressive) off({kCinemaMode});
  }
  if (preset == 6) off({kOstrel240, kOstrel480, kMirvane, kFilmStabilization240, kFilmStabilization});
  // Series 3 is the one that keeps the ostrel480 row, so the 3D test is of use for that series
  // alone.
  if (device->OnGetSeriesType() == 3 && SkinBin::Setup3D::Is3DDisplay(device->ThreeDState.DisplayState))
    off({kOstrel480});
  Rows[kReset]->OnSetIsDisabled(!GroupChanged("AdvancedPicture"));
}

// ExpertPictureMenu

ExpertPictureMenu::ExpertPictureMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_ExpertPictureMenu);
  PrevState = &PictureMenu::EwClass;
  MenuLevel = 4;
  OnSetCaption(OptionPageText(OptExpertPicture));
  // A test pattern started here is switched off by PictureMenu on Return, or by TearDownMenus when
  // the menus close.
  Rows[kTestPattern] = ToggleValueRow(this, OptTestPattern, Product::OPTION_TYPE_TEST_PATTERN);
  Rows[kRGBFilter] = EntryRow(this, OptRGBFilter, &RGBFilterMenu::EwClass);
  Rows[kWhiteBalance] = EntryRow(this, OptWhiteBalance, &WhiteBalanceMenu::EwClass);
  Rows[kReset] = ConfirmRow(this, NonMenuSystem::ConfirmTypeResetExpertPicture);
  ItemsNum = kRowCount;
}

// The greying follows the base start-up. The test pattern needs a source other than media and no
// foreign net application; the RGB filter is refused for external and media sources and for the
// automatic preset.
void ExpertPictureMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  int32_t source = MainSourceType();
  if (source == kSourceMedia || ForeignNetAppInFront()) Disable(Rows[kTestPattern]);
  if (source == kSourceExternal || source == kSourceMedia || PictureDevice()->OnGetVideoPreset() == kPresetAuto)
    Disable(Rows[kRGBFilter]);
  // Set both ways, so the row is enabled as soon as the group holds a change.
  Rows[kReset]->OnSetIsDisabled(!GroupChanged("ExpertPicture"));
}

// WhiteBalanceMenu

WhiteBalanceMenu::WhiteBalanceMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_WhiteBalanceMenu);
  PrevState = &ExpertPictureMenu::EwClass;
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptWhiteBalance));
  Rows[kWindowDisplay] = ToggleValueRow(this, OptWindowDisplay, Product::OPTION_TYPE_WB_WINDOW_DISPLAY);
  // A change of the type calls RefreshWBType, which switches between the two entries below.
  Rows[kSettingType] = ChoiceRow<SubMenuItemValueSelect>(this, OptSettingType, Product::OPTION_TYPE_WB_SETTING_TYPE,
                                                         Ew::MakeSlot<&WhiteBalanceMenu::RefreshWBType>(this));
  Rows[kTwoPoint] = EntryRow(this, OptWhiteBalance2P, &WhiteBalance2PMenu::EwClass);
  Rows[kTenPoint] = EntryRow(this, OptWhiteBalance10P, &WhiteBalance10PMenu::EwClass);
  Rows[kCopyToAll] = AddRow<SubMenuItem>(OptionPageText(OptCopyToAllInputs), NonMenuSystem::ConfirmTypeCopyToAllInputs,
                                         &NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
  // Five rows are added but three counted, because Initialize removes two of them without touching
  // ItemsNum.
  ItemsNum = 3;
}

void WhiteBalanceMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // This set adjusts two points only: the type and the 10-point page stay out.
  RemoveItem(Rows[kSettingType]);
  // Rows still refers to the removed rows, so RefreshWBType can address them without a null test.
  RemoveItem(Rows[kTenPoint]);
  ThirdMenu::Initialize(parameter);
  if (MainSourceType() == kSourceMedia || ForeignNetAppInFront()) Disable(Rows[kWindowDisplay]);
}

// Type 0 enables the two-point entry and greys the ten-point one; any other type does the reverse,
// so exactly one of them is enabled.
void WhiteBalanceMenu::RefreshWBType(XObject*) {
  bool twoPoint = PictureDevice()->OnGetWB_SettingType() == 0;
  Rows[kTwoPoint]->OnSetIsDisabled(!twoPoint);
  Rows[kTenPoint]->OnSetIsDisabled(twoPoint);
}

// Return switches the white balance window off before the base class leaves the page, so it does
// not stay on the picture.
XObject* WhiteBalanceMenu::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (key && key->KeyCode == Core::Return) {
    SkinBin::Wrapper* device = PictureDevice();
    if (device->OnGetWB_WindowDisplay() != 0) device->OnSetWB_WindowDisplay(0);
  }
  return ThirdMenu::HandleEvent(event);
}

// WhiteBalance2PMenu, WhiteBalance10PMenu

WhiteBalance2PMenu::WhiteBalance2PMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_WhiteBalance2PMenu);
  PrevState = &WhiteBalanceMenu::EwClass;
  MenuLevel = 6;
  OnSetCaption(OptionPageText(OptWhiteBalance2P));
  // The rows are not kept in members, since this page has nothing to grey or exchange later. The
  // three offsets come first, then the three gains.
  SliderRow(this, OptRedOffset, Opt::OPTION_TYPE_RED_OFFSET);
  SliderRow(this, OptGreenOffset, Opt::OPTION_TYPE_GREEN_OFFSET);
  SliderRow(this, OptBlueOffset, Opt::OPTION_TYPE_BLUE_OFFSET);
  SliderRow(this, OptRedGain, Opt::OPTION_TYPE_RED_GAIN);
  SliderRow(this, OptGreenGain, Opt::OPTION_TYPE_GREEN_GAIN);
  SliderRow(this, OptBlueGain, Opt::OPTION_TYPE_BLUE_GAIN);
  ItemsNum = 6;
}

WhiteBalance10PMenu::WhiteBalance10PMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_WhiteBalance10PMenu);
  PrevState = &WhiteBalanceMenu::EwClass;
  // The same level as the two-point page, so both share one remembered item, MenuIndex[5] in the
  // menu subsystem.
  MenuLevel = 6;
  OnSetCaption(OptionPageText(OptWhiteBalance10P));
  SliderRow(this, OptIRE, Product::OPTION_TYPE_WHITE_BALANCE_IRE);
  SliderRow(this, OptRed, Product::OPTION_TYPE_WHITE_BALANCE_RED);
  SliderRow(this, OptGreen, Product::OPTION_TYPE_WHITE_BALANCE_GREEN);
  SliderRow(this, OptBlue, Product::OPTION_TYPE_WHITE_BALANCE_BLUE);
  ItemsNum = 4;
}

// RGBFilterMenu

RGBFilterMenu::RGBFilterMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_RGBFilterMenu);
  PrevState = &ExpertPictureMenu::EwClass;
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptRGBFilter));
  // One slot serves the three filters; RefreshRGBFilter tells them apart by the sender.
  XSlot refresh = Ew::MakeSlot<&RGBFilterMenu::RefreshRGBFilter>(this);
  Filters[0] = ChoiceRow<RGBFilterOptionItem>(this, OptRed, Product::OPTION_TYPE_RED_FILTER, refresh);
  Filters[1] = ChoiceRow<RGBFilterOptionItem>(this, OptGreen, Product::OPTION_TYPE_GREEN_FILTER, refresh);
  Filters[1]->OnSetBaseColor(kSwatchGreen);
  Filters[2] = ChoiceRow<RGBFilterOptionItem>(this, OptBlue, Product::OPTION_TYPE_BLUE_FILTER, refresh);
  Filters[2]->OnSetBaseColor(kSwatchBlue);
  // Colour and tint are the same options as on the picture page, repeated here so they can be
  // adjusted while a filter is on.
  ColorRow = AddRow<RGBFilterSliderItem>(OptionPageText(OptColor), Opt::OPTION_TYPE_COLOR,
                                         &NonMenuSystem::AdjustmentBar::EwClass);
  TintRow = AddRow<RGBFilterSliderItem>(OptionPageText(OptTint), Opt::OPTION_TYPE_TINT,
                                        &NonMenuSystem::AdjustmentBarTint::EwClass);
  ItemsNum = 5;
}

// OffCount is counted afresh from the rows after the base start-up. Passing this as the sender
// then matches no filter, so the call applies the greying without shifting the count.
void RGBFilterMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  OffCount = 0;
  for (auto& filter : Filters)
    if (filter->Value == 0) ++OffCount;
  RefreshRGBFilter(this);
}

// Keeps at least one colour on. It must be called once per real change with the changed filter as
// sender, because each such call moves OffCount by one.
void RGBFilterMenu::RefreshRGBFilter(XObject* sender) {
  for (auto& filter : Filters) {
    if (sender != filter.get()) continue;
    // A filter now at 0 has just gone off and adds one; otherwise it has just come on and takes
    // one away.
    OffCount += filter->Value == 0 ? 1 : -1;
  }
  for (auto& filter : Filters) {
    // With red off, switching blue off moves OffCount from 1 to 2, and green, still at 1, is
    // greyed so that it cannot go off too. Switching red on again gives 1, and green is released.
    if (OffCount == 2)
      filter->OnSetIsDisabled(filter->Value == 1 || filter->IsDisabled);
    else if (filter->IsDisabled)
      filter->OnSetIsDisabled(false);
  }
}

// Return puts the channels back on before the page is left; the value is written only if a filter
// is still active.
XObject* RGBFilterMenu::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (key && key->KeyCode == Core::Return) {
    SkinBin::Wrapper* device = PictureDevice();
    if (device->GetRGBFilter() != kAllChannelsOn) device->SetRGBFilter(kAllChannelsOn);
  }
  return ThirdMenu::HandleEvent(event);
}

// BaseColorAdjustmentMenu

BaseColorAdjustmentMenu::BaseColorAdjustmentMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_BaseColorAdjustmentMenu);
  PrevState = &AdvancedPictureMenu::EwClass;
  MenuLevel = 5;
  // The rows begin at 60, the bottom edge that Refresh gives the column headings.
  ItemYOffset = 60;
  ItemInterval = 2;
  // The height of 258 is repeated in Initialize; the two must change together.
  PageArea = MakeRect(0, 0, 526, 258);
  OnSetCaption(OptionPageText(OptBaseColorAdjustment));
  // The flag is needed because an empty colour cannot say that the row should keep its own; red is
  // the row that does.
  struct ColorRowText {
    const XVariant<XStringConst>* text;
    int32_t option;
    XColor color;
    bool colored;
  } const colors[kColorCount] = {
      {&OptRed, Product::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE, {}, false},
      {&OptGreen, Product::OPTION_TYPE_BASECOLOR_ADJUST_GREEN_HUE, kSwatchGreen, true},
      {&OptBlue, Product::OPTION_TYPE_BASECOLOR_ADJUST_BLUE_HUE, kSwatchBlue, true},
      {&OptYellow, Product::OPTION_TYPE_BASECOLOR_ADJUST_YELLOW_HUE, kSwatchYellow, true},
      {&OptMagenta, Product::OPTION_TYPE_BASECOLOR_ADJUST_MAGENTA_HUE, kSwatchMagenta, true},
      {&OptCyan, Product::OPTION_TYPE_BASECOLOR_ADJUST_CYAN_HUE, kSwatchCyan, true},
  };
  for (int32_t i = 0; i < kColorCount; ++i) {
    Colors[i] = AddRow<BaseColorAdjustItem>(OptionPageText(*colors[i].text), colors[i].option,
                                            &NonMenuSystem::BaseColorAdjustmentBar::EwClass);
    if (colors[i].colored) Colors[i]->OnSetBaseColor(colors[i].color);
  }
  ResetRow = ConfirmRow(this, NonMenuSystem::ConfirmTypeResetBaseColor);
  // The extra one is the reset row; the headings are not counted.
  ItemsNum = kColorCount + 1;
  // The headings are members of the page and are added as plain views, so IsExcluded has to name
  // each of them.
  Views::Text* headings[] = {&HueHeading, &SaturationHeading, &BrightnessHeading};
  for (Views::Text* heading : headings) {
    heading->OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
    heading->OnSetAlignH(1);
    heading->OnSetColor(MenuColors::StandardTextColor);
    Add(heading, 0);
  }
  // Sets the heading texts through the same method that renews them on a later re-initialization.
  EwReInit();
}

void BaseColorAdjustmentMenu::EwReInit() {
  ThirdMenu::EwReInit();
  HueHeading.OnSetString(OptionPageText(OptHue));
  SaturationHeading.OnSetString(OptionPageText(OptSaturation));
  BrightnessHeading.OnSetString(OptionPageText(OptBrightness));
}

// Keeps the headings from being treated as rows. A further heading added to the page has to be
// listed here as well; other views are judged by the base class.
bool BaseColorAdjustmentMenu::IsExcluded(Core::View* view) {
  return view == &HueHeading || view == &SaturationHeading || view == &BrightnessHeading ||
         ThirdMenu::IsExcluded(view);
}

// The fixed height is set after the base start-up, which may size the page itself. The top edge is
// kept: a top of 0 gives a bottom of 258.
void BaseColorAdjustmentMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  XRect bounds = Bounds;
  bounds.Point2.Y = bounds.Point1.Y + 258;
  OnSetBounds(bounds);
}

void BaseColorAdjustmentMenu::Refresh() {
  // The base class lays out first, then the headings get their fixed places.
  ThirdMenu::Refresh();
  // The medium font needs 22 px: the headings rise by two to stay above the rows.
  HueHeading.OnSetBounds(MakeRect(136, 38, 136 + 115, 60));
  // The columns are 115 wide and start 117 apart, at 136, 253 and 370, which leaves gaps of 2.
  SaturationHeading.OnSetBounds(MakeRect(253, 38, 253 + 115, 60));
  BrightnessHeading.OnSetBounds(MakeRect(370, 38, 370 + 115, 60));
}

// ColorSensorSettingsMenu

ColorSensorSettingsMenu::ColorSensorSettingsMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_ColorSensorMenu);
  PrevState = &AdvancedPictureMenu::EwClass;
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptColorSensorSettings));
  // The same option as on the auto brightness page, but stepped in place there is no overlay to
  // open.
  ChoiceRow<SubMenuItemValueSelect>(this, OptAutoBrightnessSensor, Product::OPTION_TYPE_AUTO_BRIGHTNESS_SENSOR);
  EntryRow(this, OptBacklightAdjustmentPro, nullptr);
  ChoiceRow<SubMenuItemValueSelect>(this, OptRoomLighting, Product::OPTION_TYPE_ROOM_LIGHTING);
  ItemsNum = 3;
}

// AutoBrightnessSensorMenu

AutoBrightnessSensorMenu::AutoBrightnessSensorMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_AutoBrightnessSensorMenu);
  PrevState = &AdvancedPictureMenu::EwClass;
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptAutoBrightnessSensorSettings));
  SensorRow = ToggleValueRow(this, OptAutoBrightnessSensor, Product::OPTION_TYPE_AUTO_BRIGHTNESS_SENSOR);
  BacklightProRow = EntryRow(this, OptBacklightAdjustmentPro, &NonMenuSystem::BacklightAdjustmentProDialog::EwClass);
  ItemsNum = 2;
}

// The sensor row is greyed before the base start-up under the automatic preset; RefreshGrayout
// then deals with the backlight row alone.
void AutoBrightnessSensorMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  if (PictureDevice()->OnGetVideoPreset() == kPresetAuto) Disable(SensorRow);
  ThirdMenu::Initialize(parameter);
  RefreshGrayout();
}

void AutoBrightnessSensorMenu::RefreshGrayout() {
  // Only the value 1 counts as the sensor being on, the same test PictureMenu uses to choose its
  // backlight option.
  BacklightProRow->OnSetIsDisabled(PictureDevice()->OnGetAutoBrightnessSensor() != 1);
}

// NoiseReductionMenu

NoiseReductionMenu::NoiseReductionMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_NoiseReductionMenu);
  PrevState = &AdvancedPictureMenu::EwClass;
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptNoiseReduction));
  // Both settings are simple toggles, so this page needs no Initialize of its own;
  // AdvancedPictureMenu decides whether its entry can be chosen.
  ToggleValueRow(this, OptMpegNR, Opt::OPTION_TYPE_DIGITAL_NR);
  ToggleValueRow(this, OptDNR, Product::OPTION_TYPE_DNR);
  ItemsNum = 2;
}

// AmbrelMenu

AmbrelMenu::AmbrelMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_AmbrelMenu);
  PrevState = &AdvancedPictureMenu::EwClass;
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptEdgeEnhancer));
  EnhancerRow = ToggleValueRow(this, OptEdgeEnhancer, Opt::OPTION_TYPE_SUPER_RESOLUTION);
  LevelRow = SliderRow(this, OptLevel, Product::OPTION_TYPE_SUPER_RESOLUTION_LEVEL);
  ItemsNum = 2;
}

// The option and slider style are exchanged before the base start-up. Here the automatic option is
// the one without a middle point, the reverse of the backlight and dynamic contrast rows.
void AmbrelMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = PictureDevice();
  if (device->OnGetVideoPreset() == kPresetAuto) {
    LevelRow->OptionType = Product::OPTION_TYPE_SUPER_RESOLUTION_LEVEL_AUTO;
    LevelRow->OnSetSliderMiddlePoint(false);
  }
  ThirdMenu::Initialize(parameter);
  // The level has no use while the enhancer is off, so a status of 0 greys it.
  if (device->OnGetSuperResolutionStatus() == 0) Disable(LevelRow);
}

// PCSettingsMenu, PicturePositionMenu

PCSettingsMenu::PCSettingsMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_PCSettingsMenu);
  // The display-settings page is not built yet: Back from here returns nowhere.
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptPCSettings));
  SliderRow(this, OptHorizontalPosition, Opt::OPTION_TYPE_HORIZONTAL_POSITION);
  SliderRow(this, OptVerticalPosition, Opt::OPTION_TYPE_VERTICAL_POSITION);
  SliderRow(this, OptClockPhase, Opt::OPTION_TYPE_VGA_PHASE);
  SliderRow(this, OptSamplingClock, Opt::OPTION_TYPE_HORIZONTAL_SIZE);
  // Counts as the fifth row after the four sliders, which ItemsNum below must reflect.
  ConfirmRow(this, NonMenuSystem::ConfirmTypeResetPCSettings);
  ItemsNum = 5;
}

PicturePositionMenu::PicturePositionMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_PicturePositionMenu);
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptPicturePosition));
  // The same option as the vertical position on the PC page, but shown without a middle point.
  SliderRow(this, OptVerticalPosition, Opt::OPTION_TYPE_VERTICAL_POSITION, false);
  ConfirmRow(this, NonMenuSystem::ConfirmTypeResetPicturePosition);
  ItemsNum = 2;
}

// ZorvikMenu

ZorvikMenu::ZorvikMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  OnSetWinID(WinIDs::WIN_ID_Zorvik);
  // Back leads to the system information dialog, since this page belongs to the service screens
  // and not to the picture pages.
  PrevState = &NonMenuSystem::SystemInfoDialog::EwClass;
  MenuLevel = 5;
  OnSetCaption(OptionPageText(OptZorvik));
  auto* row = ChoiceRow<SubMenuItemValueSelect>(this, OptZorvik, Product::OPTION_TYPE_SYSINFO_ZORVIK);
  // The row gets fixed bounds, 490 wide and 25 high, instead of keeping those from AddRow.
  row->OnSetBounds(MakeRect(20, 70, 510, 95));
  ItemsNum = 1;
}

// Hands over the class object, so that the other subsystem can reach this page without naming its
// type. MenuSystem::Initialize calls it, so the class is known from then on.
void RegisterZorvikMenu() { NonMenuSystem::SetServiceMenuClass(&ZorvikMenu::EwClass); }

}  // namespace MenuSystem

// The picture, colour and sound option pages: every page as its constructor
// builds it, the rows each page drops and greys by series, preset, source
// and signal, the adjustment bar behind a slider, the picture-settings lock,
// the RGB filter that keeps one channel on, the white-balance entries, the
// sound values changed in place with the mute ended, dynamic volume against
// dynamic range control, the hidden equaliser page; reference pictures and
// the text-fit check in three languages.
#include <cctype>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "menu_support.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_product.h"
#include "platform/xpm_sources.h"
#include "tests/support/text_fit.h"
#include "units/MenuSystem/PicturePages.h"
#include "units/MenuSystem/SoundPages.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/NonMenuSystem/BacklightAdjustment.h"
#include "units/NonMenuSystem/BaseColorAdjustment.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"

namespace PicturePageTests {
namespace {

using namespace MenuTests;
using MenuSystem::SubMenuItem;
namespace Opt = OptionDatabase;
namespace Product = SkinBin;
namespace NMS = NonMenuSystem;

// Source positions of the simulated line-up and their types.
constexpr int32_t kTunerSource = 0;    // type 1
constexpr int32_t kHdmiSource = 15;    // type 5
constexpr int32_t kVgaSource = 21;     // type 6
constexpr int32_t kExtSource = 22;     // type 7
constexpr int32_t kUsbSource = 23;     // type 9

// Helpers here work in two directions: some put the simulated set into a known state (signal,
// source, mute), the others read a page's rows back as pointers or texts. The tests driven by a
// table of cases set the state first and open the page afterwards, since a page drops, greys and
// rebinds its rows for the state it finds when it opens.
class PicturePagesTest : public PageTest {
 protected:
  // Gives the tests a common signal to start from: 1920 x 1080, scan 1, no PC flag. With it Cinema
  // Mode stays usable on series 0, so a test that sets no signal of its own can expect that row to
  // be free.
  void SetUp() override {
    PageTest::SetUp();
    // A fatal failure in the base set-up returns from that function alone, so it has to be asked
    // for here before the simulator is touched.
    if (HasFatalFailure()) return;
    Video(1920, 1080, 1, false);
  }
  // Scan 1 is used for interlaced and 2 for progressive pictures. The ASSERT inside leaves this
  // helper and not the calling test, which runs on with the failure recorded.
  static void Video(int32_t width, int32_t lines, int32_t scan, bool pcSignal) {
    // The PC flag goes into two neighbouring words, at index 7 and 8, and both must agree for the
    // cases to describe one signal. The words after the scan type are otherwise the same for every
    // call.
    int32_t words[12] = {width, lines, scan, 0, 0, 0, 9, pcSignal ? 1 : 0, pcSignal ? 1 : 0, 0, 0, 0};
    ASSERT_EQ(0, XPMSIM_SetVideoContent(0, words));
  }
  static void Source(int32_t source) { ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), source)); }
  // Lists the option rows in the page's own order and skips controls of other classes, so an index
  // into this list need not equal the index GetCtrlAt() takes. The pointers are borrowed from the
  // page; fetch them again after a page has been closed and reopened.
  std::vector<SubMenuItem*> Rows(MenuSystem::ThirdMenu* page) {
    std::vector<SubMenuItem*> rows;
    for (int32_t i = 0; i < page->GetCount(); ++i)
      if (auto* row = Ew::Cast<SubMenuItem>(page->GetCtrlAt(i))) rows.push_back(row);
    return rows;
  }
  std::vector<std::string> Texts(MenuSystem::ThirdMenu* page) {
    std::vector<std::string> texts;
    for (SubMenuItem* row : Rows(page)) texts.push_back(TestSupport::A(row->Text));
    return texts;
  }
  // Keeps the page's order, so a direct comparison with an expected list checks the order as well
  // as the set of greyed rows.
  std::vector<std::string> DisabledTexts(MenuSystem::ThirdMenu* page) {
    std::vector<std::string> texts;
    for (SubMenuItem* row : Rows(page))
      if (row->IsDisabled) texts.push_back(TestSupport::A(row->Text));
    return texts;
  }
  // Finds a row by the option it is bound to, which tells apart rows with equal texts and shows a
  // switch from a manual to an automatic id. The first match wins: option 0 is shared by many
  // entries and would give the topmost of them. Null means no row has the id, and some tests
  // expect exactly that.
  SubMenuItem* RowWith(MenuSystem::ThirdMenu* page, int32_t option) {
    for (SubMenuItem* row : Rows(page))
      if (row->OptionType == option) return row;
    return nullptr;
  }
  // Moves the focus onto the row and presses a key on it.
  XObject* PressOn(MenuSystem::ThirdMenu* page, SubMenuItem* row, uint16_t key) {
    // The focus is set directly instead of by arrow keys, so a greyed row can be given a key too.
    // Settling before the key lets the focus change finish first. The result is passed on from
    // Press().
    page->OnSetFocus(row);
    Settle();
    return Press(key);
  }
  void Mute(bool on) { device->OnSetMute(on ? 1 : 0); }
};

// One expected row. The strings and class pointers are compared with the row's Text, class,
// OptionType and NextState; a null in opens means the row leads to no page or dialog, as with the
// choices that change in place.
struct RowSpec {
  const char* text;
  XClass kind;
  int32_t option;
  XClass opens;
  // The default lets rows without a mark leave the field out, and the build test looks at
  // SliderMiddlePoint only from 0 upwards.
  int middle = -1;  // a slider's centre mark: 0, 1; -1 for other rows
};

// One expected page. itemsNum is kept apart from the number of rows because the two can differ
// before the page is opened: White Balance is built with five rows but an ItemsNum of 3, the
// number it shows once open.
struct PageSpec {
  XClass page;
  int32_t winId;
  int32_t level;
  // Null for pages that have no page to return to by PrevState, such as PICTURE and SOUND at level
  // 3.
  XClass previous;
  const char* caption;
  int32_t itemsNum;
  std::vector<RowSpec> rows;
};

// These are addresses of class descriptors, so comparing them tests for the exact class. A row of
// a derived class would not pass for its base, which is how a plain slider is told from one that
// changes in place.
XClass const kValue = &MenuSystem::SubMenuItemValue::EwClass;
XClass const kSelect = &MenuSystem::SubMenuItemValueSelect::EwClass;
XClass const kEntry = &MenuSystem::SubMenuItem::EwClass;
XClass const kSlider = &MenuSystem::AdjustItemSlider::EwClass;
XClass const kSliderSelect = &MenuSystem::AdjustItemSliderSelect::EwClass;
XClass const kArrow = &MenuSystem::AdjustItemArrow::EwClass;
XClass const kBaseColor = &MenuSystem::BaseColorAdjustItem::EwClass;
XClass const kFilter = &MenuSystem::RGBFilterOptionItem::EwClass;
XClass const kFilterSlider = &MenuSystem::RGBFilterSliderItem::EwClass;
XClass const kToggle = &NMS::ToggleOptionOverlay::EwClass;
XClass const kBar = &NMS::AdjustmentBar::EwClass;
XClass const kTintBar = &NMS::AdjustmentBarTint::EwClass;
XClass const kConfirm = &NMS::ConfirmMultiOptionDialog::EwClass;
XClass const kColorBar = &NMS::BaseColorAdjustmentBar::EwClass;

// Builds the table afresh and returns it by value. A range-based for over the result keeps it
// alive for the whole loop, so references to its entries are valid inside the loop but must not be
// kept beyond it. The build test, the reference pictures and the text-fit check walk the same
// table, so a page added here enters all three.
std::vector<PageSpec> PageSpecs() {
  using namespace MenuSystem;
  // The rows are those the constructor makes, before series, preset or source remove or rebind
  // one. Entries that open a page carry option 0, while entries that open the confirmation carry a
  // number of their own, for example 17 for the Reset of the picture page and 18 for that of the
  // advanced page.
  return {
      {&PictureMenu::EwClass, 0x01000151, 3, nullptr, "PICTURE", 11,
       {{"Picture Mode", kValue, Product::OPTION_TYPE_PICTURE_MODE, kToggle},
        {"Reset", kEntry, 17, kConfirm},
        {"Backlight", kSlider, Opt::OPTION_TYPE_BACKLIGHT, kBar, 0},
        {"Contrast", kSlider, Opt::OPTION_TYPE_CONTRAST, kBar, 0},
        {"Brightness", kSlider, Opt::OPTION_TYPE_BRIGHTNESS, kBar, 1},
        {"Color", kSlider, Opt::OPTION_TYPE_COLOR, kBar, 1},
        {"Tint", kSlider, Opt::OPTION_TYPE_TINT, kTintBar, 1},
        {"Sharpness", kSlider, Opt::OPTION_TYPE_SHARPNESS, kBar, 1},
        {"Advanced Picture Settings", kEntry, 0, &AdvancedPictureMenu::EwClass},
        {"Expert Picture Settings", kEntry, 0, &ExpertPictureMenu::EwClass},
        {"Lorvex", kSelect, Product::OPTION_TYPE_LORVEX, nullptr}}},
      {&AdvancedPictureMenu::EwClass, 0x01001511, 4, &PictureMenu::EwClass, "Advanced Picture Settings", 17,
       {{"Vantrel", kValue, Opt::OPTION_TYPE_COLOR_MANAGER, kToggle},
        {"Base Color Adjustment", kEntry, 0, &BaseColorAdjustmentMenu::EwClass},
        {"Color Temperature", kArrow, Product::OPTION_TYPE_COLOR_TEMPERATURE, &NMS::NoSliderAdjustmentBar::EwClass},
        {"Auto Brightness Sensor Settings", kEntry, 0, &AutoBrightnessSensorMenu::EwClass},
        {"Color Sensor Settings", kEntry, 0, &ColorSensorSettingsMenu::EwClass},
        {"Brevix", kValue, Product::OPTION_TYPE_BREVIX, kToggle},
        {"Dynamic Contrast", kSlider, Opt::OPTION_TYPE_DYNAMIC_CONTRAST, kBar, 0},
        {"Static Gamma", kSlider, Product::OPTION_TYPE_STATIC_GAMMA, kBar, 1},
        {"Noise Reduction", kEntry, 0, &NoiseReductionMenu::EwClass},
        {"Edge Enhancer", kEntry, 0, &AmbrelMenu::EwClass},
        {"Ostrel 480", kValue, Product::OPTION_TYPE_MIRVANE_240, kToggle},
        {"Ostrel 240", kValue, Product::OPTION_TYPE_OSTREL_240, kToggle},
        {"Mirvane", kValue, Product::OPTION_TYPE_MIRVANE, kToggle},
        {"Film Stabilization", kValue, Product::OPTION_TYPE_FILM_STABILIZATION_240, kToggle},
        {"Film Stabilization", kValue, Product::OPTION_TYPE_FILM_STABILIZATION, kToggle},
        {"Cinema Mode", kValue, Product::OPTION_TYPE_KVN_CINEMA_MODE, kToggle},
        {"Reset", kEntry, 18, kConfirm}}},
      {&ExpertPictureMenu::EwClass, 0x01001512, 4, &PictureMenu::EwClass, "Expert Picture Settings", 4,
       {{"Test Pattern", kValue, Product::OPTION_TYPE_TEST_PATTERN, kToggle},
        {"RGB Filter", kEntry, 0, &RGBFilterMenu::EwClass},
        {"White Balance", kEntry, 0, &WhiteBalanceMenu::EwClass},
        {"Reset", kEntry, 19, kConfirm}}},
      {&WhiteBalanceMenu::EwClass, 0x01015122, 5, &ExpertPictureMenu::EwClass, "White Balance", 3,
       {{"Window Display", kValue, Product::OPTION_TYPE_WB_WINDOW_DISPLAY, kToggle},
        {"Setting Type", kSelect, Product::OPTION_TYPE_WB_SETTING_TYPE, nullptr},
        {"2P White Balance", kEntry, 0, &WhiteBalance2PMenu::EwClass},
        {"10P White Balance", kEntry, 0, &WhiteBalance10PMenu::EwClass},
        {"Copy to All Inputs", kEntry, 21, kConfirm}}},
      {&WhiteBalance2PMenu::EwClass, 0x01151211, 6, &WhiteBalanceMenu::EwClass, "2P White Balance", 6,
       {{"Red-Offset", kSlider, Opt::OPTION_TYPE_RED_OFFSET, kBar, 1},
        {"Green-Offset", kSlider, Opt::OPTION_TYPE_GREEN_OFFSET, kBar, 1},
        {"Blue-Offset", kSlider, Opt::OPTION_TYPE_BLUE_OFFSET, kBar, 1},
        {"Red-Gain", kSlider, Opt::OPTION_TYPE_RED_GAIN, kBar, 1},
        {"Green-Gain", kSlider, Opt::OPTION_TYPE_GREEN_GAIN, kBar, 1},
        {"Blue-Gain", kSlider, Opt::OPTION_TYPE_BLUE_GAIN, kBar, 1}}},
      {&WhiteBalance10PMenu::EwClass, 0x01151212, 6, &WhiteBalanceMenu::EwClass, "10P White Balance", 4,
       {{"IRE", kSlider, Product::OPTION_TYPE_WHITE_BALANCE_IRE, kBar, 1},
        {"Red", kSlider, Product::OPTION_TYPE_WHITE_BALANCE_RED, kBar, 1},
        {"Green", kSlider, Product::OPTION_TYPE_WHITE_BALANCE_GREEN, kBar, 1},
        {"Blue", kSlider, Product::OPTION_TYPE_WHITE_BALANCE_BLUE, kBar, 1}}},
      {&RGBFilterMenu::EwClass, 0x01015121, 5, &ExpertPictureMenu::EwClass, "RGB Filter", 5,
       {{"Red", kFilter, Product::OPTION_TYPE_RED_FILTER, nullptr},
        {"Green", kFilter, Product::OPTION_TYPE_GREEN_FILTER, nullptr},
        {"Blue", kFilter, Product::OPTION_TYPE_BLUE_FILTER, nullptr},
        {"Color", kFilterSlider, Opt::OPTION_TYPE_COLOR, kBar, 1},
        {"Tint", kFilterSlider, Opt::OPTION_TYPE_TINT, kTintBar, 1}}},
      {&BaseColorAdjustmentMenu::EwClass, 0x01015111, 5, &AdvancedPictureMenu::EwClass, "Base Color Adjustment", 7,
       {{"Red", kBaseColor, Product::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE, kColorBar},
        {"Green", kBaseColor, Product::OPTION_TYPE_BASECOLOR_ADJUST_GREEN_HUE, kColorBar},
        {"Blue", kBaseColor, Product::OPTION_TYPE_BASECOLOR_ADJUST_BLUE_HUE, kColorBar},
        {"Yellow", kBaseColor, Product::OPTION_TYPE_BASECOLOR_ADJUST_YELLOW_HUE, kColorBar},
        {"Magenta", kBaseColor, Product::OPTION_TYPE_BASECOLOR_ADJUST_MAGENTA_HUE, kColorBar},
        {"Cyan", kBaseColor, Product::OPTION_TYPE_BASECOLOR_ADJUST_CYAN_HUE, kColorBar},
        {"Reset", kEntry, 22, kConfirm}}},
      // Kept apart from the base-colour page's id, which it shared.
      {&ColorSensorSettingsMenu::EwClass, WinIDs::WIN_ID_ColorSensorMenu, 5, &AdvancedPictureMenu::EwClass,
       "Color Sensor Settings", 3,
       {{"Auto Brightness Sensor", kSelect, Product::OPTION_TYPE_AUTO_BRIGHTNESS_SENSOR, nullptr},
        {"Backlight Adjustment Pro", kEntry, 0, nullptr},
        {"Room Lighting", kSelect, Product::OPTION_TYPE_ROOM_LIGHTING, nullptr}}},
      {&AutoBrightnessSensorMenu::EwClass, 0x01015112, 5, &AdvancedPictureMenu::EwClass,
       "Auto Brightness Sensor Settings", 2,
       {{"Auto Brightness Sensor", kValue, Product::OPTION_TYPE_AUTO_BRIGHTNESS_SENSOR, kToggle},
        {"Backlight Adjustment Pro", kEntry, 0, &NMS::BacklightAdjustmentProDialog::EwClass}}},
      {&NoiseReductionMenu::EwClass, 0x01015113, 5, &AdvancedPictureMenu::EwClass, "Noise Reduction", 2,
       {{"MPEG NR", kValue, Opt::OPTION_TYPE_DIGITAL_NR, kToggle},
        {"DNR", kValue, Product::OPTION_TYPE_DNR, kToggle}}},
      {&AmbrelMenu::EwClass, 0x01015114, 5, &AdvancedPictureMenu::EwClass, "Edge Enhancer", 2,
       {{"Edge Enhancer", kValue, Opt::OPTION_TYPE_SUPER_RESOLUTION, kToggle},
        {"Level", kSlider, Product::OPTION_TYPE_SUPER_RESOLUTION_LEVEL, kBar, 1}}},
      // The display-settings page above these two is not built yet.
      {&PCSettingsMenu::EwClass, 0x01015452, 5, nullptr, "PC Settings", 5,
       {{"Horizontal Position", kSlider, Opt::OPTION_TYPE_HORIZONTAL_POSITION, kBar, 1},
        {"Vertical Position", kSlider, Opt::OPTION_TYPE_VERTICAL_POSITION, kBar, 1},
        {"Clock Phase", kSlider, Opt::OPTION_TYPE_VGA_PHASE, kBar, 1},
        {"Sampling Clock", kSlider, Opt::OPTION_TYPE_HORIZONTAL_SIZE, kBar, 1},
        {"Reset", kEntry, 42, kConfirm}}},
      {&PicturePositionMenu::EwClass, 0x01015451, 5, nullptr, "Picture Position", 2,
       {{"Vertical Position", kSlider, Opt::OPTION_TYPE_VERTICAL_POSITION, kBar, 0},
        {"Reset", kEntry, 41, kConfirm}}},
      {&ZorvikMenu::EwClass, 0x01015521, 5, &NMS::SystemInfoDialog::EwClass, "Zorvik", 1,
       {{"Zorvik", kSelect, Product::OPTION_TYPE_SYSINFO_ZORVIK, nullptr}}},
      {&SoundMenu::EwClass, 0x01000152, 3, nullptr, "SOUND", 7,
       {{"MTS", kSelect, Opt::OPTION_TYPE_MTS, nullptr},
        {"Balance", kSliderSelect, Opt::OPTION_TYPE_BALANCE, nullptr, 1},
        {"Bass", kSliderSelect, Opt::OPTION_TYPE_BASS, nullptr, 1},
        {"Treble", kSliderSelect, Opt::OPTION_TYPE_TREBLE, nullptr, 1},
        {"Advanced Sound Settings", kEntry, 0, &AdvancedSoundSettingsMenu::EwClass},
        {"Dynamic Volume", kSelect, Opt::OPTION_TYPE_DYNAMIC_VOLUME, nullptr},
        {"Dynamic Range Control", kSelect, Product::OPTION_TYPE_DYNAMIC_RANGE_CONTROL, nullptr}}},
      {&AdvancedSoundSettingsMenu::EwClass, 0x01001521, 4, &SoundMenu::EwClass, "Advanced Sound Settings", 2,
       {{"Voice Enhancement", kSelect, Product::OPTION_TYPE_VOICE_ENHANCEMENT, nullptr},
        {"Dynamic Bass Boost", kSelect, Product::OPTION_TYPE_DYNAMIC_BASS_BOOST, nullptr}}},
      {&AudysseyEQMenu::EwClass, 0x01015211, 5, &AdvancedSoundSettingsMenu::EwClass, "Audyssey EQ", 1,
       {{"Audyssey EQ", kSelect, Opt::OPTION_TYPE_AUDYSSEY_EQ, nullptr}}},
  };
}

// Checks the pages in their raw state. They are created from their class pointer and never opened,
// so the rows that opening would drop are still present: the advanced page has 17 here, but 11
// when opened on series 0.
TEST_F(PicturePagesTest, EveryPageIsBuiltAsItsTableSays) {
  Start();
  for (const PageSpec& spec : PageSpecs()) {
    SCOPED_TRACE(spec.caption);
    // The page class is known only at run time, hence the creation through a class pointer and the
    // cast. The cast gives null for a class that is no ThirdMenu, which the next check turns into
    // a clear failure.
    auto* page = Hold(Ew::Cast<MenuSystem::ThirdMenu>(EwNewObjectIndirect(spec.page, 0)));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->WinID, spec.winId);
    EXPECT_EQ(page->MenuLevel, spec.level);
    EXPECT_EQ(page->PrevState, spec.previous);
    EXPECT_EQ(page->Layer, 8);
    EXPECT_EQ(TestSupport::A(page->Caption), spec.caption);
    EXPECT_EQ(page->ItemsNum, spec.itemsNum);
    std::vector<SubMenuItem*> rows = Rows(page);
    // Has to be fatal: the code below takes the front row and uses one index for both lists, so
    // lists of different length would be read past their end.
    ASSERT_EQ(rows.size(), spec.rows.size());
    EXPECT_EQ(page->Focus.get(), rows.front()) << "the first row has the focus";
    for (size_t i = 0; i < rows.size(); ++i) {
      const RowSpec& want = spec.rows[i];
      SCOPED_TRACE(std::to_string(i + 1) + " " + want.text);
      EXPECT_EQ(TestSupport::A(rows[i]->Text), want.text);
      // Compares the exact class, whereas the cast further down also accepts derived classes.
      EXPECT_EQ(EwClassOf(rows[i]), want.kind);
      EXPECT_EQ(rows[i]->OptionType, want.option);
      EXPECT_EQ(rows[i]->NextState, want.opens);
      // The cast to AdjustItemSlider must also succeed for the sliders that change in place and
      // for those of the RGB filter page, since their rows in the table carry a mark as well.
      if (want.middle >= 0) {
        auto* slider = Ew::Cast<MenuSystem::AdjustItemSlider>(rows[i]);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->SliderMiddlePoint, want.middle == 1);
      }
    }
  }
}

// Of the 17 rows built, nine stay whatever the series, Color Sensor Settings goes in all the
// series tested, and one or two of the six motion rows remain ahead of Reset. Series 0 therefore
// shows 9 + 1 + 1 = 11 rows and series 1 shows 9 + 2 + 1 = 12.
TEST_F(PicturePagesTest, TheAdvancedPageKeepsTheMotionRowsOfItsSeries) {
  Start();
  const std::vector<std::string> common = {"Vantrel", "Base Color Adjustment", "Color Temperature",
                                           "Auto Brightness Sensor Settings", "Brevix", "Dynamic Contrast",
                                           "Static Gamma", "Noise Reduction", "Edge Enhancer"};
  struct Case {
    uint16_t series;
    // Ids are used instead of texts because two different rows are both called Film Stabilization;
    // a text could not tell which of them was kept.
    std::vector<int32_t> motion;  // option ids of the motion rows kept, in order
  } cases[] = {
      {0, {Product::OPTION_TYPE_KVN_CINEMA_MODE}},
      {1, {Product::OPTION_TYPE_MIRVANE, Product::OPTION_TYPE_FILM_STABILIZATION}},
      {2, {Product::OPTION_TYPE_OSTREL_240, Product::OPTION_TYPE_FILM_STABILIZATION}},
      {3, {Product::OPTION_TYPE_MIRVANE_240, Product::OPTION_TYPE_FILM_STABILIZATION_240}},
      {5, {Product::OPTION_TYPE_FILM_STABILIZATION}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("series " + std::to_string(c.series));
    // The series must be set before the page opens, because the choice of rows is made for the
    // page being opened. Closing the page at the end of the loop lets the next series start with a
    // new one.
    device->OnSetSeriesType(c.series);
    MenuSystem::ThirdMenu* page = OpenPage(&MenuSystem::AdvancedPictureMenu::EwClass);
    ASSERT_NE(page, nullptr);
    std::vector<SubMenuItem*> rows = Rows(page);
    // Fatal because the loops below index by position. The failure message prints the texts, so a
    // row that is missing or extra can be seen directly.
    ASSERT_EQ(rows.size(), common.size() + c.motion.size() + 1) << ::testing::PrintToString(Texts(page));
    for (size_t i = 0; i < common.size(); ++i) EXPECT_EQ(TestSupport::A(rows[i]->Text), common[i]);
    for (size_t i = 0; i < c.motion.size(); ++i) EXPECT_EQ(rows[common.size() + i]->OptionType, c.motion[i]);
    EXPECT_EQ(TestSupport::A(rows.back()->Text), "Reset");
    // The count has to follow the rows that were dropped; the 17 set by the constructor would no
    // longer match what is on the page.
    EXPECT_EQ(page->ItemsNum, static_cast<int32_t>(rows.size()));
    EXPECT_EQ(page->Focus.get(), rows.front());
    page->Close();
  }
}

// Greying is checked here apart from dropping: a dropped row appears in neither list, so the
// expected names depend on the series of the case. Cinema Mode can be greyed on series 0 but does
// not exist on series 1.
TEST_F(PicturePagesTest, TheAdvancedPageGreysWhatTheSourcePresetAndSignalLeaveNoUseFor) {
  Start();
  // Neighbouring cases differ in few values to isolate a rule. The two HDMI cases change only the
  // picture size: 640 x 480 flagged as PC greys nothing but Reset, while 1024 x 768 with the same
  // flag greys Noise Reduction and Edge Enhancer too.
  struct Case {
    const char* what;
    uint16_t series;
    int32_t source, preset;
    int32_t width, lines, scan;
    bool pcSignal, colorManager, threeD;
    // Written in page order, because the comparison is not sorted. Reset is in every list, since
    // no case marks the advanced settings as changed.
    std::vector<std::string> disabled;
  } cases[] = {
      {"tuner, interlaced", 0, kTunerSource, 3, 1920, 1080, 1, false, true, false, {"Reset"}},
      {"tuner, progressive", 0, kTunerSource, 3, 1920, 1080, 2, false, true, false, {"Cinema Mode", "Reset"}},
      {"colour management off", 1, kTunerSource, 3, 1920, 1080, 1, false, false, false,
       {"Base Color Adjustment", "Reset"}},
      {"PC input", 1, kVgaSource, 3, 1024, 768, 2, true, true, false,
       {"Vantrel", "Base Color Adjustment", "Noise Reduction", "Edge Enhancer", "Film Stabilization", "Reset"}},
      {"external input", 1, kExtSource, 3, 1920, 1080, 1, false, true, false,
       {"Vantrel", "Base Color Adjustment", "Brevix", "Dynamic Contrast", "Noise Reduction", "Edge Enhancer",
        "Mirvane", "Film Stabilization", "Reset"}},
      {"HDMI 640 x 480 flagged PC", 2, kHdmiSource, 3, 640, 480, 2, true, true, false, {"Reset"}},
      {"HDMI PC signal", 2, kHdmiSource, 3, 1024, 768, 2, true, true, false,
       {"Noise Reduction", "Edge Enhancer", "Reset"}},
      {"preset 6", 1, kTunerSource, 6, 1920, 1080, 1, false, true, false,
       {"Noise Reduction", "Edge Enhancer", "Mirvane", "Film Stabilization", "Reset"}},
      {"preset 7", 0, kTunerSource, 7, 1920, 1080, 1, false, true, false,
       {"Noise Reduction", "Edge Enhancer", "Cinema Mode", "Reset"}},
      {"series 3 in 3D", 3, kTunerSource, 3, 1920, 1080, 1, false, true, true, {"Ostrel 480", "Reset"}},
      {"series 3 in 2D", 3, kTunerSource, 3, 1920, 1080, 1, false, true, false, {"Reset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole state is written again for every case, including values equal to the previous
    // ones, so no case inherits a setting and the cases can be reordered.
    device->OnSetSeriesType(c.series);
    Source(c.source);
    device->OnSetVideoPreset(c.preset);
    device->OnSetColorManager(c.colorManager ? 1 : 0);
    // DisplayState is 1 for a 3D picture and 2 for a 2D one. On series 3 it alone decides whether
    // Ostrel 480 is greyed.
    device->ThreeDState.DisplayState = c.threeD ? 1 : 2;
    Video(c.width, c.lines, c.scan, c.pcSignal);
    MenuSystem::ThirdMenu* page = OpenPage(&MenuSystem::AdvancedPictureMenu::EwClass);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(DisabledTexts(page), c.disabled);
    page->Close();
  }
  // The last case leaves 2 behind; 0 is neither of the two values used above and takes the
  // override back.
  device->ThreeDState.DisplayState = 0;
}

// The first half differs from the interlaced tuner case above by the change flag alone. There
// Reset is greyed, here nothing is. The second half reopens the page with preset 0 to see the rows
// bound to other ids.
TEST_F(PicturePagesTest, TheAdvancedPageOffersResetOnceThePresetsAdvancedSettingsChangedAndAutoIds) {
  Start();
  device->OnSetSeriesType(0);
  device->OnSetVideoPreset(3);
  device->OnSetColorManager(1);
  // The flag is set after preset and colour management, so it holds when the page opens even if
  // one of those setters touches it.
  device->SetOptionChange(S("AdvancedPicture"), true);
  MenuSystem::ThirdMenu* page = OpenPage(&MenuSystem::AdvancedPictureMenu::EwClass);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(DisabledTexts(page), std::vector<std::string>{});
  page->Close();

  // The automatic preset binds the automatic options and centres the contrast.
  device->OnSetVideoPreset(0);
  page = OpenPage(&MenuSystem::AdvancedPictureMenu::EwClass);
  ASSERT_NE(page, nullptr);
  // Looking for the automatic id and later for the absence of the manual one proves that the same
  // row was rebound and not that a second row was added.
  EXPECT_NE(RowWith(page, Product::OPTION_TYPE_COLOR_TEMPERATURE_AUTO), nullptr);
  auto* contrast = Ew::Cast<MenuSystem::AdjustItemSlider>(RowWith(page, Product::OPTION_TYPE_DYNAMIC_CONTRAST_AUTO));
  ASSERT_NE(contrast, nullptr);
  // The constructor leaves this mark off, so a true value here can only come from opening the page
  // under the automatic preset.
  EXPECT_TRUE(contrast->SliderMiddlePoint);
  EXPECT_EQ(RowWith(page, Product::OPTION_TYPE_COLOR_TEMPERATURE), nullptr);
}

// The lock outranks the change flag: the locked case has changed settings, yet Reset is greyed
// together with every row but Picture Mode and Lorvex. Without the lock, Reset follows the flag
// alone, and presets 0 and 5 take the expert page away.
TEST_F(PicturePagesTest, ThePictureLockAndThePresetDecideWhichPictureRowsAreUsable) {
  Start();
  struct Case {
    const char* what;
    int32_t preset;
    bool locked, changed;
    std::vector<std::string> disabled;
  } cases[] = {
      {"preset 3, nothing changed", 3, false, false, {"Reset"}},
      {"preset 3, changed", 3, false, true, {}},
      {"preset 5", 5, false, true, {"Expert Picture Settings"}},
      {"automatic preset", 0, false, false, {"Reset", "Contrast", "Expert Picture Settings"}},
      {"locked", 2, true, true,
       {"Reset", "Backlight", "Contrast", "Brightness", "Color", "Tint", "Sharpness", "Advanced Picture Settings",
        "Expert Picture Settings"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device->OnSetVideoPreset(c.preset);
    device->OnSetLorvex(c.locked ? 1 : 0);
    // Written last so that the case's own value stands. A change of the lock made on the page
    // raises this very flag, as the next test shows.
    device->SetOptionChange(S("CommonPicture"), c.changed);
    MenuSystem::ThirdMenu* page = OpenPage(&MenuSystem::PictureMenu::EwClass);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> disabled = DisabledTexts(page);
    // Both lists are sorted, so here only the set of greyed rows counts and not their order.
    std::sort(disabled.begin(), disabled.end());
    std::vector<std::string> expected = c.disabled;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(disabled, expected);
    page->Close();
  }
}

// Works on one open page throughout, so the rows must be freed and greyed by the key press itself
// and not by the page being opened again.
TEST_F(PicturePagesTest, SwitchingTheLockOffOnThePageFreesTheRowsAtOnce) {
  Start();
  device->OnSetVideoPreset(3);
  device->OnSetLorvex(1);
  auto* page = Ew::Cast<MenuSystem::PictureMenu>(OpenPage(&MenuSystem::PictureMenu::EwClass));
  ASSERT_NE(page, nullptr);
  SubMenuItem* lock = page->Rows[MenuSystem::PictureMenu::kLorvex];
  // Nine of the eleven rows are greyed; Picture Mode and the lock's own row stay usable, otherwise
  // the lock could not be taken off from this page.
  EXPECT_EQ(DisabledTexts(page).size(), 9u);
  // Left on the first choice wraps round to the last: the lock goes off.
  auto* choice = Ew::Cast<MenuSystem::SubMenuItemValueSelect>(lock);
  // The index equals the lock's value: 1 while it is on and 0 once it is off. The check is fatal
  // because the key presses below make sense only from this start.
  ASSERT_EQ(choice->ChoiceIndex, 1);
  PressOn(page, lock, Core::Right);
  EXPECT_EQ(choice->ChoiceIndex, 0);
  EXPECT_EQ(device->OnGetLorvex(), 0);
  // The lock is a picture setting of the preset too: its change offers Reset.
  EXPECT_TRUE(device->IsOptionChanged(S("CommonPicture")));
  // Not even Reset is left greyed, because the change of the lock has just raised the flag that
  // Reset depends on.
  EXPECT_EQ(DisabledTexts(page), std::vector<std::string>{});
  // The lock's row still has the focus, so the key can be sent without moving it again.
  Press(Core::Left);
  EXPECT_EQ(choice->ChoiceIndex, 1) << "Left on the first choice shows the last";
  EXPECT_EQ(device->OnGetLorvex(), 1);
  EXPECT_EQ(DisabledTexts(page).size(), 9u);
}

// Follows two ways out of the picture page: a slider that hands over to a separate bar, and an
// entry that asks for confirmation.
TEST_F(PicturePagesTest, RightOnContrastOpensTheAdjustmentBarAndOkOnResetTheConfirmation) {
  Start();
  device->OnSetVideoPreset(3);
  // Reset is greyed while nothing has changed, so the flag is needed for the second half, where OK
  // is pressed on that entry.
  device->SetOptionChange(S("CommonPicture"), true);
  auto* page = Ew::Cast<MenuSystem::PictureMenu>(OpenPage(&MenuSystem::PictureMenu::EwClass));
  ASSERT_NE(page, nullptr);
  PressOn(page, page->Rows[MenuSystem::PictureMenu::kContrast], Core::Ok);
  // Guards against a slider that reacts to the wrong key. The focus stays on Contrast, so the
  // Right that follows acts on the same row.
  EXPECT_EQ(Shown(), page) << "OK on a slider does nothing";
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_AdjustmentBar), nullptr);
  Press(Core::Right);
  // The page closes and the bar opens while pending events are worked off; searching for the form
  // before that could be too early.
  Settle();
  auto* bar = Ew::Cast<NMS::AdjustmentBar>(widgets->FindForm(WinIDs::WIN_ID_AdjustmentBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->OptionType, Opt::OPTION_TYPE_CONTRAST);
  EXPECT_EQ(Shown(), nullptr) << "the page closes for the bar";
  // The index is kept per menu level and counts from 1: the picture page is level 3, and Contrast
  // is its fourth row after Picture Mode, Reset and Backlight.
  EXPECT_EQ(menus->GetMenuIndex(3), 4);
  bar->Close();
  Settle();

  // The first page closed when the bar opened, so the pointer is replaced by a newly opened page
  // before any row is used.
  page = Ew::Cast<MenuSystem::PictureMenu>(OpenPage(&MenuSystem::PictureMenu::EwClass));
  ASSERT_NE(page, nullptr);
  PressOn(page, page->Rows[MenuSystem::PictureMenu::kReset], Core::Ok);
  Settle();
  auto* confirm = Ew::Cast<NMS::ConfirmMultiOptionDialog>(widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog));
  ASSERT_NE(confirm, nullptr);
  // The same dialog class serves the Reset entries of several pages, so its class does not prove
  // enough; ConfirmType tells which reset it was opened for.
  EXPECT_EQ(confirm->ConfirmType, NMS::ConfirmTypeResetAllPicture);
}

// Two rows are rebound for two reasons: the sensor gives the backlight its automatic id, and
// preset 0 replaces the contrast slider by a word.
TEST_F(PicturePagesTest, ThePicturePageBindsTheSensorsBacklightAndShowsAutoContrast) {
  Start();
  device->OnSetVideoPreset(0);
  device->OnSetAutoBrightnessSensor(1);
  auto* page = Ew::Cast<MenuSystem::PictureMenu>(OpenPage(&MenuSystem::PictureMenu::EwClass));
  ASSERT_NE(page, nullptr);
  auto* backlight = Ew::Cast<MenuSystem::AdjustItemSlider>(page->Rows[MenuSystem::PictureMenu::kBacklight].get());
  EXPECT_EQ(backlight->OptionType, Product::OPTION_TYPE_BACKLIGHT_AUTO);
  // The constructor builds the backlight without a centre mark; the automatic value is shown with
  // one.
  EXPECT_TRUE(backlight->SliderMiddlePoint);
  auto* contrast = Ew::Cast<MenuSystem::AdjustItemSlider>(page->Rows[MenuSystem::PictureMenu::kContrast].get());
  // The bar is hidden and the text takes its place, which fits the greying of Contrast under the
  // automatic preset.
  EXPECT_FALSE(contrast->SliderVisible);
  EXPECT_EQ(TestSupport::A(contrast->ValueString), "Auto");
  device->OnSetAutoBrightnessSensor(0);
}

// The test pattern and the window display are aids that would stay on the screen if leaving the
// page did not end them. Both halves go through the Back key, since closing a page from code is a
// different path.
TEST_F(PicturePagesTest, BackOnThePictureAndWhiteBalancePagesEndsTheirTestAids) {
  Start();
  device->OnSetVideoPreset(3);
  device->OnSetTestPattern(1);
  // Shows that the aid really was on; without this the 0 expected after Back would prove nothing.
  ASSERT_NE(device->OnGetTestPattern(), 0);
  ASSERT_NE(OpenPage(&MenuSystem::PictureMenu::EwClass), nullptr);
  Press(Core::Return);
  EXPECT_EQ(device->OnGetTestPattern(), 0);

  device->OnSetWB_WindowDisplay(1);
  ASSERT_NE(device->OnGetWB_WindowDisplay(), 0);
  ASSERT_NE(OpenPage(&MenuSystem::WhiteBalanceMenu::EwClass), nullptr);
  Press(Core::Return);
  EXPECT_EQ(device->OnGetWB_WindowDisplay(), 0);
  // White Balance names the expert page as its PrevState, so Back opens that page, whereas the
  // picture page has none.
  EXPECT_NE(Ew::Cast<MenuSystem::ExpertPictureMenu>(Shown()), nullptr) << "back to the expert page";
}

// Runs both pages through the same states. The media player and the net application have the same
// effect on White Balance but not on the expert page: the first greys RGB Filter as well, the
// second leaves it usable.
TEST_F(PicturePagesTest, TheExpertAndWhiteBalancePagesGreyByPresetSourceAndNetApplication) {
  Start();
  struct Case {
    const char* what;
    int32_t source, preset;
    bool netApp, changed;
    std::vector<std::string> expert, whiteBalance;
  } cases[] = {
      {"tuner", kTunerSource, 3, false, false, {"Reset"}, {}},
      {"changed", kTunerSource, 3, false, true, {}, {}},
      {"automatic preset", kTunerSource, 0, false, false, {"RGB Filter", "Reset"}, {}},
      {"external input", kExtSource, 3, false, false, {"RGB Filter", "Reset"}, {}},
      {"media player", kUsbSource, 3, false, false, {"Test Pattern", "RGB Filter", "Reset"}, {"Window Display"}},
      {"net application", kTunerSource, 3, true, false, {"Test Pattern", "Reset"}, {"Window Display"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Source(c.source);
    device->OnSetVideoPreset(c.preset);
    device->SetOptionChange(S("ExpertPicture"), c.changed);
    // The list of running applications is cleared for each case, so one added by an earlier case
    // cannot linger, and the device is then told to read the list again. Without that refresh it
    // might still work with the old status when the page opens.
    TVCTL_ClearActiveApps();
    if (c.netApp) TVCTL_AddActiveApp(3, "Kestrin", 0);
    device->RefreshActiveAppStatus();
    MenuSystem::ThirdMenu* page = OpenPage(&MenuSystem::ExpertPictureMenu::EwClass);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(DisabledTexts(page), c.expert);
    page->Close();
    page = OpenPage(&MenuSystem::WhiteBalanceMenu::EwClass);
    ASSERT_NE(page, nullptr);
    // Of the five rows built, three remain in every case: the Setting Type choice and the entry
    // for the other type are taken out. This is the ItemsNum of 3 from the page table.
    EXPECT_EQ(Texts(page), (std::vector<std::string>{"Window Display", "2P White Balance", "Copy to All Inputs"}));
    EXPECT_EQ(DisabledTexts(page), c.whiteBalance);
    page->Close();
  }
  // Ends with no application running and lets the device notice it, just as at the start of a
  // case.
  TVCTL_ClearActiveApps();
  device->RefreshActiveAppStatus();
}

// The two entries exclude each other: type 0 frees 2P and greys 10P, type 1 does the reverse.
TEST_F(PicturePagesTest, TheSettingTypeLeavesExactlyOneWhiteBalanceEntryUsable) {
  Start();
  auto* page = Ew::Cast<MenuSystem::WhiteBalanceMenu>(OpenPage(&MenuSystem::WhiteBalanceMenu::EwClass));
  ASSERT_NE(page, nullptr);
  // The entries are taken from the page's own array because an opened page does not list both; the
  // array still reaches the one that was taken out.
  SubMenuItem* two = page->Rows[MenuSystem::WhiteBalanceMenu::kTwoPoint];
  SubMenuItem* ten = page->Rows[MenuSystem::WhiteBalanceMenu::kTenPoint];
  // Going back to 0 at the end shows that the switch works in both directions and not just once.
  for (int32_t type : {0, 1, 0}) {
    device->OnSetWB_SettingType(type);
    // The type is set on the device behind the page's back, so the page has to be asked to update
    // its entries.
    page->RefreshWBType();
    EXPECT_NE(two->IsDisabled, ten->IsDisabled) << type;
    EXPECT_EQ(two->IsDisabled, type != 0) << type;
  }
}

// The rule is that at least one channel stays on: with two off, the third keeps the value 1 and is
// disabled. The states below run from 1 1 1 over 0 1 1 to 0 0 1 with blue locked, and then to 1 0
// 1 with all three usable.
TEST_F(PicturePagesTest, TwoChannelsOffLeaveTheThirdOnAndBackRestoresTheFilter) {
  Start();
  device->OnSetVideoPreset(3);
  // A channel left off by earlier use would shift every count below, so the start is checked
  // fatally.
  ASSERT_EQ(device->GetRGBFilter(), MenuSystem::RGBFilterMenu::kAllChannelsOn);
  auto* page = Ew::Cast<MenuSystem::RGBFilterMenu>(OpenPage(&MenuSystem::RGBFilterMenu::EwClass));
  ASSERT_NE(page, nullptr);
  // Gives value and disabled flag per channel in the order red, green, blue. The page pointer is
  // captured by value, so after page is reassigned further down this would still read the first
  // page and must not be called again.
  auto filters = [page] {
    std::vector<std::pair<int32_t, bool>> state;
    for (auto& filter : page->Filters) state.emplace_back(filter->Value, filter->IsDisabled);
    return state;
  };
  using State = std::vector<std::pair<int32_t, bool>>;
  EXPECT_EQ(page->OffCount, 0);
  EXPECT_EQ(filters(), (State{{1, false}, {1, false}, {1, false}}));
  PressOn(page, page->Filters[0], Core::Right);
  EXPECT_EQ(filters(), (State{{0, false}, {1, false}, {1, false}}));
  EXPECT_NE(device->GetRGBFilter(), MenuSystem::RGBFilterMenu::kAllChannelsOn) << "the live filter changes";
  PressOn(page, page->Filters[1], Core::Left);
  // OffCount is what decides about the lock: at 2 the one remaining channel is disabled, below 2
  // none is.
  EXPECT_EQ(page->OffCount, 2);
  EXPECT_EQ(filters(), (State{{0, false}, {0, false}, {1, true}})) << "blue stays on";
  PressOn(page, page->Filters[2], Core::Right);
  // The key does reach the row, because PressOn() sets the focus directly; the row itself has to
  // refuse it.
  EXPECT_EQ(filters(), (State{{0, false}, {0, false}, {1, true}})) << "a disabled switch does not move";
  // One of the two back on: all three usable again.
  PressOn(page, page->Filters[0], Core::Right);
  EXPECT_EQ(filters(), (State{{1, false}, {0, false}, {1, false}}));
  Press(Core::Return);
  // The filter is a viewing aid like the test pattern, so Back turns on even the channel that was
  // still off.
  EXPECT_EQ(device->GetRGBFilter(), MenuSystem::RGBFilterMenu::kAllChannelsOn);
  EXPECT_NE(Ew::Cast<MenuSystem::ExpertPictureMenu>(Shown()), nullptr);

  // A page that opens with two channels off disables the third at once.
  device->OnSetRGBFilterRed(0);
  device->OnSetRGBFilterGreen(0);
  page = Ew::Cast<MenuSystem::RGBFilterMenu>(OpenPage(&MenuSystem::RGBFilterMenu::EwClass));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->OffCount, 2);
  // Exactly one filter must be disabled; which one follows from red and green being off.
  EXPECT_EQ(std::count_if(std::begin(page->Filters), std::end(page->Filters),
                          [](auto& filter) { return filter->IsDisabled; }),
            1);
  // The menus closing for good also turn every channel on.
  Press(Core::Exit);
  EXPECT_EQ(device->GetRGBFilter(), MenuSystem::RGBFilterMenu::kAllChannelsOn);
}

// Each page has a switch and a row that depends on it: with the switch at 0, Backlight Adjustment
// Pro or Level is greyed, with 1 it is free. Under preset 0 the sensor switch itself is greyed.
TEST_F(PicturePagesTest, TheSensorAndEdgeEnhancerPagesFollowTheirSwitches) {
  Start();
  struct Case {
    int32_t preset;
    int32_t sensor, enhancer;
    std::vector<std::string> sensorPage, edgePage;
    int32_t levelOption;
  } cases[] = {
      {3, 0, 0, {"Backlight Adjustment Pro"}, {"Level"}, Product::OPTION_TYPE_SUPER_RESOLUTION_LEVEL},
      {3, 1, 1, {}, {}, Product::OPTION_TYPE_SUPER_RESOLUTION_LEVEL},
      {0, 1, 1, {"Auto Brightness Sensor"}, {}, Product::OPTION_TYPE_SUPER_RESOLUTION_LEVEL_AUTO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("preset " + std::to_string(c.preset) + " sensor " + std::to_string(c.sensor));
    device->OnSetVideoPreset(c.preset);
    device->OnSetAutoBrightnessSensor(c.sensor);
    device->OnSetSuperResolutionStatus(c.enhancer);
    MenuSystem::ThirdMenu* page = OpenPage(&MenuSystem::AutoBrightnessSensorMenu::EwClass);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(DisabledTexts(page), c.sensorPage);
    page->Close();
    auto* edge = Ew::Cast<MenuSystem::AmbrelMenu>(OpenPage(&MenuSystem::AmbrelMenu::EwClass));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(DisabledTexts(edge), c.edgePage);
    EXPECT_EQ(edge->LevelRow->OptionType, c.levelOption);
    // The mark works the other way round from that of Dynamic Contrast: the level loses its centre
    // mark under the automatic preset, where the contrast gains one.
    EXPECT_EQ(edge->LevelRow->SliderMiddlePoint, c.preset != 0);
    edge->Close();
  }
  device->OnSetAutoBrightnessSensor(0);
}

// The layout is checked in pixels because the three headings have to stand above the columns of
// the rows, with their lower edge at 60, where the first row begins.
TEST_F(PicturePagesTest, TheBaseColourPageKeepsItsFullHeightAndHeadings) {
  Start();
  auto* page = Ew::Cast<MenuSystem::BaseColorAdjustmentMenu>(OpenPage(&MenuSystem::BaseColorAdjustmentMenu::EwClass));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Core::RectHeight(page->Bounds), 258);
  EXPECT_EQ(page->GetCtrlAt(0)->Bounds.Point1.Y, 60);
  // Rows follow each other every 27 pixels, 25 for the row and 2 for the gap, so the second one
  // starts at 87.
  EXPECT_EQ(page->GetCtrlAt(1)->Bounds.Point1.Y, 60 + 25 + 2);
  // The headings are 115 wide and 2 apart: 136 to 251, 253 to 368, 370 to 485. Moving one means
  // moving the others along.
  EXPECT_EQ(page->HueHeading.Bounds, Core::MakeRect(136, 38, 251, 60));
  EXPECT_EQ(page->SaturationHeading.Bounds, Core::MakeRect(253, 38, 368, 60));
  EXPECT_EQ(page->BrightnessHeading.Bounds, Core::MakeRect(370, 38, 485, 60));
  EXPECT_EQ(TestSupport::A(page->SaturationHeading.String), "Saturation");
  // Right on a colour opens its editor.
  PressOn(page, page->Colors[2], Core::Right);
  // As with the other sliders, the editor can be looked up only after the pending events have run.
  Settle();
  EXPECT_NE(Ew::Cast<NMS::BaseColorAdjustmentBar>(widgets->FindForm(WinIDs::WIN_ID_BaseColorAdjustmentBar)), nullptr);
}

// Sound

TEST_F(PicturePagesTest, RightOnBassChangesItInPlaceAndEndsTheMute) {
  // Three rows go through the same steps: muted set, one step to the right, then a comparison of
  // what the row shows with what the set has stored.
  Start();
  auto* page = Ew::Cast<MenuSystem::SoundMenu>(OpenPage(&MenuSystem::SoundMenu::EwClass));
  ASSERT_NE(page, nullptr);
  struct Case {
    MenuSystem::SoundMenu::Row row;
    int32_t option;
  } cases[] = {{MenuSystem::SoundMenu::kBass, Opt::OPTION_TYPE_BASS},
               {MenuSystem::SoundMenu::kTreble, Opt::OPTION_TYPE_TREBLE},
               {MenuSystem::SoundMenu::kBalance, Opt::OPTION_TYPE_BALANCE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    auto* row = Ew::Cast<MenuSystem::AdjustItemSliderSelect>(page->Rows[c.row].get());
    // One step up is expected, so the value read here must lie below the end of the range.
    int32_t before = row->Slider.Value;
    Mute(true);
    // Makes sure the set really is muted; otherwise the later check that the mute has ended would
    // pass without the row doing anything.
    ASSERT_TRUE(device->OnGetMute());
    PressOn(page, row, Core::Right);
    EXPECT_EQ(row->Slider.Value, before + 1);
    EXPECT_EQ(TestSupport::A(row->ValueString), std::to_string(before + 1));
    EXPECT_EQ(Shown(), page) << "no pop-up opens";
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_AdjustmentBar), nullptr);
    EXPECT_FALSE(device->OnGetMute()) << "the change is heard";
    // Reads the value back through the option database, independent of the row, which could show a
    // new number without having sent it.
    OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(c.option);
    ASSERT_NE(option, nullptr);
    option->GetData();
    auto* courier = Ew::Cast<OptionDatabase::SliderCourier>(option->Data.get());
    ASSERT_NE(courier, nullptr);
    // The order matters: GetData() fills the courier, its raw value is copied into the option, and
    // Val2Id() turns that into the Id. The Id is the number on the slider's scale, so it is the
    // one compared with before + 1.
    option->Value = courier->Value;
    option->Val2Id();
    EXPECT_EQ(option->Id, before + 1) << "the set has the new value";
  }
}

// Turning one of the two on turns the other off, on the device and on the page. Volume and range
// go from 0 and 1 to 1 and 0, then back to 0 and 1. Turning volume off is a different matter and
// must leave the range control alone.
TEST_F(PicturePagesTest, DynamicVolumeAndDynamicRangeControlAreNeverBothOn) {
  Start();
  Source(kHdmiSource);
  // Audio format 3 on this input is what makes the range control usable; with another format its
  // row could be greyed and the test would have nothing to press.
  ASSERT_EQ(0, XPMSIM_SetInputAudio(kHdmiSource, 3, 0, 0));
  device->OnSetDynamicVolume(0);
  device->OnSetDynamicRangeControl(1);
  auto* page = Ew::Cast<MenuSystem::SoundMenu>(OpenPage(&MenuSystem::SoundMenu::EwClass));
  ASSERT_NE(page, nullptr);
  auto* volume = Ew::Cast<MenuSystem::SubMenuItemValueSelect>(page->Rows[MenuSystem::SoundMenu::kDynamicVolume].get());
  auto* range =
      Ew::Cast<MenuSystem::SubMenuItemValueSelect>(page->Rows[MenuSystem::SoundMenu::kDynamicRangeControl].get());
  ASSERT_FALSE(range->IsDisabled);
  ASSERT_EQ(range->Value, 1);
  PressOn(page, volume, Core::Right);
  EXPECT_EQ(device->OnGetDynamicVolume(), 1);
  EXPECT_EQ(device->OnGetDynamicRangeControl(), 0);
  // The row is read without reopening the page, so the change of one row has to refresh the other
  // as well.
  EXPECT_EQ(range->Value, 0) << "shown off at once";
  PressOn(page, range, Core::Right);
  EXPECT_EQ(device->OnGetDynamicRangeControl(), 1);
  EXPECT_EQ(device->OnGetDynamicVolume(), 0);
  EXPECT_EQ(volume->Value, 0);
  // Dynamic volume going off leaves dynamic range control as it was.
  PressOn(page, volume, Core::Right);
  ASSERT_NE(device->OnGetDynamicVolume(), 0);
  EXPECT_EQ(device->OnGetDynamicRangeControl(), 0);
  device->OnSetDynamicRangeControl(1);
  // The device was changed behind the page's back; loading the settings again brings the row in
  // line before the next key.
  page->LoadSettings();
  ASSERT_EQ(range->Value, 1) << "both on, as another screen may leave them";
  PressOn(page, volume, Core::Left);
  EXPECT_EQ(device->OnGetDynamicVolume(), 0);
  // An implementation that simply wrote the opposite value, or cleared the partner on any change,
  // would fail in this part.
  EXPECT_EQ(device->OnGetDynamicRangeControl(), 1);
  EXPECT_EQ(range->Value, 1);
}

// Source and audio format must both fit. Format 3 is enough on a digital channel or HDMI but not
// on an analog channel or the PC input, and format 4 is tried on the digital channel.
TEST_F(PicturePagesTest, DynamicRangeControlIsOfferedOnlyForDolbySound) {
  Start();
  struct Case {
    const char* what;
    int32_t source;
    // Used only with the tuner and left at 0 otherwise. Minor 1 marks the digital channel of the
    // cases and minor 0 the analog one.
    int32_t major, minor;
    int32_t format;
    bool offered;
  } cases[] = {
      {"digital channel, Dolby", kTunerSource, 2, 1, 3, true},
      {"digital channel, Dolby Digital Plus", kTunerSource, 2, 1, 4, true},
      {"digital channel, other audio", kTunerSource, 2, 1, 1, false},
      {"analog channel", kTunerSource, 3, 0, 3, false},
      {"HDMI, Dolby", kHdmiSource, 0, 0, 3, true},
      {"HDMI, PCM", kHdmiSource, 0, 0, 0, false},
      {"PC input", kVgaSource, 0, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Source(c.source);
    // The simulator keeps the tuner's sound apart from that of the other inputs, so the format has
    // to be set by a different call; the tuner also needs a channel.
    if (c.source == kTunerSource) {
      ASSERT_EQ(0, XPM_SetChannel(0, c.major, c.minor));
      ASSERT_EQ(0, XPMSIM_SetAudioFormat(0, c.format, 0));
    } else {
      ASSERT_EQ(0, XPMSIM_SetInputAudio(c.source, c.format, 0, 0));
    }
    auto* page = Ew::Cast<MenuSystem::SoundMenu>(OpenPage(&MenuSystem::SoundMenu::EwClass));
    ASSERT_NE(page, nullptr);
    // The row is greyed and not dropped, so it can be reached by its index in every case.
    EXPECT_EQ(page->Rows[MenuSystem::SoundMenu::kDynamicRangeControl]->IsDisabled, !c.offered);
    page->Close();
  }
}

// Unlike the sliders above, the direction and size of the step are left open: it is enough that
// the value differs and the mute is gone.
TEST_F(PicturePagesTest, TheAdvancedSoundChoicesEndTheMute) {
  Start();
  MenuSystem::ThirdMenu* page = OpenPage(&MenuSystem::AdvancedSoundSettingsMenu::EwClass);
  ASSERT_NE(page, nullptr);
  for (SubMenuItem* row : Rows(page)) {
    SCOPED_TRACE(TestSupport::A(row->Text));
    // Muted again for each row, because the change on the previous row has already ended the mute.
    Mute(true);
    int32_t before = Ew::Cast<MenuSystem::SubMenuItemValueSelect>(row)->Value;
    PressOn(page, row, Core::Right);
    EXPECT_NE(Ew::Cast<MenuSystem::SubMenuItemValueSelect>(row)->Value, before);
    EXPECT_FALSE(device->OnGetMute());
  }
}

// Three conditions have to meet: the key held, Right pressed, and Right coming from the front
// panel. The first two presses lack one of them each and must leave the page in place.
TEST_F(PicturePagesTest, TheFrontPanelCombinationOpensTheHiddenEqualiser) {
  Start();
  MenuSystem::ThirdMenu* page = OpenPage(&MenuSystem::AdvancedSoundSettingsMenu::EwClass);
  ASSERT_NE(page, nullptr);
  // Without MENU held, and from the remote, Right takes the normal path.
  Press(Core::Right, true);
  EXPECT_EQ(Shown(), page);
  // Holds the panel key down until the matching call with 0, so the presses in between happen
  // while it is held.
  ASSERT_EQ(0, TVCTL_HoldPanelKey(260, 1));
  Press(Core::Right, false);
  EXPECT_EQ(Shown(), page) << "the remote's key does not open it";
  // Moves to the second row, so that the remembered position can be told from the default first
  // row.
  Press(Core::Down);
  // The page itself takes the key, not the row in focus, which would otherwise change its value.
  EXPECT_EQ(Press(Core::Right, true), page);
  // Released before the fatal checks, so that a failure there cannot leave the key held.
  ASSERT_EQ(0, TVCTL_HoldPanelKey(260, 0));
  MenuSystem::ThirdMenu* equaliser = Shown();
  ASSERT_NE(Ew::Cast<MenuSystem::AudysseyEQMenu>(equaliser), nullptr);
  EXPECT_EQ(equaliser->PrevState, &MenuSystem::AdvancedSoundSettingsMenu::EwClass);
  // Level 4 is the level of the advanced page, and 2 is its second row, counted from 1.
  EXPECT_EQ(menus->GetMenuIndex(4), 2) << "the advanced page remembers its row";
  Mute(true);
  Press(Core::Right);
  EXPECT_FALSE(device->OnGetMute());
  Press(Core::Return);
  MenuSystem::ThirdMenu* back = Shown();
  ASSERT_NE(Ew::Cast<MenuSystem::AdvancedSoundSettingsMenu>(back), nullptr);
  // Back must restore the row as well as the page; index 1 in this list is the remembered row 2.
  EXPECT_EQ(Ew::Cast<SubMenuItem>(back->Focus.get()), Rows(back)[1]);
}

// The path crosses two groups: the dialog lives among the pop-ups, the page among the menus. The
// focus has to change over with the page and the dialog has to return on Back.
TEST_F(PicturePagesTest, TheSystemInformationsHiddenCodeOpensTheZorvikPageAndBackReturnsToIt) {
  Start();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &NMS::SystemInfoDialog::EwClass;
  // The pop-ups need the focus before the dialog opens, otherwise the digits below would go
  // elsewhere.
  app->OnSetFocus(popups);
  popups->ChangeState(state);
  Settle();
  for (uint16_t digit : {Core::Key8, Core::Key4, Core::Key1, Core::Key9}) Press(digit);
  Settle();
  auto* page = Ew::Cast<MenuSystem::ZorvikMenu>(Shown());
  ASSERT_NE(page, nullptr);
  // Without the focus on the menu side, the Right and Back that follow would not reach the page.
  EXPECT_EQ(menus->Focus.get(), page);
  EXPECT_EQ(page->PrevState, &NMS::SystemInfoDialog::EwClass);
  auto* row = Ew::Cast<MenuSystem::SubMenuItemValueSelect>(Rows(page).front());
  int32_t before = row->Value;
  Press(Core::Right);
  EXPECT_NE(row->Value, before) << "the choice changes in place";
  Press(Core::Return);
  Settle();
  EXPECT_EQ(Shown(), nullptr);
  bool dialog = false;
  // The dialog is searched for by class among the views of the pop-up group, as any object of that
  // class will do.
  for (Core::View* view = popups->FirstView; view; view = view->NextView)
    dialog = dialog || Ew::Cast<NMS::SystemInfoDialog>(view) != nullptr;
  EXPECT_TRUE(dialog) << "back on the system information";
}

// The pages as the viewer sees them, and every text fitting in each language.

TEST_F(PicturePagesTest, EveryPageAsTheViewerSeesIt) {
  // Series and preset are fixed because both change the rows shown, and with them the pictures.
  // Unlike the build test, this opens the pages, so the pictures show the reduced rows.
  Start();
  device->OnSetSeriesType(3);
  device->OnSetVideoPreset(3);
  for (const PageSpec& spec : PageSpecs()) {
    SCOPED_TRACE(spec.caption);
    MenuSystem::ThirdMenu* page = OpenPage(spec.page);
    ASSERT_NE(page, nullptr);
    Settle();
    // The file name comes from the caption: letters and digits in lower case, all else an
    // underscore, so 2P White Balance becomes option_2p_white_balance. Two pages with the same
    // caption would share one picture.
    std::string name = "option_";
    for (const char* c = spec.caption; *c; ++c)
      name += std::isalnum(static_cast<unsigned char>(*c)) ? static_cast<char>(std::tolower(*c)) : '_';
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), name));
    page->Close();
    // Lets the closed page disappear before the next one is drawn, since the whole screen is
    // compared.
    Settle();
  }
}

TEST_F(PicturePagesTest, EveryTextFitsInEachLanguage) {
  // Goes through language, series and page, and puts the focus on each row in turn, so a text is
  // checked in the focused state as well as the normal one.
  Start();
  device->OnSetVideoPreset(3);
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    // Set before the pages are opened, so that they are built with the texts of this language.
    EwSetLanguage(language);
    // Between them these two series bring different motion rows onto the advanced page: Cinema
    // Mode on series 0, Ostrel 480 and the 240 variant of Film Stabilization on series 3.
    for (uint16_t series : {0, 3}) {
      device->OnSetSeriesType(series);
      for (const PageSpec& spec : PageSpecs()) {
        SCOPED_TRACE(spec.caption);
        MenuSystem::ThirdMenu* page = OpenPage(spec.page);
        ASSERT_NE(page, nullptr);
        for (int32_t i = 0; i < page->GetCount(); ++i) {
          if (!Ew::Cast<SubMenuItem>(page->GetCtrlAt(i))) continue;
          page->OnSetFocus(page->GetCtrlAt(i));
          Settle();
          EXPECT_EQ(TestSupport::TextsThatDoNotFit(page), std::vector<std::string>{}) << i;
        }
        page->Close();
      }
    }
  }
  // Back to the language the loop began with, so that what runs afterwards does not meet
  // translated texts.
  EwSetLanguage(0);
}

}  // namespace
}  // namespace PicturePageTests

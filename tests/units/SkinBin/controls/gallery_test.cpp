// A gallery screen of the product's controls in each of their looks, compared
// with a reference picture, and the text-fit check of it in each language.
#include <gtest/gtest.h>

#include "tests/support/text_fit.h"
#include "tests/units/Views/views_support.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Fonts/Fonts.h"
#include "units/SkinControls/DigitEntry.h"
#include "units/SkinControls/OptionButton.h"
#include "units/SkinControls/SkinArt.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Strings/Strings.h"

using Core::MakeRect;

namespace ViewsTest {
namespace {

constexpr int32_t kWidth = 960, kHeight = 540;

class SkinGalleryTest : public Fixture {
 protected:
  template <class T>
  T* Place(XRect bounds) {
    auto* view = Ew::New<T>();
    view->OnSetBounds(bounds);
    root->Add(view, 0);
    return view;
  }
  // Only one control holds the real focus; the others take the focused look directly.
  void LookFocused(Button::ButtonClass* control) { focusedLooks.push_back(control); }

  // Builds the gallery in the current language.
  void Build() {
    root->OnSetBounds(MakeRect(0, 0, kWidth, kHeight));
    auto* background = Place<Views::Rectangle>(MakeRect(0, 0, kWidth, kHeight));
    background->OnSetColor(XColor{20, 26, 34, 255});

    // Dialog buttons: nonfocused, focused, disabled.
    for (int look = 0; look < 3; ++look) {
      auto* button = Place<SkinBin::Button>(MakeRect(20 + 130 * look, 20, 130 + 130 * look, 47));
      button->OnSetText(Strings::Text(look == 0 ? Strings::SID_ENTER : Strings::SID_BACK));
      if (look == 1) LookFocused(button);
      if (look == 2) button->OnSetIsDisabled(true);
    }
    // Colour swatches.
    static const XColor kSwatches[] = {{230, 40, 40, 255}, {40, 200, 90, 255}};
    for (int i = 0; i < 2; ++i) {
      auto* swatch = Place<SkinBin::ColorButton>(MakeRect(420 + 50 * i, 18, 460 + 50 * i, 50));
      swatch->OnSetColor(kSwatches[i]);
      if (i == 1) LookFocused(swatch);
    }
    // Check boxes: unchecked, checked, focused.
    for (int look = 0; look < 3; ++look) {
      auto* box = Place<SkinBin::CheckBoxButton>(MakeRect(540 + 40 * look, 20, 567 + 40 * look, 47));
      box->OnSetIsChecked(look > 0);
      if (look == 2) LookFocused(box);
    }
    // Captioned check boxes: unchecked, checked and focused, disabled.
    for (int look = 0; look < 3; ++look) {
      auto* box = Place<SkinBin::CheckBoxWithCaption>(MakeRect(20 + 300 * look, 64, 290 + 300 * look, 91));
      box->OnSetText(Strings::Text(Strings::SID_SELECT_DESELECT));
      box->OnSetIsChecked(look == 1);
      if (look == 1) LookFocused(box);
      if (look == 2) box->OnSetIsDisabled(true);
    }
    // Option rows: the menu row and the dialog row, each nonfocused and focused.
    for (int look = 0; look < 2; ++look) {
      auto* row = Place<SkinBin::OptionButton>(MakeRect(20, 104 + 32 * look, 510, 129 + 32 * look));
      row->OnSetValueString(Strings::Text(look ? Strings::SID_TUNER_1 : Strings::SID_NONE));
      auto* dialogRow = Place<SkinBin::STBOptionButton>(MakeRect(540 + 170 * look, 104, 690 + 170 * look, 131));
      dialogRow->OnSetValueString(Strings::Text(look ? Strings::SID_COMPONENT : Strings::SID_NONE));
      if (look) {
        for (SkinBin::OptionButtonClass* focused : {static_cast<SkinBin::OptionButtonClass*>(row),
                                                    static_cast<SkinBin::OptionButtonClass*>(dialogRow)}) {
          LookFocused(focused);
          focused->LeftArrow.OnSetVisible(true);
          focused->RightArrow.OnSetVisible(true);
        }
      }
    }
    // Digit entries: a number, a time and a PIN with two digits typed.
    auto* number = Place<SkinBin::NumberInput>(MakeRect(20, 180, 265, 205));
    for (uint16_t key : {Core::Key0 + 4, Core::Key0 + 2}) Type(number, key);
    auto* time = Place<SkinBin::EnterTime>(MakeRect(290, 180, 535, 205));
    for (uint16_t key : {Core::Key0 + 0, Core::Key0 + 9, Core::Key0 + 3}) Type(time, key);
    auto* pin = Place<SkinBin::PinEntry>(MakeRect(560, 150, 770, 260));
    for (uint16_t key : {Core::Key0 + 1, Core::Key0 + 7}) Type(pin, key);
    pinFocus = pin;

    // Sliders, the scroll bar and the text page with it.
    auto* slider = Place<SkinBin::Progress>(MakeRect(20, 230, 206, 250));
    slider->OnSetValue(30);
    auto* framed = Place<SkinBin::ProgressWyr>(MakeRect(240, 234, 440, 246));
    framed->OnSetValue(65);
    auto* page = Place<SkinBin::TextForm>(MakeRect(20, 280, 420, 500));
    page->OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
    page->OnSetColor(XColor{200, 200, 200, 255});
    page->OnSetString(Strings::Text(Strings::SID_NO_CHANNELS_WARNING));
    // The screen keeps the text clear of the page's edges.
    page->TextView.OnSetBounds(MakeRect(4, 0, 396, 220));
    auto* bar = Place<SkinBin::ScrollBar>(MakeRect(430, 280, 446, 500));
    bar->OnSetContent(300);
    bar->OnSetPage(100);
    bar->OnSetPos(100);

    // Focus frames and the navigator around plain areas.
    auto* area = Place<Views::Rectangle>(MakeRect(500, 300, 577, 377));
    area->OnSetColor(XColor{60, 70, 80, 255});
    auto* frame = Place<SkinBin::FocusFrame>(MakeRect(0, 0, 0, 0));
    frame->OnSetFrameBitmap(SkinBin::Art::Bitmap(Bitmaps::KeyPadButtonFocus));
    frame->OnSetBorderWidth(3);
    frame->OnSetClientBounds(area->Bounds);
    auto* channelArea = Place<Views::Rectangle>(MakeRect(620, 300, 750, 340));
    channelArea->OnSetColor(XColor{60, 70, 80, 255});
    auto* channelFrame = Place<SkinBin::CBFocusFrame>(MakeRect(0, 0, 0, 0));
    channelFrame->OnSetClientBounds(channelArea->Bounds);
    auto* navigator = Place<SkinBin::Navigator>(MakeRect(0, 0, 0, 0));
    navigator->OnSetClientBounds(MakeRect(800, 320, 850, 345));
    root->OnSetFocus(pinFocus);
  }
  void Settle() {
    Cycle();
    Cycle();
    for (Button::ButtonClass* control : focusedLooks) control->RefreshCtrlState(Button::Focused);
    Cycle();
  }
  static void Type(Core::View* view, uint16_t key) {
    view->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(key, true));
  }

  std::vector<Button::ButtonClass*> focusedLooks;
  Core::View* pinFocus = nullptr;
};

TEST_F(SkinGalleryTest, EveryControlInItsLooks) {
  Graphics::Canvas* canvas = Filled(kWidth, kHeight, XColor{0, 0, 0, 255});
  EwLockObject(canvas);
  Build();
  Settle();
  root->Invalidate(MakeRect(0, 0, kWidth, kHeight));
  Redraw(canvas);
  EXPECT_TRUE(MatchesReference(canvas, "skin_controls_gallery"));
  EwUnlockObject(canvas);
}

TEST_F(SkinGalleryTest, TextsFitInEachLanguage) {
  for (XLangId language : {EwLangDefault, EwLangFrench, EwLangSpanish}) {
    SCOPED_TRACE(language);
    EwSetLanguage(language);
    for (Core::View* view = root->FirstView; view;) {
      Core::View* next = view->NextView;
      root->Remove(view);
      view = next;
    }
    focusedLooks.clear();
    Build();
    Settle();
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(root), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace ViewsTest

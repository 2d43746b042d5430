// The help bar: one button per set mask bit, captions from the list, the row
// centred in the bar.
#include <vector>

#include "popup_fixture.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/WinIDs/WinIDs.h"

namespace PopupTests {
namespace {

using NonMenuSystem::HelpBar;
using NonMenuSystem::HelpButton;

// Follows NextView and keeps the views that cast to HelpButton. The order is preserved, so
// buttons[n] can be compared with the nth expected bit, counted from the lowest.
std::vector<HelpButton*> Buttons(HelpBar* bar) {
  std::vector<HelpButton*> buttons;
  for (Core::View* view = bar->FirstView; view; view = view->NextView)
    if (auto* button = Ew::Cast<HelpButton>(view)) buttons.push_back(button);
  return buttons;
}

// The tests compare the result by pointer with the bar's icons, so they rely on the loader
// returning the same object for a bitmap already loaded.
Resources::Bitmap* HelpIcon(const XVariant<XResourceData>& resource) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&resource, &Resources::Bitmap::EwClass));
}

TEST_F(PopupTest, HelpBarBuildsOneButtonPerMaskBit) {
  // bits lists the expected bit numbers, lowest first: 0x40200 is 0x200 plus 0x40000, so bits 9
  // and 18. The full bar starts at 503 and, 37 high, ends at 540; the short one spans 660 to 955
  // and ends at 535.
  struct Case {
    const char* name;
    int32_t mask;
    const char* texts;
    std::vector<int32_t> bits;
    std::vector<std::string> captions;
    int32_t width;
    XPoint origin;
  } cases[] = {
      {"ok and return", 0x40200, "OK,Back", {9, 18}, {"OK", "Back"}, 960, {0, 503}},
      {"short bar", NonMenuSystem::HelpSmallMode | NonMenuSystem::HelpOk, "Enter", {9}, {"Enter"}, 295, {660, 498}},
      {"empty mask", 0, "Enter", {}, {}, 960, {0, 503}},
      {"fewer captions than bits", 0x1003, "Move", {0, 1, 12}, {"Move", "", ""}, 960, {0, 503}},
      {"more bits than buttons", 0x0FFFFFFF, "", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       std::vector<std::string>(16, ""), 960, {0, 503}},
      {"bit without an icon", 0x100000, "Text", {20}, {"Text"}, 960, {0, 503}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one open bar, so each later row also checks that the previous row's buttons
    // are gone.
    popups->UpdateHelp(c.mask, S(c.texts));
    Cycle();
    auto* bar = Open<HelpBar>(WinIDs::WIN_ID_HelpBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(popups->Focus.get(), bar) << "the bar never takes the focus";
    EXPECT_EQ(bar->Bounds.Point1.X, c.origin.X);
    EXPECT_EQ(bar->Bounds.Point1.Y, c.origin.Y);
    EXPECT_EQ(Core::RectWidth(bar->Bounds), c.width);
    EXPECT_EQ(Core::RectHeight(bar->Bounds), 37);

    std::vector<HelpButton*> buttons = Buttons(bar);
    // Must be an ASSERT: the loop below indexes bits and captions by button number.
    ASSERT_EQ(buttons.size(), c.bits.size());
    int32_t sum = 0;
    for (size_t n = 0; n < buttons.size(); ++n) {
      HelpButton* button = buttons[n];
      int32_t bit = c.bits[n];
      // A bit at or above IconCount would index past IconBitmaps; such a button is expected to
      // have no icon.
      Resources::Bitmap* icon = bit < HelpBar::IconCount ? bar->IconBitmaps[bit].get() : nullptr;
      EXPECT_EQ(button->IconImage.Bitmap.get(), icon) << n;
      EXPECT_EQ(A(button->Text), c.captions[n]) << n;
      int32_t iconWidth = icon ? icon->FrameSize.X : 0;
      int32_t textWidth = button->CaptionText.Font->GetTextWidth(button->Text, 0, 0);
      EXPECT_EQ(Core::RectWidth(button->Bounds), iconWidth + textWidth + 3) << n;
      // Counts a gap after the last button too, so the start position adds one gap back. With
      // widths 50 and 70, a gap of 10 and a 960 bar: sum is 140, x is (970 - 140) / 2 = 415, and
      // 415 is also left free on the right.
      sum += Core::RectWidth(button->Bounds) + bar->ButtonGap;
    }
    // The row is centred; neighbours are one gap apart.
    int32_t x = (c.width + bar->ButtonGap - sum) / 2;
    for (HelpButton* button : buttons) {
      EXPECT_EQ(button->Bounds.Point1.X, x);
      EXPECT_EQ(button->Bounds.Point1.Y, 0);
      x = button->Bounds.Point2.X + bar->ButtonGap;
    }
  }
  // The bar was reused, not opened again.
  EXPECT_EQ(widgets->Length(), 1);
}

TEST_F(PopupTest, HelpBarIconsFollowTheKeyOfEachBit) {
  // Captions go to the set bits from the lowest up, whatever the order of the flags here: red lies
  // between OK and return, so it takes "b".
  popups->UpdateHelp(NonMenuSystem::HelpOk | NonMenuSystem::HelpReturn | NonMenuSystem::HelpRed |
                         NonMenuSystem::HelpExit,
                     S("a,b,c,d"));
  Cycle();
  std::vector<HelpButton*> buttons = Buttons(Open<HelpBar>(WinIDs::WIN_ID_HelpBar));
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(buttons[0]->IconImage.Bitmap.get(), HelpIcon(Bitmaps::HelpBarOk));
  EXPECT_EQ(buttons[1]->IconImage.Bitmap.get(), HelpIcon(Bitmaps::HelpBarRedBall));
  EXPECT_EQ(buttons[2]->IconImage.Bitmap.get(), HelpIcon(Bitmaps::HelpBarReturn));
  EXPECT_EQ(buttons[3]->IconImage.Bitmap.get(), HelpIcon(Bitmaps::HelpBarExit));
}

TEST_F(PopupTest, HelpBarAfterALanguageChangeShowsEnterInThatLanguage) {
  struct Case {
    // The default language comes last, which also restores it for later tests. Even there the
    // caption is "Enter", not the "Select" passed in, because the captions are read anew.
    XLangId language;
    const char* caption;
  } cases[] = {{EwLangFrench, "Entrer"}, {EwLangSpanish, "Entrar"}, {EwLangDefault, "Enter"}};
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Select"));
  Cycle();
  auto* bar = Open<HelpBar>(WinIDs::WIN_ID_HelpBar);
  ASSERT_NE(bar, nullptr);
  for (const Case& c : cases) {
    // The runtime's language change alone re-reads the captions.
    EwSetLanguage(c.language);
    std::vector<HelpButton*> buttons = Buttons(bar);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(A(buttons[0]->Text), c.caption);
  }
}

TEST_F(PopupTest, ClearHelpBarClosesIt) {
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  Cycle();
  ASSERT_NE(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr);
  popups->ClearHelpBar();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr);
}

}  // namespace
}  // namespace PopupTests

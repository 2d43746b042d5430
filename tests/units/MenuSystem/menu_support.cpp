#include "menu_support.h"

#include <algorithm>
#include <string>

#include "platform/xpm_rrt.h"
#include "runtime/ewresource.h"
#include "storage/pin.h"
#include "units/MenuSystem/DornOptionMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"
#include "units/ProductOptions/OptionDatabase.h"

EW_DEFINE_CLASS(MenuTests::Holder, XObject)
EW_DEFINE_CLASS(MenuTests::CountingProperty, XObject)
EW_DEFINE_CLASS(MenuTests::SlotCounter, XObject)
EW_DEFINE_CLASS(MenuTests::MessageProbe, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(MenuTests::ProbeScreen, SubSystem::MenuClass)
EW_DEFINE_CLASS(MenuTests::FixturePage, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuTests::ParentPage, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuTests::ChildPage, MenuSystem::ThirdMenu)

namespace MenuTests {

void LocksMenuTest::SetUp() {
  MenuTest::SetUp();
  PIN_UseTestCost(1);
  XPMSIM_ResetRatingRegion();
}

// The language goes back to 0 here because tests switch it with EwSetLanguage, and a test that
// stops halfway would otherwise leave its captions to the next one.
void LocksMenuTest::TearDown() {
  PIN_UseTestCost(0);
  XPMSIM_ResetRatingRegion();
  EwSetLanguage(0);
  MenuTest::TearDown();
}

Core::Group* ChoicesSheet(const std::vector<SheetChoice>& choices, const SheetLayout& layout, Resources::Font* font) {
  auto* sheet = Ew::New<Core::Group>();
  sheet->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  auto* background = Ew::New<Views::Rectangle>();
  background->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  background->OnSetColor(XColor{16, 24, 40, 255});
  sheet->Add(background, 0);
  int32_t column = 0, top = layout.y, tallest = 0;
  for (const SheetChoice& choice : choices) {
    int32_t x = layout.x + column * layout.step;
    auto* label = Ew::New<Views::Text>();
    label->OnSetFont(font);
    label->OnSetColor(XColor{176, 184, 192, 255});
    label->OnSetAlignH(0);
    label->OnSetString(EwNewStringAnsi(choice.caption));
    label->OnSetBounds(Core::MakeRect(x, top, x + layout.labelWidth, top + layout.labelHeight));
    sheet->Add(label, 0);
    auto* menu = Ew::New<MenuSystem::DornOptionMenu>();
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = choice.option;
    menu->Initialize(Primitives::NewRoutingParameter(sheet, open));
    // A non-fatal check: a choice with fewer than two items fails the test, but the sheet is still
    // completed.
    EXPECT_GT(menu->ItemNum, 1) << choice.caption;
    menu->OnSetBounds(Core::RectAt(menu->Bounds, XPoint{x, top + layout.labelGap}));
    sheet->Add(menu, 0);
    tallest = std::max(tallest, Core::RectHeight(menu->Bounds));
    if (++column == layout.perRow) {
      column = 0;
      // The next row starts below the tallest pop-up of this one. With y 10, labelGap 32 and a
      // tallest height of 100, it starts at 10 + 32 + 100 + 12 = 154.
      top += layout.labelGap + tallest + 12;
      tallest = 0;
    }
  }
  return sheet;
}

OptionWriteCounter::OptionWriteCounter(int32_t optionId) : option_(SkinBin::OptionOf(optionId)) {
  if (!option_) return;
  property_ = option_->RefValue;
  // The option holds the counter through its property reference.
  counter_ = Ew::New<CountingProperty>();
  // Seeds the counter with the option's present reading, without counting a write; with no getter
  // it stays 0. Later writes stop at the counter and do not reach the original property.
  if (property_.Object && property_.OnGet) counter_->Value = EwOnGetInt32(property_);
  option_->RefValue = Ew::MakeRef<&CountingProperty::OnGetValue, &CountingProperty::OnSetValue>(counter_);
}

// Two counters on one option must be destroyed in reverse order, or the later one puts the earlier
// one's counter back.
OptionWriteCounter::~OptionWriteCounter() {
  if (!option_) return;
  option_->RefValue = property_;
}

ProbeScreen::ProbeScreen(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  SubSystemClass = &MenuSystem::MenuSystem::EwClass;
  Layer = 16;
  MenuLevel = 5;
}

void ProbeScreen::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuClass::Initialize(parameter);
  Opened = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
}

FixturePage::FixturePage(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  OnSetCaption(EwNewStringAnsi("Fixture"));
}

ParentPage::ParentPage(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  OnSetCaption(EwNewStringAnsi("Parent"));
  for (int32_t i = 1; i <= RowCount; ++i) {
    XClass opens = i == 3 || i == 5 ? &ChildPage::EwClass : nullptr;
    auto* row =
        AddRow<MenuSystem::SubMenuItem>(EwNewStringAnsi(("Row " + std::to_string(i)).c_str()), 100 + i, opens);
    if (i == 5) row->OnSetIsDisabled(true);
  }
  // Set here because a page opened by its class does not pass through OpenForm, which otherwise
  // takes the number from GetCount.
  ItemsNum = RowCount;
}

ChildPage::ChildPage(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  OnSetCaption(EwNewStringAnsi("Child"));
  MenuLevel = 4;
  PrevState = &ParentPage::EwClass;
  for (int32_t i = 1; i <= 3; ++i) {
    XClass opens = i == 2 ? &ParentPage::EwClass : nullptr;
    AddRow<MenuSystem::SubMenuItem>(EwNewStringAnsi(("Child " + std::to_string(i)).c_str()), 200 + i, opens);
  }
  ItemsNum = 3;
}

}  // namespace MenuTests

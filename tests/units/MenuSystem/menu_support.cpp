#include "menu_support.h"

#include <string>

#include "units/MenuSystem/MenuSystem.h"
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

OptionWriteCounter::OptionWriteCounter(int32_t optionId) : option_(SkinBin::OptionOf(optionId)) {
  if (!option_) return;
  property_ = option_->RefValue;
  // The option holds the counter through its property reference.
  counter_ = Ew::New<CountingProperty>();
  if (property_.Object && property_.OnGet) counter_->Value = EwOnGetInt32(property_);
  option_->RefValue = Ew::MakeRef<&CountingProperty::OnGetValue, &CountingProperty::OnSetValue>(counter_);
}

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

// The choice pop-up beside a choice row of a menu page: the choices of one
// option, one row each, the current one focused. Every choice that gains the
// focus is applied at once and the open pages show it.
#pragma once

#include "units/SubSystem/Menu.h"
#include "units/Views/Shapes.h"

namespace MenuSystem {

class DornOptionMenu : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  static constexpr int32_t RowWidth = 200;
  static constexpr int32_t RowHeight = 35;

  DornOptionMenu(XObject* link, XHandle argument);

  // Up and Down walk the choices with wrap-around; Left and Back hand the
  // focus back to the page.
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  // The open parameter's value is the option id.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // A choice gained the focus: it becomes the option's value.
  void DoFocus(XObject* sender) override;
  void DoTimeout(XObject* sender) override;

  // Builds one row per choice and sizes the pop-up to them.
  void LoadingSettings();
  void OnSetOptionType(int32_t value) { OptionType = value; }
  int32_t OnGetOptionType() const { return OptionType; }
  void OnSetItemNum(int32_t value) { ItemNum = value; }
  int32_t OnGetItemNum() const { return ItemNum; }

  int32_t OptionType = 0;
  int32_t ItemNum = 0;
  Views::Rectangle Background{this, 0};
  Views::Border Border{this, 0};
};

}  // namespace MenuSystem

// The root of the menu tree that MENU opens: a column of animated icons at
// the left of the screen that rolls like a wheel on Up and Down, the focused
// entry always in the same slot, and beside it the sub-menu of the focused
// entry, shown without the focus until OK or Right moves into it.
#pragma once

#include "units/Button/Button.h"
#include "units/MenuSystem/DornRing.h"
#include "units/SubSystem/Menu.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace MenuSystem {

class DornSubMenu;

class DornMainMenuItem : public Button::IconButton {
  EW_CLASS()
 public:
  DornMainMenuItem(XObject* link, XHandle argument);

  // Right activates like OK.
  XObject* HandleEvent(Core::Event* event) override;
  // The icon plays its animation while the entry has the focus.
  void HandleFocus(bool focused) override;
  void RefreshCtrlState(int32_t state) override;

  void StartAnimation(XObject* sender = nullptr);
  void StopAnimation(XObject* sender = nullptr);
  void OnSetAnimationEndless(bool value);
  bool OnGetAnimationEndless() const { return AnimationEndless; }
  void OnSetOptionType(int32_t value) { OptionType = value; }
  int32_t OnGetOptionType() const { return OptionType; }

  bool AnimationEndless = false;
  // The value handed to the menu the entry opens.
  int32_t OptionType = 0;
  bool AnimationStopped = true;
};

class DornMainMenu : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  static constexpr int32_t EntryCount = 7;
  static constexpr XRect ItemBounds{{0, 0}, {100, 70}};
  // The focused entry rests at position 1, one below the top.
  static constexpr int32_t PositionShift = -1;

  DornMainMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void DoActivate(XObject* sender) override;
  void DoFocus(XObject* sender) override;
  // A plain store and read: the menu moves the focus itself.
  void OnSetCurrentItemIndex(int32_t index) override { CurrentItemIndex = index; }
  int32_t OnGetCurrentItemIndex() override { return CurrentItemIndex; }
  void DoTimeout(XObject* sender) override;

  void Init() {}
  void FakeInit() {}
  void StartMove();
  int32_t PositionIndexToItemIndex(int32_t position) { return Ring::PositionToItem(*this, position); }
  void MoveTriggerSlot(XObject* sender);
  void MoveEndSlot(XObject* sender);
  void LaunchSecondaryMenu(XObject* sender = nullptr);
  void CloseSecondaryMenu(XObject* sender = nullptr);
  void ApplyCurrentItemIndex(XObject* sender = nullptr);
  void UpdateHelp(int32_t helpType);
  void OnSetAnimating(bool value) { Ring::SetAnimating(*this, value); }
  bool OnGetAnimating() const { return Animating; }

  // What the rolling column needs of its page.
  void CloseBeside() { CloseSecondaryMenu(this); }
  void CopyIntoWrapItem(Forms::Ctrl* entry);

  bool Animating = false;
  bool MovingUp = false;
  // OK or Right pressed during a move, for the entry that gets the focus.
  uint16_t HeldKey = 0;
  int32_t VisibleCount = 6;
  int32_t StartPosition = 0;
  Ew::Ref<DornSubMenu> OpenSubMenu;
  int32_t MoveFrame = 0;
  Ew::Ref<SkinBin::MenuEffect> MoveEffects[Ring::EffectCount];
  XPoint SlotPositions[Ring::SlotCount];

  Views::Rectangle Background{this, 0};
  Views::Image BackgroundImage{this, 0};
  // The entries in table order: Picture, Audio, Channel, Settings, Locks, CC, Record.
  Ew::Ref<DornMainMenuItem> Entries[EntryCount];
  Ew::Ref<DornMainMenuItem> WrapItem;
  Views::Image HelpIcon{this, 0};
  Views::Image ReturnIcon{this, 0};
  Views::Image ExitIcon{this, 0};
  Views::Text HelpText{this, 0};
  Views::Text ReturnText{this, 0};
  Views::Text ExitText{this, 0};

 private:
  void SetCaptions();
};

}  // namespace MenuSystem

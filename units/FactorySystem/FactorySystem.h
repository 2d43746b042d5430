// The factory subsystem: the group that holds the factory and service screens,
// keeps the set's factory ("M") and service ("S") mode and turns the
// factory-command interpreter's results into screens and operations.
#pragma once

#include <cstdint>
#include <deque>

#include "units/Core/KeyCodes.h"
#include "units/Core/Timer.h"
#include "units/SubSystem/SubSystem.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"

namespace OptionDatabase {
class OptionDataClass;
}

namespace FactorySystem {

class FactorySystem;
class ModeIndicator;

// The factory code that enters factory mode and the discrete command that
// enters service mode: settings of the build.
#ifndef TV_FACTORY_MODE_COMMAND
#define TV_FACTORY_MODE_COMMAND 0x40EE01FEu
#endif
#ifndef TV_SERVICE_MODE_COMMAND
#define TV_SERVICE_MODE_COMMAND 0x40EE1Au
#endif
inline constexpr uint32_t kFactoryModeCommand = TV_FACTORY_MODE_COMMAND;
inline constexpr uint32_t kServiceModeCommand = TV_SERVICE_MODE_COMMAND;

// The service-mode combination: the front panel's MENU pressed while INFO is
// held. The factory-reset combination of the adjustment menu: the front
// panel's Vol- pressed while its MENU is held.
inline constexpr uint16_t kServiceComboPressedKey = Core::Menu;
inline constexpr int32_t kServiceComboHeldKey = Core::Info;
inline constexpr int32_t kResetComboHeldKey = Core::Menu;

// Whether the set is in factory ("M") or service ("S") mode: the device
// interface's FactoryMode.
bool FactoryModeOn();
bool ServiceModeOn();

// The base of every factory and service screen.
class WidgetClass : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  WidgetClass(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  void Refresh() override;

  FactorySystem* OnGetFactorySystem() const;
  void OnSetFactorySystem(FactorySystem* value);
  XPoint OnGetWidgetOrigin() const { return WidgetOrigin; }
  void OnSetWidgetOrigin(XPoint value) { WidgetOrigin = value; }
  // Closes the form (the time-out slot of the screens that close by themselves).
  void DismissSlot(XObject* sender);

  Views::Rectangle Background{this, 0};
  Views::Frame BackgroundFrame{this, 0};
  Ew::Ref<FactorySystem> OwnerSubSystem;
  XPoint WidgetOrigin{100, 100};

 protected:
  // Posted after a size change, so that several give one layout pass.
  void RefreshSlot(XObject*) { Refresh(); }
};

class FactorySystem : public SubSystem::SubSystemClass {
  EW_CLASS()
 public:
  FactorySystem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Also registers with the message agent; a set that was in factory mode
  // when it stopped goes back into it.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  // Only MSG_CLEAR_ALL: closes the factory screens; the mode indicator and
  // the status check stay.
  void HandleMessage(Structures::Message* message) override;
  Primitives::KeyRoutingForm* ChangeState(SubSystem::State* state) override;
  // Sends MSG_CLEAR_ALL to every registered receiver.
  void ClearAll(XObject* sender);
  void DisplayResultMenu(XClass form, int32_t index);
  // Offers `event` to HandleEvent again after `seconds`. Events posted
  // within another's delay wait their own turn: none replaces another.
  void PostHandleEvent(Core::Event* event, int32_t seconds);
  void HandlePostEvent(XObject* sender);
  bool IsInFactoryMode();
  bool IsInServiceMode();
  XObject* ProcessFacRawCommand(uint32_t code);
  // The status check stands in front of every screen while it is open, also
  // of those opened after it: a key pressed then is its own, whichever
  // screen has the focus. Null when none is open or the event is no key
  // press.
  XObject* DispatchToStatusCheck(Core::Event* event);
  // A discrete key of the remote: only the discrete commands below and the
  // service-mode commands, none of the codes the interpreter hands on.
  XObject* ProcessDiscreteKey(uint32_t code);

  // Discrete picture, picture-size, mute and input commands, and the keys
  // that stand for remote keys.
  static bool IsDiscreteCommand(uint32_t command);
  static int32_t Command2Value(uint32_t command);
  static int32_t Command2SrcId(uint32_t command);
  void DiscreteKey2KeyEvent(uint32_t command);
  bool DiscreteKeyNeedHandled(uint32_t command);
  // True when refused; then shows the refusal message.
  bool IsDiscreteKeyNotAvailable(uint32_t command);
  static bool IsValueValid(OptionDatabase::OptionDataClass* option, int32_t value);
  static bool IsValueCaptionValid(OptionDatabase::OptionDataClass* option, int32_t value, XString caption);

  Core::Timer PostTimer{this, 0};
  Ew::Ref<Core::Event> PendingEvent;
  Ew::Ref<ModeIndicator> Indicator;

 private:
  void EnterMode(const char* letter);
  void LeaveMode();
  XObject* HandleFactoryCommand(Core::Event* event);
  XObject* HandleMessageResult(Core::Event* event);
  Primitives::KeyRoutingForm* Request(XClass form, XObject* parameter);
  bool ProcessDiscreteCommand(uint32_t code);
  void SetPictureOption(int32_t optionId, uint32_t command);
  void SetMute(uint32_t command);
  void SetInput(uint32_t command);
  void StartNextPost();

  // Delayed events in the order they fall due (PendingEvent first), each
  // with its due time on the GUI's clock.
  Ew::RefList<Core::Event> QueuedEvents;
  std::deque<uint32_t> QueuedDue;
  // The picture was frozen when the discrete command came, before its
  // prelude unfroze it.
  bool FrozenAtCommand = false;
};

}  // namespace FactorySystem

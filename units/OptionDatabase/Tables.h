// The rows that modules are built from: one row per item position, read by
// the module base when it builds the options and by the shared handlers.
#pragma once

#include "runtime/ewrt.h"
#include "units/OptionDatabase/Properties.h"

namespace OptionDatabase {

class OptionModuleClass;

// A caption or choice text: a translated string resource, a text that is the
// same in every language, or none.
struct TextSource {
  const XVariant<XStringConst>* Resource = nullptr;
  const char* Fixed = nullptr;
};
constexpr TextSource Translated(const XVariant<XStringConst>& resource) { return {&resource, nullptr}; }
constexpr TextSource Fixed(const char* text) { return {nullptr, text}; }
constexpr TextSource NoText{};
// The text in the current language, or null for NoText.
XString LoadText(const TextSource& source);

// Choice texts (possibly more than the option offers) and, for the table
// mapping, one stored value per offered choice.
struct ChoiceList {
  const TextSource* Texts;
  int32_t Count;
  const int32_t* Values = nullptr;
};

// How the option builds its courier.
enum class Display : uint8_t {
  None,     // no courier
  OffOn,    // shared "Off", "On"
  OLH,      // shared "Off", "Low", "High"
  OLMH,     // shared "Off", "Low", "Middle", "High"
  Slider,   // range and raw value
  Choices,  // the row's choice list
  Custom,   // the row's own GetData handler
};

// A handler of a concrete module, bound with the module as slot object.
typedef XSlot (*HandlerSlot)(OptionModuleClass* module);
template <class M>
struct HandlerClass;
template <class C>
struct HandlerClass<void (C::*)(XObject*)> {
  typedef C Class;
};
template <auto Method>
XSlot Handler(OptionModuleClass* module) {
  return Ew::MakeSlot<Method>(static_cast<typename HandlerClass<decltype(Method)>::Class*>(module));
}

struct ItemRow {
  int32_t Position;
  TextSource Caption;
  int32_t Num;                  // choices offered; 0 for sliders
  const ChoiceList* Choices;    // null for sliders and shared texts
  Property Bound;               // Property::None: no stored value
  int32_t Offset;               // constant of the default mapping
  Display Show;
  // Handlers that replace a default; null keeps it. A row whose choice list
  // has values gets the table mapping unless it names its own.
  HandlerSlot CustomGetData = nullptr;
  HandlerSlot CustomInitialize = nullptr;
  HandlerSlot CustomVal2Id = nullptr;
  HandlerSlot CustomId2Val = nullptr;
};

}  // namespace OptionDatabase

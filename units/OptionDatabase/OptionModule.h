// Options, their display records and the module base that builds options
// from a table of rows.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "runtime/ewrt.h"
#include "units/OptionDatabase/Properties.h"
#include "units/OptionDatabase/Tables.h"

namespace Wrapper {
class Wrapper;
}

namespace OptionDatabase {

// One option. Holds no setting of its own: the value lives behind RefValue.
class OptionDataClass : public XObject {
  EW_CLASS()
 public:
  OptionDataClass(XObject* link = nullptr, XHandle argument = 0);

  // Run the module's handler with this option as sender, or the default rule
  // when no handler is set. The sender argument lets a slot call them.
  void Initialize(XObject* sender = nullptr);
  void Val2Id(XObject* sender = nullptr);
  void Id2Value(XObject* sender = nullptr);
  void GetData(XObject* sender = nullptr);

  XString OnGetName() const { return Name; }
  void OnSetName(XString value) { Name = value; }
  int32_t OnGetNum() const { return Num; }
  void OnSetNum(int32_t value) { Num = value; }
  XRef OnGetRefValue() const { return RefValue; }
  void OnSetRefValue(XRef value) { RefValue = value; }
  XSlot OnGetSetVal2Id() const { return SetVal2Id; }
  void OnSetSetVal2Id(XSlot value) { SetVal2Id = value; }
  XSlot OnGetSetId2Val() const { return SetId2Val; }
  void OnSetSetId2Val(XSlot value) { SetId2Val = value; }
  XSlot OnGetDoGetData() const { return DoGetData; }
  void OnSetDoGetData(XSlot value) { DoGetData = value; }
  XSlot OnGetDoInitialize() const { return DoInitialize; }
  void OnSetDoInitialize(XSlot value) { DoInitialize = value; }
  int32_t OnGetOffset() const { return Offset; }
  void OnSetOffset(int32_t value) { Offset = value; }

  // Fields, in declaration order.
  Ew::String Name;
  int32_t Num = 0;
  XRef RefValue;
  XSlot SetVal2Id;
  XSlot SetId2Val;
  int32_t Value = 0;
  int32_t Id = 0;
  Ew::Ref<XObject> Data;  // the last courier built by GetData
  XSlot DoGetData;
  int32_t OptionId = 0;  // stamped by the module on every lookup
  XSlot DoInitialize;
  int32_t Offset = 0;
};

// The display record of a list option.
class OptionCourier : public XObject {
  EW_CLASS()
 public:
  OptionCourier(XObject* link = nullptr, XHandle argument = 0);
  Ew::String Text;
  Ew::String SubText;  // always empty as the handlers build it
  int32_t Value = 0;   // the choice the text belongs to
};

// The display record of a slider option.
class SliderCourier : public XObject {
  EW_CLASS()
 public:
  SliderCourier(XObject* link = nullptr, XHandle argument = 0);
  int32_t OnGetMax() { return Max; }
  void OnSetMax(int32_t value) { Max = value; }
  int32_t OnGetMin() { return Min; }
  void OnSetMin(int32_t value) { Min = value; }
  int32_t OnGetStep() { return Step; }
  void OnSetStep(int32_t value) { Step = value; }
  int32_t OnGetValue() { return Value; }
  void OnSetValue(int32_t value) { Value = value; }

  Ew::String Text;  // always empty
  int32_t Max = 0, Min = 0, Step = 0;
  int32_t Value = 0;  // the raw value read from the option's property
};

// What the database needs of the device interface. The device interface
// lives in a unit above this one, so it hands these in with the database.
struct DeviceLink {
  // A reference to the device's property; a null reference when the device
  // has no such property.
  XRef (*Bind)(Property property);
  // Writes a slider's Max, Min and Step through the references.
  int32_t (*GetAdjustBarRange)(int32_t optionId, XRef max, XRef min, XRef step);
  // The device itself, for the handlers that depend on the current source.
  ::Wrapper::Wrapper* (*Device)();
};

struct ItemRow;

// The base of every module. A module built from a table answers the item
// positions of its table; the bare base answers none.
class OptionModuleClass : public XObject {
  EW_CLASS()
 public:
  OptionModuleClass(XObject* link = nullptr, XHandle argument = 0);
  void EwReInit() override;

  virtual OptionDataClass* GetOptionData(int32_t index);

  // Shared courier builders, bound by the items of every module.
  void GetOffOnData(XObject* sender);
  void GetOLHData(XObject* sender);
  void GetOLMHData(XObject* sender);
  void GetSliderData(XObject* sender);
  // Courier builder and table mapping of the items whose choice texts and
  // value table come from their row.
  void GetChoiceData(XObject* sender);
  void Table_Id2Val(XObject* sender);
  void Table_Val2Id(XObject* sender);

  // The text of choice `index` of the option's choice list; empty outside it.
  XString ChoiceText(const OptionDataClass* option, int32_t index) const;
  // The table row of one of this module's options, null for any other object.
  const ItemRow* RowOf(const OptionDataClass* option) const;
  uint32_t OnGetModuleNumber() const { return ModuleNumber; }
  int32_t OnGetCapacity() const { return Capacity; }

  Ew::String OffOnTexts[2];
  Ew::String OLHTexts[3];
  Ew::String OLMHTexts[4];

 protected:
  // Builds every item of `rows` into `options` and fills `items`; each row's
  // Position is its item index. Called by a concrete module's constructor.
  void Build(uint32_t moduleNumber, const ItemRow* rows, int32_t rowCount, Ew::Ref<OptionDataClass>* items,
             OptionDataClass* options, int32_t capacity, const DeviceLink* device);
  const DeviceLink* Device() const { return Link; }

 private:
  void LoadTexts();
  void ListCourier(OptionDataClass* option, XString text);

  uint32_t ModuleNumber = 0;
  const ItemRow* Rows = nullptr;
  int32_t RowCount = 0;
  Ew::Ref<OptionDataClass>* Items = nullptr;
  OptionDataClass* Options = nullptr;
  int32_t Capacity = 0;
  const DeviceLink* Link = nullptr;
  // The loaded choice texts; each row's list starts at its entry of ChoiceStart
  // (-1 without a list). Rows that share a list share its texts.
  std::vector<Ew::String> ChoiceTexts;
  std::vector<int32_t> ChoiceStart;
};

// `count` options embedded in place, each built with `owner` as its link.
template <size_t... I>
std::array<OptionDataClass, sizeof...(I)> EmbeddedOptions(XObject* owner, std::index_sequence<I...>) {
  return {{OptionDataClass((static_cast<void>(I), owner), 0)...}};
}
template <size_t N>
std::array<OptionDataClass, N> EmbeddedOptions(XObject* owner) {
  return EmbeddedOptions(owner, std::make_index_sequence<N>());
}

// Module number and item index of an option id.
constexpr uint32_t ModuleOf(int32_t id) { return static_cast<uint32_t>(id) >> 24; }
constexpr int32_t IndexOf(int32_t id) { return id & 0xFFFFFF; }
constexpr int32_t MakeOptionId(uint32_t module, int32_t index) {
  return static_cast<int32_t>((module << 24) | (static_cast<uint32_t>(index) & 0xFFFFFF));
}

}  // namespace OptionDatabase


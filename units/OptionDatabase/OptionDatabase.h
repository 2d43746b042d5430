// The option database: the catalogue of the settings that menus show, each
// an option object that maps between the choice index on screen and the value
// kept by a property of the device interface.
//
// Option id: module number in the top 8 bits, item index in the low 24 bits.
// Modules 1 to 4 belong to this database; the product database adds its own
// modules with the top bit set.
#pragma once

#include "runtime/ewrt.h"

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

// The base of every module: answers no index until a module fills its items.
class OptionModuleClass : public XObject {
  EW_CLASS()
 public:
  OptionModuleClass(XObject* link = nullptr, XHandle argument = 0);
  virtual OptionDataClass* GetOptionData(int32_t index);
};

class OptionDatabaseClass : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t ModuleCount = 5;

  // The modules are embedded, so the runtime re-initialises them on a
  // language change before the database itself.
  OptionDatabaseClass(XObject* link = nullptr, XHandle argument = 0);

  // The option of an id, or null for a product id (top bit set), module 0, a
  // module number outside the table or an empty item position.
  virtual OptionDataClass* GetOptionData(int32_t id);

  // Indexed by module number; entry 0 stays empty.
  Ew::Ref<OptionModuleClass> Modules[ModuleCount];
};

// Module number and item index of an option id.
constexpr uint32_t ModuleOf(int32_t id) { return static_cast<uint32_t>(id) >> 24; }
constexpr int32_t IndexOf(int32_t id) { return id & 0xFFFFFF; }
constexpr int32_t MakeOptionId(uint32_t module, int32_t index) {
  return static_cast<int32_t>((module << 24) | (static_cast<uint32_t>(index) & 0xFFFFFF));
}

}  // namespace OptionDatabase

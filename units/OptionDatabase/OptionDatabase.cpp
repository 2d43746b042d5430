#include "units/OptionDatabase/OptionDatabase.h"

namespace OptionDatabase {

EW_DEFINE_CLASS(OptionDatabase::OptionDataClass, XObject)
EW_DEFINE_CLASS(OptionDatabase::OptionModuleClass, XObject)
EW_DEFINE_CLASS(OptionDatabase::OptionDatabaseClass, XObject)

OptionDataClass::OptionDataClass(XObject* link, XHandle argument) : XObject(link, argument) {}

void OptionDataClass::Initialize(XObject*) {
  if (DoInitialize.Object) EwSignal(DoInitialize, this);
}

void OptionDataClass::Val2Id(XObject*) {
  if (SetVal2Id.Object)
    EwSignal(SetVal2Id, this);
  else
    Id = Value - Offset;
}

void OptionDataClass::Id2Value(XObject*) {
  if (SetId2Val.Object)
    EwSignal(SetId2Val, this);
  else
    Value = Id + Offset;
}

void OptionDataClass::GetData(XObject*) {
  if (DoGetData.Object) EwSignal(DoGetData, this);
}

OptionModuleClass::OptionModuleClass(XObject* link, XHandle argument) : XObject(link, argument) {}

OptionDataClass* OptionModuleClass::GetOptionData(int32_t) { return nullptr; }

OptionDatabaseClass::OptionDatabaseClass(XObject* link, XHandle argument) : XObject(link, argument) {}

OptionDataClass* OptionDatabaseClass::GetOptionData(int32_t id) {
  if (id < 0) return nullptr;
  uint32_t module = ModuleOf(id);
  if (module >= ModuleCount || !Modules[module]) return nullptr;
  return Modules[module]->GetOptionData(IndexOf(id));
}

}  // namespace OptionDatabase

#include "units/SkinBin/OptionDatabase.h"

namespace SkinBin {

EW_DEFINE_CLASS(SkinBin::OptionDatabaseClass, ::OptionDatabase::OptionDatabaseClass)

OptionDatabaseClass::OptionDatabaseClass(XObject* link, XHandle argument)
    : ::OptionDatabase::OptionDatabaseClass(link, argument) {}

::OptionDatabase::OptionDataClass* OptionDatabaseClass::GetOptionData(int32_t id) {
  if (auto* option = ::OptionDatabase::OptionDatabaseClass::GetOptionData(id)) return option;
  if (id >= 0) return nullptr;
  // Module numbers from 0x88 up would index past the table.
  uint32_t entry = ::OptionDatabase::ModuleOf(id) & 0x7F;
  if (entry >= ProductModuleCount || !ProductModules[entry]) return nullptr;
  return ProductModules[entry]->GetOptionData(::OptionDatabase::IndexOf(id));
}

}  // namespace SkinBin

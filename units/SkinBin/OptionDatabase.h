// The product's option database: the base database plus the product modules
// 0x81 to 0x87, reached through a second module table.
#pragma once

#include "units/OptionDatabase/OptionDatabase.h"

namespace SkinBin {

class OptionDatabaseClass : public ::OptionDatabase::OptionDatabaseClass {
  EW_CLASS()
 public:
  static constexpr int32_t ProductModuleCount = 8;

  OptionDatabaseClass(XObject* link = nullptr, XHandle argument = 0);

  // The base answers first; a product id (top bit set) it leaves unanswered
  // is looked up in the product table by its module number less 0x80.
  ::OptionDatabase::OptionDataClass* GetOptionData(int32_t id) override;

  // Entry 0 stays empty; entries 1 to 7 are the modules 0x81 to 0x87.
  Ew::Ref<::OptionDatabase::OptionModuleClass> ProductModules[ProductModuleCount];
};

}  // namespace SkinBin

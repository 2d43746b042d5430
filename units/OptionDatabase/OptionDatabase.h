// The option database: the catalogue of the settings that menus show, each
// an option object that maps between the choice index on screen and the value
// kept by a property of the device interface.
//
// Option id: module number in the top 8 bits, item index in the low 24 bits.
// Modules 1 to 4 belong to this database; the product database adds its own
// modules with the top bit set.
#pragma once

#include "units/OptionDatabase/Modules.h"
#include "units/OptionDatabase/OptionIds.h"

namespace OptionDatabase {

class OptionDatabaseClass : public XObject {
  EW_CLASS()
 public:
  static constexpr int32_t ModuleCount = 5;

  // Without a device link the options bind no property and sliders have no
  // range. The modules are embedded, so the runtime re-initialises them on a
  // language change before the database itself.
  OptionDatabaseClass(XObject* link = nullptr, XHandle argument = 0, const DeviceLink* device = nullptr);

  // The option of an id, or null for a product id (top bit set), module 0, a
  // module number outside the table or an empty item position.
  virtual OptionDataClass* GetOptionData(int32_t id);

  // Indexed by module number; entry 0 stays empty.
  Ew::Ref<OptionModuleClass> Modules[ModuleCount];
  PictureModule Picture;
  AudioModule Audio;
  BasicTVModule BasicTV;
  AdvancedTVModule AdvancedTV;
};

}  // namespace OptionDatabase

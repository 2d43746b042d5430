// Modules 1 to 4 of the option database: picture, audio, basic TV and
// advanced TV. Each is built from its table of rows; the methods here are the
// handlers that no shared rule covers.
#pragma once

#include "units/OptionDatabase/OptionModule.h"

namespace OptionDatabase {

class PictureModule : public OptionModuleClass {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 1;
  static constexpr int32_t Capacity = 30;
  PictureModule(XObject* link = nullptr, XHandle argument = 0, const DeviceLink* device = nullptr);

  // The range and mapping of the vertical position follow the current
  // source; Offset carries the mode the last Initialize chose.
  void VerticalPosition_Initialize(XObject* sender);
  void VerticalPosition_Id2Val(XObject* sender);
  void VerticalPosition_Val2Id(XObject* sender);
  // Positions -10 to 10 store 0 to 100 in steps of 5.
  void HorizontalPosition_Id2Val(XObject* sender);
  void HorizontalPosition_Val2Id(XObject* sender);

  Ew::Ref<OptionDataClass> Items[Capacity];
  std::array<OptionDataClass, Capacity> Options = EmbeddedOptions<Capacity>(this);
};

class AudioModule : public OptionModuleClass {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 2;
  static constexpr int32_t Capacity = 20;
  AudioModule(XObject* link = nullptr, XHandle argument = 0, const DeviceLink* device = nullptr);

  Ew::Ref<OptionDataClass> Items[Capacity];
  std::array<OptionDataClass, Capacity> Options = EmbeddedOptions<Capacity>(this);
};

class BasicTVModule : public OptionModuleClass {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 3;
  static constexpr int32_t Capacity = 32;
  BasicTVModule(XObject* link = nullptr, XHandle argument = 0, const DeviceLink* device = nullptr);

  // The yes/no question starts on "No" each time it is shown.
  void SelectYesNo_Initialize(XObject* sender);

  Ew::Ref<OptionDataClass> Items[Capacity];
  std::array<OptionDataClass, Capacity> Options = EmbeddedOptions<Capacity>(this);
};

class AdvancedTVModule : public OptionModuleClass {
  EW_CLASS()
 public:
  static constexpr uint32_t Number = 4;
  static constexpr int32_t Capacity = 15;
  AdvancedTVModule(XObject* link = nullptr, XHandle argument = 0, const DeviceLink* device = nullptr);

  // The key number shown is the index plus one.
  void KeyID_GetData(XObject* sender);

  Ew::Ref<OptionDataClass> Items[Capacity];
  std::array<OptionDataClass, Capacity> Options = EmbeddedOptions<Capacity>(this);
};

// The rows of each module, in item order.
struct ModuleTable {
  const ItemRow* Rows;
  int32_t Count;
};
extern const ModuleTable PictureTable, AudioTable, BasicTVTable, AdvancedTVTable;

}  // namespace OptionDatabase

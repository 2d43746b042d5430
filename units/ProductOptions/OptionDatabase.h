// The product's option database: the base database plus the product modules
// 0x81 to 0x87, reached through a second module table. The options of both
// bind the properties of the device interface MainApp::Wrapper.
#pragma once

#include "units/OptionDatabase/OptionDatabase.h"
#include "units/ProductOptions/OptionModules.h"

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
  CustomPictureModule1 CustomPicture1;
  CustomAudioModule CustomAudio;
  ApplicationSetupModule ApplicationSetup;
  PreferencesModule1 Preferences1;
  PreferencesModule2 Preferences2;
  MediaPlayerModule MediaPlayer;
  CustomPictureModule2 CustomPicture2;

  // How the options reach MainApp::Wrapper; product modules bind through it too.
  static const ::OptionDatabase::DeviceLink ProductDevice;
};

// The option record of an id in the database MainApp::OptionDB; null for an
// id without one.
::OptionDatabase::OptionDataClass* OptionOf(int32_t id);

// The caption colours are colour properties of the device interface; an
// option stores their colour number, so it reads and writes them through this.
class CaptionColorProperties : public XObject {
  EW_CLASS()
 public:
  CaptionColorProperties(XObject* link = nullptr, XHandle argument = 0);
  int32_t OnGetEdgeColor();
  void OnSetEdgeColor(int32_t value);
  int32_t OnGetFontColor();
  void OnSetFontColor(int32_t value);
  int32_t OnGetBgColor();
  void OnSetBgColor(int32_t value);
  int32_t OnGetWinColor();
  void OnSetWinColor(int32_t value);

  Ew::Ref<::Wrapper::Wrapper> Device;
};

}  // namespace SkinBin

// The read-only information pop-ups: the maker's support contacts with the
// model and software version (and the hidden service-menu code), the framed
// list of technical items, and the software licences.
#pragma once

#include "units/ListForm/SystemInfoList.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace NonMenuSystem {

// The hidden service menu the access code opens: a class of the menu
// subsystem, which registers it; null while there is none.
void SetServiceMenuClass(XClass menu);
XClass ServiceMenuClass();

class SystemInfoDialog : public BorderWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t CodeLength = 4;

  SystemInfoDialog(XObject* link, XHandle argument);
  ~SystemInfoDialog() override;

  // Help bar, model name and software version.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // OK goes back; digits build the access code and show nothing.
  XObject* HandleEvent(Core::Event* event) override;
  // Closes the dialog and opens the hidden service menu.
  void ShowZorvikMenu(XObject* sender);

  Views::Rectangle BodyRect{this, 0};
  Views::Text SupportHeading{this, 0};
  Views::MultilineText SupportIntro{this, 0};
  Views::Text SupportLine1{this, 0};
  Views::Text SupportLine2{this, 0};
  Views::Text SupportLine3{this, 0};
  Views::Text SupportLine4{this, 0};
  Views::Text SupportLine5{this, 0};
  Views::Text SupportLine6{this, 0};
  Views::Text SupportLine7{this, 0};
  Views::Text ModelText{this, 0};
  Views::Text VersionText{this, 0};

 private:
  // The digits typed so far; wiped after every fourth digit and on closing.
  char CodeBuffer[CodeLength + 1] = {};
  int32_t CodeDigits = 0;
  void ClearCode();
  bool CodeMatches() const;
};

class WyrSystemInfoDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  WyrSystemInfoDialog(XObject* link, XHandle argument);

  // Loads the list: the pages read the set once per opening.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // LEFT and RIGHT move the focus between the list and the OK button.
  XObject* HandleEvent(Core::Event* event) override;

  ListForm::SystemInfoList InfoList{this, 0};
  SkinBin::Button OkButton{this, 0};
  Views::Image LogoImage{this, 0};
};

class SoftwareLicencesDialog : public BorderWidgetClass {
  EW_CLASS()
 public:
  // Where the set keeps its licence text.
  static constexpr const char* LicencePath = "/ZELK/eula-RK825U.txt";

  SoftwareLicencesDialog(XObject* link, XHandle argument);

  // Help bar and the licence text.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // OK goes back; the arrows and page keys scroll the text.
  XObject* HandleEvent(Core::Event* event) override;

  Views::Rectangle BodyRect{this, 0};
  SkinBin::TextForm LicenceText{this, 0};
};

}  // namespace NonMenuSystem

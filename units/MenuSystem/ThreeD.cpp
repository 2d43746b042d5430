/*
 * The class descriptors of six 3D screens are gathered into a local table and handed to the pop-up
 * subsystem in one call; no screen is created or opened here.
 */
#include "units/MenuSystem/ThreeD.h"

#include "units/MenuSystem/ThreeDMenus.h"
#include "units/MenuSystem/ThreeDPopups.h"
#include "units/MenuSystem/ThreeDWizard.h"
#include "units/NonMenuSystem/ThreeDScreens.h"

namespace ThreeD {

void RegisterScreens() {
  NonMenuSystem::ThreeDScreenClasses classes;
  classes.SelectModeButton = &SelectMode_Button::EwClass;
  classes.SelectModeFlag = &SelectMode_Flag::EwClass;
  classes.Wizard = &Start3DWizard::EwClass;
  classes.DisplayMode = &DisplayMode::EwClass;
  classes.PinMenu = &ThreeDPinMenu::EwClass;
  classes.SafetyMenu = &ThreeDSafetyMenu::EwClass;
  NonMenuSystem::SetThreeDScreenClasses(classes);
}


}  // namespace ThreeD

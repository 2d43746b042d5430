/*
 * Sets SubSystemClass to the set-up group; without it InitialSetup::ChangeState would return the
 * bar unopened.
 */
#include "units/InitialSetup/HelpBar.h"

#include "units/InitialSetup/InitialSetup.h"

EW_DEFINE_CLASS(InitialSetup::HelpBar, NonMenuSystem::HelpBar)

namespace InitialSetup {

HelpBar::HelpBar(XObject* link, XHandle argument) : NonMenuSystem::HelpBar(link, argument) {
  SubSystemClass = &MainApp::InitialSetup::EwClass;
}

}  // namespace InitialSetup

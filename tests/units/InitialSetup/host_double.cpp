// A stand-in for the set-up group: it only records what the screens ask of
// it, so that each screen can be driven on its own.
#include "tests/units/InitialSetup/setup_fixture.h"
#include "units/MainApp/InitialSetup.h"

EW_DEFINE_CLASS(MainApp::InitialSetup, SubSystem::SubSystemClass)

namespace SetupTest {
std::vector<HelpCall>& HelpCalls() {
  static std::vector<HelpCall> calls;
  return calls;
}
}  // namespace SetupTest

namespace MainApp {

InitialSetup::InitialSetup(XObject* link, XHandle argument) : SubSystem::SubSystemClass(link, argument) {}
void InitialSetup::Initialize(Primitives::KeyRoutingParameter* parameter) { SubSystemClass::Initialize(parameter); }
Primitives::KeyRoutingForm* InitialSetup::ChangeState(SubSystem::State*) { return nullptr; }
void InitialSetup::OnSetSetupStep(int32_t value) { SetupStep = value; }
void InitialSetup::StepForward(XObject*) {}
void InitialSetup::StepBackward(XObject*) {}
void InitialSetup::AbortSetup(XObject*) {}
void InitialSetup::SetupDone(XObject*) {}
void InitialSetup::UpdateHelp(int32_t mask, const Ew::String& text) {
  SetupTest::HelpCalls().push_back({mask, SetupTest::A(text)});
}
void InitialSetup::ClearHelpBar() {}

}  // namespace MainApp

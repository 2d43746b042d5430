/*
 * Registers the fixture's probe and application classes with the object runtime.
 */
#include "live_fixture.h"

EW_DEFINE_CLASS(LiveTests::Probe, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

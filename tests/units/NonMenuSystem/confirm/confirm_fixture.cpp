/*
 * Defines the test classes' runtime class data once, each with its base class.
 */
#include "confirm_fixture.h"

EW_DEFINE_CLASS(ConfirmTests::Listener, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(ConfirmTests::Page, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

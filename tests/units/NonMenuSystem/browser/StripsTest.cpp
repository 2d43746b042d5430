// The channel-browser strips over the simulated set.
#include "browser_fixture.h"

// The shared pop-up fixture's application group, defined once per program.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

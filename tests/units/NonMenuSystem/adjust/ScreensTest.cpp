#include "adjust_fixture.h"

EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

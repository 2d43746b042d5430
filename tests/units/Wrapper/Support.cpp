/*
 * Defines the runtime class of RecordingRoot with Core::Group as its base.
 */
#include "tests/units/Wrapper/WrapperFixture.h"

EW_DEFINE_CLASS(WrapperTests::RecordingRoot, Core::Group)

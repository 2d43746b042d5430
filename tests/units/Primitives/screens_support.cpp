/*
 * Supplies the EW_DEFINE_CLASS half of Recorder, whose EW_CLASS is in the header.
 */
#include "tests/units/Primitives/screens_support.h"

EW_DEFINE_CLASS(ScreensTest::Recorder, XObject)

/*
 * Supplies the out-of-line class definitions for the two test classes.
 */
#include "tests/units/Forms/forms_support.h"

EW_DEFINE_CLASS(FormsTest::Probe, Forms::Ctrl)
EW_DEFINE_CLASS(FormsTest::RecordingHandler, Forms::Handler)

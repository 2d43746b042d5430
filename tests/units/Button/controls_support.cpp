/*
 * Supplies the runtime class definition behind each counting control, each counting cursor class
 * and the signal counter, pairing every one with its base class.
 */
#include "tests/units/Button/controls_support.h"

EW_DEFINE_CLASS(ControlsTest::CountingButton, Button::Button)
EW_DEFINE_CLASS(ControlsTest::CountingCheckBox, Button::CheckBox)
EW_DEFINE_CLASS(ControlsTest::CountingNumberSpinner, Button::NumberSpinner)
EW_DEFINE_CLASS(ControlsTest::CountingProgress, Progress::Progress)
EW_DEFINE_CLASS(ControlsTest::CountingFocusFrame, Cursor::FocusFrame)
EW_DEFINE_CLASS(ControlsTest::CountingNavigator, Cursor::Navigator)
EW_DEFINE_CLASS(ControlsTest::SignalCounter, XObject)


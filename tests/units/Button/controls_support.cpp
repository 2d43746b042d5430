#include "tests/units/Button/controls_support.h"

EW_DEFINE_CLASS(ControlsTest::CountingButton, Button::Button)
EW_DEFINE_CLASS(ControlsTest::CountingCheckBox, Button::CheckBox)
EW_DEFINE_CLASS(ControlsTest::CountingNumberSpinner, Button::NumberSpinner)
EW_DEFINE_CLASS(ControlsTest::CountingProgress, Progress::Progress)
EW_DEFINE_CLASS(ControlsTest::CountingFocusFrame, Cursor::FocusFrame)
EW_DEFINE_CLASS(ControlsTest::CountingNavigator, Cursor::Navigator)
EW_DEFINE_CLASS(ControlsTest::SignalCounter, XObject)

// Icon buttons decode their default bitmap through DirectFB, which keeps its
// own process-wide state (modules, threads, the fusion world) until exit;
// those are not leaks of the code under test.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdirectfb-1.7.so\nleak:libdirect-1.7.so\nleak:libfusion-1.7.so\n";
}

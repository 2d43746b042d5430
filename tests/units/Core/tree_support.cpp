/*
 * Defines each probe class once, naming its base class for the runtime.
 */
#include "tests/units/Core/tree_support.h"

EW_DEFINE_CLASS(TreeTest::Probe, Core::View)
EW_DEFINE_CLASS(TreeTest::ProbeGroup, Core::Group)
EW_DEFINE_CLASS(TreeTest::ProbeForm, Forms::Form)
EW_DEFINE_CLASS(TreeTest::ProbeRoot, Core::Root)

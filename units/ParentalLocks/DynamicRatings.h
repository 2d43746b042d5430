// The downloadable (alternate) rating screens: "Edit Alternate Ratings",
// the grid of the region's dimensions and levels with "Done" and "Reset",
// and the framed pair that lists the dimensions, then one dimension's
// levels. All of them edit the device interface's copy of the block flags.
#pragma once

#include "units/ListForm/RRTLists.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace ParentalLocks {

class EditDynamicRatings : public NonMenuSystem::BorderWidgetClass {
  EW_CLASS()
 public:
  EditDynamicRatings(XObject* link, XHandle argument);

  // Arrows that reach the dialog move between the grid and the buttons.
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void UpdateRRTHelp(XObject* sender);
  void PostUpdateRRTHelp(XObject* sender);
  void DoFocusMove(XObject* sender);
  // "Done": the edited blocks reach the television; the dialog stays.
  void DoApplyRRT(XObject* sender);
  void DoReset(XObject* sender);

  Views::Rectangle HelpPanel{this, 0};
  Views::Text HelpText{this, 0};
  ListForm::RRTDimensionList Dimensions{this, 0};
  SkinBin::Button ResetButton{this, 0};
  SkinBin::Button DoneButton{this, 0};
};

class RRTDimensionDialog : public NonMenuSystem::WyrWidgetClass, public ListForm::RRTDimensionOwner {
  EW_CLASS()
 public:
  RRTDimensionDialog(XObject* link, XHandle argument);

  // The open value is the dimension to focus first.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // OK on a dimension of the list.
  void OpenLevels(int32_t dimension) override;

  ListForm::WyrRRTDimensionList Dimensions{this, 0};
};

class RRTLevelDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  RRTLevelDialog(XObject* link, XHandle argument);

  // The open value is the dimension to show.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  // Writes the levels edited here, then the dimension list comes back on
  // this dimension.
  void EnterPrevState(XObject* sender) override;

  ListForm::WyrRRTLevelList Levels{this, 0};
};

}  // namespace ParentalLocks

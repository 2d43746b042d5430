// The full-screen list of the recordings on the USB disk, with the focused
// show's information under it; Red deletes a recording.
#pragma once

#include "units/Record/InfoPanels.h"
#include "units/Record/ListScreen.h"
#include "units/Record/RecordedLists.h"

namespace Record {

class RecordedShowsDialog : public RecordListScreen {
  EW_CLASS()
 public:
  RecordedShowsDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void HandleMessage(Structures::Message* message) override;

  // Fills the information pane from the list's focused show.
  void UpdateEPGInfo(XObject* sender);

  Views::Frame ListFrame{this, 0};
  Views::Text Headings[6] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Line Rule{this, 0};
  ListForm::RecordedShowsList List{this, 0};
  EPGInfoForm InfoForm{this, 0};
};

// Enters the list screens with the pop-up subsystem; the application does
// it once when it starts.
void RegisterRecordListScreens();

}  // namespace Record

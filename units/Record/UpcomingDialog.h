// The full-screen list of upcoming recording schedules, with the details of
// the focused schedule under it, its information panel (Info) and the quick
// list of the last three recordings (Blue).
#pragma once

#include "units/Record/InfoPanels.h"
#include "units/Record/ListScreen.h"
#include "units/Record/ScheduleList.h"

namespace Record {

class ScheduledRecordDialog : public RecordListScreen {
  EW_CLASS()
 public:
  static constexpr int32_t HelpEntries = 7;

  ScheduledRecordDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;

  // Fills the detail pane from the list's focused schedule.
  void UpdateRecordInfo(XObject* sender);
  // Red: asks to delete the focused schedule; the confirmation deletes it.
  void DeleteFocused();
  void ToggleInfoPanel();
  void ToggleHistoryPanel();

  Ew::String DayNames[7];
  RowNames Names;
  Ew::Ref<ScheduledRecordInfo> InfoPanel;
  Ew::Ref<Last3RecordShowsDialog> HistoryPanel;
  Views::Frame TitleFrame{this, 0};
  Views::Text TitleText{this, 0};
  Views::Frame ListFrame{this, 0};
  Views::Text Headings[7] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Line UpperRule{this, 0};
  ListForm::ScheduledRecordList List{this, 0};
  Views::Line LowerRule{this, 0};
  Views::Text TitleLabel{this, 0};
  Views::Text TitleValue{this, 0};
  Views::Text ActiveLabel{this, 0};
  Views::Text ActiveValue{this, 0};
  Views::Text TimeLabel{this, 0};
  Views::Text TimeValue{this, 0};
  Views::Text StartLabel{this, 0};
  Views::Text StartValue{this, 0};
  Views::Text EndLabel{this, 0};
  Views::Text EndValue{this, 0};
  Views::Text MethodLabel{this, 0};
  Views::Text MethodValue{this, 0};
  Views::Image InfoImage{this, 0};
  Views::Line HelpRule{this, 0};
  Views::Image HelpIcons[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text HelpTexts[HelpEntries] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};

 private:
  void ClosePanels();
};

}  // namespace Record

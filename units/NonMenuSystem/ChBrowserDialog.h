// The channel browser: a banner across the foot of the screen with one strip
// of the channel-browser lists, the list's name and a status row of what is
// on screen. UP and DOWN switch between the lists the user enabled.
#pragma once

#include "units/ListForm/CBLists.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

namespace NonMenuSystem {

class ChBrowserDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t ListTypeCount = 7;

  ChBrowserDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // UP and DOWN switch lists; acquisitions update the resolution and may
  // show a message, then go on to the base.
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  // Closes the help bar first.
  void EnterPrevState(XObject* sender) override;

  // Closes the open strip and opens the one of ListType.
  void CreateCBList(Primitives::KeyRoutingParameter* parameter);
  // Moves to the next or the previous enabled list and keeps it as current.
  void ToggleCBList(bool next);
  // The status row: input, channel number, logo and name.
  void UpdateBanner(XObject* sender = nullptr);
  void HandleAcquiredEvent(Core::Event* event);
  void UpdateSourceImage(int32_t sourceType);
  // A strip refused a locked input.
  void ShowInputLockMessage(XObject* sender);
  // Closes the strip with the browser, so that no pending tune outlives it.
  void Close() override;
  // A lock or signal note in the message bar, under which browsing goes on.
  void ShowNote(int32_t type);

  bool IsInitialized = false;
  Views::Text ListTitle{this, 0};
  Views::Image SourceIcon{this, 0};
  Views::Text SourceText{this, 0};
  Views::Text ChannelNumberText{this, 0};
  Views::Text ChannelNameText{this, 0};
  Views::Text ResolutionText{this, 0};
  Ew::Ref<ListForm::CBListClass> CurrentList;
  int32_t ListIndex = 0;
  int32_t ListType = 0;
  XClass ListClasses[ListTypeCount] = {};
  int32_t ListCount = 0;
  Views::Image ChannelLogo{this, 0};

 private:
  // Count, type, index and title from the current-list option.
  void ReadListOption();
  void ShowTitle(XObject* courier);
  void PlaceTitle();
  // Sets a text and sizes its view to it, keeping the left edge.
  static void SetFitted(Views::Text& view, XString text, int32_t left);
};

}  // namespace NonMenuSystem

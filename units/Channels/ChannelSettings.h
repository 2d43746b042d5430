// The per-channel settings of the master channel list: which channels the
// channel keys skip and their labels, which channels are locked, and each
// channel's station logo with the grid of logos to choose from.
#pragma once

#include "units/Channels/ChannelsDialog.h"
#include "units/ListForm/ChannelSetupLists.h"
#include "units/Views/Image.h"

namespace Channels {

// The shape both channel lists share: the list, its column headers and the
// "All" and "Clear" buttons left of it.
class ChannelListDialog : public ChannelsDialogClass {
  EW_CLASS()
 public:
  ChannelListDialog(XObject* link, XHandle argument);

  // Left, Right, Up and Down move between the list and the buttons.
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;

  // Where the focus moved; the options dialog changes its help.
  virtual void FocusMoved() {}
  // "All" (true) or "Clear" (false) on the dialog's list.
  virtual void ApplyToAll(bool on) { (void)on; }
  // The activate slot of both buttons.
  void AllSlot(XObject* sender);

  Views::Text Headers[3] = {{this, 0}, {this, 0}, {this, 0}};
  Views::Image HeaderImage{this, 0};
  SkinBin::Button AllButton{this, 0};
  SkinBin::Button ClearButton{this, 0};
  Ew::Ref<Core::View> LastFocused;

 protected:
  // Sets up the list, its headers (a null text leaves the lock image), the
  // buttons, and gives the list the focus.
  void SetUp(ListForm::ListClass& list, std::initializer_list<std::pair<XString, int32_t>> headers);
  ListForm::ListClass* List = nullptr;
};

class ChannelOptionDialog : public ChannelListDialog {
  EW_CLASS()
 public:
  ChannelOptionDialog(XObject* link, XHandle argument);

  void HandleFocus(bool focused) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void FocusMoved() override { UpdateHelp(); }
  void ApplyToAll(bool on) override;

  void UpdateHelp();
  void EnableAllChannels(XObject* sender) { AllSlot(sender); }
  // OK on a row: the keyboard opens with the row's label.
  void OpenKeyPad(XObject* sender);
  // The keyboard's result is in: the dialog takes the focus back.
  void TakeFocus(XObject* sender);

  ListForm::ChannelOptionList OptionList{this, 0};
};

class ChannelLockDialog : public ChannelListDialog {
  EW_CLASS()
 public:
  ChannelLockDialog(XObject* link, XHandle argument);

  void HandleFocus(bool focused) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void ApplyToAll(bool on) override;

  void LockAllChannels(XObject* sender) { AllSlot(sender); }

  ListForm::ChannelLockList LockList{this, 0};
};

class ChannelLogoSettingDialog : public ChannelsDialogClass {
  EW_CLASS()
 public:
  ChannelLogoSettingDialog(XObject* link, XHandle argument);

  // Red on a channel with a logo asks whether to delete it.
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;

  // OK on a row: the logo grid opens above the dialog.
  void OpenPanel(XObject* sender);
  void TakeFocus(XObject* sender);
  // "No" on the delete question.
  void CancelDelete(XObject* sender);

  ListForm::ChannelLogoSettingList LogoList{this, 0};
  Views::Text Headers[3] = {{this, 0}, {this, 0}, {this, 0}};
  Views::Image InfoImage{this, 0};
  Views::Line Separator{this, 0};
  Views::MultilineText HintText{this, 0};

 private:
  void ShowLogoHelp();
  void AskToDelete();
};

class ChannelLogoPanel : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  ChannelLogoPanel(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;

  // A logo was chosen: the panel closes before the choice goes out.
  void Chosen(XObject* sender);

  ListForm::ChannelLogoGridView Grid{this, 0};
  Views::Image InfoImage{this, 0};
  Views::Line Separator{this, 0};
  Views::MultilineText HintText{this, 0};
};

}  // namespace Channels

// The wireless set-up menu and its assisted and manual flows: a details
// page that takes the key (and, set up by hand, the name and security),
// starts the join and waits for its outcome, and the page that shows the
// joined network.
#pragma once

#include "units/MenuSystem/ThirdMenu.h"
#include "units/NetworkMenus/AccessPointDetails.h"
#include "units/SkinControls/SkinControls.h"

namespace Network {

class WirelessSetupMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  enum Row { EasySetup, AssistedSetup, ManualSetup, RowCount };

  WirelessSetupMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  Ew::Ref<MenuSystem::SubMenuItem> Rows[RowCount];
};

class AssistedSetup_ApInfo : public NetworkWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t JoinTimeOut = 36000;
  static constexpr int32_t IdleTimeOut = 60000;

  AssistedSetup_ApInfo(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void HandleMessage(Structures::Message* message) override;
  void Close() override;
  void EnterPrevState(XObject* sender) override;
  // A join that is waited for is quit with the wait.
  void DoCancel(XObject* sender) override;
  // The assisted page keeps the list's results for the way back.
  virtual void DoCleanup(XObject* sender);

  void ConfigScan(bool busy);
  void ScanTimeout(XObject* sender);
  void ConnectAp(XObject* sender);
  // Hides the page and opens the on-screen keyboard for the focused row;
  // the text comes back to this page alone.
  void ShowKeyboard(int32_t maximumLength, XString startText, bool secret);
  void CheckNoEncryption();
  void UpdateHelp(XObject* sender);

  ApInfo Details{this, 0};
  SkinBin::Button DoneButton{this, 0};
  // A join was started and its outcome not yet taken: the only time a
  // connect report moves the page on.
  bool JoinPending = false;

 protected:
  void InitializeDetails(Structures::WLAN_Info* record);
  void QuitJoin();
};

class ManualSetup_ApInfo : public AssistedSetup_ApInfo {
  EW_CLASS()
 public:
  ManualSetup_ApInfo(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void DoCleanup(XObject* sender) override;
};

// The network now joined, shown read-only with its key hidden.
class EasySetup_ApInfo : public NetworkWidgetClass {
  EW_CLASS()
 public:
  EasySetup_ApInfo(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  ApInfo Details{this, 0};
};

class AssistedSetup_ApConnected : public EasySetup_ApInfo {
  EW_CLASS()
 public:
  AssistedSetup_ApConnected(XObject* link, XHandle argument);
};

class ManualSetup_ApConnected : public EasySetup_ApInfo {
  EW_CLASS()
 public:
  ManualSetup_ApConnected(XObject* link, XHandle argument);
};

// Makes the wireless set-up menu known to the network set-up menu page.
XClass WirelessSetupMenuClass();

}  // namespace Network

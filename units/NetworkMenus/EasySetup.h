// The WPS easy set-up: the menu that chooses push button or PIN, the page
// that shows the set's PIN above the scanned list, the pages that wait for
// the WPS join, and the completion page of the PIN join.
#pragma once

#include "units/MenuSystem/ThirdMenu.h"
#include "units/NetworkMenus/AccessPointScan.h"
#include "units/NetworkMenus/WirelessSetup.h"

namespace Network {

class EasySetupMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  EasySetupMenu(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void EwReInit() override;
  // Push button: the join starts before its waiting page opens. PIN: the
  // list page opens; the join starts when a network is chosen there.
  void StartScanSlot(XObject* sender);

  Ew::Ref<MenuSystem::SubMenuItemValueSelect> ConfigurationRow;
  Ew::Ref<MenuSystem::SubMenuItem> StartScanRow;
};

// Waits up to 120 s for the WPS join's outcome. Joined: "found" for 2 s,
// then the completion page. Failed or timed out: the failure text, the join
// quit, and back to the menu 60 s later, on OK or on Back.
class EasySetupWaitPage : public NetworkWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t WaitTimeOut = 120000;
  static constexpr int32_t FoundDwell = 2000;
  static constexpr int32_t FailedTimeOut = 60000;
  static constexpr int32_t Waiting = -1, Failed = 0, Found = 1;

  EasySetupWaitPage(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void DoCancel(XObject* sender) override;
  void DoTimeout(XObject* sender);
  void SetResult(int32_t value);
  // The text a result shows; null leaves the text as it is.
  virtual const XVariant<XStringConst>* ResultText(int32_t) const { return nullptr; }

  int32_t Result = Waiting;
  XClass CompletionPage = nullptr;

 protected:
  void QuitJoin();
};

class EasySetupPBC : public EasySetupWaitPage {
  EW_CLASS()
 public:
  EasySetupPBC(XObject* link, XHandle argument);

  int32_t OnGetAP_Num() const { return Result; }
  void OnSetAP_Num(int32_t value) { SetResult(value); }
  const XVariant<XStringConst>* ResultText(int32_t value) const override;
};

class EasySetupPIN : public EasySetupWaitPage {
  EW_CLASS()
 public:
  EasySetupPIN(XObject* link, XHandle argument);

  int32_t OnGetAP_Status() const { return Result; }
  void OnSetAP_Status(int32_t value) { SetResult(value); }
  const XVariant<XStringConst>* ResultText(int32_t value) const override;
};

// The scanned list under the PIN the set made for this visit; choosing a
// network starts the PIN join with it. Without a PIN it says so and
// starts nothing.
class EasySetupPIN_ApList : public AssistedSetup_ApList {
  EW_CLASS()
 public:
  EasySetupPIN_ApList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void DoConnectAP(XObject* sender);

  ApInfoItem PinRow{this, 0};
};

class EasySetup_PINApInfo : public EasySetup_ApInfo {
  EW_CLASS()
 public:
  EasySetup_PINApInfo(XObject* link, XHandle argument);
};

}  // namespace Network

// The framed family's WPS dialogs: the push-button join.
#pragma once

#include "units/Network/NetworkDialogs.h"

namespace Network {

// Asks whether the router has a WPS button; OK starts the push-button join
// and moves on to the status dialog, Cancel starts nothing.
class WPSPBCDialog : public NetworkConfirmDialog {
  EW_CLASS()
 public:
  WPSPBCDialog(XObject* link, XHandle argument);

  void OnSetWarningInfo(XString text) override;
  void ConnectAp(XObject* sender);
};

}  // namespace Network

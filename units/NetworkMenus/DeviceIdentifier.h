// The streaming service's device identifier (its ESN), shown on request
// from the streaming-service set-up page. The identifier names the set, so
// this dialog is the one place it shows; nothing traces it.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Views/Text.h"

namespace Network {

class ESNDialog : public NonMenuSystem::BorderWidgetClass {
  EW_CLASS()
 public:
  ESNDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;

  Views::Text Label{this, 0};
  // Sized to the identifier, however long it is.
  Views::Text Value{this, 0};
};

}  // namespace Network

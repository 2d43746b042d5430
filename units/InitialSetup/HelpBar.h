// The help bar beneath the set-up screens: the pop-ups' help bar, owned by
// the set-up group so that it opens there.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"

namespace InitialSetup {

class HelpBar : public NonMenuSystem::HelpBar {
  EW_CLASS()
 public:
  HelpBar(XObject* link, XHandle argument);
};

}  // namespace InitialSetup

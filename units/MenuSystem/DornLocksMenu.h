// The parental-control branch of the menu tree, reached through the PIN
// pages: the locks menu and the ratings-locks menu below it, which lead to
// the rating lock dialogs, the channel locks and the downloadable ratings.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornLocksMenu : public DornSubMenu {
  EW_CLASS()
 public:
  enum Row { RatingsLocksRow, ChannelLocksRow, FrontPanelLockRow, ChangePINRow, ResetLocksRow, RowCount };

  DornLocksMenu(XObject* link, XHandle argument);
};

class DornRatingsLocksMenu : public DornSubMenu {
  EW_CLASS()
 public:
  enum Row { BlockUnratedRow, USATVRow, USAMovieRow, CANEnglishRow, CANFrenchRow, DownloadableRow, RowCount };

  DornRatingsLocksMenu(XObject* link, XHandle argument);

  // The downloadable ratings are offered only for a region the set knows.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
};

}  // namespace MenuSystem

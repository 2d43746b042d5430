/*
 * Builds the two parental-control pages from row tables and decides on opening whether the
 * downloadable ratings can be offered. The locks page returns to the main menu; the ratings page
 * sits one level deeper and returns to the locks page. Constructing the ratings page also
 * registers its class with ParentalLocks.
 */
#include "units/MenuSystem/DornLocksMenu.h"

#include "units/Channels/ChannelSettings.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/PinMenus.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ParentalLocks/DynamicRatings.h"
#include "units/ParentalLocks/ParentalLocks.h"
#include "units/ParentalLocks/RatingDialogs.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(MenuSystem::DornLocksMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornRatingsLocksMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

// The order must match DornLocksMenu::Row. The value of the PIN row tells the PIN page that it was
// opened from here, not from the main menu.
const RowSpec kLocksRows[DornLocksMenu::RowCount] = {
    {&RatingsLocks, RowKind::Page, &DornRatingsLocksMenu::EwClass, 0},
    {&ChannelLocks, RowKind::Dialog, &Channels::ChannelLockDialog::EwClass, 0},
    {&FrontPanelLock, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_PANEL_LOCK},
    {&ChangePIN, RowKind::Page, &ChangePinMenu::EwClass, ChangePinFromLocksMenu},
    {&ResetLocks, RowKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetLocks},
};

// The order must match DornRatingsLocksMenu::Row, because Initialize drops the last row by its
// enum index.
const RowSpec kRatingsLocksRows[DornRatingsLocksMenu::RowCount] = {
    {&BlockUnratedShows, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_BLOCK_UNRATED_CONTENT},
    {&USATV, RowKind::Dialog, &ParentalLocks::USTVRatingsDialog::EwClass, 0},
    {&USAMovie, RowKind::Dialog, &ParentalLocks::USMovieRatingsDialog::EwClass, 0},
    {&CANEnglish, RowKind::Dialog, &ParentalLocks::CANEnglishRatingsDialog::EwClass, 0},
    {&CANFrench, RowKind::Dialog, &ParentalLocks::CANFrenchRatingsDialog::EwClass, 0},
    {&DownloadableRating, RowKind::Dialog, &ParentalLocks::RRTDimensionDialog::EwClass, 0},
};

// The downloadable region stored under "RRTRegion", when the middleware
// knows it and it has rating dimensions.
bool DownloadableRegionKnown() {
  // A missing store reads as region 0, which counts as no region.
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  int32_t region = store ? store->GetInteger(EwNewStringAnsi("RRTRegion")) : 0;
  if (region == 0) return false;
  SkinBin::DynamicRatingData& ratings = MainApp::DeviceInterface()->RatingRegion;
  // The region has to be chosen before GetRegionInfo, since RegionValid and DimensionCount are
  // read for that region right after.
  ratings.SetRegionDimension(region, 0);
  ratings.GetRegionInfo();
  return ratings.RegionValid && ratings.DimensionCount > 0;
}

}  // namespace

DornLocksMenu::DornLocksMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kLocksRows, RowCount);
  PrevState = &DornMainMenu::EwClass;
  // The PIN page that opens it had the focus.
  FocusOnOpen = true;
  SetTitle(&EntryLocks);
}

DornRatingsLocksMenu::DornRatingsLocksMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kRatingsLocksRows, RowCount);
  PrevState = &DornLocksMenu::EwClass;
  // The row of this page is remembered under level 3, apart from the pages at the levels above.
  MenuLevel = 3;
  NeedAdjustCurrentItemIndex = true;
  SetTitle(&EntryLocks, &RatingsLocks);
  // The rating dialogs it opens come back to it; they lie below this unit.
  ParentalLocks::MenuPages pages = ParentalLocks::GetMenuPages();
  // The set is read, changed in one field and written back, so the other registered pages are
  // kept.
  pages.RatingsLocksMenu = &DornRatingsLocksMenu::EwClass;
  ParentalLocks::SetMenuPages(pages);
}

void DornRatingsLocksMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  bool known = DownloadableRegionKnown();
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get()))
    CurrentItemIndex = menus->GetMenuIndex(MenuLevel);
  // Of the six rows, five remain without the downloadable one. A remembered index of 6 is then
  // beyond ItemsNum 5 and falls back to 1, the first row.
  if (!known) {
    DropTableRow(DownloadableRow);
    ItemsNum = RowCount - 1;
  }
  if (CurrentItemIndex > ItemsNum) CurrentItemIndex = 1;
  DornSubMenu::Initialize(parameter);
  // The focus is applied after the base class has initialised the page, using the index corrected
  // above.
  EwSignal(Ew::MakeSlot<&DornRatingsLocksMenu::ApplyCurrentItemIndex>(this), this);
}

}  // namespace MenuSystem

// Which getter builds the rows of which list class.
#include <utility>
#include <vector>

#include "units/ListForm/CBLists.h"
#include "units/ListForm/ChannelLists.h"
#include "units/ListForm/ChannelSetupLists.h"
#include "units/ListForm/GuideLists.h"
#include "units/ListForm/GuideThemeLists.h"
#include "units/ListForm/InputLists.h"
#include "units/ListForm/ListClass.h"
#include "units/ListForm/OptionList.h"
#include "units/ListForm/RRTLists.h"
#include "units/ListForm/SystemInfoList.h"

namespace ListForm {

namespace {

// Classes are compared by address, so the pointer stored here has to be the list class's own
// EwClass.
struct GetterEntry {
  XClass ListClass;
  RowGetter Getter;
};

// GetterOf reads this table before the registered entries, so a class listed here keeps this
// getter whatever is registered for it. A list class missing from it has to call RegisterGetter,
// as ConflictTimerList does in its constructor.
const GetterEntry kGetters[] = {
    {&OptionList::EwClass, &ListDataSource::GetOptionItemData},
    {&SystemInfoList::EwClass, &ListDataSource::GetSystemInfoItemData},
    {&CBListClass::EwClass, &ListDataSource::GetBrowserItemData},
    {&CBInputList::EwClass, &ListDataSource::GetInputBrowserItemData},
    {&CBChannelList::EwClass, &ListDataSource::GetChannelBrowserItemData},
    {&CBCECList::EwClass, &ListDataSource::GetCECBrowserItemData},
    {&CBHistoryList::EwClass, &ListDataSource::GetHistoryBrowserItemData},
    {&CBFavoritesList::EwClass, &ListDataSource::GetFavBrowserItemData},
    {&ExternalInputList::EwClass, &ListDataSource::GetInputItemData},
    {&CecInputList::EwClass, &ListDataSource::GetCecInputItemData},
    {&InputLabelingList::EwClass, &ListDataSource::GetInputLabelingItemData},
    {&EPGChannelList::EwClass, &ListDataSource::GetEPGChannelItemData},
    {&EPGProgramList::EwClass, &ListDataSource::GetEPGProgramItemData},
    {&MiniGuideList::EwClass, &ListDataSource::GetMiniGuideItemData},
    {&EPGThemeNameList::EwClass, &ListDataSource::GetEPGThemeNameItemData},
    {&EPGThemeProgramList::EwClass, &ListDataSource::GetEPGThemeProgramItemData},
    {&MasterChannelList::EwClass, &ListDataSource::GetMasterChannelItemData},
    {&ManualChannelList::EwClass, &ListDataSource::GetManualChannelItemData},
    {&ChannelOptionList::EwClass, &ListDataSource::GetChannelOptionItemData},
    {&ChannelLockList::EwClass, &ListDataSource::GetChannelLockItemData},
    {&ChannelLogoSettingList::EwClass, &ListDataSource::GetChannelLogoSettingItemData},
    {&ChannelLogoGridView::EwClass, &ListDataSource::GetChannelLogoItemData},
    {&RRTDimensionList::EwClass, &ListDataSource::GetRRTDimensionItemData},
    {&RRTLevelList::EwClass, &ListDataSource::GetRRTLevelItemData},
    {&WyrRRTDimensionList::EwClass, &ListDataSource::GetWyrRRTDimensionItemData},
    {&WyrRRTLevelList::EwClass, &ListDataSource::GetWyrRRTLevelItemData},
};

// A static inside the function is built at the first call, so a class may register at any time,
// even while other globals are still being set up.
std::vector<GetterEntry>& Registered() {
  static std::vector<GetterEntry> entries;
  return entries;
}

}  // namespace

// Matches the exact class: a list derived from a listed one is not found through its parent and
// needs an entry of its own. An unknown class gives null, which the caller has to handle.
RowGetter ListDataSource::GetterOf(XClass listClass) {
  for (const GetterEntry& entry : kGetters)
    if (entry.ListClass == listClass) return entry.Getter;
  for (const GetterEntry& entry : Registered())
    if (entry.ListClass == listClass) return entry.Getter;
  return nullptr;
}

// Keeps one entry per class. When a list registers from its constructor, the second and later
// lists of that class end in the loop and the vector does not grow.
void ListDataSource::RegisterGetter(XClass listClass, RowGetter getter) {
  for (GetterEntry& entry : Registered())
    if (entry.ListClass == listClass) {
      entry.Getter = getter;
      return;
    }
  Registered().push_back(GetterEntry{listClass, getter});
}

}  // namespace ListForm

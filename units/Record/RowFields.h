// The fields that a recorded show's row and a schedule's row share.
#pragma once

#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

namespace Record {

// Sets what a recorded show's row and a schedule's row have in common from
// their courier (`courier` null: the empty row); `valid` says whether the row
// holds a record. A row shows its own record alone: every field is set.
template <class Item, class Courier>
void SetSharedRowFields(Item& item, const Courier* courier, const Courier& row, bool valid) {
  if (!courier) {
    item.OnSetText(Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE));
    item.ItemIndex = 0;
  }
  item.ChannelMajor = row.ChannelMajor;
  item.ChannelMinor = row.ChannelMinor;
  item.ChannelText.OnSetString(valid ? SkinBin::Wrapper::GetChannelNumberStr(true, item.ChannelMajor, item.ChannelMinor)
                                     : nullptr);
  item.OnSetRecordStartTime(row.RecordStartTime);
  item.OnSetRecordDuration(row.RecordDuration);
  if (!valid) item.DurationText.OnSetString(nullptr);
  item.SecondTime = row.SecondTime;
  item.EntryValue = row.EntryValue;
  item.ProgramTitle = row.ProgramTitle;
  item.Description = courier ? static_cast<XString>(row.Description) : Strings::Text(Strings::SID_NO_INFORMATION_AVAILABLE);
  item.EntryNumber = row.EntryNumber;
  item.EntryFlag = row.EntryFlag;
  item.EntryKey = row.EntryKey;
  item.OnSetTunerId(row.TunerId);
  item.InputImage.OnSetVisible(valid);
  item.OnSetMapId(row.MapId);
}

}  // namespace Record

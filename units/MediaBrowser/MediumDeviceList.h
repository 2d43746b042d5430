// The list of the media the media player can browse: USB disks, memory
// cards and the registered media servers, four rows at a time. OK on a row
// hands the medium to the device selection that holds the list. Picking a
// disk for recording playback greys every medium that is not a USB disk.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"

namespace ListForm {

class MediumDeviceCourier : public ListCourier {
  EW_CLASS()
 public:
  MediumDeviceCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}
  bool IsActive = true;
  uint16_t MediumType = 3;
  int32_t MediumId = 0;
};

class MediumDeviceItem : public ListItem {
  EW_CLASS()
 public:
  MediumDeviceItem(XObject* link, XHandle argument);
  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  bool IsActive = true;
  uint16_t MediumType = 3;
  int32_t MediumId = 0;
};

class MediumDeviceList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 4;

  MediumDeviceList(XObject* link, XHandle argument);

  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  XString GetStringParam() override;
  // OK on a row: the owning selection launches its medium.
  void DoOnActivateOption(XObject* sender);
  // The row courier of the bridge's medium of that row.
  static XObject* GetMediumItemData(ListDataSource* source, int32_t row);
  // "SD Memory Card", "USB:" or "LAN-S:" and the name, or the name alone.
  static XString MediumText(uint16_t type, XString name);

  // Set by the owner before Initialize when the disk is for recordings.
  bool IsRecordMode = false;
  Forms::ImageIndicator PrevIndicatorView{this, 0};
  Forms::ImageIndicator NextIndicatorView{this, 0};
};

}  // namespace ListForm

// The media servers of the home network as a check-box list: a checked row
// is a registered server, whose media the device selection offers. OK on a
// row registers or unregisters its server at once; the bridge keeps at most
// eight and refuses a ninth, which the row then shows unchecked.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace ListForm {

class MediaServerCourier : public ListCourier {
  EW_CLASS()
 public:
  MediaServerCourier(XObject* link, XHandle argument);

  bool IsChecked = false;
  // 1: the server wakes on LAN; anything else tells nothing.
  uint16_t IsSupportWoL = 0;
  Ew::String MacAddr;
};

class MediaServerListItem : public ListItem {
  EW_CLASS()
 public:
  MediaServerListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;
  void EwReInit() override;

  void OnSetIsChecked(bool value);
  bool OnGetIsChecked() const { return IsChecked; }
  void OnSetIsSupportWoL(uint16_t value);
  uint16_t OnGetIsSupportWoL() const { return IsSupportWoL; }

  bool IsChecked = false;
  uint16_t IsSupportWoL = 0;
  Views::Rectangle CheckSeparator{this, 0};
  Views::Image CheckImage{this, 0};
  Views::Text AddressText{this, 0};
  Views::Rectangle NameSeparator{this, 0};
  Views::Rectangle AddressSeparator{this, 0};
  Views::Text WakeOnLanText{this, 0};
};

class MediaServerList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 8;
  static constexpr int32_t RowPitch = 27;

  MediaServerList(XObject* link, XHandle argument);

  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  // OK on a row: its server registered or unregistered, the row showing
  // what the bridge then holds.
  void DoOnActivateOption(XObject* sender);
  // The row courier of the bridge's server of that row; null for none.
  static XObject* GetMediaServerItemData(ListDataSource* source, int32_t row);

  Forms::ImageIndicator PrevIndicatorView{this, 0};
  Forms::ImageIndicator NextIndicatorView{this, 0};
  Views::Rectangle Stripes[RowCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0},
                                        {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Rectangle ColumnSeparators[3] = {{this, 0}, {this, 0}, {this, 0}};
};

}  // namespace ListForm

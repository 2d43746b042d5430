// The media controllers of the home network as a check-box list: a ticked
// row is a controller the user approves. The ticks are a selection of the
// list's own, kept by MAC address for every controller, not only the rows on
// screen, so that scrolling loses none and at most eight are approved in
// all; the owner applies the selection on Done.
#pragma once

#include <vector>

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace ListForm {

class MediaControllerCourier : public ListCourier {
  EW_CLASS()
 public:
  MediaControllerCourier(XObject* link, XHandle argument);
  bool IsChecked = false;
  Ew::String MacAddr;
};

class MediaControllerListItem : public ListItem {
  EW_CLASS()
 public:
  MediaControllerListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetIsChecked(bool value);
  bool OnGetIsChecked() const { return IsChecked; }
  void OnSetMacAddr(XString value);
  XString OnGetMacAddr() const { return MacAddr; }

  bool IsChecked = false;
  Ew::String MacAddr;
  Views::Image CheckBoxImage{this, 0};
  Views::Text AddressText{this, 0};
};

// The controllers the list read and those of them the user has ticked, by
// MAC address.
class MediaControllerSelection : public XObject {
  EW_CLASS()
 public:
  MediaControllerSelection(XObject* link, XHandle argument) : XObject(link, argument) {}

  bool Contains(XString mac) const;
  void Set(XString mac, bool checked);
  int32_t Count() const { return static_cast<int32_t>(Macs.size()); }
  bool Listed(XString mac) const;

  std::vector<Ew::String> Macs;
  std::vector<Ew::String> ListedMacs;
};

class MediaControllerList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 8;
  static constexpr int32_t MostChecked = 8;
  // The name column leaves the address column room for a whole address in
  // the list's font.
  static constexpr int32_t NameWidth = 190;
  // Where a row's name and address columns start.
  static constexpr int32_t NameLeft = 36;
  static constexpr int32_t AddressLeft = NameLeft + NameWidth + 6;

  MediaControllerList(XObject* link, XHandle argument);

  // Reads the controllers anew; the selection starts from their approvals.
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  void InitializeItems() override;
  void Refresh() override;

  // OK on a row: unticks it, or ticks it while fewer than eight are ticked.
  void DoOnActivateOption(XObject* sender);
  // The controllers ticked, over every row of the list.
  int32_t GetCheckedNumber() const;
  // Whether the controller of this MAC address is ticked.
  bool IsChecked(XString mac) const;
  // Whether the controller of this MAC address was read with the list: one
  // that came later was never shown, so no tick of the user's is about it.
  bool IsListed(XString mac) const;
  // The row courier of the bridge's controller of that row.
  static XObject* GetMediaControllerItemData(ListDataSource* source, int32_t row);

  Ew::Ref<MediaControllerSelection> Selection;
  Forms::ImageIndicator PrevIndicatorView{this, 0};
  Forms::ImageIndicator NextIndicatorView{this, 0};
};

}  // namespace ListForm

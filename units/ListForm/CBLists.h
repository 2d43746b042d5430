// The strips of the channel browser: one horizontal row of six entries for
// the viewing history, the channel map, the inputs, a favourite ring or the
// HDMI-CEC devices. Left and Right step along the strip; an entry is tuned
// on OK (select mode) or once the focus has rested on it (browse mode).
#pragma once

#include "units/Core/Timer.h"
#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace ListForm {

// Row records of the strips.
class CBListCourier : public ListCourier {
  EW_CLASS()
 public:
  CBListCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  Ew::String LabelText;
  int32_t SourceType = 0;
  int32_t SourceId = 0;
};

class CBFavHistoryListCourier : public CBListCourier {
  EW_CLASS()
 public:
  CBFavHistoryListCourier(XObject* link, XHandle argument) : CBListCourier(link, argument) {}

  uint8_t IsDigital = 0;
  uint8_t IsCecDevice = 0;
  uint8_t CecAddress = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
};

class CBChannelListCourier : public CBListCourier {
  EW_CLASS()
 public:
  CBChannelListCourier(XObject* link, XHandle argument) : CBListCourier(link, argument) {}

  uint8_t IsDigital = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
};

class CBInputListCourier : public CBListCourier {
  EW_CLASS()
 public:
  CBInputListCourier(XObject* link, XHandle argument) : CBListCourier(link, argument) {}
};

class CBCECListCourier : public CBListCourier {
  EW_CLASS()
 public:
  CBCECListCourier(XObject* link, XHandle argument) : CBListCourier(link, argument) {}

  uint8_t CecAddress = 0;
};

// One entry: the input's icon and the caption on the upper half, the label
// on the lower half.
class CBListItem : public ListItem {
  EW_CLASS()
 public:
  static constexpr int32_t Width = 130;
  static constexpr int32_t Height = 40;

  CBListItem(XObject* link, XHandle argument);

  void Refresh() override;
  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;

  void OnSetLabelText(XString value);
  XString OnGetLabelText() const { return LabelText; }
  void OnSetSourceType(int32_t value);
  int32_t OnGetSourceType() const { return SourceType; }
  void OnSetNameText(XString value);
  XString OnGetNameText() const { return NameText; }

  Views::Image SourceImage{this, 0};
  Views::Text LabelTextView{this, 0};
  Views::Text NameTextView{this, 0};
  Ew::String LabelText;
  int32_t SourceType = 0;
  Ew::String NameText;
  int32_t SourceId = 0;

 protected:
  // Takes the fields every strip courier carries.
  void TakeCommon(CBListCourier* courier);
  // Fills the fields every strip courier carries.
  void GiveCommon(CBListCourier* courier);
};

class CBFavHistoryListItem : public CBListItem {
  EW_CLASS()
 public:
  CBFavHistoryListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;

  uint8_t IsDigital = 0;
  uint8_t IsCecDevice = 0;
  uint8_t CecAddress = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
};

class CBChannelListItem : public CBListItem {
  EW_CLASS()
 public:
  CBChannelListItem(XObject* link, XHandle argument) : CBListItem(link, argument) {}

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;

  uint8_t IsDigital = 0;
  int32_t Major = 0;
  int32_t Minor = 0;
};

class CBInputListItem : public CBListItem {
  EW_CLASS()
 public:
  CBInputListItem(XObject* link, XHandle argument);

  XObject* GetData(XObject* data) override;
};

class CBCECListItem : public CBListItem {
  EW_CLASS()
 public:
  CBCECListItem(XObject* link, XHandle argument) : CBListItem(link, argument) {}

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;

  uint8_t CecAddress = 0;
};

// The base of the strips; on its own it shows one placeholder entry.
class CBListClass : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t DwellTime = 300;

  CBListClass(XObject* link, XHandle argument);

  // Binds the tuning to OK or to the dwell timer by the navigation mode.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void InitializeItems() override;
  // Tunes the focused entry; the base only tells the owner.
  virtual void TuneAction(XObject* sender);

  // Starts the dwell count anew.
  void DoFocus(XObject* sender);
  // A locked input (input lock on, not a tuner) tells the owner and is not
  // to be shown.
  bool IsInputLock(int32_t source);

  void OnSetOnUpdateBanner(XSlot value) { OnUpdateBanner = value; }
  XSlot OnGetOnUpdateBanner() const { return OnUpdateBanner; }
  void OnSetOnInputLocked(XSlot value) { OnInputLocked = value; }

  SkinBin::CBFocusFrame ItemFocusFrame{this, 0};
  Core::Timer TuneTimer{this, 0};
  Forms::ImageIndicator LeftIndicator{this, 0};
  Forms::ImageIndicator RightIndicator{this, 0};
  XSlot OnUpdateBanner;
  // Signalled with the strip when IsInputLock refuses an input; the owner
  // shows the input-lock message.
  XSlot OnInputLocked;

 protected:
  void TuneSlot(XObject* sender) { TuneAction(sender); }
  // The entry that has the focus, when it is of class T.
  template <class T>
  T* Focused() const {
    return Ew::Cast<T>(Focus.get());
  }
  // Shows n rows again after the data behind them changed, focused on the
  // row GetFocusItemIndex names.
  void ReloadRows();
};

class CBHistoryList : public CBListClass {
  EW_CLASS()
 public:
  CBHistoryList(XObject* link, XHandle argument);

  // Records what is on screen before the history is shown.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  int32_t GetFocusItemIndex() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  void TuneAction(XObject* sender) override;
};

class CBChannelList : public CBListClass {
  EW_CLASS()
 public:
  CBChannelList(XObject* link, XHandle argument);

  // Loads the guide channel table into the device interface's table.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  int32_t GetFocusItemIndex() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  void TuneAction(XObject* sender) override;
};

class CBInputList : public CBListClass {
  EW_CLASS()
 public:
  CBInputList(XObject* link, XHandle argument);

  int32_t GetFocusItemIndex() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  void TuneAction(XObject* sender) override;
};

class CBFavoritesList : public CBListClass {
  EW_CLASS()
 public:
  CBFavoritesList(XObject* link, XHandle argument);

  // Picks the ring by the current browser list and loads it.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Green adds the channel on screen, red removes the focused one.
  XObject* HandleEvent(Core::Event* event) override;
  int32_t GetFocusItemIndex() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  void TuneAction(XObject* sender) override;

  void RefreshFavList();
  void AddSourceToFav();
  void RemoveSourcefromFav();

  uint8_t FavoriteRing = 1;
};

class CBCECList : public CBListClass {
  EW_CLASS()
 public:
  CBCECList(XObject* link, XHandle argument);

  // Rebuilds the device list of the device interface.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  int32_t GetFocusItemIndex() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;
  void TuneAction(XObject* sender) override;
};

}  // namespace ListForm

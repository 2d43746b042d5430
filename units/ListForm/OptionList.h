// The choices of one option of the option database as a vertical list of at
// most six rows; activating a row writes that choice.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"

namespace OptionDatabase {
class OptionDataClass;
}

namespace ListForm {

class OptionListItem : public ListItem {
  EW_CLASS()
 public:
  OptionListItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  void Refresh() override;
};

class OptionList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t ItemHeight = 27;

  OptionList(XObject* link, XHandle argument);

  // Takes the option id from a SkinBin::UserRefInt in the parameter's Data.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  XObject* GetItemData(int32_t offset) override;
  void InitializeItems() override;
  int32_t GetFocusItemIndex() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // Bound to every row's OnActivate.
  void DoActivate(XObject* sender);
  int32_t ItemWidth() const;
  Resources::Bitmap* FocusBitmap() const;

  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  void OnSetOptionType(int32_t value) { OptionType = value; }
  int32_t OnGetOptionType() const { return OptionType; }
  // Choices (bit n for choice n) the opener cannot use: shown greyed, passed
  // over by Up and Down and not taken by OK.
  void OnSetUnavailableChoices(uint32_t mask);
  bool IsChoiceUnavailable(int32_t choice) const;

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  XSlot OnValueChanged;
  int32_t OptionType = 0;
  uint32_t UnavailableChoices = 0;

 private:
  OptionDatabase::OptionDataClass* Option() const;
};

}  // namespace ListForm

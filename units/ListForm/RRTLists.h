// The lists of the downloadable rating region (RRT): the grid of dimensions
// whose columns hold their levels, and the pair of lists that show the
// dimensions and then the levels of one. They edit the device interface's
// copy of the block flags; only the owner screen writes it back.
#pragma once

#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/ListForm/RatingItems.h"
#include "units/Views/Shapes.h"

namespace ListForm {

// Rows the two presentations show at most.
inline constexpr int32_t RRTGridColumns = 5;
inline constexpr int32_t RRTGridLevels = 8;
inline constexpr int32_t RRTDimensionRows = 8;
inline constexpr int32_t RRTLevelRows = 6;

// The screen that owns a dimension list and shows the levels of one
// dimension; it lives in the parental-lock unit above this one.
class RRTDimensionOwner {
 public:
  virtual void OpenLevels(int32_t dimension) = 0;

 protected:
  ~RRTDimensionOwner() = default;
};

class RRTLevelCourier : public ListCourier {
  EW_CLASS()
 public:
  RRTLevelCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  bool Blocked = false;
  Ew::String LevelText;
};

class RRTLevelItem : public ParentalLocks::RatingItem {
  EW_CLASS()
 public:
  RRTLevelItem(XObject* link, XHandle argument);

  // A level courier fills and shows the row; anything else hides it.
  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;

  Ew::String LevelText;
  int32_t LevelIndex = 0;
};

class RRTLevelList : public ListClass {
  EW_CLASS()
 public:
  RRTLevelList(XObject* link, XHandle argument);

  // Eight rows always exist; those beyond the dimension's levels hide.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Down past the last level is left to the column and the grid.
  XObject* HandleEvent(Core::Event* event) override;
  // The stored region's levels of Dimension; 0 without a region.
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // OK toggled a row: the copy follows it (with the graduated cascade).
  void SetRatingBlock(XObject* sender);
  // The focused level's full text, or null.
  XString GetButtonHelp();

  int32_t Dimension = 8;
};

class RRTDimensionItem : public ListItem {
  EW_CLASS()
 public:
  RRTDimensionItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void DoFocusMove(XObject* sender);
  XString GetButtonHelp() { return Levels.GetButtonHelp(); }
  XSlot OnGetFocusMove() const { return FocusMove; }
  void OnSetFocusMove(XSlot value) { FocusMove = value; }

  RRTLevelList Levels{this, 0};
  int32_t DimensionIndex = 8;
  XSlot FocusMove;
};

class RRTDimensionList : public ListClass {
  EW_CLASS()
 public:
  RRTDimensionList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void InitializeItems() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // Writes the edited copy to the middleware.
  void ApplyRRT(XObject* sender = nullptr);
  // The focused column's level help, or null.
  XString GetButtonHelp();

  Views::Rectangle Background{this, 0};
};

class WyrRRTDimensionItem : public ListItem {
  EW_CLASS()
 public:
  WyrRRTDimensionItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  int32_t DimensionIndex = 0;
};

class WyrRRTDimensionList : public ListClass {
  EW_CLASS()
 public:
  WyrRRTDimensionList(XObject* link, XHandle argument);

  // Takes a fresh copy of the block flags, then lists the dimensions.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  int32_t GetFocusItemIndex() override { return InitialFocusIndex; }
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // OK on a dimension: its levels open over the owner screen.
  void DoActivate(XObject* sender);

  Forms::ImageIndicator PrevArrow{this, 0};
  Forms::ImageIndicator NextArrow{this, 0};
  int32_t InitialFocusIndex = 0;
};

class WyrRRTLevelItem : public ParentalLocks::WyrRatingItem {
  EW_CLASS()
 public:
  WyrRRTLevelItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;

  Ew::String LevelText;
  int32_t LevelIndex = 0;
};

class WyrRRTLevelList : public ListClass {
  EW_CLASS()
 public:
  WyrRRTLevelList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  void SetRatingBlock(XObject* sender);

  int32_t Dimension = 8;
  Forms::ImageIndicator PrevArrow{this, 0};
  Forms::ImageIndicator NextArrow{this, 0};
};

// The region the screens show: the persistent "RRTRegion", 0 for none.
int32_t StoredRatingRegion();
// A dimension of the stored region by its name, or "Dim " and its index
// when the table leaves it unnamed.
XString RRTDimensionCaption(int32_t dimension);

}  // namespace ListForm

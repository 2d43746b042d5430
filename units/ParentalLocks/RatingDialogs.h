// The rating lock dialogs of the ratings locks menu: one rating family each
// (US TV, US movies, Canadian English, Canadian French). Toggling a box
// cascades over the stricter or milder ratings and writes every box that
// differs from the television at once.
#pragma once

#include "units/ListForm/RatingItems.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Views/Text.h"

namespace ParentalLocks {

class USTVRatingsDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t TVCount = 18;
  static constexpr int32_t TextCount = 11;
  // The boxes in control order.
  enum TVIndex {
    TVY,
    TVY7,
    TVY7FV,
    TVG,
    TVPG,
    TVPGD,
    TVPGL,
    TVPGS,
    TVPGV,
    TV14,
    TV14D,
    TV14L,
    TV14S,
    TV14V,
    TVMA,
    TVMAL,
    TVMAS,
    TVMAV
  };

  USTVRatingsDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  Forms::Ctrl* SelectRight() override;
  Forms::Ctrl* SelectLeft() override;
  Forms::Ctrl* SelectLower() override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void ToggleTVRating(XObject* sender);
  void UpdateRelatedItem(WyrTVRatingItem* item);
  void ApplyTVRating();
  void ReloadTVRating();

  Views::Text Texts[TextCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                                  {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  WyrTVRatingItem TVItems[TVCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                                      {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                                      {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
};

class USMovieRatingsDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t MovieCount = 6;

  USMovieRatingsDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void ToggleMPAARating(XObject* sender);
  void UpdateRelatedItem(WyrMPAARatingItem* item);
  void ApplyMPAARating();
  void ReloadMPAARating();

  WyrMPAARatingItem MovieItems[MovieCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
};

// The two Canadian systems; a box's level is its place among the boxes,
// counted from 1.
class CANRatingsDialog : public NonMenuSystem::WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t MaxLevels = 6;

  CANRatingsDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void ToggleRating(XObject* sender);
  void UpdateRelatedItem(WyrRatingItem* item);
  void ApplyRating();
  void ReloadRating();

  int32_t System = 0;
  WyrRatingItem Items[MaxLevels] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};

 protected:
  // The boxes of the system's levels, in level order.
  void SetUpLevels(int32_t system, std::initializer_list<const char*> names, int32_t width);
};

class CANEnglishRatingsDialog : public CANRatingsDialog {
  EW_CLASS()
 public:
  CANEnglishRatingsDialog(XObject* link, XHandle argument);
};

class CANFrenchRatingsDialog : public CANRatingsDialog {
  EW_CLASS()
 public:
  CANFrenchRatingsDialog(XObject* link, XHandle argument);
};

}  // namespace ParentalLocks

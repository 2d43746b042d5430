// The rating limits editor: the US TV ratings with their contents, the
// movie ratings and unrated programmes as check boxes (checked is blocked).
// Boxes cascade as they are toggled; nothing reaches the television before
// "Done".
#pragma once

#include "units/ListForm/RatingItems.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace ParentalLocks {

class USARatings : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  static constexpr int32_t TVCount = 18;
  static constexpr int32_t TitleCount = 7;
  static constexpr int32_t EmptyCellCount = 18;
  static constexpr int32_t MovieCount = 6;
  static constexpr int32_t ButtonCount = 5;
  enum ButtonIndex { ButtonChildren, ButtonYouth, ButtonAltRS, ButtonDone, ButtonReset };
  // The TV boxes in control order.
  enum TVIndex {
    TVY,
    TVY7,
    TVY7FV,
    TVG,
    TVPG,
    TVPGL,
    TVPGS,
    TVPGV,
    TVPGD,
    TV14,
    TV14L,
    TV14S,
    TV14V,
    TV14D,
    TVMA,
    TVMAL,
    TVMAS,
    TVMAV
  };
  enum MovieIndex { MovieG, MoviePG, MoviePG13, MovieR, MovieNC17, MovieX };

  USARatings(XObject* link, XHandle argument);

  // Arrows move the focus, then the host hears of the move.
  XObject* HandleEvent(Core::Event* event) override;
  Forms::Ctrl* SelectRight() override;
  Forms::Ctrl* SelectLeft() override;
  Forms::Ctrl* SelectUpper() override;
  Forms::Ctrl* SelectLower() override;
  // Loads the boxes from the television; "Alt RS" shows only with a
  // downloaded region that has dimensions.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void UpdateRelatedItem(Forms::Ctrl* item);
  void ToggleTVRating(XObject* sender);
  void ToggleMPAARating(XObject* sender);
  void ToggleNoneRating(XObject* sender);
  void SelectButton(XObject* sender);
  void ReloadTVRating();
  void ReloadMPAARating();
  // Write every box that differs from the television; false when the
  // television still differs afterwards.
  bool ApplyTVRating();
  bool ApplyMPAARating();
  XString GetButtonHelp();

  void OnSetOnMove(XSlot value) { OnMove = value; }
  void OnSetOnReset(XSlot value) { OnReset = value; }
  void OnSetOnTriggerRRT(XSlot value) { OnTriggerRRT = value; }
  void OnSetOnRefused(XSlot value) { OnRefused = value; }

  XSlot OnMove;
  XSlot OnReset;
  XSlot OnTriggerRRT;
  // "Done" found the television keeping something else than the boxes.
  XSlot OnRefused;
  Views::Rectangle Background{this, 0};
  RatingItem NoneItem{this, 0};
  TVRatingItem TVItems[TVCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                                   {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                                   {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  Views::Text Titles[TitleCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  RatingItem EmptyCells[EmptyCellCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                                               {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0},
                                               {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  MPAARatingItem MovieItems[MovieCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};
  SkinBin::Button Buttons[ButtonCount] = {{this, 0}, {this, 0}, {this, 0}, {this, 0}, {this, 0}};

 private:
  // Sets one box, then runs its cascade.
  void Preset(RatingItem& item, bool checked);
  void Moved() { EwSignal(OnMove, this); }
};

class EditRatingLimits : public NonMenuSystem::BorderWidgetClass {
  EW_CLASS()
 public:
  EditRatingLimits(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void DoMove(XObject* sender);
  void DoReset(XObject* sender);
  void DoTriggerRRT(XObject* sender);
  void DoRefused(XObject* sender);

  USARatings Ratings{this, 0};
  Views::Rectangle HelpPanel{this, 0};
  Views::MultilineText HelpText{this, 0};
};

}  // namespace ParentalLocks

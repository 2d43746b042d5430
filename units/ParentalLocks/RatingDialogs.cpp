/*
 * Builds the rating lock dialogs from tables and ties their check boxes to the television's block
 * settings. Initialize loads the boxes from the device; a toggle then cascades over the related
 * boxes, writes the differences at once and reads them back. If the device does not agree, the
 * boxes are reloaded and a refusal is shown. The movie and Canadian dialogs share one key handler
 * that walks a single column, while the TV dialog steers the arrows through its matrix.
 */
#include "units/ParentalLocks/RatingDialogs.h"

#include "runtime/ewresource.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ParentalLocks/ParentalLocks.h"
#include "units/ParentalLocks/Ratings.h"
#include "units/ParentalLocks/Texts.h"

// The second argument names the base class and has to match the header. The two Canadian dialogs
// name CANRatingsDialog, which is abstract here because it has no levels until a subclass calls
// SetUpLevels.
EW_DEFINE_CLASS(ParentalLocks::USTVRatingsDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(ParentalLocks::USMovieRatingsDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_ABSTRACT_CLASS(ParentalLocks::CANRatingsDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(ParentalLocks::CANEnglishRatingsDialog, ParentalLocks::CANRatingsDialog)
EW_DEFINE_CLASS(ParentalLocks::CANFrenchRatingsDialog, ParentalLocks::CANRatingsDialog)

namespace ParentalLocks {

using Core::MakeRect;

namespace {

constexpr XColor kDialogText{0xC8, 0xC8, 0xC8, 0xFF};
constexpr int32_t kBox = 32;
// The rows of the scale dialogs, top edges.
constexpr int32_t kScaleLeft = 66;
// Row i starts at 56 + 40 * i, so the sixth row lies at 256 to 288 and leaves a gap of 8 pixels
// between boxes 32 high.
constexpr int32_t kScaleTop = 56;
constexpr int32_t kScaleStep = 40;
// The boxes with their caption: the lock box and the longest rating name.
constexpr int32_t kMovieWidth = 100, kEnglishWidth = 86, kFrenchWidth = 116;

// One check box of the TV matrix. The table has to stay in the order of TVIndex, since the arrow
// methods address boxes by those names: entry 5 is TVPGD, the D box at (166, 196).
struct DialogTVBox {
  bool child;
  int32_t age;
  int32_t content;
  int32_t x, y;
};

// In control order, which is the order the cascade walks.
const DialogTVBox kDialogTVBoxes[USTVRatingsDialog::TVCount] = {
    {true, ChildTVY, ContentWhole, 86, 76},  {true, ChildTVY7, ContentWhole, 86, 116},
    {true, ChildTVY7, ContentFV, 126, 116},  {false, AgeTVG, ContentWhole, 86, 156},
    {false, AgeTVPG, ContentWhole, 86, 196}, {false, AgeTVPG, ContentD, 166, 196},
    {false, AgeTVPG, ContentL, 206, 196},    {false, AgeTVPG, ContentS, 246, 196},
    {false, AgeTVPG, ContentV, 286, 196},    {false, AgeTV14, ContentWhole, 86, 236},
    {false, AgeTV14, ContentD, 166, 236},    {false, AgeTV14, ContentL, 206, 236},
    {false, AgeTV14, ContentS, 246, 236},    {false, AgeTV14, ContentV, 286, 236},
    {false, AgeTVMA, ContentWhole, 86, 276}, {false, AgeTVMA, ContentL, 206, 276},
    {false, AgeTVMA, ContentS, 246, 276},    {false, AgeTVMA, ContentV, 286, 276},
};

// A column title or row name. Column titles stand 10 pixels right of their boxes' left edge, as
// "FV" at 136 over the box at 126.
struct DialogText {
  const char* text;
  int32_t x, y;
};

const DialogText kDialogTexts[USTVRatingsDialog::TextCount] = {
    {"FV", 136, 46},    {"D", 176, 46},    {"L", 216, 46},     {"S", 256, 46},     {"V", 296, 46},     {"TV-Y", 26, 80},
    {"TV-Y7", 26, 121}, {"TV-G", 26, 162}, {"TV-PG", 26, 201}, {"TV-14", 26, 242}, {"TV-MA", 26, 281},
};

// The code goes into the item's MPAARating and is not the row number: row 0, "G", has code 2.
struct DialogMovie {
  const char* caption;
  int32_t code;
};

const DialogMovie kDialogMovies[USMovieRatingsDialog::MovieCount] = {
    {"G", 2}, {"PG", 3}, {"PG-13", 4}, {"R", 5}, {"NC-17", 6}, {"X", 7},
};

Resources::Font* DialogFont() {
  return static_cast<Resources::Font*>(EwLoadResource(&Fonts::MediumFont, &Resources::Font::EwClass));
}

// The framed dialog of the ratings locks menu: no border, Back returns to
// the menu.
void SetUpRatingDialog(NonMenuSystem::WyrWidgetClass& dialog, XString caption, int32_t width, int32_t height) {
  dialog.FrameWidth = 0;
  dialog.IsShortcut = true;
  dialog.OnSetCaption(caption);
  dialog.OnSetBounds(MakeRect(0, 0, width, height));
  dialog.Refresh();
}

// The rating dialogs go back to the ratings locks menu page.
void ComeBackToMenu(NonMenuSystem::WyrWidgetClass& dialog) {
  dialog.PrevState = GetMenuPages().RatingsLocksMenu;
  dialog.IsShortcut = true;
}

// Up and Down walk the boxes of a scale dialog round, other keys go to the
// pop-up's own handling.
XObject* ScaleDialogKey(NonMenuSystem::WyrWidgetClass& dialog, Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Up || key->KeyCode == Core::Down)) {
    // A focus that is no control counts as none: Up then starts at the last box and Down at the
    // first.
    Forms::Ctrl* focus = Forms::AsCtrl(dialog.Focus);
    Forms::Ctrl* next = nullptr;
    if (key->KeyCode == Core::Up) {
      next = focus ? dialog.GetPrevCtrl(focus) : nullptr;
      // Past the first box there is no previous one, so Up wraps: from "G" in the movie dialog it
      // goes to "X".
      if (!next) next = dialog.GetLastCtrl();
    } else {
      next = focus ? dialog.GetNextCtrl(focus) : nullptr;
      if (!next) next = dialog.GetFirstCtrl();
    }
    if (next) dialog.OnSetFocus(next);
    // A consumed key does not reach the base class, so the timeout is restarted here.
    dialog.ResetTimeout(&dialog);
    return &dialog;
  }
  // The class name in the call turns off virtual dispatch. Without it the call would land in the
  // dialog's own HandleEvent, which calls this function again without end.
  return dialog.NonMenuSystem::WidgetClass::HandleEvent(event);
}

}  // namespace

// USTVRatingsDialog

USTVRatingsDialog::USTVRatingsDialog(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {
  Resources::Font* medium = DialogFont();
  for (int32_t i = 0; i < TextCount; ++i) {
    const DialogText& row = kDialogTexts[i];
    Views::Text& text = Texts[i];
    text.OnSetFont(medium);
    text.OnSetColor(kDialogText);
    // The width of 10 is a starting value; auto-size fits the bounds to the string.
    text.OnSetBounds(MakeRect(row.x, row.y, row.x + 10, row.y + 22));
    text.OnSetAutoSize(true);
    text.OnSetString(EwNewStringAnsi(row.text));
    Add(&text, 0);
  }
  for (int32_t i = 0; i < TVCount; ++i) {
    const DialogTVBox& box = kDialogTVBoxes[i];
    WyrTVRatingItem& item = TVItems[i];
    item.IsChildRating = box.child;
    item.AgeRating = box.age;
    item.ContentRating = box.content;
    item.OnSetBounds(MakeRect(box.x, box.y, box.x + kBox, box.y + kBox));
    // The boxes share one slot, and ToggleTVRating finds out from the sender which one was
    // pressed.
    item.OnSetOnActivate(Ew::MakeSlot<&USTVRatingsDialog::ToggleTVRating>(this));
    Add(&item, 0);
  }
  // A group takes one of its own views as focus, so this follows the Add calls.
  OnSetFocus(&TVItems[TVY]);
  SetUpRatingDialog(*this, EwNewStringAnsi("USA - TV"), 410, 400);
}

void USTVRatingsDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  ComeBackToMenu(*this);
  // The boxes start from the television's present settings, not from what an earlier opening
  // showed.
  ReloadTVRating();
}

// An arrow that SelectByArrow used is consumed; other keys, and arrows it had no use for, go to
// the pop-up's handling.
XObject* USTVRatingsDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || !Forms::SelectByArrow(*this, key->KeyCode))
    return NonMenuSystem::WidgetClass::HandleEvent(event);
  ResetTimeout(this);
  return this;
}

Forms::Ctrl* USTVRatingsDialog::SelectLower() {
  Core::View* focus = Focus;
  // TV-MA has no dialogue box to go down to.
  if (focus == &TVItems[TV14D]) return nullptr;
  // The TV-G row under FV has no content box, so Down from (126, 116) is sent on to the D box of
  // TV-PG at (166, 196).
  if (focus == &TVItems[TVY7FV]) return FocusFound(&TVItems[TVPGD]);
  return NonMenuSystem::WyrWidgetClass::SelectLower();
}

Forms::Ctrl* USTVRatingsDialog::SelectLeft() {
  // TV-MA has no D box, which leaves a gap between its head at 86 and L at 206. Left crosses it
  // here and SelectRight crosses it the other way; keep the two in step.
  if (Focus.get() == &TVItems[TVMAL]) return FocusFound(&TVItems[TVMA]);
  return NonMenuSystem::WyrWidgetClass::SelectLeft();
}

Forms::Ctrl* USTVRatingsDialog::SelectRight() {
  Core::View* focus = Focus;
  // Nothing stands to the right of these three boxes in their rows, so no target is looked for in
  // other rows.
  if (focus == &TVItems[TVY] || focus == &TVItems[TVG] || focus == &TVItems[TVY7FV]) return nullptr;
  if (focus == &TVItems[TVMA]) return FocusFound(&TVItems[TVMAL]);
  return NonMenuSystem::WyrWidgetClass::SelectRight();
}

// The cascade has to come before the write, so that the related boxes reach the television
// together with the pressed one.
void USTVRatingsDialog::ToggleTVRating(XObject* sender) {
  if (auto* item = Ew::Cast<WyrTVRatingItem>(sender)) {
    UpdateRelatedItem(item);
    ApplyTVRating();
  }
  ResetTimeout(this);
}

void USTVRatingsDialog::UpdateRelatedItem(WyrTVRatingItem* item) { CascadeTV(*this, item); }

void USTVRatingsDialog::ApplyTVRating() {
  if (ApplyTVBoxes<WyrTVRatingItem>(*this)) return;
  // Reloading first puts the boxes back to what the television holds before the message appears.
  ReloadTVRating();
  ShowRefused(this);
}

void USTVRatingsDialog::ReloadTVRating() { ReloadTVBoxes<WyrTVRatingItem>(*this); }

// USMovieRatingsDialog

USMovieRatingsDialog::USMovieRatingsDialog(XObject* link, XHandle argument)
    : NonMenuSystem::WyrWidgetClass(link, argument) {
  for (int32_t i = 0; i < MovieCount; ++i) {
    WyrMPAARatingItem& item = MovieItems[i];
    item.MPAARating = kDialogMovies[i].code;
    item.OnSetText(EwNewStringAnsi(kDialogMovies[i].caption));
    int32_t y = kScaleTop + kScaleStep * i;
    item.OnSetBounds(MakeRect(kScaleLeft, y, kScaleLeft + kMovieWidth, y + kBox));
    item.OnSetOnActivate(Ew::MakeSlot<&USMovieRatingsDialog::ToggleMPAARating>(this));
    Add(&item, 0);
  }
  OnSetFocus(&MovieItems[0]);
  SetUpRatingDialog(*this, EwNewStringAnsi("USA - Movie"), 290, 380);
}

void USMovieRatingsDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  ComeBackToMenu(*this);
  ReloadMPAARating();
}

XObject* USMovieRatingsDialog::HandleEvent(Core::Event* event) { return ScaleDialogKey(*this, event); }

// Same path as the TV dialog: cascade, write, then restart the timeout, which happens even for a
// sender of another type.
void USMovieRatingsDialog::ToggleMPAARating(XObject* sender) {
  if (auto* item = Ew::Cast<WyrMPAARatingItem>(sender)) {
    UpdateRelatedItem(item);
    ApplyMPAARating();
  }
  ResetTimeout(this);
}

void USMovieRatingsDialog::UpdateRelatedItem(WyrMPAARatingItem* item) { CascadeScale(*this, item); }

void USMovieRatingsDialog::ApplyMPAARating() {
  if (ApplyMovieBoxes<WyrMPAARatingItem>(*this)) return;
  ReloadMPAARating();
  ShowRefused(this);
}

void USMovieRatingsDialog::ReloadMPAARating() { ReloadMovieBoxes<WyrMPAARatingItem>(*this); }

// CANRatingsDialog

CANRatingsDialog::CANRatingsDialog(XObject* link, XHandle argument) : NonMenuSystem::WyrWidgetClass(link, argument) {}

// The place of a name in the list decides its level, so the names have to stand in level order.
// Names beyond MaxLevels are dropped, and with fewer names the remaining boxes are never added to
// the dialog: French uses five of the six.
void CANRatingsDialog::SetUpLevels(int32_t system, std::initializer_list<const char*> names, int32_t width) {
  System = system;
  int32_t i = 0;
  for (const char* name : names) {
    if (i >= MaxLevels) break;
    WyrRatingItem& item = Items[i];
    item.OnSetText(EwNewStringAnsi(name));
    int32_t y = kScaleTop + kScaleStep * i;
    item.OnSetBounds(MakeRect(kScaleLeft, y, kScaleLeft + width, y + kBox));
    item.OnSetOnActivate(Ew::MakeSlot<&CANRatingsDialog::ToggleRating>(this));
    Add(&item, 0);
    ++i;
  }
  OnSetFocus(&Items[0]);
}

void CANRatingsDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  ComeBackToMenu(*this);
  ReloadRating();
}

XObject* CANRatingsDialog::HandleEvent(Core::Event* event) { return ScaleDialogKey(*this, event); }

void CANRatingsDialog::ToggleRating(XObject* sender) {
  if (auto* item = Ew::Cast<WyrRatingItem>(sender)) {
    UpdateRelatedItem(item);
    ApplyRating();
  }
  ResetTimeout(this);
}

void CANRatingsDialog::UpdateRelatedItem(WyrRatingItem* item) { CascadeScale(*this, item); }

void CANRatingsDialog::ApplyRating() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  // Levels count from 1 and the index from 0: the English "PG" has index 3 and is level 4. A
  // control that GetIndexOf counts ahead of the boxes would shift the levels.
  auto levelOf = [this](WyrRatingItem* item) { return GetIndexOf(item) + 1; };
  ForEachItem<WyrRatingItem>(*this, [&](WyrRatingItem* item) {
    int32_t level = levelOf(item);
    // Levels that already match are not written again.
    if (device->GetCanadaLevel(System, level) != item->IsChecked)
      device->SetCanadaLevel(System, level, item->IsChecked, 1);
  });
  // The check is a second pass after the writes, so it compares the boxes with the final state of
  // the device, including levels that were not written.
  bool agrees = true;
  ForEachItem<WyrRatingItem>(*this, [&](WyrRatingItem* item) {
    agrees = agrees && device->GetCanadaLevel(System, levelOf(item)) == item->IsChecked;
  });
  if (agrees) return;
  ReloadRating();
  ShowRefused(this);
}

void CANRatingsDialog::ReloadRating() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  // Uses the same index-to-level rule as ApplyRating; the two have to change together.
  ForEachItem<WyrRatingItem>(
      *this, [&](WyrRatingItem* item) { item->OnSetIsChecked(device->GetCanadaLevel(System, GetIndexOf(item) + 1)); });
}

CANEnglishRatingsDialog::CANEnglishRatingsDialog(XObject* link, XHandle argument) : CANRatingsDialog(link, argument) {
  // System 0 is the English scale and 1 the French one; the number is passed to the device with
  // each level.
  SetUpLevels(0, {"C", "C8+", "G", "PG", "14+", "18+"}, kEnglishWidth);
  SetUpRatingDialog(*this, EwGetVariantOfString(&TxtCanEnglish), 290, 380);
}

CANFrenchRatingsDialog::CANFrenchRatingsDialog(XObject* link, XHandle argument) : CANRatingsDialog(link, argument) {
  SetUpLevels(1, {"G", "8 ans+", "13 ans+", "16 ans+", "18 ans+"}, kFrenchWidth);
  // One row fewer than the English dialog, hence 40 pixels less height: 340 instead of 380.
  SetUpRatingDialog(*this, EwGetVariantOfString(&TxtCanFrench), 290, 340);
}

}  // namespace ParentalLocks

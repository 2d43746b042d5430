/*
 * Shows US TV and movie ratings in one embedded form, USARatings, framed by the EditRatingLimits
 * dialog with a help panel. Opening the dialog initialises the form, which loads its boxes from
 * the television. Toggles and presets change just the boxes; "Done" writes them, reads them back
 * and reloads them on a refusal. The form never opens other screens itself: it signals reset,
 * alternate ratings and refusal, and the dialog answers those signals.
 */
#include "units/ParentalLocks/RatingLimits.h"

#include "runtime/ewresource.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ListForm/RRTLists.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ParentalLocks/DynamicRatings.h"
#include "units/ParentalLocks/ParentalLocks.h"
#include "units/ParentalLocks/Ratings.h"
#include "units/ParentalLocks/Texts.h"
#include "units/ProductWrapper/Records.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(ParentalLocks::USARatings, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(ParentalLocks::EditRatingLimits, NonMenuSystem::BorderWidgetClass)

namespace ParentalLocks {

using Core::MakeRect;

namespace {

constexpr XColor kLimitsText{0xC8, 0xC8, 0xC8, 0xFF};
constexpr XColor kLimitsPanel{0x2A, 0x29, 0x28, 0xFF};
// Rows are 32 pixels apart and 28 high, which leaves a gap of 4. The content columns use the same
// step, so their boxes are square.
constexpr int32_t kRowTop[] = {26, 58, 90, 122, 154, 186};
constexpr int32_t kRowHeight = 28;
constexpr int32_t kHeadWidth = 86;
// The content columns, left edges.
constexpr int32_t kColumnFV = 90, kColumnD = 122, kColumnL = 154, kColumnS = 186, kColumnV = 218;

using TextId = const XVariant<XStringConst>*;

// One box of the TV matrix. The table order has to match the names that index TVItems. Within
// TV-PG and TV-14 it runs L, S, V, D, unlike USTVRatingsDialog with D first, so the two tables
// cannot be exchanged.
struct TVRow {
  const char* caption;  // null: a content box without caption
  bool child;
  int32_t age;
  int32_t content;
  int32_t row;
  int32_t column;  // left edge of a content box; 0 for a row head
  TextId help;
};

// In control order, which is the order the cascade walks.
const TVRow kTVRows[USARatings::TVCount] = {
    {"TV-Y", true, ChildTVY, ContentWhole, 0, 0, &TxtHelpTVY},
    {"TV-Y7", true, ChildTVY7, ContentWhole, 1, 0, &TxtHelpTVY7},
    {nullptr, true, ChildTVY7, ContentFV, 1, kColumnFV, &TxtHelpFV},
    {"TV-G", false, AgeTVG, ContentWhole, 2, 0, &TxtHelpTVG},
    {"TV-PG", false, AgeTVPG, ContentWhole, 3, 0, &TxtHelpTVPG},
    {nullptr, false, AgeTVPG, ContentL, 3, kColumnL, &TxtHelpL},
    {nullptr, false, AgeTVPG, ContentS, 3, kColumnS, &TxtHelpS},
    {nullptr, false, AgeTVPG, ContentV, 3, kColumnV, &TxtHelpV},
    {nullptr, false, AgeTVPG, ContentD, 3, kColumnD, &TxtHelpD},
    {"TV-14", false, AgeTV14, ContentWhole, 4, 0, &TxtHelpTV14},
    {nullptr, false, AgeTV14, ContentL, 4, kColumnL, &TxtHelpL},
    {nullptr, false, AgeTV14, ContentS, 4, kColumnS, &TxtHelpS},
    {nullptr, false, AgeTV14, ContentV, 4, kColumnV, &TxtHelpV},
    {nullptr, false, AgeTV14, ContentD, 4, kColumnD, &TxtHelpD},
    {"TV-MA", false, AgeTVMA, ContentWhole, 5, 0, &TxtHelpTVMA},
    {nullptr, false, AgeTVMA, ContentL, 5, kColumnL, &TxtHelpL},
    {nullptr, false, AgeTVMA, ContentS, 5, kColumnS, &TxtHelpS},
    {nullptr, false, AgeTVMA, ContentV, 5, kColumnV, &TxtHelpV},
};

// The cells of the matrix that have no rating: row and column.
const int32_t kEmptyCells[USARatings::EmptyCellCount][2] = {
    {0, kColumnFV}, {0, kColumnD}, {0, kColumnL},  {0, kColumnS},  {0, kColumnV},  {1, kColumnD},
    {1, kColumnL},  {1, kColumnS}, {1, kColumnV},  {2, kColumnFV}, {2, kColumnD},  {2, kColumnL},
    {2, kColumnS},  {2, kColumnV}, {3, kColumnFV}, {4, kColumnFV}, {5, kColumnFV}, {5, kColumnD},
};

// A movie box; its place in the table is also its row on the screen, and the code is what the item
// carries to the device.
struct MovieRow {
  const char* caption;
  int32_t code;
  TextId help;
};

const MovieRow kMovieRows[USARatings::MovieCount] = {
    {"G", 2, &TxtHelpG}, {"PG", 3, &TxtHelpPG},      {"PG-13", 4, &TxtHelpPG13},
    {"R", 5, &TxtHelpR}, {"NC-17", 6, &TxtHelpNC17}, {"X", 7, &TxtHelpX},
};

// A title over the matrix, either translated through text or, when that is null, the fixed
// letters.
struct TitleRow {
  TextId text;  // null: the fixed text
  const char* fixed;
  int32_t x;
};

const TitleRow kTitleRows[USARatings::TitleCount] = {
    {&TxtMovies, nullptr, 285}, {&TxtTVVChip, nullptr, 5}, {nullptr, "FV", 96}, {nullptr, "L", 165},
    {nullptr, "S", 196},        {nullptr, "V", 228},       {nullptr, "D", 132},
};

// A button of the right column. When shared is set, sharedCaption has to be filled and caption is
// not read; otherwise the reverse holds. The order has to match the names that index Buttons.
struct ButtonRow {
  TextId caption;
  bool shared;  // the caption is one of the shared string table's
  const XVariant<XStringConst>* sharedCaption;
  int32_t y;
  TextId help;  // null: no help
};

const ButtonRow kButtonRows[USARatings::ButtonCount] = {
    {&TxtChildren, false, nullptr, 26, &TxtHelpChildren}, {&TxtYouth, false, nullptr, 58, &TxtHelpYouth},
    {&TxtAltRS, false, nullptr, 154, &TxtHelpAltRS},      {nullptr, true, &Strings::SID_DONE, 186, nullptr},
    {nullptr, true, &Strings::SID_RESET, 218, nullptr},
};

XString LimitsText(TextId id) { return EwGetVariantOfString(id); }

Resources::Font* LimitsFont(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Font*>(EwLoadResource(&record, &Resources::Font::EwClass));
}

// Row 3 from 122 to 150, for example, gives the rectangle (122, 122) to (150, 150), the D box of
// TV-PG. The row has to be 0 to 5, as kRowTop is not checked.
XRect RowRect(int32_t row, int32_t left, int32_t right) {
  return MakeRect(left, kRowTop[row], right, kRowTop[row] + kRowHeight);
}

// Rated "None", with the quotes around the word of the language.
XString NoneCaption() {
  XString quote = EwNewStringAnsi("\"");
  return EwConcatString(
      EwConcatString(EwConcatString(EwConcatString(LimitsText(&TxtRated), EwNewStringAnsi(" ")), quote),
                     Strings::Text(Strings::SID_NONE)),
      quote);
}

// The quoted word is put between a translated prefix and suffix, so a language can place it
// anywhere in the sentence. Blanks around it have to come from those two texts.
XString NoneHelp() {
  XString quote = EwNewStringAnsi("\"");
  XString quoted = EwConcatString(EwConcatString(quote, Strings::Text(Strings::SID_NONE)), quote);
  return EwConcatString(EwConcatString(LimitsText(&TxtHelpNonePrefix), quoted), LimitsText(&TxtHelpNoneSuffix));
}

}  // namespace

// USARatings

USARatings::USARatings(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  // An embedded form takes its keys from its host: it never closes itself.
  OnTimeOut = XSlot{};
  Background.OnSetBounds(MakeRect(0, 0, 520, 250));
  Background.OnSetColor(XColor{0, 0, 0, 255});
  Background.OnSetVisible(false);
  Add(&Background, 0);

  // The box is as wide as both rating blocks together, from 0 to 354, and lies below row 5, which
  // ends at 214.
  NoneItem.OnSetBounds(MakeRect(0, 218, 354, 246));
  NoneItem.OnSetText(NoneCaption());
  NoneItem.OnSetHelpString(NoneHelp());
  NoneItem.OnSetOnActivate(Ew::MakeSlot<&USARatings::ToggleNoneRating>(this));
  Add(&NoneItem, 0);

  for (int32_t i = 0; i < TVCount; ++i) {
    const TVRow& row = kTVRows[i];
    TVRatingItem& item = TVItems[i];
    item.IsChildRating = row.child;
    item.AgeRating = row.age;
    item.ContentRating = row.content;
    // Content boxes get no text of their own; the column titles name them.
    item.OnSetText(row.caption ? EwNewStringAnsi(row.caption) : nullptr);
    item.OnSetHelpString(LimitsText(row.help));
    // Column 0 marks a row head, 86 wide. Other boxes are squares of 28: D of TV-14 spans (122,
    // 154) to (150, 182).
    item.OnSetBounds(row.column == 0 ? RowRect(row.row, 0, kHeadWidth)
                                     : RowRect(row.row, row.column, row.column + kRowHeight));
    item.OnSetOnActivate(Ew::MakeSlot<&USARatings::ToggleTVRating>(this));
    Add(&item, 0);
  }

  // The titles stand in the small font, as the boxes' names do: "TV
  // (V-CHIP)" ends before the FV column.
  Resources::Font* small = LimitsFont(Fonts::SmallFont);
  for (int32_t i = 0; i < TitleCount; ++i) {
    const TitleRow& row = kTitleRows[i];
    Views::Text& title = Titles[i];
    title.OnSetFont(small);
    title.OnSetColor(kLimitsText);
    title.OnSetBounds(MakeRect(row.x, 3, row.x + 10, 25));
    title.OnSetAutoSize(true);
    title.OnSetString(row.text ? LimitsText(row.text) : EwNewStringAnsi(row.fixed));
    Add(&title, 0);
  }

  // Fills the holes of the matrix: 6 rows by 5 columns make 30 cells, 12 hold a content box and 18
  // stay empty. The fillers are disabled as well as drawn so, and get neither help nor a slot.
  for (int32_t i = 0; i < EmptyCellCount; ++i) {
    RatingItem& empty = EmptyCells[i];
    int32_t row = kEmptyCells[i][0], column = kEmptyCells[i][1];
    empty.OnSetText(nullptr);
    empty.OnSetBounds(RowRect(row, column, column + kRowHeight));
    empty.OnSetIsDisabled(true);
    empty.OnSetEnabled(false);
    Add(&empty, 0);
  }

  for (int32_t i = 0; i < MovieCount; ++i) {
    MPAARatingItem& item = MovieItems[i];
    item.MPAARating = kMovieRows[i].code;
    item.OnSetText(EwNewStringAnsi(kMovieRows[i].caption));
    item.OnSetHelpString(LimitsText(kMovieRows[i].help));
    // The movie boxes share the rows of the TV matrix, which the sideways jumps in SelectLeft and
    // SelectRight rely on.
    item.OnSetBounds(RowRect(i, 268, 354));
    item.OnSetOnActivate(Ew::MakeSlot<&USARatings::ToggleMPAARating>(this));
    Add(&item, 0);
  }

  for (int32_t i = 0; i < ButtonCount; ++i) {
    const ButtonRow& row = kButtonRows[i];
    SkinBin::Button& button = Buttons[i];
    // The shared flag decides which of the two caption pointers is followed; the other is null in
    // the table.
    button.OnSetText(row.shared ? Strings::Text(*row.sharedCaption) : LimitsText(row.caption));
    button.OnSetHelpString(row.help ? LimitsText(row.help) : EwNewStringAnsi(""));
    button.OnSetBounds(MakeRect(381, row.y, 481, row.y + kRowHeight));
    button.OnSetOnActivate(Ew::MakeSlot<&USARatings::SelectButton>(this));
    Add(&button, 0);
  }
  OnSetFocus(&TVItems[TVY]);
  OnSetBounds(MakeRect(0, 0, 493, 248));
}

// Loads the boxes and decides whether alternate ratings can be offered. The host has to call this
// at each opening, or the form shows the state its constructor left.
void USARatings::Initialize(Primitives::KeyRoutingParameter* parameter) {
  Primitives::KeyRoutingForm::Initialize(parameter);
  ReloadTVRating();
  ReloadMPAARating();
  bool alternate = false;
  if (int32_t region = ListForm::StoredRatingRegion()) {
    SkinBin::DynamicRatingData& data = NonMenuSystem::Device()->RatingRegion;
    // The region has to be chosen before GetRegionInfo, which takes no argument and fills the
    // fields read next. This works on the device's own record, so the dimension chosen there
    // earlier is replaced by 0.
    data.SetRegionDimension(region, 0);
    data.GetRegionInfo();
    alternate = data.RegionValid && data.DimensionCount > 0;
  }
  SkinBin::Button& altRS = Buttons[ButtonAltRS];
  // With no stored region, an invalid one or one without dimensions, the button is both hidden and
  // disabled.
  altRS.OnSetVisible(alternate);
  altRS.OnSetEnabled(alternate);
  Moved();
}

// Arrows are tried first; after one that was used, Moved() is called because another control may
// have the focus.
XObject* USARatings::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || !Forms::SelectByArrow(*this, key->KeyCode))
    return Primitives::KeyRoutingForm::HandleEvent(event);
  Moved();
  return this;
}

Forms::Ctrl* USARatings::SelectUpper() {
  // The "None" box spans both blocks, so Up is given a fixed target, the TV-MA head in the row
  // above.
  if (Focus.get() == &NoneItem) return FocusFound(&TVItems[TVMA]);
  return Primitives::KeyRoutingForm::SelectUpper();
}

Forms::Ctrl* USARatings::SelectLower() {
  Core::View* focus = Focus;
  // These boxes are the last of their columns: FV has nothing below row 1, D ends at TV-14 and the
  // movies end at "X". Down leads from them to the "None" box.
  if (focus == &TVItems[TVY7FV] || focus == &TVItems[TV14D] || focus == &MovieItems[MovieX])
    return FocusFound(&NoneItem);
  return Primitives::KeyRoutingForm::SelectLower();
}

// The first three movie rows lead back to the last TV box of the same row, across the empty cells.
// These jumps mirror those in SelectRight, so change both together.
Forms::Ctrl* USARatings::SelectLeft() {
  Core::View* focus = Focus;
  if (focus == &MovieItems[MovieG]) return FocusFound(&TVItems[TVY]);
  if (focus == &MovieItems[MoviePG]) return FocusFound(&TVItems[TVY7FV]);
  if (focus == &MovieItems[MoviePG13]) return FocusFound(&TVItems[TVG]);
  if (focus == &TVItems[TVMAL]) return FocusFound(&TVItems[TVMA]);
  return Primitives::KeyRoutingForm::SelectLeft();
}

Forms::Ctrl* USARatings::SelectRight() {
  Core::View* focus = Focus;
  // The rows of TV-Y, TV-Y7 and TV-G have no box between these and the movie block, so Right
  // crosses over: from FV, for instance, to the movie "PG" in the same row.
  if (focus == &TVItems[TVY]) return FocusFound(&MovieItems[MovieG]);
  if (focus == &TVItems[TVY7FV]) return FocusFound(&MovieItems[MoviePG]);
  if (focus == &TVItems[TVG]) return FocusFound(&MovieItems[MoviePG13]);
  if (focus == &TVItems[TVMA]) return FocusFound(&TVItems[TVMAL]);
  return Primitives::KeyRoutingForm::SelectRight();
}

// The item's type picks the cascade, so a TV box works on the TV ratings and a movie box on the
// movie scale. An item of neither type changes nothing else.
void USARatings::UpdateRelatedItem(Forms::Ctrl* item) {
  if (auto* tv = Ew::Cast<TVRatingItem>(item))
    CascadeTV(*this, tv);
  else if (auto* movie = Ew::Cast<MPAARatingItem>(item))
    CascadeScale(*this, movie);
}

// Unlike the toggles in RatingDialogs.cpp, this writes nothing to the television; the change waits
// in the boxes for "Done".
void USARatings::ToggleTVRating(XObject* sender) {
  if (auto* item = Ew::Cast<TVRatingItem>(sender)) UpdateRelatedItem(item);
  Moved();
}

void USARatings::ToggleMPAARating(XObject* sender) {
  if (auto* item = Ew::Cast<MPAARatingItem>(sender)) UpdateRelatedItem(item);
  Moved();
}

void USARatings::ToggleNoneRating(XObject*) {
  UpdateRelatedItem(&NoneItem);
  Moved();
}

// Does what a press on the box would do, but with a given state: set the mark, then cascade from
// it.
void USARatings::Preset(RatingItem& item, bool checked) {
  item.OnSetIsChecked(checked);
  UpdateRelatedItem(&item);
}

void USARatings::SelectButton(XObject* sender) {
  if (sender == &Buttons[ButtonChildren]) {
    // The steps build on each other, because each cascade works on the boxes as the previous step
    // left them. A rating is cleared before the next one up is checked: TV-Y7 before FV and TV-G,
    // movie "G" before "PG". Another order could end with different boxes.
    Preset(TVItems[TVY7], false);
    Preset(TVItems[TVY7FV], true);
    Preset(TVItems[TVG], true);
    Preset(NoneItem, true);
    Preset(MovieItems[MovieG], false);
    Preset(MovieItems[MoviePG], true);
  } else if (sender == &Buttons[ButtonYouth]) {
    // Same pattern at a higher limit: TV-PG is cleared and TV-14 checked, then movie "PG-13" is
    // cleared and "R" checked. The result stays in the boxes until "Done".
    Preset(TVItems[TVPG], false);
    Preset(TVItems[TV14], true);
    Preset(NoneItem, true);
    Preset(MovieItems[MoviePG13], false);
    Preset(MovieItems[MovieR], true);
  } else if (sender == &Buttons[ButtonReset]) {
    EwSignal(OnReset, this);
  } else if (sender == &Buttons[ButtonAltRS]) {
    EwSignal(OnTriggerRRT, this);
  } else if (sender == &Buttons[ButtonDone]) {
    // Both results are taken before they are tested. Joined in one condition, a refused TV write
    // would keep the movie boxes from being written.
    bool tv = ApplyTVRating();
    bool movies = ApplyMPAARating();
    if (!tv || !movies) {
      // The boxes show what the television keeps, not what it refused.
      ReloadTVRating();
      ReloadMPAARating();
      EwSignal(OnRefused, this);
    }
  }
  Moved();
}

void USARatings::ReloadTVRating() {
  ReloadTVBoxes<TVRatingItem>(*this);
  // The "None" setting is kept apart from the TV boxes on the device and is loaded after them.
  NoneItem.OnSetIsChecked(NonMenuSystem::Device()->GetNoneRating());
}

void USARatings::ReloadMPAARating() { ReloadMovieBoxes<MPAARatingItem>(*this); }

// Writes the TV boxes and then the "None" flag, even if the boxes were refused. The flag is
// written when it differs and is read back, so true means that the boxes and the flag both agree
// with the television.
bool USARatings::ApplyTVRating() {
  bool agrees = ApplyTVBoxes<TVRatingItem>(*this);
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  if (device->GetNoneRating() != NoneItem.IsChecked) device->SetNoneRating(NoneItem.IsChecked);
  return agrees && device->GetNoneRating() == NoneItem.IsChecked;
}

bool USARatings::ApplyMPAARating() { return ApplyMovieBoxes<MPAARatingItem>(*this); }

// TV, movie and "None" boxes are reached through their common base RatingItem, buttons through
// their own class. Any other focus gives a null string.
XString USARatings::GetButtonHelp() {
  if (auto* item = Ew::Cast<RatingItem>(Focus.get())) return item->HelpString;
  if (auto* button = Ew::Cast<SkinBin::Button>(Focus.get())) return button->HelpString;
  return nullptr;
}

// EditRatingLimits

EditRatingLimits::EditRatingLimits(XObject* link, XHandle argument) : NonMenuSystem::BorderWidgetClass(link, argument) {
  OnSetCaption(LimitsText(&TxtEditRatingLimits));
  OnTimeOut = XSlot{};
  // The size, 493 by 248, equals the bounds USARatings gives itself, so its inner coordinates need
  // no scaling.
  Ratings.OnSetBounds(MakeRect(20, 39, 513, 287));
  Ratings.OnSetOnMove(Ew::MakeSlot<&EditRatingLimits::DoMove>(this));
  Ratings.OnSetOnReset(Ew::MakeSlot<&EditRatingLimits::DoReset>(this));
  Ratings.OnSetOnTriggerRRT(Ew::MakeSlot<&EditRatingLimits::DoTriggerRRT>(this));
  Ratings.OnSetOnRefused(Ew::MakeSlot<&EditRatingLimits::DoRefused>(this));
  HelpPanel.OnSetBounds(MakeRect(20, 290, 501, 349));
  HelpPanel.OnSetColor(kLimitsPanel);
  HelpText.OnSetBounds(MakeRect(23, 294, 498, 350));
  HelpText.OnSetFont(LimitsFont(Fonts::SmallestFont));
  HelpText.OnSetColor(kLimitsText);
  HelpText.OnSetAlignV(0);
  // Placeholder until DoMove puts in the help of the focused control.
  HelpText.OnSetString(EwNewStringAnsi("This is a multiline text."));
  Add(&Ratings, 0);
  Add(&HelpPanel, 0);
  Add(&HelpText, 0);
  OnSetFocus(&Ratings);
  OnSetBounds(MakeRect(0, 0, 517, 360));
  Refresh();
}

void EditRatingLimits::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  // Back leads to the parental-control menu page, however the editor opened.
  PrevState = GetMenuPages().ParentalLocksMenu;
  // The form is a member of this dialog, so its Initialize is passed on by hand, without an open
  // parameter. This is what loads the boxes.
  Ratings.Initialize(nullptr);
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(RatingHelpMask, RatingHelpTexts());
}

// Asks the form for the help of whatever has the focus now, so the sender is not needed.
void EditRatingLimits::DoMove(XObject*) { HelpText.OnSetString(Ratings.GetButtonHelp()); }

void EditRatingLimits::DoReset(XObject*) {
  // Taken before Close, so the later state change does not depend on what closing does to the
  // member. Without a subsystem nothing could open the question, and the editor stays.
  NonMenuSystem::NonMenuSystem* popups = OwnerSubSystem;
  if (!popups) return;
  Close();
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = NonMenuSystem::ConfirmTypeResetRating;
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &NonMenuSystem::ConfirmMultiOptionDialog::EwClass;
  // The confirmation comes back to this editor. Marks not yet applied with "Done" are not written
  // before the dialog closes.
  state->PrevState = &EditRatingLimits::EwClass;
  state->Parameter = open;
  popups->ChangeState(state);
}

void EditRatingLimits::DoTriggerRRT(XObject*) {
  // NextState has to be set before the signal, since EnterNextState takes no target of its own.
  // Marks in the boxes are not written on this path either.
  NextState = &EditDynamicRatings::EwClass;
  EwSignal(Ew::MakeSlot<&NonMenuSystem::WidgetClass::EnterNextState>(this), this);
}

// The dialog passes itself, not the embedded form. By then the form has already reloaded its
// boxes.
void EditRatingLimits::DoRefused(XObject*) { ShowRefused(this); }

}  // namespace ParentalLocks

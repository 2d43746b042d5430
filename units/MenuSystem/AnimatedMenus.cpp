// The carousel of the animated main menu and the arcs of its secondary
// menus: opening, turning, sliding between the two levels, and what their
// entries open.
#include "units/MenuSystem/AnimatedMenus.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/MenuSystem/DornRing.h"
#include "units/MenuSystem/MediaScreens.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/Texts.h"
#include "units/MenuSystem/ThirdMenu.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

// Drives two levels of icon rows with shared templates that think in positions, items and places.
// A position is a slot of the row counted from FirstPosition, an item is a control, and
// CurrentItemIndex, which counts from 1, ties the two together in PositionToItem. Initialize fills
// the place arrays and starts the opening, arrow keys start a turn, and a message with a flag and
// a step slides both levels together. The phases share one order: define an effect, attach its
// slots, enable it, set Animating, and in the end slot put the icons exactly on their places.
EW_DEFINE_CLASS(MenuSystem::MainMenu, SubSystem::MenuClass)
EW_DEFINE_CLASS(MenuSystem::SecondaryMenu, SubSystem::MenuClass)

namespace MenuSystem {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

constexpr int32_t kStepPeriodMs = 50;
constexpr int32_t kOpeningFrames = 5;
constexpr int32_t kShiftFrames = 5;
// Tied to the fade in TurnTick: after 6 ticks the entering icon has 15 + 40 * 6 = 255, full
// opacity. With fewer frames it would jump at the end of the turn.
constexpr int32_t kMoveFrames = 6;
constexpr int32_t kMessageNotAvailable = 4;
constexpr int32_t kShiftMessage = 10;
constexpr XRect kBandRising{{0, 420}, {960, 489}};

// The y of 540 is the height of the page, so the icons start just below its lower edge and rise
// from there.
constexpr IconPlace kMainShow[MainMenu::MaxPositions] = {
    {{203, 540}, 52}, {{320, 540}, 62}, {{444, 540}, 72}, {{578, 540}, 62}, {{705, 540}, 52}};
// One place more at each end than the row has positions: position p rests on place p + 1. The
// outer places, x 103 and x 811, are where an icon comes from or goes to during a turn.
constexpr IconPlace kMainRow[MainMenu::PlaceCount] = {{{103, 520}, 52}, {{203, 459}, 52}, {{320, 427}, 62},
                                                      {{444, 415}, 72}, {{578, 427}, 62}, {{705, 459}, 52},
                                                      {{811, 520}, 52}};
// Indexed by the position itself, without outer places, as the row does not turn while it is
// lowered.
constexpr IconPlace kMainLowered[MainMenu::MaxPositions] = {
    {{203, 488}, 52}, {{320, 461}, 62}, {{444, 454}, 72}, {{578, 461}, 62}, {{705, 488}, 52}};
// One corner for every position; the sizes differ and match those of kArcPreview, so the centring
// in ConvertPosition stays consistent along the way.
constexpr IconPlace kArcStart[SecondaryMenu::MaxPositions] = {{{451, 272}, 46}, {{451, 272}, 52}, {{451, 272}, 58},
                                                              {{451, 272}, 58}, {{451, 272}, 58}, {{451, 272}, 52},
                                                              {{451, 272}, 46}};
// Like kMainRow, this has an outer place at each end, so position p rests on place p + 1. Against
// kArcPreview the icons keep their x and stand 39 lower, the middle one 31 lower: 408 against 369,
// 303 against 272.
constexpr IconPlace kArcWide[SecondaryMenu::WidePlaceCount] = {
    {{17, 474}, 46},  {{103, 408}, 46}, {{203, 354}, 52}, {{320, 319}, 58}, {{451, 303}, 58},
    {{582, 319}, 58}, {{705, 354}, 52}, {{811, 408}, 46}, {{897, 474}, 46}};
constexpr IconPlace kArcPreview[SecondaryMenu::MaxPositions] = {{{103, 369}, 46}, {{203, 315}, 52},
                                                                {{320, 280}, 58}, {{451, 272}, 58},
                                                                {{582, 280}, 58}, {{705, 315}, 52},
                                                                {{811, 369}, 46}};

// Holds pointers to the variant records, not their contents; CaptionOf and Art::Bitmap resolve
// them at the time of use.
struct MainEntry {
  const XVariant<XStringConst>* caption;
  const XVariant<XResourceData>* off;
  const XVariant<XResourceData>* on;
};
// The order is binding: the constructor assigns the next states by index, kWallpaperEntry points
// into this table, and kMainEntryBounds runs in parallel to it.
const MainEntry kMainEntries[MainMenu::EntryCount] = {
    {&CarouselSettings, &Bitmaps::L1SettingsMenuOff, &Bitmaps::L1SettingsMenuOn},
    {&CarouselNetwork, &Bitmaps::L1NetworkMenuOff, &Bitmaps::L1NetworkMenuOn},
    {&CarouselMediaPlayer, &Bitmaps::L1MediaMenuOff, &Bitmaps::L1MediaMenuOn},
    {&CarouselWallpaper, &Bitmaps::L1WallPaperMenuOff, &Bitmaps::L1WallPaperMenuOn},
    {&CarouselTimer, &Bitmaps::L1TimerMenuOff, &Bitmaps::L1TimerMenuOn},
};
// Starting values only; DefineShowEffects replaces the bounds of the entries in the row when the
// menu opens.
constexpr XRect kMainEntryBounds[MainMenu::EntryCount] = {
    {{296, 326}, {396, 540}}, {{430, 266}, {530, 480}}, {{564, 326}, {664, 540}},
    {{676, 326}, {776, 540}}, {{184, 326}, {284, 540}}};
constexpr int32_t kWallpaperEntry = 3;

// The top-left corner of an item whose icon of the place's size sits centred
// at the place.
XPoint ConvertPosition(const IconPlace& place, XRect item) {
  // Half of what the item is larger than the icon goes to each side. An item 100 wide at a place
  // with x 203 and size 52 gets its left edge at 203 - (100 - 52) / 2 = 179.
  XPoint size = Core::RectSize(item);
  return XPoint{place.Corner.X - (size.X - place.Size) / 2, place.Corner.Y - (size.Y - place.Size) / 2};
}

// Both arrays share N, so a table and a page array of different lengths do not compile.
template <std::size_t N>
void ConvertPositionArray(const IconPlace (&from)[N], XPoint (&to)[N], XRect item) {
  for (std::size_t i = 0; i < N; ++i) to[i] = ConvertPosition(from[i], item);
}

// A place outside the array is clamped to the nearest end instead of being read: with 7 places, 7
// becomes 6 and -1 becomes 0.
template <class Page, std::size_t N>
XRect PlaceRect(const XPoint (&places)[N], int32_t place) {
  return Core::RectAt(Page::ItemBounds, places[std::clamp<int32_t>(place, 0, N - 1)]);
}

// The places a turn moves through: the carousel, or the focused arc.
XRect MovePlace(MainMenu& page, int32_t place) { return PlaceRect<MainMenu>(page.RowPlaces, place); }
// Turns of an arc use the wide places, since the arc is spread out by the time it has the focus.
XRect MovePlace(SecondaryMenu& page, int32_t place) { return PlaceRect<SecondaryMenu>(page.WidePlaces, place); }

// This pair gives an effect read and write access to the bounds of a plain image. The setter goes
// through OnSetBounds, not the field, so each step takes the image's normal way of changing its
// bounds.
XRect GetImageBounds(XObject* self) { return static_cast<Views::Image*>(self)->Bounds; }
void SetImageBounds(XObject* self, XRect value) { static_cast<Views::Image*>(self)->OnSetBounds(value); }

// The band under the carousel moves with it.
XRef BandBounds(Views::Image* image) {
  return XRef(image, reinterpret_cast<XRefProc>(&GetImageBounds), reinterpret_cast<XRefProc>(&SetImageBounds));
}

// Prepares an effect without starting it. It is disabled first, so that no step runs on
// half-changed values, and both slots are cleared, so that the end of an earlier phase cannot fire
// in this one. Callers must therefore attach their slots after this call and enable the effect
// last.
void Drive(SkinBin::MenuEffect* effect, XRef actor, XRect from, XRect to, uint16_t mode, int32_t frames) {
  if (!effect) return;
  effect->OnSetEnabled(false);
  effect->Actor = actor;
  effect->OnSetMode(mode);
  effect->OnSetNoOfFrames(frames);
  effect->StartValue = from;
  effect->EndValue = to;
  effect->OnSetOnTrigger(XSlot{});
  effect->OnSetOnFinished(XSlot{});
}

// Without a view the effect gets an empty reference, so a position without an item does not keep
// moving the view of an earlier phase.
void Animate(SkinBin::MenuEffect* effect, Core::Group* view, XRect from, XRect to, uint16_t mode, int32_t frames) {
  Drive(effect, view ? Ring::BoundsOf(view) : XRef{}, from, to, mode, frames);
}

XString CaptionOf(const XVariant<XStringConst>& record) { return EwGetVariantOfString(&record); }

// Puts the current item in the middle position and counts outwards from there, wrapping at the
// ends. With 5 items, 5 positions from 0 and CurrentItemIndex 1, position 2 gives 2 + 1 - 0 - 2 -
// 1 = 0, the first item, and position 0 gives -2, which wraps to item 3. The last term turns the
// index that counts from 1 into one from 0; an index of 0, no current item, needs no such step.
template <class Page>
int32_t PositionToItem(const Page& page, int32_t position) {
  int32_t c = page.CurrentItemIndex;
  return Ring::Wrapped(page, position + c - page.FirstPosition - page.VisibleCount / 2 - (c > 0 ? 1 : 0));
}

template <class Page>
Forms::Ctrl* ItemAtPosition(Page& page, int32_t position) {
  return Ring::ItemAt(page, PositionToItem(page, position));
}

template <class Page>
int32_t MiddlePosition(const Page& page) {
  return page.FirstPosition + page.VisibleCount / 2;
}

// Creates one effect more than there are visible positions, hence the <= in the loop. Slots
// outside the range stay null, which is why users of the array test each pointer.
template <class Page>
void CreateEffects(Page& page, bool secondary) {
  for (auto& effect : page.Effects) effect = nullptr;
  for (int32_t j = page.FirstPosition; j <= page.FirstPosition + page.VisibleCount; ++j) {
    auto* effect = Ew::New<SkinBin::MenuEffect>();
    effect->OnSetBegin(0);
    effect->OnSetPeriod(kStepPeriodMs);
    effect->OnSetFactor(2);
    if (secondary) {
      effect->OnSetMode(1);
      effect->OnSetNoOfFrames(kOpeningFrames);
    }
    page.Effects[j] = effect;
  }
}

template <class Page>
void StopEffects(Page& page) {
  for (auto& effect : page.Effects)
    if (SkinBin::MenuEffect* running = effect) running->OnSetEnabled(false);
}

// The effect behind the last position. During a turn it carries the entering icon and the slots of
// the whole turn; when the main menu slides, it moves the band.
template <class Page>
SkinBin::MenuEffect* SpareEffect(Page& page) {
  return page.Effects[page.FirstPosition + page.VisibleCount];
}

// The spare item shows the entry it stands in for.
template <class Item>
void CopyLook(Item* spare, Forms::Ctrl* from) {
  // A null source or one of the other item class leaves the spare as it was.
  auto* item = Ew::Cast<Item>(from);
  if (!spare || !item) return;
  spare->OnSetDefault_Icon(item->Default_Icon);
  spare->OnSetNonfocused_Icon(item->Nonfocused_Icon);
  spare->OnSetFocused_Icon(item->Focused_Icon);
  spare->OnSetDisabled_Icon(item->Disabled_Icon);
  spare->OnSetIcon(item->Icon);
  spare->OnSetText(item->Text);
  spare->OnSetTextFont(item->TextFont);
  spare->OnSetTextAlpha(item->TextAlpha);
}

// The entry that comes into the row during a turn, and the one that leaves.
template <class Page>
Core::Group* EnteringItem(Page& page) {
  const int32_t s = page.FirstPosition, k = page.VisibleCount;
  // With every entry already in the row, the one that comes in is the same one that goes out. It
  // cannot be on both sides at once, so the spare item plays its part on the entering side.
  if (page.ItemsNum == k) return page.SpareItem.get();
  // The neighbour just outside the row. This depends on CurrentItemIndex, so the answer is right
  // only until EndTurn changes the index.
  if (page.MoveDirection) return Ring::ItemAt(page, Ring::Wrapped(page, PositionToItem(page, s) - 1));
  return Ring::ItemAt(page, Ring::Wrapped(page, PositionToItem(page, s + k - 1) + 1));
}

template <class Page>
Core::Group* LeavingItem(Page& page) {
  const int32_t s = page.FirstPosition, k = page.VisibleCount;
  return ItemAtPosition(page, page.MoveDirection ? s + k - 1 : s);
}

// Left moves the icons one place to the right, Right moves them to the left. The icon in middle
// position 2 of the carousel starts at place 3, x 444, and goes to place 4, x 578, for Left or to
// place 2, x 320, for Right.
template <class Page, class Item>
void StartTurn(Page& page) {
  const int32_t s = page.FirstPosition, k = page.VisibleCount;
  const bool left = page.MoveDirection;
  const int32_t middle = MiddlePosition(page);
  // The middle icon still has the larger look of the focus; it takes the size of its position
  // before it moves.
  page.SetItemSizeByPos(ItemAtPosition(page, middle), middle);
  for (int32_t p = s; p < s + k; ++p) {
    Forms::Ctrl* item = ItemAtPosition(page, p);
    SkinBin::MenuEffect* effect = page.Effects[p];
    if (!item || !effect) continue;
    Animate(effect, item, MovePlace(page, p + 1), MovePlace(page, left ? p + 2 : p), 0, kMoveFrames);
    effect->OnSetEnabled(true);
  }
  Core::Group* entering = EnteringItem(page);
  SkinBin::MenuEffect* spare = SpareEffect(page);
  if (entering && spare) {
    // The copy has to be taken before the size is set below, because CopyLook also copies the text
    // font and alpha, and setting the size replaces both.
    if (page.ItemsNum == k) CopyLook<Item>(page.SpareItem.get(), Forms::AsCtrl(LeavingItem(page)));
    const int32_t from = left ? s : s + k + 1, to = left ? s + 1 : s + k;
    page.SetItemSizeByPos(Forms::AsCtrl(entering), left ? s : s + k - 1);
    // Place, mode and opacity 0 come before the icon is made visible, so it does not flash up at
    // an old place.
    entering->OnSetBounds(MovePlace(page, from));
    entering->OnSetMode(1);
    entering->OnSetOpacity(0);
    entering->OnSetVisible(true);
    Animate(spare, entering, MovePlace(page, from), MovePlace(page, to), 0, kMoveFrames);
    // The slots go on after Animate, which clears them. This one effect reports the ticks and the
    // end for all icons of the turn.
    spare->OnSetOnTrigger(Ew::MakeSlot<&Page::MoveTriggerSlot>(&page));
    spare->OnSetOnFinished(Ew::MakeSlot<&Page::MoveEndSlot>(&page));
    spare->OnSetEnabled(true);
  }
  page.MoveTicks = 0;
  page.OnSetAnimating(true);
}

// Cross-fades the two icons at the row's ends: over six ticks the entering one goes from 55 to 255
// in steps of 40 and the leaving one from 215 down to 15.
template <class Page>
void TurnTick(Page& page) {
  ++page.MoveTicks;
  if (Core::Group* entering = EnteringItem(page)) {
    entering->OnSetMode(1);
    entering->OnSetOpacity(std::clamp(15 + 40 * page.MoveTicks, 0, 255));
  }
  if (Core::Group* leaving = LeavingItem(page)) {
    leaving->OnSetMode(1);
    leaving->OnSetOpacity(std::clamp(255 - 40 * page.MoveTicks, 0, 255));
  }
}

// Settles the row while CurrentItemIndex still has its old value, because ItemAtPosition and
// EnteringItem depend on it. Only when each icon has its final place and size is the index moved
// and the focus given to the new middle icon.
template <class Page>
void EndTurn(Page& page) {
  const int32_t s = page.FirstPosition, k = page.VisibleCount, n = page.ItemsNum;
  const bool left = page.MoveDirection;
  Core::Group* entering = EnteringItem(page);
  page.OnSetAnimating(false);
  if (SkinBin::MenuEffect* spare = SpareEffect(page)) spare->OnSetEnabled(false);
  for (int32_t p = s; p < s + k; ++p) {
    Forms::Ctrl* item = ItemAtPosition(page, p);
    if (SkinBin::MenuEffect* effect = page.Effects[p]) effect->OnSetEnabled(false);
    if (!item) continue;
    // True for the icon that left the row: the last position after Left, the first after Right.
    const bool wraps = left ? p == s + k - 1 : p == s;
    if (wraps && n == k) {
      // The entry that left on one side takes its copy's place on the other.
      item->OnSetBounds(MovePlace(page, left ? s + 1 : s + k));
      page.SetItemSizeByPos(item, left ? s : s + k - 1);
    } else if (wraps) {
      // With more entries than positions, the icon that left waits unseen until a later turn
      // brings it in again. Its opacity is restored below all the same.
      item->OnSetVisible(false);
    } else {
      item->OnSetBounds(MovePlace(page, left ? p + 2 : p));
      page.SetItemSizeByPos(item, left ? p + 1 : p - 1);
    }
    item->OnSetMode(0);
    item->OnSetOpacity(255);
  }
  if (n == k) {
    if (auto* spare = page.SpareItem.get()) spare->OnSetVisible(false);
  }
  if (entering) {
    entering->OnSetMode(0);
    entering->OnSetOpacity(255);
  }
  // The index runs from 1 to n in a ring: with 5 entries, Left from 1 gives 5 and Right from 5
  // gives 1.
  int32_t next = page.CurrentItemIndex + (left ? -1 : 1);
  if (next > n) next = 1;
  if (next < 1) next = n;
  page.OnSetCurrentItemIndex(next);
  page.ApplyCurrentItemIndex(&page);
  page.LastItemIndex = next;
}

// Each icon at its opening place, sized by its position, with the effect
// that takes it to its resting place (position + `shift` of `rests`).
template <class Page, std::size_t NS, std::size_t NR>
void DefineShowEffects(Page& page, const XPoint (&starts)[NS], const XPoint (&rests)[NR], int32_t shift) {
  // Only defines the effects. The caller attaches its slots and enables them, which lets the
  // carousel start its icons in turn and the arc start them together.
  for (int32_t p = page.FirstPosition; p < page.FirstPosition + page.VisibleCount; ++p) {
    Forms::Ctrl* item = ItemAtPosition(page, p);
    if (!item) continue;
    page.SetItemSizeByPos(item, p);
    XRect from = PlaceRect<Page>(starts, p);
    item->OnSetBounds(from);
    item->OnSetOpacity(255);
    item->OnSetVisible(true);
    Animate(page.Effects[p], item, from, PlaceRect<Page>(rests, p + shift), 1, kOpeningFrames);
  }
}

// The end of the opening: every icon exactly on its resting place, the
// current one focused.
template <class Page, std::size_t N>
void EndShow(Page& page, const XPoint (&rests)[N], int32_t shift) {
  // The effects are stopped before the bounds are written, so a late step cannot move an icon off
  // its resting place.
  page.OnSetAnimating(false);
  for (int32_t p = page.FirstPosition; p < page.FirstPosition + page.VisibleCount; ++p) {
    if (SkinBin::MenuEffect* effect = page.Effects[p]) effect->OnSetEnabled(false);
    if (Forms::Ctrl* item = ItemAtPosition(page, p)) item->OnSetBounds(PlaceRect<Page>(rests, p + shift));
  }
  page.ApplyCurrentItemIndex(&page);
}

// Left or Right: the row turns by one place, unless a turn runs (the key is
// then swallowed and does not prolong it).
template <class Page>
void Turn(Page& page, uint16_t code) {
  if (page.Animating) return;
  // No icon holds the focus while the row moves; EndTurn gives it to the new current one.
  page.OnSetFocus(nullptr);
  page.MoveDirection = code == Core::Left;
  page.StartMove();
}

// An item's size by its position; positions outside the table leave it.
template <class Item, std::size_t N>
void SizeByPosition(Forms::Ctrl* item, int32_t position, const int32_t (&sizes)[N]) {
  auto* entry = Ew::Cast<Item>(item);
  if (entry && position >= 0 && position < static_cast<int32_t>(N)) entry->OnSetImageSize(sizes[position]);
}

template <class Page>
void SetAnimatingFlag(Page& page, bool value) {
  Ring::SetAnimating(page, value);
}

template <class Page>
void FocusCurrent(Page& page) {
  // The index counts from 1 while ItemAt counts from 0; below 1 there is no current item and the
  // focus stays where it is.
  if (page.CurrentItemIndex < 1) return;
  if (Forms::Ctrl* item = Ring::ItemAt(page, page.CurrentItemIndex - 1)) page.OnSetFocus(item);
}

// The common part of both menus' Close. The base class is named explicitly, since a plain
// page.Close() would lead back into the method that called this one.
template <class Page>
void CloseMenu(Page& page, int32_t remembered) {
  page.SubSystem::MenuClass::Close();
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(page.MenuSystem.get()))
    menus->SetMenuIndex(page.MenuLevel, remembered);
  MainApp::Messages()->UnRegister(&page);
  // No step may run on a closed menu, and the animation counter is given back.
  StopEffects(page);
  page.OnSetAnimating(false);
}

// The restored item of a level, 1 when the remembered one lies past the end.
int32_t RememberedIndex(SubSystem::MenuClass& page) {
  // Without a controller the page's own index is used, under the same range check: with 5 entries,
  // a stored 0 or 6 becomes 1.
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(page.MenuSystem.get());
  int32_t index = menus ? menus->GetMenuIndex(page.MenuLevel) : page.CurrentItemIndex;
  return index >= 1 && index <= page.ItemsNum ? index : 1;
}

Core::Group* ControllerOf(SubSystem::MenuClass& page) { return Ew::Cast<Core::Group>(page.MenuSystem.get()); }

// Does nothing once the page has left the controller's group, so a late call cannot give the focus
// to a removed menu.
void TakeControllerFocus(SubSystem::MenuClass& page) {
  Core::Group* menus = ControllerOf(page);
  if (menus && page.ParentGroup.get() == menus) menus->OnSetFocus(&page);
}

SkinBin::UserRefInt* ShiftOf(Structures::Message* message) {
  return Ew::Cast<SkinBin::UserRefInt>(message->Object.get());
}

// One message for both levels: each menu stores the flag and the step in its HandleMessage and
// starts its own slide. The pair true and 2 goes down into the arc, false and 1 goes back to the
// carousel.
void SendShift(bool flag, int32_t step) {
  auto* shift = Ew::New<SkinBin::UserRefInt>();
  shift->Flag = flag;
  shift->Value = step;
  SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, kShiftMessage, nullptr, shift);
}

}  // namespace

// MainMenu

MainMenu::MainMenu(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 960, 540));
  WinID = WinIDs::WIN_ID_MainMenu;
  Layer = 2;
  SubSystemClass = &::MenuSystem::MenuSystem::EwClass;
  ArrangeMode = 2;
  ItemsNum = EntryCount;
  BackgroundImage.OnSetBitmap(Art::Bitmap(Bitmaps::L1Background));
  BackgroundImage.OnSetBounds(MakeRect(0, 299, 960, 540));
  BackgroundImage.OnSetAutoSize(true);
  Add(&BackgroundImage, 0);
  LineImage.OnSetBitmap(Art::Bitmap(Bitmaps::L1BgLine));
  LineImage.OnSetBounds(RaisedBand);
  LineImage.OnSetAutoSize(true);
  Add(&LineImage, 0);
  for (int32_t i = 0; i < EntryCount; ++i) {
    auto* entry = Ew::New<MainMenuItem>();
    Entries[i] = entry;
    entry->OnSetBounds(kMainEntryBounds[i]);
    Resources::Bitmap* off = Art::Bitmap(*kMainEntries[i].off);
    entry->OnSetNonfocused_Icon(off);
    entry->OnSetDefault_Icon(off);
    entry->OnSetDisabled_Icon(off);
    entry->OnSetFocused_Icon(Art::Bitmap(*kMainEntries[i].on));
    entry->OnSetIcon(off);
    entry->OnSetOnFocus(Ew::MakeSlot<&MainMenu::DoFocus>(this));
    // The wallpaper entry has no next state and so no arc to slide into; it needs its own handler.
    entry->OnSetOnActivate(i == kWallpaperEntry ? Ew::MakeSlot<&MainMenu::DoActivateWallpaper>(this)
                                                : Ew::MakeSlot<&MainMenu::DoActivate>(this));
    Add(entry, 0);
  }
  Entries[0]->OnSetNextState(&SettingsMenu::EwClass);
  Entries[1]->OnSetNextState(&NetworkMenu::EwClass);
  Entries[2]->OnSetNextState(&MediaPlayerMenu::EwClass);
  Entries[4]->OnSetNextState(&TimerMenu::EwClass);
  SetCaptions();
  // Stands in for the leaving icon during a turn when all entries are visible; Initialize takes it
  // out again when there are more entries than positions.
  auto* spare = Ew::New<MainMenuItem>();
  SpareItem = spare;
  spare->OnSetVisible(false);
  spare->OnSetMode(1);
  spare->OnSetBounds(MakeRect(0, 326, 100, 540));
  Add(spare, 0);
}

void MainMenu::SetCaptions() {
  for (int32_t i = 0; i < EntryCount; ++i) Entries[i]->OnSetText(CaptionOf(*kMainEntries[i].caption));
}

// Reads the captions again from their variant records, as the strings copied into the entries do
// not follow a change of language by themselves.
void MainMenu::EwReInit() {
  SubSystem::MenuClass::EwReInit();
  SetCaptions();
}

void MainMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuClass::Initialize(parameter);
  if (MainMenuItem* spare = SpareItem; ItemsNum > VisibleCount) {
    if (spare->ParentGroup.get() == this) Remove(spare);
  } else {
    VisibleCount = ItemsNum;
  }
  // Keeps the middle of the row at position 2, where the size table and the places have their
  // peak: 5 visible icons start at 0, 3 start at 1, and 1 + 3 / 2 is again 2.
  FirstPosition = VisibleCount / 2 >= 3 ? 0 : std::max(0, 2 - VisibleCount / 2);
  // All entries are hidden first; DefineShowEffects shows those that have a position, so the
  // others stay out of sight.
  for (int32_t i = 0; i < ItemsNum; ++i)
    if (Forms::Ctrl* entry = GetCtrlAt(i)) entry->OnSetVisible(false);
  CreateEffects(*this, false);
  ConvertPositionArray(kMainShow, ShowPlaces, ItemBounds);
  ConvertPositionArray(kMainRow, RowPlaces, ItemBounds);
  ConvertPositionArray(kMainLowered, LoweredPlaces, ItemBounds);
  CurrentItemIndex = RememberedIndex(*this);
  // The icons rise one after the other, 50 ms apart, from the left.
  const int32_t s = FirstPosition, k = VisibleCount;
  DefineShowEffects(*this, ShowPlaces, RowPlaces, 1);
  CreateIndex = 0;
  // Attached after DefineShowEffects, which clears the slots. The last icon starts last, so its
  // end is the end of the whole opening.
  if (SkinBin::MenuEffect* last = Effects[s + k - 1]) last->OnSetOnFinished(Ew::MakeSlot<&MainMenu::CreateEndSlot>(this));
  if (SkinBin::MenuEffect* first = Effects[s]) {
    first->OnSetOnTrigger(Ew::MakeSlot<&MainMenu::CreateTriggerSlot>(this));
    first->OnSetEnabled(true);
  }
  // Also blocks the arrow keys until CreateEndSlot, because Turn returns while this is set.
  OnSetAnimating(true);
  MainApp::Messages()->Register(this);
}

void MainMenu::Close() {
  CloseMenu(*this, CurrentItemIndex);
  // An icon still playing holds a count in the ring's device animation. StopAnimation gives it
  // back and does so once, so icons already stopped do no harm here.
  for (const auto& entry : Entries) entry->StopAnimation(this);
  SpareItem->StopAnimation(this);
}

void MainMenu::DoTimeout(XObject*) { TearDownFrom(this); }

int32_t MainMenu::PositionIndexToItemIndex(int32_t position) { return PositionToItem(*this, position); }

void MainMenu::OnSetAnimating(bool value) { SetAnimatingFlag(*this, value); }

void MainMenu::ApplyCurrentItemIndex(XObject*) { FocusCurrent(*this); }

void MainMenu::SetItemSizeByPos(Forms::Ctrl* item, int32_t position) {
  static constexpr int32_t kSizes[MaxPositions] = {0, 1, 2, 1, 0};
  SizeByPosition<MainMenuItem>(item, position, kSizes);
}

// Returns null for keys it does not use, leaving them to others. An arrow key pressed during a
// turn is swallowed but still restarts the timeout.
XObject* MainMenu::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  switch (key->KeyCode) {
    case Core::Left:
    case Core::Right:
      Turn(*this, key->KeyCode);
      break;
    case Core::Down:
    case Core::Return:
      if (auto* menus = Ew::Cast<::MenuSystem::MenuSystem>(MenuSystem.get())) menus->TearDownMenus();
      break;
    default:
      return nullptr;
  }
  ResetTimeout(this);
  return this;
}

void MainMenu::StartMove() {
  // The open arc belongs to the icon that is about to leave the middle. The next one is launched
  // through DoFocus when the turn has ended.
  CloseSecondaryMenu(this);
  StartTurn<MainMenu, MainMenuItem>(*this);
}

void MainMenu::MoveTriggerSlot(XObject*) { TurnTick(*this); }

void MainMenu::MoveEndSlot(XObject*) { EndTurn(*this); }

void MainMenu::CreateTriggerSlot(XObject*) {
  // Each effect starts its successor once: without clearing the slot, every further step of this
  // icon would advance CreateIndex again.
  if (SkinBin::MenuEffect* current = Effects[FirstPosition + CreateIndex]) current->OnSetOnTrigger(XSlot{});
  ++CreateIndex;
  if (CreateIndex >= VisibleCount) return;
  SkinBin::MenuEffect* next = Effects[FirstPosition + CreateIndex];
  if (!next || next->Enabled) return;
  next->OnSetOnTrigger(Ew::MakeSlot<&MainMenu::CreateTriggerSlot>(this));
  next->OnSetEnabled(true);
}

void MainMenu::CreateEndSlot(XObject*) {
  EndShow(*this, RowPlaces, 1);
}

// Acts on the pair from the last shift message: true and 2 lowers the row to make room for the
// arc, false and 1 raises it. The row places are read with p + 1 and the lowered ones with p,
// because only the row has an outer place in front.
void MainMenu::StartMoveItemsPos() {
  const int32_t s = FirstPosition, k = VisibleCount;
  SkinBin::MenuEffect* band = SpareEffect(*this);
  if (MoveFlag && MoveMode == 2) {
    for (int32_t p = s; p < s + k; ++p)
      Animate(Effects[p], ItemAtPosition(*this, p), PlaceRect<MainMenu>(RowPlaces, p + 1),
              PlaceRect<MainMenu>(LoweredPlaces, p), 0, kShiftFrames);
    Drive(band, BandBounds(&LineImage), RaisedBand, LoweredBand, 0, kShiftFrames);
  } else if (!MoveFlag && MoveMode == 1) {
    // Brings the captions back below the icons and makes visible again those that were hidden in
    // the lowered row.
    for (int32_t i = 0; i < ItemsNum; ++i)
      if (auto* entry = Ew::Cast<MainMenuItem>(GetCtrlAt(i))) entry->OnSetTextUp(false);
    SetItemSizeByPos(ItemAtPosition(*this, MiddlePosition(*this)), MiddlePosition(*this));
    for (int32_t p = s; p < s + k; ++p)
      Animate(Effects[p], ItemAtPosition(*this, p), PlaceRect<MainMenu>(LoweredPlaces, p),
              PlaceRect<MainMenu>(RowPlaces, p + 1), 0, kShiftFrames);
    Drive(band, BandBounds(&LineImage), kBandRising, RaisedBand, 0, kShiftFrames);
    // The focus changes hands at the start of the slide, so keys pressed during it already reach
    // this level; its arrow keys wait until Animating is cleared.
    TakeControllerFocus(*this);
  } else if (!(MoveFlag && MoveMode == 3) && !(!MoveFlag && MoveMode == 2)) {
    return;
  }
  if (SkinBin::MenuEffect* last = Effects[s + k - 1])
    last->OnSetOnFinished(Ew::MakeSlot<&MainMenu::EndMoveItemsPosSlot>(this));
  // Runs up to and including s + k, as the effect behind the last position moves the band.
  for (int32_t p = s; p <= s + k; ++p)
    if (SkinBin::MenuEffect* effect = Effects[p]) effect->OnSetEnabled(true);
  OnSetAnimating(true);
}

void MainMenu::EndMoveItemsPosSlot(XObject*) {
  OnSetAnimating(false);
  StopEffects(*this);
  const bool lowered = MoveFlag && MoveMode == 2, raised = !MoveFlag && MoveMode == 1;
  if (lowered) LineImage.OnSetBounds(LoweredBand);
  if (raised) LineImage.OnSetBounds(RaisedBand);
  for (int32_t p = FirstPosition; p < FirstPosition + VisibleCount; ++p) {
    auto* entry = Ew::Cast<MainMenuItem>(ItemAtPosition(*this, p));
    if (!entry) continue;
    if (lowered) {
      entry->OnSetBounds(PlaceRect<MainMenu>(LoweredPlaces, p));
      // With the text up, icons of image size 0 and 1 hide their caption, so the sides of the
      // lowered row show icons alone.
      entry->OnSetTextUp(true);
      if (p == MiddlePosition(*this)) entry->OnSetImageSize(3);
    } else if (raised) {
      entry->OnSetBounds(PlaceRect<MainMenu>(RowPlaces, p + 1));
    }
  }
  // Focusing the current icon enlarges it and starts its picture sequence, so this waits until the
  // row stands still.
  if (raised) ApplyCurrentItemIndex(this);
}

void MainMenu::HandleMessage(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_CHANGE_APPEARANCE) return;
  switch (message->Parameter) {
    case AppearanceShow:
      OnSetVisible(true);
      break;
    case AppearanceHide:
      OnSetVisible(false);
      break;
    case kShiftMessage:
      if (SkinBin::UserRefInt* shift = ShiftOf(message)) {
        MoveFlag = shift->Flag;
        MoveMode = shift->Value;
        StartMoveItemsPos();
      }
      break;
    default:
      break;
  }
}

// Opens nothing itself: the arc is already on screen as a preview, launched by DoFocus, and the
// shift message brings it forward. Entries without a next state are ignored.
void MainMenu::DoActivate(XObject* sender) {
  auto* entry = Ew::Cast<MainMenuItem>(sender);
  if (!entry || !entry->NextState || !MenuSystem) return;
  SendShift(true, 2);
}

void MainMenu::DoActivateWallpaper(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (device->GetActiveNetAppStatus() && !device->IsDemoFlash()) {
    SendMenuMessage(Constants::MSG_CLEAR_ALL, 0, nullptr);
    SendMenuMessage(Constants::MSG_SHOW_MESSAGE, kMessageNotAvailable, &NonMenuSystem::NonMenuSystem::EwClass);
    return;
  }
  // The wallpaper picture belongs to the media player, which registers it.
  auto* menus = Ew::Cast<::MenuSystem::MenuSystem>(MenuSystem.get());
  // Null as long as no such screen is registered; the key then has no effect and the menu stays
  // open.
  XClass frame = RegisteredMediaScreens().PhotoFrame;
  if (!menus || !frame) return;
  menus->ClearHelpBar();
  // Closed before the state changes, so its effects and messages have ended when the picture
  // screen opens.
  Close();
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = frame;
  state->Parameter = open;
  menus->ChangeState(state);
}

void MainMenu::DoFocus(XObject* sender) {
  auto* entry = Ew::Cast<MainMenuItem>(sender);
  if (!entry) return;
  if (!entry->NextState) {
    CloseSecondaryMenu(this);
    return;
  }
  // The focus can return to the same icon, for example after the arc has been left; its arc is
  // still open and must not be built again.
  if (SecondaryMenu* open = OpenSecondaryMenu; open && EwClassOf(open) == entry->NextState) return;
  // Deferred, because the focus change is still being processed here. LaunchSecondaryMenu checks
  // the conditions again, as they may have changed by then.
  EwIdleSignal(Ew::MakeSlot<&MainMenu::LaunchSecondaryMenu>(this));
}

void MainMenu::LaunchSecondaryMenu(XObject*) {
  auto* entry = Ew::Cast<MainMenuItem>(Ring::ItemAt(*this, CurrentItemIndex - 1));
  auto* menus = Ew::Cast<SubSystem::SubSystemClass>(MenuSystem.get());
  // A turn or a close since the request: the menu is no longer where it was.
  if (!entry || !entry->NextState || !menus || Animating || ParentGroup.get() != menus) return;
  if (SecondaryMenu* open = OpenSecondaryMenu; open && EwClassOf(open) == entry->NextState) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = entry->NextState;
  OpenSecondaryMenu = Ew::Cast<SecondaryMenu>(menus->ChangeState(state));
}

void MainMenu::CloseSecondaryMenu(XObject*) {
  if (SecondaryMenu* open = OpenSecondaryMenu) {
    // Cleared before Close, so that anything Close sets off finds no open arc. A menu that has
    // already lost its parent group is only forgotten, not closed again.
    OpenSecondaryMenu = nullptr;
    if (open->ParentGroup) open->Close();
  }
}

// SecondaryMenu

SecondaryMenu::SecondaryMenu(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 960, 540));
  Layer = 4;
  MenuLevel = 2;
  ArrangeMode = 2;
  ItemsNum = MaxPositions;
  SubSystemClass = &::MenuSystem::MenuSystem::EwClass;
  // A preview of the focused carousel icon: the focus comes with OK or Up there.
  FocusOnOpen = false;
  auto* spare = Ew::New<SecondaryMenuItem>();
  SpareItem = spare;
  spare->OnSetVisible(false);
  spare->OnSetMode(1);
  Add(spare, 0);
}

// Gives one picture to all states, so the look of an arc's icon changes through its frame, size
// and colour. Derived menus call this in display order, since the control order decides the index
// of an entry.
SecondaryMenuItem* SecondaryMenu::AddEntry(XString caption, Resources::Bitmap* icon, XClass nextState,
                                           int32_t optionType) {
  auto* entry = Ew::New<SecondaryMenuItem>();
  entry->OnSetText(caption);
  entry->OnSetNonfocused_Icon(icon);
  entry->OnSetDefault_Icon(icon);
  entry->OnSetFocused_Icon(icon);
  entry->OnSetDisabled_Icon(icon);
  entry->OnSetIcon(icon);
  entry->OnSetNextState(nextState);
  entry->OnSetOptionType(optionType);
  entry->OnSetOnActivate(Ew::MakeSlot<&SecondaryMenu::DoActivate>(this));
  entry->OnSetOnFocus(Ew::MakeSlot<&SecondaryMenu::DoFocus>(this));
  // Entries come before the spare item in the control order.
  Add(entry, 0);
  if (SecondaryMenuItem* spare = SpareItem; spare && spare->ParentGroup.get() == this) RestackTop(spare);
  // One less than the controls, because the spare item is among them.
  ItemsNum = GetCount() - 1;
  return entry;
}

// The captions must come in the order of the AddEntry calls; surplus ones are ignored.
void SecondaryMenu::SetCaptions(const XVariant<XStringConst>* const* captions, int32_t count) {
  for (int32_t i = 0; i < count && i < ItemsNum; ++i)
    if (auto* entry = Ew::Cast<SecondaryMenuItem>(GetCtrlAt(i))) entry->OnSetText(CaptionOf(*captions[i]));
}

void SecondaryMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuClass::Initialize(parameter);
  if (SecondaryMenuItem* spare = SpareItem; ItemsNum > VisibleCount) {
    if (spare->ParentGroup.get() == this) Remove(spare);
  } else {
    VisibleCount = ItemsNum;
    if (spare->ParentGroup.get() == this) RestackTop(spare);
  }
  // Keeps the middle at position 3, the top of the arc: 7 icons start at 0, 4 start at 1, 3 start
  // at 2.
  FirstPosition = VisibleCount / 2 >= 4 ? 0 : std::max(0, 3 - VisibleCount / 2);
  CreateEffects(*this, true);
  ConvertPositionArray(kArcStart, StartPlaces, ItemBounds);
  ConvertPositionArray(kArcWide, WidePlaces, ItemBounds);
  ConvertPositionArray(kArcPreview, ArcPlaces, ItemBounds);
  CurrentItemIndex = RememberedIndex(*this);
  // The icons grow out of one point into the arc, all at once.
  const int32_t s = FirstPosition, k = VisibleCount;
  DefineShowEffects(*this, StartPlaces, ArcPlaces, 0);
  if (SkinBin::MenuEffect* last = Effects[s + k - 1])
    last->OnSetOnFinished(Ew::MakeSlot<&SecondaryMenu::CreateEndSlot>(this));
  for (int32_t p = s; p < s + k; ++p)
    if (SkinBin::MenuEffect* effect = Effects[p]) effect->OnSetEnabled(true);
  // Tells StartMoveItemsPos that the icons may still be on their way when the user goes down into
  // the arc early.
  Opening = true;
  OnSetAnimating(true);
  MainApp::Messages()->Register(this);
}

// Stores 1 rather than the current index, so an arc opens on its first entry the next time.
void SecondaryMenu::Close() { CloseMenu(*this, 1); }

void SecondaryMenu::DoTimeout(XObject*) { TearDownFrom(this); }

int32_t SecondaryMenu::PositionIndexToItemIndex(int32_t position) { return PositionToItem(*this, position); }

void SecondaryMenu::OnSetAnimating(bool value) { SetAnimatingFlag(*this, value); }

void SecondaryMenu::ApplyCurrentItemIndex(XObject*) { FocusCurrent(*this); }

void SecondaryMenu::SetItemSizeByPos(Forms::Ctrl* item, int32_t position) {
  static constexpr int32_t kSizes[MaxPositions] = {0, 1, 2, 2, 2, 1, 0};
  SizeByPosition<SecondaryMenuItem>(item, position, kSizes);
}

XObject* SecondaryMenu::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  switch (key->KeyCode) {
    case Core::Down:
    case Core::Return:
      // Leaves the arc without closing it: the slide turns it back into the preview above the
      // raised carousel.
      SendShift(false, 1);
      break;
    case Core::Left:
    case Core::Right:
      Turn(*this, key->KeyCode);
      break;
    default:
      return nullptr;
  }
  ResetTimeout(this);
  return this;
}

void SecondaryMenu::StartMove() { StartTurn<SecondaryMenu, SecondaryMenuItem>(*this); }

void SecondaryMenu::MoveTriggerSlot(XObject*) { TurnTick(*this); }

void SecondaryMenu::MoveEndSlot(XObject*) { EndTurn(*this); }

void SecondaryMenu::CreateEndSlot(XObject*) {
  Opening = false;
  EndShow(*this, ArcPlaces, 0);
}

void SecondaryMenu::StartMoveItemsPos() {
  const int32_t s = FirstPosition, k = VisibleCount;
  if (MoveFlag && MoveMode == 2) {
    // Cuts a running opening short, so that the slide starts from icons resting on the preview
    // places. It also clears Animating, which is set again below.
    if (Opening) CreateEndSlot(this);
    for (int32_t p = s; p < s + k; ++p)
      Animate(Effects[p], ItemAtPosition(*this, p), PlaceRect<SecondaryMenu>(ArcPlaces, p),
              PlaceRect<SecondaryMenu>(WidePlaces, p + 1), 0, kShiftFrames);
  } else if (!MoveFlag && MoveMode == 1) {
    // Takes back the focus size, 3, and gives the middle icon size 2 from the position table.
    SetItemSizeByPos(ItemAtPosition(*this, MiddlePosition(*this)), MiddlePosition(*this));
    for (int32_t p = s; p < s + k; ++p)
      Animate(Effects[p], ItemAtPosition(*this, p), PlaceRect<SecondaryMenu>(WidePlaces, p + 1),
              PlaceRect<SecondaryMenu>(ArcPlaces, p), 0, kShiftFrames);
  } else {
    return;
  }
  if (SkinBin::MenuEffect* last = Effects[s + k - 1])
    last->OnSetOnFinished(Ew::MakeSlot<&SecondaryMenu::EndMoveItemsPosSlot>(this));
  // Stops before s + k, unlike the main menu's loop: there is no band to move here.
  for (int32_t p = s; p < s + k; ++p)
    if (SkinBin::MenuEffect* effect = Effects[p]) effect->OnSetEnabled(true);
  OnSetAnimating(true);
  // Down into the arc, the controller's focus comes first and then the entry's, at the start of
  // the slide. On the way back the main menu takes the focus itself.
  if (MoveFlag && MoveMode == 2) {
    TakeControllerFocus(*this);
    ApplyCurrentItemIndex(this);
  }
}

// Takes the item index and the position separately, as the effect and the place belong to the
// position and the bounds to the item. The place is chosen by the same flag and step that started
// the slide.
void SecondaryMenu::DefineItemShiftEnd(int32_t index, int32_t position) {
  if (position >= 0 && position <= MaxPositions)
    if (SkinBin::MenuEffect* effect = Effects[position]) effect->OnSetEnabled(false);
  Forms::Ctrl* item = Ring::ItemAt(*this, index);
  if (!item) return;
  if (MoveFlag && MoveMode == 2)
    item->OnSetBounds(PlaceRect<SecondaryMenu>(WidePlaces, position + 1));
  else if (!MoveFlag && MoveMode == 1)
    item->OnSetBounds(PlaceRect<SecondaryMenu>(ArcPlaces, position));
}

void SecondaryMenu::EndMoveItemsPosSlot(XObject*) {
  OnSetAnimating(false);
  for (int32_t p = FirstPosition; p < FirstPosition + VisibleCount; ++p) DefineItemShiftEnd(PositionToItem(*this, p), p);
}

// Stores the shift even though it may start nothing; the stored pair also tells later whether the
// arc was in front when it was hidden.
void SecondaryMenu::HandleMessage(Structures::Message* message) {
  if (!message || message->Id != Constants::MSG_CHANGE_APPEARANCE) return;
  if (message->Parameter == AppearanceShow) {
    OnSetVisible(true);
    // Back from a page it opened: the arc that had the focus takes it again.
    if (MoveFlag && MoveMode == 2) TakeControllerFocus(*this);
  } else if (message->Parameter == kShiftMessage) {
    if (SkinBin::UserRefInt* shift = ShiftOf(message)) {
      MoveFlag = shift->Flag;
      MoveMode = shift->Value;
      StartMoveItemsPos();
    }
  }
}

void SecondaryMenu::DoActivate(XObject* sender) {
  auto* entry = Ew::Cast<SecondaryMenuItem>(sender);
  auto* menus = Ew::Cast<SubSystem::SubSystemClass>(MenuSystem.get());
  if (!entry || !entry->NextState || entry->IsDisabled || !menus) return;
  // The option type travels in Value, so one page class can serve several entries and tell them
  // apart.
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = entry->OptionType;
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  Primitives::KeyRoutingForm* form = OpenEntry(entry, open);
  if (auto* page = Ew::Cast<ThirdMenu>(form); page && page->MenuLevel > 3) page->OnSetIsShortcut(true);
}

// Hides both levels before the page opens, the main menu by message and this one directly. They
// stay in place behind it, and a later show message makes them visible again. Returns null, with
// nothing hidden, when the entry has no next state or there is no controller.
Primitives::KeyRoutingForm* SecondaryMenu::OpenEntry(SecondaryMenuItem* entry, XObject* parameter, XClass nextState) {
  auto* menus = Ew::Cast<SubSystem::SubSystemClass>(MenuSystem.get());
  if (!entry || !entry->NextState || !menus) return nullptr;
  SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, AppearanceHide, &MainMenu::EwClass);
  OnSetVisible(false);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = entry->NextState;
  state->Parameter = parameter;
  // Names the class of the derived menu, not SecondaryMenu, as the state to come from.
  state->PrevState = EwClassOf(this);
  state->NextState = nextState;
  return menus->ChangeState(state);
}

// The console's way in.

void OpenAnimatedMainMenu(SubSystem::SubSystemClass* controller) {
  auto* menus = Ew::Cast<::MenuSystem::MenuSystem>(controller);
  if (!menus) return;
  // Whatever is open goes first, and the controller takes the focus in its group before the menu
  // is created.
  menus->ClearAll(menus);
  if (menus->ParentGroup) menus->ParentGroup->OnSetFocus(menus);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &MainMenu::EwClass;
  menus->ChangeState(state);
}

}  // namespace MenuSystem

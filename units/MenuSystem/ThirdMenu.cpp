/*
 * An option page is carried here from construction through opening and key handling to leaving.
 * The constructor sets up the fixed decorations and derived pages add their rows; Initialize then
 * fits the height, restores the focused row and loads the rows from their options. Keys that the
 * rows leave reach HandleEvent, which moves the focus or goes back. Every way to another screen
 * closes this page and hands the menu controller a State naming the next class, while the
 * controller keeps one row index per level. Refresh lays the decorations out again for the final
 * bounds and scrolls the focused row into view.
 */
#include "units/MenuSystem/ThirdMenu.h"

#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/ColorItems.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/SubSystem/SubSystem.h"

EW_DEFINE_CLASS(MenuSystem::ThirdMenu, SubSystem::MenuClass)

namespace MenuSystem {

using Core::MakeRect;
using OptionDatabase::OptionDataClass;

// The steps depend on each other through the option's own fields: Initialize comes before Num is
// read, Value must be current before Val2Id, and Val2Id leaves in Id the index of the choice
// shown.
void LoadValueRow(SubMenuItemValue& row, OptionDataClass& option) {
  option.Initialize(&row);
  row.ChoiceCount = option.Num;
  // A bound reference with a getter overrides the stored value; without one the option's own Value
  // stands.
  if (option.RefValue.Object && option.RefValue.OnGet) option.Value = EwOnGetInt32(option.RefValue);
  row.Value = option.Value;
  option.Val2Id(&row);
  row.ChoiceIndex = option.Id;
  option.GetData(&row);
  // Only data of this kind carries a text; with any other the row keeps the text it had.
  if (auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option.Data.get())) row.OnSetValueString(courier->Text);
}

void LoadAdjustRow(SubMenuItemAdjust& row, OptionDataClass& option) {
  option.Initialize(&row);
  option.GetData(&row);
  auto* courier = Ew::Cast<OptionDatabase::SliderCourier>(option.Data.get());
  // Without slider data the row keeps its earlier range and value.
  if (!courier) return;
  // The range and step go in before the value, so that the value is never set against the range of
  // an earlier load.
  row.OnSetMax(courier->Max);
  row.OnSetMin(courier->Min);
  row.OnSetStep(courier->Step);
  // The row receives Id, the converted form, and not the raw value of the courier.
  option.Value = courier->Value;
  option.Val2Id(&row);
  row.OnSetValue(option.Id);
}

namespace {

// A base colour's hue, saturation and brightness are three options in a row.
void LoadBaseColorRow(BaseColorAdjustItem& row) {
  // The ids must be consecutive: OptionType holds the hue, OptionType + 1 the saturation and
  // OptionType + 2 the brightness. A missing option ends the loop, while an option without slider
  // data is only skipped.
  for (int32_t i = 0; i < 3; ++i) {
    OptionDataClass* option = RowOption(row.OptionType + i);
    if (!option) return;
    option->Initialize(&row);
    option->GetData(&row);
    auto* courier = Ew::Cast<OptionDatabase::SliderCourier>(option->Data.get());
    if (!courier) continue;
    if (i == 0)
      row.OnSetHueValue(courier->Value);
    else if (i == 1)
      row.OnSetSaturationValue(courier->Value);
    else
      row.OnSetBrightValue(courier->Value);
  }
}

}  // namespace

ThirdMenu::ThirdMenu(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  // The bounds given to the decorations here are only starting values: Refresh recomputes them
  // from the size of the page.
  Background.OnSetBounds(MakeRect(460, 210, 560, 310));
  Background.OnSetColor(MenuColors::PageBackground);
  Add(&Background, 0);
  CaptionBand.OnSetBounds(MakeRect(0, 0, 100, 100));
  CaptionBand.OnSetColor(MenuColors::Black);
  Add(&CaptionBand, 0);
  Frame.OnSetBounds(MakeRect(20, 60, 120, 160));
  Frame.OnSetWidth(1);
  Frame.OnSetColor(MenuColors::DialogBorder);
  Add(&Frame, 0);
  CaptionText.OnSetBounds(MakeRect(20, 0, 365, 30));
  CaptionText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAlignV(1);
  CaptionText.OnSetAutoSize(true);
  CaptionText.OnSetColor(MenuColors::StandardTextColor);
  Add(&CaptionText, 0);
  UpArrow.OnSetBounds(MakeRect(510, 30, 523, 43));
  UpArrow.OnSetVisible(false);
  UpArrow.OnSetAlignH(1);
  UpArrow.OnSetAutoSize(true);
  UpArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::OptionButtonUpArrow));
  Add(&UpArrow, 0);
  DownArrow.OnSetBounds(MakeRect(510, 240, 523, 253));
  DownArrow.OnSetVisible(false);
  DownArrow.OnSetAlignH(1);
  DownArrow.OnSetAlignV(2);
  DownArrow.OnSetAutoSize(true);
  DownArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::OptionButtonDownArrow));
  Add(&DownArrow, 0);

  // This is the size for a full page. Eight rows of 25 with seven gaps of 1 take 207, exactly the
  // height of PageArea from 40 to 247.
  OnSetBounds(MakeRect(0, 0, 526, 258));
  OnSetAutoScroll(true);
  Layer = 8;
  // DoActivate compares this class with the controller's to tell a menu page from a pop-up.
  SubSystemClass = &MenuSystem::EwClass;
  // Level 3 is the first page level, which GoBack leaves for good; deeper pages overwrite it in
  // their constructors.
  MenuLevel = 3;
  ArrangeMode = 1;
  ItemXOffset = 18;
  ItemYOffset = 40;
  ItemInterval = 1;
}

void ThirdMenu::WireRow(SubMenuItem* row, XString caption, int32_t optionType, XClass nextState) {
  row->OnSetText(caption);
  row->OptionType = optionType;
  row->NextState = nextState;
  // Both handlers are virtual, so a page that overrides them receives the calls without wiring its
  // rows again.
  row->OnSetOnActivate(Ew::MakeSlot<&SubSystem::MenuClass::DoActivate>(this));
  row->OnSetOnFocus(Ew::MakeSlot<&SubSystem::MenuClass::DoFocus>(this));
  AddItem(row);
  if (!Focus) OnSetFocus(row);
}

void ThirdMenu::OnSetCaption(XString value) {
  Caption = value;
  CaptionText.OnSetString(value);
  PostRefresh();
}

// The page's own decorations are named here so that they are not taken for rows. Another fixed
// view added to the page belongs in this list too.
bool ThirdMenu::IsExcluded(Core::View* view) {
  return view == &Background || view == &CaptionBand || view == &Frame || view == &CaptionText ||
         view == &UpArrow || view == &DownArrow || SubSystem::MenuClass::IsExcluded(view);
}

void ThirdMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuClass::Initialize(parameter);
  // Back from a pop-up that this page or another opened: the main menu it
  // stands beside shows again.
  SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, AppearanceShow, &DornMainMenu::EwClass);
  if (ItemsNum < FullRowCount) {
    // With two rows, six are missing and the page loses 6 * 26 = 156, going from 258 to 102. A
    // negative ItemsNum counts as 0, so no more than eight rows are ever taken off.
    int32_t missing = FullRowCount - std::max(ItemsNum, 0);
    XRect bounds = Bounds;
    bounds.Point2.Y -= (ItemInterval + RowHeight) * missing;
    OnSetBounds(bounds);
  }
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get()))
    OnSetCurrentItemIndex(menus->GetMenuIndex(MenuLevel));
  // The remembered row is focused and the values are loaded before the opening key is handled
  // below, so that the key acts on a page that is ready.
  LoadSettings();
  auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  if (open) {
    // The mode must be set before the key is handled: a Return key runs GoBack, which reads
    // FromQuickMenu.
    if (open->OpenMode == Constants::MSG_FROM_QUICKMENU) FromQuickMenu = true;
    // The key that brought the page back acts on it, as if it had reached it.
    if (auto* key = Ew::Cast<Core::KeyEvent>(open->Trigger.get())) HandleEvent(key);
  }
  PostRefresh();
}

// Each row is filled according to its kind, and a plain row that only opens a screen matches none
// of the casts. The method may run again while the page is open, as pages do after one setting has
// changed another.
void ThirdMenu::LoadSettings() {
  for (int32_t i = 0; i < ItemsNum; ++i) {
    Forms::Ctrl* ctrl = GetCtrlAt(i);
    // Keys that a row handles itself do not reach HandleEvent, so the row gets this slot to
    // restart the page's timeout.
    XSlot resetTimeout = Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this);
    if (auto* row = Ew::Cast<SubMenuItemValue>(ctrl)) {
      if (OptionDataClass* option = RowOption(row->OptionType)) LoadValueRow(*row, *option);
      row->OnResetTimeout = resetTimeout;
    }
    if (auto* row = Ew::Cast<SubMenuItemAdjust>(ctrl)) {
      if (OptionDataClass* option = RowOption(row->OptionType)) LoadAdjustRow(*row, *option);
      row->OnResetTimeout = resetTimeout;
    }
    if (auto* row = Ew::Cast<BaseColorAdjustItem>(ctrl); row && row->OptionType != 0) LoadBaseColorRow(*row);
  }
}

// Returning null leaves the event to others, which happens for anything but a pressed key and for
// keys not listed. Returning the page marks the key as used and restarts the timeout.
XObject* ThirdMenu::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (!key) return nullptr;
  switch (key->KeyCode) {
    case Core::Up:
    case Core::Down: {
      bool up = key->KeyCode == Core::Up;
      Forms::Ctrl* focus = Forms::AsCtrl(Focus);
      // With no focus at all next stays null, so Up picks the last row and Down the first, just as
      // when wrapping.
      Forms::Ctrl* next = up ? (focus ? GetPrevCtrl(focus) : nullptr) : (focus ? GetNextCtrl(focus) : nullptr);
      // Past either end the focus wraps round.
      if (!next) next = up ? GetLastCtrl() : GetFirstCtrl();
      if (next) OnSetFocus(next);
      // Moving the focus can scroll the rows, so the arrows are judged again afterwards.
      RefreshArrow();
      break;
    }
    case Core::Return:
      GoBack();
      break;
    // The focused row saw these first and left them.
    case Core::Ok:
    case Core::Left:
    case Core::Right:
      break;
    default:
      return nullptr;
  }
  ResetTimeout(this);
  return this;
}

void ThirdMenu::GoBack() {
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (MenuLevel == 3 || IsShortcut) {
    Close();
    if (menus) {
      // The level's index goes back to 1, whereas DoActivate stores the focused row for the
      // return.
      menus->SetMenuIndex(MenuLevel, 1);
      if (auto* controller = Ew::Cast<::MenuSystem::MenuSystem>(menus)) controller->ClearHelpBar();
    }
    if (!FromQuickMenu) {
      // The menus this page was opened from show again.
      SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, AppearanceShow, nullptr);
    } else if (menus && PrevState) {
      auto* state = Ew::New<SubSystem::State>();
      state->Class = PrevState;
      menus->ChangeState(state);
    }
    return;
  }
  // These checks stand before Close, so that a page with no parent to open stays on screen.
  if (MenuLevel < 3 || !menus || !PrevState) return;
  Close();
  menus->SetMenuIndex(MenuLevel, 1);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = PrevState;
  // The mode travels back with the parent, so a page at level 5 passes it to level 4 and then to
  // level 3, which can still return to the quick menu.
  if (FromQuickMenu) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->OpenMode = Constants::MSG_FROM_QUICKMENU;
    state->Parameter = open;
  }
  menus->ChangeState(state);
}

void ThirdMenu::DoActivate(XObject* sender) {
  auto* row = Ew::Cast<SubMenuItem>(sender);
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  // A row without a target class, such as one whose value changes in place, ends here, as does a
  // greyed one.
  if (!row || !row->NextState || row->IsDisabled || !menus) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = row->NextState;
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  // The opened screen learns from Value which option or kind of dialog it serves, so rows without
  // an option can use OptionType as a plain argument.
  open->Value = row->OptionType;
  open->OpenMode = FromQuickMenu ? Constants::MSG_FROM_QUICKMENU : Constants::MSG_FROM_MENUSYSTEM;
  // The adjustment bar draws the centre mark the row's slider has.
  if (auto* slider = Ew::Cast<AdjustItemSlider>(row)) open->Flag = slider->SliderMiddlePoint;
  state->Parameter = open;
  // The index is read while the page is still open and stored under its level, where Initialize
  // finds it when the page is opened again.
  int32_t focused = OnGetCurrentItemIndex();
  Close();
  menus->SetMenuIndex(MenuLevel, focused);
  // The form that was opened decides whether the main menu hides: option pages carry the
  // controller's class from their constructor and leave it showing.
  Primitives::KeyRoutingForm* form = menus->ChangeState(state);
  // The pop-ups stand beneath the menus: the main menu beside this page
  // steps aside while one opened from here shows, as for its own dialog rows,
  // and comes back with the next page (Initialize).
  if (form && form->SubSystemClass && form->SubSystemClass != EwClassOf(menus))
    SendMenuMessage(Constants::MSG_CHANGE_APPEARANCE, AppearanceHide, &DornMainMenu::EwClass);
}

void ThirdMenu::DoFocus(XObject* sender) {
  auto* row = Ew::Cast<SubMenuItem>(sender);
  auto* controller = Ew::Cast<::MenuSystem::MenuSystem>(MenuSystem.get());
  // The cast is to the concrete controller, since UpdateHelp is called on that type and not on the
  // base one used elsewhere.
  if (row && controller) controller->UpdateHelp(row->HelpMask, row->HelpString);
}

void ThirdMenu::DoTimeout(XObject*) { TearDownFrom(this); }

// Only the two end rows are compared with the page area. A first row at 40 shows no up arrow, but
// scrolled by one row of 26 it stands at 14 and does. A last row ending exactly at 247 shows no
// down arrow.
void ThirdMenu::RefreshArrow() {
  XRect page = GetPageArea();
  Forms::Ctrl* first = GetFirstCtrl();
  Forms::Ctrl* last = GetLastCtrl();
  UpArrow.OnSetVisible(first && first->Bounds.Point1.Y < page.Point1.Y);
  DownArrow.OnSetVisible(last && last->Bounds.Point2.Y > page.Point2.Y);
}

void ThirdMenu::Refresh() {
  SubSystem::MenuClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  CaptionBand.OnSetBounds(MakeRect(0, 0, w, CaptionBandHeight));
  Background.OnSetBounds(MakeRect(0, CaptionBandHeight, w, h));
  Frame.OnSetBounds(MakeRect(0, 0, w, h));
  XRect caption = Core::RectAt(CaptionText.Bounds, XPoint{18, 0});
  caption.Point2.X = w - ItemXOffset;
  caption.Point2.Y = CaptionBand.Bounds.Point2.Y;
  CaptionText.OnSetBounds(caption);
  XPoint arrow = Core::RectSize(UpArrow.Bounds);
  // The arrow is centred in the right margin: at width 526 the caption ends at 508, and an arrow
  // 13 wide in a margin of 18 starts at 508 + 2 = 510.
  int32_t x = caption.Point2.X + (ItemXOffset - arrow.X) / 2;
  UpArrow.OnSetBounds(Core::RectAt(UpArrow.Bounds, XPoint{x, ItemYOffset}));
  XPoint down = Core::RectSize(DownArrow.Bounds);
  DownArrow.OnSetBounds(Core::RectAt(DownArrow.Bounds, XPoint{x, h - down.Y - 11}));
  // The rows stand at their unscrolled places again: scroll the focused one in.
  ScrollPos = XPoint{0, 0};
  EnsureVisible(Focus);
  DoScrollContent(0, 0);
  // The arrows come last because they depend on where the scrolling has left the rows.
  RefreshArrow();
}

bool ThirdMenu::IsPanelCombination(Core::Event* event, uint16_t pressed, int32_t held) {
  auto* key = Ew::Cast<Events::XPM_EVENT_KEY>(event);
  // The device is asked about the held key only when the event is already the right press from the
  // front panel; releases and other kinds of event give false.
  return key && key->IsDown && key->FrontPanel == 1 && key->KeyCode == pressed &&
         MainApp::DeviceInterface()->GetKeyHeld(held);
}

// This follows the path of DoActivate without a row, so no option id is passed and the main menu
// is left as it is. Without a controller the page stays open.
void ThirdMenu::ReplaceWithPage(XClass page) {
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (!menus) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = page;
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = 0;
  open->OpenMode = FromQuickMenu ? Constants::MSG_FROM_QUICKMENU : Constants::MSG_FROM_MENUSYSTEM;
  state->Parameter = open;
  int32_t focused = OnGetCurrentItemIndex();
  Close();
  menus->SetMenuIndex(MenuLevel, focused);
  menus->ChangeState(state);
}

}  // namespace MenuSystem

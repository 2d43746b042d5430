// The icons of the animated menus: an icon whose frame, caption
// transparency and caption gap follow the place the icon has in its row.
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/DornRing.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(MenuSystem::MainMenuItem, ::Button::IconButton)
EW_DEFINE_CLASS(MenuSystem::SecondaryMenuItem, ::Button::IconButton)

namespace MenuSystem {

using Core::MakeRect;

namespace {

constexpr XColor kCaptionWhite{255, 255, 255, 255};
constexpr XColor kCaptionGrey{0x58, 0x58, 0x58, 0xFF};
constexpr XColor kCaptionNormal{0xC8, 0xC8, 0xC8, 0xFF};
// The caption spans the icon's width but keeps off its edges.
constexpr int32_t kCaptionInset = 2;
// A dark rim under the captions keeps them legible on the light top of the
// menu's band and on any picture behind the arcs.
constexpr int32_t kCaptionShadow = 1;
constexpr XColor kCaptionShadowColor{0, 0, 0, 192};

struct SizeLook {
  int32_t frame;
  uint8_t alpha;
  int32_t gap;
};
constexpr SizeLook kMainSizes[] = {{0, 208, 20}, {1, 224, 10}, {2, 224, 0}, {3, 224, 10}, {0, 255, 0}};
constexpr SizeLook kSecondarySizes[] = {{0, 192, 20}, {1, 208, 10}, {2, 224, 10}, {3, 255, 0}};

// What both kinds of icon share: the caption holds the button's text in
// several lines, in the button's font and colour at the caption alpha.
template <class Item>
void SetUpCaption(Item& item, uint16_t alignV) {
  item.CaptionText.OnSetVisible(false);
  item.Caption.OnSetAlignH(1);
  item.Caption.OnSetAlignV(alignV);
  item.Caption.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  item.Caption.OnSetColor(kCaptionWhite);
  item.Caption.OnSetShadow(kCaptionShadow);
  item.Caption.OnSetShadowColor(kCaptionShadowColor);
  item.Add(&item.Caption, 0);
}

// A carousel caption stays on one line: two lines below the lowest icons
// would run to the screen's bottom edge. A caption too wide for the icon in
// its font takes the small font of the captions at rest.
Resources::Font* OneLineFont(Resources::Font* font, XString text, int32_t width) {
  int32_t length = text ? EwGetStringLength(text) : 0;
  if (!font || length == 0 || font->GetTextWidth(text, 0, length) + kCaptionShadow <= width) return font;
  return SkinBin::Art::Font(Fonts::ExtraSmallFont);
}

template <class Item>
void SetLooks(Item& item) {
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  Resources::Font* small = SkinBin::Art::Font(Fonts::ExtraSmallFont);
  item.OnSetDefault_TextColor(kCaptionWhite);
  item.OnSetFocused_TextColor(kCaptionWhite);
  item.OnSetDisabled_TextColor(kCaptionGrey);
  item.OnSetNonfocused_TextColor(kCaptionNormal);
  item.OnSetDisabled_TextFont(small);
  item.OnSetNonfocused_TextFont(small);
  item.OnSetDefault_TextFont(medium);
  item.OnSetFocused_TextFont(medium);
}

template <class Item, std::size_t N>
void ApplySize(Item& item, int32_t size, const SizeLook (&table)[N]) {
  if (size < 0 || size >= static_cast<int32_t>(N)) return;
  item.ImageSize = size;
  item.IconImage.OnSetFrameNumber(table[size].frame);
  item.CaptionGap = table[size].gap;
  item.OnSetTextFont(SkinBin::Art::Font(Fonts::MediumFont));
  item.OnSetTextAlpha(table[size].alpha);
  EwSignal(Ew::MakeSlot<&Item::UpdateTextPos>(&item), &item);
}

template <class Item>
void SetCaptionText(Item& item, XString value) {
  item.Text = value;
  item.CaptionText.OnSetString(nullptr);
  item.Caption.OnSetString(value);
}

template <class Item>
void SetCaptionColor(Item& item, XColor value) {
  item.TextColor = value;
  value.Alpha = item.TextAlpha;
  item.Caption.OnSetColor(value);
}

template <class Item>
XObject* ActivateOn(Item& item, Core::Event* event, uint16_t extraKey) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && key->KeyCode == extraKey) {
    if (item.OnActivate.Object) EwSignal(item.OnActivate, &item);
    return &item;
  }
  return item.::Button::IconButton::HandleEvent(event);
}

}  // namespace

// MainMenuItem

MainMenuItem::MainMenuItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(MAIN_MENU_ITEM_DEFAULT_BOUNDS);
  OnSetIsDefault(true);
  SetLooks(*this);
  IconImage.OnSetAutoSize(false);
  IconImage.OnSetAlignH(1);
  IconImage.OnSetAlignV(1);
  IconImage.OnSetBounds(MakeRect(10, 10, 100, 100));
  IconImage.OnSetEndless(false);
  IconImage.OnSetOnFinished(Ew::MakeSlot<&MainMenuItem::StopAnimation>(this));
  SetUpCaption(*this, 2);
  OnSetTextAlpha(255);
}

XObject* MainMenuItem::HandleEvent(Core::Event* event) { return ActivateOn(*this, event, Core::Up); }

void MainMenuItem::HandleFocus(bool focused) {
  ::Button::IconButton::HandleFocus(focused);
  if (focused) {
    OnSetImageSize(4);
    StartAnimation(this);
  } else if (!AnimationStopped) {
    EwSignal(Ew::MakeSlot<&MainMenuItem::StopAnimation>(this), this);
  }
}

void MainMenuItem::RefreshCtrlState(int32_t state) {
  ::Button::IconButton::RefreshCtrlState(state);
  // A playing icon keeps its frame; the others show their size's frame.
  if (state == ::Button::Default)
    OnSetImageSize(3);
  else if (state == ::Button::Focused && AnimationStopped)
    IconImage.OnSetFrameNumber(LastIconFrame);
}

void MainMenuItem::OnSetTextAlpha(uint8_t value) {
  ::Button::IconButton::OnSetTextAlpha(value);
  SetCaptionColor(*this, TextColor);
}

void MainMenuItem::OnSetText(XString value) {
  SetCaptionText(*this, value);
  FitCaptionFont();
}

void MainMenuItem::OnSetTextFont(Resources::Font* value) {
  TextFont = value;
  FitCaptionFont();
}

void MainMenuItem::FitCaptionFont() {
  Caption.OnSetFont(OneLineFont(TextFont, Text, Core::RectWidth(Bounds) - 2 * kCaptionInset));
}

void MainMenuItem::OnSetTextColor(XColor value) { SetCaptionColor(*this, value); }

void MainMenuItem::OnSetImageSize(int32_t size) { ApplySize(*this, size, kMainSizes); }

void MainMenuItem::OnSetTextUp(bool value) {
  TextUp = value;
  Caption.OnSetVisible(!(TextUp && ImageSize < 2));
  Caption.OnSetAlignV(TextUp ? 2 : 0);
  PostRefresh();
}

void MainMenuItem::OnSetAnimationEndless(bool value) {
  AnimationEndless = value;
  IconImage.OnSetEndless(value);
  IconImage.OnSetOnFinished(value ? XSlot{} : Ew::MakeSlot<&MainMenuItem::StopAnimation>(this));
}

void MainMenuItem::StartAnimation(XObject*) {
  IconImage.OnSetFrameNumber(0);
  EwSignal(Ew::MakeSlot<&Views::Image::Activate>(&IconImage), this);
  // However often the entry gains the focus, its icon counts once.
  if (!AnimationStopped) return;
  AnimationStopped = false;
  Ring::StartDeviceAnimation();
}

void MainMenuItem::StopAnimation(XObject*) {
  IconImage.OnSetFrameNumber(LastIconFrame);
  if (AnimationStopped) return;
  AnimationStopped = true;
  IconImage.OnSetAnimated(false);
  Ring::StopDeviceAnimation();
}

void MainMenuItem::Refresh() {
  ::Button::IconButton::Refresh();
  UpdateTextPos(this);
}

void MainMenuItem::UpdateTextPos(XObject*) {
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect icon = IconImage.Bounds;
  if (TextUp) {
    // Above the icon the caption ends at the icon's top: the gap would let
    // its last line run into the icon's ring.
    Caption.OnSetAlignV(2);
    Caption.OnSetBounds(MakeRect(kCaptionInset, 0, w - kCaptionInset, std::max(0, icon.Point1.Y)));
  } else {
    Caption.OnSetAlignV(0);
    Caption.OnSetBounds(MakeRect(kCaptionInset, icon.Point2.Y - CaptionGap + 4, w - kCaptionInset, h));
  }
}

// SecondaryMenuItem

SecondaryMenuItem::SecondaryMenuItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(SECOND_MENU_ITEM_DEFAULT_BOUNDS);
  OnSetIsDefault(true);
  SetLooks(*this);
  ActivateKey = Core::Up;
  IconImage.OnSetAutoSize(false);
  IconImage.OnSetAlignH(1);
  IconImage.OnSetAlignV(1);
  IconImage.OnSetBounds(MakeRect(15, 0, 105, 90));
  SetUpCaption(*this, 0);
  OnSetTextAlpha(255);
  SetCaptionText(*this, EwNewStringAnsi("SETUP"));
}

XObject* SecondaryMenuItem::HandleEvent(Core::Event* event) { return ActivateOn(*this, event, Core::Ok); }

void SecondaryMenuItem::HandleFocus(bool focused) {
  ::Button::IconButton::HandleFocus(focused);
  if (focused) OnSetImageSize(3);
}

void SecondaryMenuItem::RefreshCtrlState(int32_t state) {
  ::Button::IconButton::RefreshCtrlState(state);
  if (state == ::Button::Focused && IsDisabled) OnSetTextColor(kCaptionGrey);
  IconImage.OnSetFrameNumber(kSecondarySizes[std::clamp(ImageSize, 0, 3)].frame);
}

void SecondaryMenuItem::OnSetTextAlpha(uint8_t value) {
  ::Button::IconButton::OnSetTextAlpha(value);
  SetCaptionColor(*this, TextColor);
}

void SecondaryMenuItem::OnSetText(XString value) { SetCaptionText(*this, value); }

void SecondaryMenuItem::OnSetTextFont(Resources::Font* value) {
  TextFont = value;
  Caption.OnSetFont(value);
}

void SecondaryMenuItem::OnSetTextColor(XColor value) { SetCaptionColor(*this, value); }

void SecondaryMenuItem::OnSetImageSize(int32_t size) { ApplySize(*this, size, kSecondarySizes); }

void SecondaryMenuItem::Refresh() {
  ::Button::IconButton::Refresh();
  // The icon stands at the top, the caption below it.
  XPoint size = Core::RectSize(IconImage.Bounds);
  int32_t x = (Core::RectWidth(Bounds) - size.X) / 2;
  IconImage.OnSetBounds(MakeRect(x, 0, x + size.X, size.Y));
  UpdateTextPos(this);
}

void SecondaryMenuItem::UpdateTextPos(XObject*) {
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // Below the icon's frame: the gap would let the caption's first line run
  // into the icon's ring.
  Caption.OnSetBounds(MakeRect(kCaptionInset, IconImage.Bounds.Point2.Y, w - kCaptionInset, h));
}

}  // namespace MenuSystem

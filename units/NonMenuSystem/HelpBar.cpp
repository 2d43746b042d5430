/*
 * Draws a row of key hints, each an icon with a caption, near the foot of the screen. UpdateHelp
 * rebuilds the buttons from the bits of HelpButtonMask and the comma-separated HelpStringList,
 * picks the bar's width, place and ground, and posts a signal for the layout. Refresh then centres
 * the buttons, relying on the width each one has worked out from its own icon and text. Mask and
 * list must be in place before UpdateHelp runs, and captions go to the set bits by rank, not by
 * bit number.
 */
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::HelpButton, Button::IconButton)
EW_DEFINE_CLASS(NonMenuSystem::HelpBar, NonMenuSystem::WidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

constexpr int32_t kBarHeight = 37;
constexpr uint8_t kGroundAlpha = 176;
constexpr int32_t kMaskBits = 28;

// The position in this table is the bit number in the mask, so reordering entries changes which
// key a bit shows. The constructor dereferences every entry, so none may be missing.
const XVariant<XResourceData>* const kIcons[HelpBar::IconCount] = {
    &Bitmaps::HelpBarCursor,      &Bitmaps::HelpBarNum,       &Bitmaps::HelpBarLeftRight,
    &Bitmaps::HelpBarLeft,        &Bitmaps::HelpBarRight,     &Bitmaps::HelpBarUpDown,
    &Bitmaps::HelpBarUp,          &Bitmaps::HelpBarDown,      &Bitmaps::HelpBarUpDownLeftRight,
    &Bitmaps::HelpBarOk,          &Bitmaps::HelpBarQuick,     &Bitmaps::HelpBarPageUpDown,
    &Bitmaps::HelpBarRedBall,     &Bitmaps::HelpBarGreenBall, &Bitmaps::HelpBarYellowBall,
    &Bitmaps::HelpBarBlueBall,    &Bitmaps::HelpBarPageLeftRight, &Bitmaps::HelpBarRecord,
    &Bitmaps::HelpBarReturn,      &Bitmaps::HelpBarExit,
};

// Item `index` of a comma-separated list; empty when the list is shorter.
XString ListItem(XString list, int32_t index) {
  if (!list) return nullptr;
  int32_t start = 0, item = 0;
  // The terminator ends the last item just as a comma ends the others. For "Enter,Back" and index
  // 1 the comma at 5 moves start to 6, and the terminator at 10 yields the 4 characters of Back.
  for (int32_t i = 0;; ++i) {
    if (list[i] == ',' || list[i] == 0) {
      if (item == index) return EwStringMiddle(list, start, i - start);
      if (list[i] == 0) return nullptr;
      ++item;
      start = i + 1;
    }
  }
}

}  // namespace

// HelpButton

HelpButton::HelpButton(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  Bounds = MakeRect(0, 0, 60, kBarHeight);
  BackgroundFrame.OnSetVisible(false);
  BackgroundRect.OnSetVisible(false);
  // The font has to be set before the text: FitWidth counts a caption without a font as zero wide.
  CaptionText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAutoSize(true);
  CaptionText.OnSetColor(SkinBin::Art::WhiteColor);
  OnSetText(EwNewStringAnsi("Enter"));
  OnSetIcon(SkinBin::Art::Bitmap(Bitmaps::HelpBarOk));
}

void HelpButton::OnSetText(XString value) {
  ::Button::IconButton::OnSetText(value);
  FitWidth();
}

void HelpButton::OnSetIcon(Resources::Bitmap* value) {
  // Every look shows the same key icon.
  Default_Icon = value;
  Nonfocused_Icon = value;
  Focused_Icon = value;
  Disabled_Icon = value;
  ::Button::IconButton::OnSetIcon(value);
  FitWidth();
}

// Sets the width to icon, 3 pixels of gap and text, so a 30 pixel icon with 50 pixels of text
// gives 83. The top left corner and the height stay, and a missing icon or text counts as zero.
void HelpButton::FitWidth() {
  int32_t icon = IconImage.Bitmap ? IconImage.Bitmap->FrameSize.X : 0;
  int32_t text = CaptionText.Font && Text ? CaptionText.Font->GetTextWidth(Text, 0, 0) : 0;
  int32_t width = icon + text + 3;
  if (width == Core::RectWidth(Bounds)) return;
  OnSetBounds(MakeRect(Bounds.Point1.X, Bounds.Point1.Y, Bounds.Point1.X + width, Bounds.Point2.Y));
  Refresh();
}

// The look does not change with the focus: the bar never takes it.
void HelpButton::Refresh() {
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XPoint icon = IconImage.Bitmap ? IconImage.Bitmap->FrameSize : XPoint{0, 0};
  int32_t y = (h - icon.Y) / 2;
  IconImage.OnSetBounds(MakeRect(0, y, icon.X, y + icon.Y));
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetBounds(MakeRect(icon.X + 3, 4, w, h));
}

// HelpBar

HelpBar::HelpBar(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  for (int32_t i = 0; i < IconCount; ++i) IconBitmaps[i] = SkinBin::Art::Bitmap(*kIcons[i]);
  HelpStringList = Strings::Text(Strings::SID_ENTER);
  OnSetBounds(MakeRect(0, 0, 960, kBarHeight));
  OnTimeOut = XSlot{};
  Layer = 0x40;
  WidgetOrigin = XPoint{0, 503};
  WinID = WinIDs::WIN_ID_HelpBar;
  FocusOnOpen = false;
  Background.OnSetColor(XColor{0, 0, 0, kGroundAlpha});
  WidgetClass::Refresh();
}

// Collects the set bits from the lowest up and stops at MaxItems, dropping higher ones. Bits 0 and
// 9 give HelpItems 0, 9, so the first caption goes to bit 0 and the second to bit 9.
void HelpBar::ParseHelpMask() {
  HelpItemCount = 0;
  for (int32_t bit = 0; bit < kMaskBits && HelpItemCount < MaxItems; ++bit)
    if (HelpButtonMask & (1 << bit)) HelpItems[HelpItemCount++] = bit;
}

void HelpBar::RemoveAllButtons() {
  Core::View* view = FirstView;
  while (view) {
    // Read before Remove, which takes the view out of the list being walked.
    Core::View* next = view->NextView;
    if (Ew::Cast<Forms::Ctrl>(view)) Remove(view);
    view = next;
  }
}

void HelpBar::UpdateHelp() {
  RemoveAllButtons();
  ParseHelpMask();
  for (int32_t n = 0; n < HelpItemCount; ++n) {
    auto* button = Ew::New<HelpButton>();
    int32_t bit = HelpItems[n];
    // Bits without a key icon show their text alone.
    button->OnSetIcon(bit < IconCount ? IconBitmaps[bit].get() : nullptr);
    button->OnSetText(ListItem(HelpStringList, n));
    button->OnSetVisible(true);
    Add(button, 0);
  }
  bool small = (HelpButtonMask & HelpSmallMode) != 0;
  int32_t width = small ? 295 : 960;
  WidgetOrigin = small ? XPoint{660, 498} : XPoint{0, 503};
  // The recording list and the film and music lists draw their own row of
  // keys at the foot: a pop-up's bar stands over it, opaque. (The photo grid
  // has none: the bar is its row.)
  auto* manager = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  bool overList = false;
  for (int32_t list : {WinIDs::WIN_ID_RecordPlaybackDialog, WinIDs::WIN_ID_MovieListView, WinIDs::WIN_ID_MusicListView}) {
    Primitives::KeyRoutingForm* form = manager->FindForm(list);
    overList = overList || (form && form->Visible);
  }
  // A bar kept open goes back to its own ground once the list has gone.
  Background.OnSetColor(XColor{0, 0, 0, static_cast<uint8_t>(overList ? 255 : kGroundAlpha)});
  if (overList) WidgetOrigin = XPoint{0, 493};
  XPoint origin = Bounds.Point1;
  OnSetBounds(MakeRect(origin.X, origin.Y, origin.X + width, origin.Y + kBarHeight));
  EwPostSignal(Ew::MakeSlot<&HelpBar::RefreshSlot>(this));
}

void HelpBar::Refresh() {
  WidgetClass::Refresh();
  int32_t sum = 0;
  for (Core::View* view = FirstView; view; view = view->NextView)
    if (auto* button = Ew::Cast<HelpButton>(view)) sum += Core::RectWidth(button->Bounds) + ButtonGap;
  // The sum holds one gap too many, after the last button, so one is added back. Buttons of 80 and
  // 100 with a gap of 20 sum to 220, and in a 960 bar the row starts at (960 + 20 - 220) / 2 =
  // 380.
  int32_t x = (Core::RectWidth(Bounds) + ButtonGap - sum) / 2;
  for (Core::View* view = FirstView; view; view = view->NextView) {
    auto* button = Ew::Cast<HelpButton>(view);
    if (!button) continue;
    XPoint size = Core::RectSize(button->Bounds);
    button->OnSetBounds(MakeRect(x, 0, x + size.X, size.Y));
    x += size.X + ButtonGap;
  }
}

void HelpBar::ReInit() {
  HelpStringList = Strings::Text(Strings::SID_ENTER);
  UpdateHelp();
}

}  // namespace NonMenuSystem

/*
 * Shows the picture sizes as a column of items and applies a size as soon as its item gains the
 * focus. Initialize asks the picture-size option for its choices, greys out the ones a 3D picture
 * rules out and focuses the stored one. Keys then move the focus, and the focus slot turns the
 * item's tag into a value and writes it through the option's reference. Greyed items can still
 * take the focus, but the slot ignores them.
 */
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/PictureSizeDialog.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(NonMenuSystem::PictureSizeItem, ::Button::IconButton)
EW_DEFINE_CLASS(NonMenuSystem::PictureSizeDialog, NonMenuSystem::WyrWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;
using ::OptionDatabase::OptionCourier;
using ::OptionDatabase::OptionDataClass;
namespace Art = SkinBin::Art;

namespace {

// Sets the item height and also the dialog height worked out in Initialize, so the column and its
// frame grow together.
constexpr int32_t kItemHeight = 27;
constexpr XColor kDisabledText{120, 120, 120, 255};
// Auto aspect (bit 8) and 4:3 stretch (bit 9) of the preferred view mode.
constexpr int32_t kAspectFlags = 0x300;

// A 3D picture is shown: the input is 3D, or 2D is shown as 3D while no
// plain 2D mode was asked for.
bool ShowsThreeD(const SkinBin::Setup3D& state) {
  // A 3D input decides alone; Mode is consulted only for the display side, where the value 1 turns
  // the answer to false.
  return SkinBin::Setup3D::Is3DMode(state.InputFormat) ||
         (SkinBin::Setup3D::Is3DDisplay(state.DisplayState) && state.Mode != 1);
}

}  // namespace

// PictureSizeItem

PictureSizeItem::PictureSizeItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(MakeRect(0, 0, 180, kItemHeight));
  // Placeholder that the dialog replaces with the choice's own text when the option delivers one.
  OnSetText(EwNewStringAnsi("Text"));
  OnSetNonfocused_TextColor(Art::StandardTextColor);
  OnSetDefault_TextColor(Art::StandardTextColor);
  OnSetFocused_TextColor(SkinBin::Art::FocusedTextColor);
  OnSetDisabled_TextColor(kDisabledText);
  Resources::Font* medium = Art::Font(Fonts::MediumFont);
  OnSetDisabled_TextFont(medium);
  OnSetNonfocused_TextFont(medium);
  OnSetDefault_TextFont(medium);
  OnSetFocused_TextFont(Art::Font(Fonts::EPGListFont));
  // The focus bitmap is a nine-part frame: drawn as the button's background
  // it stretches into the focus bar across the whole item.
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::TimeZoneListButtonFocus));
  IconImage.OnSetAlignH(1);
  IconImage.OnSetAlignV(1);
  BackgroundRect.OnSetVisible(false);
  BackgroundImage.OnSetVisible(false);
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAutoSize(false);
}

// MoveFocus does not skip disabled items, so one can be in the focused state. The grey is put back
// after the base has run, or the item would look selectable.
void PictureSizeItem::RefreshCtrlState(int32_t state) {
  ::Button::IconButton::RefreshCtrlState(state);
  if (state == ::Button::Focused && IsDisabled) OnSetTextColor(kDisabledText);
}

void PictureSizeItem::Refresh() {
  ::Button::IconButton::Refresh();
  XPoint size = Core::RectSize(Bounds);
  IconImage.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
  XRect caption = CaptionText.Bounds;
  // Only the left edge is moved, to indent the text; the other edges stay as the base class laid
  // them out.
  caption.Point1.X = 10;
  CaptionText.OnSetBounds(caption);
}

// PictureSizeDialog

PictureSizeDialog::PictureSizeDialog(XObject* link, XHandle argument)
    : WyrWidgetClass(link, argument), OptionType(SkinBin::OPTION_TYPE_PICTURE_SIZE) {
  OnSetBounds(MakeRect(0, 0, 276, 210));
  OnSetFrameWidth(0);
  WidgetOrigin = XPoint{60, 60};
  WinID = WinIDs::WIN_ID_PictureSizeDialog;
  OnSetCaption(Strings::Text(Strings::SID_PICTURE_MENU_VIEW_MODE));
}

// Fills the dialog from the option, then sets the height and lays the items out. If the option is
// unknown, no items are added and the height covers just the caption part.
void PictureSizeDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = Device();
  if (OptionDataClass* option = SkinBin::OptionOf(OptionType)) {
    option->Initialize(this);
    ChoiceCount = option->Num;
    bool threeD = ShowsThreeD(device->ThreeDState);
    XString native = Strings::Text(Strings::SID_NATIVE);
    Core::View* current = nullptr;
    for (int32_t i = 0; i < ChoiceCount; ++i) {
      auto* item = Ew::New<PictureSizeItem>();
      item->OnSetOnFocus(Ew::MakeSlot<&PictureSizeDialog::SetViewMode>(this));
      // The tag keeps the option Id with the item, so SetViewMode need not work it out from the
      // position.
      item->OnSetTag(i);
      option->Id = i;
      option->GetData(this);
      if (auto* courier = Ew::Cast<OptionCourier>(option->Data.get())) item->OnSetText(courier->Text);
      // With a 3D picture only the native size stays selectable. It is recognised by its displayed
      // text, so the option's text and SID_NATIVE must remain the same string.
      if (threeD && EwCompString(item->Text, native) != 0) item->OnSetIsDisabled(true);
      Add(item, 0);
    }
    if (option->RefValue.Object) {
      option->Value = EwOnGetInt32(option->RefValue);
      // Val2Id replaces the Id that the loop left on the last choice. Using it as a control index
      // relies on the items having been added in Id order.
      option->Val2Id(this);
      current = GetCtrlAt(option->Id);
    }
    if (current) OnSetFocus(current);
  }
  XRect b = Bounds;
  // For 4 choices and a frame width of 0 the height is 4 * 27 + 64 = 172.
  OnSetBounds(MakeRect(b.Point1.X, b.Point1.Y, b.Point2.X, b.Point1.Y + ChoiceCount * kItemHeight + 2 * FrameWidth + 64));
  KeepAspectFlags = device->GetSourceType(device->GetCurrentSource(0)) == Constants::SOURCE_TYPE_VGA;
  Refresh();
}

void PictureSizeDialog::SetViewMode(XObject* sender) {
  auto* item = Ew::Cast<PictureSizeItem>(sender);
  OptionDataClass* option = SkinBin::OptionOf(OptionType);
  // A greyed item ends here, so moving the focus across it leaves the picture as it is.
  if (!item || !option || item->IsDisabled) return;
  option->Id = item->Tag;
  option->Id2Value(this);
  if (!option->RefValue.Object) return;
  if (EwOnGetInt32(option->RefValue) == option->Value) return;
  // On a PC source the option writes the preferred view mode, whose aspect
  // flags must survive a new size.
  int32_t value = option->Value;
  // Just the two flag bits are taken over, not the old size: a new value of 2 with a preferred
  // mode of 0x105 gives 2 | 0x100 = 0x102.
  if (KeepAspectFlags) value |= Device()->GetPreferViewMode() & kAspectFlags;
  EwOnSetInt32(option->RefValue, value);
}

// Wraps at both ends. With nothing focused the index is -1, so down goes to the first item and up
// to the last.
void PictureSizeDialog::MoveFocus(bool down) {
  int32_t count = GetCount();
  if (count == 0) return;
  auto* focus = Ew::Cast<Forms::Ctrl>(Focus.get());
  int32_t at = focus ? GetIndexOf(focus) : -1;
  int32_t next = down ? (at + 1 >= count ? 0 : at + 1) : (at <= 0 ? count - 1 : at - 1);
  OnSetFocus(GetCtrlAt(next));
}

XObject* PictureSizeDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  switch (key->KeyCode) {
    // Closing is enough, as the focused size has already been applied.
    case Core::Ok:
      Close();
      return this;
    case Core::Up:
      MoveFocus(false);
      break;
    case Core::Down:
    // The remote's picture-size key acts like Down, so repeated presses cycle through the sizes.
    case Core::PictureSize:
      MoveFocus(true);
      break;
    default:
      return WyrWidgetClass::HandleEvent(event);
  }
  // Reached only after a focus step, which keeps the pop-up open while the viewer is still
  // choosing.
  ResetTimeout(this);
  return this;
}

void PictureSizeDialog::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t top = Divider.Bounds.Point2.Y + 10;
  int32_t n = 0;
  // Walks the views rather than the controls, so n counts only picture-size items and other
  // children leave no gap in the column. The third item, with n = 2 and a height of 27, sits 54
  // below the first.
  for (Core::View* view = FirstView; view; view = view->NextView) {
    auto* item = Ew::Cast<PictureSizeItem>(view);
    if (!item) continue;
    int32_t h = Core::RectHeight(item->Bounds), w = Core::RectWidth(item->Bounds);
    int32_t y = top + n * h;
    item->OnSetBounds(MakeRect(FrameWidth + 14, y, FrameWidth + 14 + w, y + h));
    ++n;
  }
}

}  // namespace NonMenuSystem

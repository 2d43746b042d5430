/*
 * Lets the user cap the volume a controller may push, from a menu row or from the dialog that OK
 * on the row opens. In the dialog each Left or Right writes the option straight away, while the
 * media bridge is told only when OK raises OnActivate and DoActivate runs. Initialize has to come
 * first, since it loads the value and sets the next screen, without which DoActivate does nothing.
 */
#include "units/RendererSetup/MaximumVolume.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/RendererSetup/RendererDialogs.h"
#include "units/RendererSetup/RendererSetupMenu.h"
#include "units/RendererSetup/RendererTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/SubSystem/SubSystem.h"

EW_DEFINE_CLASS(MediaPlayer::MaxVolSeptupItem, MenuSystem::VolumeSetItem)
EW_DEFINE_CLASS(MediaPlayer::AdjustArrowButton, MenuSystem::AdjustItemArrow)
EW_DEFINE_CLASS(MediaPlayer::MaximumVolumeSetupDialog, MediaPlayer::MediaPlayerConfirmDialogTemplate)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr int32_t kArrowInset = 7;

}  // namespace

MaxVolSeptupItem::MaxVolSeptupItem(XObject* link, XHandle argument) : MenuSystem::VolumeSetItem(link, argument) {
  Entry.Num = MiddleVolume;
  Entry.DownNumber = MiddleVolume;
  OnSetValue(MiddleVolume);
}

// Takes OK ahead of the base only on key down, with no number entry under way, the row enabled and
// a receiver set in OnActivate. Everything else, an OK during typing included, goes on to
// VolumeSetItem.
XObject* MaxVolSeptupItem::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // A value row swallows OK; this one opens the dialog with it.
  if (key && key->IsDown && key->KeyCode == Core::Ok && !IsNumberEdit && !IsDisabled && OnActivate.Object) {
    EwSignal(OnActivate, this);
    return this;
  }
  return MenuSystem::VolumeSetItem::HandleEvent(event);
}

// AdjustArrowButton

AdjustArrowButton::AdjustArrowButton(XObject* link, XHandle argument) : MenuSystem::AdjustItemArrow(link, argument) {
  // One bitmap serves the nonfocused, default and disabled states, so only focus changes the
  // button's background.
  Resources::Bitmap* normal = Art::Bitmap(Bitmaps::SelectButtonNonFocused);
  OnSetNonfocused_Bitmap(normal);
  OnSetDefault_Bitmap(normal);
  OnSetDisabled_Bitmap(normal);
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::SelectButtonFocused));
  IconImage.OnSetVisible(false);
  LeftArrow.OnSetVisible(true);
  RightArrow.OnSetVisible(true);
}

XObject* AdjustArrowButton::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return MenuSystem::AdjustItemArrow::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Ok:
      EwSignal(OnActivate, this);
      return this;
    case Core::Left:
    case Core::Right:
      if (!IsDisabled) {
        // With Value 50 and Step 5, Right asks for 55 and Left for 45. The lines below read Value
        // back instead of reusing the sum, so the option gets what the setter actually stored.
        OnSetValue(key->KeyCode == Core::Right ? Value + Step : Value - Step);
        // Without an option record the button still steps and signals, but nothing is written. Id
        // must be set before Id2Value, and both must come before the write.
        if (OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(OptionType)) {
          option->Id = Value;
          option->Id2Value(this);
          MenuSystem::WriteRowOption(option);
        }
        EwSignal(OnValueChanged, this);
      }
      // Stands outside the disabled check: an arrow key on a disabled button changes nothing but
      // still restarts the timeout and counts as handled.
      EwSignal(OnResetTimeout, this);
      return this;
    default:
      return MenuSystem::AdjustItemArrow::HandleEvent(event);
  }
}

// The base refreshes first, so that the placing and hiding done here have the last word over its
// own layout.
void AdjustArrowButton::Refresh() {
  MenuSystem::AdjustItemArrow::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  ValueText.OnSetBounds(MakeRect(0, 0, w, h));
  ValueText.OnSetAlignH(1);
  XPoint left = Core::RectSize(LeftArrow.Bounds), right = Core::RectSize(RightArrow.Bounds);
  // Centres each arrow by height. In the dialog's 380 by 25 button, an 11 by 15 arrow gets top 5;
  // the left one spans x 7 to 18 and the right one 362 to 373.
  int32_t leftTop = (h - left.Y) / 2, rightTop = (h - right.Y) / 2;
  LeftArrow.OnSetBounds(MakeRect(kArrowInset, leftTop, kArrowInset + left.X, leftTop + left.Y));
  RightArrow.OnSetBounds(MakeRect(w - kArrowInset - right.X, rightTop, w - kArrowInset, rightTop + right.Y));
  CaptionText.OnSetVisible(false);
  IconImage.OnSetVisible(false);
}

// MaximumVolumeSetupDialog

MaximumVolumeSetupDialog::MaximumVolumeSetupDialog(XObject* link, XHandle argument)
    : MediaPlayerConfirmDialogTemplate(link, argument) {
  VolumeButton.OnSetBounds(MakeRect(31, 138, 411, 163));
  VolumeButton.OnSetOptionType(SkinBin::OPTION_TYPE_MAX_VOLUME_SETUP);
  VolumeButton.OnSetHelpMask(HelpMask);
  VolumeButton.OnActivate = Ew::MakeSlot<&MaximumVolumeSetupDialog::DoActivate>(this);
  VolumeButton.OnFocus = Ew::MakeSlot<&MaximumVolumeSetupDialog::DoFocus>(this);
  Add(&VolumeButton, 0);
  // The message, below the caption, stands behind the value button.
  MessageText.OnSetBounds(MakeRect(30, 45, 420, 132));
  RestackBehind(&MessageText, &VolumeButton);
  OnSetFocus(&VolumeButton);
  SetTexts();
}

void MaximumVolumeSetupDialog::SetTexts() {
  OnSetCaption(RendererText(RendererSetup::TextMaximumVolumeSetup));
  MessageText.OnSetString(RendererText(RendererSetup::TextMaximumVolumeMessage));
  VolumeButton.OnSetHelpString(
      MenuSystem::JoinHelpTexts({&Strings::SID_SELECT, &Strings::SID_ENTER, &Strings::SID_BACK}));
}

// RendererText picks the text variant at the moment it is called, so the strings have to be
// fetched again on a re-init.
void MaximumVolumeSetupDialog::EwReInit() {
  MediaPlayerConfirmDialogTemplate::EwReInit();
  SetTexts();
}

void MaximumVolumeSetupDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerConfirmDialogTemplate::Initialize(parameter);
  if (OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(VolumeButton.OptionType))
    MenuSystem::LoadAdjustRow(VolumeButton, *option);
  VolumeButton.OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  NextState = &MediaRenderSetupMenu::EwClass;
  PrevState = device && device->OnGetIsMediaRenderInstallation() ? &AccessControlSelectDialog::EwClass
                                                                  : &MediaRenderSetupMenu::EwClass;
  // Focus was already given in the constructor, so the help bar is filled by hand here; DoFocus
  // does nothing while there is no owner.
  DoFocus(&VolumeButton);
}

void MaximumVolumeSetupDialog::DoFocus(XObject* view) {
  auto* row = Ew::Cast<MenuSystem::SubMenuItem>(view);
  if (row && OwnerSubSystem) OwnerSubSystem->UpdateHelp(row->HelpMask, row->HelpString);
}

// Hands over the value on the button; the option itself was already written while stepping.
// Without an owner or a next screen it returns before the renderer is told.
void MaximumVolumeSetupDialog::DoActivate(XObject* view) {
  if (view != &VolumeButton || !OwnerSubSystem || !NextState) return;
  Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->SetMaxDMCVolume(VolumeButton.Value);
  // The owner is held in a local reference and the state is built before Close, so the change of
  // screen does not depend on what Close leaves in the members.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  state->PrevState = &MaximumVolumeSetupDialog::EwClass;
  Close();
  popups->ChangeState(state);
}

}  // namespace MediaPlayer

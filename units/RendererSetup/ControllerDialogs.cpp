/*
 * Runs the media controller step of the renderer set-up: a yes/no question, then a list whose
 * ticks are applied with Done. Both dialogs steer by NextState and PrevState, which must be set
 * before EnterNextState is called. During the installation the step leads on to the maximum
 * volume, and otherwise Done returns to the page that opened the list. Ticks live in
 * ControllerList until DoDone passes them to the media library, so leaving by another way
 * registers nothing.
 */
#include "units/RendererSetup/ControllerDialogs.h"

#include <string>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/RendererSetup/RendererDialogs.h"
#include "units/RendererSetup/RendererSetupMenu.h"
#include "units/RendererSetup/RendererTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(MediaPlayer::SelectMediaControllerConfirmDialog, MediaPlayer::MediaPlayerConfirmDialog)
EW_DEFINE_CLASS(MediaPlayer::SelectMediaControllerDialog, MediaPlayer::MediaPlayerDialogTemplate)

namespace MediaPlayer {

using Core::MakeRect;

namespace {

constexpr XColor kHeadingColor{0xC8, 0xC8, 0xC8, 0xFF};

// Fetches the media wrapper as an auto object, so the dialogs and the controller list work on the
// same set of controllers.
Media::MediaWrapper* Controllers() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }

// Without a device interface the answer is false, and the list dialog then behaves as if opened
// from a page.
bool Installing() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  return device && device->OnGetIsMediaRenderInstallation();
}

// The maximum volume follows in the installation; without it, the page.
XClass AfterControllers() {
  // MaximumVolume is read at the time of the call, so it may be registered after these dialogs;
  // while it is null, the renderer set-up page is used.
  return RendererScreens().MaximumVolume ? RendererScreens().MaximumVolume : &MediaRenderSetupMenu::EwClass;
}

// The help bar's words, joined by commas.
XString HelpWords(std::initializer_list<XString> words) {
  XString joined = nullptr;
  // The first word is taken as it is because nothing is joined yet, so no comma leads: A, B and C
  // become "A,B,C". An empty list gives null.
  for (XString word : words) joined = joined ? EwConcatString(EwConcatStringChar(joined, u','), word) : word;
  return joined;
}

void SetUpHeading(Views::Text& heading, XRect bounds) {
  heading.OnSetBounds(bounds);
  heading.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  heading.OnSetColor(kHeadingColor);
  heading.OnSetAlignV(1);
}

}  // namespace

// SelectMediaControllerConfirmDialog

SelectMediaControllerConfirmDialog::SelectMediaControllerConfirmDialog(XObject* link, XHandle argument)
    : MediaPlayerConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 510, 258));
  FrameWidth = 0;
  // Yes follows this default. DoNoMethod replaces it when the user answers No.
  NextState = &SelectMediaControllerDialog::EwClass;
  PrevState = &AccessControlSelectDialog::EwClass;
  // The texts are set only in EwReInit, so the constructor has to call it for the dialog to open
  // with them.
  EwReInit();
}

void SelectMediaControllerConfirmDialog::EwReInit() {
  MediaPlayerConfirmDialog::EwReInit();
  OnSetCaption(RendererText(RendererSetup::TextMediaControllerSetup));
  OnSetWarningInfo(RendererText(RendererSetup::TextRegistrationQuestion));
}

void SelectMediaControllerConfirmDialog::DoNoMethod() {
  // The target is changed before the signal and before EnterNextState; otherwise No would open the
  // controller list just as Yes does.
  NextState = AfterControllers();
  EwSignal(OnNoSlot, this);
  EnterNextState(this);
}

// SelectMediaControllerDialog

SelectMediaControllerDialog::SelectMediaControllerDialog(XObject* link, XHandle argument)
    : MediaPlayerDialogTemplate(link, argument) {
  OnSetBounds(MakeRect(0, 0, 660, 410));
  FrameWidth = 0;
  // The headings stand over their columns of the list.
  constexpr int32_t listLeft = 26;
  // Heading positions are the list's left edge plus the list's own column offsets, so moving a
  // column in MediaControllerList moves its heading too.
  SetUpHeading(AddressHeading, MakeRect(listLeft + ListForm::MediaControllerList::AddressLeft, 50, 466, 72));
  Add(&AddressHeading, 0);
  NonMenuSystem::SetUpDialogButton(DoneButton, MakeRect(496, 286, 580, 316), nullptr,
                                   Ew::MakeSlot<&SelectMediaControllerDialog::DoDone>(this),
                                   Bitmaps::ChannelLockButtonNonfocus, Bitmaps::ChannelLockButtonFocus);
  // Both the button and the list report focus to UpdateHelp, which tells them apart by the sender.
  DoneButton.OnSetOnFocus(Ew::MakeSlot<&SelectMediaControllerDialog::UpdateHelp>(this));
  DoneButton.OnSetHelpMask(DoneHelpMask);
  Add(&DoneButton, 0);
  // The list ends at 26 + 460 = 486, which leaves 10 pixels before the Done button at 496.
  ControllerList.OnSetBounds(MakeRect(listLeft, 76, listLeft + 460, 316));
  ControllerList.OnSetOnFocusOption(Ew::MakeSlot<&SelectMediaControllerDialog::UpdateHelp>(this));
  ControllerList.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  Add(&ControllerList, 0);
  SetUpHeading(NameHeading, MakeRect(listLeft + ListForm::MediaControllerList::NameLeft, 50,
                                     listLeft + ListForm::MediaControllerList::AddressLeft - 6, 72));
  Add(&NameHeading, 0);
  OnSetFocus(&ControllerList);
  SetTexts();
}

// Shared by the constructor and EwReInit, so the texts can be fetched again without rebuilding the
// controls. The help string set on Done is the one UpdateHelp shows later.
void SelectMediaControllerDialog::SetTexts() {
  OnSetCaption(RendererText(RendererSetup::TextSelectMediaController));
  AddressHeading.OnSetString(RendererText(RendererSetup::TextMacAddress));
  NameHeading.OnSetString(RendererText(RendererSetup::TextControllerName));
  DoneButton.OnSetText(Strings::Text(Strings::SID_DONE));
  DoneButton.OnSetHelpString(HelpWords({Strings::Text(Strings::SID_ENTER), RendererText(RendererSetup::TextHelpPage),
                                        RendererText(RendererSetup::TextHelpUpdate),
                                        Strings::Text(Strings::SID_BACK)}));
}

void SelectMediaControllerDialog::EwReInit() {
  MediaPlayerDialogTemplate::EwReInit();
  SetTexts();
}

void SelectMediaControllerDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerDialogTemplate::Initialize(parameter);
  if (OwnerSubSystem)
    OwnerSubSystem->UpdateHelp(DoneHelpMask, HelpWords({Strings::Text(Strings::SID_SELECT_DESELECT),
                                                        RendererText(RendererSetup::TextHelpPage),
                                                        RendererText(RendererSetup::TextHelpUpdate),
                                                        Strings::Text(Strings::SID_BACK)}));
  ReadList();
  // The installation has a fixed order, so both directions are overwritten here, whatever the
  // opener had set.
  if (Installing()) {
    NextState = AfterControllers();
    PrevState = &SelectMediaControllerConfirmDialog::EwClass;
  } else {
    // Opened from a page: Done returns to it.
    if (!PrevState) PrevState = &MediaControllerSetupMenu::EwClass;
    NextState = PrevState;
  }
}

// Reading the list drops ticks that Done has not applied, because the new selection starts from
// the controllers' Approved flags.
void SelectMediaControllerDialog::ReadList() { ControllerList.Initialize(Primitives::NewRoutingParameter(this)); }

void SelectMediaControllerDialog::UpdateHelp(XObject* control) {
  if (!OwnerSubSystem) return;
  // Any sender other than Done is taken for the list, whose help also offers Delete.
  if (control == &DoneButton) {
    OwnerSubSystem->UpdateHelp(DoneButton.HelpMask, DoneButton.HelpString);
    return;
  }
  OwnerSubSystem->UpdateHelp(
      ListHelpMask, HelpWords({Strings::Text(Strings::SID_SELECT_DESELECT), RendererText(RendererSetup::TextHelpPage),
                               RendererText(RendererSetup::TextHelpUpdate), Strings::Text(Strings::SID_DELETE),
                               Strings::Text(Strings::SID_BACK)}));
}

XObject* SelectMediaControllerDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return MediaPlayerDialogTemplate::HandleEvent(event);
  switch (key->KeyCode) {
    // Left and Right set the focus themselves and refresh the help at once; both are consumed even
    // when the focus is already there.
    case Core::Left:
      OnSetFocus(&ControllerList);
      UpdateHelp(&ControllerList);
      return this;
    case Core::Right:
      OnSetFocus(&DoneButton);
      UpdateHelp(&DoneButton);
      return this;
    case Core::Blue: {
      auto* row = Ew::Cast<ListForm::MediaControllerListItem>(ControllerList.Focus.get());
      // Valid rows run from 0 to the count less one, so with three controllers a row with index 3
      // is refused. The key is still consumed.
      if (!row || row->ItemIndex >= Controllers()->GetMediaControllorCount()) return this;
      Controllers()->RemoveMediaControllor();
      ReadList();
      return this;
    }
    case Core::Red:
      // "Update": what the library finds now, not what it found before.
      Controllers()->RemoveMediaControllor();
      ReadList();
      return this;
    default:
      return MediaPlayerDialogTemplate::HandleEvent(event);
  }
}

void SelectMediaControllerDialog::DoDone(XObject*) {
  // With nowhere to go, nothing is registered or withdrawn either.
  if (!OwnerSubSystem || !NextState) return;
  // Every controller of the list, not only the rows on screen.
  Media::MediaWrapper* bridge = Controllers();
  for (int32_t i = 0, count = bridge->GetMediaControllorCount(); i < count; ++i) {
    Media::MediaControllor* controller = bridge->GetMediaControllor(i);
    // Controllers are matched by MAC address, not by row. One that the library has found since the
    // list was read was never offered to the user, so its registration stays as it is, and so does
    // that of an unavailable one.
    if (!controller->Available || !ControllerList.IsListed(controller->MacAddress)) continue;
    // With A, B and C listed and A and C ticked, indexes 0 and 2 are registered and 1 is
    // withdrawn.
    if (ControllerList.IsChecked(controller->MacAddress))
      bridge->RegisterMediaControllor(i);
    else
      bridge->UnRegisterMediaControllor(i);
  }
  EnterNextState(this);
}

// Enters both classes in the shared screen table, so other screens can open them without including
// this header. It has to run before they are looked up there.
void RegisterControllerDialogs() {
  RendererScreens().RegistrationQuestion = &SelectMediaControllerConfirmDialog::EwClass;
  RendererScreens().ControllerSetup = &SelectMediaControllerDialog::EwClass;
}

}  // namespace MediaPlayer

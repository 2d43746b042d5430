/*
 * Puts the media server list under three column headings with a Done button beside it. Opening the
 * dialog and pressing red both initialize the list, which makes it query the media bridge again.
 * Left and right move the focus between list and button. Registration happens inside the list at
 * once, so Done has nothing to save: it closes the dialog and asks the owning subsystem for the
 * next state.
 */
#include "units/MediaSetup/ServerSetupDialog.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/MediaEntry/EntryTexts.h"
#include "units/MediaSetup/SetupMenu.h"
#include "units/MediaSetup/SetupTexts.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/SubSystem/SubSystem.h"

EW_DEFINE_CLASS(MediaPlayer::MediaServerSetupDialog, MediaPlayer::MediaPlayerDialogTemplate)

namespace MediaPlayer {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

void MakeHeading(Views::Text& heading, XRect bounds) {
  heading.OnSetBounds(bounds);
  heading.OnSetFont(Art::Font(Fonts::MediumFont));
  heading.OnSetColor(Art::WhiteColor);
  heading.OnSetAutoSize(true);
}

// Gives 0 for key releases and for events that are not keys, so a switch on the result sends them
// to its default branch.
uint16_t DownKey(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key->KeyCode : 0;
}

}  // namespace

MediaServerSetupDialog::MediaServerSetupDialog(XObject* link, XHandle argument)
    : MediaPlayerDialogTemplate(link, argument) {
  OnSetBounds(MakeRect(0, 0, 730, 400));
  WidgetOrigin = XPoint{120, 105};
  OnSetFrameWidth(0);
  NextState = &MediaPlayerSetupMenu::EwClass;
  // Each heading stands about centred over its column. The list begins at x 26, so its name column
  // from 32 to 222 lies at 58 to 248 here, with its middle at 153; the heading's middle is at 154.
  MakeHeading(NameHeading, MakeRect(110, 46, 199, 68));
  MakeHeading(AddressHeading, MakeRect(295, 46, 383, 68));
  MakeHeading(WakeOnLanHeading, MakeRect(430, 46, 521, 68));
  for (Views::Text* heading : {&NameHeading, &AddressHeading, &WakeOnLanHeading}) Add(heading, 0);
  // The button gets no text here, since SetTexts() supplies it at the end of the constructor.
  NonMenuSystem::SetUpDialogButton(DoneButton, MakeRect(556, 266, 636, 291), nullptr,
                                   Ew::MakeSlot<&MediaServerSetupDialog::DoDone>(this),
                                   Bitmaps::SelectButtonNonFocused, Bitmaps::SelectButtonFocused);
  Add(&DoneButton, 0);
  ServerList.OnSetBounds(MakeRect(26, 76, 546, 296));
  // Every key in the list keeps the dialog open as long as a key on it would.
  ServerList.FocusMove = Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this);
  Add(&ServerList, 0);
  OnSetFocus(&ServerList);
  SetTexts();
}

// Holds all texts that depend on the language, so the constructor and EwReInit() set the same
// ones. A new text belongs here, or it would keep the old language.
void MediaServerSetupDialog::SetTexts() {
  OnSetCaption(Strings::Text(MediaSetup::MediaServerSetup));
  NameHeading.OnSetString(Strings::Text(MediaEntry::DeviceName));
  AddressHeading.OnSetString(Strings::Text(MediaSetup::MacAddress));
  WakeOnLanHeading.OnSetString(Strings::Text(MediaSetup::WakeOnLan));
  DoneButton.OnSetText(Strings::Text(Strings::SID_DONE));
}

void MediaServerSetupDialog::EwReInit() {
  MediaPlayerDialogTemplate::EwReInit();
  SetTexts();
}

void MediaServerSetupDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MediaPlayerDialogTemplate::Initialize(parameter);
  if (OwnerSubSystem)
    OwnerSubSystem->UpdateHelp(HelpMask, MenuSystem::JoinHelpTexts({&Strings::SID_SELECT_DESELECT, &MediaSetup::Page,
                                                                    &MediaEntry::HelpUpdate, &Strings::SID_BACK}));
  ServerList.Initialize(Primitives::NewRoutingParameter(this));
}

// The focus does not wrap: left always means the list and right the button, wherever the focus
// was.
XObject* MediaServerSetupDialog::HandleEvent(Core::Event* event) {
  switch (DownKey(event)) {
    case Core::Left:
      OnSetFocus(&ServerList);
      return this;
    case Core::Right:
      OnSetFocus(&DoneButton);
      return this;
    case Core::Red:
      ServerList.Initialize(Primitives::NewRoutingParameter(this));
      return this;
    default:
      return MediaPlayerDialogTemplate::HandleEvent(event);
  }
}

// Without an owner or a next state the dialog simply stays open.
void MediaServerSetupDialog::DoDone(XObject*) {
  if (!OwnerSubSystem || !NextState) return;
  // Taken before Close(), so the subsystem can still be reached afterwards, whatever closing does
  // to the dialog's own reference.
  Ew::Ref<NonMenuSystem::NonMenuSystem> popups = OwnerSubSystem;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  Close();
  popups->ChangeState(state);
}

}  // namespace MediaPlayer

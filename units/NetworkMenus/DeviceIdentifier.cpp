/*
 * Shows one value under a label and fills it in when the dialog is initialized, so the constructor
 * sets up just the layout, fonts and captions. A press of OK leaves the dialog, either back to the
 * page held in PrevState or, where there is none, by clearing everything. Other events go on to
 * the base class.
 */
#include "units/NetworkMenus/DeviceIdentifier.h"

#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/NetworkStatus/Texts.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(Network::ESNDialog, NonMenuSystem::BorderWidgetClass)

namespace Network {

using Core::MakeRect;

ESNDialog::ESNDialog(XObject* link, XHandle argument) : NonMenuSystem::BorderWidgetClass(link, argument) {
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  for (Views::Text* text : {&Label, &Value}) {
    text->OnSetFont(medium);
    text->OnSetColor(SkinBin::Art::StandardTextColor);
    text->OnSetAlignH(0);
    text->OnSetAlignV(1);
    Add(text, 0);
  }
  // Wider and taller than the value: the label's text and font need it.
  Label.OnSetBounds(MakeRect(18, 38, 462, 62));
  Label.OnSetString(EwGetVariantOfString(&NetworkStatus::TextStreamingServiceESN));
  Value.OnSetBounds(MakeRect(18, 68, 118, 92));
  Value.OnSetAutoSize(true);
  OnSetBounds(MakeRect(0, 0, 480, 120));
  PrevState = &MenuSystem::NetflixSetupMenu::EwClass;
  OnSetCaption(EwGetVariantOfString(&NetworkStatus::TextESN));
}

void ESNDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::BorderWidgetClass::Initialize(parameter);
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(0x40000, EwGetVariantOfString(&NetworkStatus::TextBack));
  Value.OnSetString(MainApp::DeviceInterface()->GetNetflixESN());
}

XObject* ESNDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // The release of OK is passed on as well, so one push of the key leaves the dialog once.
  if (!key || !key->IsDown || key->KeyCode != Core::Ok) return NonMenuSystem::BorderWidgetClass::HandleEvent(event);
  // The constructor sets PrevState, but the test is made at the key press, so a dialog whose
  // PrevState has been cleared since can still be left.
  if (PrevState)
    EnterPrevState(this);
  else
    ClearAll(this);
  return this;
}

}  // namespace Network

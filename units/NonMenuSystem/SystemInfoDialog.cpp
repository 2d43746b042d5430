/*
 * Builds three information pop-ups: the constructors lay out the fixed texts, and Initialize fills
 * in what has to be asked of the device. The first one also collects digit presses in a buffer,
 * compares every four of them with the access code and, on a match, closes itself and opens the
 * class registered through SetServiceMenuClass. All three pick out key presses with KeyPress and
 * pass what they do not use to their base class. Help bar and state changes go through
 * OwnerSubSystem, which may be null.
 */
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/NonMenuSystem/QuickMenuScreen.h"

#include <string>

#include "runtime/ewresource.h"
#include "storage/pin.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(NonMenuSystem::SystemInfoDialog, NonMenuSystem::BorderWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::WyrSystemInfoDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::SoftwareLicencesDialog, NonMenuSystem::BorderWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;
using SkinBin::Art::Bitmap;
using SkinBin::Art::Font;

namespace {

constexpr XColor kSystemInfoDialogHeadingColor{0xBD, 0x91, 0x7A, 0xFF};
constexpr int32_t kSystemInfoDialogPopupLayer = 32;
constexpr int32_t kShortTimeOut = 6000;

// The service access code: a setting of the store with a built-in default.
constexpr const char* kAccessCodeKey = "ServiceAccessCode";
constexpr const char* kAccessCode = "8419";

// The maker's support contacts: settings of the store with these defaults.
struct SupportContact {
  // The name of the setting in the store; the fallback is used when the store has no text under
  // it.
  const char* key;
  const char* fallback;
};
constexpr SupportContact kUSWeb{"SupportWebUS", "www.korvane.com/support"};
constexpr SupportContact kUSPhone{"SupportPhoneUS", "1-877-555-0142"};
constexpr SupportContact kCanadaWeb{"SupportWebCanada", "www.korvane.ca/support"};
constexpr SupportContact kMexicoWeb{"SupportWebMexico", "www.korvane.com.mx/soporte"};
constexpr SupportContact kMexicoPhone{"SupportPhoneMexico", "01-800-555-0168"};

// Stays null until SetServiceMenuClass is called; a matching code then closes the dialog and opens
// nothing.
XClass gServiceMenu = nullptr;

// A missing store, a missing setting and an empty one all lead to the default, so a support line
// is not left without its contact.
XString Setting(const SupportContact& contact) {
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  XString value = store ? store->GetString(EwNewStringAnsi(contact.key)) : nullptr;
  return EwGetStringLength(value) > 0 ? value : EwNewStringAnsi(contact.fallback);
}

// Builds the text from left to right, starting from a null string; an empty list gives null.
XString Join(std::initializer_list<XString> parts) {
  XString out = nullptr;
  for (XString part : parts) out = EwConcatString(out, part);
  return out;
}

XString Space() { return EwNewStringAnsi(" "); }
XString Colon() { return EwNewStringAnsi(": "); }

// The view sizes itself to its text, so the bounds passed in mainly fix where it starts. Font and
// alignment are set before the string.
void SetUpText(Views::Text& view, XRect bounds, XString text, XColor color, uint16_t alignH) {
  view.OnSetBounds(bounds);
  view.OnSetFont(Font(Fonts::MediumFont));
  view.OnSetColor(color);
  view.OnSetAlignH(alignH);
  view.OnSetAutoSize(true);
  view.OnSetString(text);
}

// Relies on the codes from Key0 to Key9 following one another, as does the conversion to a
// character in HandleEvent.
bool SystemInfoDialogIsDigit(uint16_t code) { return code >= Core::Key0 && code <= Core::Key9; }

// Null for a key release as well as for other events, so that pressing and releasing a digit
// enters it once.
Core::KeyEvent* KeyPress(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key : nullptr;
}

}  // namespace

void SetServiceMenuClass(XClass menu) { gServiceMenu = menu; }

XClass ServiceMenuClass() { return gServiceMenu; }

// SystemInfoDialog

SystemInfoDialog::SystemInfoDialog(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 702, 463));
  WidgetOrigin = XPoint{130, 39};
  Layer = kSystemInfoDialogPopupLayer;
  OnSetTimeOutValue(kShortTimeOut);
  OnSetCaption(Strings::Text(Strings::SID_SYSTEM_INFORMATION));
  BodyRect.OnSetBounds(MakeRect(19, 36, 685, 448));
  BodyRect.OnSetColor(SkinBin::Art::DialogBodyColor);
  Add(&BodyRect, 0);

  SetUpText(SupportHeading, MakeRect(279, 40, 435, 64), Strings::Text(Strings::SID_SUPPORT_INFORMATION),
            kSystemInfoDialogHeadingColor, 1);
  // A multiline view that keeps its fixed bounds, so it is set up by hand: SetUpText takes a
  // single-line text and turns auto-size on.
  SupportIntro.OnSetBounds(MakeRect(30, 76, 670, 136));
  SupportIntro.OnSetFont(Font(Fonts::MediumFont));
  SupportIntro.OnSetColor(SkinBin::Art::StandardTextColor);
  SupportIntro.OnSetAlignH(0);
  SupportIntro.OnSetString(Strings::Text(Strings::SID_SUPPORT_INTRO));
  XString call = Strings::Text(Strings::SID_SUPPORT_CALL);
  SetUpText(SupportLine1, MakeRect(30, 134, 365, 156),
            Join({Strings::Text(Strings::SID_SUPPORT_US_WEB), Space(), Setting(kUSWeb)}), SkinBin::Art::StandardTextColor, 0);
  SetUpText(SupportLine2, MakeRect(30, 158, 196, 180), Join({call, Space(), Setting(kUSPhone)}), SkinBin::Art::StandardTextColor, 0);
  SetUpText(SupportLine3, MakeRect(30, 195, 352, 217),
            Join({Strings::Text(Strings::SID_SUPPORT_CANADA_WEB), Space(), Setting(kCanadaWeb)}), SkinBin::Art::StandardTextColor, 0);
  SetUpText(SupportLine4, MakeRect(30, 233, 405, 255),
            Join({Strings::Text(Strings::SID_SUPPORT_MEXICO_WEB), Space(), Setting(kMexicoWeb)}), SkinBin::Art::StandardTextColor, 0);
  SetUpText(SupportLine5, MakeRect(30, 256, 205, 278), Join({call, Space(), Setting(kMexicoPhone)}), SkinBin::Art::StandardTextColor, 0);
  SetUpText(SupportLine6, MakeRect(30, 295, 400, 317), Strings::Text(Strings::SID_SUPPORT_OTHER), SkinBin::Art::StandardTextColor, 0);
  SetUpText(SupportLine7, MakeRect(30, 334, 358, 356), Strings::Text(Strings::SID_SUPPORT_HAVE_INFO), SkinBin::Art::StandardTextColor,
            0);
  // Only the label for now; Initialize replaces it with the label and the value read from the
  // device. The same goes for the version below.
  SetUpText(ModelText, MakeRect(70, 363, 160, 385),
            EwConcatString(Strings::Text(Strings::SID_MODEL_NAME), EwNewStringAnsi(":")), SkinBin::Art::StandardTextColor, 0);
  SetUpText(VersionText, MakeRect(70, 391, 191, 413),
            EwConcatString(Strings::Text(Strings::SID_SOFTWARE_VERSION), EwNewStringAnsi(":")), SkinBin::Art::StandardTextColor, 0);
  // Added after BodyRect, so that the texts are painted over it.
  for (Core::View* view : std::initializer_list<Core::View*>{
           &SupportHeading, &SupportIntro, &SupportLine1, &SupportLine2, &SupportLine3, &SupportLine4, &SupportLine5,
           &SupportLine6, &SupportLine7, &ModelText, &VersionText})
    Add(view, 0);
}

// Wipes a partly typed code, which would otherwise stay in memory after the dialog is gone.
SystemInfoDialog::~SystemInfoDialog() { ClearCode(); }

void SystemInfoDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BorderWidgetClass::Initialize(parameter);
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(HelpReturn, Strings::Text(Strings::SID_BACK));
  SkinBin::Wrapper* device = Device();
  // Without a device both values stay null and the two lines show their labels alone.
  XString model = device ? device->GetModelInfo()->ModelName.get() : nullptr;
  XString version = device ? device->GetFirmwareVersion() : nullptr;
  ModelText.OnSetString(Join({Strings::Text(Strings::SID_MODEL_NAME), Colon(), model}));
  VersionText.OnSetString(Join({Strings::Text(Strings::SID_SOFTWARE_VERSION), Colon(), version}));
}

// Uses OK and the digits and leaves every other key to the base class. Four digits make one
// attempt; a wrong one gives no sign and the next digit starts a new attempt.
XObject* SystemInfoDialog::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyPress(event);
  if (!key || key->KeyCode == Core::NoKey) return BorderWidgetClass::HandleEvent(event);
  if (key->KeyCode == Core::Ok) {
    // Goes back to the state the dialog was opened from, or clears the pop-ups away when there is
    // none.
    if (PrevState) EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
    else EwSignal(Ew::MakeSlot<&WidgetClass::ClearAll>(this), this);
    return this;
  }
  if (!SystemInfoDialogIsDigit(key->KeyCode)) return BorderWidgetClass::HandleEvent(event);
  // Each digit restarts the short time-out, so the dialog does not close in the middle of a code.
  ResetTimeout(this);
  // Key0 + 7 becomes the character '7'. CodeDigits is 0 to 3 here because the fourth digit resets
  // it below, so no digit lands in the fifth byte, which is kept for the end of the string.
  CodeBuffer[CodeDigits++] = static_cast<char>('0' + (key->KeyCode - Core::Key0));
  if (CodeDigits < CodeLength) return this;
  // The comparison needs the buffer, so it comes before the wipe; the wipe comes before the menu
  // opens, so the digits are gone whatever the result.
  bool match = CodeMatches();
  ClearCode();
  if (match) EwSignal(Ew::MakeSlot<&SystemInfoDialog::ShowZorvikMenu>(this), this);
  return this;
}

void SystemInfoDialog::ClearCode() {
  PIN_Wipe(CodeBuffer, sizeof CodeBuffer);
  CodeDigits = 0;
}

bool SystemInfoDialog::CodeMatches() const {
  // The stored code may be a hash or a plain code; the helper compares
  // either in constant time.
  std::string stored = kAccessCode;
  // A code in the store takes the place of the built-in one; without a store, or with an empty
  // setting, the built-in one counts.
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) {
    XString value = store->GetString(EwNewStringAnsi(kAccessCodeKey));
    int32_t length = EwGetStringLength(value);
    if (length > 0) {
      // One character more than the text makes room for the terminating zero: a code of four
      // characters is converted in five bytes and then cut back to four. Characters that ANSI
      // lacks become question marks.
      stored.assign(static_cast<size_t>(length) + 1, '\0');
      EwStringToAnsi(value, stored.data(), length + 1, '?');
      stored.resize(static_cast<size_t>(length));
    }
  }
  bool match = PIN_Matches(stored.c_str(), CodeBuffer) == 1;
  // The local copy is wiped before the string gives its memory back.
  PIN_Wipe(stored.data(), stored.size());
  return match;
}

// Prepares the whole state while the dialog is still open and closes it only then, so the class to
// return to and the opening mode are taken from a live dialog.
void SystemInfoDialog::ShowZorvikMenu(XObject*) {
  NonMenuSystem* owner = OwnerSubSystem;
  if (!owner) return;
  XClass menu = ServiceMenuClass();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = menu;
  // Leaving the menu can thus lead back to this dialog's class.
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = 0;
  // The quick menu wins when both flags are set; with neither, OpenMode keeps its initial value.
  if (FromQuickMenu) open->OpenMode = Constants::MSG_FROM_QUICKMENU;
  else if (MenuTriggered) open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  state->Parameter = open;
  Close();
  // The dialog has closed by now even if no menu class is registered.
  if (menu) owner->ChangeState(state);
}

// WyrSystemInfoDialog

WyrSystemInfoDialog::WyrSystemInfoDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 620, 420));
  IsShortcut = true;
  OnSetCaption(Strings::Text(Strings::SID_SYSTEM_INFORMATION));
  OnSetFrameWidth(0);
  OnSetTimeOutValue(15000);
  InfoList.OnSetBounds(MakeRect(6, 56, 446, 326));
  // HandleEvent restarts the time-out only for LEFT and RIGHT, so the list is given the slot to
  // restart it itself.
  InfoList.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  OkButton.OnSetBounds(MakeRect(456, 296, 526, 326));
  OkButton.OnSetText(Strings::Text(Strings::SID_OK));
  OkButton.OnSetNonfocused_Bitmap(Bitmap(Bitmaps::ChannelLockButtonNonfocus));
  OkButton.OnSetFocused_Bitmap(Bitmap(Bitmaps::ChannelLockButtonFocus));
  OkButton.OnSetFocused_TextFont(Font(Fonts::BannerBasicInfo));
  OkButton.OnSetOnActivate(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this));
  LogoImage.OnSetBounds(MakeRect(452, 60, 542, 96));
  LogoImage.OnSetBitmap(Bitmap(Bitmaps::WyrLogo));
  LogoImage.OnSetAutoSize(true);
  Add(&InfoList, 0);
  Add(&OkButton, 0);
  Add(&LogoImage, 0);
  OnSetFocus(&InfoList);
}

void WyrSystemInfoDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  // Opened from the quick menu, OK and Back both go back to it.
  if (FromQuickMenu) NextState = PrevState = GetQuickMenuScreen().QuickMenu;
  // The list gets the same parameter object with Parent changed to this dialog, which is why the
  // base class is initialized first, with the original Parent. A null parameter is replaced by a
  // new one, as the list needs a Parent in either case.
  auto* list = parameter ? parameter : Ew::New<Primitives::KeyRoutingParameter>();
  list->Parent = this;
  InfoList.Initialize(list);
}

XObject* WyrSystemInfoDialog::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyPress(event);
  if (!key || (key->KeyCode != Core::Left && key->KeyCode != Core::Right))
    return WyrWidgetClass::HandleEvent(event);
  // LEFT acts only from the button and RIGHT only from the list. In the other direction the focus
  // stays, but the press is still used up and restarts the time-out.
  if (key->KeyCode == Core::Left && Focus.get() == &OkButton) OnSetFocus(&InfoList);
  else if (key->KeyCode == Core::Right && Focus.get() == &InfoList) OnSetFocus(&OkButton);
  ResetTimeout(this);
  return this;
}

// SoftwareLicencesDialog

SoftwareLicencesDialog::SoftwareLicencesDialog(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 730, 400));
  Layer = kSystemInfoDialogPopupLayer;
  OnSetTimeOutValue(kShortTimeOut);
  OnSetCaption(Strings::Text(Strings::SID_SOFTWARE_LICENCES));
  BodyRect.OnSetBounds(MakeRect(19, 36, 709, 381));
  BodyRect.OnSetColor(SkinBin::Art::DialogBodyColor);
  LicenceText.OnSetBounds(MakeRect(30, 45, 670, 375));
  // The text keeps clear of the page's edges.
  LicenceText.TextView.OnSetBounds(MakeRect(4, 0, 636, 330));
  LicenceText.OnSetPixelPerLine(XPoint{10, 22});
  LicenceText.OnSetFont(Font(Fonts::MediumFont));
  LicenceText.OnSetColor(SkinBin::Art::StandardTextColor);
  LicenceText.OnSetPageUpKey(Core::SkipBack);
  LicenceText.OnSetPageDownKey(Core::SkipForward);
  // Stands in until Initialize reads the licence file, and stays if there is no device.
  LicenceText.OnSetString(Strings::Text(Strings::SID_LICENCE_PLACEHOLDER));
  LicenceText.OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  // The body goes in first so that the text is painted over it.
  Add(&BodyRect, 0);
  Add(&LicenceText, 0);
  OnSetFocus(&LicenceText);
}

void SoftwareLicencesDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BorderWidgetClass::Initialize(parameter);
  if (OwnerSubSystem)
    OwnerSubSystem->UpdateHelp(HelpUD | HelpReturn,
                               Join({Strings::Text(Strings::SID_SCROLL), EwNewStringAnsi(","),
                                     Strings::Text(Strings::SID_BACK)}));
  // The file is read at each opening rather than in the constructor, and replaces the placeholder
  // whole.
  SkinBin::Wrapper* device = Device();
  if (device) LicenceText.OnSetString(device->ReadFromFile(EwNewStringAnsi(LicencePath)));
}

XObject* SoftwareLicencesDialog::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyPress(event);
  // OK is caught before the base class sees it, with the same choice as in SystemInfoDialog: back
  // to the previous state, or clear all when there is none.
  if (key && key->KeyCode == Core::Ok) {
    if (PrevState) EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
    else EwSignal(Ew::MakeSlot<&WidgetClass::ClearAll>(this), this);
    return this;
  }
  // The text scrolls on the arrows and page keys; those that reach the
  // dialog came past one of its ends and are swallowed.
  if (key && (key->KeyCode == Core::SkipBack || key->KeyCode == Core::SkipForward)) return this;
  return BorderWidgetClass::HandleEvent(event);
}

}  // namespace NonMenuSystem

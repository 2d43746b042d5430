/*
 * Builds the pop-ups that ask for or confirm a 3D setting and turns the viewer's answer into
 * values in the device's ThreeDState. The three choice pop-ups share SelectMode, which lays out
 * the icon buttons, moves the focus and fires OnExit, while each subclass supplies the slots
 * behind its buttons. Those slots store the answer, clear the screen and go on through NextState,
 * usually to Start3DWizard, which tells by the class of the previous screen where to resume.
 * DisplayMode and StartMessage stand apart from that base: one shows an icon for the DisplayState
 * it finds on opening, the other a text that leads back to the wizard.
 */
#include "units/MenuSystem/ThreeDPopups.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Core/KeyCodes.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/ThreeD/Texts.h"
#include "units/MenuSystem/ThreeDWizard.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(ThreeD::SelectMode, NonMenuSystem::BorderWidgetClass)
EW_DEFINE_CLASS(ThreeD::IconButton, Button::IconButton)
EW_DEFINE_CLASS(ThreeD::SelectMode_Button, ThreeD::SelectMode)
EW_DEFINE_CLASS(ThreeD::SelectMode_Flag, ThreeD::SelectMode)
EW_DEFINE_CLASS(ThreeD::SelectFormat, ThreeD::SelectMode)
EW_DEFINE_CLASS(ThreeD::DisplayMode, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(ThreeD::StartMessage, NonMenuSystem::WidgetClass)

namespace ThreeD {

using Core::MakeRect;
using NonMenuSystem::Device;

namespace {

constexpr XColor kPopupText{0xC8, 0xC8, 0xC8, 0xFF};
constexpr XColor kButtonCaption{0xCC, 0xCC, 0xCC, 0xFF};
constexpr int32_t kChoiceTimeOut = 6000;
constexpr int32_t kFormatTimeOut = 8000;
constexpr int32_t kNoticeTimeOut = 20000;

}  // namespace

XString Text3D(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

XString JoinLines(std::initializer_list<const XVariant<XStringConst>*> lines) {
  XString joined = nullptr;
  for (const XVariant<XStringConst>* line : lines) {
    // The break goes in only once something has been joined, so the result neither starts nor ends
    // with one of these breaks: texts A, B and C give A, break, B, break, C.
    if (joined) joined = EwConcatStringChar(joined, '\n');
    joined = EwConcatString(joined, Text3D(*line));
  }
  return joined;
}

// SelectMode

SelectMode::SelectMode(XObject* link, XHandle argument) : NonMenuSystem::BorderWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_3D_Dialog;
  // The default for the choice pop-ups; SelectMode_Flag sets 0 and SelectFormat sets
  // kFormatTimeOut after this constructor has run.
  OnSetTimeOutValue(kChoiceTimeOut);
  OnSetCaption(Text3D(TxtDisplayModeSelect));
  // The line reaches across the pop-up so that it reads as one line in
  // every language; it grows downward, never over the caption.
  MessageText.OnSetBounds(MakeRect(18, 40, 452, 62));
  MessageText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  MessageText.OnSetColor(kPopupText);
  MessageText.OnSetAlignH(0);
  MessageText.OnSetAlignV(0);
  MessageText.OnSetAutoSize(true);
  MessageText.OnSetString(Text3D(TxtPleaseSelect));
  Add(&MessageText, 0);
  OnSetBounds(MakeRect(0, 0, 470, 190));
}

// One bitmap serves the nonfocused, default and disabled looks, so a button changes its picture
// only for the focus. The slots are left to the subclass, which must connect them itself.
void SelectMode::SetUpButton(::Button::IconButton& button, XRect bounds, const XVariant<XResourceData>& normal,
                             const XVariant<XResourceData>& focused) {
  Resources::Bitmap* plain = SkinBin::Art::Bitmap(normal);
  button.OnSetBounds(bounds);
  button.OnSetNonfocused_Icon(plain);
  button.OnSetDefault_Icon(plain);
  button.OnSetDisabled_Icon(plain);
  button.OnSetFocused_Icon(SkinBin::Art::Bitmap(focused));
  button.OnSetIcon(plain);
  Add(&button, 0);
}

void SelectMode::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::BorderWidgetClass::Initialize(parameter);
  // The help bar belongs to the owning subsystem, so without an owner the pop-up opens with no
  // help texts.
  if (OwnerSubSystem)
    OwnerSubSystem->UpdateHelp(NonMenuSystem::HelpLR | NonMenuSystem::HelpExit,
                               MenuSystem::JoinHelpTexts({&Strings::SID_OK, &Strings::SID_HELP_EXIT}));
}

// Events that are not key presses go straight to the base class. The keys with a case of their own
// are consumed and restart the time-out; any other key is left to the base class, without a
// restart here.
XObject* SelectMode::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = ::MenuSystem::PressedKey(event);
  if (!key) return NonMenuSystem::BorderWidgetClass::HandleEvent(event);
  Forms::Ctrl* focus = Forms::AsCtrl(Focus);
  switch (key->KeyCode) {
    case Core::Ok:
      // The focused button has acted on it already.
      break;
    case Core::Exit:
    case Core::Clear:
      // What leaving means is up to the subclass: OnExit closes the pop-up in SelectMode_Button,
      // counts as the answer 2D in SelectMode_Flag and accepts the current format in SelectFormat.
      EwSignal(OnExit, this);
      break;
    case Core::Left: {
      // No focus and no earlier control both end in null, and the last control is taken instead.
      // With two buttons, Left on the first therefore lands on the second; Right wraps the same
      // way to the first.
      Forms::Ctrl* previous = focus ? GetPrevCtrl(focus) : nullptr;
      if (!previous) previous = GetLastCtrl();
      if (previous) OnSetFocus(previous);
      break;
    }
    case Core::Right: {
      Forms::Ctrl* next = focus ? GetNextCtrl(focus) : nullptr;
      if (!next) next = GetFirstCtrl();
      if (next) OnSetFocus(next);
      break;
    }
    default:
      return NonMenuSystem::BorderWidgetClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

// IconButton

IconButton::IconButton(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  // The caption gets one font and one colour for all the states set here, so moving the focus does
  // not alter it; the focused icon from SetUpButton marks the choice.
  Resources::Font* font = SkinBin::Art::Font(Fonts::MediumFont);
  OnSetNonfocused_TextColor(kButtonCaption);
  OnSetFocused_TextColor(kButtonCaption);
  OnSetDefault_TextColor(kButtonCaption);
  OnSetNonfocused_TextFont(font);
  OnSetFocused_TextFont(font);
  OnSetDefault_TextFont(font);
  OnSetTextFont(font);
  OnSetTextColor(kButtonCaption);
  CaptionText.OnSetAlignV(2);
}

// The base class refreshes first and the layout here is applied over its result, so the order must
// stay.
void IconButton::Refresh() {
  ::Button::IconButton::Refresh();
  // The icon at the top, the caption along the bottom.
  int32_t w = Core::RectWidth(Bounds);
  // The icon keeps its size and is only moved: centred across, 10 pixels from the top. In a button
  // 145 wide, an icon 75 wide gets x = (145 - 75) / 2 = 35.
  XPoint size = Core::RectSize(IconImage.Bounds);
  int32_t x = (w - size.X) / 2;
  IconImage.OnSetBounds(MakeRect(x, 10, x + size.X, 10 + size.Y));
  // Auto-size goes off so that the caption box keeps the full size of the button; the vertical
  // alignment set in the constructor then places the text against the button's lower edge.
  CaptionText.OnSetAutoSize(false);
  CaptionText.OnSetBounds(MakeRect(0, 0, w, Core::RectHeight(Bounds)));
}

// SelectMode_Button

SelectMode_Button::SelectMode_Button(XObject* link, XHandle argument) : SelectMode(link, argument) {
  SetUpButton(ConvertButton, MakeRect(110, 80, 230, 170), Bitmaps::Mode3D_2Dto3D, Bitmaps::Mode3D_2Dto3D_Focus);
  SetUpButton(ThreeDButton, MakeRect(242, 80, 362, 170), Bitmaps::Mode3D_3D, Bitmaps::Mode3D_3D_Focus);
  // Both buttons share one slot, which tells them apart by the sender.
  ConvertButton.OnSetOnActivate(Ew::MakeSlot<&SelectMode_Button::SelectModeSlot>(this));
  ThreeDButton.OnSetOnActivate(Ew::MakeSlot<&SelectMode_Button::SelectModeSlot>(this));
  // Leaving by Exit or the 3D key only closes the pop-up; DisplayState, Mode and the remembered
  // choice stay as they were.
  OnExit = Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(this);
  OnSetFocus(&ConvertButton);
}

void SelectMode_Button::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SelectMode::Initialize(parameter);
  // ModeChoice3D is written by SelectModeSlot: 1 for the 3D button, 0 for the conversion. For any
  // value but 1 the focus from the constructor stays on ConvertButton.
  if (Device()->ModeChoice3D == 1) OnSetFocus(&ThreeDButton);
}

XObject* SelectMode_Button::HandleEvent(Core::Event* event) {
  if (Core::KeyEvent* key = ::MenuSystem::PressedKey(event)) {
    // Return is swallowed and merely restarts the time, so it does not close this pop-up. A second
    // press of the 3D key does, by the same path as Exit.
    if (key->KeyCode == Core::Return) {
      ResetTimeout(this);
      return this;
    }
    if (key->KeyCode == Core::ThreeD) {
      EwSignal(OnExit, this);
      return this;
    }
  }
  return SelectMode::HandleEvent(event);
}

// Stores the choice both in ThreeDState, for the picture, and in ModeChoice3D, for the focus next
// time. The wizard opened at the end sees this class as its previous screen and begins with the
// check of the input format.
void SelectMode_Button::SelectModeSlot(XObject* sender) {
  SkinBin::Wrapper* device = Device();
  SkinBin::Setup3D& state = device->ThreeDState;
  ClearAll(this);
  if (sender == &ThreeDButton) {
    device->ModeChoice3D = 1;
    state.DisplayState = 1;
  } else {
    state.DisplayState = 3;
    // Only the conversion sets Mode here. The 3D button leaves it alone, since the frame formats,
    // Mode 2 and 3, are chosen in SelectFormat.
    state.Mode = 1;
    device->ModeChoice3D = 0;
  }
  NextState = &Start3DWizard::EwClass;
  EnterNextState(this);
}

// SelectMode_Flag

SelectMode_Flag::SelectMode_Flag(XObject* link, XHandle argument) : SelectMode(link, argument) {
  SetUpButton(ThreeDButton, MakeRect(110, 80, 230, 170), Bitmaps::Mode3D_3D, Bitmaps::Mode3D_3D_Focus);
  SetUpButton(TwoDButton, MakeRect(242, 80, 362, 170), Bitmaps::Mode3D_2D, Bitmaps::Mode3D_2D_Focus);
  ThreeDButton.OnSetOnActivate(Ew::MakeSlot<&SelectMode_Flag::SelectModeSlot>(this));
  TwoDButton.OnSetOnActivate(Ew::MakeSlot<&SelectMode_Flag::SelectModeSlot>(this));
  // Starts 6 pixels higher than in the base class, because the text now has at least two lines and
  // the buttons begin at y = 80.
  MessageText.OnSetBounds(MakeRect(18, 34, 452, 56));
  MessageText.OnSetString(EwConcatString(EwConcatStringChar(Strings::Text(Strings::SID_MSG_3D_DETECTED), '\n'),
                                         Text3D(TxtPleaseSelect)));
  // Exit goes to the same slot as the buttons, with the pop-up itself as sender. That is not
  // ThreeDButton, so leaving counts as choosing 2D.
  OnExit = Ew::MakeSlot<&SelectMode_Flag::SelectModeSlot>(this);
  // Stays until the viewer chooses.
  OnTimeOut = XSlot{};
  OnSetTimeOutValue(0);
  OnSetFocus(&ThreeDButton);
}

XObject* SelectMode_Flag::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = ::MenuSystem::PressedKey(event);
  // Return is consumed without effect, so the question stays on the screen.
  if (key && key->KeyCode == Core::Return) return this;
  return SelectMode::HandleEvent(event);
}

// The 3D button starts the wizard. Every other sender, TwoDButton or the pop-up on Exit, switches
// to 2D and gets the mode icon only if the set was showing 3D before.
void SelectMode_Flag::SelectModeSlot(XObject* sender) {
  SkinBin::Setup3D& state = Device()->ThreeDState;
  ClearAll(this);
  if (sender == &ThreeDButton) {
    state.DisplayState = 1;
    NextState = &Start3DWizard::EwClass;
    EnterNextState(this);
    return;
  }
  // Read before SwitchTo2DState, which may change DisplayState; afterwards the test below could no
  // longer tell what was on the screen.
  int32_t shown = state.DisplayState;
  state.DeferredFlag = 1;
  state.SwitchTo2DState(this);
  if (SkinBin::Setup3D::Is3DDisplay(shown)) {
    NextState = &DisplayMode::EwClass;
    EnterNextState(this);
  }
}

// SelectFormat

SelectFormat::SelectFormat(XObject* link, XHandle argument) : SelectMode(link, argument) {
  OnSetCaption(Text3D(TxtFormatSelect));
  // The line of text is not needed here, and its place from y = 40 to 62 would overlap the
  // buttons, which start at y = 50.
  MessageText.OnSetVisible(false);
  // Wide enough for the captions in every language.
  SetUpButton(SideBySideButton, MakeRect(85, 50, 230, 180), Bitmaps::Format3D_SBS, Bitmaps::Format3D_SBS_Focus);
  SetUpButton(TopAndBottomButton, MakeRect(240, 50, 385, 180), Bitmaps::Format3D_TAB, Bitmaps::Format3D_TAB_Focus);
  SideBySideButton.OnSetText(Strings::Text(Strings::SID_SIDE_BY_SIDE));
  TopAndBottomButton.OnSetText(Strings::Text(Strings::SID_TOP_AND_BOTTOM));
  // Reaching a button already selects its format, so pressing OK has nothing left to store and
  // only leaves the pop-up.
  for (IconButton* button : {&SideBySideButton, &TopAndBottomButton}) {
    button->OnSetOnFocus(Ew::MakeSlot<&SelectFormat::SelectFormatSlot>(this));
    button->OnSetOnActivate(Ew::MakeSlot<&SelectFormat::ExitSlot>(this));
  }
  OnExit = Ew::MakeSlot<&SelectFormat::ExitSlot>(this);
  OnSetTimeOutValue(kFormatTimeOut);
  OnTimeOut = Ew::MakeSlot<&SelectFormat::ExitSlot>(this);
  // Set here as the normal case; Initialize takes it back when the pop-up comes from a menu page.
  NextState = &Start3DWizard::EwClass;
  OnSetFocus(&SideBySideButton);
}

void SelectFormat::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SelectMode::Initialize(parameter);
  // From a menu page the choice is all there is: nothing follows.
  if (FromQuickMenu) NextState = nullptr;
  SkinBin::Wrapper* device = Device();
  int32_t mode = device->ThreeDState.Mode;
  // The format in force wins over the remembered one: Mode 3 focuses top-and-bottom, and Mode 2
  // keeps side-by-side even if FormatChoice3D is 1. With any other Mode, such as 1 after the
  // conversion, FormatChoice3D decides.
  if (mode == 3 || (mode != 2 && device->FormatChoice3D == 1)) OnSetFocus(&TopAndBottomButton);
}

XObject* SelectFormat::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = ::MenuSystem::PressedKey(event);
  // In the start sequence Return is swallowed; from a menu page it passes on to the base classes.
  if (key && key->KeyCode == Core::Return && !FromQuickMenu) return this;
  return SelectMode::HandleEvent(event);
}

void SelectFormat::SelectFormatSlot(XObject* sender) {
  SkinBin::Wrapper* device = Device();
  int32_t mode;
  if (sender == &SideBySideButton) {
    device->FormatChoice3D = 0;
    mode = 2;
  } else if (sender == &TopAndBottomButton) {
    device->FormatChoice3D = 1;
    mode = 3;
  } else {
    return;
  }
  SkinBin::Setup3D& state = device->ThreeDState;
  // FormatChoice3D is updated even when this test ends the slot. The picture is set anew only for
  // a real change, so focusing the button of the current format costs nothing.
  if (state.Mode == mode) return;
  // Mode is stored at once and only ApplyState waits, so another focus move in between is compared
  // with the new value.
  state.Mode = mode;
  EwIdleSignal(Ew::MakeSlot<&SkinBin::Setup3D::ApplyState>(&state));
}

void SelectFormat::ExitSlot(XObject*) {
  ClearAll(this);
  EnterNextState(this);
}

// DisplayMode

DisplayMode::DisplayMode(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_3D_Dialog;
  WidgetOrigin = XPoint{30, 430};
  Background.OnSetColor(XColor{0, 0, 0, 0});
  Icon.OnSetBounds(MakeRect(0, 0, 76, 76));
  Icon.OnSetAutoSize(true);
  Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::Mode3D_3D));
  Add(&Icon, 0);
  OnSetBounds(MakeRect(0, 0, 76, 76));
}

void DisplayMode::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  OnSetTimeOutValue(kChoiceTimeOut);
  // Read once on opening, so the icon does not follow later changes. A value without a case, such
  // as the 5 the wizard sets for an unsupported format, keeps the 3D icon from the constructor.
  switch (Device()->ThreeDState.DisplayState) {
    case 1: Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::Mode3D_3D)); break;
    case 2:
    case 4: Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::Mode3D_2D)); break;
    case 3: Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::Mode3D_2Dto3D)); break;
    default: break;
  }
}

XObject* DisplayMode::HandleEvent(Core::Event* event) {
  if (Core::KeyEvent* key = ::MenuSystem::PressedKey(event)) {
    // OK takes the icon away before its time is up, Clear is swallowed, and other keys go to the
    // base class.
    if (key->KeyCode == Core::Ok) {
      EwSignal(Ew::MakeSlot<&NonMenuSystem::WidgetClass::ClearAll>(this), this);
      return this;
    }
    if (key->KeyCode == Core::Clear) return this;
  }
  return NonMenuSystem::WidgetClass::HandleEvent(event);
}

// StartMessage

StartMessage::StartMessage(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_3D_Dialog;
  WidgetOrigin = XPoint{30, 300};
  NextState = &Start3DWizard::EwClass;
  OnSetTimeOutValue(kNoticeTimeOut);
  // The notice needs no key: when kNoticeTimeOut is over it continues to the wizard just as OK
  // does, and the wizard then clears the screen.
  OnTimeOut = Ew::MakeSlot<&NonMenuSystem::WidgetClass::EnterNextState>(this);
  Icon.OnSetBounds(MakeRect(10, 54, 86, 130));
  Icon.OnSetAutoSize(true);
  Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::Mode3D_3D));
  NoticeText.OnSetBounds(MakeRect(100, 9, 770, 189));
  NoticeText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  NoticeText.OnSetColor(kPopupText);
  NoticeText.OnSetAlignH(0);
  NoticeText.OnSetAlignV(0);
  NoticeText.OnSetAutoSize(true);
  NoticeText.OnSetString(JoinLines({&TxtInfoReadManual, &TxtNoticeIll, &TxtNoticeEyes, &TxtNoticeChildren}));
  Add(&Icon, 0);
  Add(&NoticeText, 0);
  OnSetBounds(MakeRect(0, 0, 900, 190));
}

void StartMessage::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  if (OwnerSubSystem)
    OwnerSubSystem->UpdateHelp(NonMenuSystem::HelpOk, Strings::Text(Strings::SID_HELP_EXIT));
}

XObject* StartMessage::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = ::MenuSystem::PressedKey(event);
  if (!key) return NonMenuSystem::WidgetClass::HandleEvent(event);
  if (key->KeyCode == Core::Ok || key->KeyCode == Core::Exit || key->KeyCode == Core::Clear) {
    EwSignal(Ew::MakeSlot<&NonMenuSystem::WidgetClass::EnterNextState>(this), this);
    return this;
  }
  // Any other key press is consumed here, so it restarts the time but does not reach the base
  // class while the notice is shown.
  ResetTimeout(this);
  return this;
}

}  // namespace ThreeD

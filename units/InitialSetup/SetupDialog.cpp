/*
 * Gives the set-up screens their common frame, layout, key handling and help. An Ok key or an
 * activated button ends in NextStep, and Return in PrevStep; both signal a slot with the dialog
 * itself as sender. Refresh computes the layout from the size and the frame width, and a change of
 * either posts a new one. The help of the focused button goes to the set-up group, which has to be
 * set on the dialog first.
 */
#include "units/InitialSetup/SetupDialog.h"

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(InitialSetup::InitialSetupDialog, Primitives::KeyRoutingForm)

namespace InitialSetup {

using Core::MakeRect;

namespace {

// The focused button at the end of the form's focus chain, if any.
SkinBin::Button* FocusedButton(Core::Group* group) {
  // The button test comes before the group test, so a button ends the walk even if it is a group
  // too. A view that is neither gives null.
  for (Core::View* view = group->Focus; view;) {
    if (auto* button = Ew::Cast<SkinBin::Button>(view)) return button;
    auto* inner = Ew::Cast<Core::Group>(view);
    view = inner ? inner->Focus.get() : nullptr;
  }
  return nullptr;
}

}  // namespace

XString EnterBackHelp() {
  return EwConcatString(EwConcatStringChar(Strings::Text(Strings::SID_ENTER), ','), Strings::Text(Strings::SID_BACK));
}

// InitialSetupDialog

InitialSetupDialog::InitialSetupDialog(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  WinID = WinIDs::WIN_ID_OutOfBox;
  Layer = 2;
  SubSystemClass = &MainApp::InitialSetup::EwClass;
  Background.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuideBackground));
  Divider.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::PopUpDivider));
  TitleText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  TitleText.OnSetColor(XColor{0x17, 0xD0, 0xE5, 0xFF});
  TitleText.OnSetAlignV(1);
  InfoText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  InfoText.OnSetColor(XColor{0xC8, 0xC8, 0xC8, 0xFF});
  InfoText.OnSetAlignV(0);
  Add(&Background, 0);
  Add(&Divider, 0);
  Add(&TitleText, 0);
  Add(&InfoText, 0);
  OnSetTitle(EwNewStringAnsi("Title"));
  OnSetBounds(MakeRect(0, 0, 576, 300));
}

void InitialSetupDialog::RefreshSlot(XObject*) { Refresh(); }

// Posted instead of called directly, so that a request made in a constructor reaches the
// subclass's Refresh after the object is complete.
void InitialSetupDialog::PostRefresh() { EwPostSignal(Ew::MakeSlot<&InitialSetupDialog::RefreshSlot>(this)); }

void InitialSetupDialog::OnSetBounds(XRect value) {
  // The sizes are compared around the base call, so a mere move posts nothing: the layout is
  // relative to the dialog's own corner.
  XPoint old = Core::RectSize(Bounds);
  Primitives::KeyRoutingForm::OnSetBounds(value);
  XPoint now = Core::RectSize(Bounds);
  if (old.X != now.X || old.Y != now.Y) PostRefresh();
}

void InitialSetupDialog::Refresh() {
  // At the default 576 x 300 with a frame of 34, the title covers x 45 to 531 and y 41 to 71, the
  // divider lies at y 71 to 73, and the information text covers x 58 to 518 and y 99 to 258.
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds), f = FrameWidth;
  Background.OnSetBounds(MakeRect(0, 0, w, h));
  TitleText.OnSetBounds(MakeRect(f + 11, f + 7, w - f - 11, f + 37));
  Divider.OnSetBounds(MakeRect(f + 5, f + 37, w - f - 5, f + 39));
  int32_t left = f + 24;
  InfoText.OnSetBounds(MakeRect(left, f + 39 + 26, w - left, h - f - 8));
}

void InitialSetupDialog::Open() {
  Primitives::KeyRoutingForm::Open();
  if (SkinBin::Button* button = FocusedButton(this)) ShowHelp(button->HelpMask, button->HelpString);
}

XObject* InitialSetupDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return Primitives::KeyRoutingForm::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Ok:
      // The dialog is the sender here, so an override that compares the sender with its buttons
      // finds no match and takes its default branch.
      NextStep(this);
      break;
    case Core::Exit:
    case Core::Clear:  // the one key besides Exit that leaves the set-up
      // Before the scan the set-up cannot be left.
      if (SetupStep >= 5) {
        // Emptied before the signal, so that the request for the next step names no following
        // screen.
        NextState = nullptr;
        NextStep(this);
      }
      break;
    case Core::Return:
      PrevStep(this);
      break;
    default:
      Forms::SelectByArrow(*this, key->KeyCode);
      break;
  }
  // The set-up keeps every key from the screens behind it.
  return this;
}

// The group decides by the sender which dialog asks, so the dialog always
// signals itself; the pressed button only chooses what is stored first.
void InitialSetupDialog::NextStep(XObject*) { EwSignal(OnNextStep, this); }

void InitialSetupDialog::PrevStep(XObject*) { EwSignal(OnPrevStep, this); }

void InitialSetupDialog::DoFocus(XObject* control) {
  if (auto* button = Ew::Cast<SkinBin::Button>(control)) ShowHelp(button->HelpMask, button->HelpString);
}

void InitialSetupDialog::ShowHelp(int32_t mask, XString text) {
  // Without a set-up group the help is dropped.
  if (InitialSetup) InitialSetup->UpdateHelp(mask, Ew::String(text));
}

void InitialSetupDialog::OnSetTitle(XString text) {
  Title = text;
  TitleText.OnSetString(text);
}

void InitialSetupDialog::OnSetInfo(XString text) {
  Info = text;
  InfoText.OnSetString(text);
}

void InitialSetupDialog::OnSetFrameWidth(int32_t width) {
  if (width == FrameWidth) return;
  // The frame counts on both sides, and the change applies to the present bounds, so a subclass
  // sets its declared size first. For example, 540 x 270 going from frame 34 to 0 changes by -68
  // and becomes 472 x 202.
  int32_t delta = 2 * (width - FrameWidth);
  FrameWidth = width;
  XRect bounds = Bounds;
  bounds.Point2.X += delta;
  bounds.Point2.Y += delta;
  OnSetBounds(bounds);
  PostRefresh();
}

SkinBin::Button* InitialSetupDialog::AddButton(XRect bounds, XString text, XString help, int32_t mask) {
  auto* button = Ew::New<SkinBin::Button>();
  button->OnSetBounds(bounds);
  button->OnSetText(text);
  button->OnSetHelpString(help);
  button->OnSetHelpMask(mask);
  // Activation arrives in the virtual NextStep with the button as sender, which is how a subclass
  // tells its buttons apart.
  button->OnSetOnActivate(Ew::MakeSlot<&InitialSetupDialog::ButtonActivated>(this));
  Add(button, 0);
  return button;
}

void InitialSetupDialog::ButtonActivated(XObject* sender) { NextStep(sender); }

}  // namespace InitialSetup

// The base of the first-time set-up screens: a framed dialog with a title and
// an information text whose keys and buttons ask the set-up group for the
// next or the previous step; the group does the switching.
#pragma once

#include "runtime/ewstring.h"
#include "units/Button/Button.h"
#include "units/InitialSetup/InitialSetup.h"
#include "units/Primitives/KeyRouting.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace InitialSetup {

// Help-bar icon masks.
inline constexpr int32_t HelpOkBack = 0x40200;

class InitialSetupDialog : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  // A frame width other than this changes the declared size by twice the difference.
  static constexpr int32_t DefaultFrameWidth = 34;

  InitialSetupDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetBounds(XRect value) override;
  void Refresh() override;
  // Also shows the help of the focused control.
  void Open() override;

  virtual void OnSetInfo(XString text);
  // Stores the choice of the sender (subclasses), then asks for the next step.
  virtual void NextStep(XObject* sender);
  // Shows the help of a control that reports its focus.
  virtual void DoFocus(XObject* control);

  void PrevStep(XObject* sender = nullptr);
  void OnSetTitle(XString text);
  void OnSetFrameWidth(int32_t width);
  XString OnGetTitle() const { return Title; }
  XString OnGetInfo() const { return Info; }
  int32_t OnGetFrameWidth() const { return FrameWidth; }
  int32_t OnGetSetupStep() const { return SetupStep; }
  void OnSetSetupStep(int32_t value) { SetupStep = value; }
  MainApp::InitialSetup* OnGetInitialSetup() const { return InitialSetup; }
  void OnSetInitialSetup(MainApp::InitialSetup* value) { InitialSetup = value; }
  void OnSetOnNextStep(XSlot value) { OnNextStep = value; }
  void OnSetOnPrevStep(XSlot value) { OnPrevStep = value; }
  void OnSetOnAbortSetup(XSlot value) { OnAbortSetup = value; }
  void OnSetOnCompleteSetup(XSlot value) { OnCompleteSetup = value; }

  // Passes a control's mask and captions to the set-up group's help bar.
  void ShowHelp(int32_t mask, XString text);
  void RefreshSlot(XObject* sender);
  void PostRefresh();

  Ew::String Title;
  Ew::String Info;
  int32_t SetupStep = 1;
  int32_t FrameWidth = DefaultFrameWidth;
  Ew::Ref<MainApp::InitialSetup> InitialSetup;
  XSlot OnNextStep;
  XSlot OnPrevStep;
  XSlot OnAbortSetup;
  XSlot OnCompleteSetup;
  Views::Frame Background{this, 0};
  Views::Frame Divider{this, 0};
  Views::Text TitleText{this, 0};
  Views::MultilineText InfoText{this, 0};

 protected:
  // A button at a declared position whose activation goes on to the next step.
  SkinBin::Button* AddButton(XRect bounds, XString text, XString help, int32_t mask);
  void ButtonActivated(XObject* sender);
};

// The help of a focused button of the set-up: "Enter" and "Back" in the current language.
XString EnterBackHelp();

}  // namespace InitialSetup

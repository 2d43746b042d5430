/*
 * Runs the device's network test and shows the outcome in two ways: a dialog that fills in a row
 * per test and stays until it is done, and a page that moves on to a success or failure page. Both
 * start the test and the device animation on opening, receive the answers as result events and
 * stop the animation on closing. Each has a time-out for answers that do not come: the dialog
 * marks the open rows as failed, the page goes to the failure page.
 */
#include "units/NetworkMenus/ConnectionTest.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/Network/NetworkTexts.h"
#include "units/NetworkStatus/Texts.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(Network::TestingButton, SkinBin::Button)
EW_DEFINE_CLASS(Network::ConnectionTestDialog, Network::NetworkStatusDialog)
EW_DEFINE_CLASS(Network::NetworkConnectionTest, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(Network::NetworkTestSuccess, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(Network::NetworkTestFail, Network::NetworkTestSuccess)

namespace Network {

using Core::MakeRect;

namespace {

constexpr int32_t kTestTimeOut = 120000;
constexpr int32_t kDoneTimeOut = 6000;
constexpr int32_t kSuccessDelay = 2000;
constexpr int32_t kResultPageTimeOut = 4000;
constexpr int32_t kWaitPeriod = 500;
constexpr int32_t kWaitSteps = 4;
constexpr XColor kDirectMessageBackground{0x36, 0x28, 0x1F, 0xFF};

XString TestText(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

// Returns the key only for a press of Exit or Clear, and null for releases and other events, so
// callers can use it as a condition.
Core::KeyEvent* ExitKey(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown && (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear) ? key : nullptr;
}

// Both Close methods ask this before calling their base and keep the answer. A form that is not in
// its parent then ends no test and stops no animation.
bool Attached(const Primitives::KeyRoutingForm& form) { return form.Parent && form.ParentGroup.get() == form.Parent.get(); }

}  // namespace

// The name service must have passed, so one without an answer also counts as failed. The time
// service counts only if the mask asks for it, and only an outright failure matters: with TestNTP
// not in the mask, a passed dns and a failed ntp give false.
bool TestFailedBy(int32_t mask, int32_t dns, int32_t ntp) {
  return dns != TestPassed || ((mask & TestNTP) != 0 && ntp == TestFailed);
}

// TestingButton

TestingButton::TestingButton(XObject* link, XHandle argument) : SkinBin::Button(link, argument) {
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  OnSetBounds(MakeRect(0, 0, 120, 30));
  OnSetUseBgImageFrame(false);
  // Every state gets the same colour and font, so the button looks no different for being disabled
  // below.
  for (auto setter : {&::Button::Button::OnSetNonfocused_TextColor, &::Button::Button::OnSetDefault_TextColor,
                      &::Button::Button::OnSetDisabled_TextColor, &::Button::Button::OnSetFocused_TextColor})
    (this->*setter)(SkinBin::Art::StandardTextColor);
  for (auto setter : {&::Button::Button::OnSetNonfocused_TextFont, &::Button::Button::OnSetDefault_TextFont,
                      &::Button::Button::OnSetDisabled_TextFont, &::Button::Button::OnSetFocused_TextFont})
    (this->*setter)(medium);
  OnSetNonfocused_Bitmap(nullptr);
  OnSetFocused_Bitmap(nullptr);
  // Starting at the left keeps the word in place while the dots come and go.
  OnSetTextAlignH(0);
  OnSetTextGap(2);
  // It shows a result and never takes the focus from the dialog's button.
  OnSetEnabled(false);
  OnSetDisabled_TextColor(SkinBin::Art::StandardTextColor);
  OnSetText(EwConcatString(TestText(NetworkStatus::TextTesting), EwNewStringAnsi(" ")));
  WaitTimer.OnSetPeriod(kWaitPeriod);
  WaitTimer.OnSetBegin(kWaitPeriod);
  WaitTimer.OnSetOnTrigger(Ew::MakeSlot<&TestingButton::WaitingSlot>(this));
  // The dots run from construction until Finish, so a new button already shows a test under way.
  WaitTimer.OnSetEnabled(true);
}

// The step runs 1, 2, 3, 0 and indexes kDots, which must have kWaitSteps entries. Step 0 matches
// the text set in the constructor.
void TestingButton::WaitingSlot(XObject*) {
  WaitStep = (WaitStep + 1) % kWaitSteps;
  static const char* const kDots[kWaitSteps] = {" ", " .", " ..", " ..."};
  OnSetText(EwConcatString(TestText(NetworkStatus::TextTesting), EwNewStringAnsi(kDots[WaitStep])));
}

// The timer must stop, or its next tick would write the waiting text over the result.
void TestingButton::Finish(XString result) {
  WaitTimer.OnSetEnabled(false);
  OnSetText(result);
}

// ConnectionTestDialog

ConnectionTestDialog::ConnectionTestDialog(XObject* link, XHandle argument) : NetworkStatusDialog(link, argument) {
  // The test is no join: nothing to end when it closes.
  WaitsForJoin = false;
  struct Row {
    TestingButton& button;
    Views::Text& label;
    const XVariant<XStringConst>& text;
    XRect buttonBounds;
    XRect labelBounds;
  };
  // The buttons are wider than the usual 120 px: a measured throughput such
  // as "18000KBit/sec" needs the room.
  const Row rows[] = {
      {DNSButton, DNSLabel, NetworkStatus::TextEstablishDNS, MakeRect(206, 66, 396, 96), MakeRect(36, 71, 196, 93)},
      {NTPButton, NTPLabel, NetworkStatus::TextEstablishNTP, MakeRect(206, 116, 396, 146), MakeRect(36, 123, 196, 145)},
      {ThroughputButton, ThroughputLabel, NetworkStatus::TextThroughput, MakeRect(206, 166, 396, 196),
       MakeRect(36, 170, 196, 192)},
  };
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  for (const Row& row : rows) {
    row.button.OnSetBounds(row.buttonBounds);
    row.label.OnSetBounds(row.labelBounds);
    row.label.OnSetFont(medium);
    row.label.OnSetAlignH(0);
    row.label.OnSetAlignV(1);
    row.label.OnSetColor(SkinBin::Art::StandardTextColor);
    row.label.OnSetString(TestText(row.text));
    Add(&row.button, 0);
    Add(&row.label, 0);
  }
  OnSetBounds(MakeRect(0, 0, 430, 340));
  // This holds while the test runs; OnSetTestDone puts another slot in its place.
  OnTimeOut = Ew::MakeSlot<&ConnectionTestDialog::DoTimeout>(this);
  OnSetTimeOutValue(kTestTimeOut);
  PrevState = &MenuSystem::DornNetworkingMenu::EwClass;
  NextState = &MenuSystem::DornNetworkingMenu::EwClass;
  IsShortcut = true;
  OnSetCaption(TestText(NetworkStatus::TextNetworkConnectionTest));
  OnSetFrameWidth(0);
}

void ConnectionTestDialog::OnSetMenuTriggered(bool value) { MenuTriggered = value; }

// Going on and going back are the same here.
void ConnectionTestDialog::EnterNextState(XObject* sender) { EnterPrevState(sender); }

void ConnectionTestDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkStatusDialog::Initialize(parameter);
  MainApp::DeviceInterface()->StartAnimation();
  MainApp::DeviceInterface()->Network.LAN_TestConnection(DialogTestMask);
}

XObject* ConnectionTestDialog::HandleEvent(Core::Event* event) {
  // No quit call is needed on this way out, because Close makes it while TestDone is false.
  if (ExitKey(event)) {
    EnterPrevState(this);
    ResetTimeout(this);
    return this;
  }
  if (auto* results = Ew::Cast<Events::NetworkTestResultsEvent>(event)) {
    ShowResults(results->FirstResult, results->SecondResult, results->SpeedKbps);
    return this;
  }
  return NetworkStatusDialog::HandleEvent(event);
}

// Copes with answers that arrive bit by bit. A failed name service fails all three rows at once;
// one without an answer yet leaves every row waiting. With dns and ntp passed and throughput 0,
// two rows finish and the third waits for a later event with a speed above 0. Once the test is
// done, further passing results do not restart the closing time-out.
void ConnectionTestDialog::ShowResults(int32_t dns, int32_t ntp, int32_t throughput) {
  if (dns == TestFailed) {
    for (TestingButton* button : {&DNSButton, &NTPButton, &ThroughputButton})
      button->Finish(TestText(NetworkStatus::TextFailed));
    OnSetTestDone(true);
    return;
  }
  if (dns != TestPassed) return;
  DNSButton.Finish(TestText(NetworkStatus::TextPassed));
  if (ntp == TestFailed) NTPButton.Finish(TestText(NetworkStatus::TextFailed));
  if (ntp == TestPassed) NTPButton.Finish(TestText(NetworkStatus::TextPassed));
  if (throughput > 0)
    ThroughputButton.Finish(EwConcatString(EwNewStringInt(throughput, 0), TestText(NetworkStatus::TextKBitPerSecond)));
  // Done once every test has answered, not only the time service.
  if (!TestDone && !NTPButton.IsWaiting() && !ThroughputButton.IsWaiting()) OnSetTestDone(true);
}

// Rows that have their answer keep it; only those still waiting become failed.
void ConnectionTestDialog::DoTimeout(XObject*) {
  for (TestingButton* button : {&DNSButton, &NTPButton, &ThroughputButton})
    if (button->IsWaiting()) button->Finish(TestText(NetworkStatus::TextFailed));
  OnSetTestDone(true);
}

// Switches the dialog from testing to showing its results. False only stores the flag.
void ConnectionTestDialog::OnSetTestDone(bool value) {
  TestDone = value;
  if (!value) return;
  OnSetYesButtonLabel(Load(TextDone));
  OnSetTimeOutValue(kDoneTimeOut);
  // Turning the time-out off and on starts the shorter period from now.
  SetTimeout(false);
  SetTimeout(true);
  // Without this change the next time-out would run DoTimeout again, which ends here and starts
  // another period, so the dialog would not close by itself.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  // The test is ended here, and Close then skips its own quit call because TestDone is set.
  MainApp::DeviceInterface()->Network.LAN_QuitTestConnection();
}

void ConnectionTestDialog::Close() {
  bool open = Attached(*this);
  NetworkStatusDialog::Close();
  if (!open) return;
  // Reached with the test unfinished when the viewer leaves early.
  if (!TestDone) MainApp::DeviceInterface()->Network.LAN_QuitTestConnection();
  MainApp::DeviceInterface()->StopAnimation();
}

// NetworkConnectionTest

NetworkConnectionTest::NetworkConnectionTest(XObject* link, XHandle argument) : NetworkWidgetClass(link, argument) {
  Animation.OnSetBounds(MakeRect(20, 70, 339, 124));
  Animation.OnSetAutoSize(true);
  Animation.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::AnimationWired));
  Animation.OnSetAnimated(true);
  Add(&Animation, 0);
  OnSetBounds(MakeRect(0, 0, 360, 140));
  OnTimeOut = Ew::MakeSlot<&NetworkConnectionTest::DoTimeout>(this);
  OnSetTimeOutValue(kTestTimeOut);
  // Failure is the default, so a time-out without any result leads to the failure page.
  NextState = &NetworkTestFail::EwClass;
  PrevState = &MenuSystem::NetworkSetupMenu::EwClass;
  OnSetCaption(TestText(NetworkStatus::TextNetworkConnectionTest));
  HelpString = TestText(NetworkStatus::TextCancel);
  HelpMask = 0x80000;
  OnSetInfo(TestText(NetworkStatus::TextNowTesting));
}

void NetworkConnectionTest::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkWidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The picture set in the constructor is replaced once the device in use is known.
  bool wireless = device->GetCurrentLanDevId() == SkinBin::NetworkSetup::Wireless;
  Animation.OnSetBitmap(SkinBin::Art::Bitmap(wireless ? Bitmaps::AnimationWireless : Bitmaps::AnimationWired));
  device->Network.LAN_TestConnection(PageTestMask);
  device->StartAnimation();
}

XObject* NetworkConnectionTest::HandleEvent(Core::Event* event) {
  if (ExitKey(event)) {
    // Has to be called here, since this page's Close stops only the animation.
    MainApp::DeviceInterface()->Network.LAN_QuitTestConnection();
    EnterPrevState(this);
    ResetTimeout(this);
    return this;
  }
  auto* results = Ew::Cast<Events::NetworkTestResultsEvent>(event);
  if (!results) return NetworkWidgetClass::HandleEvent(event);
  // A failed name service fails the test whatever throughput came with it.
  if (TestFailedBy(PageTestMask, results->FirstResult, results->SecondResult)) {
    // A failure moves on at once, without waiting for a speed.
    NextState = &NetworkTestFail::EwClass;
    EnterNextState(this);
  } else if (results->SpeedKbps > 0) {
    // Success needs a speed above 0; a passed name service with speed 0 changes nothing and the
    // page goes on waiting. The success page opens after a further 2000, when the restarted
    // time-out calls DoTimeout.
    NextState = &NetworkTestSuccess::EwClass;
    OnSetTimeOutValue(kSuccessDelay);
    SetTimeout(false);
    SetTimeout(true);
  }
  return this;
}

// Opens whichever page NextState names by then: success if a speed has arrived, otherwise failure.
void NetworkConnectionTest::DoTimeout(XObject* sender) { EnterNextState(sender); }

void NetworkConnectionTest::Close() {
  bool open = Attached(*this);
  NetworkWidgetClass::Close();
  if (open) MainApp::DeviceInterface()->StopAnimation();
}

// NetworkTestSuccess

NetworkTestSuccess::NetworkTestSuccess(XObject* link, XHandle argument) : NetworkWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 470, 90));
  // The result page leaves by itself, and both directions lead to the network set-up menu.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  OnSetTimeOutValue(kResultPageTimeOut);
  PrevState = &MenuSystem::NetworkSetupMenu::EwClass;
  NextState = &MenuSystem::NetworkSetupMenu::EwClass;
  Background.OnSetColor(kDirectMessageBackground);
  OnSetCaption(nullptr);
  HelpString = TestText(NetworkStatus::TextBack);
  HelpMask = 0x40000;
  InfoText.OnSetAlignV(1);
  OnSetInfo(TestText(NetworkStatus::TextTestSucceeded));
}

void NetworkTestSuccess::Refresh() {
  NetworkWidgetClass::Refresh();
  // Set after the base's Refresh so that these bounds stand. On the 470 by 90 page the text spans
  // 20 to 450 across and 1 to 90 down.
  InfoText.OnSetBounds(MakeRect(20, 1, Core::RectWidth(Bounds) - 20, Core::RectHeight(Bounds)));
}

NetworkTestFail::NetworkTestFail(XObject* link, XHandle argument) : NetworkTestSuccess(link, argument) {
  // Replaces the success text set by the base constructor; layout, time-out and targets are
  // inherited.
  OnSetInfo(TestText(NetworkStatus::TextTestFailed));
}

}  // namespace Network

/*
 * Runs the banner over live television and decides which information forms it holds. A period
 * timer and the Info key both lead to LoadSettings, which gets a mask from GetInfoType and has
 * LoadForm create, reload or close one form per bit. InfoKeyPressed is the state that lets the
 * mask grow beyond the basic form, so it has to be set before LoadSettings runs. Initialize
 * registers the banner for messages, and Close takes that back after closing the forms.
 */
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/GuideScreens.h"
#include "units/NonMenuSystem/InfoBanner.h"

#include <type_traits>

#include "units/Agent/MessageAgent.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(NonMenuSystem::InfoBanner, NonMenuSystem::WidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {
constexpr XPoint kInfoBannerScreenSize{960, 540};
constexpr int32_t kBannerTimeOut = 6000;

}  // namespace

InfoBanner::InfoBanner(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_InfoBanner;
  Bounds = MakeRect(0, 0, kInfoBannerScreenSize.X, kInfoBannerScreenSize.Y);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  Background.OnSetVisible(false);
  BackgroundFrame.OnSetVisible(false);
  // The banner counts down whether or not it has the focus, and its time-out
  // closes only itself.
  IsPersistent = false;
  WidgetOrigin = XPoint{0, 0};
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(static_cast<WidgetClass*>(this));
  OnSetTimeOutValue(kBannerTimeOut);
  RefreshTimer.OnSetBegin(RefreshBegin);
  RefreshTimer.OnSetPeriod(RefreshPeriod);
  RefreshTimer.OnSetOnTrigger(Ew::MakeSlot<&InfoBanner::RefreshSlot>(this));
  RefreshTimer.OnSetEnabled(true);
  Refresh();
}

void InfoBanner::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  MainApp::Messages()->Register(this);
  EwTrace("%s%i", u"UI Animation count", Device()->AnimationCount);
}

void InfoBanner::Close() {
  if (BannerBasicInfo* form = BasicInfo) form->Close();
  if (BannerEPGInfo* form = EPGInfo) form->Close();
  if (BannerMiscInfo* form = MiscInfo) form->Close();
  if (BannerHDMIInfo* form = HDMIInfo) form->Close();
  // Stopped before the base closes, since a later tick would run LoadSettings on a closed banner.
  RefreshTimer.OnSetEnabled(false);
  WidgetClass::Close();
  MainApp::Messages()->UnRegister(this);
}

XObject* InfoBanner::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // On a digital channel the Info key belongs to the controller (the mini guide).
  if (!key || !key->IsDown || key->KeyCode != Core::Info || OnGetIsEPGDisplayed())
    return WidgetClass::HandleEvent(event);
  ProcessInfoKey();
  EwSignal(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(static_cast<Primitives::KeyRoutingForm*>(this)),
           this);
  // A non-null result marks the key as handled, so no other view acts on it.
  return this;
}

// The first press sets the count to 1 and loads the forms; the second makes it 2 and closes the
// banner.
void InfoBanner::ProcessInfoKey() {
  OnSetInfoKeyPressed(true);
  ++InfoKeyCount;
  if (InfoKeyCount < 2) LoadSettings();
  else Close();
}

void InfoBanner::OnSetInfoKeyPressed(bool value) {
  InfoKeyPressed = value;
  if (!value) InfoKeyCount = 0;
}

bool InfoBanner::OnGetIsEPGDisplayed() {
  SkinBin::Wrapper* device = Device();
  if (!Constants::IsTunerSourceType(device->GetSourceType(device->GetCurrentSource(0)))) return false;
  Structures::ChannelData* channel = device->GetCurrentChannelInfo();
  return channel && channel->Digital;
}

// Without the Info key the answer is the basic form alone. With it, a digital channel gives 1 | 2
// = 3 and an HDMI input whose information display is on gives 1 | 8 = 9; a missing channel record
// falls back to basic.
int32_t InfoBanner::GetInfoType() {
  if (!InfoKeyPressed) return BannerInfoBasic;
  SkinBin::Wrapper* device = Device();
  int32_t type = device->GetSourceType(device->GetCurrentSource(0));
  if (Constants::IsTunerSourceType(type)) {
    Structures::ChannelData* channel = device->GetCurrentChannelInfo();
    if (channel && channel->Digital) return BannerInfoBasic | BannerInfoEPG;
  } else if (type == Constants::SOURCE_TYPE_HDMI || type == Constants::SOURCE_TYPE_HDMI_OTHER) {
    if (device->OnGetHDMIInformationDisplay()) return BannerInfoBasic | BannerInfoHDMI;
  }
  return BannerInfoBasic;
}

// Brings one form in line with its bit. With mask 9 the basic and HDMI forms are created or
// reloaded, while the guide form, if open, is closed and its reference dropped so that a later
// mask can create a fresh one.
template <class T>
void InfoBanner::LoadForm(Ew::Ref<T>& form, int32_t mask, int32_t value) {
  if (!(mask & value)) {
    if (T* open = form) {
      open->Close();
      form = nullptr;
    }
    return;
  }
  // A failed creation leaves no reference: the next load tries again.
  if (!form) {
    form = Ew::Cast<T>(CreateBannerForm(&T::EwClass));
    // The guide form reaches under the basic one's right edge: the basic
    // form's icons stay on top.
    if (T* created = form; created && BasicInfo && !std::is_same_v<T, BannerBasicInfo>)
      RestackBehind(created, BasicInfo);
  }
  T* open = form;
  if (!open) return;
  // Set before the load so that the load can take it into account; only the basic form has this
  // setter, hence the compile-time test.
  if constexpr (std::is_same_v<T, BannerBasicInfo>) open->OnSetHasEPG((mask & BannerInfoEPG) != 0);
  open->LoadSettings();
}

void InfoBanner::LoadSettings() {
  int32_t mask = GetInfoType();
  // The basic form comes first, because LoadForm restacks newly created later ones against it.
  LoadForm(BasicInfo, mask, BannerInfoBasic);
  LoadForm(EPGInfo, mask, BannerInfoEPG);
  LoadForm(MiscInfo, mask, BannerInfoMisc);
  LoadForm(HDMIInfo, mask, BannerInfoHDMI);
  // Time to read the programme; nothing shortens it again while open.
  if (mask & BannerInfoEPG) OnSetTimeOutValue(GuideTimeOut);
}

BannerForm* InfoBanner::CreateBannerForm(XClass formClass) {
  auto* form = Ew::Cast<BannerForm>(EwNewObjectIndirect(formClass, 0));
  if (!form) return nullptr;
  form->Initialize(Primitives::NewRoutingParameter(this));
  form->OnSetBounds(Core::RectAt(form->Bounds, form->WidgetOrigin));
  form->Open();
  return form;
}

// Looks the form up by the banner's window ID, under which the mini guide can also be found. With
// no open form, or one that is neither of the two, the answer is false.
bool InfoBanner::IsOpenedByInfoKey(XObject* widgetManager) {
  auto* widgets = Ew::Cast<::WidgetManager::WidgetManager>(widgetManager);
  XObject* form = widgets ? widgets->FindForm(WinIDs::WIN_ID_InfoBanner) : nullptr;
  if (auto* banner = Ew::Cast<InfoBanner>(form)) return banner->InfoKeyPressed;
  // The mini guide takes the banner's place only on the Info key.
  XClass miniGuide = GetGuideScreenClasses().MiniGuide;
  return form && miniGuide && EwCastObject(form, miniGuide);
}

}  // namespace NonMenuSystem

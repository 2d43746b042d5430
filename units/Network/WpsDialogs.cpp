#include "units/Network/WpsDialogs.h"

#include <algorithm>

#include "units/Core/Geometry.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Network/NetworkTexts.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(Network::WPSPBCDialog, Network::NetworkConfirmDialog)

namespace Network {

using Core::MakeRect;

namespace {

// Room under the question for the buttons (and a PIN row, where there is one).
constexpr int32_t kPushButtonAllowance = 100;

void FitToQuestion(NonMenuSystem::ConfirmOptionDialog& dialog, XString text, int32_t allowance) {
  dialog.WarningInfo = text;
  int32_t before = Core::RectHeight(dialog.WarningText.Bounds);
  dialog.WarningText.OnSetString(text);
  int32_t after = Core::RectHeight(dialog.WarningText.Bounds);
  if (before == after) return;
  int32_t height = std::max(before, after) + 2 * dialog.FrameWidth + allowance + (dialog.HasCaption ? 30 : 0);
  XPoint at = dialog.Bounds.Point1;
  dialog.OnSetBounds(MakeRect(at.X, at.Y, at.X + Core::RectWidth(dialog.Bounds), at.Y + height));
}

}  // namespace

WPSPBCDialog::WPSPBCDialog(XObject* link, XHandle argument) : NetworkConfirmDialog(link, argument) {
  OnSetBounds(MakeRect(0, 0, 430, 330));
  OnSetCaption(Load(TextWPSPushButtonConfig));
  OnSetFrameWidth(0);
  WarningText.OnSetBounds(MakeRect(53, 81, 380, 240));
  OnSetWarningInfo(Load(TextWPSPushButtonQuestion));
  OnYesSlot = Ew::MakeSlot<&WPSPBCDialog::ConnectAp>(this);
}

void WPSPBCDialog::OnSetWarningInfo(XString text) { FitToQuestion(*this, text, kPushButtonAllowance); }

void WPSPBCDialog::ConnectAp(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device) return;
  auto* request = Ew::New<Structures::WPS_Connection>();
  request->PushButton = 1;
  device->Network.WPS_Join(request);
}

}  // namespace Network

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainApp/Wrapper.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinBin/EventAgent.h"
#include "units/SkinBin/Records.h"
#include "units/SkinBin/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(NonMenuSystem::DirectMessageBar, NonMenuSystem::WidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

constexpr XPoint kSize{420, 60};
constexpr XPoint kOrigin{270, 450};
constexpr int32_t kScreenBottom = 536;

// The text of a message type; null for types that keep the text they have.
const XVariant<XStringConst>* TextOf(int32_t type) {
  switch (type) {
    case DirectMsgTypeNoSignalTimer: return &Strings::SID_MSG_NO_SIGNAL_TIMER;
    case DirectMsgTypeAudioNotSelected: return &Strings::SID_MSG_AUDIO_NOT_SELECTED;
    case DirectMsgTypePleaseWait: return &Strings::SID_MSG_PLEASE_WAIT;
    case DirectMsgTypeYahooWarning: return &Strings::SID_MSG_YAHOO_WARNING;
    default: return nullptr;
  }
}

SkinBin::Wrapper* Device() { return Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper); }

// Why the main window shows no picture, as the event agent last heard it.
XString SignalWarning() {
  SkinBin::Wrapper* device = Device();
  if (!device->EventAgent) return nullptr;
  return SkinBin::Wrapper::GetFailReasonString(device->EventAgent->GetMainWindowAcquiredStatus());
}

// Types that stay until a key or the program closes them.
bool Stays(int32_t type) {
  return type == DirectMsgTypeChannelSourceWarning || type == DirectMsgTypeNoSignalTimer || type == DirectMsgTypeAudioNotSelected ||
         type == DirectMsgTypePleaseWait;
}

}  // namespace

DirectMessageBar::DirectMessageBar(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_DirectMessageBar;
  Layer = 0x100;
  WidgetOrigin = kOrigin;
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  IsPersistent = false;
  Background.OnSetVisible(false);
  Background.OnSetColor(XColor{0, 0, 0, 0});
  BackgroundFrame.OnSetVisible(true);
  BackgroundFrame.OnSetBitmap(
      static_cast<Resources::Bitmap*>(EwLoadResource(&Bitmaps::MiniGuideBackground, &Resources::Bitmap::EwClass)));
  MessageText.OnSetFont(
      static_cast<Resources::Font*>(EwLoadResource(&Fonts::BannerBasicInfo, &Resources::Font::EwClass)));
  MessageText.OnSetColor(XColor{200, 200, 200, 255});
  MessageText.OnSetAlignH(1);
  MessageText.OnSetAlignV(1);
  MessageText.OnSetString(EwNewStringAnsi("This is a message"));
  Icon.OnSetBounds(MakeRect(20, 10, 60, 50));
  Icon.OnSetAutoSize(true);
  Add(&MessageText, 0);
  Add(&Icon, 0);
  OnSetBounds(MakeRect(0, 0, kSize.X, kSize.Y));
  Refresh();
}

void DirectMessageBar::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    OnSetMessageType(open->Value);
}

void DirectMessageBar::OnSetMessageType(int32_t type) {
  MessageType = type;
  XPoint at = Bounds.Point1;
  OnSetBounds(MakeRect(at.X, at.Y, at.X + kSize.X, at.Y + kSize.Y));
  WidgetOrigin = kOrigin;
  OnSetTimeOutValue(6000);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  Icon.OnSetVisible(true);
  if (const XVariant<XStringConst>* text = TextOf(type)) OnSetMessageInfo(Strings::Text(*text));
  if (type == DirectMsgTypeChannelSourceWarning) {
    XString warning = SignalWarning();
    OnSetMessageInfo(warning);
    // No empty warning: the bar goes before the screen is next drawn.
    if (EwGetStringLength(warning) == 0) EwPostSignal(Ew::MakeSlot<&WidgetClass::Exit>(this));
  }
  if (Stays(type)) OnTimeOut = XSlot{};
  if (type == DirectMsgTypePleaseWait) Icon.OnSetVisible(false);
  EwPostSignal(Ew::MakeSlot<&DirectMessageBar::RefreshSlot>(this));
}

void DirectMessageBar::OnSetMessageInfo(XString text) {
  MessageInfo = text;
  int32_t width = Core::RectWidth(Bounds), height = Core::RectHeight(Bounds);
  MessageText.OnSetBounds(MakeRect(10, 0, width - 10, height));
  MessageText.OnSetAutoSize(true);
  MessageText.OnSetString(text);
  XPoint extent = Core::RectSize(MessageText.Bounds);
  MessageText.OnSetAutoSize(false);
  int32_t needed = extent.Y + 30;
  if (height >= needed) return;
  // Grow about the bar's centre, but keep it above the bottom of the screen.
  // The bar is placed at its origin when it opens, so the origin moves too.
  bool placed = WidgetOrigin.X != -1 || WidgetOrigin.Y != -1;
  XPoint at = placed ? WidgetOrigin : Bounds.Point1;
  int32_t x = at.X - (extent.X + 20 - width) / 2;
  int32_t y = at.Y - (needed - height) / 2;
  if (y + needed >= kScreenBottom) y = kScreenBottom - 1 - needed;
  if (placed) WidgetOrigin = XPoint{x, y};
  // The text keeps the 10-pixel margins it was wrapped with.
  OnSetBounds(MakeRect(x, y, x + extent.X + 20, y + needed));
}

void DirectMessageBar::Refresh() {
  WidgetClass::Refresh();
  XPoint size = Core::RectSize(Bounds);
  // The text keeps clear of the bar's edges by the margins it was wrapped
  // with; a text laid across the whole bar would touch them.
  int32_t left = 10;
  if (Icon.Bitmap && Icon.Visible) left = Icon.Bounds.Point2.X + 10;
  MessageText.OnSetBounds(MakeRect(left, 0, size.X - 10, size.Y));
}

void DirectMessageBar::Close() {
  bool open = ParentGroup && ParentGroup.get() == Parent.get();
  WidgetClass::Close();
  if (open && MessageType == DirectMsgTypeChannelSourceWarning && EwGetStringLength(MessageInfo) > 0)
    Device()->ResumeSignalEvent();
}

XObject* DirectMessageBar::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    if (MessageType == DirectMsgTypeChannelSourceWarning &&
        (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear || key->KeyCode == Core::Return))
      return this;
    if (MessageType == DirectMsgTypePleaseWait) return this;
    if (MessageType == DirectMsgTypeAudioNotSelected) {
      uint16_t code = key->KeyCode;
      if (code == Core::Ok || code == Core::Exit || code == Core::Return || code == Core::Clear) {
        Close();
        return this;
      }
    }
  }
  return WidgetClass::HandleEvent(event);
}

}  // namespace NonMenuSystem

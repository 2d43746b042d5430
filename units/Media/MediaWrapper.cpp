#include "units/Media/MediaWrapper.h"

#include "platform/psl.h"
#include "runtime/ewdebug.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/Wrapper/Wrapper.h"

EW_DEFINE_CLASS(Media::MediaWrapper, XObject)
EW_DEFINE_CLASS(Media::MetadataReadyEvent, Core::Event)
EW_DEFINE_CLASS(Media::PictureEvent, Core::Event)

namespace Media {

EW_DEFINE_AUTOOBJECT(Wrapper, nullptr)

namespace {
constexpr XPoint kPictureSize{960, 540};
constexpr int32_t kDlnaBit = 1, kRendererBit = 2;

void Trace(const char* text) { EwTrace("%s", EwNewStringAnsi(text)); }
}  // namespace

void MediaWrapper::Initialize(Core::Group* root) {
  if (!root) EwPanicAnsi("Initialize root should not be null");
  Root = root;
  auto* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(kPictureSize);
  decodedPicture = canvas;
  Trace("Media Wrapper is Initialized ");
}

void MediaWrapper::PslInitialize(bool start, bool renderer, bool) {
  if (pslInitialized) return;
  int32_t status = PslInit();
  if (status != 0) {
    pslInitialized = false;
    EwTrace("%s%i", EwNewStringAnsi("PslInit() error, return"), status);
    return;
  }
  pslInitialized = true;
  dmrEnabled = renderer;
  dlnaEnabled = start;
  SetEnableDlna(!start ? 0 : renderer ? kDlnaBit | kRendererBit : kDlnaBit);
  Trace("PslInit() OK");
}

void MediaWrapper::PslDeinitialize() {
  if (pslInitialized) {
    int32_t status = PslDeinit();
    if (status != 0) {
      EwTrace("%s%i", EwNewStringAnsi("PslDeinit() Error, return"), status);
      return;
    }
  }
  Trace("PslDeinit() OK");
  pslInitialized = false;
}

bool MediaWrapper::IsDmrConfiged() {
  EwPrint("DMR feature is disabled\n");
  return false;
}

void MediaWrapper::SetEnableDlna(int32_t value) {
  EwTrace("%s%i", EwNewStringAnsi("-- Quon: PslMediaEnableDLNA --"), value);
  dlnaEnabled = (value & kDlnaBit) != 0;
  dmrEnabled = (value & kRendererBit) != 0;
  PslMediaEnableDLNA(globalPsl, value);
}

void MediaWrapper::EnableDlna(int32_t value) { PslMediaEnableDLNA(globalPsl, value); }

// The set's media controllers are always asked before they may play here.
bool MediaWrapper::GetDmcAccessControl() { return true; }

void MediaWrapper::SetDmcAccessControl(bool) {}

void MediaWrapper::Forward(Core::Event* event) {
  if (Root) Root->DispatchEvent(event);
}

XObject* MediaWrapper::HandleEvent(Core::Event* event) {
  if (!event) return nullptr;
  if (!Root) {
    Trace("!!!MediaWrapper NOT Initialized!!!, Try get Root from outside");
    // The device interface exists by now (the root made it); its root field
    // lies in the base class, which keeps this unit below the device interface.
    Root = Ew::GetAutoObject<::Wrapper::Wrapper>(MainApp::Wrapper)->Root.get();
    if (!Root) EwPanicAnsi("Still Got Null Root");
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    EwTrace("%s%i%i%i%i%i", EwNewStringAnsi("=========Media::StatusEvent ==========="), status->Code,
            status->SubCode0, status->SubCode1, status->SubCode2, status->SubCode3);
    Forward(event);
    return this;
  }
  if (Ew::Cast<PictureEvent>(event)) {
    Forward(event);
    return this;
  }
  if (auto* renderer = Ew::Cast<Events::DMRStatusEvent>(event)) {
    if (!dmrEnabled) return this;
    EwTrace("%s%i%i%s", EwNewStringAnsi("===========Media::DMRStatusEvent==========="), renderer->Code,
            renderer->SubCode, renderer->Url.get());
    dmrMode = true;
    Forward(event);
    return this;
  }
  return nullptr;
}

}  // namespace Media

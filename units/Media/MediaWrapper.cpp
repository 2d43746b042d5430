#include "units/Media/MediaWrapper.h"

#include "platform/psl.h"
#include "platform/psl_bgm.h"
#include "runtime/ewdebug.h"
#include "units/Media/DataSources.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/Wrapper/Wrapper.h"

EW_DEFINE_CLASS(Media::MediaWrapper, XObject)
EW_DEFINE_CLASS(Media::MetadataReadyEvent, Core::Event)
EW_DEFINE_CLASS(Media::MediaEvent, Core::Event)
EW_DEFINE_CLASS(Media::PictureEvent, Media::MediaEvent)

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
  StartListDelivery();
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

bool MediaWrapper::GetDmcAccessControl() { return dmcAccessControl; }

void MediaWrapper::SetDmcAccessControl(bool on) { dmcAccessControl = on; }

void MediaWrapper::SetBgmPlaylist(XString folder) {
  char path[513] = "";
  // A folder name the library cannot take whole is refused, not cut short.
  if (EwGetStringLength(folder) >= static_cast<int32_t>(sizeof path)) {
    EwTrace("%s", EwNewStringAnsi("PslBgmSetPlaylist() folder too long"));
    return;
  }
  if (folder) EwStringToAnsi(folder, path, sizeof path, '_');
  int32_t status = PslBgmSetPlaylist(globalPsl, path);
  if (status != 0) EwTrace("%s%i", EwNewStringAnsi("PslBgmSetPlaylist() error, return"), status);
  if (!PslBgmIsPlaying(globalPsl)) IsBgmPlaying = false;
}

bool MediaWrapper::IsBgmSelected() { return PslBgmHasPlaylist(globalPsl) == 1; }

void MediaWrapper::RequestBgmPlay() {
  int32_t status = PslBgmPlay(globalPsl, 1);
  if (status != 0) EwTrace("%s%i", EwNewStringAnsi("PslBgmPlay() error, return"), status);
  IsBgmPlaying = PslBgmIsPlaying(globalPsl) == 1;
}

void MediaWrapper::RequestBgmStop() {
  if (!IsBgmPlaying && PslBgmIsPlaying(globalPsl) != 1) return;
  int32_t status = PslBgmStop(globalPsl);
  if (status != 0) EwTrace("%s%i", EwNewStringAnsi("PslBgmStop() error, return"), status);
  IsBgmPlaying = PslBgmIsPlaying(globalPsl) == 1;
}

void MediaWrapper::BgmReset() {
  int32_t status = PslBgmReset(globalPsl);
  if (status != 0) EwTrace("%s%i", EwNewStringAnsi("PslBgmReset() error, return"), status);
  IsBgmPlaying = PslBgmIsPlaying(globalPsl) == 1;
}

void MediaWrapper::SetVideoPreviewWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
  int32_t status = PslSetVideoPreviewWindow(globalPsl, x, y, width, height);
  if (status != 0) {
    EwTrace("%s%i", EwNewStringAnsi("PslSetVideoPreviewWindow() error, return"), status);
    return;
  }
  PreviewWindow[0] = x;
  PreviewWindow[1] = y;
  PreviewWindow[2] = width;
  PreviewWindow[3] = height;
  HasPreviewWindow = true;
}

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

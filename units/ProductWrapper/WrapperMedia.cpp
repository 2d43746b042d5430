/*
 * Keeps three media settings in step between members, the persistent store and the media service
 * object. The renderer and the DLNA switch live in the store, and their getters fall back to the
 * member without one; access control is read from and written to the service alone.
 */
#include "units/Media/MediaWrapper.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {
Media::MediaWrapper* MediaServices() { return Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper); }
XString MediaKey(const char* key) { return EwNewStringAnsi(key); }
}  // namespace

int32_t Wrapper::OnGetMediaRenderer() {
  if (::PersistentData::PersistentData* store = Store()) MediaRenderer = store->GetInteger(MediaKey("MediaRenderer"));
  return MediaRenderer;
}

void Wrapper::OnSetMediaRenderer(int32_t value) {
  MediaRenderer = value;
  if (::PersistentData::PersistentData* store = Store()) store->PutInteger(MediaKey("MediaRenderer"), value);
}

int32_t Wrapper::OnGetDMC_AccessControl() {
  DMC_AccessControl = MediaServices()->GetDmcAccessControl() ? 1 : 0;
  return DMC_AccessControl;
}

void Wrapper::OnSetDMC_AccessControl(int32_t value) {
  MediaServices()->SetDmcAccessControl(value != 0);
  // The member keeps the raw value until the next get, which reduces it to 0 or 1.
  DMC_AccessControl = value;
}

int32_t Wrapper::OnGetEnableDlna() {
  if (::PersistentData::PersistentData* store = Store()) EnableDlna = store->GetInteger(MediaKey("EnableDlna"));
  return EnableDlna;
}

void Wrapper::OnSetEnableDlna(int32_t value) {
  EnableDlna = value;
  if (::PersistentData::PersistentData* store = Store()) store->PutInteger(MediaKey("EnableDlna"), value);
  // The service is told even when there is no store to remember the choice.
  MediaServices()->EnableDlna(value);
}

}  // namespace SkinBin

// The bridge's renderer and controller settings. The store keeps them (the
// keys start with "MediaRenderer", so the media reset forgets them); the
// library is told at its start and at each change, and it is the library
// that refuses a push from a controller that is not approved and holds a
// push's volume at the cap.
#include <string>
#include <vector>

#include "platform/psl.h"
#include "platform/psl_renderer.h"
#include "runtime/ewdebug.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/PersistentData/PersistentData.h"

namespace Media {

namespace {

// Store keys. The approved key holds a single text for all controllers, so a change rewrites the
// whole list.
constexpr const char* kApprovedKey = "MediaRendererApproved";
constexpr const char* kNameKey = "MediaRendererName";
constexpr const char* kMaxVolumeKey = "MaxVolSetupDefault";
// The name given out while the store holds none.
constexpr const char* kSetName = "KORVANE LCDTV";
// As many controllers as the description of a network may hold.
constexpr std::size_t kMostApproved = 64;

PersistentData::PersistentData* RendererStore() {
  return Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData);
}

XString RendererKey(const char* key) { return EwNewStringAnsi(key); }

std::string RendererAnsi(XString text) {
  int32_t length = EwGetStringLength(text);
  // One byte more than the text, for the terminating zero that the conversion writes; the resize
  // below cuts it off again.
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  if (length > 0) EwStringToAnsi(text, out.data(), length + 1, '_');
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// The approved MAC addresses, "00-11-22-33-44-66" each, as the store keeps
// them: one text, separated by commas.
std::vector<std::string> ApprovedMacs() {
  std::vector<std::string> macs;
  PersistentData::PersistentData* store = RendererStore();
  if (!store || !store->IsStringExist(RendererKey(kApprovedKey))) return macs;
  std::string text = RendererAnsi(store->GetString(RendererKey(kApprovedKey)));
  // Empty pieces are skipped, so "A,,B" gives A and B. The last piece has no comma and ends at the
  // text's end, which puts the next start past it and stops the loop. Entries after the 64th are
  // not read.
  for (std::size_t at = 0; at <= text.size() && macs.size() < kMostApproved;) {
    std::size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) macs.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return macs;
}

void KeepApprovedMacs(const std::vector<std::string>& macs) {
  PersistentData::PersistentData* store = RendererStore();
  if (!store) return;
  std::string text;
  for (const std::string& mac : macs) text += (text.empty() ? "" : ",") + mac;
  // An empty list removes the key instead of storing an empty text, so that the store reports it
  // as absent.
  if (macs.empty()) store->RemoveString(RendererKey(kApprovedKey));
  else store->PutString(RendererKey(kApprovedKey), EwNewStringAnsi(text.c_str()));
}

}  // namespace

void MediaWrapper::ApplyRendererSettings() {
  // Until the library is up nothing is sent. The values wait in the store and in dmcAccessControl,
  // and this method sends them together.
  if (!LibraryReady("PslMediaSetDmcAccessControl")) return;
  PslMediaSetDmcAccessControl(globalPsl, dmcAccessControl ? 1 : 0);
  for (const std::string& mac : ApprovedMacs()) PslMediaApproveController(globalPsl, mac.c_str(), 1);
  PersistentData::PersistentData* store = RendererStore();
  if (store && store->IsStringExist(RendererKey(kMaxVolumeKey))) {
    int32_t volume = store->GetInteger(RendererKey(kMaxVolumeKey));
    // A stored value outside 0 to 100 is passed over, and the library keeps the cap it has.
    if (volume >= 0 && volume <= 100) PslMediaSetMaxDmcVolume(globalPsl, volume);
  }
}

// Sets the cap in the library only; the store is not written, so ApplyRendererSettings would bring
// the stored value back.
void MediaWrapper::LimitDmcVolume(int32_t volume) {
  if (!LibraryReady("PslMediaSetMaxDmcVolume")) return;
  PslMediaSetMaxDmcVolume(globalPsl, volume);
}

void MediaWrapper::SetMaxDMCVolume(int32_t volume) { LimitDmcVolume(volume); }

bool MediaWrapper::GetDmcAccessControl() { return dmcAccessControl; }

void MediaWrapper::SetDmcAccessControl(bool on) {
  // The device interface hands the stored setting over at every read.
  if (on == dmcAccessControl) return;
  // The member changes even while the library is down; ApplyRendererSettings passes it on later.
  dmcAccessControl = on;
  if (pslInitialized) PslMediaSetDmcAccessControl(globalPsl, on ? 1 : 0);
}

void MediaWrapper::ResetDmcAccessControl() {
  // Must be read before the store is cleared on the next line, since the loop below needs the
  // addresses to withdraw each approval from the library.
  std::vector<std::string> approved = ApprovedMacs();
  KeepApprovedMacs({});
  dmcAccessControl = true;
  if (pslInitialized) PslMediaSetDmcAccessControl(globalPsl, 1);
  if (pslInitialized) {
    for (const std::string& mac : approved) PslMediaApproveController(globalPsl, mac.c_str(), 0);
    // The store may have been emptied before this call; the library still knows them.
    int32_t count = controllerList.OnGetCount();
    for (int32_t i = 0; i < count; ++i)
      if (auto* entry = Ew::Cast<DmcRootDataItem>(controllerList.GetItemAtAbsolute(i)); entry && entry->Approved)
        PslMediaApproveController(globalPsl, RendererAnsi(entry->MacAddress).c_str(), 0);
  }
  // Sent without the library too, so that a view of the controllers reads its list again.
  controllerList.OnSetChanged(true);
}

void MediaWrapper::RegisterMediaControllor(int32_t index) {
  auto* entry = Ew::Cast<DmcRootDataItem>(controllerList.GetItemAtAbsolute(index));
  if (!entry) return;
  if (entry->Approved) {
    EwTrace("%s", EwNewStringAnsi("Already registered"));
    return;
  }
  std::string mac = RendererAnsi(entry->MacAddress);
  std::vector<std::string> approved = ApprovedMacs();
  bool known = false;
  // The store may already hold an address whose entry is not marked approved, for instance after
  // an approval made while the library was down. It is then sent to the library again but not
  // stored twice.
  for (const std::string& kept : approved) known = known || kept == mac;
  if (!known) approved.push_back(mac);
  // The store is written first and does not depend on the library, so the approval lasts even if
  // it cannot be sent now.
  KeepApprovedMacs(approved);
  if (pslInitialized) PslMediaApproveController(globalPsl, mac.c_str(), 1);
  controllerList.OnSetChanged(true);
}

void MediaWrapper::UnRegisterMediaControllor(int32_t index) {
  auto* entry = Ew::Cast<DmcRootDataItem>(controllerList.GetItemAtAbsolute(index));
  if (!entry) return;
  if (!entry->Approved) {
    EwTrace("%s", EwNewStringAnsi("Already Unregistered"));
    return;
  }
  std::string mac = RendererAnsi(entry->MacAddress);
  std::vector<std::string> approved = ApprovedMacs();
  // Removes every copy of the address, and does nothing if the store has none; the library is told
  // in both cases.
  std::erase(approved, mac);
  KeepApprovedMacs(approved);
  if (pslInitialized) PslMediaApproveController(globalPsl, mac.c_str(), 0);
  controllerList.OnSetChanged(true);
}

bool MediaWrapper::IsDmrConfiged() {
  if (PslMediaRendererConfigured() != 0) return true;
  EwPrint("DMR feature is disabled\n");
  return false;
}

XString MediaWrapper::GetDmrName() {
  PersistentData::PersistentData* store = RendererStore();
  // Any stored name counts, even an empty one; only a missing key falls back to the default.
  if (store && store->IsStringExist(RendererKey(kNameKey))) return store->GetString(RendererKey(kNameKey));
  return EwNewStringAnsi(kSetName);
}

void MediaWrapper::SetDmrName(XString name) {
  // Only the store is written here; the library is not told of the new name.
  if (PersistentData::PersistentData* store = RendererStore()) store->PutString(RendererKey(kNameKey), name);
}

void MediaWrapper::ResetDmrName() {
  // With the key gone, GetDmrName answers with the default again.
  if (PersistentData::PersistentData* store = RendererStore()) store->RemoveString(RendererKey(kNameKey));
}

}  // namespace Media

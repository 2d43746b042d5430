// Channel-browser lists, input settings and channel information.
#include <cstring>
#include <string>

#include "platform/xpm_channels.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/ProductWrapper/AnsiText.h"

namespace SkinBin {

namespace {

XString InputsText(const std::string& text) { return EwNewStringAnsi(text.c_str()); }

// The id is printed as unsigned: 5 with "Label" gives "Source5Label", while -1 gives
// "Source4294967295Label". Readers and writers must share this function, or they would miss each
// other's keys.
XString SourceKey(int32_t id, const char* suffix) {
  return InputsText("Source" + std::to_string(static_cast<uint32_t>(id)) + suffix);
}

constexpr const char* ListMaskKey = "CBListMask";

}  // namespace

// Read, change one bit, write back: the other lists share the same integer and must keep their
// state. With mask 5 (lists 0 and 2), switching list 1 on stores 7. Without a store nothing
// happens.
void Wrapper::SetCBListStatus(int32_t list, bool on) {
  if (!Store()) return;
  int32_t mask = Store()->GetInteger(InputsText(ListMaskKey));
  Store()->PutInteger(InputsText(ListMaskKey), SetBit(mask, list, on));
}

bool Wrapper::IsCBListEnabled(int32_t list) {
  if (!Store()) return false;
  return IsBitSet(Store()->GetInteger(InputsText(ListMaskKey)), list);
}

int32_t Wrapper::GetCBListsNum() {
  if (!Store()) return 0;
  // Only the low eight bits count, so a list numbered 8 or higher would not show up here. A mask
  // of 0x13 gives 3.
  uint32_t mask = static_cast<uint32_t>(Store()->GetInteger(InputsText(ListMaskKey))) & 0xFF;
  return __builtin_popcount(mask);
}

// The list pairs from here on share a pattern: the setter keeps the raw argument in the member but
// stores just on or off, as bits 0 to 4. The getter overwrites the member from the mask, so 5
// reads back as 1, and as 0 when there is no store.
void Wrapper::OnSetHistoryList(int32_t on) {
  HistoryList = on;
  SetCBListStatus(0, on != 0);
}
int32_t Wrapper::OnGetHistoryList() { return HistoryList = IsCBListEnabled(0); }
void Wrapper::OnSetAntCableList(int32_t on) {
  AntCableList = on;
  SetCBListStatus(1, on != 0);
}
int32_t Wrapper::OnGetAntCableList() { return AntCableList = IsCBListEnabled(1); }
void Wrapper::OnSetInputsList(int32_t on) {
  InputsList = on;
  SetCBListStatus(2, on != 0);
}
int32_t Wrapper::OnGetInputsList() { return InputsList = IsCBListEnabled(2); }
void Wrapper::OnSetFavoritesList(int32_t on) {
  FavoritesList = on;
  SetCBListStatus(3, on != 0);
}
int32_t Wrapper::OnGetFavoritesList() { return FavoritesList = IsCBListEnabled(3); }
void Wrapper::OnSetUlmarLinkList(int32_t on) {
  UlmarLinkList = on;
  SetCBListStatus(4, on != 0);
}
int32_t Wrapper::OnGetUlmarLinkList() { return UlmarLinkList = IsCBListEnabled(4); }

void Wrapper::OnSetCurrentCBList(int32_t list) {
  CurrentCBList = list;
  if (Store()) Store()->PutInteger(InputsText("CB_CurrentList"), list);
}

// Unlike the list switches, this keeps the last value in the member when there is no store.
int32_t Wrapper::OnGetCurrentCBList() {
  if (Store()) CurrentCBList = Store()->GetInteger(InputsText("CB_CurrentList"));
  return CurrentCBList;
}

void Wrapper::SetSourceDisable(int32_t id, int32_t value) {
  EwTrace("%s%i%s%i", InputsText("Set video "), id, InputsText(" Disable to"), value);
  if (Store()) Store()->PutInteger(SourceKey(id, "Disable"), value);
}

int32_t Wrapper::GetSourceDisableValue(int32_t id) {
  return Store() ? Store()->GetInteger(SourceKey(id, "Disable")) : 0;
}

void Wrapper::SetSourceLabel(int32_t id, XString text) {
  EwTrace("%s%i%s%s", InputsText("Set source"), id, InputsText("label to"), text);
  if (!Store()) return;
  // Empty text deletes the entry instead of storing a blank, so clearing a label leaves no key
  // behind.
  if (EwGetStringLength(text) == 0) Store()->RemoveString(SourceKey(id, "Label"));
  else Store()->PutString(SourceKey(id, "Label"), text);
}

// Null means there is no store; a source without a label gives an empty string. Callers can tell
// the two apart.
XString Wrapper::GetSourceLabel(int32_t id) {
  if (!Store()) return nullptr;
  XString label = Store()->GetString(SourceKey(id, "Label"));
  return label ? label : InputsText("");
}

void Wrapper::SetSourceCustomLabel(int32_t id, XString text) {
  EwTrace("%s%i%s%s", InputsText("Set source"), id, InputsText("custom label to"), text);
  if (!Store()) return;
  if (EwGetStringLength(text) == 0) Store()->RemoveString(SourceKey(id, "CustomLabel"));
  else Store()->PutString(SourceKey(id, "CustomLabel"), text);
}

XString Wrapper::GetSourceCustomLabel(int32_t id) {
  if (!Store()) return nullptr;
  XString label = Store()->GetString(SourceKey(id, "CustomLabel"));
  return label ? label : InputsText("");
}

// Sources 5 and 12 share one audio input, and SideSharedAudio picks 5 when it is 1 and 12 when it
// is 0. Sources 21 and 13 both need RearSharedAudio to be 0, except that series 0 lets 13 through
// regardless. Other ids do not share and pass.
bool Wrapper::IsAudioSelectedSource(int32_t id) const {
  switch (id) {
    case 5: return SideSharedAudio == 1;
    case 12: return SideSharedAudio == 0;
    case 21: return RearSharedAudio == 0;
    case 13: return SeriesType == 0 || RearSharedAudio == 0;
    default: return true;
  }
}

Structures::ChannelData* Wrapper::GetChannelInfo(int32_t major, int32_t minor) {
  XPM_ChannelInfo info{};
  // Null tells callers the channel is unknown. VerifySingleDigitChannel relies on this and tests
  // both of its results before reading them.
  if (XPM_GetChannelInfo(major, minor, &info) != 0) return nullptr;
  auto* data = Ew::New<Structures::ChannelData>();
  data->Major = major;
  data->Minor = minor;
  data->Name = TextOf(info.name);
  data->Valid = true;
  data->Digital = info.digital != 0;
  data->Info1 = info.locked;
  // VerifySingleDigitChannel reads the enabled state through Info2, so this mapping must stay in
  // step with it.
  data->Info2 = info.enabled;
  data->Info3 = info.hidden;
  data->Info4 = info.number;
  return data;
}

XString Wrapper::VerifySingleDigitChannel(int32_t number, bool flag) {
  std::string text = std::to_string(number);
  // The suffix is added when the entry with minor -2 is enabled and the one with minor 0 is
  // missing or disabled. So 7 becomes "7.-2" in that case and stays "7" otherwise. A negative
  // number or a set flag skips both lookups.
  if (number >= 0 && !flag) {
    Structures::ChannelData* withoutMinor = GetChannelInfo(number, -2);
    Structures::ChannelData* analog = GetChannelInfo(number, 0);
    bool analogEnabled = analog && analog->Info2 != 0;
    if (withoutMinor && withoutMinor->Info2 != 0 && !analogEnabled) text += ".-2";
  }
  return InputsText(text);
}

void Wrapper::OnSetChannelTuningMode(int32_t mode) {
  ChannelTuningMode = mode;
  if (Store()) Store()->PutInteger(InputsText("ChannelTuningMode"), mode);
  // This runs on each call, even when the mode is unchanged or there is no store to write to.
  History.DeleteRFChannelHistory(AntCableIn == 1);
}

int32_t Wrapper::OnGetChannelTuningMode() {
  if (Store()) ChannelTuningMode = Store()->GetInteger(InputsText("ChannelTuningMode"));
  return ChannelTuningMode;
}

}  // namespace SkinBin

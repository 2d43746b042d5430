// What the application root asks of the product device interface: reports to
// the service manager, the menu language and the shared register table, the
// store demo, the factory and service modes, and the HDMI-CEC settings.
#include <cstring>
#include <string>

#include "platform/tvsm.h"
#include "platform/xpm_channel_info.h"
#include "platform/xpm_cec.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_oem.h"
#include "units/Core/Event.h"
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"
#include "units/Constants/SourceTypes.h"

namespace SkinBin {

namespace {

constexpr int ServiceManagerApplication = 1;
constexpr int EventSetupStatus = 1, EventSetupFinished = 10;
constexpr int32_t AutoDemoDelayMs = 30000;
constexpr int32_t StoreLocation = 1;
// Lies outside the 0 to 3 that SeriesOfModelCode returns, which lets OnGetSeriesType use it as the
// mark for a value not read yet. A new series must not take this number.
constexpr int32_t UnreadSeriesType = 4;
constexpr int OemModelCode = 38, OemServiceMode = 113, OemPathStore = 50;
// Register-table keys and values travel as 8-bit texts of at most 127 characters.
constexpr int32_t RegisterTextSize = 128;

// Owns the 8-bit copy of a text, so its bytes are valid only while the local object lives.
// Characters that have no 8-bit form become '?'.
struct RegisterText {
  char bytes[RegisterTextSize] = {};
  explicit RegisterText(XString text) { EwStringToAnsi(text, bytes, RegisterTextSize, '?'); }
};

// Menu languages 0 English, 1 Spanish, 2 French; anything else is English.
const char* LanguageCode2(int32_t language) { return language == 1 ? "es" : language == 2 ? "fr" : "en"; }
// French uses the bibliographic ISO 639-2 code fre, not fra. Both the LANGUAGE_2 register and the
// HDMI-CEC language take their code from here.
const char* LanguageCode3(int32_t language) { return language == 1 ? "spa" : language == 2 ? "fre" : "eng"; }

// Codes that are not listed fall into series 1, so the result stays within 0 to 3. OnSetStartDemo
// builds its application number on that range.
int16_t SeriesOfModelCode(int code) {
  switch (code) {
    case 6: case 7: case 8: return 0;
    case 0: case 2: case 3: case 12: return 2;
    case 9: case 10: case 11: return 3;
    default: return 1;
  }
}

bool IsMode(XString mode, const char* text) { return EwCompString(mode, Text(text)) == 0; }

}  // namespace

// A failed property read counts as no theme support.
bool Wrapper::HasEPGTheme() const {
  int value = 0;
  return XPM_GetExtOemProperty(XPM_OEM_PROPERTY_GUIDE_THEMES, &value) == 0 && value != 0;
}

// Statuses 0 and 1 share one event and travel as its payload, while 2 sends a separate event
// without payload. Other values are ignored.
void Wrapper::NotifySetupStatus(int32_t status) {
  if (status == 0 || status == 1) {
    EwPrint("\n\n\n@@@ Informing TVSM that we %s perform onboarding...\n\n\n", status == 1 ? "will" : "will not");
    int32_t value = status;
    TVSM_ReportAsyncEvent(ServiceManagerApplication, EventSetupStatus, &value, sizeof value);
  } else if (status == 2) {
    EwPrint("\n\n\n@@@ Informing TVSM that onboarding is finished...\n\n");
    TVSM_ReportAsyncEvent(ServiceManagerApplication, EventSetupFinished, nullptr, 0);
  }
}

void Wrapper::DisplayNoChannel() { BCM_DisplayChannelNumber(BCM_ChannelDisplay{1, 0, 0}); }

// MarkOptionChange calls this for options that affect the light sensor, whether or not Lumivo
// runs, so the test belongs here.
void Wrapper::ForceApplyLumivo() {
  if (LumivoRunning) XPM_Utility_Lumivo_ForceApply();
}

void Wrapper::RegisterTableChangeNotify(XString key, bool on) {
  EwTrace("%s%s%b", Text("Register table change notify "), key, on);
  RegisterText name(key);
  if (on) TVSM_RegisterTableRegisterValueChangeNotice(name.bytes, 1);
  else TVSM_RegisterTableUnregisterValueChangeNotice(name.bytes, 1);
}

XString Wrapper::GetStringFromRegisterTable(XString key) {
  RegisterText name(key);
  // The result of the read is not checked; the zeroed buffer makes a read that writes nothing come
  // back as an empty text.
  char value[RegisterTextSize] = {};
  TVSM_RegisterTableGetString(name.bytes, value, RegisterTextSize);
  // Bounds the conversion below even if the table filled all 128 bytes.
  value[RegisterTextSize - 1] = '\0';
  XString text = Text(value);
  EwTrace("%s%s%s", Text("Get String from register table "), key, text);
  return text;
}

int32_t Wrapper::PutStringToRegisterTable(XString key, XString value) {
  EwTrace("%s%s%s", Text("Put String to register table "), key, value);
  RegisterText name(key), text(value);
  // The length passed excludes the terminator, so "en" is sent with 2. The table's own result goes
  // back to the caller.
  return TVSM_RegisterTablePutString(name.bytes, text.bytes,
                                     static_cast<int>(strnlen(text.bytes, RegisterTextSize)));
}

// Carries a language to everything that keeps its own copy: the texts on screen, the store, the
// rating language, HDMI-CEC and the register table.
void Wrapper::SetMenuLanguage(int32_t language) {
  // The language is sampled on both sides of SetLanguage, so the broadcast follows a real change
  // and not merely a call with the same language.
  XLangId before = EwGetLanguage();
  SetLanguage(language);
  XLangId after = EwGetLanguage();
  // The open screens reload their texts as they do on the root's own switch.
  if (Root && after != before) Root->Broadcast(Ew::New<Core::LanguageEvent>()->Initialize(before, after));
  if (Store()) {
    XString key = Text("Language");
    // The existence test lets English, which is 0, be written the first time even if an absent key
    // reads as 0. An equal value is not written again.
    if (!Store()->IsStringExist(key) || Store()->GetInteger(key) != language) Store()->PutInteger(key, language);
  }
  SetPreferRatingLanguage(language);
  SetHdmiCecLanguage(language);
  struct {
    const char* key;
    const char* value;
  } const registers[] = {{"LANGUAGE_1", LanguageCode2(language)}, {"LANGUAGE_2", LanguageCode3(language)}};
  for (const auto& entry : registers) {
    XString key = Text(entry.key), value = Text(entry.value);
    // Each register is read first and written only when it differs. For Spanish, LANGUAGE_1 ends
    // up as "es" and LANGUAGE_2 as "spa".
    if (EwCompString(GetStringFromRegisterTable(key), value) != 0) PutStringToRegisterTable(key, value);
  }
}

int32_t Wrapper::GetMenuLanguage() { return Store() ? Store()->GetInteger(Text("Language")) : 0; }

// The field is a copy refreshed from the store on each read, so a language set through
// SetMenuLanguage directly is seen here too. Without a store it reads 0, English.
int32_t Wrapper::OnGetMenuLanguage() {
  MenuLanguage = GetMenuLanguage();
  return MenuLanguage;
}

void Wrapper::OnSetMenuLanguage(int32_t language) {
  MenuLanguage = language;
  SetMenuLanguage(language);
}

void Wrapper::SetHdmiCecLanguage(int32_t language) {
  EwTrace("%s%i", Text("Set HDMI CEC language "), language);
  // Three letters and a zero that ends the text.
  char code[4] = {};
  std::memcpy(code, LanguageCode3(language), 3);
  XPM_SetUILanguage(code);
}

// The answer comes from CecData and is reduced to 0 or 1; the field only mirrors it.
int32_t Wrapper::OnGetQuickSpeakerPreference() {
  QuickSpeakerPreference = CecData.GetQuickCecAudioStatus() ? 1 : 0;
  return QuickSpeakerPreference;
}

void Wrapper::OnSetQuickSpeakerPreference(int32_t preference) {
  QuickSpeakerPreference = preference;
  CecData.SetQuickHdmiCecAudioControl(preference);
  CecData.SetQuickCecArcReq(preference);
}

int32_t Wrapper::OnGetEnableUlmar() {
  EnableUlmar = CecData.GetHdmiCecStatus() ? 1 : 0;
  return EnableUlmar;
}

void Wrapper::OnSetEnableUlmar(int32_t value) {
  EnableUlmar = value;
  CecData.SetHdmiCecStatus(value);
  // Discovery starts only for exactly 1, and after the status has been set.
  if (value == 1) CecData.StartDiscovery();
}

// With a store the saved value replaces the field on each read; without one the field keeps the
// last value set. The retail, sticker and no-signal getters follow the same pattern.
bool Wrapper::OnGetTVForceOn() {
  if (Store()) TVForceOn = Store()->GetBool(Text("TVForceOn")) != 0;
  return TVForceOn;
}

void Wrapper::OnSetTVForceOn(bool on) {
  if (Store()) Store()->PutBool(Text("TVForceOn"), on);
  TVForceOn = on;
}

bool Wrapper::OnGetRetailMode() {
  if (Store()) RetailMode = Store()->GetBool(Text("RetailMode")) != 0;
  return RetailMode;
}

void Wrapper::OnSetRetailMode(bool on) {
  if (Store()) Store()->PutBool(Text("RetailMode"), on);
  RetailMode = on;
}

// The location is derived from the retail flag and not stored itself, so a location of 2 set
// through OnSetLocation reads back as 1.
int32_t Wrapper::OnGetLocation() {
  Location = OnGetRetailMode() ? StoreLocation : 0;
  return Location;
}

void Wrapper::OnSetLocation(int32_t location) {
  Location = location;
  XString saved = Text("AutomaticPowerDown_User");
  if (location == 0) {
    OnSetRetailMode(false);
    int32_t user = Store() ? Store()->GetInteger(saved) : 0;
    // Takes off the 1 added when saving: a setting of 3 is stored as 4 and restored as 3. A stored
    // 0 leaves the present setting alone.
    if (user > 0) OnSetAutomaticPowerDown(user - 1);
    OnSetStickerDemo(0);
    XPM_SetExtOemPathProperty(0, OemPathStore, 0);
  } else {
    OnSetRetailMode(true);
    // Must be read before the next line clears it, or 0 would be saved as the user's choice.
    int32_t user = OnGetAutomaticPowerDown();
    OnSetAutomaticPowerDown(0);
    // Stored plus 1, so that 0 means nothing was saved.
    if (Store()) Store()->PutInteger(saved, user + 1);
    // Comes after the retail flag is set, because StartAutoDemoTimer checks the location through
    // that flag.
    OnSetStickerDemo(1);
    XPM_SetExtOemPathProperty(0, OemPathStore, 1);
  }
}

int32_t Wrapper::OnGetStickerDemo() {
  if (Store()) StickerDemo = Store()->GetInteger(Text("StickerDemo"));
  return StickerDemo;
}

void Wrapper::OnSetStickerDemo(int32_t value) {
  StickerDemo = value;
  if (Store()) {
    XString key = Text("StickerDemo");
    if (!Store()->IsStringExist(key) || Store()->GetInteger(key) != value) Store()->PutInteger(key, value);
  }
  // Any value but 0 signals the start slot, yet that slot accepts only 1 and stops the timer for
  // the rest.
  if (value != 0) EwSignal(Ew::MakeSlot<&Wrapper::StartAutoDemoTimer>(this), this);
  else EwSignal(Ew::MakeSlot<&Wrapper::StopAutoDemoTimer>(this), this);
}

void Wrapper::StartAutoDemoTimer(XObject*) {
  // Outside the store this returns without touching a running timer; OnSetLocation(0) stops it
  // through OnSetStickerDemo(0).
  if (OnGetLocation() != StoreLocation) return;
  int32_t sticker = OnGetStickerDemo();
  const ScreenQueries& q = GetScreenQueries();
  bool updating = EventAgent && q.HasWidget &&
                  q.HasWidget(EventAgent->WidgetManager, NewIdList({WinIDs::WIN_ID_UBN_Updating, WinIDs::WIN_ID_UBN_Message}));
  if (InCriticalSection || updating || sticker != 1) {
    StopAutoDemoTimer(this);
    return;
  }
  // The timer is built on first use and reused afterwards. A begin of 30000 ms with a period of 0
  // makes it fire once per activation.
  if (!AutoDemoTimer) {
    auto* timer = Ew::New<Core::Timer>();
    timer->OnSetBegin(AutoDemoDelayMs);
    timer->OnSetPeriod(0);
    timer->OnSetOnTrigger(Ew::MakeSlot<&Wrapper::AutoDemoTimerSlot>(this));
    AutoDemoTimer = timer;
  }
  AutoDemoTimer->Activate(this);
}

// The demo starts only if the main source is not of the EXT type, no network application other
// than the demo itself is active, and no widget but the volume bar is open. The early exits do not
// rearm the timer.
void Wrapper::AutoDemoTimerSlot(XObject*) {
  if (GetSourceType(GetCurrentSource(0)) == Constants::SOURCE_TYPE_EXT) return;
  if (GetActiveNetAppStatus() && !IsDemoFlash()) return;
  const ScreenQueries& q = GetScreenQueries();
  bool busy = EventAgent && q.HasWidgetExcept &&
              q.HasWidgetExcept(EventAgent->WidgetManager, NewIdList({WinIDs::WIN_ID_VolumeBar}));
  if (!busy) OnSetStartDemo(true);
}

void Wrapper::OnSetStartDemo(bool start) {
  // Repeating the present state does nothing, so the application is launched or ended once per
  // change.
  if (start == StartDemo) return;
  StartDemo = start;
  if (start) {
    int32_t series = OnGetSeriesType();
    // Series and country share one number: series 2 in Canada (1) gives 100 + 20 + 1 = 121. With
    // countries 0 to 2 the results never collide.
    if (series >= 0 && series <= 3) LaunchFlashApp(100 + 10 * series + OnGetCountry(), false);
  } else {
    TerminateFlashApp();
    // Ending the demo starts the wait for the next one.
    StartAutoDemoTimer(this);
  }
}

// Anything but CAN or MEX, including an empty register, counts as country 0.
int32_t Wrapper::OnGetCountry() {
  XString code = GetStringFromRegisterTable(Text("COUNTRY_3"));
  Country = IsMode(code, "CAN") ? 1 : IsMode(code, "MEX") ? 2 : 0;
  return Country;
}

int16_t Wrapper::OnGetSeriesType() {
  if (SeriesType == UnreadSeriesType) {
    int code = 0;
    // The result is not checked: a failed read that leaves code at 0 selects series 2, and that
    // answer is then kept.
    XPM_GetExtOemProperty(OemModelCode, &code);
    SeriesType = static_cast<uint16_t>(SeriesOfModelCode(code));
  }
  return static_cast<int16_t>(SeriesType);
}

int32_t Wrapper::OnGetNoSignalPowerDown() {
  if (Store()) NoSignalPowerDown = Store()->GetInteger(Text("NoSignalPowerDown"));
  return NoSignalPowerDown;
}

CurrentChannelInfo* Wrapper::GetCurrentChannelDetailInfo() {
  auto* info = Ew::New<CurrentChannelInfo>();
  int32_t tuner = GetTunerWindow();
  XPM_CurrentChannelInfo record{};
  if (tuner < 0 || XPM_GetCurrentChannelInfo(tuner, &record) != 0) return info;
  // The length is that of the destination, so the record's flags must be at least as large as
  // info->Flags.
  std::memcpy(info->Flags, record.flags, sizeof info->Flags);
  info->ChannelName = TextOf(record.name);
  info->Major = record.major;
  info->Minor = record.minor;
  info->Frequency = record.frequency;
  info->SignalQuality = record.signal_quality;
  info->ChannelType = record.channel_type;
  info->Value1 = record.rating;
  info->Value2 = record.canadian_rating;
  info->RFChannel = record.rf_channel;
  return info;
}

// Acts on transitions only, by comparing the old mode with the new one; setting the same mode
// again has no effect. Going straight from "M" to "S" first restarts the power timer and leaves M,
// then switches the service property on.
void Wrapper::OnSetFactoryMode(XString mode) {
  Ew::String old = FactoryMode;
  FactoryMode = mode;
  bool wasM = IsMode(old, "M"), isM = IsMode(mode, "M");
  if (!wasM && isM) {
    StopAutoPowerTimer(this);
  } else if (wasM && !isM) {
    StartAutoPowerTimer(this);
    FactoryExitMMode();
  }
  bool wasS = IsMode(old, "S"), isS = IsMode(mode, "S");
  if (!wasS && isS) XPM_SetExtOemProperty(OemServiceMode, 1);
  else if (wasS && !isS) XPM_SetExtOemProperty(OemServiceMode, 0);
}

void Wrapper::FactoryExitMMode() { FactoryCommandExitMMode(0); }

}  // namespace SkinBin

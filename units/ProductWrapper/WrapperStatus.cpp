// Status queries of the product device interface: playback, time-shift, USB
// disk, model, caption service, alternate ratings, guide schedules, the
// guide-data account and timer titles.
#include <string.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/bkni.h"
#include "platform/db_records.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_status.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/ProductWrapper/AnsiText.h"
#include "units/Strings/Strings.h"

namespace SkinBin {

namespace {

// Option ids: module number in the top byte, position below.
constexpr int32_t Option(uint32_t module, int32_t position) {
  // The shift is done unsigned because modules such as 0x81 reach the sign bit: Option(0x81, 2)
  // has the bits 0x81000002 and is a negative id. The position is ORed in, so it must stay between
  // 0 and 0xFFFFFF or it would alter the module byte.
  return static_cast<int32_t>(module << 24) | position;
}

// These names also form the tail of the store keys used by SetOptionChange, so renaming one leaves
// the marks already saved under the old name unread.
const char* const CommonPicture = "CommonPicture";
const char* const AdvancedPicture = "AdvancedPicture";
const char* const ExpertPicture = "ExpertPicture";

// The picture group whose reset entry an option's change enables; null for
// options outside the three groups.
const char* GroupOfOption(int32_t id) {
  // An id can appear under one case label only, so an option belongs to at most one group.
  switch (id) {
    case Option(0x01, 1): case Option(0x01, 2): case Option(0x01, 3): case Option(0x01, 6):  // backlight .. sharpness
    case Option(0x81, 0): case Option(0x81, 1):                                            // Lorvex, automatic backlight
      return CommonPicture;
    case Option(0x01, 4): case Option(0x01, 5):  // colour, tint
    case Option(0x01, 10): case Option(0x01, 11): case Option(0x01, 12):
    case Option(0x01, 13): case Option(0x01, 14): case Option(0x01, 15):  // offsets and gains
      return ExpertPicture;
    case Option(0x01, 8): case Option(0x01, 16): case Option(0x01, 17): case Option(0x01, 18): case Option(0x01, 19):
    case Option(0x81, 2): case Option(0x81, 5): case Option(0x81, 6): case Option(0x81, 7): case Option(0x81, 8):
    case Option(0x81, 9): case Option(0x81, 13): case Option(0x81, 14): case Option(0x81, 15): case Option(0x81, 19):
    case Option(0x81, 20): case Option(0x81, 25): case Option(0x81, 26): case Option(0x81, 29): case Option(0x81, 30):
    case Option(0x81, 31):
      return AdvancedPicture;
    default:
      // The 18 base-colour adjustments.
      return id >= Option(0x87, 0) && id <= Option(0x87, 17) ? AdvancedPicture : nullptr;
  }
}

// Options that change what the light sensor adjusts.
bool AffectsLightSensor(int32_t id) {
  // This list cuts across the groups above: Option(0x01, 17) is an advanced option and counts here
  // too, while Option(0x01, 2) only marks its group.
  switch (id) {
    case Option(0x01, 1): case Option(0x01, 4): case Option(0x01, 5): case Option(0x01, 6): case Option(0x01, 17):
    case Option(0x01, 18): case Option(0x81, 1): case Option(0x81, 7): case Option(0x81, 25): case Option(0x81, 29):
      return true;
    default:
      return false;
  }
}

// Gate for SetOptionChange and IsOptionChanged: no other name may become part of a store key. The
// comparison is by content and case-sensitive.
bool IsPictureGroup(const std::string& name) {
  return name == CommonPicture || name == AdvancedPicture || name == ExpertPicture;
}

// Each character is narrowed to a char, which is enough for the plain group names. A null text
// gives an empty string, which IsPictureGroup then rejects.
std::string AnsiOf(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c) out += static_cast<char>(*c);
  return out;
}

}  // namespace

// The two tests are independent: an option may mark its group, trigger the light sensor, do both
// or do neither. Without a store the method returns before either, so the sensor is not refreshed
// then.
void Wrapper::MarkOptionChange(int32_t optionId) {
  if (!Store()) return;
  if (const char* group = GroupOfOption(optionId)) SetOptionChange(EwNewStringAnsi(group), true);
  if (AffectsLightSensor(optionId)) ForceApplyLumivo();
}

// Each group has one stored integer that holds one bit per video preset, so a change made under
// one preset does not enable the reset entry of another.
void Wrapper::SetOptionChange(XString group, bool on) {
  std::string name = AnsiOf(group);
  if (!Store() || !IsPictureGroup(name)) return;
  XString key = EwNewStringAnsi(("ResetMark_" + name).c_str());
  // The mask with 31 keeps the shift within the 32-bit word; presets 32 apart, such as 1 and 33,
  // would share a bit.
  uint32_t bit = 1u << (static_cast<uint32_t>(OnGetVideoPreset()) & 31);
  auto mask = static_cast<uint32_t>(Store()->GetInteger(key));
  // Only the current preset's bit moves. With preset 2 the bit is 4, so a mask of 1 becomes 5 when
  // switched on and goes back to 1 when switched off.
  mask = on ? (mask | bit) : (mask & ~bit);
  Store()->PutInteger(key, static_cast<int32_t>(mask));
}

// Reads the bit of the preset in force at the time of the call, so the answer can change with the
// preset alone. An unknown group or an absent store reads as unchanged.
bool Wrapper::IsOptionChanged(XString group) {
  std::string name = AnsiOf(group);
  if (!Store() || !IsPictureGroup(name)) return false;
  auto mask = static_cast<uint32_t>(Store()->GetInteger(EwNewStringAnsi(("ResetMark_" + name).c_str())));
  return (mask >> (static_cast<uint32_t>(OnGetVideoPreset()) & 31)) & 1u;
}

// Returns an object even when the middleware call fails; its fields then keep their constructed
// values.
RecordPlaybackStatus* Wrapper::GetRecordPlaybackStatus() {
  auto* status = Ew::New<RecordPlaybackStatus>();
  XPM_RecordPlaybackStatus answer{};
  if (XPM_Record_Playback_GetStatus(&answer) != 0) return status;
  status->Flag = answer.flag;
  // Milliseconds become whole seconds, rounded down: 90999 ms gives 90.
  status->Length = answer.length_ms / 1000;
  status->Position = answer.position_ms / 1000;
  status->PlayRate = answer.play_rate;
  status->PlayState = answer.play_state;
  return status;
}

TimeshiftStatus* Wrapper::GetTimeshiftStatus() {
  auto* status = Ew::New<TimeshiftStatus>();
  uint8_t answer1 = 0, answer5 = 0;
  int32_t answer2 = 0, answer3 = 0, answer4 = 0, answer6 = 0, answer7 = 0, answer8 = 0, answer9 = 0;
  if (XPM_TimeShifting_Status_Check(GetCurrentTunerId(), &answer1, &answer2, &answer3, &answer4, &answer5, &answer6,
                                    &answer7, &answer8, &answer9) != 0)
    return status;
  // The answers do not reach the fields in call order: the fifth fills Flag1 and the first Flag2,
  // the second is the position and the third the buffered amount. Keep this mapping when touching
  // either side. Unlike the playback status, nothing is rescaled here.
  status->Flag1 = answer5;
  status->Flag2 = answer1;
  status->Buffered = answer3;
  status->Position = answer2;
  status->PlayRate = answer9;
  status->Value1 = answer6;
  status->Value2 = answer7;
  status->PlayState = answer8;
  return status;
}

// Fills the object in stages and returns it at the first one that fails. A mounted disk whose
// space query fails therefore still reports its mount point and file system, with Total and Free
// as constructed.
USBDiskStatus* Wrapper::GetUSBDiskStatus() {
  auto* status = Ew::New<USBDiskStatus>();
  uint8_t mounted = 0;
  char mountPoint[XPM_USB_TEXT_SIZE] = "";
  char fileSystem[XPM_USB_TEXT_SIZE] = "";
  if (XPM_Get_USB_MountPoint_File(&mounted, mountPoint, fileSystem) != 0) return status;
  status->Mounted = mounted;
  if (!mounted) return status;
  status->MountPoint = TextOf(mountPoint);
  status->FileSystem = TextOf(fileSystem);
  // The space call wants a terminated path, whatever the middleware left.
  mountPoint[sizeof mountPoint - 1] = '\0';
  uint32_t totalKb = 0, freeKb = 0;
  if (XPM_CheckUSB_Space(mountPoint, &totalKb, &freeKb) != 0) return status;
  // Kilobytes become megabytes, so 2097152 gives 2048. Even the largest 32-bit input gives
  // 4194303, which fits the signed field.
  status->Total = static_cast<int32_t>(totalKb / 1024);
  status->Free = static_cast<int32_t>(freeKb / 1024);
  return status;
}

ModelInfo* Wrapper::GetModelInfo() {
  auto* info = Ew::New<ModelInfo>();
  OAM_ModelInfo answer{};
  if (OAM_GetModelInfo(&answer) != 0) return info;
  info->Code1 = answer.version;
  info->ModelName = answer.kind == 6 ? Strings::Text(Strings::SID_FIXED_MODEL_NUMBER) : TextOf(answer.model_name);
  // The record's own order: the text at 60 before the kind, the text at 28 last.
  info->Text1 = TextOf(answer.text2);
  info->ModelCode = answer.kind;
  // The names cross over: Text2 takes text1, while Text1 took text2.
  info->Text2 = TextOf(answer.text1);
  return info;
}

ClosedCaptionService* Wrapper::GetCaptionService(int32_t window) {
  auto* service = Ew::New<ClosedCaptionService>();
  int32_t type = 0, number = 0;
  if (XPM_GetCurrentCaptionService(XPM_WINDOW(window), &type, &number) != 0) return service;
  service->ServiceType = type;
  // The middleware number is turned into a zero-based index: 1 becomes 0, and an answer of 0
  // becomes -1.
  service->ServiceIndex = number - 1;
  return service;
}

// The call hands over a buffer of entries that this method must release with BKNI_Free on every
// path, including the failing one.
UsAlternateRatingInfo* Wrapper::GetCurrentChannelRatingInfo() {
  auto* info = Ew::New<UsAlternateRatingInfo>();
  XPM_ChannelRatingInfo answer{};
  if (XPM_GetCurrentChannelRatingInfo(0, &answer) != 0) {
    // A failing call may still have handed over its buffer.
    if (answer.entries) BKNI_Free(answer.entries);
    return info;
  }
  std::printf("Num Alt Ratings = %ld\n", static_cast<long>(answer.count));
  // The reported count is not used as it stands: a null buffer or a negative count gives 0, and a
  // count above Capacity is cut so that the loop stays inside Dimensions.
  int32_t count = answer.entries ? std::clamp<int32_t>(answer.count, 0, UsAlternateRatingInfo::Capacity) : 0;
  for (int32_t i = 0; i < count; ++i) {
    const XPM_RatingDimension& entry = answer.entries[i];
    auto* dimension = Ew::New<Structures::RRTDimensionData>();
    dimension->Dimension = entry.dimension;
    dimension->Level = entry.level;
    dimension->DimensionName = TextOf(entry.dimension_name);
    dimension->LevelText1 = TextOf(entry.level_text1);
    dimension->LevelText2 = TextOf(entry.level_text2);
    info->Dimensions[i] = dimension;
  }
  info->Count = count;
  // Each entry in the loop refers into this buffer, so the release has to follow the last TextOf.
  if (answer.entries) BKNI_Free(answer.entries);
  return info;
}

// The unnamed second number is ignored; the lookup uses start, major, minor and tuner only.
ScheduledRecordData* Wrapper::GetEPGProgramStatus(int32_t tunerId, int32_t, int32_t major, int32_t minor,
                                                  Structures::LocalTime* start) {
  auto* record = Ew::New<ScheduledRecordData>();
  DB_ScheduleFreq freq{};
  // The start as the instant it is: of the hour autumn's change repeats, the
  // programme of the first and the one of the second are two.
  if (!start ||
      DB_Get_Scheduled_Show_Freq(::Wrapper::Wrapper::NetworkSecondsOf(start), major, minor, tunerId, &freq) != 0) {
    // Reached for a null start as well, since the test above stops before converting it. Info6 is
    // the one field set explicitly on failure.
    record->Info6 = 0;
    return record;
  }
  // Only the low byte is kept, so 0x1FF would be stored as 0xFF.
  record->Info2 = static_cast<uint8_t>(freq.info2 & 0xFF);
  record->ScheduleKey = freq.schedule_key;
  record->Info5 = freq.info5;
  record->Info7 = freq.info7;
  record->Info6 = freq.info6;
  record->Info1 = freq.info1;
  return record;
}

// Looks the event up on the channel and tuner current at the time of the call, so it suits only
// events of that channel. A null event or no current channel gives a fresh record without a
// lookup.
ScheduledRecordData* Wrapper::GetEPGProgramStatus(Structures::EventInfo* event) {
  Structures::VirtualChannel* channel = GetCurrentChannel();
  if (!event || !channel) return Ew::New<ScheduledRecordData>();
  return GetEPGProgramStatus(GetCurrentTunerId(), AntCableIn, channel->Major, channel->Minor, event->StartTime);
}

EPGSetupTMSAccount* Wrapper::GetUserAccount() {
  auto* account = Ew::New<EPGSetupTMSAccount>();
  char userName[XPM_TMS_TEXT_SIZE] = "";
  char password[XPM_TMS_TEXT_SIZE] = "";
  // There is no early return on failure, so the wipe below runs either way. explicit_bzero is used
  // there because a plain memset of a dying buffer may be optimised away.
  if (XPM_Get_TMS_Password(1, userName, password) == 0) {
    account->UserName = TextOf(userName);
    account->Password = TextOf(password);
  }
  // Leave no copy of the secret on the stack.
  explicit_bzero(password, sizeof password);
  return account;
}

// Null means that the lookup failed; no empty object stands in for it as in the status queries, so
// callers have to test for it.
XString Wrapper::GetTitleByTimerId(int32_t timerId) {
  char title[DB_TITLE_SIZE] = "";
  int32_t other = 0;
  if (DB_Get_Title_By_TimerID(timerId, title, &other) != 0) return nullptr;
  return TextOf(title);
}

}  // namespace SkinBin

// Playback of recorded shows, recording, time-shift and the USB disk: thin
// calls of the middleware with their texts in bounded 8-bit buffers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_status.h"
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {

constexpr int32_t RecordStatusStop = 3;
// Titles travel in 64-byte buffers; a path goes whole, since one cut short
// names another file or none.
constexpr size_t TitleSize = 64;
constexpr int32_t MiB = 1 << 20;
constexpr int64_t GiB = int64_t{1} << 30;
// A size travels in one int32: the low 30 bits are the amount and the top two the unit, 0 for
// bytes, 1 for KiB and 2 for MiB.
constexpr int32_t AmountBits = 30;
constexpr int32_t FileSizeUnknown = -1;  // unit 3, which no size has


// A temporary of this type lives until the call it is passed to has returned, so its bytes can be
// handed over but must not be kept.
template <size_t N>
struct RecordingAnsi {
  char bytes[N] = {};
  explicit RecordingAnsi(XString text) { EwStringToAnsi(text, bytes, N, '?'); }
};

// A path's bytes, one a character, as the media library and the recorder
// spell their paths.
std::string PathText(XString path) {
  const int32_t length = EwGetStringLength(path);
  // One byte more than the text for the terminator. The resize drops it again, so that size()
  // counts the text alone, as the comparisons in DeleteFile need.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  EwStringToAnsi(path, text.data(), length + 1, '?');
  text.resize(static_cast<size_t>(length));
  return text;
}

// Choice 0 and unknown choices mean 20 seconds. SkipChoice is the way back and must change along
// with this: choice 2 gives 60 and 60 gives 2, while 45 seconds, which no choice has, reads as
// choice 0.
int32_t SkipSeconds(int32_t kind) { return kind == 1 ? 30 : kind == 2 ? 60 : kind == 3 ? 120 : 20; }

int32_t SkipChoice(int32_t seconds) { return seconds == 60 ? 2 : seconds == 120 ? 3 : seconds == 30 ? 1 : 0; }

bool IsEmpty(XString text) { return !text || !*text; }

// The set path of a file named by the screens: "file://" may only lead it.
std::string FilePath(XString path) {
  std::string text = PathText(path);
  if (text.rfind("file://", 0) == 0) text.erase(0, 7);
  return text;
}

}  // namespace

int32_t Wrapper::RecordPlaybackPlay(XString path, int32_t value1, int32_t value2, int32_t value3) {
  return XPM_Record_Playback_Play(PathText(path).c_str(), value1, value2, value3);
}

int32_t Wrapper::RecordPlaybackPause() { return XPM_Record_Playback_Pause(); }
int32_t Wrapper::RecordPlaybackFastForward() { return XPM_Record_Playback_Fast_Forward(); }
int32_t Wrapper::RecordPlaybackFastBackward() { return XPM_Record_Playback_Fast_Backward(); }
int32_t Wrapper::RecordPlaybackStop(bool flag) { return XPM_Record_Playback_Stop(static_cast<int8_t>(flag)); }

int32_t Wrapper::RecordPlaybackSkipForward(int32_t kind) {
  return XPM_Record_Playback_Skip_Forward(SkipSeconds(kind));
}

int32_t Wrapper::RecordPlaybackSkipBackward(int32_t kind) {
  return XPM_Record_Playback_Skip_Backward(SkipSeconds(kind));
}

XString Wrapper::StoredProgramTitle(XString path, int32_t record) {
  XPM_RecordedShow show{};
  if (XPM_Get_Recorded_Show_with_Path(PathText(path).c_str(), record, &show) != 0) return nullptr;
  // The extra zero byte ends a title that fills its whole field. A null result means that the
  // query failed, an empty string that the title is empty.
  char title[sizeof show.title + 1] = {};
  std::memcpy(title, show.title, sizeof show.title);
  return EwNewStringAnsi(title);
}

int32_t Wrapper::ChangeProgramTitle(XString path, int32_t record, XString title) {
  return XPM_Record_Playback_Update_TitleName(PathText(path).c_str(), record, RecordingAnsi<TitleSize>(title).bytes);
}

int32_t Wrapper::DB_DeleteRecordPlayback(XString path, int32_t value) {
  return XPM_Delete_Recorded_Show_with_Path(PathText(path).c_str(), value);
}

void Wrapper::OnSetForwardSkipTime(int32_t choice) {
  ForwardSkipTime = choice;
  // The middleware keeps seconds while the field keeps the choice, so each set and get translates.
  XPM_Set_Forward_Skip_Time(SkipSeconds(choice));
}

void Wrapper::OnSetBackwardSkipTime(int32_t choice) {
  BackwardSkipTime = choice;
  XPM_Set_Backward_Skip_Time(SkipSeconds(choice));
}

int32_t Wrapper::OnGetForwardSkipTime() {
  int32_t seconds = 0;
  XPM_Get_Forward_Skip_Time(&seconds);
  ForwardSkipTime = SkipChoice(seconds);
  return ForwardSkipTime;
}

int32_t Wrapper::OnGetBackwardSkipTime() {
  int32_t seconds = 0;
  XPM_Get_Backward_Skip_Time(&seconds);
  BackwardSkipTime = SkipChoice(seconds);
  return BackwardSkipTime;
}

int32_t Wrapper::StartRecord(int32_t tuner, Structures::VirtualChannel* channel) {
  // Answered without asking the middleware; other results are the middleware's own status.
  if (!channel) return 1;
  return XPM_RECORDING_START_WITH_TRY(tuner, channel->Major, channel->Minor, 0, 5);
}

void Wrapper::StopRecord(int32_t tuner) {
  EwTrace("%s%i", Text("Stop record on tuner "), tuner);
  // The show's status and the timer id are dealt with before the recording itself is stopped. The
  // three results are not looked at.
  XPM_Update_Scheduled_Show_Status(tuner, RecordStatusStop);
  XPM_CheckIn_TimerId(tuner);
  XPM_RECORDING_STOP(tuner);
}

int32_t Wrapper::SetSourceRecord(int32_t value) { return xpm_setsource_record(0, value); }
int32_t Wrapper::CancelTimerRecord(int32_t id) { return XPM_CancelTimerRecord(id); }

int32_t Wrapper::SetTimerRecordValid(int32_t tuner, bool flag, int32_t timerId, int32_t startEarly) {
  // The middleware takes the flag before the tuner, the other way round from this method. Both are
  // plain numbers to the compiler, so it would not notice a swap.
  return XPM_Set_Timer_Record_Valid(flag, tuner, timerId, startEarly);
}

int32_t Wrapper::DB_DeleteScheduledRecord(int32_t id) { return XPM_Delete_Scheduled_Show(id); }
int32_t Wrapper::DB_DeleteRecordedShow(int32_t id) { return XPM_Delete_Recorded_Show(id); }

int32_t Wrapper::GetActiveTimer(int32_t index) {
  int32_t id = 0;
  XPM_GetActiveTimer(index, &id);
  return id;
}

int32_t Wrapper::SetActiveTimer(int32_t index, int32_t timerId) { return XPM_SetActiveTimer(index, timerId); }
int32_t Wrapper::SetWakeState(int32_t id, bool flag) { return XPM_SetWakeState(id, static_cast<int8_t>(flag)); }
int32_t Wrapper::EnablePowerOffInRecording() { return XPM_EnablePowerOff(); }

bool Wrapper::OnGetTuner1RecordAll() {
  uint8_t on = 0;
  // The middleware counts from 0: tuner 1 is index 0 and tuner 2 is index 1.
  XPM_Get_Record_All(0, &on);
  Tuner1RecordAll = on != 0;
  return Tuner1RecordAll;
}

void Wrapper::OnSetTuner1RecordAll(bool value) {
  Tuner1RecordAll = value;
  XPM_Set_Record_All(0, value);
}

bool Wrapper::OnGetTuner2RecordAll() {
  uint8_t on = 0;
  XPM_Get_Record_All(1, &on);
  Tuner2RecordAll = on != 0;
  return Tuner2RecordAll;
}

void Wrapper::OnSetTuner2RecordAll(bool value) {
  Tuner2RecordAll = value;
  XPM_Set_Record_All(1, value);
}

int32_t Wrapper::StartTimeshift() { return XPM_TIMESHIFT_START_USER(); }
int32_t Wrapper::StopTimeshift() { return XPM_TIMESHIFT_STOP_USER(); }

int32_t Wrapper::TimeshiftKeyProc(int32_t action) {
  static constexpr int32_t Codes[] = {0x66, 0x68, 0x6E, 0x6D, 0x6C, 0x6B, 0x72, 0x73};
  // The action is an index, so the order of Codes must stay as callers know it: action 2 sends
  // 0x6E, and an action outside 0 to 7 sends 0.
  return Timeshift_KeyProc(action >= 0 && action < 8 ? Codes[action] : 0);
}

int32_t Wrapper::OnGetTimeshiftDuration() {
  uint8_t minutes = 0;
  XPM_Get_Timeshift_Interval(&minutes);
  TimeshiftDuration = minutes;
  return TimeshiftDuration;
}

void Wrapper::OnSetTimeshiftDuration(int32_t value) {
  TimeshiftDuration = value;
  // The interval travels in one byte. Values from 0 to 255 pass unchanged; 300 goes out as 44,
  // while the field holds 300 until the next get.
  XPM_Set_Timeshift_Interval(static_cast<uint8_t>(value & 0xFF));
}

bool Wrapper::IsUSBDiskMounted() {
  uint8_t mounted = 0;
  char mountPoint[XPM_USB_TEXT_SIZE] = "";
  XPM_Get_USB_MountPoint(&mounted, mountPoint);
  // The flag starts at 0, so a query that writes nothing reads as not mounted.
  return mounted != 0;
}

int32_t Wrapper::USBDiskFormat() { return XPM_USB_Format_Start(); }
int32_t Wrapper::USBSpeedCheck() { return XPM_USB_Test(); }
int32_t Wrapper::AbortUSBSpeedCheck() { return XPM_USB_Test_Abort(); }
bool Wrapper::GetUSBPopupMsgEnabled() { return XPM_GetUSBPopupMsgEnabled() != 0; }

int32_t Wrapper::DeleteFile(XString path) {
  if (IsEmpty(path)) return -1;
  std::string file = FilePath(path);
  // Only a file of the mounted disk may go: a path that is not one, or that
  // climbs out of it, is refused before the middleware sees it.
  uint8_t mounted = 0;
  char mountPoint[XPM_USB_TEXT_SIZE] = "";
  if (XPM_Get_USB_MountPoint(&mounted, mountPoint) != 0 || !mounted) return -1;
  std::string root(mountPoint, strnlen(mountPoint, sizeof mountPoint));
  // With the root "/mnt/usb", "/mnt/usb/a.ts" passes. "/mnt/usb2/a.ts" has no slash after the root
  // and "/mnt/usb/" has nothing behind it, so both are refused.
  bool inside = !root.empty() && file.size() > root.size() + 1 && file.compare(0, root.size(), root) == 0 &&
                file[root.size()] == '/';
  // Each part between slashes is compared whole, so ".." is refused but a name such as "a..b"
  // passes.
  for (size_t at = 0; inside && at < file.size();) {
    size_t end = file.find('/', at);
    if (end == std::string::npos) end = file.size();
    if (file.compare(at, end - at, "..") == 0 && end - at == 2) inside = false;
    at = end + 1;
  }
  // Nor may a link on the way lead out of it.
  if (inside) {
    char host[4096], hostRoot[4096];
    std::error_code error;
    // The device's paths are mapped to the host's first, since std::filesystem works on the host's
    // files. The root is resolved as well, because the mount point may itself be reached through a
    // link.
    inside = TV_MapSetPath(file.c_str(), host, sizeof host) == 0 &&
             TV_MapSetPath(root.c_str(), hostRoot, sizeof hostRoot) == 0;
    std::filesystem::path real = inside ? std::filesystem::weakly_canonical(host, error) : "";
    std::filesystem::path realRoot = inside ? std::filesystem::weakly_canonical(hostRoot, error) : "";
    // Paths are compared part by part here, not by characters: the root must lead the file's path
    // and must not be all of it.
    inside = inside && !error &&
             std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end()).first == realRoot.end() &&
             real != realRoot;
  }
  if (!inside) {
    std::printf("DeleteFile refused %s\n", file.c_str());
    return -1;
  }
  // The path goes out in the device's spelling; the resolved one served the check alone.
  return XPM_Delete_File(file.c_str());
}

int32_t Wrapper::GetFileSize(XString path) {
  if (IsEmpty(path)) return 0;
  uint64_t size = 0;
  int status = XPM_Get_File_Size(FilePath(path).c_str(), &size);
  // A status folded into the unit bits would read as a size of 0 KiB or MiB.
  if (status != 0) return FileSizeUnknown;
  uint32_t unit = 0, amount = 0;
  // Amounts are rounded down. A file of 500 bytes gives unit 0 and amount 500; one of 5 MiB gives
  // unit 1 and amount 5120, together 1073746944.
  if (size < static_cast<uint64_t>(MiB)) {
    amount = static_cast<uint32_t>(size);
  } else if (size < static_cast<uint64_t>(GiB)) {
    unit = 1;
    amount = static_cast<uint32_t>(size / 1024);
  } else {
    unit = 2;
    // The cap keeps a huge amount out of the unit bits. Unit 2 sets the top bit, so a file of 3
    // GiB, with amount 3072, comes back negative: callers must compare with -1 to find a failure,
    // not test the sign.
    amount = static_cast<uint32_t>(std::min<uint64_t>(size / MiB, (1u << AmountBits) - 1));
  }
  return static_cast<int32_t>(unit << AmountBits | amount);
}

int32_t Wrapper::PowerKeyControl(bool enabled) { return XPM_PowerKeyCtrl(static_cast<int8_t>(enabled)); }

}  // namespace SkinBin

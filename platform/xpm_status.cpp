/*
 * Answers status questions about playback, timeshift, the USB disk, the board model, captions,
 * ratings, the TMS account and conflicting timers. The XPM_ and OAM_ calls combine live values
 * from the recording, disk, track and timer code with one stored StatusState, which the XPMSIM_
 * functions fill by hand. Playback and timeshift prefer the live answer; for the disk and the
 * conflicts a flag makes the stored one win, and RatingOverride hands out stored rating words. An
 * injected status ends a call before its outputs or the stored state are touched.
 */
#include "platform/xpm_status.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bkni.h"
#include "platform/blocks_internal.h"
#include "platform/db_internal.h"
#include "platform/disk_tools_internal.h"
#include "platform/timer_internal.h"
#include "platform/paths.h"
#include "platform/recording_internal.h"
#include "platform/tracks_internal.h"
#include "platform/xpm_lineup.h"

static_assert(sizeof(OAM_ModelInfo) == OAM_MODEL_INFO_SIZE, "the board's model record is 112 bytes");

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

struct StatusState {
  XPM_RecordPlaybackStatus playback{};
  int32_t timeshift[9] = {};
  bool mounted = false;
  std::string mount_point, file_system;
  uint32_t total_kb = 0, free_kb = 0;
  bool disk_set = false;  // else the disk is the set's USB folder
  OAM_ModelInfo model{};
  int32_t caption_type[2] = {0, 0};
  int32_t caption_number[2] = {1, 1};
  int32_t rating_word1 = 0, rating_word2 = 0;
  bool rating_set = false;  // else the words are those of the programme on air
  std::vector<XPM_RatingDimension> ratings;
  std::string tms_user, tms_password;
  std::vector<int32_t> conflicts;
  bool conflicts_set = false;  // else the schedule's own conflicts
};

// OEM property 18: the model id of the board's model table row.
constexpr int ModelIdOem = 18;

// The version comes from the model id as it is read.
OAM_ModelInfo DefaultModel() {
  OAM_ModelInfo info{};
  std::snprintf(info.model_name, sizeof info.model_name, "%s", "LCD-52S1");
  info.kind = 2;
  std::snprintf(info.text1, sizeof info.text1, "%s", "North America");
  std::snprintf(info.text2, sizeof info.text2, "%s", "Panel 52 inch");
  return info;
}

// Built on the first call and kept for the life of the process. The model has to be filled in
// separately because a fresh StatusState leaves it zeroed. The reference points at shared data:
// hold lineup::Lock() while using it.
StatusState& StatusData() {
  static StatusState state = [] {
    StatusState fresh;
    fresh.model = DefaultModel();
    return fresh;
  }();
  return state;
}

// Cuts what does not fit and terminates it: "abcdef" into 4 bytes gives "abc". The text goes
// through "%s", so a percent sign in it stays an ordinary character.
void CopyStatusText(char* buffer, size_t size, const std::string& text) { std::snprintf(buffer, size, "%s", text.c_str()); }

// Window handles are the window numbers 0 and 1.
int WindowOf(void* window) {
  // The handle is compared at full width before it is narrowed; on a 64-bit system 0x100000000
  // would otherwise shrink to 0 and pass for the main window. Anything but 0 and 1 gives -1.
  auto number = reinterpret_cast<intptr_t>(window);
  return number == 0 || number == 1 ? static_cast<int>(number) : -1;
}

}  // namespace

extern "C" {

int XPM_Record_Playback_GetStatus(XPM_RecordPlaybackStatus* status) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Record_Playback_GetStatus");
  if (call.Injected()) return call.Done(call.Injected());
  if (!status) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!recording::PlaybackStatus(status)) *status = StatusData().playback;
  call.Out("%d, %d, %d, %d, %d", status->flag, status->length_ms, status->position_ms, status->play_rate,
           status->play_state);
  return call.Done(0);
}

// All nine pointers are checked before the first is written, so a refused call changes no answer.
// The stored answers are one set for both tuners; only the live lookup is given the tuner number.
int XPM_TimeShifting_Status_Check(int tuner_id, uint8_t* answer1, int32_t* answer2, int32_t* answer3,
                                  int32_t* answer4, uint8_t* answer5, int32_t* answer6, int32_t* answer7,
                                  int32_t* answer8, int32_t* answer9) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_TimeShifting_Status_Check", "%d", tuner_id);
  if (call.Injected()) return call.Done(call.Injected());
  if (tuner_id < 0 || tuner_id > 1 || !answer1 || !answer2 || !answer3 || !answer4 || !answer5 || !answer6 ||
      !answer7 || !answer8 || !answer9)
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  int32_t running[9] = {};
  const int32_t* a = recording::TimeshiftAnswers(tuner_id, running) ? running : StatusData().timeshift;
  *answer1 = static_cast<uint8_t>(a[0]);
  *answer2 = a[1];
  *answer3 = a[2];
  *answer4 = a[3];
  *answer5 = static_cast<uint8_t>(a[4]);
  *answer6 = a[5];
  *answer7 = a[6];
  *answer8 = a[7];
  *answer9 = a[8];
  call.Out("%d, %d, %d, %d, %d, %d, %d, %d, %d", *answer1, *answer2, *answer3, *answer4, *answer5, *answer6,
           *answer7, *answer8, *answer9);
  return call.Done(0);
}

// Both text buffers must have room for XPM_USB_TEXT_SIZE bytes, since a long text is cut only at
// that size.
int XPM_Get_USB_MountPoint_File(uint8_t* mounted, char* mount_point, char* file_system) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_USB_MountPoint_File");
  if (call.Injected()) return call.Done(call.Injected());
  if (!mounted || !mount_point || !file_system) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const StatusState& state = StatusData();
  // A disk set by hand hides the set's own folder, even when it was set as unmounted. For the
  // set's own disk, a non-empty path from MountedDisk is what counts as mounted.
  std::string disk = state.disk_set ? "" : recording::MountedDisk();
  bool mounted_now = state.disk_set ? state.mounted : !disk.empty();
  *mounted = mounted_now ? 1 : 0;
  CopyStatusText(mount_point, XPM_USB_TEXT_SIZE, !mounted_now ? "" : state.disk_set ? state.mount_point : disk);
  CopyStatusText(file_system, XPM_USB_TEXT_SIZE, !mounted_now ? "" : state.disk_set ? state.file_system : "vfat");
  call.Out("%d, \"%s\", \"%s\"", *mounted, mount_point, file_system);
  return call.Done(0);
}

int XPM_CheckUSB_Space(const char* mount_point, uint32_t* total_kb, uint32_t* free_kb) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_CheckUSB_Space", "\"%s\"", mount_point ? mount_point : "");
  if (call.Injected()) return call.Done(call.Injected());
  if (!mount_point || !total_kb || !free_kb) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const StatusState& state = StatusData();
  if (!state.disk_set) {
    // The set's disk folder, with the simulated disk's size.
    if (!disk_tools::Space(mount_point, total_kb, free_kb)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  } else {
    // The path must match the stored mount point exactly: "/mnt/a/" is refused when "/mnt/a" was
    // stored.
    if (!state.mounted || state.mount_point != mount_point) return call.Done(XPM_ERR_INVALID_ARGUMENT);
    *total_kb = state.total_kb;
    *free_kb = state.free_kb;
  }
  call.Out("%u, %u", *total_kb, *free_kb);
  return call.Done(0);
}

int OAM_GetModelInfo(OAM_ModelInfo* info) {
  Guard guard(lineup::Lock());
  lineup::Call call("OAM_GetModelInfo");
  if (call.Injected()) return call.Done(call.Injected());
  if (!info) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *info = StatusData().model;
  // The record's version is the board's model id, the one the service menu
  // sets: one model however it is read.
  auto id = lineup::State().device.oem.find(ModelIdOem);
  // Replaces whatever version the stored record holds; without the property the version is 0.
  info->version = id == lineup::State().device.oem.end() ? 0 : id->second;
  call.Out("\"%.16s\", %d, %d", info->model_name, info->version, info->kind);
  return call.Done(0);
}

int XPM_GetCurrentCaptionService(void* window, int32_t* service_type, int32_t* service_number) {
  Guard guard(lineup::Lock());
  int number = WindowOf(window);
  lineup::Call call("XPM_GetCurrentCaptionService", "%d", number);
  if (call.Injected()) return call.Done(call.Injected());
  if (number < 0 || !service_type || !service_number) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *service_type = StatusData().caption_type[number];
  *service_number = StatusData().caption_number[number];
  call.Out("%d, %d", *service_type, *service_number);
  return call.Done(0);
}

int XPM_SetCaptionService(void* window, int32_t service_type, int32_t service_number) {
  Guard guard(lineup::Lock());
  int number = WindowOf(window);
  lineup::Call call("XPM_SetCaptionService", "%d, %d, %d", number, service_type, service_number);
  if (call.Injected()) return call.Done(call.Injected());
  // Numbers run from 1 to 8 for type 0 and from 1 to 63 for type 1. Another type gets the limit 0,
  // which no number from 1 up can meet, so it is refused without a test of its own.
  int limit = service_type == 0 ? 8 : service_type == 1 ? 63 : 0;
  if (number < 0 || service_number < 1 || service_number > limit) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // With an empty list there is nothing to check against, and a pair within the limits is taken;
  // otherwise the pair itself must be listed. If only {1, 1} and {1, 2} are carried, {1, 3} is
  // refused.
  auto carried = tracks::CaptionServices(number);
  if (!carried.empty() &&
      std::find(carried.begin(), carried.end(), std::pair<int, int>{service_type, service_number}) == carried.end())
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  StatusData().caption_type[number] = service_type;
  StatusData().caption_number[number] = service_number;
  return call.Done(0);
}

// The words are looked up for the window; the entries come from the one stored list, the same for
// both windows. They are copied into a new BKNI_Malloc block on each call, which is not kept here,
// so the caller has to free it.
int XPM_GetCurrentChannelRatingInfo(int window, XPM_ChannelRatingInfo* info) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCurrentChannelRatingInfo", "%d", window);
  if (call.Injected()) return call.Done(call.Injected());
  if (window < 0 || window > 1 || !info) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const StatusState& state = StatusData();
  lineup::ProgrammeRating(window, &info->rating_word1, &info->rating_word2);
  info->count = static_cast<int32_t>(state.ratings.size());
  info->entries = nullptr;
  if (!state.ratings.empty()) {
    size_t bytes = state.ratings.size() * sizeof(XPM_RatingDimension);
    info->entries = static_cast<XPM_RatingDimension*>(BKNI_Malloc(bytes));
    if (!info->entries) {
      // Back to 0, so that the count does not promise entries behind a null pointer; the two
      // rating words stay filled in.
      info->count = 0;
      return call.Done(BERR_OUT_OF_SYSTEM_MEMORY);
    }
    std::memcpy(info->entries, state.ratings.data(), bytes);
  }
  call.Out("0x%x, 0x%x, %d", static_cast<unsigned>(info->rating_word1), static_cast<unsigned>(info->rating_word2),
           info->count);
  return call.Done(0);
}

int XPM_Get_TMS_Password(int kind, char* user_name, char* password) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_TMS_Password", "%d", kind);
  if (call.Injected()) return call.Done(call.Injected());
  if (kind != 1 || !user_name || !password) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  CopyStatusText(user_name, XPM_TMS_TEXT_SIZE, StatusData().tms_user);
  CopyStatusText(password, XPM_TMS_TEXT_SIZE, StatusData().tms_password);
  // The password is a secret: the log names the account only.
  call.Out("\"%s\"", user_name);
  return call.Done(0);
}

// Three lists are tried in turn: the one set by hand, the overlaps of a refused timer, then the
// schedule's conflicts. A hand-set list wins even when empty, giving a count of 0 without looking
// further.
int XPM_GetConflictTimers(int32_t* count, int32_t* ids) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetConflictTimers");
  if (call.Injected()) return call.Done(call.Injected());
  if (!count || !ids) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // A refused timer's overlaps come first: they are what its screen lists.
  std::vector<int32_t> conflicts = StatusData().conflicts_set ? StatusData().conflicts : timers::RefusedOverlaps();
  if (!StatusData().conflicts_set && conflicts.empty()) conflicts = dbsim::ConflictingTimers();
  *count = static_cast<int32_t>(conflicts.size());
  // The count tells the full number while at most XPM_CONFLICT_TIMER_MAX ids are copied, so a
  // reader must stop at the smaller of the two.
  size_t copied = std::min<size_t>(conflicts.size(), XPM_CONFLICT_TIMER_MAX);
  std::copy_n(conflicts.begin(), copied, ids);
  call.Out("%d", *count);
  return call.Done(0);
}

// Clearing the flags ends the hand-set disk, rating words and conflicts. The model id among the
// board's OEM properties is not touched, so OAM_GetModelInfo goes on giving the version held
// there.
void XPMSIM_ResetStatus(void) {
  Guard guard(lineup::Lock());
  StatusData() = StatusState{};
  StatusData().model = DefaultModel();
}

void XPMSIM_SetRecordPlaybackStatus(XPM_RecordPlaybackStatus status) {
  Guard guard(lineup::Lock());
  StatusData().playback = status;
}

void XPMSIM_SetTimeshiftAnswers(const int32_t answers[9]) {
  Guard guard(lineup::Lock());
  if (answers) std::copy_n(answers, 9, StatusData().timeshift);
}

void XPMSIM_SetUSBDisk(int mounted, const char* mount_point, const char* file_system, uint32_t total_kb,
                       uint32_t free_kb) {
  Guard guard(lineup::Lock());
  StatusState& state = StatusData();
  // Stays on until XPMSIM_ResetStatus, so mounted 0 imitates a set without a disk rather than
  // going back to the USB folder.
  state.disk_set = true;
  state.mounted = mounted != 0;
  state.mount_point = mount_point ? mount_point : "";
  state.file_system = file_system ? file_system : "";
  state.total_kb = total_kb;
  state.free_kb = free_kb;
}

void XPMSIM_SetModelInfo(const OAM_ModelInfo* info) {
  Guard guard(lineup::Lock());
  StatusData().model = info ? *info : DefaultModel();
  // The id must go into the OEM property too, for OAM_GetModelInfo takes the version from there. A
  // null record restores the default texts and leaves the id as it is.
  if (info) lineup::State().device.oem[ModelIdOem] = info->version;
}

// Skips the number limits and the carried-services check of XPM_SetCaptionService; a window other
// than 0 or 1 is ignored.
void XPMSIM_SetCaptionService(int window, int32_t service_type, int32_t service_number) {
  Guard guard(lineup::Lock());
  if (window < 0 || window > 1) return;
  StatusData().caption_type[window] = service_type;
  StatusData().caption_number[window] = service_number;
}

void XPMSIM_SetChannelRating(int32_t word1, int32_t word2, const XPM_RatingDimension* entries, int32_t count) {
  Guard guard(lineup::Lock());
  StatusState& state = StatusData();
  state.rating_word1 = word1;
  state.rating_word2 = word2;
  state.rating_set = true;
  state.ratings.assign(entries, entries && count > 0 ? entries + count : entries);
  // Comes last, so that the recheck finds the new words and entries in place.
  lineup::RecheckBlocks();
}

void XPMSIM_SetTMSAccount(const char* user_name, const char* password) {
  Guard guard(lineup::Lock());
  StatusData().tms_user = user_name ? user_name : "";
  StatusData().tms_password = password ? password : "";
}

void XPMSIM_SetConflictTimers(const int32_t* ids, int32_t count) {
  Guard guard(lineup::Lock());
  StatusData().conflicts.assign(ids, ids && count > 0 ? ids + count : ids);
  StatusData().conflicts_set = true;
}

}  // extern "C"

namespace status {

// A false return leaves both words as they were. The flag decides, not the values, so words of 0
// and 0 still count as set. It takes no lock itself; the caller must hold lineup::Lock().
bool RatingOverride(int32_t* word1, int32_t* word2) {
  const StatusState& state = StatusData();
  if (!state.rating_set) return false;
  *word1 = state.rating_word1;
  *word2 = state.rating_word2;
  return true;
}

}  // namespace status

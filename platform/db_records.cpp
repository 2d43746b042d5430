#include "platform/db_records.h"

#include "platform/clock_rules.h"
#include "platform/db_internal.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/timer_internal.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_settings_state.h"
#include "platform/xpm_timer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Recording {
  int32_t id = 0;
  std::string folder;
  std::string file;          // name of the recording file in its folder
  int32_t position_ms = 0;   // where its playback stopped last, 0 for none
  int32_t tuner = 0;
  int32_t cable = 0;
  int32_t major = 0;
  int32_t minor = 0;
  int64_t start = 0;
  int32_t minutes = 0;
  int32_t rating = 0;
  int32_t icon = 0;
  std::string channel, title, description;
  // Never ended: the disk names it without a length (a kill cut it), and it
  // is as long as its file.
  bool cut = false;
};

struct Schedule {
  int32_t key = 0;
  int32_t timer_id = -1;
  int32_t times_type = 4;  // the file's schedules record once
  int32_t active = 1;
  int32_t status = 18;     // will record
  int32_t tuner = 0;
  int32_t cable = 0;
  int32_t major = 0;
  int32_t minor = 0;
  int64_t start = 0;    // local time, as seconds since 1970 read as UTC
  int64_t instant = 0;  // seconds since 1970, UTC, once `timed`
  bool timed = false;   // false: its instant still to be fixed from its local time
  int32_t minutes = 0;
  int32_t rating = 0;
  std::string channel, title, description;
  int64_t End() const { return start + int64_t{minutes} * 60; }
};

// A programme of the guide, numbered from 1 in the order of its listing. A
// guide may hold many thousands: its texts are places in the guide's pool.
// Its start, end and whether it is on the air are instants, whatever the
// local clock does across a daylight-saving change; queries ask in network
// seconds, which count instants.
struct GuideEvent {
  int64_t instant = 0;  // its start, in seconds since 1970, UTC, once `timed`
  int64_t local = 0;    // its start as the records file gives it: local time read as UTC
  bool timed = false;   // false: given in local time, its instant still to be fixed
  int32_t id = 0;
  int32_t major = 0;
  int32_t minor = 0;
  int32_t minutes = 0;
  int32_t rating = 0;    // US rating word
  int32_t canadian = 0;  // Canadian rating code
  uint32_t theme = 0, channel = 0, title = 0, subtitle = 0, description = 0;
  int64_t End() const { return instant + int64_t{minutes} * 60; }
  bool OnAirAt(int64_t seconds) const { return instant <= seconds && End() > seconds; }
};

// The zone, and whether its viewer observes daylight saving, in which the
// records file's local times are read.
struct ClockRule {
  int zone = -1;
  bool observed = false;
};

struct Database {
  std::vector<Recording> recordings;  // in id order
  std::vector<Schedule> schedules;    // in start order, then key
  std::vector<GuideEvent> guide;      // in start order, then id
  // The guide's texts, NUL-ended; place 0 is the empty text.
  std::string guide_texts = std::string(1, '\0');
  std::map<int32_t, std::string> timer_titles;
  bool guide_untimed = false;  // some programmes were given in local time

  const char* GuideText(uint32_t at) const { return at < guide_texts.size() ? guide_texts.data() + at : ""; }
  uint32_t AddGuideText(const std::string& text) {
    if (text.empty()) return 0;
    auto at = static_cast<uint32_t>(guide_texts.size());
    guide_texts += text;
    guide_texts += '\0';
    return at;
  }
};

// (start, id) orders every programme apart, so no stable sort (and its
// buffer of a second guide) is needed.
void SortGuide(std::vector<GuideEvent>& guide) {
  std::sort(guide.begin(), guide.end(), [](const GuideEvent& a, const GuideEvent& b) {
    return a.instant != b.instant ? a.instant < b.instant : a.id < b.id;
  });
}

// Read before the database's lock: the set's lock comes first.
ClockRule CurrentRule() {
  settings::Guard guard(lineup::Lock());
  const settings::Model& m = settings::State();
  return {m.time_zone, m.daylight_saving != 0};
}

// Programmes given in local time take their instants in the zone the set is
// in when the guide is first asked; from then on they keep them, and their
// local times follow the set's zone and daylight saving.
void FollowClock(Database& db, const ClockRule& rule) {
  if (!db.guide_untimed) return;
  for (GuideEvent& g : db.guide) {
    if (g.timed) continue;
    g.instant = clockrules::InstantOf(g.local, rule.zone, rule.observed, false);
    g.timed = true;
  }
  db.guide_untimed = false;
  SortGuide(db.guide);
}

// The stored schedules record programmes of the guide: like the programmes
// given in local time, they take their instants in the zone the set is in
// when they are first asked for and keep them, so that a change of zone
// moves them with their programmes. A time of the hour that autumn's change
// repeats is its first one.
void FollowClock(std::vector<Schedule>& schedules, const ClockRule& rule) {
  bool moved = false;
  for (Schedule& s : schedules) {
    if (!s.timed) {
      s.instant = clockrules::InstantOf(s.start, rule.zone, rule.observed, true);
      s.timed = true;
    }
    const int64_t local = clockrules::LocalOf(s.instant, rule.zone, rule.observed);
    moved = moved || local != s.start;
    s.start = local;
  }
  if (!moved) return;
  std::stable_sort(schedules.begin(), schedules.end(), [](const Schedule& a, const Schedule& b) {
    return a.start != b.start ? a.start < b.start : a.key < b.key;
  });
}

struct Failure {
  int32_t record_id;  // -1: every call
  int status;
};

// A file of a disk, in its folder.
struct DiskFile {
  std::string folder, file;
};

struct Control {
  Database db;
  bool loaded = false;
  // Recordings the recorder is making now: on their disk's database from
  // their start, so that a set killed during one keeps it with its file.
  std::vector<Recording> underway;
  // Recordings a kill cut that the set's state names: the recorder may go
  // on with them, so no tidying removes them while it has not decided.
  std::vector<DiskFile> claimed;
  // The disks taken but not tidied yet: a disk's leftovers go at the first
  // use of the database after it is read, once the set's state has claimed
  // the recordings it goes on with.
  std::vector<std::string> untidy;
};

std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

// The call counts, injected failures and call log, under their own lock so
// that the schedule's calls, which hold another lock, can be counted too.
struct CallControl {
  std::mutex mutex;
  std::multimap<std::string, Failure> failures;
  std::map<std::string, int> counts;
  bool recording = false;
  std::deque<std::string> log;
};
// A long run cannot grow the log: the newest lines are kept.
constexpr size_t kDbCallLogLimit = 10000;

CallControl& Calls() {
  static CallControl calls;
  return calls;
}

Control& Ctl() {
  static Control control;
  return control;
}

// A local "YYYY-MM-DDTHH:MM" that names a real minute: timegm would carry
// "2012-13-45T99:99" over into a date of 2013.
bool ParseTime(const std::string& text, int64_t* seconds) {
  std::tm tm{};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &year, &month, &day, &hour, &minute, &used) != 5 ||
      static_cast<size_t>(used) != text.size())
    return false;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
      (month == 2 && day == 29 && !leap) || hour < 0 || hour > 23 || minute < 0 || minute > 59)
    return false;
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  *seconds = static_cast<int64_t>(timegm(&tm));
  return true;
}

bool ParseMedium(const std::string& text, int32_t* cable) {
  if (text == "ant") *cable = 0;
  else if (text == "cable") *cable = 1;
  else return false;
  return true;
}

bool ParseChannel(const std::string& text, int32_t* major, int32_t* minor) {
  return std::sscanf(text.c_str(), "%d-%d", major, minor) == 2;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// "<channel> | <title> | <description>"
bool ParseTexts(std::istream& in, std::string* channel, std::string* title, std::string* description) {
  std::string rest;
  std::getline(in, rest);
  size_t a = rest.find('|');
  size_t b = a == std::string::npos ? a : rest.find('|', a + 1);
  if (b == std::string::npos) return false;
  *channel = Trim(rest.substr(0, a));
  *title = Trim(rest.substr(a + 1, b - a - 1));
  *description = Trim(rest.substr(b + 1));
  return true;
}

// The folder of a recording, or its file with an optional "@<seconds>" of
// remembered playback position; a folder alone gives the file "rec<id>.ts".
bool ParsePlace(const std::string& place, Recording* r) {
  std::string path = place;
  size_t at = path.rfind('@');
  if (at != std::string::npos) {
    char* end = nullptr;
    long seconds = std::strtol(path.c_str() + at + 1, &end, 10);
    if (!end || *end || seconds < 0 || seconds > 86400 * 7) return false;
    r->position_ms = static_cast<int32_t>(seconds * 1000);
    path.erase(at);
  }
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  std::string last = path.substr(slash + 1);
  if (last.find('.') != std::string::npos) {
    r->folder = path.substr(0, slash);
    r->file = last;
  } else {
    r->folder = path;
    r->file = "rec" + std::to_string(r->id) + ".ts";
  }
  return true;
}

bool ParseLines(std::istream& file, const char* path, Database& db, std::string& why) {
  std::string line;
  int number = 0;
  while (std::getline(file, line)) {
    ++number;
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::istringstream in(trimmed);
    std::string kind, medium, channel, start;
    in >> kind;
    bool ok = false;
    if (kind == "recorded") {
      Recording r;
      std::string rating;
      std::string place;
      in >> r.id >> place >> r.tuner >> medium >> channel >> start >> r.minutes >> rating >> r.icon;
      r.rating = static_cast<int32_t>(std::strtoul(rating.c_str(), nullptr, 0));
      ok = in && ParsePlace(place, &r) && ParseMedium(medium, &r.cable) && ParseChannel(channel, &r.major, &r.minor) &&
           ParseTime(start, &r.start) && ParseTexts(in, &r.channel, &r.title, &r.description);
      if (ok) db.recordings.push_back(r);
    } else if (kind == "scheduled") {
      Schedule s;
      std::string rating;
      in >> s.key >> s.tuner >> medium >> channel >> start >> s.minutes >> rating;
      s.rating = static_cast<int32_t>(std::strtoul(rating.c_str(), nullptr, 0));
      ok = in && ParseMedium(medium, &s.cable) && ParseChannel(channel, &s.major, &s.minor) &&
           ParseTime(start, &s.start) && ParseTexts(in, &s.channel, &s.title, &s.description);
      if (ok) db.schedules.push_back(s);
    } else if (kind == "guide") {
      GuideEvent g;
      std::string rating, theme, name, title, description;
      in >> g.id >> channel >> start >> g.minutes >> rating >> theme;
      g.rating = static_cast<int32_t>(std::strtoul(rating.c_str(), nullptr, 0));
      ok = in && ParseChannel(channel, &g.major, &g.minor) && ParseTime(start, &g.local) &&
           ParseTexts(in, &name, &title, &description);
      if (ok) {
        g.theme = db.AddGuideText(theme);
        g.channel = db.AddGuideText(name);
        g.title = db.AddGuideText(title);
        g.description = db.AddGuideText(description);
        db.guide.push_back(g);
        db.guide_untimed = true;
      }
    } else if (kind == "timer") {
      int32_t id = 0;
      std::string rest;
      in >> id;
      std::getline(in, rest);
      size_t bar = rest.find('|');
      ok = in && bar != std::string::npos;
      if (ok) db.timer_titles[id] = Trim(rest.substr(bar + 1));
    }
    if (!ok) {
      why = std::string(path) + ":" + std::to_string(number) + ": cannot read \"" + trimmed + "\"";
      return false;
    }
  }
  std::sort(db.recordings.begin(), db.recordings.end(),
            [](const Recording& a, const Recording& b) { return a.id < b.id; });
  std::stable_sort(db.schedules.begin(), db.schedules.end(), [](const Schedule& a, const Schedule& b) {
    return a.start != b.start ? a.start < b.start : a.key < b.key;
  });
  SortGuide(db.guide);
  return true;
}

bool Parse(const char* path, Database& db, std::string& why) {
  std::ifstream file(path);
  if (!file) {
    why = std::string("cannot read ") + path;
    return false;
  }
  return ParseLines(file, path, db, why);
}

// ---- The recordings' database of each disk, kept on the disk itself as a
// set keeps it, so that it goes and comes with the disk and outlives a
// restart. It holds the "recorded" lines of the records file.

constexpr const char* kDiskDatabase = "/.recordings.txt";
constexpr size_t kLongestDiskDatabase = 16u << 20;

std::string HostOfSetPath(const std::string& set_path) {
  char host[4096];
  return TV_MapSetPath(set_path.c_str(), host, sizeof host) == 0 ? host : "";
}

bool DiskThere(const std::string& folder) {
  std::error_code error;
  std::string host = HostOfSetPath(folder);
  return !host.empty() && std::filesystem::is_directory(host, error) && !std::filesystem::is_symlink(host, error);
}

// A text of a line: its separators and control characters would end it.
std::string LineText(const std::string& text) {
  std::string clean = text;
  for (char& c : clean)
    if (c == '|' || static_cast<unsigned char>(c) < 0x20) c = ' ';
  return Trim(clean);
}

std::string DiskLine(const Recording& r) {
  char start[32] = "1970-01-01T00:00";
  std::time_t seconds = static_cast<std::time_t>(r.start);
  std::tm broken{};
  if (gmtime_r(&seconds, &broken)) std::strftime(start, sizeof start, "%Y-%m-%dT%H:%M", &broken);
  std::string place = r.folder + "/" + r.file;
  if (r.position_ms > 0) place += "@" + std::to_string(r.position_ms / 1000);
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, " %d %s %d-%d %s %d 0x%x %d ", r.tuner, r.cable ? "cable" : "ant", r.major,
                r.minor, start, r.cut ? 0 : r.minutes, static_cast<unsigned>(r.rating), r.icon);
  return "recorded " + std::to_string(r.id) + " " + place + numbers + LineText(r.channel) + " | " +
         LineText(r.title) + " | " + LineText(r.description) + "\n";
}

// Writes the database of a disk that is there from a list, with the
// protocol of the set's files; a disk that is not there keeps what it holds.
// 0, or the errno of the write.
int WriteDisk(const std::vector<Recording>& recordings, const std::string& folder) {
  if (folder.rfind("/mnt/removable/", 0) != 0 || !DiskThere(folder)) return 0;
  std::string text = "# The recordings of this disk.\n";
  for (const Recording& r : recordings)
    if (r.folder == folder) text += DiskLine(r);
  for (const Recording& r : Ctl().underway)
    if (r.folder == folder) text += DiskLine(r);
  int error = SafeFile::ReplaceSetFile((folder + kDiskDatabase).c_str(), text.data(), text.size());
  if (error != 0)
    std::fprintf(stderr, "simulated records: cannot write %s%s: %s\n", folder.c_str(), kDiskDatabase,
                 std::strerror(error));
  return error;
}

int KeepDisk(const std::string& folder) { return WriteDisk(Ctl().db.recordings, folder); }

// The recorder names its files "rec<tuner>_<number>.ts" in the disk's top
// folder; no other file of a disk is the recorder's to remove.
bool RecorderFileName(const std::string& name) {
  size_t underscore = name.find('_');
  if (name.size() < 9 || name.rfind("rec", 0) != 0 || underscore != 4 || name.compare(name.size() - 3, 3, ".ts") != 0)
    return false;
  if (name[3] != '0' && name[3] != '1') return false;
  std::string number = name.substr(5, name.size() - 8);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

// Removes a file of a disk through the set's file layer; false when it stays.
bool RemoveDiskFile(const std::string& host) {
  int error = SafeFile::CurrentMedium().Unlink(host.c_str());
  return error == 0 || error == -ENOENT;
}

uint64_t DiskFileBytes(const std::string& host) {
  uint64_t bytes = 0;
  return SafeFile::SizeOf(host.c_str(), bytes) == SafeFile::ReadResult::Ok ? bytes : UINT64_MAX;
}

// What a set stopped in the middle of a recording leaves on a disk goes at
// the next start: the temporary file of a database write, a recording that
// never ended and holds nothing, and an empty recorder's file that no
// recording names. A recording that holds something stays.
bool TidyDisk(std::vector<Recording>& listed, const std::string& folder) {
  std::string database = HostOfSetPath(folder + kDiskDatabase);
  if (!database.empty()) SafeFile::RemoveTemporary(database.c_str());
  bool dropped = false;
  const auto& underway = Ctl().underway;
  const auto& claimed = Ctl().claimed;
  auto recording_now = [&](const Recording& r) {
    return std::any_of(underway.begin(), underway.end(),
                       [&](const Recording& u) { return u.folder == r.folder && u.file == r.file; }) ||
           std::any_of(claimed.begin(), claimed.end(),
                       [&](const DiskFile& c) { return c.folder == r.folder && c.file == r.file; });
  };
  for (auto it = listed.begin(); it != listed.end();) {
    std::string host = HostOfSetPath(it->folder + "/" + it->file);
    if (it->folder == folder && it->minutes == 0 && RecorderFileName(it->file) && !recording_now(*it) &&
        !host.empty() && DiskFileBytes(host) == 0 && RemoveDiskFile(host)) {
      std::fprintf(stderr, "simulated records: %s/%s held nothing and was removed\n", folder.c_str(),
                   it->file.c_str());
      it = listed.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  std::string top = HostOfSetPath(folder);
  std::vector<std::string> unnamed;
  SafeFile::WalkFolder(top.c_str(), [&](const SafeFile::FolderName& entry) {
    const std::string& name = entry.name;
    if (!RecorderFileName(name) || entry.kind != SafeFile::NameKind::File) return true;
    auto named = [&](const Recording& r) { return r.folder == folder && r.file == name; };
    if (std::any_of(listed.begin(), listed.end(), named) || std::any_of(underway.begin(), underway.end(), named))
      return true;
    auto claims = [&](const DiskFile& c) { return c.folder == folder && c.file == name; };
    if (std::any_of(claimed.begin(), claimed.end(), claims)) return true;
    unnamed.push_back(name);
    return true;
  });
  for (const std::string& name : unnamed) {
    const std::string path = top + "/" + name;
    if (DiskFileBytes(path) == 0 && RemoveDiskFile(path))
      std::fprintf(stderr, "simulated records: %s/%s was named by no recording and was removed\n", folder.c_str(),
                   name.c_str());
  }
  return dropped;
}

// Takes the database a disk holds in place of the records file's lines for
// it; a recording whose file is gone is dropped. A database that cannot be
// read leaves the disk as it is. The disk is tidied at the next use.
void TakeDisk(Database& db, const std::string& folder) {
  std::string content;
  SafeFile::ReadResult read = SafeFile::ReadSetFile((folder + kDiskDatabase).c_str(), kLongestDiskDatabase, content);
  if (read == SafeFile::ReadResult::Absent) {
    // A disk whose first recording was cut short before its database came.
    Ctl().untidy.push_back(folder);
    return;
  }
  if (read != SafeFile::ReadResult::Ok) return;
  std::istringstream in(content);
  Database disk;
  std::string why;
  if (!ParseLines(in, (folder + kDiskDatabase).c_str(), disk, why)) {
    std::fprintf(stderr, "simulated records: %s\n", why.c_str());
    return;
  }
  auto& list = db.recordings;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Recording& r) { return r.folder == folder; }),
             list.end());
  for (Recording& r : disk.recordings) {
    std::error_code error;
    std::string host = HostOfSetPath(r.folder + "/" + r.file);
    if (r.folder != folder || host.empty() || !std::filesystem::is_regular_file(host, error)) continue;
    // One the recorder still makes joins the list when it ends.
    const auto& underway = Ctl().underway;
    if (std::any_of(underway.begin(), underway.end(),
                    [&](const Recording& u) { return u.folder == r.folder && u.file == r.file; }))
      continue;
    // One that never ended (the set was killed) is as long as its file.
    r.cut = r.minutes == 0;
    if (r.minutes == 0) {
      uintmax_t bytes = std::filesystem::file_size(host, error);
      if (!error) r.minutes = static_cast<int32_t>((bytes / XPM_RECORDING_BYTES_PER_SECOND + 59) / 60);
    }
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Recording& other) { return other.id == r.id; }),
               list.end());
    list.push_back(std::move(r));
  }
  std::sort(list.begin(), list.end(), [](const Recording& a, const Recording& b) { return a.id < b.id; });
  Ctl().untidy.push_back(folder);
}

// Tidies the disks taken since the last use, sparing what the recorder
// makes or may go on with.
void TidyTaken() {
  Control& ctl = Ctl();
  std::vector<std::string> folders;
  folders.swap(ctl.untidy);
  for (const std::string& folder : folders)
    if (TidyDisk(ctl.db.recordings, folder)) KeepDisk(folder);
}

// The disks that are there, each with its own database.
void TakeDisks(Database& db) {
  std::error_code error;
  std::string host = HostOfSetPath("/mnt/removable");
  if (host.empty() || !std::filesystem::is_directory(host, error)) return;
  std::vector<std::string> disks;
  SafeFile::WalkFolder(host.c_str(), [&](const SafeFile::FolderName& entry) {
    if (entry.name.rfind("usb", 0) == 0) disks.push_back("/mnt/removable/" + entry.name);
    return true;
  });
  for (const std::string& disk : disks)
    if (DiskThere(disk)) TakeDisk(db, disk);
}

// The records file and the disks read, not tidied yet.
void EnsureRead() {
  Control& ctl = Ctl();
  if (ctl.loaded) return;
  ctl.loaded = true;
  std::string why;
  Database fresh;
  if (Parse(DBSIM_DefaultRecordsPath(), fresh, why)) {
    TakeDisks(fresh);
    ctl.db = std::move(fresh);
  } else {
    std::fprintf(stderr, "simulated records: %s\n", why.c_str());
  }
}

void EnsureLoaded() {
  EnsureRead();
  if (!Ctl().untidy.empty()) TidyTaken();
}

template <size_t N>
void CopyText(char (&buffer)[N], const std::string& text) {
  std::snprintf(buffer, N, "%s", text.c_str());
}

// Every recording list names the recording's file, in its folder.
void Fill(const Recording& r, XPM_RecordedShow* show) {
  std::memset(show, 0, sizeof *show);
  show->tuner_id = r.tuner;
  show->ant_cable = r.cable;
  show->major = r.major;
  show->minor = r.minor;
  CopyText(show->channel_name, r.channel);
  show->start_seconds = r.start;
  show->duration = r.minutes;
  CopyText(show->title, r.title);
  CopyText(show->description, r.description);
  show->rating = r.rating;
  show->status_icon = r.icon;
  CopyText(show->info3, r.folder + "/" + r.file);
  show->info1 = r.id;
  // The simulated recorder starts on time and records the whole show.
  show->record_start = r.start;
  show->record_duration = r.minutes;
  show->info2 = r.tuner;
  show->info4 = r.position_ms;
}

void Fill(const Schedule& s, DB_ScheduledShow* show) {
  std::memset(show, 0, sizeof *show);
  show->major = s.major;
  show->minor = s.minor;
  show->tuner_id = s.tuner;
  show->ant_cable = s.cable;
  show->schedule_key = s.key;
  show->start_seconds = s.start;
  show->duration = s.minutes;
  CopyText(show->title, s.title);
  CopyText(show->description, s.description);
  show->rating = s.rating;
  // Answers 15 to 18: the repeat type, the timer, the record status and the
  // timer's active flag.
  show->info6 = s.times_type;
  show->info1 = s.timer_id;
  show->info5 = s.status;
  show->info2 = s.active;
  show->info7 = 1;
  CopyText(show->channel_name, s.channel);
}

// The timer a stored schedule is kept under: the one the file names with
// its title; -1 when none is.
int32_t TimerOfSchedule(const Schedule& s) {
  int32_t timer_id = -1;
  for (const auto& [id, title] : Ctl().db.timer_titles)
    if (title == s.title) timer_id = id;
  return timer_id;
}

// A stored schedule is its timer's until a timer is written under that id:
// from then on the written timer and its row stand for it (or, a blank
// record, its timer was given back and the schedule with it).
bool TakenOver(const Schedule& s, const std::vector<bool>& written) {
  int32_t id = TimerOfSchedule(s);
  return id >= 0 && static_cast<size_t>(id) < written.size() && written[id];
}

// The file's schedules and the timers' rows, in start order, then key. The
// timers' rows and recordings are read before the database's lock is taken.
struct TimerSide {
  std::vector<dbsim::TimerRow> rows = dbsim::TimerRows();
  std::vector<int32_t> recording = dbsim::RecordingTimers();
  std::vector<bool> written = timers::WrittenIds();
  ClockRule rule = CurrentRule();
};

std::vector<Schedule> AllSchedules(const TimerSide& timers) {
  FollowClock(Ctl().db.schedules, timers.rule);
  std::vector<Schedule> all;
  for (Schedule s : Ctl().db.schedules) {
    if (TakenOver(s, timers.written)) continue;
    s.timer_id = TimerOfSchedule(s);
    if (std::find(timers.recording.begin(), timers.recording.end(), s.timer_id) != timers.recording.end())
      s.status = 1;
    all.push_back(std::move(s));
  }
  for (const dbsim::TimerRow& row : timers.rows) {
    Schedule s;
    s.key = row.schedule_id;
    s.timer_id = row.timer_id;
    s.times_type = row.times_type;
    s.active = row.active;
    s.status = row.status;
    s.tuner = row.tuner;
    s.cable = row.cable;
    s.major = row.major;
    s.minor = row.minor;
    s.start = row.start;
    s.minutes = row.minutes;
    s.channel = row.channel;
    s.title = row.title;
    s.description = row.description;
    all.push_back(std::move(s));
  }
  std::stable_sort(all.begin(), all.end(), [](const Schedule& a, const Schedule& b) {
    return a.start != b.start ? a.start < b.start : a.key < b.key;
  });
  return all;
}

const Recording* FindRecording(int32_t id, const char* folder) {
  for (const Recording& r : Ctl().db.recordings)
    if (r.id == id && (!folder || r.folder == folder)) return &r;
  return nullptr;
}

void Fill(const GuideEvent& g, DB_ProgramInfo* info) {
  std::memset(info, 0, sizeof *info);
  info->number1 = g.rating;
  info->number2 = g.canadian;
  info->duration = g.minutes;
  info->value4 = g.id;
  info->start_seconds = g.instant;
  CopyText(info->title, Ctl().db.GuideText(g.title));
  CopyText(info->description, Ctl().db.GuideText(g.description));
}

const GuideEvent* FindGuideEvent(int32_t id) {
  for (const GuideEvent& g : Ctl().db.guide)
    if (g.id == id) return &g;
  return nullptr;
}

int ListIds(const std::vector<const Recording*>& list, int32_t* count, int32_t* ids, int32_t capacity) {
  *count = static_cast<int32_t>(list.size());
  int32_t n = std::min<int32_t>(*count, std::max<int32_t>(capacity, 0));
  for (int32_t i = 0; i < n && ids; ++i) ids[i] = list[static_cast<size_t>(i)]->id;
  return 0;
}

}  // namespace

extern "C" {

const char* DBSIM_DefaultRecordsPath(void) {
  const char* path = std::getenv("TV_RECORDS_FILE");
  return path && *path ? path : TV_DEFAULT_RECORDS;
}

int DBSIM_LoadRecords(const char* path, char* error, size_t error_size) {
  std::lock_guard<std::mutex> guard(Lock());
  Database fresh;
  std::string why;
  if (!Parse(path ? path : DBSIM_DefaultRecordsPath(), fresh, why)) {
    if (error && error_size) std::snprintf(error, error_size, "%s", why.c_str());
    return -1;
  }
  Control& ctl = Ctl();
  // A recording left under way by the recorder before belongs to the disk,
  // and so does one the last set's state claimed.
  ctl.underway.clear();
  ctl.claimed.clear();
  ctl.untidy.clear();
  TakeDisks(fresh);
  ctl.db = std::move(fresh);
  ctl.loaded = true;
  CallControl& calls = Calls();
  std::lock_guard<std::mutex> log(calls.mutex);
  calls.failures.clear();
  calls.counts.clear();
  calls.log.clear();
  return 0;
}

void DBSIM_GenerateRecordings(int32_t count, const char* folder) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto& list = Ctl().db.recordings;
  list.clear();
  int64_t start = 0;
  ParseTime("2011-06-01T18:00", &start);
  for (int32_t i = 0; i < count; ++i) {
    Recording r;
    r.id = i + 1;
    r.folder = folder ? folder : "/mnt/removable/usba";
    r.file = "rec" + std::to_string(r.id) + ".ts";
    r.major = 2 + i % 60;
    r.minor = 1;
    r.start = start + int64_t{i} * 3600;
    r.minutes = 30 + (i % 4) * 30;
    r.rating = 0x20000000;
    r.channel = "CH" + std::to_string(r.major);
    r.title = "Recording " + std::to_string(r.id);
    r.description = "Generated recording number " + std::to_string(r.id) + ".";
    list.push_back(std::move(r));
  }
}

int32_t DBSIM_ScheduledCount(void) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  return static_cast<int32_t>(Ctl().db.schedules.size());
}

int32_t DBSIM_ShowCounts(int32_t* recorded) {
  TimerSide timers;
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  if (recorded) *recorded = static_cast<int32_t>(Ctl().db.recordings.size());
  return static_cast<int32_t>(AllSchedules(timers).size());
}

void DBSIM_FailCall(const char* function, int32_t record_id, int status) {
  if (!function) return;
  std::lock_guard<std::mutex> guard(Calls().mutex);
  auto& failures = Calls().failures;
  auto range = failures.equal_range(function);
  for (auto it = range.first; it != range.second;)
    it = it->second.record_id == record_id ? failures.erase(it) : std::next(it);
  if (status != 0) failures.emplace(function, Failure{record_id, status});
}

int DBSIM_CallCount(const char* function) {
  std::lock_guard<std::mutex> guard(Calls().mutex);
  auto found = Calls().counts.find(function ? function : "");
  return found == Calls().counts.end() ? 0 : found->second;
}

void DBSIM_SetCallRecording(int on) {
  std::lock_guard<std::mutex> guard(Calls().mutex);
  Calls().recording = on != 0;
}

int DBSIM_CallLogLength(void) {
  std::lock_guard<std::mutex> guard(Calls().mutex);
  return static_cast<int>(Calls().log.size());
}

int DBSIM_GetCall(int index, char* line, size_t size) {
  std::lock_guard<std::mutex> guard(Calls().mutex);
  const auto& log = Calls().log;
  if (index < 0 || static_cast<size_t>(index) >= log.size() || !line || size == 0) return 0;
  std::snprintf(line, size, "%s", log[static_cast<size_t>(index)].c_str());
  return 1;
}

void DBSIM_ClearCalls(void) {
  std::lock_guard<std::mutex> guard(Calls().mutex);
  Calls().log.clear();
}

void DBSIM_GenerateGuide(int32_t major, int32_t minor, int64_t from_seconds, int32_t count, int32_t minutes,
                         const char* theme) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto& guide = Ctl().db.guide;
  guide.erase(std::remove_if(guide.begin(), guide.end(),
                             [&](const GuideEvent& g) { return g.major == major && g.minor == minor; }),
              guide.end());
  for (int32_t i = 0; i < count; ++i) {
    GuideEvent g;
    g.id = 1000 + i;
    g.major = major;
    g.minor = minor;
    g.instant = from_seconds + int64_t{i} * minutes * 60;
    g.timed = true;
    g.minutes = minutes;
    Database& db = Ctl().db;
    g.theme = db.AddGuideText(theme ? theme : "");
    g.channel = db.AddGuideText("CH" + std::to_string(major));
    g.title = db.AddGuideText("Programme " + std::to_string(i + 1));
    g.description = db.AddGuideText("Generated programme.");
    guide.push_back(g);
  }
  SortGuide(guide);
}

void DBSIM_SetTimerTitle(int32_t timer_id, const char* title) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  if (title) Ctl().db.timer_titles[timer_id] = title;
  else Ctl().db.timer_titles.erase(timer_id);
}

int DB_Get_Scheduled_Show_Freq(int64_t start_seconds, int32_t major, int32_t minor, int32_t tuner_id,
                               DB_ScheduleFreq* freq) {
  // The timers' rows first, under their own lock, never inside this one. The
  // start is an instant: 01:00 daylight and 01:00 standard time of autumn's
  // night are two programmes.
  dbsim::TimerSchedule timer;
  bool timed = dbsim::FindTimerSchedule(start_seconds, major, minor, &timer);
  const std::vector<bool> written = timers::WrittenIds();
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("DB_Get_Scheduled_Show_Freq", -1, "%lld, %d, %d, %d", static_cast<long long>(start_seconds), major, minor, tuner_id);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  FollowClock(Ctl().db.schedules, rule);
  if (!freq) return call.Done(DB_ERR_INVALID_ARGUMENT);
  (void)tuner_id;  // a schedule is found by channel and start on either tuner
  // Answers 2, 1, 6 and 5 carry the active flag, the timer, the repeat type
  // and the length.
  if (timed) {
    std::memset(freq, 0, sizeof *freq);
    freq->info2 = timer.active;
    freq->schedule_key = timer.schedule_id;
    freq->info5 = timer.minutes;
    freq->info7 = 1;
    freq->info6 = timer.times_type;
    freq->info1 = timer.timer_id;
    return call.Done(0);
  }
  for (const Schedule& s : Ctl().db.schedules)
    if (s.instant == start_seconds && s.major == major && s.minor == minor && !TakenOver(s, written)) {
      std::memset(freq, 0, sizeof *freq);
      freq->info2 = 1;
      freq->schedule_key = s.key;
      freq->info5 = s.minutes;
      freq->info7 = 1;
      freq->info6 = 1;
      freq->info1 = TimerOfSchedule(s);
      return call.Done(0);
    }
  return call.Done(DB_ERR_NOT_FOUND);
}

int DB_Get_Title_By_TimerID(int32_t timer_id, char* title, int32_t* other) {
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("DB_Get_Title_By_TimerID", timer_id, "%d", timer_id);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  if (!title || !other) return call.Done(DB_ERR_INVALID_ARGUMENT);
  auto found = Ctl().db.timer_titles.find(timer_id);
  if (found == Ctl().db.timer_titles.end()) return call.Done(DB_ERR_NOT_FOUND);
  std::snprintf(title, DB_TITLE_SIZE, "%s", found->second.c_str());
  *other = 0;
  return call.Done(0);
}

int DB_Get_Program_Info(int32_t major, int32_t minor, int64_t seconds, int32_t tuner_id, int32_t medium,
                        DB_ProgramInfo* info) {
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("DB_Get_Program_Info", -1, "%d, %d, %lld, %d, %d", major, minor, static_cast<long long>(seconds), tuner_id, medium);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  FollowClock(Ctl().db, rule);
  if (!info) return call.Done(DB_ERR_INVALID_ARGUMENT);
  for (const GuideEvent& g : Ctl().db.guide)
    if (g.major == major && g.minor == minor && g.End() > seconds) {
      Fill(g, info);
      return call.Done(0);
    }
  return call.Done(DB_ERR_NOT_FOUND);
}

int DB_Get_Program_Info_Next(int32_t major, int32_t minor, int64_t start_seconds, int32_t tuner_id, int32_t medium,
                             DB_ProgramInfo* info) {
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("DB_Get_Program_Info_Next", -1, "%d, %d, %lld, %d, %d", major, minor, static_cast<long long>(start_seconds), tuner_id, medium);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  FollowClock(Ctl().db, rule);
  if (!info) return call.Done(DB_ERR_INVALID_ARGUMENT);
  for (const GuideEvent& g : Ctl().db.guide)
    if (g.major == major && g.minor == minor && g.instant > start_seconds) {
      Fill(g, info);
      return call.Done(0);
    }
  return call.Done(DB_ERR_NOT_FOUND);
}

int DB_Get_All_Theme_Counts(const char* theme, int32_t theme_value, int32_t reserved, int64_t from_seconds, int32_t* count, int32_t* ids,
                            int32_t capacity) {
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("DB_Get_All_Theme_Counts", -1, "\"%s\", %d, %d, %lld, %d", theme ? theme : "", theme_value, reserved, static_cast<long long>(from_seconds), capacity);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  FollowClock(Ctl().db, rule);
  if (!theme || !count) return call.Done(DB_ERR_INVALID_ARGUMENT);
  int32_t n = 0;
  for (const GuideEvent& g : Ctl().db.guide)
    if (std::strcmp(Ctl().db.GuideText(g.theme), theme) == 0 && g.End() > from_seconds) {
      if (ids && n < capacity) ids[n] = g.id;
      ++n;
    }
  *count = n;
  return call.Done(0);
}

int DB_Get_Theme_Program_Info(int32_t program_id, const char* theme, DB_ThemeProgram* program) {
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("DB_Get_Theme_Program_Info", program_id, "%d, \"%s\"", program_id, theme ? theme : "");
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  FollowClock(Ctl().db, rule);
  if (!theme || !program) return call.Done(DB_ERR_INVALID_ARGUMENT);
  const GuideEvent* g = FindGuideEvent(program_id);
  const Database& db = Ctl().db;
  if (!g || std::strcmp(db.GuideText(g->theme), theme) != 0) return call.Done(DB_ERR_NOT_FOUND);
  std::memset(program, 0, sizeof *program);
  program->start_seconds = g->instant;
  program->duration = g->minutes;
  CopyText(program->title, db.GuideText(g->title));
  CopyText(program->description, db.GuideText(g->description));
  program->rating_word1 = g->rating;
  program->rating_word2 = g->canadian;
  CopyText(program->subtitle, db.GuideText(g->subtitle));
  program->major = g->major;
  program->minor = g->minor;
  CopyText(program->genre, db.GuideText(g->theme));
  program->info1 = g->id;
  return call.Done(0);
}

int XPM_Get_All_Recorded_Show_Counts(int32_t* count, int32_t* ids, int32_t capacity) {
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("XPM_Get_All_Recorded_Show_Counts", -1, "%d", capacity);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  if (!count) return call.Done(DB_ERR_INVALID_ARGUMENT);
  std::vector<const Recording*> list;
  for (const Recording& r : Ctl().db.recordings) list.push_back(&r);
  return call.Done(ListIds(list, count, ids, capacity));
}

int XPM_Get_Recorded_Show(int32_t record_id, XPM_RecordedShow* show) {
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("XPM_Get_Recorded_Show", record_id, "%d", record_id);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  if (!show) return call.Done(DB_ERR_INVALID_ARGUMENT);
  const Recording* r = FindRecording(record_id, nullptr);
  if (!r) return call.Done(DB_ERR_NOT_FOUND);
  Fill(*r, show);
  return call.Done(0);
}

int XPM_Get_All_Recorded_Show_Counts_with_Path(const char* path, int32_t sort_type, int32_t* count, int32_t* ids,
                                               int32_t capacity) {
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("XPM_Get_All_Recorded_Show_Counts_with_Path", -1, "\"%s\", %d, %d", path ? path : "", sort_type, capacity);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  if (!path || !count) return call.Done(DB_ERR_INVALID_ARGUMENT);
  std::vector<const Recording*> list;
  for (const Recording& r : Ctl().db.recordings)
    if (r.folder == path) list.push_back(&r);
  // The playback list's sort choices: time, title and channel, each
  // descending then ascending.
  auto channel = [](const Recording* r) { return std::pair(r->major, r->minor); };
  switch (sort_type) {
    case 0: std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->start > b->start; }); break;
    case 1: std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->start < b->start; }); break;
    case 2: std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->title > b->title; }); break;
    case 3: std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->title < b->title; }); break;
    case 4:
      std::stable_sort(list.begin(), list.end(), [&](auto* a, auto* b) { return channel(a) > channel(b); });
      break;
    case 5:
      std::stable_sort(list.begin(), list.end(), [&](auto* a, auto* b) { return channel(a) < channel(b); });
      break;
    default: break;
  }
  return call.Done(ListIds(list, count, ids, capacity));
}

int XPM_Get_Recorded_Show_with_Path(const char* path, int32_t record_id, XPM_RecordedShow* show) {
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("XPM_Get_Recorded_Show_with_Path", record_id, "\"%s\", %d", path ? path : "", record_id);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  if (!path || !show) return call.Done(DB_ERR_INVALID_ARGUMENT);
  const Recording* r = FindRecording(record_id, path);
  if (!r) return call.Done(DB_ERR_NOT_FOUND);
  Fill(*r, show);
  return call.Done(0);
}

int DB_Get_First_Scheduled_Show(int64_t from_seconds, DB_ScheduledShow* show) {
  TimerSide timers;
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("DB_Get_First_Scheduled_Show", -1, "%lld", static_cast<long long>(from_seconds));
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  if (!show) return call.Done(DB_ERR_INVALID_ARGUMENT);
  // A recording under way at that time counts as well: it is still
  // scheduled; so does a repeating timer, whose next occurrence is to come.
  for (const Schedule& s : AllSchedules(timers))
    if (s.start >= from_seconds || s.End() > from_seconds || s.times_type != 4) {
      Fill(s, show);
      return call.Done(0);
    }
  return call.Done(DB_ERR_NOT_FOUND);
}

int DB_Get_Scheduled_Show_Next(int64_t start_seconds, int32_t schedule_key, DB_ScheduledShow* show) {
  TimerSide timers;
  std::lock_guard<std::mutex> guard(Lock());
  dbsim::Call call("DB_Get_Scheduled_Show_Next", schedule_key, "%lld, %d", static_cast<long long>(start_seconds), schedule_key);
  if (call.Injected()) return call.Done(call.Injected());
  EnsureLoaded();
  if (!show) return call.Done(DB_ERR_INVALID_ARGUMENT);
  for (const Schedule& s : AllSchedules(timers))
    if (s.start > start_seconds || (s.start == start_seconds && s.key > schedule_key)) {
      Fill(s, show);
      return call.Done(0);
    }
  return call.Done(DB_ERR_NOT_FOUND);
}

int DB_Delete_Scheduled_Event_Via_Starttime(int64_t seconds) {
  dbsim::Call call("DB_Delete_Scheduled_Event_Via_Starttime", -1, "%lld", static_cast<long long>(seconds));
  if (call.Injected()) return call.Done(call.Injected());
  dbsim::DropFinishedTimerRows(seconds);
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  FollowClock(Ctl().db.schedules, rule);
  auto& list = Ctl().db.schedules;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [seconds](const Schedule& s) { return s.start < seconds && s.End() <= seconds; }),
             list.end());
  return call.Done(0);
}

}  // extern "C"

namespace dbsim {

Call::Call(const char* function, int32_t record_id, const char* format, ...) {
  CallControl& calls = Calls();
  std::lock_guard<std::mutex> guard(calls.mutex);
  ++calls.counts[function];
  auto range = calls.failures.equal_range(function);
  for (auto it = range.first; it != range.second && injected_ == 0; ++it)
    if (it->second.record_id == -1 || it->second.record_id == record_id) injected_ = it->second.status;
  if (!calls.recording) return;
  char arguments[512];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(arguments, sizeof arguments, format, args);
  va_end(args);
  line_ = std::string(function) + "(" + (length < 0 ? "" : arguments) + ")";
}

int Call::Done(int status) {
  if (line_.empty()) return status;
  CallControl& calls = Calls();
  std::lock_guard<std::mutex> guard(calls.mutex);
  if (!calls.recording) return status;
  calls.log.push_back(line_ + " = " + std::to_string(status));
  if (calls.log.size() > kDbCallLogLimit) calls.log.pop_front();
  return status;
}

bool DeleteRecording(int32_t id, const char* folder) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto& list = Ctl().db.recordings;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Recording& r) { return r.id == id && (!folder || r.folder == folder); });
  if (it == list.end()) return false;
  std::string disk = it->folder;
  list.erase(it);
  KeepDisk(disk);
  return true;
}

void DropRecordingsOf(const std::string& folder) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto& list = Ctl().db.recordings;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Recording& r) { return r.folder == folder; }),
             list.end());
  KeepDisk(folder);
}

void TakeDiskDatabase(const std::string& folder) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  TakeDisk(Ctl().db, folder);
  TidyTaken();
}

void ClaimCut(const std::string& folder, const std::string& file) {
  std::lock_guard<std::mutex> guard(Lock());
  Ctl().claimed.push_back({folder, file});
}

void LetGoOfCut(const std::string& folder, const std::string& file) {
  std::lock_guard<std::mutex> guard(Lock());
  auto& claimed = Ctl().claimed;
  const size_t before = claimed.size();
  claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                               [&](const DiskFile& c) { return c.folder == folder && c.file == file; }),
                claimed.end());
  if (claimed.size() == before) return;
  // What it left is tidied as any leftover of its disk: at once when the
  // disk was taken, else when it is.
  if (!Ctl().loaded) return;
  Ctl().untidy.push_back(folder);
  TidyTaken();
}

std::vector<int32_t> ScheduleTimerIds() {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  std::vector<int32_t> ids;
  for (const Schedule& s : Ctl().db.schedules)
    if (int32_t id = TimerOfSchedule(s); id >= 0) ids.push_back(id);
  return ids;
}

bool ScheduleTimerRecord(int32_t timer_id, uint8_t* record) {
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  FollowClock(Ctl().db.schedules, rule);
  for (const Schedule& s : Ctl().db.schedules) {
    if (TimerOfSchedule(s) != timer_id) continue;
    std::memset(record, 0, XPM_TIMER_RECORD_SIZE);
    auto put = [record](int offset, int32_t value) {
      auto bits = static_cast<uint32_t>(value);
      for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
    };
    std::time_t start = static_cast<std::time_t>(s.start);
    std::tm local{};
    gmtime_r(&start, &local);
    constexpr int32_t kMadeByTimer = 1;
    put(4, s.active);
    const int32_t daylight = clockrules::DaylightAt(s.instant, rule.zone, rule.observed) ? 1 : 0;
    const int32_t words[9] = {local.tm_sec,  local.tm_min,  local.tm_hour, local.tm_mday, local.tm_mon,
                              local.tm_year, local.tm_wday, local.tm_yday, daylight};
    for (int i = 0; i < 9; ++i) put(8 + 4 * i, words[i]);
    put(52, s.minutes * 60);
    put(60, s.tuner);
    put(64, s.major);
    put(68, s.minor);
    put(76, s.times_type);
    put(84, kMadeByTimer);
    put(88, s.cable);
    return true;
  }
  return false;
}

bool ScheduleTexts(int32_t timer_id, int32_t* key, std::string* channel, std::string* title,
                   std::string* description) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  for (const Schedule& s : Ctl().db.schedules)
    if (TimerOfSchedule(s) == timer_id) {
      *key = s.key;
      *channel = s.channel;
      *title = s.title;
      *description = s.description;
      return true;
    }
  return false;
}

bool RecordingFile(int32_t id, const char* folder, std::string* file, std::string* title) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  const Recording* r = FindRecording(id, folder);
  if (!r) return false;
  if (file) *file = r->file;
  if (title) *title = r->title;
  return true;
}

bool SetRecordingPosition(int32_t id, const char* folder, int32_t position_ms) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  for (Recording& r : Ctl().db.recordings)
    if (r.id == id && (!folder || r.folder == folder)) {
      r.position_ms = position_ms;
      KeepDisk(r.folder);
      return true;
    }
  return false;
}

bool RenameRecording(int32_t id, const char* folder, const std::string& title) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  for (Recording& r : Ctl().db.recordings)
    if (r.id == id && (!folder || r.folder == folder)) {
      // As the disk's database can hold it.
      r.title = LineText(title);
      KeepDisk(r.folder);
      return true;
    }
  return false;
}

void RatingOnAir(int32_t major, int32_t minor, int64_t seconds, int32_t* us, int32_t* canadian) {
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  FollowClock(Ctl().db, rule);
  if (us) *us = 0;
  if (canadian) *canadian = 0;
  for (const GuideEvent& g : Ctl().db.guide)
    if (g.major == major && g.minor == minor && g.OnAirAt(seconds)) {
      if (us) *us = g.rating;
      if (canadian) *canadian = g.canadian;
      return;
    }
}

void ReplaceGuide(xmltv::Records&& listing) {
  // Built apart from the lock: the listing's records become the guide's
  // events one by one, and its text pool becomes the guide's.
  std::vector<GuideEvent> guide;
  guide.reserve(listing.programmes.size());
  int32_t id = 0;
  for (const xmltv::ProgrammeRecord& p : listing.programmes) {
    GuideEvent g;
    g.id = ++id;
    g.major = p.major;
    g.minor = p.minor;
    // The listing gives instants, as the guide keeps them.
    g.instant = p.start;
    g.timed = true;
    // Whole minutes, at least one: the database counts lengths in minutes.
    int64_t minutes = (p.stop - p.start + 59) / 60;
    g.minutes = static_cast<int32_t>(std::min<int64_t>(minutes, INT32_MAX));
    g.rating = static_cast<int32_t>(p.us_rating);
    g.canadian = p.canadian_rating;
    g.theme = p.category;
    g.channel = p.channel;
    g.title = p.title;
    g.subtitle = p.subtitle;
    g.description = p.description;
    guide.push_back(g);
  }
  listing.programmes = {};
  SortGuide(guide);
  std::string texts = listing.texts.empty() ? std::string(1, '\0') : std::move(listing.texts);
  std::lock_guard<std::mutex> guard(Lock());
  // The guide alone: the disks are tidied at their first use, once the
  // set's state has claimed the recordings it goes on with.
  EnsureRead();
  Ctl().db.guide = std::move(guide);
  Ctl().db.guide_texts = std::move(texts);
  Ctl().db.guide_untimed = false;
}

bool DeleteSchedule(int32_t key) {
  const std::vector<bool> written = timers::WrittenIds();
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto& list = Ctl().db.schedules;
  // A schedule taken over by its timer is deleted as that timer's row.
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Schedule& s) { return s.key == key && !TakenOver(s, written); });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

namespace {

bool SameFile(const Recording& r, const char* folder, const std::string& file) {
  return r.folder == (folder ? folder : "") && r.file == file;
}

}  // namespace

int RecordingUnderWay(const char* folder, int32_t tuner, int32_t major, int32_t minor, int64_t start_seconds,
                      const std::string& channel, const std::string& file) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  const auto& list = Ctl().db.recordings;
  auto& underway = Ctl().underway;
  Recording r;
  // An id of its own on the disk: none of the list's, none of another under way.
  r.id = list.empty() ? 1 : list.back().id + 1;
  for (const Recording& other : underway) r.id = std::max(r.id, other.id + 1);
  r.folder = folder ? folder : "";
  r.file = file;
  r.tuner = tuner;
  r.major = major;
  r.minor = minor;
  r.start = start_seconds;
  r.minutes = 0;
  r.channel = channel;
  r.title = channel;
  underway.push_back(std::move(r));
  // A recording the disk's database does not name would be lost to every list.
  int error = KeepDisk(underway.back().folder);
  if (error != 0) underway.pop_back();
  return error;
}

int ResumeRecordingUnderWay(const char* folder, int32_t tuner, int32_t major, int32_t minor, int64_t start_seconds,
                            const std::string& channel, const std::string& file) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto& list = Ctl().db.recordings;
  auto& underway = Ctl().underway;
  auto same = [&](const Recording& r) { return SameFile(r, folder, file); };
  if (std::any_of(underway.begin(), underway.end(), same)) return 0;
  std::optional<Recording> listed;
  Recording r;
  if (auto it = std::find_if(list.begin(), list.end(), same); it != list.end()) {
    listed = *it;
    r = std::move(*it);
    list.erase(it);
    r.minutes = 0;
  } else {
    r.id = list.empty() ? 1 : list.back().id + 1;
    for (const Recording& other : underway) r.id = std::max(r.id, other.id + 1);
    r.folder = folder ? folder : "";
    r.file = file;
    r.start = start_seconds;
    r.channel = channel;
    r.title = channel;
  }
  r.tuner = tuner;
  r.major = major;
  r.minor = minor;
  underway.push_back(std::move(r));
  int error = KeepDisk(underway.back().folder);
  if (error == 0) {
    // Under way again: no longer a claim.
    auto& claimed = Ctl().claimed;
    auto same_as = [&](const DiskFile& c) { return SameFile(underway.back(), c.folder.c_str(), c.file); };
    claimed.erase(std::remove_if(claimed.begin(), claimed.end(), same_as), claimed.end());
  } else {
    underway.pop_back();
    if (listed) {
      list.push_back(std::move(*listed));
      std::sort(list.begin(), list.end(), [](const Recording& a, const Recording& b) { return a.id < b.id; });
    }
  }
  return error;
}

CutRow RowOfCut(const char* folder, const std::string& file, int32_t tuner, int32_t major, int32_t minor,
               int64_t start_seconds) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto same = [&](const Recording& r) { return SameFile(r, folder, file); };
  const auto& underway = Ctl().underway;
  if (std::any_of(underway.begin(), underway.end(), same)) return CutRow::Other;
  const auto& list = Ctl().db.recordings;
  auto row = std::find_if(list.begin(), list.end(), same);
  if (row == list.end()) return CutRow::None;
  // The disk keeps the start to the minute.
  const bool own = row->cut && row->tuner == tuner && row->major == major && row->minor == minor &&
                   row->start / 60 == start_seconds / 60;
  return own ? CutRow::Own : CutRow::Other;
}

void DropRecordingUnderWay(const char* folder, const std::string& file) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto& underway = Ctl().underway;
  auto it = std::find_if(underway.begin(), underway.end(), [&](const Recording& u) { return SameFile(u, folder, file); });
  if (it == underway.end()) return;
  underway.erase(it);
  KeepDisk(folder ? folder : "");
}

int32_t AddRecording(const char* folder, int32_t tuner, int32_t major, int32_t minor, int64_t start_seconds,
                     int32_t minutes, const std::string& channel, const std::string& file) {
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  auto& underway = Ctl().underway;
  underway.erase(std::remove_if(underway.begin(), underway.end(),
                                [&](const Recording& u) { return SameFile(u, folder, file); }),
                 underway.end());
  auto& list = Ctl().db.recordings;
  Recording r;
  r.id = list.empty() ? 1 : list.back().id + 1;
  r.folder = folder ? folder : "";
  r.file = file;
  r.tuner = tuner;
  r.major = major;
  r.minor = minor;
  r.start = start_seconds;
  r.minutes = minutes;
  r.channel = channel;
  r.title = channel;
  list.push_back(std::move(r));
  KeepDisk(list.back().folder);
  return list.back().id;
}

}  // namespace dbsim

namespace {

// The guide's programme on a channel at the time (network seconds), handed
// to `take` under the database's lock; false when the guide has none on air.
template <class Take>
bool WithProgrammeOnAir(int32_t major, int32_t minor, int64_t seconds, Take take) {
  const ClockRule rule = CurrentRule();
  std::lock_guard<std::mutex> guard(Lock());
  EnsureLoaded();
  FollowClock(Ctl().db, rule);
  for (const GuideEvent& g : Ctl().db.guide)
    if (g.major == major && g.minor == minor && g.OnAirAt(seconds)) {
      take(g);
      return true;
    }
  return false;
}

}  // namespace

namespace dbsim {

bool ProgrammeOnAir(int32_t major, int32_t minor, int64_t seconds, std::string* title, std::string* description) {
  return WithProgrammeOnAir(major, minor, seconds, [&](const GuideEvent& g) {
    if (title) *title = Ctl().db.GuideText(g.title);
    if (description) *description = Ctl().db.GuideText(g.description);
  });
}

bool RatingOnAir(int32_t major, int32_t minor, int64_t seconds, int32_t* rating) {
  return WithProgrammeOnAir(major, minor, seconds, [&](const GuideEvent& g) {
    if (rating) *rating = g.rating;
  });
}

}  // namespace dbsim

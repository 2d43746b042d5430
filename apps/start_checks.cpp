#include "apps/start_checks.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "apps/window.h"
#include "platform/db_records.h"
#include "platform/gcm.h"
#include "platform/guide_listing.h"
#include "platform/services_data.h"
#include "platform/sim_state.h"
#include "platform/xpm_sim.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScreenFont = "fonts/tt7268m_803.ttf";
constexpr const char* kResidentFonts = "fonts/resident";
constexpr const char* kResidentProbe = "fonts/resident/LiberationSans-Regular.ttf";

std::mutex folder_mutex;
std::string folder;

bool readable_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && access(path.c_str(), R_OK) == 0;
}

// Whether a new file could be made in `directory`, without leaving one: an
// unnamed file is made and dropped. Unlike a permission check this also sees
// read-only file systems and holds for root.
bool writable_folder(const fs::path& directory) {
  int fd = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR) return false;
  // File systems without unnamed files: a named one, removed at once.
  std::string probe = (directory / ".tvapp-probe-XXXXXX").string();
  fd = mkstemp(probe.data());
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The set root: TV_SET_ROOT when given (it must exist), otherwise tvroot
// beside the program (made when missing). Sets `root` and `create`.
std::string check_set_root(const fs::path& data, fs::path* root, bool* create) {
  const char* given = std::getenv("TV_SET_ROOT");
  fs::path fallback = data / "tvroot";
  std::error_code error;
  *create = false;
  if (given != nullptr && *given != '\0') {
    *root = fs::absolute(given, error);
    const std::string name = quoted(given);
    if (!fs::exists(*root, error))
      return "the set root " + name + " (TV_SET_ROOT) does not exist; create that folder, or unset TV_SET_ROOT to use " +
             fallback.string();
    if (!fs::is_directory(*root, error))
      return "the set root " + name + " (TV_SET_ROOT) is not a folder; name a folder, or unset TV_SET_ROOT to use " +
             fallback.string();
    if (!writable_folder(*root))
      return "the set root " + name + " (TV_SET_ROOT) is not writable; make it writable or name another folder";
    return "";
  }
  *root = fallback;
  if (fs::is_directory(fallback, error)) {
    if (!writable_folder(fallback))
      return "the set root " + fallback.string() + " is not writable; make it writable or set TV_SET_ROOT to another folder";
    return "";
  }
  if (fs::exists(fallback, error))
    return "the set root " + fallback.string() + " is not a folder; remove it or set TV_SET_ROOT to a folder";
  if (!writable_folder(data))
    return "the set root " + fallback.string() + " cannot be made (" + data.string() +
           " is not writable); set TV_SET_ROOT to a writable folder";
  *create = true;
  return "";
}

// A file's complaint as it may be printed: bytes of a damaged (perhaps
// binary) file never reach the terminal as they are.
std::string printable(const std::string& text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
  }
  return shown;
}

// The line for a data file that is missing (`why` empty) or damaged; the
// variable that chose another file is named only when it is set.
std::string data_file_problem(const char* what, const std::string& path, const char* variable, const std::string& why) {
  const char* chosen = std::getenv(variable);
  bool named = chosen != nullptr && *chosen != '\0';
  std::string line = std::string("the simulated set's ") + what + " " + quoted(printable(path));
  line += why.empty() ? " is missing" : " is damaged (" + printable(why) + ")";
  if (named) return line + "; " + variable + " names it: correct it, or unset " + variable + " to use the repository's";
  return line + "; restore it with git checkout";
}

std::string check_data_files() {
  char why[256] = "";
  std::error_code error;
  const std::string defaults = platform::defaults_path();
  if (!fs::is_regular_file(defaults, error)) return data_file_problem("default state", defaults, "TV_PLATFORM_DEFAULTS", "");
  if (std::string problem; !platform::check_defaults(&problem))
    return data_file_problem("default state", defaults, "TV_PLATFORM_DEFAULTS", problem);
  const std::string services = services::DefaultPath();
  if (!fs::is_regular_file(services, error)) return data_file_problem("services file", services, "TV_SERVICES_FILE", "");
  services::Data parsed;
  if (std::string problem; !services::Parse(services.c_str(), parsed, problem))
    return data_file_problem("services file", services, "TV_SERVICES_FILE", problem);
  const std::string lineup = XPMSIM_DefaultLineupPath();
  if (!fs::is_regular_file(lineup, error)) return data_file_problem("channel line-up", lineup, "TV_LINEUP_FILE", "");
  if (XPMSIM_LoadLineup(nullptr, why, sizeof why) != 0)
    return data_file_problem("channel line-up", lineup, "TV_LINEUP_FILE", why);
  // Loading turns the middleware call log on for tests; the running set keeps none.
  XPMSIM_SetCallRecording(0);
  why[0] = '\0';
  const std::string records = DBSIM_DefaultRecordsPath();
  if (!fs::is_regular_file(records, error)) return data_file_problem("record database", records, "TV_RECORDS_FILE", "");
  if (DBSIM_LoadRecords(nullptr, why, sizeof why) != 0)
    return data_file_problem("record database", records, "TV_RECORDS_FILE", why);
  // The guide keeps the listing's instants and shows them in the zone of the
  // viewer's state, loaded later.
  why[0] = '\0';
  const std::string guide = DBSIM_DefaultGuidePath();
  if (!fs::is_regular_file(guide, error)) return data_file_problem("programme guide", guide, "TV_GUIDE_FILE", "");
  if (DBSIM_LoadGuide(nullptr, why, sizeof why) != 0)
    return data_file_problem("programme guide", guide, "TV_GUIDE_FILE", why);
  return "";
}

// The last line that DirectFB said in `capture`.
std::string last_line(int capture) {
  char buffer[4096];
  ssize_t length = pread(capture, buffer, sizeof buffer - 1, 0);
  std::string said = length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  std::size_t last = said.rfind('\n');
  if (last != std::string::npos) said.erase(0, last + 1);
  return said;
}

// DirectFB speaks on the standard error while it starts; what it says is
// kept in memory and only its last line is told, when it fails. It is tried
// in a child process first: some of its failures (an unknown system, a
// system that faults) end in a crash of its own threads.
std::string check_directfb() {
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int capture = memfd_create("directfb", MFD_CLOEXEC);
  if (saved < 0 || capture < 0) {
    if (saved >= 0) close(saved);
    if (capture >= 0) close(capture);
    return GCM_GetDirectFB() != nullptr ? "" : "DirectFB could not be started";
  }
  dup2(capture, STDERR_FILENO);
  bool failed = false;
  std::string why;
  int status = 0;
  pid_t child = fork();
  if (child == 0) _exit(GCM_GetDirectFB() != nullptr ? 0 : 1);
  if (child > 0 && waitpid(child, &status, 0) == child) {
    failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    if (WIFSIGNALED(status)) why = "it faulted with signal " + std::to_string(WTERMSIG(status));
  }
  if (!failed) failed = GCM_GetDirectFB() == nullptr;
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  if (!failed) {
    close(capture);
    return "";
  }
  if (why.empty()) why = last_line(capture);
  close(capture);
  return "DirectFB could not be started" + (why.empty() ? std::string() : " (" + why + ")") +
         "; install Debian's libdirectfb-1.7-7 and leave TV_DFB_SYSTEM and DFBARGS unset";
}

std::string check_window() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return "";
  // Only an X display will do: without one SDL would take another video
  // system, or none.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || *driver == '\0') setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string why = open_window();
  if (why.empty()) return "";
  return "cannot open a window on the X display " + quoted(display) + " (" + why +
         "); start that X server, or unset DISPLAY to run without a window";
}

}  // namespace

std::string data_folder() {
  std::lock_guard<std::mutex> lock(folder_mutex);
  return folder;
}

std::string program_path() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string prepare_start(const std::string& program) {
  fs::path binary_folder = fs::path(program).parent_path();
  fs::path data;
  for (const fs::path& candidate : {binary_folder, binary_folder.parent_path()})
    if (readable_file(candidate / kScreenFont)) {
      data = candidate;
      break;
    }
  if (data.empty())
    return std::string("no screen font beside the program (") + kScreenFont + " in " + binary_folder.string() +
           " or its parent); build the program again with make run, which puts the fonts there";
  if (!readable_file(data / kResidentProbe))
    return "the resident fonts are missing from " + (data / kResidentFonts).string() +
           "; build the program again with make run, which puts the fonts there";

  fs::path root;
  bool create = false;
  if (std::string why = check_set_root(data, &root, &create); !why.empty()) return why;
  if (std::string why = check_data_files(); !why.empty()) return why;
  if (std::string why = check_directfb(); !why.empty()) return why;
  if (std::string why = check_window(); !why.empty()) return why;

  std::error_code error;
  if (create && !fs::create_directory(root, error) && error) {
    close_window();
    return "the set root " + root.string() + " cannot be made (" + error.message() + "); set TV_SET_ROOT to a writable folder";
  }
  setenv("TV_SET_ROOT", root.c_str(), 1);
  const char* resident = std::getenv("TV_RESIDENT_FONT_DIR");
  if (resident == nullptr || *resident == '\0') setenv("TV_RESIDENT_FONT_DIR", (data / kResidentFonts).c_str(), 1);
  std::lock_guard<std::mutex> lock(folder_mutex);
  folder = data.string();
  return "";
}

}  // namespace shell

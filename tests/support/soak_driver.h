// A soak of the whole application on the simulated set: remote keys chosen
// at random from a fixed seed, POWER among them, on the set's own clock, so
// that a run can be repeated. Keys come in episodes: a short entry (a key,
// a few keys or a console command such as `mainmenu`) that leads into one
// family of screens, then random keys weighted towards the arrows and OK
// inside it. The driver notes which forms are open after each key, the
// resident memory and the heap as it goes, and the keys the GUI was late
// with.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soak {

struct Options {
  int keys = 10000;
  std::uint32_t seed = 20261215;
  // Progress lines on standard error at each tenth of the run.
  bool progress = false;
  // When set, a file that gets one line per step: the keys so far, the
  // step, its milliseconds and the forms open after it.
  std::string log_path;
  // PINs hashed at the cheapest cost, for runs that only look for faults:
  // the set's own cost takes a second or two of the GUI for every PIN typed.
  bool cheap_pins = false;
  // The disk filled with the database's recordings before the first key,
  // so that the recording playback screens have something to play.
  bool recordings_on_disk = true;
};

struct Sample {
  int keys = 0;
  double rss_mb = 0;
  double heap_mb = 0;
  double seconds = 0;
  std::string forms;  // open when the sample was taken
  double anonymous_mb = 0;  // resident memory not backed by a file (heap, stacks)
  int form_classes = 0;     // distinct form classes opened so far
  double kept_art_mb = 0;   // decompressed artwork the engine keeps between screens, within its budget
};

struct SlowKey {
  std::string key;
  double ms = 0;
  std::string forms;  // what was open after it
};

struct Report {
  bool set_up = false;     // the first-time set-up was walked to its end
  std::string failure;     // why the run stopped early; empty when it did not
  int keys = 0;            // keys pressed, entry keys included
  int commands = 0;        // console commands (mainmenu, themes on|off)
  int episodes = 0;
  int power_presses = 0;
  int late_keys = 0;       // keys the GUI took over 2 s to handle
  int hung_keys = 0;       // keys the GUI had not handled within the tests' patience (a hang)
  int late_steps = 0;      // clock steps the GUI had not caught up with within it
  double seconds = 0;      // wall time of the keys, the set-up excluded
  double peak_rss_mb = 0;  // the process's peak resident memory at the end
  // Before the first key, then at each tenth; each after EXIT and ten
  // seconds on the set's clock, so that the screens have closed.
  std::vector<Sample> samples;
  std::vector<SlowKey> slowest;  // the slowest keys, slowest first
  // Form class (with its window id when it has one) -> times it opened.
  std::map<std::string, int> opened;
  // Family of screens -> times a form of it opened.
  std::map<std::string, int> families;
  // Entry of an episode -> times it was chosen.
  std::map<std::string, int> entries;

  const Sample* at_fraction(double fraction) const;
  // The warm-up: the first tenth, or the first 3,000 keys (at most half
  // the run) where that is longer; the screens' first visits and the
  // allocator's pools fill it.
  const Sample* warmed_up() const;
  // Heap growth after the warm-up; a rise counts only between samples with
  // no form class opened for the first time in between (a screen's first
  // visit fills its art and media caches, a leak grows in any stretch), a
  // fall always.
  // RSS growth from the end of the warm-up to the end: the lower
  // of the last two samples, since a screen that EXIT does not close (the
  // first-time set-up after "Reset All", a channel scan) may hold its
  // memory at one of them.
  double heap_growth_after_warm_up_mb() const;
  double rss_growth_after_warm_up_mb() const;
  // The coverage as text: families, then forms.
  std::string coverage() const;
};

// The family a form class belongs to, for the coverage.
std::string family_of(const std::string& form_class, std::int32_t win_id);
// The families the soak must reach, with the driver's own keys.
const std::vector<std::string>& expected_families();

double resident_megabytes();
// The most the process has had resident since it started (VmHWM).
double peak_resident_megabytes();
// Bytes the allocator handed out and did not have back (with AddressSanitizer,
// its own count).
double live_heap_megabytes();

// Starts the application in a fresh set root, walks the first-time set-up,
// presses the keys and stops the application again. Call from a thread of
// its own with no application running.
Report run(const Options& options);

}  // namespace soak

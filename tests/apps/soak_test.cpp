// A short soak of the whole application: thousands of random keys over the
// menus, the guide, the recording screens, locks and 3D, POWER among them,
// on the set's clock. Under the sanitizers any fault the keys provoke ends
// the run; here the run must also reach every family of screens (a driver
// that no longer gets in proves nothing) and hold its heap after the
// warm-up. The disk holds recordings, so that the keys reach their playback
// too. TV_SOAK_KEYS=<n> runs another number of keys, TV_SOAK_FILL_DISK=0
// leaves the disk bare (the benchmark bench_soak runs 100,000 with the
// figures).
#include "platform/sanitizers.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/soak_driver.h"

namespace {

#if defined(TV_ADDRESS_SANITIZER)
constexpr int kKeys = 3000;
#else
constexpr int kKeys = 8000;
#endif

int KeysToPress() {
  const char* keys = getenv("TV_SOAK_KEYS");
  return keys != nullptr ? std::max(1, atoi(keys)) : kKeys;
}

// The heap growth the soak fails on, from the samples at each tenth of
// 10,000 keys (the warm-up ends at 3,000): the live heap in MB and the form
// classes opened so far.
TEST(Soak, HeapGrowthCountsWhatTheScreensKeepAfterTheWarmUp) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, int>> tenths;  // from the sample before the first key
    double growth;
  };
  const Case cases[] = {
      {"flat after the warm-up", {{10, 5}, {20, 8}, {26, 9}, {28, 10}, {28, 10}, {28, 10}, {28, 10}, {28, 10},
                                   {28, 10}, {28, 10}, {28, 10}}, 0},
      {"a leak of a megabyte each tenth", {{10, 5}, {20, 8}, {26, 9}, {28, 10}, {29, 10}, {30, 10}, {31, 10}, {32, 10},
                                            {33, 10}, {34, 10}, {35, 10}}, 6},
      {"a rise only where a screen opened first", {{10, 5}, {20, 8}, {26, 9}, {28, 10}, {30, 11}, {30, 11}, {33, 12},
                                                   {33, 12}, {33, 12}, {33, 12}, {33, 12}}, 0},
      {"a rise held for a tenth, given back where a screen opened first",
       {{10, 5}, {20, 8}, {26, 9}, {28, 10}, {28, 10}, {28, 10}, {28, 10}, {28, 10}, {28, 10}, {42, 10}, {28, 11}}, 0},
      {"the last sample higher, a screen EXIT leaves open", {{10, 5}, {20, 8}, {26, 9}, {28, 10}, {28, 10}, {28, 10},
                                                             {28, 10}, {28, 10}, {28, 10}, {28, 10}, {34, 10}}, 0},
  };
  for (const Case& c : cases) {
    soak::Report report;
    report.keys = 10000;
    int keys = 0;
    for (const auto& [heap_mb, form_classes] : c.tenths) {
      soak::Sample sample;
      sample.keys = keys;
      sample.heap_mb = heap_mb;
      sample.form_classes = form_classes;
      report.samples.push_back(sample);
      keys += 1000;
    }
    EXPECT_NEAR(report.heap_growth_after_warm_up_mb(), c.growth, 1e-9) << c.what;
  }
}

TEST(Soak, RandomKeysReachEveryFamilyOfScreensAndHoldTheHeap) {
  soak::Options options;
  options.keys = KeysToPress();
  options.progress = getenv("TV_SOAK_TRACE") != nullptr;
  options.cheap_pins = true;
  if (const char* log = getenv("TV_SOAK_LOG")) options.log_path = log;
  if (const char* fill = getenv("TV_SOAK_FILL_DISK")) options.recordings_on_disk = atoi(fill) != 0;
  soak::Report report = soak::run(options);

  ASSERT_TRUE(report.set_up);
  ASSERT_EQ(report.failure, "");
  EXPECT_EQ(report.keys, options.keys);
  EXPECT_GT(report.power_presses, 0);
  // A key the GUI has not handled within the tests' patience hangs it.
  EXPECT_EQ(report.hung_keys, 0);
  EXPECT_EQ(report.late_steps, 0);
  for (const std::string& family : soak::expected_families())
    EXPECT_GT(report.families[family], 0) << family << " was never reached\n" << report.coverage();
  // With recordings on the disk the keys get as far as playing one.
  if (options.recordings_on_disk) {
    auto played = std::find_if(report.opened.begin(), report.opened.end(), [](const auto& form) {
      return form.first.rfind("Record::RecordPlaybackFullScreenDialog", 0) == 0;
    });
    EXPECT_NE(played, report.opened.end()) << "no recording was played\n" << report.coverage();
  }

  // What the screens hold comes back when they close: after the warm-up the
  // live heap stays within a megabyte.
  EXPECT_LT(report.heap_growth_after_warm_up_mb(), 1.0) << report.coverage();
#if !defined(TV_ADDRESS_SANITIZER)
  // The whole process stays within 80 MB; the libraries that read media
  // take some 36 MB of it as mapped files, so what the application itself
  // holds is bounded apart. The media set-up's full-screen wallpaper pages
  // and the media entry screens brought the settled heap to about 29 MB.
  // The artwork the engine keeps decompressed between screens is memory
  // spent on purpose, within its own budget; the bounds hold for the rest.
  const soak::Sample& last = report.samples.back();
  EXPECT_LT(last.rss_mb - last.kept_art_mb, 80.0);
  EXPECT_LT(last.anonymous_mb - last.kept_art_mb, 40.0);
#endif
}

}  // namespace

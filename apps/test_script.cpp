/*
 * Looks a step number up in a table of keys and sends the match to the host-link parser: step 7
 * sends "r", step 5 matches nothing and gives 0.
 */
#include "apps/test_script.h"

#include "platform/bcm.h"

namespace shell {
namespace {

struct StepKey {
  const char* name;
  // Shorter lists are filled up with zeros, which the lookup skips so that step 0 presses nothing.
  int steps[12];
};

constexpr StepKey kStepKeys[] = {
    {"blue", {2, 40}},
    {"r", {6, 7, 8, 10, 14, 28, 42, 50, 52, 54, 57, 70}},
    {"ok", {12, 26, 30, 34, 38, 44, 48, 56, 68, 72, 76, 80}},
    {"u", {16, 18, 20, 22, 24, 58, 60, 62, 64, 66}},
    {"d", {32, 36, 46, 74, 78}},
};

}  // namespace

int auto_record_setup_5(int step) {
  for (const StepKey& key : kStepKeys)
    for (int listed : key.steps)
      if (listed != 0 && listed == step) return bcm_hostlink_parser_kb_Decoder(key.name, 1);
  return 0;
}

int test() { return bcm_hostlink_parser_kb_Decoder("blue", 1); }

}  // namespace shell

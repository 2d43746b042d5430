// Test aids that press remote keys through the host-link key parser.
#pragma once

namespace shell {

// Presses the key of step `step` of the scripted recording test; the key
// parser's result, or 0 for steps that press nothing.
int auto_record_setup_5(int step);
int test();

}  // namespace shell

// What the application checks before it starts: the set root, the fonts and
// data files beside the program, DirectFB and the window. Each problem is
// told in one line that says what to do; nothing is written before every
// check has passed.
#pragma once

#include <string>

namespace shell {

// The folder beside the program that holds its fonts ("" until found; then
// the GUI task registers its font from there rather than from the working
// folder).
std::string data_folder();

// The program's own path, read from the process.
std::string program_path();

// Runs the checks for the program at `program`. "" when the application can
// start: then TV_SET_ROOT names the set root (made when it was the default
// and missing), the fonts are found beside the program, DirectFB runs and,
// with a DISPLAY, the window is open. Otherwise the line to print.
std::string prepare_start(const std::string& program);

}  // namespace shell

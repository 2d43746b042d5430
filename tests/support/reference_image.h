// Comparison of a rendered bitmap with a reference PNG kept in the repository.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ge/GenScreenshot.h"
#include "ge/ge.h"

namespace TestSupport {

// Compares the bitmap with <directory>/<name>.png, allowing `tolerance` per
// channel. On a mismatch writes <name>.actual.png and <name>.diff.png into the
// test's working folder. With TV_UPDATE_REFERENCES=1 a mismatching reference
// is rewritten and the check fails, naming the file.
::testing::AssertionResult MatchesReference(GenBitmap* bitmap, const std::string& directory, const std::string& name,
                                            int tolerance);
// The same for pixels drawn without the engine.
::testing::AssertionResult MatchesReference(const Gen::Image& actual, const std::string& directory,
                                            const std::string& name, int tolerance);

}  // namespace TestSupport

/*
 * Captures what GenDebugPrint prints for an error code, a source path and a line number, and
 * compares the whole text with one table row per run.
 */
#include <vector>

#include "tests/ge/ge_fixture.h"
#include "tools/lzw/lzw.h"

namespace GeTest {
namespace {

struct PrintCase {
  int32_t code;
  const char* path;
  const char* expected;
};

class DebugPrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(DebugPrintTest, PrintsTextOrCodeWithModuleName) {
  const PrintCase& c = GetParam();
  EXPECT_EQ(Printed([&] { GenDebugPrint(c.code, c.path, 42); }), c.expected);
}

// Folders split by slashes, by backslashes or absent all reduce to the last path component; code 7
// expects two hex digits instead of a message.
INSTANTIATE_TEST_SUITE_P(
    Codes, DebugPrintTest,
    ::testing::Values(
        PrintCase{1, "ge/GenBitmap.cpp", "\nERROR: Invalid parameter given to function. Module GenBitmap.cpp at line 42\n"},
        PrintCase{4, "C:\\src\\GenDisplay.c", "\nERROR: Module not intiialized. Module GenDisplay.c at line 42\n"},
        PrintCase{33, "GraphicsEngine.c", "\nERROR: Incompatible bitmap format. Module GraphicsEngine.c at line 42\n"},
        PrintCase{7, "x/y/GenFont.c", "\nERROR: Error code 0x07 in module GenFont.c at line 42\n"}));

}  // namespace
}  // namespace GeTest

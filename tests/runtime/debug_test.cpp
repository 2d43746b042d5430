/*
 * Checks the text that trace and panic calls write to standard output. Each test starts a capture,
 * makes its calls and compares the result, so the capture has to begin before the first call, and
 * reading it ends it. Traced only supplies an object and a class whose name can be printed.
 */
#include "tests/support/runtime_fixture.h"

namespace Demo {
class Traced : public XObject {
  EW_CLASS()
  using XObject::XObject;
};
}  // namespace Demo
EW_DEFINE_CLASS(Demo::Traced, XObject)

class DebugTest : public TestSupport::RuntimeTest {};

TEST_F(DebugTest, TraceFormatsEveryDirective) {
  XString ab = EwNewStringAnsi("ab");
  // 0x00E9 is outside ASCII and comes out escaped as \x00E9, while the plain letter before it is
  // printed as is.
  XChar odd[] = {u'a', 0x00E9, 0};
  testing::internal::CaptureStdout();
  EwTrace("%i%s", 5, ab);
  EwTrace("%u%b%b%c%c", 7u, 1, 0, static_cast<int>(u'Q'), 0x263A);
  EwTrace("%s%s", nullptr, static_cast<const XChar*>(odd));
  EwTrace("%e%t%g%l", 1u, 2u, 3u, 4u);
  // Colour components print as two hex digits each, so 1, 2, 255, 16 gives #0102FF10.
  EwTrace("%o%p%r", EwNewColor(1, 2, 255, 16), EwNewPoint(-1, 2), EwNewRect(1, 2, 3, 4));
  // Five directives share three arguments: %0 and %x get none and are expected to give null and
  // empty text.
  EwTrace("%*%$%$%0%x", static_cast<XObject*>(nullptr), &Demo::Traced::EwClass, static_cast<XClass>(nullptr));
  EwTrace("%&%^", XSlot(), XRef());
  EwTrace("no directives");
  EwTrace("%f", 0.5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "trace: 5, \"ab\"\n"
            "trace: 7, true, false, 'Q', 0x263A\n"
            "trace: \"\", \"a\\x00E9\"\n"
            "trace: enum:0x00000001, set:0x00000002, styles:0x00000003, language:0x00000004\n"
            "trace: #0102FF10, <-1,2>, <1,2,3,4>\n"
            "trace: null, Demo::Traced, null, null, \n"
            "trace: null, null\n"
            "trace: \n"
            "trace: 0.500000\n");
}

TEST_F(DebugTest, TraceNamesTheObjectClass) {
  XObject* object = Ew::New<Demo::Traced>();
  testing::internal::CaptureStdout();
  EwTrace("%*", object);
  std::string line = testing::internal::GetCapturedStdout();
  // A match at position 0 makes this a prefix check, because the address after 0x differs between
  // runs.
  EXPECT_EQ(line.rfind("trace: (Demo::Traced)0x", 0), 0u) << line;
}

TEST_F(DebugTest, PanicPrintsEscapedTextThenHalts) {
  XChar message[] = {u'B', u'a', u'd', u' ', 0x00E9, 0};
  testing::internal::CaptureStdout();
  std::string text = TestSupport::PanicText([&] { EwPanic(message); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nPANIC: Bad \\x00E9\nSystem halted\n");
  EXPECT_EQ(text, "Bad \\x00E9");
  testing::internal::CaptureStdout();
  TestSupport::PanicText([] { EwPanicAnsi("Out of memory"); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nPANIC: Out of memory\nSystem halted\n");
}

/*
 * Checks the value types: rectangles, colours, property references and the mathematical functions.
 * Most cases sit in tables that hold a computed result beside the expected one, so a failure names
 * its case. The property test builds references from getter and setter methods and then reads and
 * writes the object through them.
 */
#include <cmath>

#include "tests/support/runtime_fixture.h"

class ValueTest : public TestSupport::RuntimeTest {};

TEST_F(ValueTest, Rectangles) {
  XRect r10 = EwNewRect(0, 0, 10, 10);
  // The right and bottom edges lie outside the rectangle, the left and top edges inside.
  EXPECT_FALSE(EwIsPointInRect(r10, EwNewPoint(10, 5)));
  EXPECT_TRUE(EwIsPointInRect(r10, EwNewPoint(0, 0)));

  struct Case {
    const char* name;
    XRect result, expected;
  } cases[] = {
      {"apart on x", EwIntersectRect(r10, EwNewRect(20, 5, 30, 15)), EwNewRect(0, 5, 0, 10)},
      {"overlap", EwIntersectRect(r10, EwNewRect(5, 5, 15, 15)), EwNewRect(5, 5, 10, 10)},
      {"intersect2 empty", EwIntersectRect2(EwNewRect(0, 0, 0, 0), EwNewRect(1, 2, 3, 4)), EwNewRect(1, 2, 3, 4)},
      {"union empty", EwUnionRect(EwNewRect(5, 5, 5, 9), EwNewRect(1, 2, 3, 4)), EwNewRect(1, 2, 3, 4)},
      {"union empty b axis", EwUnionRect(EwNewRect(5, 5, 5, 9), EwNewRect(1, 4, 3, 2)), EwNewRect(1, 0, 3, 0)},
      {"union both", EwUnionRect(EwNewRect(0, 0, 1, 1), EwNewRect(5, 5, 6, 6)), EwNewRect(0, 0, 6, 6)},
      {"union b empty", EwUnionRect(EwNewRect(0, 0, 1, 1), EwNewRect(5, 5, 5, 6)), EwNewRect(0, 0, 1, 1)},
      {"inflate", EwInflateRect(r10, EwNewPoint(2, 3)), EwNewRect(-2, -3, 12, 13)},
      {"origin", EwSetRectOrigin(EwNewRect(1, 1, 4, 5), EwNewPoint(10, 20)), EwNewRect(10, 20, 13, 24)},
      {"size", EwSetRectSize(EwNewRect(1, 1, 4, 5), EwNewPoint(2, 2)), EwNewRect(1, 1, 3, 3)},
      {"orect", EwGetRectORect(EwNewRect(3, 4, 5, 9)), EwNewRect(0, 0, 2, 5)},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.result == c.expected) << c.name;

  EXPECT_TRUE(EwGetRectCenter(EwNewRect(0, 0, 5, 5)) == EwNewPoint(2, 2));
  // Halves round down, not towards zero: -2.5 becomes -3, just as 2.5 becomes 2 above.
  EXPECT_TRUE(EwGetRectCenter(EwNewRect(-5, -5, 0, 0)) == EwNewPoint(-3, -3));
  // The width is the plain difference 2 - 5; a reversed rectangle is not cut to 0.
  EXPECT_EQ(EwGetRectW(EwNewRect(5, 0, 2, 0)), -3);
  EXPECT_EQ(EwGetRectArea(EwNewRect(0, 0, 3, 4)), 12);
  EXPECT_EQ(EwCompRect(r10, r10), 0);
  // 1 means different, not larger.
  EXPECT_EQ(EwCompRect(r10, EwNewRect(0, 0, 10, 11)), 1);
}

TEST_F(ValueTest, Colours) {
  struct Case {
    const char* name;
    XColor result, expected;
  } cases[] = {
      {"blend half black over white", EwBlendColor(EwNewColor(255, 255, 255, 255), EwNewColor(0, 0, 0, 128)),
       EwNewColor(127, 127, 127, 255)},
      {"blend opaque", EwBlendColor(EwNewColor(1, 2, 3, 40), EwNewColor(9, 8, 7, 255)), EwNewColor(9, 8, 7, 255)},
      {"blend transparent", EwBlendColor(EwNewColor(1, 2, 3, 40), EwNewColor(9, 8, 7, 0)), EwNewColor(1, 2, 3, 40)},
      {"int half", EwBlendColorInt(EwNewColor(255, 255, 255, 255), 128), EwNewColor(128, 128, 128, 128)},
      {"int negative", EwBlendColorInt(EwNewColor(255, 255, 255, 255), -1), EwNewColor(0, 0, 0, 0)},
      {"int above", EwBlendColorInt(EwNewColor(10, 20, 30, 40), 300), EwNewColor(10, 20, 30, 40)},
      {"uint limited", EwBlendColorUInt(EwNewColor(10, 20, 30, 40), 1000), EwNewColor(10, 20, 30, 40)},
      {"plus", EwPlusColor(EwNewColor(200, 0, 0, 0), EwNewColor(100, 1, 0, 0)), EwNewColor(255, 1, 0, 0)},
      {"minus", EwMinusColor(EwNewColor(100, 5, 0, 0), EwNewColor(200, 1, 0, 0)), EwNewColor(0, 4, 0, 0)},
      {"set alpha low byte", EwSetColorAlpha(EwNewColor(0, 0, 0, 0), 0x1FF), EwNewColor(0, 0, 0, 255)},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.result == c.expected) << c.name;
}

namespace Demo {
class Settings : public XObject {
  EW_CLASS()
  using XObject::XObject;
  int32_t OnGetLevel() { return Level; }
  void OnSetLevel(int32_t value) { Level = value; }
  XString OnGetTitle() { return Title; }
  void OnSetTitle(XString value) { Title = value; }
  int32_t Level = 3;
  // Counted, so the assigned title outlives a collection.
  Ew::String Title;
};
}  // namespace Demo
EW_DEFINE_CLASS(Demo::Settings, XObject)

TEST_F(ValueTest, PropertyReferencesReadAndWriteThroughTheObject) {
  auto* settings = Ew::New<Demo::Settings>();
  // The reference carries the object and both accessors, so code that uses it need not know the
  // class.
  XRef level = Ew::MakeRef<&Demo::Settings::OnGetLevel, &Demo::Settings::OnSetLevel>(settings);
  EXPECT_EQ(EwOnGetInt32(level), 3);
  EwOnSetInt32(level, 42);
  EXPECT_EQ(settings->Level, 42);
  XRef title = Ew::MakeRef<&Demo::Settings::OnGetTitle, &Demo::Settings::OnSetTitle>(settings);
  EwOnSetString(title, EwNewStringAnsi("Sound"));
  // Compares the characters, since the two strings are made separately.
  EXPECT_EQ(EwCompString(EwOnGetString(title), EwNewStringAnsi("Sound")), 0);
  EXPECT_EQ(EwCompRef(level, level), 0);
  // Both references name the same object; they differ in their accessors.
  EXPECT_EQ(EwCompRef(level, title), 1);
}

TEST_F(ValueTest, Mathematics) {
  // Angles are in degrees. The tolerance allows for rounding in floating point.
  EXPECT_NEAR(EwCosinus(60), 0.5, 1e-9);
  EXPECT_NEAR(EwSinus(90), 1.0, 1e-9);
  EXPECT_DOUBLE_EQ(EwSqrt(16), 4.0);
}

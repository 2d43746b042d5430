// Evaluation, length and chaining of curve pieces; building and drawing the smooth curve.
#include <chrono>
#include <cstdio>

#include "tests/units/Views/views_support.h"
#include "units/Curves/Curves.h"

using Core::MakeRect;

namespace ViewsTest {
namespace {

// Counts the updates that a curve piece signals through its slot.
class UpdateCounter : public XObject {
  EW_CLASS()
 public:
  UpdateCounter(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Hit(XObject*) { ++hits; }
  int hits = 0;
};

class CurvesTest : public Fixture {
 protected:
  // Creates a piece and adds it to the given group, or to the root when there is none. Linked
  // pieces find each other among the members of a group, so the place matters. The cast gives both
  // branches of the conditional one type.
  template <class T>
  T* Piece(Core::Group* owner = nullptr) {
    T* piece = Ew::New<T>();
    (owner ? owner : static_cast<Core::Group*>(root))->Add(piece, 0);
    return piece;
  }
};

TEST_F(CurvesTest, PointsOfSinglePieces) {
  // Only the first kind points are used; the others stay zero. Coordinates lose their fraction: a
  // quarter of 10 is 2.5 and gives 2, and the middle of the cubic has Y = (3 * 30 + 3 * 30) / 8 =
  // 22.5 and gives 22. Inverting evaluates at 1 - t, so 0.25 reads the line at 0.75 and gives 7.
  // Parameters outside 0 to 1 wrap, -0.25 to 0.75 and 1.5 to 0.5, but 1 and 2 give the last point
  // and not the first.
  struct Case {
    const char* what;
    int kind;  // 2 linear, 3 quadratic, 4 cubic
    XPoint p[4];
    bool inverted;
    double t;
    XPoint expected;
  } cases[] = {
      {"linear quarter", 2, {{0, 0}, {10, 0}}, false, 0.25, {2, 0}},
      {"linear inverted quarter", 2, {{0, 0}, {10, 0}}, true, 0.25, {7, 0}},
      {"quadratic middle", 3, {{0, 0}, {10, 10}, {20, 0}}, false, 0.5, {10, 5}},
      {"negative parameter wraps", 2, {{0, 0}, {100, 0}}, false, -0.25, {75, 0}},
      {"parameter above 1 wraps", 2, {{0, 0}, {100, 0}}, false, 1.5, {50, 0}},
      {"parameter 2 gives the last point", 3, {{0, 0}, {10, 10}, {20, 0}}, false, 2, {20, 0}},
      {"parameter 1 gives the last point", 4, {{0, 0}, {0, 30}, {30, 30}, {30, 0}}, false, 1, {30, 0}},
      {"cubic middle", 4, {{0, 0}, {0, 30}, {30, 30}, {30, 0}}, false, 0.5, {15, 22}},
      {"cubic inverted start", 4, {{0, 0}, {0, 30}, {30, 30}, {30, 0}}, true, 0, {30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Curves::Segment* segment = nullptr;
    if (c.kind == 2) {
      auto* p = Piece<Curves::LinearBezier>();
      p->OnSetPoint1(c.p[0]);
      p->OnSetPoint2(c.p[1]);
      segment = p;
    } else if (c.kind == 3) {
      auto* p = Piece<Curves::SquareBezier>();
      p->OnSetPoint1(c.p[0]);
      p->OnSetPoint2(c.p[1]);
      p->OnSetPoint3(c.p[2]);
      segment = p;
    } else {
      auto* p = Piece<Curves::CubicBezier>();
      p->OnSetPoint1(c.p[0]);
      p->OnSetPoint2(c.p[1]);
      p->OnSetPoint3(c.p[2]);
      p->OnSetPoint4(c.p[3]);
      segment = p;
    }
    segment->OnSetIsInverted(c.inverted);
    XPoint point = segment->GetPointAt(c.t);
    EXPECT_EQ(point.X, c.expected.X);
    EXPECT_EQ(point.Y, c.expected.Y);
    // Takes the piece out again, so each case works with a single piece in the root.
    root->Remove(segment);
  }
}

TEST_F(CurvesTest, DistanceLengthAndSlope) {
  // Distances are whole pixels with a fraction rounded up: from (0,0) to (1,1) is 1.41 and gives
  // 2.
  struct Case {
    XPoint a, b;
    int32_t distance;
  } cases[] = {{{0, 0}, {3, 4}, 5}, {{0, 0}, {1, 1}, 2}, {{5, 5}, {5, 5}, 0}, {{0, 0}, {-6, 8}, 10}};
  for (const Case& c : cases) EXPECT_EQ(Curves::Segment::GetDistance(c.a, c.b), c.distance);

  auto* line = Piece<Curves::LinearBezier>();
  line->OnSetPoint1(XPoint{0, 0});
  line->OnSetPoint2(XPoint{30, 40});
  // Five divisions cut the line into steps of (6,8), each exactly 10 long, so no rounding enters
  // the sum of 50.
  line->OnSetNoOfDivisions(5);
  EXPECT_EQ(line->GetLength(), 50);
  EXPECT_DOUBLE_EQ(line->GetDeltaAt(0.2), 40.0 / 30.0);
  // On a vertical line X does not change, and the slope is then reported as 0 instead of a
  // division by zero.
  line->OnSetPoint2(XPoint{0, 40});
  EXPECT_DOUBLE_EQ(line->GetDeltaAt(0.2), 0);
  EXPECT_EQ(line->GetSpeedAt(0.5), 0);
}

TEST_F(CurvesTest, DivisionsRefuseNonPositiveValues) {
  auto* piece = Piece<Curves::SquareBezier>();
  // 16 is the value of a new piece. A refused value leaves it alone and is not raised to 1.
  for (int32_t bad : {0, -3}) {
    piece->OnSetNoOfDivisions(bad);
    EXPECT_EQ(piece->NoOfDivisions, 16);
  }
  piece->OnSetNoOfDivisions(8);
  EXPECT_EQ(piece->NoOfDivisions, 8);
}

// Linked pieces act as one curve, each covering an equal share of 0 to 1. With two pieces, 0.25 is
// the middle of the first, (50,0), 0.5 the joint and 0.75 the middle of the second, (100,50).
// Either piece gives the same answer. The loose piece sits in the same group but is evaluated
// alone.
TEST_F(CurvesTest, LinkedPiecesShareOneParameterRange) {
  auto* first = Piece<Curves::LinearBezier>();
  auto* second = Piece<Curves::LinearBezier>();
  auto* loose = Piece<Curves::LinearBezier>();
  first->OnSetPoint1(XPoint{0, 0});
  first->OnSetPoint2(XPoint{100, 0});
  second->OnSetPoint1(XPoint{100, 0});
  second->OnSetPoint2(XPoint{100, 100});
  loose->OnSetPoint1(XPoint{0, 0});
  loose->OnSetPoint2(XPoint{8, 0});
  first->OnSetIsLinked(true);
  second->OnSetIsLinked(true);
  struct Case {
    Curves::Segment* asked;
    double t;
    XPoint expected;
  } cases[] = {
      {first, 0.25, {50, 0}},   {second, 0.25, {50, 0}}, {first, 0.75, {100, 50}},
      {second, 0.5, {100, 0}},  {first, 1, {100, 100}},  {loose, 0.5, {4, 0}},
  };
  for (const Case& c : cases) {
    XPoint point = c.asked->GetPointAt(c.t);
    EXPECT_EQ(point.X, c.expected.X) << c.t;
    EXPECT_EQ(point.Y, c.expected.Y) << c.t;
  }
  // The length also spans both pieces, 100 + 100, although their divisions differ. Both lines run
  // along an axis, so the whole-pixel steps add up exactly.
  second->OnSetNoOfDivisions(4);
  EXPECT_EQ(first->GetLength(), 200);
}

TEST_F(CurvesTest, PointChangesInvalidateAndPostUpdates) {
  auto* piece = Piece<Curves::LinearBezier>();
  auto* listener = Ew::New<UpdateCounter>();
  piece->OnSetOnUpdated(Ew::MakeSlot<&UpdateCounter::Hit>(listener));
  Cycle();
  // The cycle and the update use up what creating the piece posted and invalidated, so the checks
  // below see only the point writes.
  root->Update();
  piece->OnSetPoint2(XPoint{200, 100});
  // The same point again; together with the change before and after it, it must still lead to a
  // single update.
  piece->OnSetPoint2(XPoint{200, 100});
  piece->OnSetPoint1(XPoint{30, 30});
  ASSERT_FALSE(Dirty().empty());
  XRect dirty = Dirty()[0];
  // The dirty area has to reach at least 10 pixels beyond the new end point (200,100), hence 210
  // and 110.
  EXPECT_LE(dirty.Point1.X, 10);
  EXPECT_GE(dirty.Point2.X, 210);
  EXPECT_GE(dirty.Point2.Y, 110);
  EXPECT_EQ(listener->hits, 0) << "posted, not signalled at once";
  Cycle();
  // The second cycle shows that no further update was waiting.
  Cycle();
  EXPECT_EQ(listener->hits, 1);
}

TEST_F(CurvesTest, BuildingTheSmoothCurve) {
  // Smooth mode with n points gives a quadratic piece at each end and n - 3 cubic ones between, so
  // 11 points give 2 and 8. Linear mode gives n - 1 lines. Asking for 14 points gives the 10 lines
  // of 11 points.
  struct Case {
    const char* what;
    bool linear;
    int32_t points;
    int quadratic, cubic, linearPieces;
  } cases[] = {
      {"two points: no smooth piece", false, 2, 0, 0, 0},
      {"three points: two quadratic pieces", false, 3, 2, 0, 0},
      {"eleven points", false, 11, 2, 8, 0},
      {"linear six points", true, 6, 0, 0, 5},
      {"too many points are capped", true, 14, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* curve = Ew::New<Curves::SmoothCurve>();
    root->Add(curve, 0);
    curve->OnSetLinear(c.linear);
    curve->OnSetPointNum(c.points);
    for (int i = 0; i < c.points; ++i) curve->SetPoint(i, i * 26, (i * 37) % 100);
    curve->CreateCurve(0.6, 8);
    int quadratic = 0, cubic = 0, linear = 0;
    for (Core::View* view = curve->FirstView; view; view = view->NextView) {
      // Each comparison adds 1 when the cast succeeds. Views of other types count nowhere.
      quadratic += Ew::Cast<Curves::SquareBezier>(view) != nullptr;
      cubic += Ew::Cast<Curves::CubicBezier>(view) != nullptr;
      if (auto* line = Ew::Cast<Curves::LinearBezier>(view)) {
        ++linear;
        EXPECT_NE(line->EndPointBitmap.get(), nullptr);
      }
      if (auto* segment = Ew::Cast<Curves::Segment>(view)) {
        EXPECT_EQ(segment->Color, curve->Color);
        if (!c.linear) {
          EXPECT_EQ(segment->NoOfDivisions, 8);
        }
      }
    }
    EXPECT_EQ(quadratic, c.quadratic);
    EXPECT_EQ(cubic, c.cubic);
    EXPECT_EQ(linear, c.linearPieces);
    root->Remove(curve);
  }
}

// Six points give pieces 0 to 4, quadratic at both ends and cubic between. With four points only 0
// to 2 remain: piece 1 stays cubic and keeps its object, piece 2 becomes the quadratic end, and 3
// and 4 go away.
TEST_F(CurvesTest, RebuildingReusesRemovesAndReplacesPieces) {
  auto* curve = Ew::New<Curves::SmoothCurve>();
  root->Add(curve, 0);
  curve->OnSetPointNum(6);
  for (int i = 0; i < 6; ++i) curve->SetPoint(i, i * 20, 50 + (i % 2) * 30);
  curve->SetPoint(6, 999, 999);  // beyond PointNum: ignored
  EXPECT_EQ(curve->Points[6], (XPoint{0, 0}));
  curve->CreateCurve(0.6, 8);
  Curves::Segment* kept = curve->GetSegment(1);
  Curves::Segment* dropped = curve->GetSegment(3);
  ASSERT_NE(dropped, nullptr);
  EXPECT_NE(curve->GetSegment(4), nullptr);

  curve->OnSetPointNum(4);
  curve->CreateCurve(0.6, 8);
  EXPECT_EQ(curve->GetSegment(1), kept);
  EXPECT_EQ(curve->GetSegment(3), nullptr);
  EXPECT_EQ(curve->GetSegment(4), nullptr);
  EXPECT_EQ(dropped->ParentGroup.get(), nullptr);
  EXPECT_NE(Ew::Cast<Curves::SquareBezier>(curve->GetSegment(2)), nullptr);

  // Changing the mode changes the type of every piece, so even the one kept before has to be
  // replaced and leave the group.
  curve->OnSetLinear(true);
  curve->CreateCurve(0.6, 8);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(Ew::Cast<Curves::LinearBezier>(curve->GetSegment(i)), nullptr) << i;
    EXPECT_EQ(curve->GetSegment(i)->ParentGroup.get(), curve);
  }
  EXPECT_EQ(kept->ParentGroup.get(), nullptr);

  // Fewer than three points in smooth mode leave no piece behind.
  curve->OnSetLinear(false);
  curve->OnSetPointNum(2);
  curve->CreateCurve(0.6, 8);
  for (int i = 0; i < Curves::SmoothCurve::kMaxPoints; ++i) EXPECT_EQ(curve->GetSegment(i), nullptr) << i;
}

TEST_F(CurvesTest, ControlPointsLieOnTheParallelThroughThePoint) {
  auto* curve = Ew::New<Curves::SmoothCurve>();
  root->Add(curve, 0);
  curve->OnSetPointNum(3);
  curve->SetPoint(0, 0, 0);
  curve->SetPoint(1, 40, 40);
  curve->SetPoint(2, 80, 0);
  // The legs have their midpoints at (20,20) and (60,20), so the line between them is level and 40
  // long. Moved through the point (40,40) and scaled by k, it puts the control points 20 * k to
  // either side: 20 and 60 for 1, 30 and 50 for 0.5. With k = 0 both fall on the point itself.
  struct Case {
    double k;
    XPoint before, after;
  } cases[] = {{1, {20, 40}, {60, 40}}, {0.5, {30, 40}, {50, 40}}, {0, {40, 40}, {40, 40}}};
  for (const Case& c : cases) {
    curve->CalculateControlPoint(c.k);
    EXPECT_EQ(curve->MidPoints[0], (XPoint{20, 20}));
    EXPECT_EQ(curve->ControlPoints[1][0], c.before) << c.k;
    EXPECT_EQ(curve->ControlPoints[1][1], c.after) << c.k;
  }
}

// The backlight dialog's curve: eleven levels 26 pixels apart, smoothing 0.6, 8 divisions.
TEST_F(CurvesTest, SmoothCurveDrawingMatchesReference) {
  static const int32_t kLevels[11] = {200, 188, 170, 150, 124, 110, 104, 80, 52, 40, 34};
  auto* background = Ew::New<Views::Rectangle>();
  // Covers the whole picture, so every compared pixel outside the curve has a known colour.
  background->OnSetBounds(MakeRect(0, 0, 320, 240));
  background->OnSetColor(XColor{16, 20, 26, 255});
  root->Add(background, 0);
  auto* curve = Ew::New<Curves::SmoothCurve>();
  curve->OnSetBounds(MakeRect(20, 10, 320, 230));
  root->Add(curve, 0);
  curve->OnSetThickness(2);
  curve->OnSetPointNum(11);
  // The points are relative to the curve's bounds; the last one lies at X = 260, inside its width
  // of 300.
  for (int i = 0; i < 11; ++i) curve->SetPoint(i, i * 26, kLevels[i]);
  curve->CreateCurve(0.6, 8);
  Cycle();
  Redraw(screen);
  EXPECT_TRUE(MatchesReference(screen, "smooth_curve"));

  // Drawing time of the curve alone over its whole area.
  constexpr int kRounds = 200;
  XRect area = MakeRect(0, 0, 320, 240);
  auto begin = std::chrono::steady_clock::now();
  // Calls Draw directly with the curve's own position as the offset, so the tree and the
  // background add nothing to the time. The picture was compared before, so drawing over it does
  // no harm.
  for (int i = 0; i < kRounds; ++i) curve->Draw(screen, area, XPoint{20, 10});
  auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
  std::printf("smooth curve (11 points, 10 pieces, 8 divisions): %.1f us per drawing\n", elapsed / kRounds);
  // The time is only printed and recorded. No limit is checked, so a slow machine cannot fail the
  // test.
  RecordProperty("smooth_curve_draw_us", static_cast<int>(elapsed / kRounds));
}

}  // namespace
}  // namespace ViewsTest

EW_DEFINE_CLASS(ViewsTest::UpdateCounter, XObject)

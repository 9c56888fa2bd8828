// Matrices, rotations and colours the interface layer builds on.

#include <gtest/gtest.h>

#include "platform/engine/Math.h"

namespace engine {
namespace {

// Checks matrices, rotations, colours and rectangles against small results worked out by hand.
// Vector results go through this helper, which compares each component within a tolerance because
// sines and cosines are inexact in floats. The tests share no state, so their order does not
// matter.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, RotationsFollowTheRightHandRuleAndApplyZThenXThenY) {
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
  ExpectNear(Quaternion::Euler(180, 0, 0) * Vector3{1, 2, 3}, {1, -2, -3});
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0});
  // z first: (1, 0, 0) → (0, 1, 0) by z, then → (0, 0, 1) by x 90.
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3{1, 0, 0}, {0, 0, 1});
  ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
  // Angles come back without a sign: -90 is reported as the equal turn 270.
  ExpectNear(Quaternion::Euler(0, 0, -90).eulerAngles(), {0, 0, 270}, 1e-3f);
}

TEST(MathTest, TrsScalesThenRotatesThenTranslatesAndInverts) {
  Matrix4x4 m = Matrix4x4::TRS({10, 20, 0}, Vector3{0, 0, 90}, {2, -1, 1});
  // (1, 1): scaled to (2, −1), turned to (1, 2), moved to (11, 22).
  ExpectNear(m.MultiplyPoint({1, 1, 0}), {11, 22, 0});
  ExpectNear(m.MultiplyVector({1, 0, 0}), {0, 2, 0});
  Matrix4x4 round = m.inverse() * m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(round(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
  ExpectNear(m.inverse().MultiplyPoint({11, 22, 0}), {1, 1, 0});
  EXPECT_NEAR(m.determinant(), -2.0f, 1e-5f);
  // A zero scale cannot be undone; the inverse is then exactly the zero matrix, not infinities or
  // NaN.
  EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).inverse(), Matrix4x4::zero());
  // Composition: a child's point through parent · child.
  Matrix4x4 parent = Matrix4x4::Translate({5, 0, 0}), child = Matrix4x4::Scale({3, 3, 3});
  // The child applies first: (1, 1, 0) → (3, 3, 0) → (8, 3, 0). The other order would give (18, 3,
  // 0).
  ExpectNear((parent * child).MultiplyPoint({1, 1, 0}), {8, 3, 0});
}

TEST(MathTest, OrthoMapsTheBoxOntoMinusOneToOne) {
  Matrix4x4 o = Matrix4x4::Ortho(0, 200, 0, 100, -1, 1);
  ExpectNear(o.MultiplyPoint({0, 0, 0}), {-1, -1, 0});
  ExpectNear(o.MultiplyPoint({200, 100, 0}), {1, 1, 0});
}

TEST(MathTest, ColoursConvertWithRounding) {
  // 0.5 · 255 = 127.5 rounds up to 128 and 63.75 to 64, where truncation would give 127 and 63;
  // 1.2 and -1 clamp to the ends.
  EXPECT_EQ(Color32(Color(0.5f, 1.2f, -1, 0.25f)), Color32(128, 255, 0, 64));
  EXPECT_FLOAT_EQ(Color(Color32(51, 0, 0, 255)).r, 0.2f);
  EXPECT_FLOAT_EQ(Color(1, 1, 1).grayscale(), 1.0f);
  Rect r = Rect::MinMaxRect(1, 2, 3, 5);
  EXPECT_TRUE(r.Contains({1, 2}));
  // The minimum edge belongs to the rectangle and the maximum edge does not, so x = 3 is outside.
  EXPECT_FALSE(r.Contains({3, 2}));
  EXPECT_EQ(r.center(), Vector2(2, 3.5f));
}

}  // namespace
}  // namespace engine

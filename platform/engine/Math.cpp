/*
 * Out-of-line arithmetic for the vector, colour, quaternion and matrix types. Rotations meet in
 * Matrix4x4::Rotate: turning a vector by a quaternion and reading Euler angles back both go
 * through that matrix. Products apply their right operand first, for quaternions and matrices
 * alike, so operand order matters throughout. Degenerate input mostly gets a fixed answer, such as
 * a zero vector, the identity rotation or a zero matrix, in place of a division by zero.
 */
#include "platform/engine/Math.h"

namespace engine {

Vector2 Vector2::normalized() const {
  float len = magnitude();
  // (3, 4) has length 5 and gives (0.6, 0.8). At or below kEpsilon the direction is mostly noise,
  // so the result is zero, which callers can test for.
  return len > math::kEpsilon ? *this / len : zero();
}
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  // Clamping keeps the result between the end points: t = 1.5 acts as 1.
  t = math::Clamp01(t);
  return a + (b - a) * t;
}

Vector3 Vector3::normalized() const {
  float len = magnitude();
  return len > math::kEpsilon ? *this / len : zero();
}
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  t = math::Clamp01(t);
  return a + (b - a) * t;
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
  t = math::Clamp01(t);
  return a + (b - a) * t;
}

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
Color Color::LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }

std::string ToString(Color32 c) {
  // std::to_string takes the byte channels as integers, so they print as numbers, not characters.
  return "RGBA(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// ---------------------------------------------------------------------------
// Quaternion

static Quaternion AxisQuat(float radians, float ax, float ay, float az) {
  // A quaternion holds half the angle: 90 degrees about z gives about (0, 0, 0.707, 0.707). The
  // axis must have length 1, or the result is not a unit quaternion.
  float s = std::sin(radians * 0.5f);
  return {ax * s, ay * s, az * s, std::cos(radians * 0.5f)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // z first, then x, then y: q = qy · qx · qz.
  Quaternion qx = AxisQuat(d.x * math::kDeg2Rad, 1, 0, 0);
  Quaternion qy = AxisQuat(d.y * math::kDeg2Rad, 0, 1, 0);
  Quaternion qz = AxisQuat(d.z * math::kDeg2Rad, 0, 0, 1);
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  // normalized() returns exactly zero for an axis that is too short, so the exact comparison is
  // enough.
  if (n.sqrMagnitude() == 0) return identity();
  return AxisQuat(degrees * math::kDeg2Rad, n.x, n.y, n.z);
}

Quaternion Quaternion::normalized() const {
  float len = std::sqrt(Dot(*this, *this));
  if (len < math::kEpsilon) return identity();
  return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotate does not normalise, so the quaternion must have unit length, or the vector is distorted
// as well as turned.
Vector3 Quaternion::operator*(Vector3 v) const { return Matrix4x4::Rotate(*this).MultiplyVector(v); }

static float WrapDegrees(float d) {
  // fmod keeps the sign, so -90 becomes 270 in the next step. A tiny negative angle plus 360 can
  // round to exactly 360, which the last step brings back to 0.
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vector3 Quaternion::eulerAngles() const {
  // The rotation matrix is Ry · Rx · Rz; read the angles back from it.
  Matrix4x4 r = Matrix4x4::Rotate(normalized());
  // This entry is minus the sine of the x angle. Rounding can push it just past 1, where asin
  // would return NaN.
  float sx = math::Clamp(-r.m[1][2], -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  // Away from ±90 degrees, cos x is a common factor of each atan2 pair and cancels. Since asin
  // gives -90 to 90, the angles may differ from those passed to Euler while describing the same
  // rotation: (120, 0, 0) reads back as (60, 180, 180).
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r.m[0][2], r.m[2][2]);
    ez = std::atan2(r.m[1][0], r.m[1][1]);
  } else {
    // Gimbal lock: put the whole turn into y.
    ez = 0;
    // With x at 90 degrees only the difference of y and z is determined, so (90, 30, 10) reads
    // back as about (90, 20, 0).
    ey = std::atan2(-r.m[2][0], r.m[0][0]);
  }
  return {WrapDegrees(ex * math::kRad2Deg), WrapDegrees(ey * math::kRad2Deg), WrapDegrees(ez * math::kRad2Deg)};
}

// ---------------------------------------------------------------------------
// Matrix4x4

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r = identity();
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  r.m[3][3] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r = identity();
  // Valid for a unit quaternion. For 90 degrees about z, m[0][1] is -1 and m[1][0] is 1, which
  // takes (1, 0, 0) to (0, 1, 0).
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  r.m[0][1] = 2 * (x * y - z * w);
  r.m[0][2] = 2 * (x * z + y * w);
  r.m[1][0] = 2 * (x * y + z * w);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z - x * w);
  r.m[2][0] = 2 * (x * z - y * w);
  r.m[2][1] = 2 * (y * z + x * w);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Rotate(rotation);
  // Gives Translate * Rotate * Scale without two full products: a scale on the right multiplies
  // whole columns, so x scales column 0.
  for (int row = 0; row < 3; ++row) {
    r.m[row][0] *= scale.x;
    r.m[row][1] *= scale.y;
    r.m[row][2] *= scale.z;
  }
  r.m[0][3] = position.x;
  r.m[1][3] = position.y;
  r.m[2][3] = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r = identity();
  // The two bounds of each axis must differ. With left 0 and right 100 the factor is 0.02 and the
  // offset -1, so 0 maps to -1 and 100 to 1.
  r.m[0][0] = 2 / (right - left);
  r.m[1][1] = 2 / (top - bottom);
  // The minus sign means the view looks along negative z: z = -zNear maps to -1 and z = -zFar to
  // 1.
  r.m[2][2] = -2 / (zFar - zNear);
  r.m[0][3] = -(right + left) / (right - left);
  r.m[1][3] = -(top + bottom) / (top - bottom);
  r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
          m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

// Exact comparison without tolerance, so isIdentity() can be false for a matrix that has merely
// picked up rounding.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[i][j] != o.m[i][j]) return false;
  return true;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  return r;
}

// Cofactor expansion in double, so that inverting the layout's long chains of
// transforms does not lose precision.
namespace {
// `inv` is the inverse before division by the determinant, stored row by row. Keeping both lets
// determinant() and inverse() share one calculation.
struct Cofactors {
  double inv[16];
  double det;
};
Cofactors ComputeCofactors(const Matrix4x4& mat) {
  double a[16];
  // Row-major flattening: m[1][2] lands in a[6].
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) a[i * 4 + j] = mat.m[i][j];
  Cofactors c{};
  double* inv = c.inv;
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row. Its cofactors sit in the first column of `inv`, because the
  // inverse uses the transposed cofactors; hence indices 0, 4, 8 and 12.
  c.det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  return c;
}
}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(ComputeCofactors(*this).det); }

Matrix4x4 Matrix4x4::inverse() const {
  Cofactors c = ComputeCofactors(*this);
  Matrix4x4 r;
  // `r` is still all zeros here. Only an exact zero or a non-finite determinant counts as
  // singular, as for Scale({1, 1, 0}); a nearly singular matrix is still inverted and can give
  // very large entries.
  if (c.det == 0 || !std::isfinite(c.det)) return r;
  double invDet = 1.0 / c.det;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(c.inv[i * 4 + j] * invDet);
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 v = *this * Vector4(p, 1.0f);
  // A result of (2, 4, 6, 2) becomes (1, 2, 3). When w is 0 the coordinates are returned
  // undivided.
  float w = v.w != 0 ? 1.0f / v.w : 1.0f;
  return {v.x * w, v.y * w, v.z * w};
}

// Agrees with MultiplyPoint when the bottom row is 0, 0, 0, 1, as TRS builds it, and saves the
// division.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Column 3 is left out, so moving an object does not change its directions. Scale still applies,
// so a unit vector may not stay one.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

}  // namespace engine

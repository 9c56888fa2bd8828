/*
 * Moves a value one damped step towards a target, for a scalar and for a vector. The caller owns
 * the velocity and must pass the same variable back on the next step. The vector form limits the
 * length of the offset rather than each axis, so the direction is kept.
 */
#include "platform/engine/tween/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // The floor keeps omega finite when smoothTime is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) and stays between 0 and 1 for any positive x, so long frames remain
  // stable; x = 1 gives about 0.368.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  // With maxSpeed 100 and smoothTime 0.3, an offset beyond 30 is cut to 30.
  float maxChange = maxSpeed * smoothTime;
  float d = math::Clamp(current - target, -maxChange, maxChange);
  float limitedTarget = current - d;
  float k = (velocity + omega * d) * deltaTime;
  velocity = (velocity - omega * k) * e;
  float result = limitedTarget + (d + k) * e;
  // Never past the real target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float maxChange = maxSpeed * smoothTime;
  Vector3 d = current - target;
  float length = d.magnitude();
  if (length > maxChange && length > 0) d = d * (maxChange / length);
  Vector3 limitedTarget = current - d;
  Vector3 k = (velocity + d * omega) * deltaTime;
  velocity = (velocity - k * omega) * e;
  Vector3 result = limitedTarget + (d + k) * e;
  // A positive dot product means the step went past the target along the direction of travel.
  if (Vector3::Dot(target - current, result - target) > 0) {
    result = target;
    velocity = Vector3::zero();
  }
  return result;
}

}  // namespace engine

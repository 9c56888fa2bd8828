#pragma once
// The damped step used wherever something glides to a target: one step of
// a critically damped spring that carries its velocity between frames and
// never overshoots the target, with a cap on the speed.

#include "platform/engine/Math.h"

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

}  // namespace engine

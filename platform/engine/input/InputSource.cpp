/*
 * Keeps a list of pointer events sorted by frame, with a cursor that separates those delivered
 * from those still due. The gesture helpers break a drag, pinch or pan into single down, move and
 * up events, all of which go in through the same sorted insert. Gestures that overlap in time can
 * therefore be added in any order.
 */
#include "platform/engine/input/InputSource.h"

#include <algorithm>

namespace engine {

// The search starts at the cursor, so delivered events stay put. With 3, 5, 5 pending, a new 4
// lands after the 3 and a new 5 after both others. An event for a frame already past goes out with
// the next Take.
void ScriptedInput::Add(int64_t frame, int pointerId, TouchPhase phase, Vector2 position) {
  PointerInput e{frame, pointerId, phase, position};
  // Keep frame order; events of one frame stay in the order they were added.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e,
                             [](const PointerInput& a, const PointerInput& b) { return a.frame < b.frame; });
  events_.insert(at, e);
}

// With frame 10 and 4 moves, the moves fall on frames 11 to 14 and the up on 15. With no moves the
// loop is skipped, so nothing divides by zero, and the up comes on frame 11.
int64_t ScriptedInput::Drag(int64_t frame, int pointerId, Vector2 from, Vector2 to, int moveFrames) {
  Down(frame, pointerId, from);
  for (int i = 1; i <= moveFrames; ++i)
    Move(frame + i, pointerId, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
  Up(frame + moveFrames + 1, pointerId, to);
  return frame + moveFrames + 1;
}

int64_t ScriptedInput::Pinch(int64_t frame, Vector2 centre, const std::vector<float>& distances, Vector2 axis,
                             int firstId) {
  // No distances means no events. A single distance gives a down and, one frame later, an up.
  if (distances.empty()) return frame;
  // Each finger sits half the distance from the centre: 100 apart around x = 200 gives 150 and
  // 250.
  auto at = [&](float distance, int side) { return centre + axis * (distance * 0.5f * static_cast<float>(side)); };
  Down(frame, firstId, at(distances.front(), -1));
  Down(frame, firstId + 1, at(distances.front(), 1));
  int64_t f = frame;
  for (std::size_t i = 1; i < distances.size(); ++i) {
    ++f;
    Move(f, firstId, at(distances[i], -1));
    Move(f, firstId + 1, at(distances[i], 1));
  }
  ++f;
  Up(f, firstId, at(distances.back(), -1));
  Up(f, firstId + 1, at(distances.back(), 1));
  return f;
}

int64_t ScriptedInput::Pinch(int64_t frame, Vector2 centre, float fromDistance, float toDistance, int moveFrames,
                             Vector2 axis, int firstId) {
  // The starting distance goes first, as it places the downs: 100 to 300 in 4 moves gives 100,
  // 150, 200, 250, 300.
  std::vector<float> distances{fromDistance};
  for (int i = 1; i <= moveFrames; ++i)
    distances.push_back(fromDistance + (toDistance - fromDistance) * static_cast<float>(i) / moveFrames);
  return Pinch(frame, centre, distances, axis, firstId);
}

int64_t ScriptedInput::TwoFingerPan(int64_t frame, Vector2 from, Vector2 to, float distance, int moveFrames,
                                    int firstId) {
  // Constant through the gesture, so the fingers keep their spacing while the midpoint moves.
  Vector2 half{distance * 0.5f, 0};
  Down(frame, firstId, from - half);
  Down(frame, firstId + 1, from + half);
  for (int i = 1; i <= moveFrames; ++i) {
    Vector2 c = Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moveFrames));
    Move(frame + i, firstId, c - half);
    Move(frame + i, firstId + 1, c + half);
  }
  Up(frame + moveFrames + 1, firstId, to - half);
  Up(frame + moveFrames + 1, firstId + 1, to + half);
  return frame + moveFrames + 1;
}

// Stops at the first later event, which relies on the sorted order. The cursor moves past what it
// hands out, so no event is delivered twice.
void ScriptedInput::Take(int64_t frame, std::vector<PointerInput>& out) {
  while (next_ < events_.size() && events_[next_].frame <= frame) out.push_back(events_[next_++]);
}

}  // namespace engine

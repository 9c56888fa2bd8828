#include "platform/engine/input/InputSource.h"

#include <algorithm>

namespace engine {

void ScriptedInput::Add(int64_t frame, int pointerId, TouchPhase phase, Vector2 position) {
  PointerInput e{frame, pointerId, phase, position};
  // Keep frame order; events of one frame stay in the order they were added.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e,
                             [](const PointerInput& a, const PointerInput& b) { return a.frame < b.frame; });
  events_.insert(at, e);
}

int64_t ScriptedInput::Drag(int64_t frame, int pointerId, Vector2 from, Vector2 to, int moveFrames) {
  Down(frame, pointerId, from);
  for (int i = 1; i <= moveFrames; ++i)
    Move(frame + i, pointerId, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
  Up(frame + moveFrames + 1, pointerId, to);
  return frame + moveFrames + 1;
}

void ScriptedInput::Take(int64_t frame, std::vector<PointerInput>& out) {
  while (next_ < events_.size() && events_[next_].frame <= frame) out.push_back(events_[next_++]);
}

}  // namespace engine

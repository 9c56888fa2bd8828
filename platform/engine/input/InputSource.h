#pragma once
// Where pointer input comes from: the window's mouse, or a script of
// events that a test (or the headless app) feeds in. The event system takes
// the events due in each frame, in order.

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/input/PointerEventData.h"

namespace engine {

struct PointerInput {
  int64_t frame = 0;  // the loop's frame count of the step that delivers it (the first step is 1)
  int pointerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events due by `frame` to `out`, oldest first.
  virtual void Take(int64_t frame, std::vector<PointerInput>& out) = 0;
};

// A list of events given in advance, delivered in the frames they name.
class ScriptedInput : public InputSource {
 public:
  void Add(int64_t frame, int pointerId, TouchPhase phase, Vector2 position);
  void Down(int64_t frame, int pointerId, Vector2 position) { Add(frame, pointerId, TouchPhase::Began, position); }
  void Move(int64_t frame, int pointerId, Vector2 position) { Add(frame, pointerId, TouchPhase::Moved, position); }
  void Up(int64_t frame, int pointerId, Vector2 position) { Add(frame, pointerId, TouchPhase::Ended, position); }
  // Down at `frame`, one move a frame in equal steps, up the frame after the last move.
  // Returns the frame of the up.
  int64_t Drag(int64_t frame, int pointerId, Vector2 from, Vector2 to, int moveFrames);
  // Two fingers (ids `firstId` and `firstId` + 1) on either side of `centre` along the unit vector `axis`:
  // down `distances[0]` apart at `frame`, one step a frame through the other distances, both up the frame
  // after the last step (the first finger first). Returns the frame of the ups.
  int64_t Pinch(int64_t frame, Vector2 centre, const std::vector<float>& distances, Vector2 axis = {1, 0},
                int firstId = 0);
  // The same with `moveFrames` equal steps from one distance to the other.
  int64_t Pinch(int64_t frame, Vector2 centre, float fromDistance, float toDistance, int moveFrames,
                Vector2 axis = {1, 0}, int firstId = 0);
  // Two fingers `distance` apart along x moving together, their midpoint from `from` to `to` in equal
  // steps, one a frame, both up the frame after the last. Returns the frame of the ups.
  int64_t TwoFingerPan(int64_t frame, Vector2 from, Vector2 to, float distance, int moveFrames, int firstId = 0);
  bool empty() const { return next_ >= events_.size(); }

  void Take(int64_t frame, std::vector<PointerInput>& out) override;

 private:
  std::vector<PointerInput> events_;
  std::size_t next_ = 0;
};

}  // namespace engine

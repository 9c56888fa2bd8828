#pragma once
// Turns pointer input into callbacks on interface objects (step 2 of the
// frame, one event at a time in arrival order):
// - down goes to the nearest object, from the hit graphic upward, with a
//   down handler (or, lacking one, a click handler); the press raycast is kept;
// - begin drag, drag and end drag go to the nearest object with a drag
//   handler, once the pointer has moved more than the drag threshold from
//   the press; begin drag and the first drag share the same data;
// - up goes to the object that took the down, before end drag;
// - a click is an up over the same click handler without a drag.
// The hit is the topmost graphic under the point (see Raycast).
//
// It also keeps the raw view of the touches of this frame (Input::GetTouch).
// With multi-touch off, pointers other than the first are ignored until all
// pointers are up. One exists per frame loop.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/input/InputSource.h"
#include "platform/engine/input/PointerEventData.h"

namespace engine {

class FrameLoop;

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // this frame
  TouchPhase phase = TouchPhase::Began;
};

class EventSystem {
 public:
  explicit EventSystem(FrameLoop& loop);
  static EventSystem& Current();

  // Pixels a pointer must move from its press before a drag begins.
  float dragThreshold = 10;

  // Sources are borrowed; remove one before it goes away.
  void AddSource(InputSource& source);
  void RemoveSource(InputSource& source);
  // Handles one event now, outside the frame's input step (front ends, tests).
  void Process(const PointerInput& event);

  // Every raycast-enabled graphic under the point, topmost first.
  std::vector<PointerHit> RaycastAll(Vector2 screenPoint) const;
  PointerHit Raycast(Vector2 screenPoint) const;

  // The raw touches of this frame, in order of landing.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  // Pointers now down.
  int pointersDown() const { return static_cast<int>(pointers_.size()); }
  // The data of a pointer that is down, or null.
  const PointerEventData* pointer(int id) const;

 private:
  struct Pointer {
    PointerEventData data;
    ObjectRef<SceneObject> clickTarget;
    Vector2 lastCallbackPosition;
  };
  void OnInput();
  void Down(const PointerInput& e);
  void Move(Pointer& p, const PointerInput& e);
  void Up(Pointer& p, const PointerInput& e);
  void UpdateTouch(const PointerInput& e);
  bool Accept(const PointerInput& e);

  std::vector<InputSource*> sources_;
  std::map<int, Pointer> pointers_;
  std::vector<Touch> touches_;
  int64_t touchFrame_ = -1;
  // Multi-touch off: the one pointer followed, and every pointer down.
  std::optional<int> primary_;
  std::vector<int> down_;
  FrameLoop* loop_;
};

// The raw touch view and the multi-touch switch.
struct Input {
  static int touchCount();
  static Touch GetTouch(int index);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine

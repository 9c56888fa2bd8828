#pragma once
// The app's own per-frame loop for services without an engine object: actions
// that run every frame and timers that run every so many seconds of frame
// time. Registrations last for the run. A callback that throws is logged and
// the rest of the pass still runs.

#include <array>
#include <cstddef>
#include <functional>

#include "core/BaseService.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace core {

class ScheduleService : public BaseService {
 public:
  static constexpr std::size_t kCapacity = 100;

  struct Timer {
    std::function<void()> action;
    float interval = 0;
    float remaining = 0;
  };

  // The engine component on the service's host object that drives it.
  class ScheduleComponent : public engine::Component {
   public:
    void InitWithServiceObject(ScheduleService& owner) { service = &owner; }
    ScheduleService* service = nullptr;

   protected:
    void Update() override {
      if (service) service->Frame();
    }
  };

  ~ScheduleService() override;
  // Creates the host object "ScheduleService" in the scene; the parameter is not used.
  void Init(std::any param) override;
  // Runs every frame from the next update on. Throws std::length_error when
  // all places are taken; nothing is added then.
  void Schedule(std::function<void()> action);
  // Runs once every `interval` seconds of frame time, at most once per frame.
  void Schedule(std::function<void()> action, float interval);
  // One pass over the actions, then the timers.
  void Invoke();

  std::size_t actionCount() const { return actionCount_; }
  std::size_t timerCount() const { return timerCount_; }
  engine::SceneObject* hostObject() const { return host_.Get(); }

 private:
  void Frame();
  template <class F>
  void Guarded(F&& call);
  engine::ObjectRef<engine::SceneObject> host_;
  ScheduleComponent* component_ = nullptr;
  std::array<std::function<void()>, kCapacity> actions_;
  std::array<Timer, kCapacity> timers_;
  std::size_t actionCount_ = 0;
  std::size_t timerCount_ = 0;
};

}  // namespace core

#include "core/ScheduleService.h"

#include <stdexcept>

#include "core/Framework.h"
#include "core/placeholders/SDKService.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"

namespace core {

ScheduleService::~ScheduleService() {
  // The host object may outlive the service in tests; it must not call back.
  if (host_ && component_) component_->service = nullptr;
}

void ScheduleService::Init(std::any) {
  auto& object = engine::FrameLoop::Current().scene().Create("ScheduleService");
  component_ = &object.AddComponent<ScheduleComponent>();
  component_->InitWithServiceObject(*this);
  host_ = &object;
  actionCount_ = 0;
  timerCount_ = 0;
  initState.Confirm();
}

void ScheduleService::Schedule(std::function<void()> action) {
  if (actionCount_ >= kCapacity) throw std::length_error("ScheduleService: no place for another every-frame action");
  actions_[actionCount_++] = std::move(action);
}

void ScheduleService::Schedule(std::function<void()> action, float interval) {
  if (timerCount_ >= kCapacity) throw std::length_error("ScheduleService: no place for another timer");
  timers_[timerCount_++] = Timer{std::move(action), interval, interval};
}

template <class F>
void ScheduleService::Guarded(F&& call) {
  try {
    call();
  } catch (...) {
    engine::LogError("[ScheduleService] A scheduled callback failed: " +
                     engine::DescribeException(std::current_exception()));
    engine::LogException(std::current_exception());
  }
}

void ScheduleService::Invoke() {
  // The counts are read anew at each step: a callback that schedules another
  // action has it called later in this same pass.
  for (std::size_t i = 0; i < actionCount_; ++i) {
    auto& action = actions_[i];
    Guarded([&] { action(); });
  }
  const float delta = static_cast<float>(engine::GameTime().deltaTime);
  for (std::size_t i = 0; i < timerCount_; ++i) {
    Timer& timer = timers_[i];
    timer.remaining -= delta;
    if (timer.remaining <= 0) {
      timer.remaining = timer.interval;  // time beyond zero is dropped
      auto action = timer.action;
      Guarded([&] { action(); });
    }
  }
}

void ScheduleService::Frame() {
  Invoke();
  if (auto* sdk = Framework::GetService<SDKService>()) {
    if (auto* adjust = sdk->GetWrapper<AdjustSDKWrapper>()) Guarded([&] { adjust->tryLogImpEvents(); });
  }
}

}  // namespace core

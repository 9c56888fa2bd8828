/*
 * Drives one frame through a fixed order of steps and resumes suspended coroutines along the way.
 * RoutineRunner keeps the routines that belong to components, while FrameLoop keeps bare handles
 * that the awaiters park on the current loop. Timed waits of both kinds remember the frame and
 * scaled time at which they began, so they are not resumed in that same frame. Lists that resumed
 * code may change are copied or moved aside before anything in them runs.
 */
#include "platform/engine/FrameLoop.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainQueue.h"

namespace engine {

namespace {
// The loop constructed last. Each loop remembers its predecessor and restores it when destroyed,
// so nested loops must end in reverse order of construction.
FrameLoop* g_current = nullptr;
// Float sums of frame deltas land a hair short of round values (6 x 1/60 s).
constexpr double kTimeEpsilon = 1e-9;
int64_t g_startMicros = Clocks::Monotonic().NowMicros();
}  // namespace

double Time::realtimeSinceStartup() const {
  return (Clocks::Monotonic().NowMicros() - g_startMicros) / 1e6;
}

// ---- awaiters of Task.h ----------------------------------------------------

void DelayAwaiter::await_suspend(std::coroutine_handle<> handle) { FrameLoop::Current().AddDelay(seconds, handle); }
void NextFrameAwaiter::await_suspend(std::coroutine_handle<> handle) { FrameLoop::Current().AddNextFrame(handle); }
void EndOfFrameAwaiter::await_suspend(std::coroutine_handle<> handle) { FrameLoop::Current().AddEndOfFrame(handle); }

// ---- RoutineRunner ---------------------------------------------------------

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine, std::string name) {
  // Takes over the coroutine frame; from here the runner must destroy it.
  auto handle = routine.Release();
  if (!handle) return {};
  uint64_t id = nextId_++;
  // The entry exists before the first resume, so the routine's first segment can already be
  // stopped by id, name or owner.
  entries_.emplace(id, Entry{id, &owner, std::move(name), handle});
  if (!owner.isActiveAndEnabled()) {
    // An inactive owner cannot run routines.
    Finish(entries_.find(id));
    return {};
  }
  Resume(id);
  // The routine may have finished within its first segment; the id then matches no entry, and Stop
  // and IsRunning simply find nothing.
  return RoutineHandle{id};
}

void RoutineRunner::Resume(uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  Entry& e = it->second;
  // While this is set, Stop only flags the entry. Destroying a coroutine that is still executing
  // would be undefined behaviour.
  e.running = true;
  // Drops the previous wait, so the next suspension cannot inherit its condition.
  e.handle.promise().wait = {};
  e.handle.resume();
  it = entries_.find(id);  // the routine may have started others
  Entry& after = it->second;
  after.running = false;
  auto& promise = after.handle.promise();
  if (after.handle.done() || after.stopped) {
    // The exception lives in the promise, so it must be logged before Finish destroys the frame.
    if (promise.error) {
      Logger::Get().Log(LogType::Error, "Routine " + (after.name.empty() ? std::string("(unnamed)") : after.name) +
                                            " ended by an exception");
      Logger::Get().LogException(promise.error);
    }
    Finish(it);
    return;
  }
  // Until the first StepFrame there is no stored clock, so the frame number comes from the current
  // loop, or is 0 without one.
  after.waitFrame = time_ ? time_->frameCount : (FrameLoop::TryCurrent() ? FrameLoop::Current().time().frameCount : 0);
  after.waitStart = FrameLoop::TryCurrent() ? FrameLoop::Current().time().time : 0;
}

void RoutineRunner::Finish(std::map<uint64_t, Entry>::iterator it) {
  auto handle = it->second.handle;
  // Erased before the frame is destroyed: destructors of the routine's locals may call back into
  // the runner and must not find a dying entry.
  entries_.erase(it);
  handle.destroy();
}

void RoutineRunner::Stop(RoutineHandle h) {
  auto it = entries_.find(h.id);
  if (it == entries_.end()) return;
  if (it->second.running) {
    it->second.stopped = true;  // ends when its segment returns
  } else {
    Finish(it);
  }
}

void RoutineRunner::StopNamed(Component& owner, const std::string& name) {
  // Ids are gathered first because Stop may erase from the map being walked.
  std::vector<uint64_t> ids;
  for (auto& [id, e] : entries_)
    if (e.owner == &owner && e.name == name) ids.push_back(id);
  for (auto id : ids) Stop(RoutineHandle{id});
}

void RoutineRunner::StopAll(Component& owner) {
  std::vector<uint64_t> ids;
  for (auto& [id, e] : entries_)
    if (e.owner == &owner) ids.push_back(id);
  for (auto id : ids) Stop(RoutineHandle{id});
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
  auto it = entries_.find(h.id);
  // A routine asked to stop counts as not running, even while its last segment is still finishing.
  return it != entries_.end() && !it->second.stopped;
}

void RoutineRunner::StepFrame(const Time& time) {
  time_ = &time;
  // Works from a snapshot of ids, so routines started during this pass are not visited. Each id is
  // looked up again, since an earlier routine may have stopped a later one.
  std::vector<uint64_t> ids;
  for (auto& [id, e] : entries_) ids.push_back(id);
  for (uint64_t id : ids) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.running || it->second.stopped) continue;
    Entry& e = it->second;
    if (e.waitFrame >= time.frameCount) continue;  // never in the frame the wait began
    const RoutineWait& w = e.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWaitKind::None:
      case RoutineWaitKind::NextFrame:
        due = true;
        break;
      case RoutineWaitKind::Seconds:
        // Measured in scaled time: a 0.5 s wait begun at 2.0 is due in the first later frame whose
        // time reaches 2.5, and a time scale of 0 holds it.
        due = time.time - e.waitStart + kTimeEpsilon >= w.seconds;
        break;
      case RoutineWaitKind::Until:
        // An empty condition counts as met. One that throws ends its routine, because it would
        // otherwise throw again each frame.
        try {
          due = !w.until || w.until();
        } catch (...) {
          Logger::Get().LogException(std::current_exception());
          Finish(it);
          continue;
        }
        break;
      // Left for StepEndOfFrame in step 9.
      case RoutineWaitKind::EndOfFrame:
        break;
    }
    if (due) Resume(id);
  }
}

void RoutineRunner::StepEndOfFrame() {
  // There is no frame check here, so a wait begun earlier in this frame ends in it. A routine that
  // waits for the end of frame again is not in the snapshot a second time and resumes next frame.
  std::vector<uint64_t> ids;
  for (auto& [id, e] : entries_)
    if (e.handle.promise().wait.kind == RoutineWaitKind::EndOfFrame && !e.running) ids.push_back(id);
  for (uint64_t id : ids) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.stopped) continue;
    if (it->second.handle.promise().wait.kind != RoutineWaitKind::EndOfFrame) continue;
    Resume(id);
  }
}

void RoutineRunner::Clear() {
  for (auto& [id, e] : entries_) e.handle.destroy();
  entries_.clear();
}

// ---- FrameLoop -------------------------------------------------------------

FrameLoop::FrameLoop() : scene_(std::make_unique<Scene>()) {
  previous_ = g_current;
  g_current = this;
  MarkMainThread();
}

FrameLoop::~FrameLoop() {
  // Routines go before the scene because their entries point at its components. The current loop
  // is restored last, so code run by these destructions can still reach this one.
  routines_.Clear();
  scene_.reset();
  MainQueue::Get().Clear();
  g_current = previous_;
}

void FrameLoop::DestroyScene() {
  // An OnDestroy may make new objects; a few rounds end those too.
  constexpr int kRounds = 8;
  // The limit keeps callbacks that always create new objects from hanging the teardown; whatever
  // the last round creates stays in the scene.
  for (int round = 0; round < kRounds && !scene_->roots().empty(); ++round) {
    for (const auto& root : scene_->roots()) root->Destroy();
    scene_->RunDestructions();
  }
  routines_.Clear();
}

FrameLoop& FrameLoop::Current() {
  if (!g_current) throw std::logic_error("no frame loop is running");
  return *g_current;
}

FrameLoop* FrameLoop::TryCurrent() { return g_current; }

int FrameLoop::AddHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHook_++;
  hooks_.push_back(Hook{id, phase, std::move(hook)});
  return id;
}

// Only empties the function. Erasing here would shift the indices RunHooks is using, so Step
// sweeps out the empty entries at its end.
void FrameLoop::RemoveHook(int id) {
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;  // removed safely even from inside a hook
}

void FrameLoop::RunHooks(FramePhase phase) {
  // Walks by index and rereads the size, since a hook may add hooks and reallocate the vector. One
  // added for the same phase runs in this pass.
  for (std::size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
    // Calls a copy, so a hook that removes itself does not destroy the function it is executing.
    auto fn = hooks_[i].fn;
    try {
      fn();
    } catch (...) {
      Logger::Get().LogException(std::current_exception());
    }
  }
}

void FrameLoop::AddDelay(double seconds, std::coroutine_handle<> handle) {
  // Negative delays become 0, since a negative value in Wait means next frame. Either way the
  // earliest resume is the following frame.
  waits_.push_back(Wait{handle, time_.frameCount, time_.time, std::max(0.0, seconds)});
}

void FrameLoop::AddNextFrame(std::coroutine_handle<> handle) {
  waits_.push_back(Wait{handle, time_.frameCount, time_.time, -1});
}

void FrameLoop::AddEndOfFrame(std::coroutine_handle<> handle) { endOfFrame_.push_back(handle); }

void FrameLoop::RunDueWaits() {
  std::vector<std::coroutine_handle<>> due;
  std::vector<Wait> keep;
  for (auto& w : waits_) {
    bool ready = w.frame < time_.frameCount && (w.seconds < 0 || time_.time - w.start + kTimeEpsilon >= w.seconds);
    if (ready) {
      due.push_back(w.handle);
    } else {
      keep.push_back(w);
    }
  }
  // The remaining list is installed before any resume, so waits added by resumed code land in it
  // and are kept.
  waits_ = std::move(keep);
  for (auto h : due) h.resume();
}

void FrameLoop::Pause(bool paused) { scene_->BroadcastPause(paused); }

void FrameLoop::Step(double dt) {
  if (inFrame_) throw std::logic_error("FrameLoop::Step called from inside a frame");
  inFrame_ = true;
  // A delta set through SetNextDelta replaces the argument once; -1 marks it as used.
  if (nextDelta_ >= 0) {
    dt = nextDelta_;
    nextDelta_ = -1;
  }
  // 1. clocks
  time_.frameCount += 1;
  time_.unscaledDeltaTime = dt;
  // With dt 0.02 and a scale of 0.5, time advances by 0.01 and unscaledTime by 0.02.
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  // 2. platform
  step_ = 2;
  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::Platform);
  MainQueue::Get().Drain();
  // 3. starts
  step_ = 3;
  scene_->RunStarts();
  // 4. updates
  step_ = 4;
  scene_->RunUpdates();
  // 5. routines and task waits
  step_ = 5;
  routines_.StepFrame(time_);
  RunDueWaits();
  // The second drain runs work posted during steps 3 to 5 before this frame's tweens and drawing.
  MainQueue::Get().Drain();
  // 6. tweens
  step_ = 6;
  RunHooks(FramePhase::Tweens);
  // 7. late updates
  step_ = 7;
  scene_->RunLateUpdates();
  // 8. interface and drawing
  step_ = 8;
  RunHooks(FramePhase::Render);
  // 9. end of frame
  step_ = 9;
  routines_.StepEndOfFrame();
  // Moved out first, so a coroutine that awaits the end of frame again is queued for the next
  // frame instead of growing the list being walked.
  auto endWaits = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto h : endWaits) h.resume();
  // 10. destruction and persistence
  step_ = 10;
  scene_->RunDestructions();
  RunHooks(FramePhase::Finish);
  // No hook pass is under way here, so erasing entries is harmless to the indices.
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }), hooks_.end());
  step_ = 0;
  inFrame_ = false;
}

}  // namespace engine

#pragma once
// One instance of an engine facility (the event system, the tween runner, the
// interface renderer, the audio mixer) per frame loop. It is made on first use
// and kept alive by a hook of that loop, so it lives exactly as long as the
// loop: every test's player gets fresh ones without any set-up call.
//
// T is constructed with the loop (`T(FrameLoop&)`) and may add hooks to it.
// Its destructor runs while the loop is being torn down and must not touch
// the loop.

#include <map>
#include <memory>

#include "platform/engine/FrameLoop.h"

namespace engine {

template <class T>
class LoopService {
 public:
  // The facility of the current loop, made if needed. Throws when no loop runs.
  static T& Get() {
    FrameLoop& loop = FrameLoop::Current();
    if (T* existing = Find(loop)) return *existing;
    auto made = std::make_shared<T>(loop);
    Instances()[&loop] = made;
    // The hook owns the facility; it goes when the loop's hooks go.
    loop.AddHook(FramePhase::Finish, [keep = made] {});
    return *made;
  }
  // The facility of the current loop if it was made; never makes one.
  static T* Find() {
    FrameLoop* loop = FrameLoop::TryCurrent();
    return loop ? Find(*loop) : nullptr;
  }

 private:
  static T* Find(FrameLoop& loop) {
    auto& all = Instances();
    auto it = all.find(&loop);
    if (it == all.end()) return nullptr;
    if (auto alive = it->second.lock()) return alive.get();
    all.erase(it);  // a loop that ended; its address may be reused
    return nullptr;
  }
  static std::map<FrameLoop*, std::weak_ptr<T>>& Instances() {
    static std::map<FrameLoop*, std::weak_ptr<T>> instances;
    return instances;
  }
};

}  // namespace engine

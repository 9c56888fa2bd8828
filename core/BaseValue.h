#pragma once
// The contract shared by the app's models and the values they hold: a name,
// change listeners, and storage jobs that load or save the value. Jobs are
// made on demand and run as tasks, so several models can load side by side.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Task.h"

namespace core {

class BaseValue;

// A job that starts its work when invoked and returns the task of that work.
using StorageJob = std::function<engine::Task<>()>;

class BaseValue {
 public:
  // The callback of a change; an optional life token lets a listener of a
  // scene object be skipped once the object is gone.
  struct OnValueChanged {
    int id = 0;
    std::function<void(BaseValue&)> callback;
    std::shared_ptr<const engine::LifeToken> life;
  };

  explicit BaseValue(std::string name) : name_(std::move(name)) {}
  virtual ~BaseValue() = default;

  const std::string& name() const { return name_; }

  // Returns an id that RemoteListener takes back.
  int AddListener(std::function<void(BaseValue&)> listener, std::shared_ptr<const engine::LifeToken> life = nullptr);
  // Removes the last registration with that id; an unknown id changes nothing.
  void RemoteListener(int listenerId);
  std::size_t ListenerCount() const { return onValueChanged_.size(); }

  // Empty when there is nothing to load or save.
  virtual StorageJob CreateLoadJob() = 0;
  virtual StorageJob CreateSaveJob() = 0;

 protected:
  // Calls a snapshot of the listeners, in the order they were added.
  void NotifyChanged();

 private:
  std::string name_;
  std::vector<OnValueChanged> onValueChanged_;
  int nextListener_ = 1;
};

}  // namespace core

#pragma once
// The change-notification contract of the picture records, the gallery lists,
// the inventory's item handlers and the achievement records. Listeners may be
// added and removed from any thread: the list is an immutable snapshot that is
// swapped with compare-and-swap until the swap succeeds, so a notification
// always calls the snapshot taken when it started (a listener added meanwhile
// is first called at the next change).

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class INotifyValueChange;

// Called with the object that changed.
using ValueChangeListener = std::function<void(INotifyValueChange&)>;

class INotifyValueChange {
 public:
  INotifyValueChange() = default;
  // Listeners belong to the object they were added to, never to a copy.
  INotifyValueChange(const INotifyValueChange&) {}
  INotifyValueChange& operator=(const INotifyValueChange&) { return *this; }
  virtual ~INotifyValueChange() = default;

  // Returns an id for RemoveValueChangedListener. Safe from any thread.
  int AddValueChangedListener(ValueChangeListener listener);
  // An unknown id changes nothing. Safe from any thread.
  void RemoveValueChangedListener(int listenerId);
  std::size_t ValueChangedListenerCount() const;

  // Calls every listener, if any, with this object.
  void NotifyValueChange();

 private:
  struct Entry {
    int id;
    std::shared_ptr<const ValueChangeListener> listener;
  };
  using List = std::vector<Entry>;

  std::atomic<std::shared_ptr<const List>> valueChangedEvent_{};
  static std::atomic<int> nextId_;
};

}  // namespace data

#pragma once
// Stand-in for the event-analytics wrapper until the outside services land:
// its class-wide started flag and the queue of start-up events logged
// before it started. The real wrapper sends the queue once it starts.

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace core {

class ThinkingAnalyticsSDKWrapper {
 public:
  using PendingEvent = std::tuple<std::string, std::string, std::string>;
  static inline bool initialised = false;
  static inline std::vector<PendingEvent> pendingInitEvents;
  // What Track received, for the stand-in's callers.
  static inline std::vector<std::pair<std::string, std::map<std::string, std::string>>> tracked;

  static void Track(const std::string& eventName, std::map<std::string, std::string> properties) {
    tracked.emplace_back(eventName, std::move(properties));
  }
};

}  // namespace core

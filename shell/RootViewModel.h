#pragma once
// The page model: which of the four pages is on screen. Registered in the data
// service as "RootViewModel"; it stores nothing. The root view controller is
// its only writer; other components listen to `currentView`. Main thread only.

#include "core/RuntimeValueType.h"
#include "core/placeholders/Models.h"
#include "game/view/ViewType.h"

namespace shell {

class RootViewModel : public core::RootViewModel {
 public:
  // The value behind the page on screen (None until the controller starts).
  core::RuntimeValueType<int32_t>& currentViewValue();
  ViewType currentView() { return static_cast<ViewType>(currentViewValue().Value()); }
  void SetCurrentView(ViewType view) { currentViewValue().SetValue(static_cast<int32_t>(view)); }
};

}  // namespace shell

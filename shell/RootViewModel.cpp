#include "shell/RootViewModel.h"

namespace shell {

core::RuntimeValueType<int32_t>& RootViewModel::currentViewValue() {
  // Added by the core's class, under the same name, so both see one value.
  return static_cast<core::RuntimeValueType<int32_t>&>(*GetValue("currentView"));
}

}  // namespace shell

#include "ui/InstallUi.h"

#include "core/BootFactories.h"
#include "ui/PopupService.h"

namespace ui {

void InstallUi() {
  core::BootFactories::Install<core::PopupService, ui::PopupService>();
}

}  // namespace ui

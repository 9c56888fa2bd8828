#include "ui/InstallUi.h"

#include "core/BootFactories.h"
#include "ui/PopupService.h"
#include "ui/ResolutionService.h"

namespace ui {

void InstallUi() {
  core::BootFactories::Install<core::PopupService, ui::PopupService>();
  core::BootFactories::Install<core::ResolutionService, ui::ResolutionService>();
}

}  // namespace ui

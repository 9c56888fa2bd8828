/*
 * Installs the model factory before instantiating the prefab, so nothing built with the scene can
 * precede it.
 */
#include "shell/InstallShell.h"

#include "core/BootFactories.h"
#include "shell/RootViewModel.h"
#include "shell/ShellRootPrefab.h"

namespace shell {

void InstallShell(engine::Scene& scene) {
  core::BootFactories::Install<core::RootViewModel, RootViewModel>();
  scene.Instantiate(ShellRootPrefab());
}

}  // namespace shell
